#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "model/Selection.h"
#include "model/ViewInterfaces.h"

class CEntry;
struct FindPattern;
class CLesson;
class CDocumentData;
class CColorMode;

using EntryList = std::vector<CEntry*>;

// One run of consecutive entries with equal sort key, as the stack button
// draws it: colour of the run's first entry, its lower and upper ends as
// fractions of the stack (1 = top), and whether it is drawn hatched.
struct CStackSegment {
    uint32_t color = 0;
    bool marked = false;
    double bottom = 0;
    double top = 0;
};

// The segments of a stack, top first: one word, holding either a block with
// the count and the runs, or, for the common stack of one run from bottom to
// top, that run's colour and hatching itself; nothing while the stack has
// never had any (most stacks of a document of many lessons). The segments
// are handed out by value.
class CStackSegments {
public:
    CStackSegments() = default;
    CStackSegments(const CStackSegments&) = delete;
    CStackSegments& operator=(const CStackSegments&) = delete;
    ~CStackSegments() { ::operator delete(GetBlock()); }

    class Iterator {
    public:
        using value_type = CStackSegment;
        Iterator(const CStackSegments* owner, size_t i) : owner_(owner), i_(i) {}
        CStackSegment operator*() const { return (*owner_)[i_]; }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const Iterator& o) const { return i_ == o.i_; }
        bool operator!=(const Iterator& o) const { return i_ != o.i_; }

    private:
        const CStackSegments* owner_;
        size_t i_;
    };

    size_t size() const;
    bool empty() const { return word_ == 0; }
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size()); }
    CStackSegment operator[](size_t i) const;
    // Replaces the segments with a copy of these.
    void Assign(const std::vector<CStackSegment>& from);

private:
    struct Block {
        size_t count;
    };
    // An inline run has the low bit set, the hatching in bit 1 and the
    // colour in the upper half; a block pointer (aligned) has neither bit.
    static constexpr uintptr_t kInline = 1, kMarked = 2;
    bool IsInline() const { return (word_ & kInline) != 0; }
    Block* GetBlock() const { return IsInline() ? nullptr : reinterpret_cast<Block*>(word_); }
    static CStackSegment* Items(Block* b) { return reinterpret_cast<CStackSegment*>(b + 1); }
    uintptr_t word_ = 0;
};

// The model side of a stack's button: fill, colours and its place in
// the program-wide selection. The lesson view's window binds to it (SetView).
// Every stack is its own button (CStack derives from it privately and
// answers GetSelectStack), so the button finds its stack without a pointer of
// its own; a button made alone has no stack.
class CStackButton : public CSelectable {
public:
    CStackButton() : CSelectable(selkind::Stack) {}
    ~CStackButton() override;

    CStack* GetStack() const { return GetSelectStack(); }

    double GetFillFraction() const { return fillFraction_ < 0 ? 0 : fillFraction_; }
    // 1 once a fill has been set.
    int GetFillFlag() const { return fillFraction_ < 0 ? 0 : 1; }
    void SetFill(double fraction) { fillFraction_ = fraction < 0 ? 0 : fraction; }
    // Stores the base colour and derives the half-dark shade (blend with
    // black, 0.5) and the selected tint (blend with white, 0.7).
    void SetBaseColor(uint32_t color, bool repaint);
    uint32_t GetBaseColor() const { return baseColor_; }
    uint32_t GetShadeColor() const;
    uint32_t GetSelectedColor() const;

    // The window bound to the button (null: none). The buttons of a lesson
    // share one view in the lesson view, so the lesson keeps it for them.
    void SetView(IStackButtonView* v);
    IStackButtonView* GetView() const;
    void Invalidate(bool erase) {
        if (IStackButtonView* v = GetView()) v->Invalidate(*this, erase);
    }
    void SetFocus() {
        if (IStackButtonView* v = GetView()) v->SetFocus(*this);
    }

    CDocumentData* GetSelectDocument() const override;
    void Repaint() override { Invalidate(true); }

protected:
    // Whatever selects or deselects the button, its lesson row and its level
    // title follow (selected exactly when all their stacks are).
    void OnSelected() override;
    void OnDeselected() override;

private:
    // A document has five buttons per lesson and may have thousands of
    // lessons: the shades are derived from the base colour when asked for.
    uint32_t baseColor_ = 0;
    double fillFraction_ = -1;  // negative until a fill is set
};

// An error of an entry filter that the stack reports with the caption
// "Filter failed" (the import/export filters derive their exception from it).
class EntryFilterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads one entry from the stream; true when an entry was read. May throw.
using EntryReadFn = std::function<bool(std::istream&, CEntry&)>;
// Writes one entry to the stream. May throw.
using EntryWriteFn = std::function<void(std::ostream&, const CEntry&)>;

// The entries of one promotion level (1..5) of one lesson, in display order
// (first = top). A stack owns its entries; a temporary stack lists entries
// owned elsewhere and never deletes them.
class CStack final : private CStackButton {
public:
    explicit CStack(bool temporary = false);
    ~CStack();
    CStack(const CStack&) = delete;
    CStack& operator=(const CStack&) = delete;

    void SetLevel(int level) { level_ = int16_t(level); }
    int GetLevel() const { return level_; }
    // Keeps the button's view.
    void SetLesson(CLesson* lesson);
    CLesson* GetLesson() const { return lesson_; }
    // The document, through the lesson (null without a lesson).
    CDocumentData* GetDocData() const;

