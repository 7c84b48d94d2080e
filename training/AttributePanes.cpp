/*
 * Keeps the panes' appearance positions, text-size modes, shown texts and status tile, with every
 * change of texts or status bumping version_. Setters ignore a pane index outside 0..3, and
 * getters read it as 0 or an empty text. The free functions compute font heights for panes and
 * lists.
 */
#include "training/AttributePanes.h"

#include <algorithm>

#include "lang/AttributeText.h"
#include "lang/ToolWindowManager.h"
#include "model/DocumentData.h"
#include "model/Entry.h"

namespace {
bool ValidPane(int pane) { return pane >= 0 && pane < CAttributePanes::kPanes; }
}  // namespace

void CAttributePanes::SetPosition(int pane, int position) {
    if (!ValidPane(pane)) return;
    // A position outside 0..kPanes is stored as 0, hiding the pane: a 7 read from a damaged file
    // hides it.
    positions_[pane] = position >= 0 && position <= kPanes ? position : 0;
}

int CAttributePanes::GetPosition(int pane) const { return ValidPane(pane) ? positions_[pane] : 0; }

// With all positions 0 the result is 0, so HasLaterStep is false for any step of 0 or more.
int CAttributePanes::GetMaxPosition() const { return *std::max_element(positions_, positions_ + kPanes); }

void CAttributePanes::SetTextSizeMode(int pane, int mode) {
    if (ValidPane(pane)) sizeModes_[pane] = mode;
}

int CAttributePanes::GetTextSizeMode(int pane) const { return ValidPane(pane) ? sizeModes_[pane] : 0; }

void CAttributePanes::ShowEntry(const CEntry& entry) {
    for (int i = 0; i < kPanes; ++i) ShowAttribute(entry, i);
}

void CAttributePanes::ShowAttribute(const CEntry& entry, int pane) {
    if (!ValidPane(pane)) return;
    texts_[pane] = entry.GetAttr(pane);
    ++version_;
}

// Every pane whose position equals the step is refreshed; a step no pane uses changes nothing, not
// even the version.
void CAttributePanes::ShowStep(const CEntry& entry, int step) {
    for (int i = 0; i < kPanes; ++i)
        if (positions_[i] == step) ShowAttribute(entry, i);
}

void CAttributePanes::ClearAttributes() {
    for (auto& t : texts_) t.clear();
    ++version_;
}

const std::string& CAttributePanes::GetText(int pane) const {
    static const std::string empty;
    return ValidPane(pane) ? texts_[pane] : empty;
}

void CAttributePanes::SetText(int pane, const std::string& text) {
    if (!ValidPane(pane)) return;
    texts_[pane] = text;
    ++version_;
}

bool CAttributePanes::DiffersFrom(const CEntry& entry) const {
    for (int i = 0; i < kPanes; ++i)
        if (texts_[i] != entry.GetAttr(i)) return true;
    return false;
}

void CAttributePanes::WriteTo(CEntry& entry) const {
    for (int i = 0; i < kPanes; ++i) entry.SetAttr(i, texts_[i]);
}

template <class Piece>
std::string CAttributePanes::Join(Piece piece) const {
    // Pane 0 always opens the result, even when empty; later panes join only when their raw text
    // is non-empty, so "a", "", "c", "" give "a - c".
    std::string out = piece(0);
    for (int i = 1; i < kPanes; ++i)
        if (!texts_[i].empty()) out += " - " + piece(i);
    return out;
}

std::string CAttributePanes::GetJoinedText() const {
    return Join([this](int pane) { return texts_[pane]; });
}

std::string CAttributePanes::GetJoinedTextUtf8(const CDocumentData& doc) const {
    return Join([&](int pane) {
        return JoinedTextPiece(texts_[pane], AttributeCodePage(doc.GetAttributeCharset(pane)));
    });
}

void CAttributePanes::SetStatus(const CEntry& entry, uint32_t color) {
    statusColor_ = color;
    statusText_ = entry.GetTestStateText();
    ++version_;
}

void CAttributePanes::ClearStatus() {
    statusColor_ = 0xFFFFFF;
    statusText_.clear();
    ++version_;
}

std::vector<PaneRect> CAttributePanes::LayoutPanes(int w, int h) const {
    std::vector<PaneRect> rects(kPanes);
    int n = 0;
    for (int p : positions_)
        if (p > 0) ++n;
    if (n == 0) n = 1;
    // For example, h = 225 with two shown panes gives a height of 100, and the rows start at y 1
    // and 102.
    const int paneHeight = std::max(0, (h - 25) / n);
    std::vector<int> order;
    if (sorted_) {
        for (int pos = 1; pos <= kPanes; ++pos)
            for (int i = 0; i < kPanes; ++i)
                if (positions_[i] == pos) order.push_back(i);
    } else {
        for (int i = 0; i < kPanes; ++i)
            if (positions_[i] > 0) order.push_back(i);
    }
    for (size_t j = 0; j < order.size(); ++j)
        rects[order[j]] = {1, (paneHeight + 1) * int(j) + 1, std::max(0, w - 2), paneHeight};
    return rects;
}

int FitTextHeight(int mode, int h, const std::function<int(int, int)>& lineCount) {
    if (mode == 0) {
        int last = 0;
        int s = h - 5;
        while (s > 5) {
            last = s;
            // A height is accepted once at least as many lines fit as the text needs; h = 105
            // tries 100, then 70, then 49. When h - 5 is 5 or less the loop never runs.
            if (h / s >= lineCount(s, h / s)) break;
            s = int(s * 0.7);
        }
        return last > 0 ? last : std::max(1, h - 5);
    }
    if (mode >= 1 && mode <= 3) return std::max(1, h / mode - 5);
    return 0;
}

int FitListItemHeight(int w, int h, int n) {
    if (n <= 0) return 0;
    // Each row takes 2 extra pixels: h = 100 and n = 4 give (100 - 8) / 4 = 23; an area too small
    // gives 0.
    int s = (h - 2 * n) / n;
    s = std::min(s, 50);
    s = std::min(s, w - 5);
    return std::max(0, s);
}
