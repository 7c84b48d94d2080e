#pragma once
// The program's own boxes, with the file dialogs answered by the test: each
// dialog takes the next result of files (none left: cancelled).
#include <vector>

#include "platform/gui/WxPlatform.h"

struct FileAnsweringUi : WxUi {
    std::vector<FileDialogResult> files;
    FileDialogResult FileDialog(const FileDialogRequest&) override {
        if (files.empty()) return {};
        FileDialogResult r = files.front();
        files.erase(files.begin());
        return r;
    }
};
