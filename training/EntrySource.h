#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_set>

#include "model/Entry.h"
#include "model/Stack.h"

class CDocumentData;

// One undo record: the live entry and a copy of it taken before a verdict
// (or a put-back). Undo uses the copy's owning stack and statistics.
struct CEntrySnapshot {
    CEntry* entry = nullptr;
    CEntry copy;
};

// The stream of entries a training window works through: it hands entries out
// one at a time, takes entries back so that they are served again (newest
// first), passes verdicts to the entry's own stack (the learning rule) and
// undoes them, newest first, back to the opening of the window.
//
// The count is the number of entries not yet served, the one being shown
// included: Next and PopGivenBack lower it, GiveBack raises it.
class CEntrySource {
public:
    virtual ~CEntrySource() = default;

    // The entry to show: the newest given-back entry, else the current entry
    // (null when the source is used up).
    virtual CEntry* GetCurrent() const = 0;
    // Moves on; returns what GetCurrent gives afterwards.
    virtual CEntry* Next() = 0;
    // Reverts the newest verdict (or put-back) and gives its entry back.
    // Returns that entry; null when there was nothing to undo.
    virtual CEntry* Undo() = 0;
    // The entry is served again next; the count rises by one.
    virtual void GiveBack(CEntry* entry);
    // Verdicts: a snapshot, then the entry's own stack applies the learning
    // rule. An entry its stack does not list is ignored. They do not move the
    // source on.
    virtual void DeclareUnknown(CEntry* entry) = 0;
    virtual void DeclareKnown(CEntry* entry) = 0;
    virtual CDocumentData* GetDocument() const = 0;
    virtual void SetDocumentModified() = 0;
    // What is trained: the stack's description, or "Multiple selection".
    virtual std::string GetName() const = 0;
    // White for a null entry, else the entry's colour in the current mode.
    virtual uint32_t GetEntryColor(const CEntry* entry) const = 0;

    int GetCount() const { return count_; }
    void SetCount(int n) { count_ = n; }
    void DecrementCount() { --count_; }
    bool HasGivenBack() const { return !givenBack_.empty(); }
    CEntry* GetLastGivenBack() const { return givenBack_.empty() ? nullptr : givenBack_.back(); }
    // Removes the newest given-back entry and lowers the count.
    void PopGivenBack();
    // Records an undo snapshot of the entry (null: nothing).
    void TakeSnapshot(CEntry* entry);
    bool CanUndo() const { return !undo_.empty(); }
    size_t GetUndoDepth() const { return undo_.size(); }

protected:
    void DeclareKnownInStack(CEntry* entry, CStack* stack);
    void DeclareUnknownInStack(CEntry* entry, CStack* stack);

    std::deque<CEntrySnapshot> undo_;
    std::deque<CEntry*> givenBack_;
    int count_ = 0;

private:
    void DeclareInStack(CEntry* entry, CStack* stack, bool known);
};

// The source over the stacks selected in one document when it is made.
class CSelectedStacksSource : public CEntrySource {
public:
    explicit CSelectedStacksSource(CDocumentData& doc);
    ~CSelectedStacksSource() override;
    CSelectedStacksSource(const CSelectedStacksSource&) = delete;
    CSelectedStacksSource& operator=(const CSelectedStacksSource&) = delete;

    CEntry* GetCurrent() const override;
    CEntry* Next() override;
    CEntry* Undo() override;
    void DeclareUnknown(CEntry* entry) override;
    void DeclareKnown(CEntry* entry) override;
    CDocumentData* GetDocument() const override { return doc_; }
    void SetDocumentModified() override;
    std::string GetName() const override;
    uint32_t GetEntryColor(const CEntry* entry) const override;

    // Entries not yet served, in serving order after the given-back ones.
    const EntryList& GetWorkingList() const { return working_.GetEntries(); }

    // Whether the entry (or stack) still belongs to the document. Compares
    // pointers only, so a deleted entry is never read.
    bool IsLive(const CEntry* entry) const;
    // IsLive for an entry that this source or its session holds: without a
    // removal since the last DropDeadEntries every such entry is.
    bool IsHeldLive(const CEntry* entry) const;
    bool IsLiveStack(const CStack* stack) const;
    // Drops every entry that left the document (deleted while the window was
    // open) from the working list, the given-back list and the undo records,
    // and recounts. Returns whether anything was dropped.
    bool DropDeadEntries();
    // Every entry the document's stacks list now.
    std::unordered_set<const CEntry*> CollectLiveEntries() const;
    // Whether entries left the document since the last DropDeadEntries (or
    // since the source was made): only then can anything held be gone.
    bool MayHoldDeadEntries() const;

private:
    CEntry* TakeFirstEntry();

    CDocumentData* doc_;
    unsigned long removalsSeen_;
    CEntry* current_ = nullptr;
    CStack working_;
    std::string name_;
};