    // The entries in display order. Callers that change the list directly
    // keep ownership straight themselves (see TakeEntries, RemoveEntry).
    EntryList& GetEntries() { return entries_; }
    const EntryList& GetEntries() const { return entries_; }
    int GetEntryCount() const { return int(entries_.size()); }
    bool IsOwningStack() const { return !temporary_; }
    bool IsTemporary() const { return temporary_; }
    // Expires when the stack is destroyed: work that ends later (a paste
    // waiting for the clipboard's owner) looks at it first.
    std::weak_ptr<const void> Lifetime() const { return life_; }

    // "1 (unknown)" .. "5 (known)"; empty for any other level.
    std::string GetGradeName() const;
    static std::string GradeName(int level);
    // "<lesson name>, Level <level>", the name as held (code page of names).
    std::string GetDescription() const;
    // "<document title with extension>, <description>" as UTF-8: the title
    // and the lesson name as the screen shows them (a printed heading).
    std::string GetFullDescription() const;

    // Button.
    CStackButton& GetButton() { return *this; }
    const CStackButton& GetButton() const { return *this; }
    bool IsSelected() const { return CStackButton::IsSelected(); }
    // Fill fraction = entry count / lesson total (0 when the total is 0).
    void SetFillFraction(int lessonTotal);
    void SetBaseColor(uint32_t color) { CStackButton::SetBaseColor(color, false); }
    const CStackSegments& GetSegments() const { return segments_; }
    void UpdateSegments();
    // Sort(false) when resort, then UpdateSegments, computing every sort key
    // once (what the lesson's stack update does).
    void SortAndUpdateSegments(bool resort);

    // Order and contents.
    // Gives an entry with ID 0 the document's next ID; an owning stack becomes
    // the entry's stack; append, or insert after the last entry whose sort key
    // is >= the entry's. Returns the index of the inserted entry.
    size_t InsertEntry(CEntry* entry, bool append);
    // Takes every occurrence of the entry out of the list (not deleted); true
    // when it was listed. From an owning stack the entry leaves the document
    // (CDocumentData::NoteEntriesRemoved).
    bool RemoveEntry(CEntry* entry);
    // As RemoveEntry, for an entry that moves on to another stack of the same
    // document.
    bool MoveEntryOut(CEntry* entry);
    // Empties the list and hands the entries to the caller (not deleted); as
    // RemoveEntry, they leave the document.
    EntryList TakeEntries();
    // Deletes every entry (an owning stack) or just empties the list (temporary).
    void DeleteAllEntries();
    // Stable sort by descending sort key of the current colour mode, unless
    // that mode keeps random order. With redraw: segments and a repaint.
    void Sort(bool redraw);
    // Uniform shuffle through GetRandom(), then re-sorted unless the current
    // mode keeps random order (so only equal keys stay shuffled).
    void Shuffle();
    // True when the entries stand in descending key order.
    bool IsSorted() const;
    void ClearEntryCounts();
    void SetEntriesToOldestDate();

    // The learning rule through the lesson (CLesson::MoveEntryAfterTest).
    bool DeclareKnown(CEntry* entry);
    bool DeclareUnknown(CEntry* entry);

    // Entry streams through a filter: each read entry is appended with a new
    // ID. Filter errors are shown ("Filter failed", "Error", "Import failed")
    // and end the reading; entries read before stay. After at least one entry:
    // Sort, lesson refresh and the document marked modified.
    // Returns the number of entries read.
    int ReadEntries(std::istream& in, const EntryReadFn& read);
    // Writes every entry; a filter error is shown and ends the writing.
    // Returns false after an error.
    bool WriteEntries(std::ostream& out, const EntryWriteFn& write) const;

    // Aggregates.
    int GetNewestAge() const;  // 9999 for an empty stack
    int GetOldestAge() const;  // 0 for an empty stack
    int GetColorModeExtreme(int ignored, bool largest) const;

    // Search for a text through the entries (attributes 1 to 3).
    bool FindNext(const FindPattern& text);
    void AppendFoundLocation(std::string& out) const;
    void AppendFoundEntryText(std::string& out) const;
    // The entry under the find cursor (null at the end).
    CEntry* GetFoundEntry() const;
    void ResetFindCursor() { findCursor_ = npos; }

private:
    friend class CStackButton;
    // Entries left an owning stack of a document: the document counts it.
    void NoteRemoval();
    // Where the button's view is kept: the lesson's one view of its buttons,
    // or (a button of no lesson, or one bound to another view than the
    // other buttons of its lesson) a table of such buttons.
    enum class ViewPlace : uint8_t { None, Lesson, Table };
    IStackButtonView* GetButtonView() const;
    void SetButtonView(IStackButtonView* v);
    // The stack of its own button.
    CStack* GetSelectStack() const override { return const_cast<CStack*>(this); }
    // The find cursor is an index into entries_ (npos: before the first).
    static constexpr uint32_t npos = UINT32_MAX;
    const CColorMode* CurrentMode() const;
    bool RandomOrder() const;
    void SortByKeys(const CColorMode& mode);
    // Sorts entries_ with their keys (keys is reordered with them).
    void SortKeyed(std::vector<std::pair<int, CEntry*>>& keyed);
    void SegmentsFromKeys(const CColorMode& mode, const std::vector<std::pair<int, CEntry*>>& keyed);

    EntryList entries_;
    CStackSegments segments_;
    CLesson* lesson_ = nullptr;
    uint32_t findCursor_ = npos;
    int16_t level_ = 0;  // 1..5 in a document
    bool temporary_;
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
    ViewPlace viewPlace_ = ViewPlace::None;
};

// Per-channel blend of two 0x00BBGGRR colours (t in 0..1; capped at 255).
uint32_t BlendColor(uint32_t a, uint32_t b, double t);
