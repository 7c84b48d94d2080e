/*
 * Backs the ColorMode options page and its two detail dialogs with plain objects. The page holds a
 * copy of the document's CColorModeSet, edits its current mode on each user action and then calls
 * UpdateControls to refill View. "Advanced..." builds a detail object over a copy of the
 * RefreshDate or RepeatAdvisor mode and hands it to the runner. Only on OK does that copy replace
 * the set's current mode. The integer parsers check user text with a message on rejection, or, for
 * the threshold edit, take a leading number silently.
 */
#include "colormodes/ColorModeOptions.h"

#include <cctype>
#include <climits>
#include <map>
#include <stdexcept>

#include "platform/Services.h"

// ---- integer exchange -------------------------------------------------------------

namespace {

// Accepts only blanks and tabs around the number, so "12a" and "1 2" fail.
bool ParseInteger(const std::string& text, int& out) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == n || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    long long v = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
        v = v * 10 + (text[i++] - '0');
        // The limit is INT_MAX + 1 so that "-2147483648" parses; any longer run of digits fails
        // here before the 64-bit value can overflow.
        if (v > (long long)INT_MAX + 1) return false;
    }
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i != n) return false;
    if (negative) v = -v;
    if (v > INT_MAX || v < INT_MIN) return false;
    out = int(v);
    return true;
}

// A leading decimal number, as a formatted read of an int takes it: blanks,
// an optional sign, at least one digit. Values beyond the int range clamp.
bool LeadingInteger(const std::string& text, int& out) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == n || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    long long v = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
        // Once v passes INT_MAX, further digits are skipped rather than added, so "99999999999"
        // clamps to INT_MAX. Text after the digits is ignored, so "15 days" gives 15.
        if (v < (long long)INT_MAX + 1) v = v * 10 + (text[i] - '0');
        ++i;
    }
    if (negative) v = -v;
    out = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
    return true;
}

}  // namespace

bool ExchangeInteger(const std::string& text, int& value) {
    int v = 0;
    if (!ParseInteger(text, v)) {
        GetUi().MessageBox("Please enter an integer.", "Memora", ui::OK, ui::Warning);
        return false;
    }
    value = v;
    return true;
}

bool ExchangeRangedInteger(const std::string& text, int min, int max, int& value) {
    int v = 0;
    // A non-integer shows only the first message; the range message follows only for a parsed
    // number. value is unchanged on either failure.
    if (!ExchangeInteger(text, v)) return false;
    if (v < min || v > max) {
        GetUi().MessageBox("Please enter an integer between " + std::to_string(min) + " and " + std::to_string(max) +
                               ".",
                           "Memora", ui::OK, ui::Warning);
        return false;
    }
    value = v;
    return true;
}

// ---- RepeatAdvisor details ---------------------------------------------------------

const std::array<int, 5>* RepeatAdvisorPresetReserves(int presetId) {
    // Custom (104) has no entry, so callers get nullptr for it.
    static const std::map<int, std::array<int, 5>> presets = {
        {101, {1, 3, 5, 10, 20}},
        {102, {3, 5, 10, 20, 40}},
        {103, {10, 20, 35, 50, 70}},
    };
    auto it = presets.find(presetId);
    return it == presets.end() ? nullptr : &it->second;
}

const std::array<std::string, 5>& RepeatAdvisorGroupLabels(int groupingId) {
    static const std::array<std::string, 5> byLevel = {"1 unknown", "2 bad", "3 neutral", "4 good", "5 known"};
    static const std::array<std::string, 5> byRatio = {"0 - 20%", "20 - 40%", "40 - 60%", "60 - 80%", "80 - 100%"};
    return groupingId == kRepAdvGroupSuccessRatio ? byRatio : byLevel;
}

int MatchRepeatAdvisorPreset(const int reserves[5]) {
    for (int id : {101, 102, 103}) {
        // Never null here, since all three ids are in the preset map.
        const auto* r = RepeatAdvisorPresetReserves(id);
        bool same = true;
        for (int i = 0; i < 5; ++i) same = same && (*r)[size_t(i)] == reserves[i];
        if (same) return id;
    }
    return 104;
}

