// The folders form layers: a folder includes only itself and the folders
// below it, and the include graph between folders has no circle. The core
// folders come first; above them the window folders (a core folder's gui/
// subfolder counts as a folder of its own), and the shell (app/) on top: no
// window includes the shell.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/SourceLines.h"

namespace fs = std::filesystem;

namespace {

// Lowest first; folders of equal rank may not include each other.
const std::map<std::string, int>& LayerRanks() {
    static const std::map<std::string, int> ranks = {
        {"platform", 0}, {"lang", 1},  {"input", 2},    {"colormodes", 3}, {"model", 4},
        {"persist", 5},  {"dict", 6},  {"commands", 7}, {"training", 8},   {"editing", 8},
    };
    return ranks;
}

// The whole program: the core, then the window folders, the kit below the
// windows (widgets/), and the shell on top.
const std::map<std::string, int>& ProgramRanks() {
    static const std::map<std::string, int> ranks = [] {
        std::map<std::string, int> r = LayerRanks();
        r.insert({{"platform/gui", 10}, {"lang/gui", 11},       {"commands/gui", 11}, {"input/gui", 12},
                  {"widgets", 13},      {"lessonview", 14},     {"colormodes/gui", 15}, {"editing/gui", 16},
                  {"training/gui", 16}, {"dicttools", 16},      {"app", 20}});
        return r;
    }();
    return ranks;
}

// Includes allowed against the order, as (file, include); none at present.
// The test fails on an entry that no longer matches any include.
const std::set<std::pair<std::string, std::string>>& Exemptions() {
    static const std::set<std::pair<std::string, std::string>> exempt;
    return exempt;
}

struct Include {
    std::string file;    // relative to the source root, e.g. "model/Stack.cpp"
    std::string target;  // as written, e.g. "colormodes/ColorMode.h"
    int line = 0;
};

// The layer a file or an included header belongs to: its first folder, or
// "x/gui" for a gui/ subfolder when the ranks name that one; empty when the
// ranks name neither (a gui/ subfolder never counts as its core folder).
std::string FolderOfPath(const std::string& path, const std::map<std::string, int>& ranks) {
    const std::string first = path.substr(0, path.find('/'));
    if (path.compare(first.size(), 5, "/gui/") == 0) {
        const std::string gui = first + "/gui";
        return ranks.count(gui) ? gui : std::string();
    }
    return ranks.count(first) ? first : std::string();
}

// Every include of a ranked folder's header by a file of a ranked folder
// under root.
std::vector<Include> RankedIncludes(const fs::path& root, const std::map<std::string, int>& ranks) {
    static const std::regex includeLine(R"(^\s*#\s*include\s*[<"]([A-Za-z0-9_]+/[^">]+)[">])");
    std::set<std::string> tops;
    for (const auto& [folder, rank] : ranks) tops.insert(folder.substr(0, folder.find('/')));
    std::vector<Include> out;
    for (const std::string& top : tops)
        testsupport::ForEachSourceLine(
            root, top, [&](const std::string& rel) { return !FolderOfPath(rel, ranks).empty(); },
            [&](const std::string& rel, int lineNo, const std::string& text) {
                std::smatch m;
                if (!std::regex_search(text, m, includeLine)) return;
                if (FolderOfPath(m[1].str(), ranks).empty()) return;
                out.push_back({rel, m[1].str(), lineNo});
            });
    return out;
}

struct LayerReport {
    std::vector<std::string> upward;           // "file:line includes target (folder above)"
    std::vector<std::string> circles;          // "a -> b -> a (file includes target, ...)"
    std::vector<std::string> staleExemptions;  // exemptions no include matches any more
};

LayerReport CheckLayers(const fs::path& root, const std::map<std::string, int>& ranks,
                        const std::set<std::pair<std::string, std::string>>& exempt) {
    LayerReport report;
    std::set<std::pair<std::string, std::string>> usedExemptions;
    // Folder graph: one example include per edge.
    std::map<std::string, std::map<std::string, Include>> edges;
    for (const Include& inc : RankedIncludes(root, ranks)) {
        const std::string from = FolderOfPath(inc.file, ranks), to = FolderOfPath(inc.target, ranks);
        if (from == to) continue;
        if (exempt.count({inc.file, inc.target})) {
            usedExemptions.insert({inc.file, inc.target});
            continue;
        }
        edges[from].emplace(to, inc);
        if (ranks.at(to) >= ranks.at(from))
            report.upward.push_back(inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target + " (" +
                                    to + "/ is not below " + from + "/)");
    }
    for (const auto& e : exempt)
        if (!usedExemptions.count(e)) report.staleExemptions.push_back(e.first + " -> " + e.second);

    // Circles: depth-first search over the folders, reporting each back edge
    // with the path that closes it.
    std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        state[folder] = 1;
        path.push_back(folder);
        for (const auto& [to, inc] : edges[folder]) {
            if (state[to] == 1) {
                std::ostringstream circle;
                auto start = std::find(path.begin(), path.end(), to);
                for (auto it = start; it != path.end(); ++it) circle << *it << " -> ";
                circle << to << " (";
                for (auto it = start; it != path.end(); ++it) {
                    const std::string& next = (it + 1 == path.end()) ? to : *(it + 1);
                    const Include& ex = edges[*it].at(next);
                    circle << (it == start ? "" : ", ") << ex.file << ":" << ex.line << " includes " << ex.target;
                }
                circle << ")";
                report.circles.push_back(circle.str());
            } else if (state[to] == 0) {
                visit(to);
            }
        }
        path.pop_back();
        state[folder] = 2;
    };
    for (const auto& [folder, rank] : ranks)
        if (state[folder] == 0) visit(folder);
    return report;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "\n  " + l;
    return out;
}

