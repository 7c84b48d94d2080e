#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "training/EntrySource.h"

class CDocumentData;
class CSkill;

// One item of a training window's skill menu.
struct SkillMenuItem {
    std::string text;
    int commandId = 0;
    bool checked = false;
    int skillIndex = 0;
};

// What the three training windows share, without the window: the attached
// document and the entry source each opening makes, the skill menu and the
// request to close. The window owns its session and shows its state.
class CTrainingSession {
public:
    static constexpr int kFirstSkillCommand = 46024;
    static constexpr int kMaxSkillItems = 10;

    virtual ~CTrainingSession() = default;

    // A new entry source over the document's selected stacks (the previous one
    // goes, and with it the undo history), then Reinitialize.
    void SetDocument(CDocumentData& doc);
    // The document is closing: the source goes and nothing points into the
    // document any more.
    void DetachDocument();
    CDocumentData* GetDocData() const { return doc_; }
    CSelectedStacksSource* GetSource() const { return source_.get(); }
    bool HasSource() const { return source_ != nullptr; }

    // The window starts over on the (new) source.
    virtual void Reinitialize() {}
    // Applies skill number index of the document.
    virtual void ApplySkill(int index) {}
    // The text that F6 to F9 pass to the language tools, in UTF-8 (handed
    // over as kJoinedTextCodePage).
    virtual std::string GetSelectedText() const { return std::string(); }
    // Whether the session has nothing left to show (the window then closes).
    virtual bool IsEmpty() const { return true; }

    // Edit mode of the windows that edit the shown entry in place.
    virtual bool IsEditMode() const { return false; }
    virtual bool IsEntryModified() const { return false; }
    virtual void EnterEditMode() {}
    virtual void LeaveEditMode(bool keep) {}
    // The window is closing: in edit mode with changes, asks whether to keep
    // them (Yes/No/Cancel) and leaves edit mode. False: Cancel, or Yes with
    // texts that canKeepEdits refuses; the window stays open in edit mode.
    bool QueryClose();
    // Asked before edits are kept on closing: false keeps the window in edit
    // mode (the window has said why). None: every edit can be kept.
    std::function<bool()> canKeepEdits;

    // The first ten skills of the document, checked where their positions
    // equal the given order; the texts as UTF-8.
    std::vector<SkillMenuItem> GetSkillMenu(const int order[4]) const;

    // Entries that left the document while the window was open are dropped
    // from the source and from what the window shows. Returns whether
    // anything was dropped.
    bool DropDeadEntries();

    // The window closes (hides) when the session asks.
    std::function<void()> onCloseRequest;

protected:
    void RequestClose() {
        if (onCloseRequest) onCloseRequest();
    }
    virtual void OnEntriesDropped() {}
    // Skill number index of the menu (one of the document's first ten), or null.
    const CSkill* SkillAt(int index) const;
    // Whether the window still shows or holds an entry that left the document.
    virtual bool HoldsDeadEntries() const { return false; }

    std::unique_ptr<CSelectedStacksSource> source_;
    CDocumentData* doc_ = nullptr;
};

// A stored count that the training windows use as a size: a value outside
// lo..hi (a damaged file) becomes the nearest bound.
int ClampStored(int value, int lo, int hi);
