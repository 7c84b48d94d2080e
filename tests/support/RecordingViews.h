/*
 * Recording doubles for the model's view interfaces and a document host. Each override only counts
 * a call, keeps its last argument or sets a flag, ignoring which button or lesson it was given, so
 * tests check whether and how often the model reached its windows.
 */
#pragma once
#include <string>
#include <vector>

#include "model/ViewInterfaces.h"

// Doubles of the windows the model touches: they record what the model asked.
class RecordingAppCommands : public IAppCommands {
public:
    std::vector<int> posted;
    void PostCommand(int id) override { posted.push_back(id); }
};

// A document host without windows that counts the model's calls.
class CountingDocHost : public MemoryDocHost {
public:
    int modifiedCalls = 0, updateCalls = 0;
    // Forwards to MemoryDocHost first so the stored flag still changes, then counts;
    // UpdateAllViews only counts.
    void SetModifiedFlag(bool m) override {
        MemoryDocHost::SetModifiedFlag(m);
        ++modifiedCalls;
    }
    void UpdateAllViews() override { ++updateCalls; }
};

class RecordingStackButtonView : public IStackButtonView {
public:
    int invalidates = 0, focusCalls = 0;
    bool detached = false;
    void Invalidate(CStackButton&, bool) override { ++invalidates; }
    void SetFocus(CStackButton&) override { ++focusCalls; }
    void Detach(CStackButton&) override { detached = true; }
};

class RecordingLessonRowView : public ILessonRowView {
public:
    // Created starts true so the model treats the row's window as existing; set it false to
    // exercise the model without a window.
    bool created = true, detached = false, destroyed = false;
    std::string text;
    int invalidates = 0, renames = 0;
    bool IsCreated(const CLesson&) const override { return created; }
    void SetText(CLesson&, const std::string& t) override { text = t; }
    void Invalidate(CLesson&, bool) override { ++invalidates; }
    void BeginRename(CLesson&) override { ++renames; }
    void DestroyWindow(CLesson&) override { destroyed = true; }
    void Detach(CLesson&) override { detached = true; }
};

class RecordingLegendView : public ILegendView {
public:
    bool created = true;
    int invalidates = 0;
    bool IsCreated() const override { return created; }
    void Invalidate(bool) override { ++invalidates; }
};
