#pragma once
#include <string>
#include <vector>

// Name rules of opening and saving documents.

// The name typed into the save dialog: a name longer than four characters
// that does not end exactly in ".mrm" gets ".mrm" appended.
std::string SaveDialogName(const std::string& name);
// A save to this path converts an older desktop file: longer than four
// characters and ending exactly (case-sensitive) in ".mra".
bool IsDesktopFormatPath(const std::string& path);
// The name the old file gets after a conversion.
std::string OldFormatName(const std::string& path);
// How a save to path goes. A desktop-format file, and a file read from the
// older text form saved over itself (textFormOverItself), are converted: the
// container form never overwrites them but goes to path + ".mrm", and the old
// file is moved aside to OldFormatName(path) afterwards. An empty path stays
// empty (the user is asked for a name). A file read as plain XML of another
// kind saved over itself (foreignXmlOverItself) goes to path + ".mrm" too,
// but stays where it is (no conversion).
struct SavePlan {
    std::string name;
    bool convert = false;
};
SavePlan PlanSave(const std::string& path, bool textFormOverItself, bool foreignXmlOverItself = false);
// A folder entry that start-up opens when no recent file exists: its path is
// longer than five characters and ends exactly in "mrm".
bool IsHandheldCandidate(const std::string& path);
// The entries of a folder (full paths) in the order the file system returns
// them, folders included, "." and ".." left out. Empty folder: the current one.
std::vector<std::string> ListFolder(const std::string& folder);
// The first candidate of a listing in name order, empty when none.
std::string FirstHandheldCandidate(const std::vector<std::string>& paths);

// Where file dialogs start: the folder of the active document's file (a
// path naming one), else the folder a file dialog last chose in this run
// (RememberDialogFolder of a chosen path), else nothing. DialogStartPath
// gives that folder with the name appended ("" name: the folder alone, no
// folder: the name alone).
std::string DialogStartPath(const std::string& documentPath, const std::string& name);
void RememberDialogFolder(const std::string& chosenPath);
const std::string& LastDialogFolder();
void ForgetDialogFolder();

// The command line: document paths, --help and --version.
struct CommandLine {
    bool help = false;
    bool version = false;
    std::vector<std::string> files;
    std::string error;   // an unknown option
};
CommandLine ParseCommandLine(const std::vector<std::string>& args);  // without argv[0]
std::string CommandLineUsage(const std::string& program);
