#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "model/ViewInterfaces.h"

// The arithmetic of the small shared controls, without windows: the dialog
// resizer's anchors, the colour list box's text colours, the in-place edit's
// keys and growth, and the entry details tip's texts.
namespace ctlrules {

// ---- dialog resizer
namespace anchor {
constexpr int kMove = 0x01, kSize = 0x02, kHorizontal = 0x04, kVertical = 0x08;
constexpr int kProportional = 0x10, kLeftAt = 0x20, kRightAt = 0x40, kTopAt = 0x80, kBottomAt = 0x100;
}  // namespace anchor

struct Anchor {
    int flags = 0, a = 0, b = 0;
};
// The anchor of a control at c in a parent at p (both in screen coordinates).
// Proportional flags need a parent of non-zero size (else A = B = 0).
Anchor MakeAnchor(const ModelRect& c, const ModelRect& p, int flags);
// Where the control goes when the parent is now at p.
ModelRect ApplyAnchor(const Anchor& anchor, ModelRect c, const ModelRect& p);

// Keeps controls of a resizable window anchored (control id -> anchor).
class DialogAnchors {
public:
    void Add(int id, const ModelRect& c, const ModelRect& p, int flags) { anchors_[id] = MakeAnchor(c, p, flags); }
    const std::map<int, Anchor>& Anchors() const { return anchors_; }

private:
    std::map<int, Anchor> anchors_;
};

// ---- colour list box
// Text colour of an item whose data colour is data (0: the system colours,
// given as sysText / sysHighlightText / sysGrey).
uint32_t ListItemTextColor(uint32_t data, bool selected, bool disabled, uint32_t sysText, uint32_t sysHighlightText,
                           uint32_t sysGrey);

// ---- in-place edit
enum class EditKey {
    Normal,       // the edit's own handling (typing)
    PassOn,       // Tab and Insert: to the grid and the dialog
    EditorOnly,   // Enter, Delete, Escape and Ctrl keys: straight to the edit
};
enum class EditKeyName { Other, Tab, Insert, Enter, Delete, Escape };
EditKey RouteEditKey(EditKeyName key, bool ctrl);

// The editor's new rectangle r (in the parent's client coordinates) for a
// wanted size inside the parent p: it grows right (up to p.right - 2) and
// down, upward when there is no room below, never shrinks. scroll: the
// height had to be cut (the editor shows a scroll bar).
ModelRect FitEditor(ModelRect r, const ModelRect& p, int wantedWidth, int wantedHeight, bool* scroll = nullptr);

// ---- entry details tip
// The text slot 0..3 shows: the reading indented by two blanks in a
// Shift-JIS font, the translation's ';'-separated meanings as " - " lines,
// the comment's pieces joined by ",\r\n".
std::string TipText(int slot, const std::string& text, bool shiftJisFont);
// Font height of a slot for an attribute font of height h (slot 0 half again
// as large and bold, slot 3 at 0.8).
int TipFontHeight(int slot, int h);

}  // namespace ctlrules
