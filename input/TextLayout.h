#pragma once
#include <string>
#include <vector>

// Style bits of an edit field that the layout and the input strategies read.
namespace es {
constexpr unsigned kCenter = 0x1;
constexpr unsigned kMultiLine = 0x4;
constexpr unsigned kAutoHScroll = 0x80;
constexpr unsigned kReadOnly = 0x800;
constexpr unsigned kWantReturn = 0x1000;
constexpr unsigned kBorder = 0x800000;
}  // namespace es

// Measures characters in the font of the field. Widths are in pixels.
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    // widths[i] = the advance of chars[i] drawn alone (0 when unknown).
    virtual void MeasureChars(const std::u16string& chars, std::vector<int>& widths) = 0;
    virtual int LineHeight() = 0;
};

// Draws what the layout decides. A run is a piece of one line whose glyphs
// follow each other without a gap and share one selection state.
class ITextDrawer {
public:
    virtual ~ITextDrawer() = default;
    // The background of selected glyphs (drawn before their run).
    virtual void FillSelection(int x, int y, int width, int height) = 0;
    virtual void DrawRun(int x, int y, const std::u16string& text, bool selected) = 0;
};

// One UTF-16 code unit of the text with its place in the code-page bytes.
struct CGlyph {
    char16_t ch = 0;
    // Pixels; 0 until measured, always 0 for CR and LF. A TAB reaches the
    // next tab stop: measured, it is one tab stop wide; in a line, the room
    // up to the next stop from where it stands.
    int width = 0;
    int byteLength = 0;  // bytes of this character in the code page
    int byteOffset = 0;  // position of its first byte in the code-page text
};

// The text model of the emulated edit and of multi-line code-page text
// drawing: 8-bit text of one code page turned into glyphs with widths and
// byte positions, broken into lines for a width, with a caret and a selection
// as glyph indices. Every line ends with a sentinel glyph that gives the end
// of the line an index; indices count the glyphs of all lines in order,
// sentinels included. Editing works on the bytes and rebuilds the glyphs.
class CTextLayout {
public:
    // style: the es:: bits of the field (0 for a layout without a window).
    explicit CTextLayout(int codePage, unsigned style = 0);

    int GetCodePage() const { return codePage_; }
    unsigned GetStyle() const { return style_; }
    void SetStyle(unsigned style) { style_ = style; }

    // Replaces the text and rebuilds the glyphs (widths 0); clears the
    // selection, keeps the caret; the lines are rebuilt by Layout. Bytes the
    // code page does not define become one U+FFFD glyph each.
    void SetText(const std::string& text);
    const std::string& GetText() const { return text_; }
    // Gives every glyph its width; CR and LF get 0. A TAB is not asked of
    // the measurer: the tab stops stand every kTabStopBlanks blanks of the
    // font from the start of a line, and a TAB reaches the first stop at
    // least one blank after the text in front of it.
    void MeasureGlyphs(ITextMeasurer& measurer);
    static constexpr int kTabStopBlanks = 8;
    int GetTabStop() const { return tabStop_; }
    // Breaks the glyphs into lines of at most width pixels.
    void Layout(int width);
    // Draws the lines from firstLine into the rectangle, by runs of glyphs;
    // a TAB is room, never drawn as a character, so each run starts exactly
    // where the glyph widths put it.
    void Draw(ITextDrawer& drawer, int left, int top, int right, int bottom, int firstLine) const;
    // The glyph index under the point (relative to the text area), or -1.
    int HitTest(int x, int y, int firstLine) const;

