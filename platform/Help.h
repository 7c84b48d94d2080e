#pragma once
#include <string>

// The program's help pages: HTML files installed with it, opened in the
// desktop's browser through the shell. A topic names a page inside the help
// folder the way the help menu asks for it ("::/General/Glyphoscope.htm");
// the empty topic is the help's first page.
namespace helptopic {
constexpr const char* kContents = "";
constexpr const char* kLanguageTools = "::/General/Glyphoscope.htm";
constexpr const char* kTutorials = "::/Tutorials/mraTutorials.htm";
constexpr const char* kListImportWizard = "::/DataOrganization/ListImportWizard.htm";
}  // namespace helptopic

// The folder of the help pages: $MEMORA_HELP_DIR when set; else
// share/memora/help next to the program's bin folder when it is there; else
// the pages of the source tree the program was built from.
std::string HelpFolder();
// The file of a topic's page; empty for a topic that leaves the help folder.
std::string HelpPagePath(const std::string& topic);
// Opens the topic's page in the browser. A missing page opens nothing and
// returns false.
bool OpenHelpTopic(const std::string& topic);
// A local file as a file: address (characters outside the safe set
// percent-encoded).
std::string FileUrl(const std::string& path);
