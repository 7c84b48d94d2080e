/*
 * Applies the naming rules for documents: which suffixes make a save append ".mrm" or convert an
 * older file, how start-up scans a folder and picks a file, how the command line is parsed, and
 * which folder file dialogs start in. Apart from ListFolder, which reads the folder, the rules are
 * pure string checks on their arguments. The dialog functions share one remembered folder for the
 * whole process. RememberDialogFolder sets it and DialogStartPath reads it, so a folder chosen
 * once carries over to later dialogs.
 */
#include "persist/FileRules.h"

#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace {
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

std::string SaveDialogName(const std::string& name) {
    // "list" stays as typed; "list.txt" becomes "list.txt.mrm".
    if (name.size() > 4 && !EndsWith(name, ".mrm")) return name + ".mrm";
    return name;
}

bool IsDesktopFormatPath(const std::string& path) { return path.size() > 4 && EndsWith(path, ".mra"); }

std::string OldFormatName(const std::string& path) { return path + ".oldformat"; }

SavePlan PlanSave(const std::string& path, bool textFormOverItself, bool foreignXmlOverItself) {
    SavePlan plan;
    plan.name = path;
    // The empty-path checks keep an unnamed document unnamed whatever the flags say. For example,
    // "deck.mra" gives name "deck.mra.mrm" with convert set, and "notes.txt" saved over itself
    // from the text form gives "notes.txt.mrm", also converted.
    plan.convert = IsDesktopFormatPath(path) || (!path.empty() && textFormOverItself);
    if (plan.convert || (!path.empty() && foreignXmlOverItself)) plan.name += ".mrm";
    return plan;
}

bool IsHandheldCandidate(const std::string& path) { return path.size() > 5 && EndsWith(path, "mrm"); }

std::vector<std::string> ListFolder(const std::string& folder) {
    std::string base = folder;
    if (base.empty()) {
        char buf[PATH_MAX];
        // An empty folder means the current one, resolved here so the returned entries are still
        // full paths.
        if (!getcwd(buf, sizeof buf)) return {};
        base = buf;
    }
    std::vector<std::string> out;
    DIR* dir = opendir(base.c_str());
    if (!dir) return out;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // Avoids a doubled slash when the folder is "/" or ends in a slash: "/" and "a.mrm" give
        // "/a.mrm".
        out.push_back(base + (base.back() == '/' ? "" : "/") + name);
    }
    closedir(dir);
    return out;
}

std::string FirstHandheldCandidate(const std::vector<std::string>& paths) {
    // In name order: the folder listing's order is the file system's.
    std::string first;
    for (auto& p : paths)
        if (IsHandheldCandidate(p) && (first.empty() || p < first)) first = p;
    return first;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    bool optionsEnded = false;
    for (auto& a : args) {
        // After "--" every argument is a document, so "-- -h" opens a file named "-h". A lone "-"
        // never counts as an option.
        if (!optionsEnded && a == "--") { optionsEnded = true; continue; }
        if (!optionsEnded && (a == "--help" || a == "-h")) { cl.help = true; continue; }
        if (!optionsEnded && (a == "--version" || a == "-v")) { cl.version = true; continue; }
        if (!optionsEnded && a.size() > 1 && a[0] == '-') {
            // Only the first unknown option is reported; later ones are skipped and parsing goes
            // on.
            if (cl.error.empty()) cl.error = "unknown option: " + a;
            continue;
        }
        cl.files.push_back(a);
    }
    return cl;
}

std::string CommandLineUsage(const std::string& program) {
    return "Usage: " + program + " [OPTION] [DOCUMENT...]\n"
           "Vocabulary trainer and flashcard organiser.\n\n"
           "Opens each DOCUMENT (.mrm, .mra or a text-format word list). Without a\n"
           "document the most recent file is opened, or else the first *mrm file of\n"
           "the current folder.\n\n"
           "  -h, --help     show this help and exit\n"
           "  -v, --version  show the version and exit\n\n"
           "Settings are kept in ~/.config/Lexavine/Lexavine.conf; the environment\n"
           "variable MEMORA_CONFIG names another settings file.\n";
}


namespace {
std::string& DialogFolder() {
    // A function-local static, so it exists before first use; all four dialog functions share this
    // one value for the whole run.
    static std::string folder;
    return folder;
}
// The folder a path names; "" for a bare name.
std::string FolderNamed(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    // "/doc.mrm" gives "/" and "dir/doc.mrm" gives "dir".
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}
}  // namespace

std::string DialogStartPath(const std::string& documentPath, const std::string& name) {
    std::string folder = FolderNamed(documentPath);
    if (folder.empty()) folder = DialogFolder();
    if (folder.empty()) return name;
    if (name.empty()) return folder;
    // Avoids "//name" when the folder is the root.
    return folder == "/" ? "/" + name : folder + "/" + name;
}

void RememberDialogFolder(const std::string& chosenPath) {
    const std::string folder = FolderNamed(chosenPath);
    // A bare name carries no folder, so the remembered one is left as it was.
    if (!folder.empty()) DialogFolder() = folder;
}

const std::string& LastDialogFolder() { return DialogFolder(); }

void ForgetDialogFolder() { DialogFolder().clear(); }
