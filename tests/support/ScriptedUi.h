#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/Ui.h"

// A user interface without windows for tests: records every box it was asked
// to show and answers from a script (first queued answer, else
// defaultAnswer, else the default for the buttons: OK, or Yes for Yes/No
// boxes). File dialogs answer from their own queue; none queued: cancelled.
class ScriptedUi : public IUi {
public:
    struct Box { std::string text, caption; int buttons, icon; };
    std::vector<Box> boxes;
    std::vector<int> answers;            // consumed front to back
    int defaultAnswer = 0;               // 0: derived from the buttons
    std::vector<FileDialogRequest> fileRequests;
    std::vector<FileDialogResult> fileAnswers;  // consumed front to back; none: cancelled
    std::function<void()> onFileDialog;          // runs as a file dialog would show, before its answer
    bool ctrl = false, shift = false;
    int waitDepth = 0, waitCount = 0;
    int beeps = 0;
    bool echo = false;                   // also print boxes to stderr

    int MessageBox(const std::string& text, const std::string& caption, int buttons, int icon) override {
        boxes.push_back({text, caption, buttons, icon});
        if (echo) std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        if (!answers.empty()) {
            int a = answers.front();
            answers.erase(answers.begin());
            return a;
        }
        return defaultAnswer ? defaultAnswer : DefaultAnswer(buttons);
    }
    FileDialogResult FileDialog(const FileDialogRequest& request) override {
        fileRequests.push_back(request);
        if (onFileDialog) onFileDialog();
        if (fileAnswers.empty()) return {};
        FileDialogResult r = fileAnswers.front();
        fileAnswers.erase(fileAnswers.begin());
        return r;
    }
    void BeginWaitCursor() override { ++waitDepth; ++waitCount; }
    void EndWaitCursor() override { if (waitDepth > 0) --waitDepth; }
    bool IsCtrlDown() const override { return ctrl; }
    bool IsShiftDown() const override { return shift; }
    void Beep() override { ++beeps; }
};