// A scratch source tree for the checker's own cases.
class ScratchTree {
public:
    ScratchTree() {
        root_ = fs::temp_directory_path() / ("memora-layers-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~ScratchTree() { fs::remove_all(root_); }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << text;
    }
    const fs::path& Root() const { return root_; }

private:
    fs::path root_;
};

}  // namespace

TEST(CoreLayers, NoCoreFolderIncludesAFolderAboveIt) {
    const LayerReport r = CheckLayers(MEMORA_SOURCE_DIR, LayerRanks(), Exemptions());
    EXPECT_TRUE(r.upward.empty()) << "core files include folders above their own:" << Joined(r.upward);
    EXPECT_TRUE(r.circles.empty()) << "the core include graph has circles:" << Joined(r.circles);
    EXPECT_TRUE(r.staleExemptions.empty()) << "exemptions no longer needed (remove them):" << Joined(r.staleExemptions);
}

TEST(CoreLayers, CheckerFindsUpwardIncludesCirclesAndStaleExemptions) {
    const std::map<std::string, int> ranks = {{"low", 0}, {"mid", 1}, {"top", 2}, {"side", 2}};
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::set<std::pair<std::string, std::string>> exempt;
        std::vector<std::string> upward, circles, stale;
    } cases[] = {
        {"downward includes and own folder pass",
         {{"top/A.cpp", "#include \"mid/B.h\"\n#include \"low/C.h\"\n#include \"top/A.h\"\n"}, {"mid/B.h", "#include <low/C.h>\n"}},
         {}, {}, {}, {}},
        {"an upward include is named with its line",
         {{"low/C.cpp", "// x\n  #  include \"mid/B.h\"\n"}},
         {},
         {"low/C.cpp:2 includes mid/B.h (mid/ is not below low/)"},
         {"low -> mid -> low (low/C.cpp:2 includes mid/B.h, mid/B.h:1 includes low/C.h)"},
         {}},
        {"folders of one rank may not include each other",
         {{"top/A.cpp", "#include \"side/S.h\"\n"}},
         {}, {"top/A.cpp:1 includes side/S.h (side/ is not below top/)"}, {}, {}},
        {"gui subfolders and unknown folders are not core",
         {{"low/gui/W.cpp", "#include \"top/A.h\"\n"}, {"low/C.cpp", "#include \"wx/window.h\"\n"}},
         {}, {}, {}, {}},
        {"an exempted include is left out, a stale exemption is named",
         {{"low/C.cpp", "#include \"top/A.h\"\n"}},
         {{"low/C.cpp", "top/A.h"}, {"low/Gone.cpp", "top/A.h"}},
         {}, {}, {"low/Gone.cpp -> top/A.h"}},
    };
    for (const auto& c : cases) {
        ScratchTree tree;
        tree.Write("mid/B.h", "#include \"low/C.h\"\n");
        for (const auto& [rel, text] : c.files) tree.Write(rel, text);
        const LayerReport r = CheckLayers(tree.Root(), ranks, c.exempt);
        EXPECT_EQ(r.upward, c.upward) << c.name;
        EXPECT_EQ(r.circles, c.circles) << c.name;
        EXPECT_EQ(r.staleExemptions, c.stale) << c.name;
    }
}

TEST(ProgramLayers, NoWindowFolderIncludesTheShellOrAFolderAboveIt) {
    const LayerReport r = CheckLayers(MEMORA_SOURCE_DIR, ProgramRanks(), Exemptions());
    EXPECT_TRUE(r.upward.empty()) << "files include folders above their own:" << Joined(r.upward);
    EXPECT_TRUE(r.circles.empty()) << "the include graph has circles:" << Joined(r.circles);
    EXPECT_TRUE(r.staleExemptions.empty()) << "exemptions no longer needed (remove them):" << Joined(r.staleExemptions);
}

TEST(ProgramLayers, CheckerTellsGuiSubfoldersFromTheirCoreFolder) {
    const std::map<std::string, int> ranks = {{"low", 0}, {"mid", 1}, {"low/gui", 5}, {"kit", 6}, {"shell", 9}};
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> upward;
    } cases[] = {
        {"a window includes the core, its kit and its own gui folder",
         {{"low/gui/W.cpp", "#include \"mid/B.h\"\n#include \"low/gui/V.h\"\n"}, {"kit/K.cpp", "#include \"low/gui/W.h\"\n"}},
         {}},
        {"the kit includes the shell",
         {{"kit/K.cpp", "#include <wx/frame.h>\n#include \"shell/Ids.h\"\n"}},
         {"kit/K.cpp:2 includes shell/Ids.h (shell/ is not below kit/)"}},
        {"a core file includes its own gui folder",
         {{"low/C.cpp", "#include \"low/gui/W.h\"\n"}},
         {"low/C.cpp:1 includes low/gui/W.h (low/gui/ is not below low/)"}},
        {"a gui folder includes the kit above it",
         {{"low/gui/W.cpp", "#include \"kit/K.h\"\n"}},
         {"low/gui/W.cpp:1 includes kit/K.h (kit/ is not below low/gui/)"}},
    };
    for (const auto& c : cases) {
        ScratchTree tree;
        tree.Write("mid/B.h", "#include \"low/C.h\"\n");
        for (const auto& [rel, text] : c.files) tree.Write(rel, text);
        EXPECT_EQ(CheckLayers(tree.Root(), ranks, {}).upward, c.upward) << c.name;
    }
}
