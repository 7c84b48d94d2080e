#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "training/AttributePanes.h"
#include "training/TrainingSession.h"

// The Learn window's rules without the window. A local stack of up to
// slot-count entries drawn from the entry source is shown as a list; the
// selected slot's entry is shown in the attribute panes. The verdicts replace
// the selected slot's entry by the next one of the source first and then pass
// the verdict on the entry that was shown.
//
// A slot may be declared known while it was presented at most once.
class CLearnSession : public CTrainingSession {
public:
    // Colours (0x00BBGGRR).
    static constexpr uint32_t kPresentedText = 0xFA2800;     // RGB(0, 40, 250)
    static constexpr uint32_t kKnownAllowed = 0x3CA046;      // RGB(70, 160, 60)
    static constexpr uint32_t kKnownNotAllowed = 0x82825A;   // RGB(90, 130, 130)
    static constexpr int kMinSlots = 1;
    static constexpr int kMaxSlots = 100;

    enum class Show { AllAttributes, NextStep, FirstStep };

    struct Slot {
        CEntry* entry = nullptr;
        int viewCount = 0;
    };
    struct ListItem {
        std::string text;
        bool presented = false;
    };

    // ---- the opening and the settings
    void Reinitialize() override;
    void ApplySettings();
    void ApplySkill(int index) override;
    std::string GetSelectedText() const override {
        return GetDocData() ? panes_.GetJoinedTextUtf8(*GetDocData()) : std::string();
    }
    bool IsEmpty() const override { return items_.empty(); }

    // ---- the slots
    CEntry* FillSlot(int position);
    CEntry* RemoveSlot(int position);
    CEntry* ReplaceSelectedSlot();
    void ShowCurrentSlot(Show mode);
    void PresentSelectedSlot(Show mode);
    void RefillList();
    bool IsKnownAllowed() const;
    bool CanAddSlot() const;
    std::string GetSlotText(int position, const CEntry* entry) const;

    // ---- the user's actions
    void OnKnown();
    void OnUnknown();
    void OnPutBack();
    void OnMore();
    void OnDown();
    void OnUndo();
    bool CanUndo() const { return source_ && source_->CanUndo(); }
    // A click in the list selects a slot and presents it with all attributes.
    void SelectSlot(int position);
    // 46004 (direct) and 46005 (gradual): the local stack starts over.
    void SetGradualStart(bool gradual);
    bool IsGradualStart() const { return gradualStart_; }
    void Restart();
    // After the file options were applied: the local stack follows the
    // document's local-stack size.
    void ApplyOptions();
    // 46034 and the radio buttons.
    void ToggleDetailed();
    bool IsDetailed() const { return detailed_; }
    void SetListAttribute(int attribute);
    int GetListAttribute() const { return listAttribute_; }

    // ---- edit mode
    bool IsEditMode() const override { return editMode_; }
    void EnterEditMode() override;
    // The panes' texts (as the user edited them) differ from the entry's.
    bool IsEntryModified() const override;
    void LeaveEditMode(bool keep) override;

    // ---- what the window shows
    std::string GetTitle() const;
    std::string GetStatusText() const;
    const std::vector<ListItem>& GetItems() const { return items_; }
    int GetSelection() const { return selection_; }
    uint32_t GetSelectionColor() const { return selectionColor_; }
    CAttributePanes& Panes() { return panes_; }
    const CAttributePanes& Panes() const { return panes_; }
    CEntry* GetCurrentEntry() const { return current_; }
    int GetSlotCount() const { return slotCount_; }
    int GetRevealStep() const { return revealStep_; }
    const Slot* GetSlot(int position) const;

private:
    void OnEntriesDropped() override;
    bool HoldsDeadEntries() const override;
    void CloseIfEmpty();
    // The list box operations the rules rely on.
    void ReplaceItem(int position, const std::string& text, bool select);
    void DeleteItem(int position);
    void SelectItem(int position);
    void SetItemPresented(int position);
    int LocalStackSize() const;

    int slotCount_ = 10;
    int listAttribute_ = 0;
    std::map<int, Slot> slots_;
    CEntry* current_ = nullptr;
    bool editMode_ = false;
    bool gradualStart_ = true;
    int revealStep_ = 0;
    bool detailed_ = false;

    std::vector<ListItem> items_;
    int selection_ = -1;
    uint32_t selectionColor_ = kKnownAllowed;
    CAttributePanes panes_;
};
