#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/Selection.h"
#include "model/Stack.h"
#include "model/ViewInterfaces.h"

class CDocumentData;
class CEntry;
class CLesson;
class CColorModeSet;

// The model side of a lesson's row window (the lesson button): its place in
// the program-wide selection and the window the lesson view binds to it.
// Every lesson is its own row (CLesson derives from it privately), so the row
// finds its lesson without a pointer of its own.
class CLessonRow : public CSelectable {
public:
    ~CLessonRow() override;
    CLesson* GetLesson() const;
    void SetView(ILessonRowView* v) { view_ = v; }
    ILessonRowView* GetView() const { return view_; }
    CDocumentData* GetSelectDocument() const override;
    void Repaint() override;

protected:
    // Selecting the row selects the lesson's stacks; deselecting deselects them.
    void OnSelected() override;
    void OnDeselected() override;

private:
    friend class CLesson;
    explicit CLessonRow(int kind) : CSelectable(kind) {}
    ILessonRowView* view_ = nullptr;
};

using StackList = std::vector<CStack*>;

// A named lesson with its five stacks (one per level 1..5); it applies the
// learning rule.
class CLesson : private CLessonRow {
    friend class CLessonRow;

public:
    CLesson();
    virtual ~CLesson();
    CLesson(const CLesson&) = delete;
    CLesson& operator=(const CLesson&) = delete;

    // Sets the stack's lesson and appends it (the lesson owns it).
    void AddStack(CStack* stack);
    // The first stack of that level; null when none.
    CStack* GetStack(int level) const;
    StackList& GetStacks() { return stacks_; }
    const StackList& GetStacks() const { return stacks_; }
    int GetLevelCount() const { return kLevels; }
    int GetRowWidth() const { return kRowWidth; }
    int GetRowHeight() const { return kRowHeight; }
    CLessonRow& GetRowWindow() { return *this; }
    const CLessonRow& GetRowWindow() const { return *this; }
    void SetRowView(ILessonRowView* v) { CLessonRow::SetView(v); }
    // The view its stack buttons are bound to (see CStackButton::SetView).
    IStackButtonView* GetStackButtonView() const { return buttonView_; }
    void SetStackButtonView(IStackButtonView* v) { buttonView_ = v; }

    void SetDocData(CDocumentData* d) { doc_ = d; }
    CDocumentData* GetDocData() const { return doc_; }
    bool IsFirstLesson() const;
    bool IsLastLesson() const;

    const std::string& GetName() const { return name_; }
    int SetName(const std::string& name, bool redraw = true);

    // Row geometry: level 0 is the title area, 1..5 the stack buttons, in row
    // coordinates; false for a level above the level count.
    bool GetLevelRect(ModelRect* out, int level) const;
    virtual void DestroyRowWindow();
    void BeginRename();

    // Selection.
    void SelectLevel(int level, bool byClick);
    void DeselectLevel(int level);
    virtual void SelectAllStacks();
    virtual void DeselectAllStacks();
    virtual void SelectRow();
    virtual void DeselectRow();
    bool AreAllStacksSelected() const;

    // Counts, display and refresh.
    void RecountEntries();
    int GetEntryTotal() const { return entryTotal_; }
    int GetEntryCount() const;
    // "<name> (<entry count>)".
    std::string GetRowText() const;
    void UpdateRowText(bool redraw);
    // Fill fractions, base colours, optional re-sort and segments of every
    // stack; with redraw the row repaints.
    void UpdateStacks(bool redraw, bool resort);
    void Refresh(bool redraw, bool resort);
    int GetNewestAge() const;
    int GetOldestAge() const;
    int GetColorModeExtreme(int ignored, bool largest) const;
    void ForEachStack(void (CStack::*op)());

    // The learning rule: statistics, target level, move, then the document's
    // refresh of that one entry (CDocumentData::RefreshChangedEntries).
    // Returns whether the entry moved to another stack.
    bool MoveEntryAfterTest(int level, CEntry* entry, bool known);
    // The rule without the document's part (modified flag and refresh):
    // statistics, move, and the lesson's stack update for the stacks the move
    // changed (the document's refresh that MoveEntryAfterTest ends in renews
    // the segments of the others).
    bool ApplyLearningRule(int level, CEntry* entry, bool known);

    // Context-menu commands of the lesson.
    void MoveUp();
    void MoveDown();
    // Posts "&Remove lesson" (32788) to the main window.
    void Remove();
    // Asks, then Reset, Refresh and SetModified. Returns whether it reset.
    bool ResetLesson();
    // Counts 0, refresh dates to the oldest date, every entry to the
    // document's default level.
    void Reset();
    void MoveEntriesToDefaultLevel();
    void ShowStatistics() const;
    // The statistics box text ("Entries:\t...\nNewest:\t...\nOldest:\t...\n").
    std::string GetStatisticsText() const;

    // Search for a text through the stacks.
    bool FindNext(const FindPattern& text);
    void AppendFoundLocation(std::string& out) const;
    void AppendFoundEntryText(std::string& out) const;
    CStack* GetFoundStack() const;
    void ResetFindCursor() { findCursor_ = kNoStack; }

    static constexpr int kButtonWidth = 70;
    static constexpr int kButtonHeight = 50;
    static constexpr int kGap = 3;
    static constexpr int kLevels = 5;
    static constexpr int kExtraWidth = 30;
    static constexpr int kRowWidth = (kLevels + 1) * (kButtonWidth + kGap) + kGap + kExtraWidth;  // 471
    static constexpr int kRowHeight = kButtonHeight + 2 * kGap;                                    // 56

protected:
    explicit CLesson(int rowKind);

private:
    static constexpr uint32_t kNoStack = UINT32_MAX;
    uint32_t findCursor_ = kNoStack;  // index into stacks_
    int entryTotal_ = 0;
    std::string name_;
    CDocumentData* doc_ = nullptr;
    StackList stacks_;
    IStackButtonView* buttonView_ = nullptr;
};

// A lesson made with its five stacks, levels 1 to 5, in one block of memory:
// the lessons of a document (which may have tens of thousands of them). The
// stacks are its own; other stacks added to it are owned as by any lesson.
class CLessonWithStacks final : public CLesson {
public:
    CLessonWithStacks();
    ~CLessonWithStacks() override;

private:
    CStack own_[kLevels];
};

// The top row of the lesson view: five level title buttons, the file button
// and the colour legend bar. It holds no stacks. Selecting its row selects its
// five level titles and so the whole file (every stack of every lesson of its
// document); the file button itself is selected only by its own click.
class CFileHeaderRow : public CLesson {
public:
    explicit CFileHeaderRow(CColorModeSet* set) : CLesson(selkind::File), set_(set) {}
    CColorModeSet* GetColorModeSet() const { return set_; }
    ILegendView* GetLegend() const { return legend_; }
    void SetLegend(ILegendView* l) { legend_ = l; }
    void SelectRow() override;
    void DestroyRowWindow() override;

private:
    CColorModeSet* set_;
    ILegendView* legend_ = nullptr;
};

// Date text "dd.mm.yyyy" of the local day t.
std::string FormatDayMonthYear(int64_t t);
// A line of the statistics boxes: label, tab, the date `days` calendar days
// before now, " (<days> days)" and a line feed.
std::string FormatAgeLine(const char* label, int days, int64_t now);
