// A window of the program comes to the front only through platform/gui/
// WxFocus, which leaves another program's active window in front (work that
// ended later than the key that started it). The roads where the user asks
// for the program whatever window is active raise a window themselves: they
// are named here, each with the number of raises it holds.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/SourceLines.h"

namespace fs = std::filesystem;

namespace {

const char* const kFolders[] = {"app",   "colormodes", "commands", "dict",  "dicttools", "editing",  "input",
                                "lang",  "lessonview", "model",    "persist", "platform", "training", "widgets"};

// The files allowed to raise a window themselves, with how many times.
const std::map<std::string, int>& Allowed() {
    static const std::map<std::string, int> allowed = {
        {"platform/gui/WxFocus.cpp", 2},          // the rule itself
        {"app/MemoraApp.cpp", 1},                 // the program's start
        {"app/TrayIcon.cpp", 1},                  // the tray icon's double click
        {"widgets/CommonDialogBase.cpp", 1},      // BringToTopAlways: auto paste, the tray's Paste items
        {"app/AppCommands.cpp", 1},               // the List Import Wizard collecting tables
        {"editing/gui/ImportWizard.cpp", 1},      // the same, its wizard
    };
    return allowed;
}

// The callers of BringToTopAlways (besides its own file): auto paste and the
// tray's Paste items.
const std::map<std::string, int>& AlwaysCallers() {
    static const std::map<std::string, int> callers = {
        {"dicttools/ListCreator.cpp", 1},    // auto paste
        {"dicttools/ToolWindowHost.cpp", 1}, // the tray's (and the menu's) Paste items
    };
    return callers;
}

struct Found {
    std::map<std::string, int> count;
    std::vector<std::string> lines;
};

Found Scan(const std::regex& pattern) {
    Found found;
    const fs::path root(MEMORA_SOURCE_DIR);
    for (const char* folder : kFolders)
        testsupport::ForEachSourceLine(root, folder, nullptr, [&](const std::string& rel, int lineNo, const std::string& text) {
            const std::string code = text.substr(0, text.find("//"));
            if (!std::regex_search(code, pattern)) return;
            ++found.count[rel];
            found.lines.push_back(rel + ":" + std::to_string(lineNo) + ": " + text);
        });
    return found;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

}  // namespace

TEST(WindowRaises, OnlyTheFocusRuleAndTheNamedRoadsRaiseAWindow) {
    const Found found = Scan(std::regex(R"(\bRaise\s*\(\s*\)|gtk_window_present)"));
    EXPECT_EQ(found.count, Allowed()) << Joined(found.lines);
}

TEST(WindowRaises, OnlyAutoPasteAndThePasteItemsBringAToolWindowForwardAlways) {
    Found found = Scan(std::regex(R"(\bBringToTopAlways\s*\(\s*\))"));
    found.count.erase("widgets/CommonDialogBase.cpp");
    found.count.erase("widgets/CommonDialogBase.h");
    EXPECT_EQ(found.count, AlwaysCallers()) << Joined(found.lines);
}
