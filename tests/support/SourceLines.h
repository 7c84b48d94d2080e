// Walks the C++ sources (.h, .cpp) under a folder of the tree line by line,
// for the tests that check the sources themselves.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace testsupport {

// Calls `line(rel, lineNo, text)` for every line of every source file below
// root/folder, `rel` being the file's path relative to root with forward
// slashes. `file(rel)` may skip a file by returning false. A missing folder
// has no lines.
inline void ForEachSourceLine(const std::filesystem::path& root, const std::string& folder,
                              const std::function<bool(const std::string& rel)>& file,
                              const std::function<void(const std::string& rel, int lineNo, const std::string& text)>& line) {
    namespace fs = std::filesystem;
    const fs::path dir = root / folder;
    if (!fs::is_directory(dir)) return;
    for (const auto& item : fs::recursive_directory_iterator(dir)) {
        if (!item.is_regular_file()) continue;
        const std::string ext = item.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string rel = fs::relative(item.path(), root).generic_string();
        if (file && !file(rel)) continue;
        std::ifstream in(item.path());
        std::string text;
        int lineNo = 0;
        while (std::getline(in, text)) line(rel, ++lineNo, text);
    }
}

}  // namespace testsupport
