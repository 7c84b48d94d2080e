#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CDocumentData;
class CEntry;

// A rectangle of a pane inside its parent.
struct PaneRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PaneRect&) const = default;
};

// Text-size modes of an attribute pane.
namespace textsize {
constexpr int kFitWhole = 0;  // shrink until the whole text fits
constexpr int kDefined = 4;   // the attribute's own font size
}  // namespace textsize

// The four attribute panes of Learn and Test and their status tile, without
// windows: which attribute appears at which step, what each pane shows, the
// status tile's colour and text, and the geometry of the panes.
//
// Appearance positions are 1..4 (0: the pane is hidden). Positions come from
// the document and its skills, which are stored in files; a position outside
// 0..4 counts as hidden, so a damaged file never shows a pane at a step that
// can't be reached.
class CAttributePanes {
public:
    static constexpr int kPanes = 4;
    static constexpr int kStatusHeight = 20;

    void SetPosition(int pane, int position);
    int GetPosition(int pane) const;
    int GetMaxPosition() const;
    // The step is below the largest appearance position.
    bool HasLaterStep(int step) const { return step < GetMaxPosition(); }
    void SetTextSizeMode(int pane, int mode);
    int GetTextSizeMode(int pane) const;

    // What the panes show. A pane shows attribute i of the entry.
    void ShowEntry(const CEntry& entry);
    void ShowAttribute(const CEntry& entry, int pane);
    void ShowStep(const CEntry& entry, int step);
    void ClearAttributes();
    const std::string& GetText(int pane) const;
    // Edit mode writes the user's texts here.
    void SetText(int pane, const std::string& text);
    // Whether some pane's text differs (byte for byte) from the entry's
    // attribute; and writing the four texts into the entry.
    bool DiffersFrom(const CEntry& entry) const;
    void WriteTo(CEntry& entry) const;
    // Pane 1's text followed, for each later pane with text, by " - " and it.
    std::string GetJoinedText() const;
    // The same in UTF-8, each pane's text read in the code page of its
    // attribute in doc: the text the training windows hand to the tools.
    std::string GetJoinedTextUtf8(const CDocumentData& doc) const;

    void SetStatus(const CEntry& entry, uint32_t color);
    void ClearStatus();
    uint32_t GetStatusColor() const { return statusColor_; }
    const std::string& GetStatusText() const { return statusText_; }

    void SetSorted(bool sorted) { sorted_ = sorted; }
    bool IsSorted() const { return sorted_; }
    bool IsShown(int pane) const { return GetPosition(pane) > 0; }
    // Pane rectangles (hidden panes get an empty one) and the status tile in a
    // view of width w and height h. Unsorted the shown panes stand in
    // attribute order; sorted by appearance position.
    std::vector<PaneRect> LayoutPanes(int w, int h) const;
    PaneRect StatusRect(int w, int h) const { return {0, h - kStatusHeight, w, kStatusHeight}; }

    // Counts every change of the shown texts or status (the window refreshes
    // when it moved).
    unsigned GetVersion() const { return version_; }

private:
    int positions_[kPanes] = {1, 1, 1, 1};
    int sizeModes_[kPanes] = {0, 0, 0, 0};
    std::string texts_[kPanes];
    uint32_t statusColor_ = 0xFFFFFF;
    std::string statusText_;
    bool sorted_ = false;
    unsigned version_ = 0;

    template <class Piece>
    std::string Join(Piece piece) const;
};

// Font height of a pane of client height h in a text-size mode. Mode 0 starts
// at h - 5 and shrinks by 0.7 while the text needs more lines than fit
// (lineCount(s, most) gives the line count at height s, or any count above
// most once the text is known to need more than most lines, the most that
// fit) and the height is above 5.
// Modes 1 to 3: h / mode - 5. Any other mode: 0 (keep the attribute's font).
// The result is at least 1 for modes 0 to 3.
int FitTextHeight(int mode, int h, const std::function<int(int, int)>& lineCount);

// Font height of a list of n items in an area of w x h: (h - 2n) / n, at most
// 50 and at most w - 5. 0 for an empty list (keep the font) and where the rows
// do not fit at a height of 1 (the font's default size: the list scrolls).
int FitListItemHeight(int w, int h, int n);