    void SetOrigin(int x, int y) { originX_ = x; originY_ = y; }
    int GetOriginX() const { return originX_; }
    int GetOriginY() const { return originY_; }
    void SetShowSelection(bool show) { showSelection_ = show; }
    bool GetShowSelection() const { return showSelection_; }
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return (style_ & es::kReadOnly) != 0; }
    bool IsOverflow() const { return overflow_; }
    int GetWidth() const { return width_; }
    const std::vector<CGlyph>& Glyphs() const { return glyphs_; }

    // ---- queries --------------------------------------------------------------
    int LineCount() const { return int(lineStart_.size()); }
    int GetLineHeight() const { return lineHeight_; }
    int FirstIndexOfLine(int line) const;
    int LastIndexOfLine(int line) const;
    int LineWidth(int line) const;
    int MaxLineWidth() const;
    int LineIndent(int line) const;
    int LastIndex() const;
    int CaretLine() const;
    int CaretX() const;
    int CaretOffsetY(int firstLine) const;
    void CaretPoint(int firstLine, int& x, int& y) const;
    bool IsCaretLineVisible(int firstLine, int height) const;
    int LastVisibleLine(int firstLine, int height) const;
    int GetCaret() const { return caret_; }
    int CaretByteOffset() const { return ByteOffsetOfIndex(caret_); }
    int ByteOffsetOfIndex(int index) const;
    int ByteLengthOfIndex(int index) const;
    int ByteOffsetToIndex(int byteOffset) const;
    int LineStartIndex(int index) const;
    int LineEndIndex(int index) const;
    int LineOfIndex(int index) const;
    int PointToIndex(int x, int y, int firstLine) const;
    int IndexInLine(int line, int x) const;
    bool HasSelection() const { return selStart_ != selEnd_; }
    int GetSelectionStart() const { return selStart_; }
    int GetSelectionEnd() const { return selEnd_; }
    void GetSelectionByteRange(int& start, int& length) const;
    std::string GetSelectedText() const;

    // ---- caret and selection -------------------------------------------------
    int MoveLeft();
    int MoveRight();
    int MoveUp();
    int MoveDown();
    int MoveHome();
    int MoveEnd();
    int MoveWordLeft();
    int MoveWordRight();
    bool CanMoveLeft() const { return caret_ > 0; }
    void MoveCaretToEnd();
    void SetCaret(int index);
    void ClearSelection() { selStart_ = selEnd_ = -1; }
    void AnchorSelection() { selStart_ = caret_; }
    void ExtendSelection() { selEnd_ = caret_; }
    void SelectAll();
    void SelectWordAtCaret();
    void ClickAt(int x, int y, int firstLine);
    void DragTo(int x, int y, int firstLine);
    // Selects the bytes [start, end) (caret at end).
    void SelectBytes(int start, int end);

    // ---- editing (nothing on a read-only layout) ------------------------------
    // Replaces the selection by text at the caret, measures with measurer
    // (when given) and lays out again with the last width.
    void InsertText(const std::string& text, bool keepSelected, ITextMeasurer* measurer);
    void InsertNewLine(ITextMeasurer* measurer);
    // Deletes the character at the caret (count 1: the whole character, a
    // CR LF pair as one) or count bytes. Like DeleteSelection it rebuilds only
    // the glyphs; the next Layout puts the caret where the text was removed.
    void DeleteChars(int count);
    // Back: deletes the whole character in front of the caret (a CR LF pair
    // as one); false at the start of the text.
    bool DeleteCharBefore();
    void DeleteSelection();

private:
    bool IsSelected(int index) const;
    // The room glyph g takes when it stands at x pixels from its line's start.
    int AdvanceAt(const CGlyph& g, int x) const;
    bool IsBlankByte(int index) const;
    char16_t SentinelChar() const;
    // Byte length of the character that starts at byteOffset (0 when none does).
    int CharStartAt(int byteOffset) const;
    // Start of the last character that begins before byteOffset (-1: none).
    int CharStartBefore(int byteOffset) const;
    void EraseBytes(int start, int length);

    int codePage_;
    unsigned style_;
    bool overflow_ = false;
    int caret_ = 0;
    int pendingCaretByte_ = -1;  // where the next Layout puts the caret (-1: keep)
    int lineHeight_ = 20;
    int blankWidth_ = 0;
    int tabStop_ = 0;  // pixels between tab stops (0: a TAB takes no room)
    std::string text_;
    int convertedLength_ = 0;
    int width_ = 0;
    int selStart_ = -1;
    int selEnd_ = -1;
    bool showSelection_ = true;
    int originX_ = 0;
    int originY_ = 0;
    std::vector<CGlyph> glyphs_;
    // The lines: copies of the glyphs with a sentinel at the end of each line,
    // all lines one after the other; lineStart_[l] is the index of line l's
    // first glyph.
    std::vector<CGlyph> lineGlyphs_;
    std::vector<int> lineStart_;
    std::vector<int> lineWidth_;
};

// The width of the ellipsis that ends overflowing lines, measured once.
int EllipsisWidth(ITextMeasurer* measurer);

// The glyph index under (x, y) of a text laid out as a renderer draws it at
// an origin inside a rectangle: never wrapped, a new line only after a line
// feed, the first line at the origin. x counts from the rectangle's left (the origin included), y
// from its top; -1 outside the text.
int HitTestTextAt(const std::string& text, int codePage, ITextMeasurer& measurer, int width, int originX,
                  int originY, int x, int y);
