#pragma once
// The ColorMode page of the file options and the two detail dialogs its
// "Advanced..." button opens, as windowless objects: the windows show their
// state and pass the user's actions on to them.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "colormodes/ColorModeSet.h"
#include "colormodes/ColorModes.h"

// The framework's integer exchange of an edit: text with optional blanks
// around an optionally signed decimal number. A text that is no integer shows
// "Please enter an integer."; a number outside min..max shows "Please enter an
// integer between <min> and <max>." (both "Memora", warning icon). value
// changes only when the text is accepted.
bool ExchangeInteger(const std::string& text, int& value);
bool ExchangeRangedInteger(const std::string& text, int min, int max, int& value);

// ---- RepeatAdvisor details ---------------------------------------------------

// The five reserves (days) of a preset; Custom (104) and unknown ids have none.
const std::array<int, 5>* RepeatAdvisorPresetReserves(int presetId);
// The labels of the five groups of a grouping (101 by level, 102 by success
// ratio); an unknown grouping gives the level labels.
const std::array<std::string, 5>& RepeatAdvisorGroupLabels(int groupingId);
// The first of Fast, Medium and Slow whose reserves equal these; Custom (104)
// when none does.
int MatchRepeatAdvisorPreset(const int reserves[5]);

class CRepeatAdvisorDetails {
public:
    explicit CRepeatAdvisorDetails(const CColorModeRepeatAdvisor& mode);

    // What the dialog shows when it opens: the reserves of the working copy,
    // its grouping and the preset that matches the reserves.
    void Init();

    // Names in registration order and the selected one.
    std::vector<std::string> GroupingNames() const;
    std::vector<std::string> PresetNames() const;
    std::string GetGroupingName() const;
    std::string GetPresetName() const;
    int GetGrouping() const { return grouping_.GetValue(); }
    int GetPreset() const { return preset_.GetValue(); }

    // The user picks a grouping: the working copy takes it. False for a name
    // the list does not hold.
    bool SelectGrouping(const std::string& name);
    // The user picks a preset: unless Custom, its reserves go to the edits
    // and the working copy at once.
    bool SelectPreset(const std::string& name);
    // The user changed a day edit: the five texts (groups 0..4) are exchanged
    // in order up to the first that is no integer (its message shows), then
    // the working copy takes the reserve values. False when one failed.
    bool ExchangeReserves(const std::string texts[5]);

    const int* GetReserveValues() const { return reserves_; }
    // Only Custom lets the user type days.
    bool AreReservesEditable() const { return GetPreset() == 104; }
    const std::array<std::string, 5>& GetGroupLabels() const;

    const CColorModeRepeatAdvisor& GetMode() const { return mode_; }

private:
    int reserves_[5] = {0, 0, 0, 0, 0};
    VynItemParameter<RepAdvGroupNames> grouping_{true, false};
    VynItemParameter<RepAdvPresetNames> preset_{true, false};
    CColorModeRepeatAdvisor mode_;
};

// ---- RefreshDate details ---------------------------------------------------------

class CRefreshDateDetails {
public:
    // doc and its current mode may be null (no range is measured then).
    CRefreshDateDetails(const CColorModeRefreshDate& mode, const IColorModeDocument* doc,
                        CColorMode* documentCurrentMode);

    bool IsRelativeDate() const { return mode_.GetRelativeDate() != 0; }
    bool IsMarkUntested() const { return mode_.GetIniUsed() != 0; }
    void ToggleRelativeDate();
    // Inverts "Mark untested entries" and measures the working copy's range
    // with the document's current mode showing untested entries the new way
    // for the moment of the measurement.
    void ToggleMarkUntested();

    const CColorModeRefreshDate& GetMode() const { return mode_; }

private:
    CColorModeRefreshDate mode_;
    const IColorModeDocument* doc_;
    CColorMode* documentMode_;
};

// Runs the detail dialogs for the ColorMode page; true for OK.
class IColorModeDetailsRunner {
public:
    virtual ~IColorModeDetailsRunner() = default;
    virtual bool Run(CRefreshDateDetails& details) = 0;
    virtual bool Run(CRepeatAdvisorDetails& details) = 0;
};

// ---- the ColorMode page ------------------------------------------------------------

class COptRepAdvPage {
public:
    // What the page's controls show (UpdateControls fills it).
    struct View {
        std::string usage;        // 1090
        std::string description;  // 6021
        std::string unit;         // 1088
        std::string threshold;    // 1064
        std::string details;      // 6028 (hidden)
        bool highlightChecked = false;        // 6026
        bool highlightCheckEnabled = false;   // 6026
        bool thresholdEnabled = false;        // 1064, 1088, 1063
        bool untestedOnTop = false;           // 6095
        bool setForAllEnabled = false;        // 6096
        bool advancedEnabled = false;         // 1065, 6028
    };

    COptRepAdvPage();

    // The sheet's side: a copy of the document's set in, a copy back.
    void SetColorModeSet(const CColorModeSet& set);
    CColorModeSet GetColorModeSet() const { return set_; }
    // The document and its own set, for the RefreshDate details.
    void SetDocument(const IColorModeDocument* doc, CColorModeSet* documentSet) {
        doc_ = doc;
        documentSet_ = documentSet;
    }
    const CColorModeSet& WorkingSet() const { return set_; }
    // Called whenever the preview must repaint (the page sets it while its
    // window exists).
    std::function<void()> invalidatePreview;

    // Mode list: names in the options order and the current mode's index.
    std::vector<std::string> ModeNames() const;
    int CurrentModeIndex() const;
    // The user picked a mode by name; false (the current mode stays) for a
    // name the set does not accept.
    bool SelectMode(const std::string& name);

    // Shows the current mode in View().
    void UpdateControls();
    const View& GetView() const { return view_; }

    // The user's actions.
    void SetBandColor(int band, ColorRef colour);
    void ToggleHighlight();
    // Every change of the threshold edit: a text that begins with a decimal
    // number sets the threshold; any other text changes nothing.
    void OnThresholdChanged(const std::string& text);
    void OnUntestedOnTop(bool checked);
    void OnSetForAllModes();
    // "Advanced...": the detail dialog of RefreshDate or RepeatAdvisor; after
    // OK its copy replaces the current mode. Other modes: nothing.
    void Advanced(IColorModeDetailsRunner& runner);

private:
    CColorModeSet set_;
    const IColorModeDocument* doc_ = nullptr;
    CColorModeSet* documentSet_ = nullptr;
    View view_;
    bool untestedOnTop_ = false;
};
