// Every list of rows (wxListCtrl) of the program is a Tab stop that shows
// its focus: each file that makes one hands it to ShowListFocus
// (widgets/ListFocusMark), once per list it makes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

int Count(const std::string& text, const std::regex& pattern) {
    return int(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

}  // namespace

TEST(ListFocus, EveryListOfRowsIsHandedToShowListFocus) {
    const fs::path root(MEMORA_SOURCE_DIR);
    // A list made in place, or a class of its own made once.
    const std::regex made(R"(new\s+wxListCtrl\s*\(|:\s*public\s+wxListCtrl\b)");
    const std::regex shown(R"(\bShowListFocus\s*\()");
    int files = 0;
    for (const char* folder : {"app", "dicttools", "editing", "training", "lessonview", "colormodes", "widgets",
                               "lang", "input", "platform", "commands"}) {
        const fs::path dir = root / folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& item : fs::recursive_directory_iterator(dir)) {
            if (!item.is_regular_file() || item.path().extension() != ".cpp") continue;
            std::ifstream in(item.path());
            std::stringstream text;
            text << in.rdbuf();
            const int lists = Count(text.str(), made);
            if (lists == 0) continue;
            ++files;
            EXPECT_GE(Count(text.str(), shown), lists)
                << fs::relative(item.path(), root).generic_string() << " makes " << lists
                << " list(s) of rows without ShowListFocus for each";
        }
    }
    EXPECT_GE(files, 3);  // the dictionary window, Find entries, Kanji selection
}
