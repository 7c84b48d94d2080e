/*
 * Test double for the tool-window manager: each Show call appends its arguments to a public
 * vector. AddToSelectedStack counts its calls, keeps the last source rectangle and returns
 * addToStackResult, and the two getters return whatever tool pointers the test assigned (null
 * unless set).
 */
#pragma once
#include <string>
#include <vector>

#include "lang/ToolWindowManager.h"

// A tool-window manager that records what the kanji windows ask of it and
// hands out the kanji windows a test gives it.
class RecordingKanjiManager : public CToolWindowManager {
public:
    struct Query { std::string text; bool analyze; };
    std::vector<Query> dictionaryQueries;
    std::vector<std::pair<std::string, int>> kanjiInfoShown;
    std::vector<std::string> kanjiSelectionShown;
    std::vector<std::pair<int, bool>> toolsShown;
    int addToStackCalls = 0;
    bool addToStackResult = true;
    bool infoVisible = false;
    CKanjiInfoTool* info = nullptr;
    CKanjiSelectionTool* selection = nullptr;

    ScreenRect addToStackSource;
    bool AddToSelectedStack(const ScreenRect& source) override {
        ++addToStackCalls;
        addToStackSource = source;
        return addToStackResult;
    }
    void ShowListCreator(const std::string& text, bool analyze) override { dictionaryQueries.push_back({text, analyze}); }
    void ShowKanjiInfo(const std::string& text, int index) override { kanjiInfoShown.emplace_back(text, index); }
    void ShowKanjiSelection(const std::string& text) override { kanjiSelectionShown.push_back(text); }
    void ShowTool(int tool, bool show) override { toolsShown.emplace_back(tool, show); }
    // Only the kanji info tool can report visible, and only when the test sets infoVisible; any
    // other tool id is always hidden.
    bool IsToolVisible(int tool) const override { return tool == KanjiInfo && infoVisible; }
    CKanjiInfoTool* GetKanjiInfo() override { return info; }
    CKanjiSelectionTool* GetKanjiSelection() override { return selection; }
};
