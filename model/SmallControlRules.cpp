/*
 * Pure layout and text helpers for small controls, holding no window state. They anchor a child
 * rectangle to its parent as the parent resizes, choose a list item's text color, route keys of an
 * in-place editor, fit that editor inside its parent, and format tooltip text per slot. MakeAnchor
 * records an anchor from the current rectangles, and ApplyAnchor later replays it against the
 * resized parent.
 */
#include "model/SmallControlRules.h"

#include <algorithm>
#include <vector>

namespace ctlrules {

Anchor MakeAnchor(const ModelRect& c, const ModelRect& p, int flags) {
    using namespace anchor;
    Anchor out{flags, 0, 0};
    const int W = p.right - p.left, H = p.bottom - p.top;
    if (flags & (kMove | kSize)) {
        // Move and size keep the gaps from the parent's right and bottom edges to the child's.
        out.a = (flags & kHorizontal) ? p.right - c.right : 0;
        out.b = (flags & kVertical) ? p.bottom - c.bottom : 0;
    } else if (flags & kProportional) {
        // A zero-sized parent gives no proportion.
        if (W == 0 || H == 0) return out;
        // Positions are stored in thousandths of the parent's size, and each later At flag
        // overwrites out, so the last one set wins. Example: parent 0..200, child 50..80 with
        // kLeftAt gives a=120, b=250.
        if (flags & kLeftAt) out = {flags, p.right - c.right, (c.left - p.left) * 1000 / W};
        if (flags & kRightAt) out = {flags, p.right - c.left, (c.right - p.left) * 1000 / W};
        if (flags & kTopAt) out = {flags, p.bottom - c.bottom, (c.top - p.top) * 1000 / H};
        if (flags & kBottomAt) out = {flags, p.bottom - c.top, (c.bottom - p.top) * 1000 / H};
    }
    return out;
}

ModelRect ApplyAnchor(const Anchor& an, ModelRect c, const ModelRect& p) {
    using namespace anchor;
    const int gx = p.right - c.right, gy = p.bottom - c.bottom;
    const int W = p.right - p.left, H = p.bottom - p.top;
    // kMove is tested before kSize, so with both flags set the child only moves.
    if (an.flags & kMove) {
        if (an.flags & kHorizontal) {
            c.left += gx - an.a;
            c.right += gx - an.a;
        }
        if (an.flags & kVertical) {
            c.top += gy - an.b;
            c.bottom += gy - an.b;
        }
    } else if (an.flags & kSize) {
        if (an.flags & kHorizontal) c.right += gx - an.a;
        if (an.flags & kVertical) c.bottom += gy - an.b;
    } else if (an.flags & kProportional) {
        // Continuing the example with the parent widened to 0..400: gx=320, the right edge becomes
        // 80+200=280 and the left edge 400*250/1000=100.
        if (an.flags & kLeftAt) {
            c.right += gx - an.a;
            c.left = p.left + W * an.b / 1000;
        }
        if (an.flags & kRightAt) c.right = p.left + W * an.b / 1000;
        if (an.flags & kTopAt) {
            c.bottom += gy - an.a;
            c.top = p.top + H * an.b / 1000;
        }
        if (an.flags & kBottomAt) c.bottom = p.top + H * an.b / 1000;
    }
    return c;
}

uint32_t ListItemTextColor(uint32_t data, bool selected, bool disabled, uint32_t sysText, uint32_t sysHighlightText,
                           uint32_t sysGrey) {
    if (data != 0) {
        // Nonzero data is a custom color; when selected, each of its three low bytes is inverted.
        // Data 0 always means the system colors.
        if (selected) return (0xFF - (data & 0xFF)) | ((0xFF - ((data >> 8) & 0xFF)) << 8) |
                             ((0xFF - ((data >> 16) & 0xFF)) << 16);
        if (disabled) return sysGrey;
        return data;
    }
    if (selected) return sysHighlightText;
    if (disabled) return sysGrey;
    return sysText;
}

EditKey RouteEditKey(EditKeyName key, bool ctrl) {
    switch (key) {
    case EditKeyName::Tab:
    case EditKeyName::Insert: return EditKey::PassOn;
    case EditKeyName::Enter:
    case EditKeyName::Delete:
    case EditKeyName::Escape: return EditKey::EditorOnly;
    case EditKeyName::Other: break;
    }
    return ctrl ? EditKey::EditorOnly : EditKey::Normal;
}

ModelRect FitEditor(ModelRect r, const ModelRect& p, int wantedWidth, int wantedHeight, bool* scroll) {
    if (scroll) *scroll = false;
    if (r.right - r.left < wantedWidth) r.right = std::min(r.left + wantedWidth, p.right - 2);
    // If the parent's edge lies left of r.left, the width collapses to zero instead of going
    // negative.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom - r.top < wantedHeight) {
        // Grows down if it fits inside the 2-unit bottom margin, otherwise up, otherwise it fills
        // to the margin and asks for scrolling; e.g. top 100, bottom 110, wanted 30, parent 0..120
        // gives top 80.
        if (r.top + wantedHeight < p.bottom - 2) {
            r.bottom = r.top + wantedHeight;
        } else if (r.bottom - wantedHeight > p.top + 2) {
            r.top = r.bottom - wantedHeight;
        } else {
            r.bottom = p.bottom - 2;
            if (scroll) *scroll = true;
        }
    }
    return r;
}

namespace {
std::vector<std::string> SplitPieces(const std::string& t) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t semi = t.find(';', start);
        std::string piece = t.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
        size_t skip = 0;
        // Only leading blanks are stripped; trailing blanks and empty pieces are kept, so "a;"
        // yields "a" and "".
        while (skip < piece.size() && (piece[skip] == ' ' || piece[skip] == '\t' || piece[skip] == '\r' ||
                                       piece[skip] == '\n'))
            ++skip;
        pieces.push_back(piece.substr(skip));
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    return pieces;
}
}  // namespace

std::string TipText(int slot, const std::string& t, bool shiftJisFont) {
    if (t.empty()) return t;
    if (slot == 1) return shiftJisFont ? "  " + t : t;
    if (slot == 2) {
        const auto pieces = SplitPieces(t);
        if (pieces.size() == 1) return pieces[0];
        std::string out;
        // Example: "x; y" becomes " - x", CR LF, then " - y".
        for (size_t i = 0; i < pieces.size(); ++i) out += (i ? "\r\n - " : " - ") + pieces[i];
        return out;
    }
    if (slot == 3) {
        const auto pieces = SplitPieces(t);
        std::string out;
        for (size_t i = 0; i < pieces.size(); ++i) out += (i ? ",\r\n" : "") + pieces[i];
        return out;
    }
    return t;
}

int TipFontHeight(int slot, int h) {
    // Truncated toward zero, e.g. h=13 gives 19 here and 10 for slot 3.
    if (slot == 0) return int(h * 1.5);
    if (slot == 3) return int(h * 0.8);
    return h;
}

}  // namespace ctlrules