CRepeatAdvisorDetails::CRepeatAdvisorDetails(const CColorModeRepeatAdvisor& mode) : mode_(mode) {
    std::vector<int> ids;
    GetAllRepeatAdvisorGroupIds(ids);
    grouping_.RegisterItems(ids);
    // These defaults, grouping 101 and preset 101, hold until Init reads the working copy.
    grouping_.SetValue(kRepAdvGroupPromotionLevel);
    GetAllRepeatAdvisorPresetIds(ids);
    preset_.RegisterItems(ids);
    preset_.SetValue(101);
}

void CRepeatAdvisorDetails::Init() {
    mode_.GetReserves(reserves_);
    // A grouping the list does not hold (from a damaged file) shows the first
    // one; the working copy keeps its value until the user picks one.
    if (grouping_.IsRegistered(mode_.GetGroup())) grouping_.SetValue(mode_.GetGroup());
    // Custom results when the reserves match none of the three presets.
    preset_.SetValue(MatchRepeatAdvisorPreset(reserves_));
}

std::vector<std::string> CRepeatAdvisorDetails::GroupingNames() const {
    std::vector<std::string> names;
    for (const auto& item : grouping_.GetItems()) names.push_back(GetRepeatAdvisorGroupName(item.GetId()));
    return names;
}

std::vector<std::string> CRepeatAdvisorDetails::PresetNames() const {
    std::vector<std::string> names;
    for (const auto& item : preset_.GetItems()) names.push_back(GetRepeatAdvisorPresetName(item.GetId()));
    return names;
}

std::string CRepeatAdvisorDetails::GetGroupingName() const { return GetRepeatAdvisorGroupName(GetGrouping()); }
std::string CRepeatAdvisorDetails::GetPresetName() const { return GetRepeatAdvisorPresetName(GetPreset()); }

bool CRepeatAdvisorDetails::SelectGrouping(const std::string& name) {
    // Names the table does not hold raise the library's logic errors; both that and a false select
    // leave mode_ unchanged.
    try {
        if (!grouping_.SelectByName(name)) return false;
    } catch (const std::logic_error&) {
        return false;
    }
    mode_.SetGroup(grouping_.GetValue());
    return true;
}

bool CRepeatAdvisorDetails::SelectPreset(const std::string& name) {
    try {
        if (!preset_.SelectByName(name)) return false;
    } catch (const std::logic_error&) {
        return false;
    }
    // Custom has no reserves, so picking it keeps the current edits and the working copy as they
    // are.
    if (const auto* r = RepeatAdvisorPresetReserves(preset_.GetValue())) {
        for (int i = 0; i < 5; ++i) reserves_[i] = (*r)[size_t(i)];
        mode_.SetReserves(reserves_);
    }
    return true;
}

bool CRepeatAdvisorDetails::ExchangeReserves(const std::string texts[5]) {
    bool ok = true;
    // Stops at the first text that fails. Earlier slots are already updated, e.g. "3","x",... sets
    // slot 0 to 3, leaves slots 1..4 as before and returns false. mode_ still takes reserves_.
    for (int i = 0; i < 5 && ok; ++i) ok = ExchangeInteger(texts[i], reserves_[i]);
    mode_.SetReserves(reserves_);
    return ok;
}

const std::array<std::string, 5>& CRepeatAdvisorDetails::GetGroupLabels() const {
    return RepeatAdvisorGroupLabels(GetGrouping());
}

// ---- RefreshDate details -------------------------------------------------------------

CRefreshDateDetails::CRefreshDateDetails(const CColorModeRefreshDate& mode, const IColorModeDocument* doc,
                                         CColorMode* documentCurrentMode)
    : mode_(mode), doc_(doc), documentMode_(documentCurrentMode) {}

void CRefreshDateDetails::ToggleRelativeDate() { mode_.SetRelativeDate(mode_.GetRelativeDate() ? 0 : 1); }

void CRefreshDateDetails::ToggleMarkUntested() {
    const uint8_t marked = mode_.GetIniUsed();
    mode_.SetIniUsed(marked ? 0 : 1);
    // Without a document or its current mode, only the flag changes and no range is measured.
    if (!doc_ || !documentMode_) return;
    CColorMode& current = *documentMode_;
    // The document reports its extreme over its current mode's shown values, and those depend on
    // that mode's IniUsed. The current mode therefore takes the new setting only for the
    // measurement and is restored afterwards, on the exception path too.
    const uint8_t before = current.GetIniUsed();
    current.SetIniUsed(marked ? 0 : 1);
    try {
        mode_.ComputeRange(*doc_);
    } catch (...) {
        current.SetIniUsed(before);
        throw;
    }
    current.SetIniUsed(before);
}

// ---- the ColorMode page ----------------------------------------------------------------

COptRepAdvPage::COptRepAdvPage() = default;

void COptRepAdvPage::SetColorModeSet(const CColorModeSet& set) {
    // The page edits its own copy; the sheet collects it with GetColorModeSet.
    set_ = set;
    if (invalidatePreview) invalidatePreview();
}

std::vector<std::string> COptRepAdvPage::ModeNames() const {
    std::vector<std::string> names;
    for (const auto& item : set_.GetCurrentParameter().GetItems()) names.push_back(GetColorModeName(item.GetId()));
    return names;
}

int COptRepAdvPage::CurrentModeIndex() const {
    const auto& items = set_.GetCurrentParameter().GetItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].GetId() == set_.GetCurrentId()) return int(i);
    return -1;
}

bool COptRepAdvPage::SelectMode(const std::string& name) {
    bool ok = false;
    try {
        ok = set_.GetCurrentParameter().SelectByName(name);
    } catch (const std::logic_error&) {
        ok = false;
    }
    // Runs even when the name is refused, so the view reflects the mode that stayed current.
    UpdateControls();
    return ok;
}

void COptRepAdvPage::UpdateControls() {
    if (invalidatePreview) invalidatePreview();
    const CColorMode& m = *set_.GetCurrentModeConst();
    const bool repeatAdvisor = m.GetId() == kColorModeRepeatAdvisor;
    const bool highlight = m.GetHilUsed() != 0;
    view_.usage = m.GetText(1);
    view_.description = m.GetText(0);
    view_.unit = m.GetText(2);
    view_.highlightChecked = highlight;
    // RepeatAdvisor offers no highlight controls; the threshold edit is live only when
    // highlighting is on.
    view_.highlightCheckEnabled = !repeatAdvisor;
    view_.thresholdEnabled = highlight && !repeatAdvisor;
    untestedOnTop_ = m.GetUntestedFirst() != 0;
    view_.untestedOnTop = untestedOnTop_;
    // Shows HiLin while highlighting is on, else the range start.
    view_.threshold = std::to_string(m.GetScaleStart());
    view_.setForAllEnabled = !set_.IsUntestedFirstUniform();
    view_.advancedEnabled = m.GetId() == kColorModeRefreshDate || repeatAdvisor;
    view_.details = m.Describe();
}

void COptRepAdvPage::SetBandColor(int band, ColorRef colour) {
    set_.GetCurrentMode()->SetBandColor(band, colour);
    UpdateControls();
}

void COptRepAdvPage::ToggleHighlight() {
    CColorMode* m = set_.GetCurrentMode();
    m->SetHilUsed(m->GetHilUsed() ? 0 : 1);
    UpdateControls();
}

void COptRepAdvPage::OnThresholdChanged(const std::string& text) {
    int v = 0;
    // An empty or non-numeric text leaves HiLin and the view untouched, so the edit can hold
    // partial input while the user types.
    if (text.empty() || !LeadingInteger(text, v)) return;
    set_.GetCurrentMode()->SetHiLin(v);
    UpdateControls();
}

void COptRepAdvPage::OnUntestedOnTop(bool checked) {
    // Kept so that "Set for all" can later apply the last checked state.
    untestedOnTop_ = checked;
    set_.SetUntestedFirst(checked, 0);
    UpdateControls();
}

void COptRepAdvPage::OnSetForAllModes() {
    set_.SetUntestedFirst(untestedOnTop_, 1);
    UpdateControls();
}

void COptRepAdvPage::Advanced(IColorModeDetailsRunner& runner) {
    const int id = set_.GetCurrentId();
    if (id == kColorModeRefreshDate) {
        // With no document set a null current mode is passed, and the dialog then measures no
        // range.
        CRefreshDateDetails details(set_.RefreshDate(), doc_, documentSet_ ? documentSet_->GetCurrentMode() : nullptr);
        if (runner.Run(details)) set_.ReplaceCurrentMode(details.GetMode());
    } else if (id == kColorModeRepeatAdvisor) {
        CRepeatAdvisorDetails details(set_.RepeatAdvisor());
        details.Init();
        if (runner.Run(details)) set_.ReplaceCurrentMode(details.GetMode());
    } else {
        // Other modes have no details; the view is not refreshed.
        return;
    }
    UpdateControls();
}
