/*
 * Turns one code page's bytes into UTF-16 glyphs that remember their byte offset and length, then
 * measures, wraps and draws them, and maps caret, selection and points between glyph indices and
 * bytes. SetText builds glyphs_ from text_. MeasureGlyphs gives them widths and sets the tab stop.
 * Layout copies glyphs_ into lineGlyphs_ with a sentinel after each line, and the index-based
 * queries, drawing and caret moves read lineGlyphs_, so they reflect a new text only after
 * MeasureGlyphs and Layout have run. Edits change text_ and call SetText again: InsertText lays
 * out by itself, while the deletions leave pendingCaretByte_ for the next Layout to turn into a
 * caret index.
 */
#include "input/TextLayout.h"

#include <algorithm>

#include "lang/CodePage.h"
#include "lang/LanguageStrategy.h"
#include "lang/LanguageTools.h"

namespace {
constexpr char16_t kEllipsis = 0x2026;
// Stays -1 until a call with a measurer; until then EllipsisWidth reports 0, and every layout
// reads this one value.
int g_ellipsisWidth = -1;  // measured once per process

// Byte length of the character starting at text[i] in the code page.
int CharLength(const std::string& text, size_t i, int codePage, bool utf8) {
    unsigned char b = (unsigned char)text[i];
    if (utf8) {
        // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx is
        // 4; a stray continuation byte or any other lead counts as 1. E.g. 0xE4 >> 4 is 14, so 3
        // bytes.
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        // A sequence cut off by the end of the text, or one with a byte that is not 10xxxxxx,
        // falls back to length 1, so each bad byte is a character of its own.
        if (i + n > text.size()) return 1;
        for (int k = 1; k < n; ++k)
            if (((unsigned char)text[i + k] & 0xC0) != 0x80) return 1;
        return n;
    }
    // A lead byte pairs with the next byte only when one follows; a lead byte at the very end
    // stays a single byte.
    if (b >= 0x80 && i + 1 < text.size() && IsDbcsLeadByte(codePage, b)) return 2;
    return 1;
}

// The first unit carries the character's whole byte span; each further unit (a low surrogate) gets
// length 0 at the offset just past the character. E.g. a 4-byte character at offset 10 gives
// glyphs 10/4 and 14/0. CharStartAt and CharStartBefore skip such zero-length glyphs.
void AppendGlyphs(std::vector<CGlyph>& glyphs, const std::u16string& units, int offset, int length) {
    for (size_t k = 0; k < units.size(); ++k) {
        CGlyph g;
        g.ch = units[k];
        g.byteOffset = offset;
        g.byteLength = k == 0 ? length : 0;
        if (k > 0) g.byteOffset = offset + length;
        glyphs.push_back(g);
    }
}
}  // namespace

// With a null measurer it only reads the shared value, which is how Draw calls it; MeasureGlyphs
// passes its measurer so the first measurement fills it.
int EllipsisWidth(ITextMeasurer* measurer) {
    if (g_ellipsisWidth < 0 && measurer) {
        std::vector<int> w;
        measurer->MeasureChars(std::u16string(1, kEllipsis), w);
        // An empty result stores 0, which is not below 0, so the measurement is not tried again.
        g_ellipsisWidth = w.empty() ? 0 : w[0];
    }
    return g_ellipsisWidth < 0 ? 0 : g_ellipsisWidth;
}

CTextLayout::CTextLayout(int codePage, unsigned style) : codePage_(codePage), style_(style) {}

void CTextLayout::SetReadOnly(bool readOnly) {
    if (readOnly)
        style_ |= es::kReadOnly;
    else
        style_ &= ~es::kReadOnly;
}

char16_t CTextLayout::SentinelChar() const { return u'<'; }

void CTextLayout::SetText(const std::string& input) {
    CCodePage::SetLocaleForCodePage(codePage_);
    // The selection holds glyph indices of the old text, so it is dropped; the caret index stays
    // and the next Layout clamps it to the new lines.
    ClearSelection();
    glyphs_.clear();
    // Bytes from an embedded NUL on are dropped.
    std::string text = input.substr(0, input.find('\0'));
    // Pinyin typed into a GB2312 field shows with its tone marks; the text
    // kept is the one shown, so byte positions and text agree.
    if (codePage_ == 936) {
        auto strategy = GetLanguageTools()->GetLanguageStrategy();
        if (strategy->UsesPinyin()) text = strategy->ConvertTypedText(text.c_str(), nullptr);
    }
    text_ = text;
    // Layout uses this as the sentinel offset of an empty last line, and MoveCaretToEnd as the end
    // of the text.
    convertedLength_ = int(text.size());
    std::u16string wide;
    bool utf8 = ResolveCodePage(codePage_) == 65001;
    try {
        wide = ConvertToWide(text, codePage_);
    } catch (const CodePageError&) {
        // A code page that cannot be opened shows its bytes as Latin-1.
        for (size_t i = 0; i < text.size(); ++i) {
            CGlyph g;
            g.ch = (unsigned char)text[i];
            g.byteLength = 1;
            g.byteOffset = int(i);
            glyphs_.push_back(g);
        }
        return;
    }
    // Character boundaries of the bytes; when each character gave one UTF-16
    // unit the two sequences pair up directly.
    std::vector<std::pair<int, int>> chars;
    chars.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        int n = CharLength(text, i, codePage_, utf8);
        chars.emplace_back(int(i), n);
        i += n;
    }
    glyphs_.reserve(wide.size());
    // Equal counts: the k-th character pairs with the k-th unit. E.g. "a" plus one 2-byte
    // character gives chars {(0,1),(1,2)} and two units.
    if (chars.size() == wide.size()) {
        for (size_t k = 0; k < chars.size(); ++k) {
            CGlyph g;
            g.ch = wide[k];
            g.byteOffset = chars[k].first;
            g.byteLength = chars[k].second;
            glyphs_.push_back(g);
        }
        return;
    }
    // Otherwise character by character: a character that does not decode to
    // one unit is taken byte by byte (a bad byte becomes one U+FFFD glyph).
    for (auto [offset, length] : chars) {
        // Each character is converted on its own so its units can be tied to its bytes.
        std::u16string units = ConvertToWide(text.substr(offset, length), codePage_);
        // Kept whole when it gives one unit, or a surrogate pair from a 4-byte UTF-8 sequence.
        if (units.size() == 1 || (utf8 && units.size() == 2 && length == 4)) {
            AppendGlyphs(glyphs_, units, offset, length);
            continue;
        }
        for (int k = 0; k < length; ++k) {
            // Each byte alone, one glyph of length 1 per byte; a byte that converts to nothing
            // becomes U+FFFD.
            std::u16string one = ConvertToWide(text.substr(offset + k, 1), codePage_);
            if (one.empty()) one = u"\xFFFD";
            AppendGlyphs(glyphs_, one, offset + k, 1);
        }
    }
}

void CTextLayout::MeasureGlyphs(ITextMeasurer& measurer) {
    // The blank that sets the tab stops is measured with the glyphs.
    std::u16string chars;
    chars.reserve(glyphs_.size() + 1);
    for (auto& g : glyphs_) chars.push_back(g.ch);
    chars.push_back(u' ');
    std::vector<int> widths;
    measurer.MeasureChars(chars, widths);
    // widths[glyphs_.size()] is the trailing blank. A short result or a negative width gives 0,
    // which makes tabStop_ 0 so TABs take no room.
    blankWidth_ = widths.size() > glyphs_.size() ? std::max(0, widths[glyphs_.size()]) : 0;
    // E.g. a 4-pixel blank puts a stop every 32 pixels.
    tabStop_ = blankWidth_ * kTabStopBlanks;
    for (size_t i = 0; i < glyphs_.size(); ++i) {
        // A glyph past the end of a short widths result keeps the width it had.
        if (glyphs_[i].ch == u'\r' || glyphs_[i].ch == u'\n')
            glyphs_[i].width = 0;
        else if (glyphs_[i].ch == u'\t')
            glyphs_[i].width = tabStop_;
        else if (i < widths.size())
            glyphs_[i].width = widths[i];
    }
    int h = measurer.LineHeight();
    // Kept at least 1 because PointToIndex, HitTest, LastVisibleLine and Draw divide by it.
    lineHeight_ = h > 0 ? h : 1;
    EllipsisWidth(&measurer);
}

int CTextLayout::AdvanceAt(const CGlyph& g, int x) const {
    if (g.ch != u'\t' || tabStop_ <= 0) return g.width;
    // The next stop at least a blank away: text ending just before a stop
    // still shows its TAB as a gap.
    const int advance = tabStop_ - x % tabStop_;
    // E.g. stop 32, blank 4: at x 10 the TAB takes 22 and reaches 32; at x 30 only 2 would be
    // left, less than a blank, so it takes 34 and reaches 64.
    return advance < blankWidth_ ? advance + tabStop_ : advance;
}

void CTextLayout::Layout(int width) {
    width_ = width;
    lineGlyphs_.clear();
    lineStart_.clear();
    lineWidth_.clear();
    lineGlyphs_.reserve(glyphs_.size() + 8);
    overflow_ = false;
    const bool multi = (style_ & es::kMultiLine) != 0;
    const bool autoH = (style_ & es::kAutoHScroll) != 0;
    // x is the running width the breaks are decided on (after a break at a
    // blank it counts the blank too); pos is where the glyph stands in its
    // line, which decides how far a TAB reaches.
    int x = 0;
    int pos = 0;
    size_t lineStart = 0;
    // Glyph index of the latest space on the current line; -1 when there is none.
    long lastBlank = -1;
    const size_t n = glyphs_.size();

    // Appends glyphs [from, to) as one line, recomputing each TAB's room from the line start,
    // records the line's first index and width, then adds the sentinel.
    auto endLine = [&](size_t from, size_t to, size_t beganAt) {
        // Trailing CR and LF glyphs leave the line; the sentinel marks its end.
        size_t end = to;
        while (end > from && (glyphs_[end - 1].ch == u'\r' || glyphs_[end - 1].ch == u'\n')) --end;
        lineStart_.push_back(int(lineGlyphs_.size()));
        int w = 0;
        for (size_t i = from; i < end; ++i) {
            lineGlyphs_.push_back(glyphs_[i]);
            lineGlyphs_.back().width = AdvanceAt(glyphs_[i], w);
            w += lineGlyphs_.back().width;
        }
        lineWidth_.push_back(w);
        CGlyph s;
        s.ch = SentinelChar();
        s.byteLength = 1;
        // The sentinel's offset is the first stripped CR or LF, else just past the last glyph,
        // else (an empty line) the offset of the glyph at beganAt or the end of the converted
        // text. So a caret on a sentinel addresses the byte right after the line's content.
        if (end < to)
            s.byteOffset = glyphs_[end].byteOffset;
        else if (end > from)
            s.byteOffset = glyphs_[end - 1].byteOffset + glyphs_[end - 1].byteLength;
        else
            s.byteOffset = beganAt < n ? glyphs_[beganAt].byteOffset : convertedLength_;
        lineGlyphs_.push_back(s);
    };

    for (size_t i = 0; i < n; ++i) {
        const CGlyph& g = glyphs_[i];
        if (g.ch == u' ') lastBlank = long(i);
        // With kAutoHScroll set nothing is broken or flagged: the line just grows past width.
        if (x + AdvanceAt(g, pos) > width && !autoH) {
            // No blank on the line: the break comes right before this glyph, which starts the new
            // line.
            if (multi && lastBlank < 0) {
                endLine(lineStart, i, lineStart);
                lineStart = i;
                x = pos = 0;
            } else if (multi) {
                endLine(lineStart, size_t(lastBlank), lineStart);
                lineStart = size_t(lastBlank) + 1;
                pos = 0;
                for (size_t k = lineStart; k < i; ++k) pos += AdvanceAt(glyphs_[k], pos);
                x = glyphs_[size_t(lastBlank)].width + pos;
            } else {
                // Single line: no break, only the flag that makes Draw end the line with an
                // ellipsis.
                overflow_ = !multi;
            }
            if (multi) lastBlank = -1;
        }
        // A line feed ends a hard line; endLine leaves out the LF and a CR right in front of it.
        if (g.ch == u'\n') {
            endLine(lineStart, i, lineStart);
            lineStart = i + 1;
            x = pos = 0;
            lastBlank = -1;
        }
        const int w = AdvanceAt(g, pos);
        x += w;
        pos += w;
    }
    // The final line is always added, so an empty text still has one line holding only a sentinel,
    // and LineCount is at least 1 after any Layout.
    endLine(lineStart, n, lineStart);
    // The byte offset left by a deletion becomes an index under the new lines; the caret is then
    // clamped to the last index.
    if (pendingCaretByte_ >= 0) caret_ = ByteOffsetToIndex(pendingCaretByte_);
    pendingCaretByte_ = -1;
    caret_ = std::min(caret_, LastIndex());
}

int CTextLayout::FirstIndexOfLine(int line) const {
    if (line <= 0) return 0;
    // Lines past the end give one past the last index.
    if (line >= LineCount()) return int(lineGlyphs_.size());
    return lineStart_[line];
}

int CTextLayout::LastIndexOfLine(int line) const {
    // The index just before the next line's start, which is this line's sentinel; the last line or
    // any later one gives the last index overall, a negative line gives 0.
    int count = line + 1 >= LineCount() ? int(lineGlyphs_.size()) : (line < 0 ? 0 : lineStart_[line + 1]);
    return count > 0 ? count - 1 : 0;
}

int CTextLayout::LineWidth(int line) const {
    if (line < 0 || line >= LineCount()) return 0;
    return lineWidth_[line];
}

int CTextLayout::MaxLineWidth() const {
    int m = 0;
    for (int w : lineWidth_) m = std::max(m, w);
    return m;
}

int CTextLayout::LineIndent(int line) const {
    if (!(style_ & es::kCenter)) return 0;
    int d = (width_ - LineWidth(line)) / 2;
    return d > 0 ? d : 0;
}

int CTextLayout::LastIndex() const { return lineGlyphs_.empty() ? 0 : int(lineGlyphs_.size()) - 1; }

int CTextLayout::LineOfIndex(int index) const {
    if (lineStart_.empty()) return 0;
    if (index >= int(lineGlyphs_.size())) return LineCount() - 1;
    auto it = std::upper_bound(lineStart_.begin(), lineStart_.end(), std::max(index, 0));
    return int(it - lineStart_.begin()) - 1;
}

int CTextLayout::CaretLine() const { return LineOfIndex(caret_); }

int CTextLayout::CaretX() const {
    if (caret_ >= int(lineGlyphs_.size()) || lineStart_.empty()) return 0;
    int line = LineOfIndex(caret_);
    int x = LineIndent(line);
    for (int i = lineStart_[line]; i < caret_; ++i) x += lineGlyphs_[i].width;
    return x;
}

int CTextLayout::CaretOffsetY(int firstLine) const {
    int y = (CaretLine() - firstLine) * lineHeight_;
    return y > 0 ? y : 0;
}

void CTextLayout::CaretPoint(int firstLine, int& x, int& y) const {
    x = CaretX() + originX_;
    y = CaretOffsetY(firstLine) + originY_;
}

// E.g. firstLine 3, height 100, line height 20 gives 7; a partly shown last line is not counted.
int CTextLayout::LastVisibleLine(int firstLine, int height) const { return firstLine + height / lineHeight_ - 1; }

bool CTextLayout::IsCaretLineVisible(int firstLine, int height) const {
    int line = CaretLine();
    return firstLine <= line && line <= LastVisibleLine(firstLine, height);
}

int CTextLayout::ByteOffsetOfIndex(int index) const {
    if (index <= 0 || lineGlyphs_.empty()) return 0;
    // Past the end gives the offset of the last sentinel.
    if (index >= int(lineGlyphs_.size())) return lineGlyphs_.back().byteOffset;
    return lineGlyphs_[index].byteOffset;
}

int CTextLayout::ByteLengthOfIndex(int index) const {
    if (index < 0 || index >= int(lineGlyphs_.size())) return 0;
    return lineGlyphs_[index].byteLength;
}

// The first glyph at or after the byte, so a byte inside a character maps to the next glyph. A
// soft-wrap sentinel shares its offset with the next line's first glyph, so that byte maps to the
// end of the earlier line.
int CTextLayout::ByteOffsetToIndex(int byteOffset) const {
    for (size_t i = 0; i < lineGlyphs_.size(); ++i)
        if (lineGlyphs_[i].byteOffset >= byteOffset) return int(i);
    return int(lineGlyphs_.size());
}

int CTextLayout::LineStartIndex(int index) const {
    if (index >= int(lineGlyphs_.size())) return LastIndex();
    return FirstIndexOfLine(LineOfIndex(index));
}

int CTextLayout::LineEndIndex(int index) const {
    if (index >= int(lineGlyphs_.size())) return LastIndex();
    return LastIndexOfLine(LineOfIndex(index));
}

int CTextLayout::IndexInLine(int line, int x) const {
    if (line < 0 || line >= LineCount()) return 0;
    int first = lineStart_[line];
    int last = LastIndexOfLine(line);
    int left = LineIndent(line);
    for (int i = first; i <= last; ++i) {
        int w = lineGlyphs_[i].width;
        // The first glyph whose midpoint is at or right of x: a click on a glyph's left half lands
        // before it, on its right half after it. E.g. widths 10,10, no indent, x 12 gives 1. Past
        // the text it reaches the sentinel.
        if (left + w / 2 >= x) return i - first;
        left += w;
    }
    return last - first;
}

int CTextLayout::PointToIndex(int x, int y, int firstLine) const {
    int line = firstLine + y / lineHeight_;
    // Points below the last line leave the caret index unchanged.
    if (line >= LineCount()) return caret_;
    if (line < 0) return 0;
    return FirstIndexOfLine(line) + IndexInLine(line, x);
}

int CTextLayout::HitTest(int px, int py, int firstLine) const {
    int line = firstLine + py / lineHeight_;
    // Unlike PointToIndex, it returns -1 wherever no glyph lies under the point, and counts
    // originX_ in x.
    if (py < 0 || line < 0 || line >= LineCount()) return -1;
    int x = LineIndent(line) + originX_;
    if (px < x) return -1;
    for (int i = lineStart_[line]; i <= LastIndexOfLine(line); ++i) {
        x += lineGlyphs_[i].width;
        if (px < x) return i;
    }
    return -1;
}

bool CTextLayout::IsSelected(int index) const {
    // A half-open range with its ends in either order; with no selection both ends are -1 and
    // nothing matches.
    int a = std::min(selStart_, selEnd_), b = std::max(selStart_, selEnd_);
    return index >= a && index < b;
}

void CTextLayout::Draw(ITextDrawer& drawer, int left, int top, int right, int bottom, int firstLine) const {
    // At least one line is drawn even when the rectangle is shorter than a line.
    int visible = std::max(1, (bottom - top) / lineHeight_);
    int last = std::min(firstLine + visible, LineCount());
    int ellipsis = EllipsisWidth(nullptr);
    int y = top + originY_;
    std::u16string run;
    for (int line = std::max(firstLine, 0); line < last; ++line) {
        int x = left + originX_ + LineIndent(line);
        int first = lineStart_[line];
        int end = LastIndexOfLine(line);  // the sentinel
        int runX = x;
        bool runSelected = false;
        auto flush = [&] {
            if (!run.empty()) drawer.DrawRun(runX, y, run, runSelected);
            run.clear();
        };
        for (int i = first; i < end; ++i) {
            char16_t c = lineGlyphs_[i].ch;
            int w = lineGlyphs_[i].width;
            bool lastGlyph = false;
            // On an overflowing line, the first glyph that leaves no room for the ellipsis after
            // it is replaced by the ellipsis, and the line ends there.
            if (overflow_ && x + w + ellipsis > right) {
                c = kEllipsis;
                w = ellipsis;
                lastGlyph = true;
            }
            bool selected = showSelection_ && IsSelected(i);
            // CR glyphs and glyphs that would pass right are not drawn but still move x, so later
            // glyphs keep their places.
            const bool shown = c != u'\r' && x + w <= right;
            if (shown && c != u'\t') {
                if (run.empty() || selected != runSelected) {
                    flush();
                    runX = x;
                    runSelected = selected;
                }
                // The selection background goes down per glyph, before flush draws the run on top.
                if (selected) drawer.FillSelection(x, y, w, lineHeight_);
                run.push_back(c);
            } else {
                // A TAB is room up to its stop: the next run starts after it.
                flush();
                if (shown && selected) drawer.FillSelection(x, y, w, lineHeight_);
            }
            x += w;
            if (lastGlyph) break;
        }
        flush();
        y += lineHeight_;
    }
}

// ---- caret and selection ------------------------------------------------------------

void CTextLayout::SetCaret(int index) {
    // Cancels any byte offset left by a deletion, so this index is not overwritten by the next
    // Layout.
    pendingCaretByte_ = -1;
    caret_ = std::clamp(index, 0, LastIndex());
}

int CTextLayout::MoveLeft() {
    if (caret_ > 0) --caret_;
    return caret_;
}

int CTextLayout::MoveRight() {
    if (caret_ < LastIndex()) ++caret_;
    return caret_;
}

int CTextLayout::MoveUp() {
    int line = CaretLine();
    // Keeps the pixel column: the glyph on the line above is chosen by IndexInLine's midpoint rule
    // at CaretX.
    if (line > 0 && caret_ < int(lineGlyphs_.size())) caret_ = FirstIndexOfLine(line - 1) + IndexInLine(line - 1, CaretX());
    return caret_;
}

int CTextLayout::MoveDown() {
    int line = CaretLine();
    if (line + 1 < LineCount() && caret_ < int(lineGlyphs_.size()))
        caret_ = FirstIndexOfLine(line + 1) + IndexInLine(line + 1, CaretX());
    return caret_;
}

int CTextLayout::MoveHome() { return caret_ = LineStartIndex(caret_); }

int CTextLayout::MoveEnd() { return caret_ = LineEndIndex(caret_); }

// Tests the byte at the glyph's offset, so only the first byte of a multibyte character is looked
// at; offsets outside the text, such as the final sentinel's, count as blank.
bool CTextLayout::IsBlankByte(int index) const {
    int b = ByteOffsetOfIndex(index);
    if (b < 0 || b >= int(text_.size())) return true;
    char c = text_[b];
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

int CTextLayout::MoveWordRight() {
    int last = LastIndex();
    bool blank = false;
    // Stops at the first non-blank after at least one blank; with no such glyph it goes to the
    // last index.
    for (int i = caret_; i < last; ++i) {
        if (IsBlankByte(i))
            blank = true;
        else if (blank)
            return caret_ = i;
    }
    return caret_ = last;
}

int CTextLayout::MoveWordLeft() {
    int result = caret_;
    bool seenBlank = false;
    // Gathers the word in front of the caret and returns its first index once a blank before it is
    // met; otherwise it ends at 0. E.g. "ab  cd" with the caret at 6 gives 4; with the caret at 4,
    // the blanks alone lie between, so it moves on to "ab" and ends at 0.
    for (int n = caret_ - 1; n >= 1; --n) {
        if (IsBlankByte(n)) {
            seenBlank = true;
        } else if (!seenBlank) {
            result = n;
        } else if (result != caret_) {
            return caret_ = result;
        } else {
            seenBlank = false;  // only blanks lay between the caret and this word
        }
    }
    return caret_ = 0;
}

void CTextLayout::MoveCaretToEnd() { caret_ = std::min(ByteOffsetToIndex(convertedLength_), LastIndex()); }

void CTextLayout::SelectAll() {
    selStart_ = 0;
    selEnd_ = caret_ = LastIndex();
}

void CTextLayout::SelectWordAtCaret() {
    // The word's start, then from there the start of the next word (or the last index): the
    // selection includes the blanks after the word, caret at its end.
    selStart_ = MoveWordLeft();
    selEnd_ = MoveWordRight();
}

void CTextLayout::ClickAt(int x, int y, int firstLine) { caret_ = selStart_ = selEnd_ = PointToIndex(x, y, firstLine); }

void CTextLayout::DragTo(int x, int y, int firstLine) { caret_ = selEnd_ = PointToIndex(x, y, firstLine); }

void CTextLayout::SelectBytes(int start, int end) {
    // Offsets inside a character round up to the next glyph.
    selStart_ = ByteOffsetToIndex(start);
    caret_ = selEnd_ = ByteOffsetToIndex(end);
}

void CTextLayout::GetSelectionByteRange(int& start, int& length) const {
    // Both ends in byte order, so a backward selection gives the same range; with no selection
    // both ends read as byte 0 and the length is 0.
    int a = ByteOffsetOfIndex(selStart_), b = ByteOffsetOfIndex(selEnd_);
    start = std::min(a, b);
    length = std::abs(b - a);
}

std::string CTextLayout::GetSelectedText() const {
    int s, n;
    GetSelectionByteRange(s, n);
    if (s >= int(text_.size())) return std::string();
    return text_.substr(s, n);
}

// ---- editing ------------------------------------------------------------------------

void CTextLayout::InsertText(const std::string& text, bool keepSelected, ITextMeasurer* measurer) {
    if (IsReadOnly()) return;
    if (HasSelection()) DeleteSelection();
    // Byte position of the caret, held to the text end.
    int p = std::min(CaretByteOffset(), int(text_.size()));
    std::string t = text_;
    std::string piece = text.substr(0, text.find('\0'));
    t.insert(size_t(p), piece);
    // The length before SetText, which may convert the text and change its length.
    int before = int(t.size());
    SetText(t);
    // A typed-text conversion may shorten the text in front of the insertion.
    int end = p + int(piece.size()) - (before - int(text_.size()));
    if (measurer) MeasureGlyphs(*measurer);
    Layout(width_);
    // With keepSelected the inserted bytes become the selection, with the caret at its end.
    if (keepSelected) selStart_ = ByteOffsetToIndex(p);
    caret_ = std::min(ByteOffsetToIndex(std::max(end, p)), LastIndex());
    if (keepSelected) selEnd_ = caret_;
}

void CTextLayout::InsertNewLine(ITextMeasurer* measurer) {
    // Only a multi-line field takes a line break.
    if (IsReadOnly() || !(style_ & es::kMultiLine)) return;
    InsertText("\r\n", false, measurer);
}

int CTextLayout::CharStartAt(int byteOffset) const {
    // The glyphs are in byte order; a glyph without bytes of its own (the
    // second half of a surrogate pair) stands in front of the character that
    // starts at its offset.
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), byteOffset,
                               [](const CGlyph& g, int offset) { return g.byteOffset < offset; });
    while (it != glyphs_.end() && it->byteOffset == byteOffset && it->byteLength == 0) ++it;
    // No character starts exactly here (inside one or past the end): 0, on which DeleteChars does
    // nothing.
    if (it == glyphs_.end() || it->byteOffset != byteOffset) return 0;
    return it->byteLength;
}

// Steps back from the first glyph at or after byteOffset to the nearest glyph that owns bytes, so
// a low-surrogate glyph never counts as a start.
int CTextLayout::CharStartBefore(int byteOffset) const {
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), byteOffset,
                               [](const CGlyph& g, int offset) { return g.byteOffset < offset; });
    while (it != glyphs_.begin()) {
        --it;
        if (it->byteLength > 0) return it->byteOffset;
    }
    return -1;
}

void CTextLayout::EraseBytes(int start, int length) {
    std::string t = text_;
    t.erase(size_t(start), size_t(length));
    // Going through SetText also clears the selection and, for code page 936, converts the text
    // again.
    SetText(t);
    // The lines are rebuilt by the next Layout; the caret then stands where
    // the text was taken out, whatever the new line breaks are.
    pendingCaretByte_ = start;
}

void CTextLayout::DeleteChars(int count) {
    if (IsReadOnly()) return;
    // The caret's byte offset: at the sentinel of a soft-wrapped line it is
    // the first character of the next line, which is the one after the caret.
    int p = CaretByteOffset();
    // Nothing after the caret to delete.
    if (p >= int(text_.size())) return;
    if (count != 1) {
        // A count other than 1 takes raw bytes, capped at the text end: caret byte 8, count 5,
        // 10-byte text erases 2.
        EraseBytes(p, std::min(count, int(text_.size()) - p));
        return;
    }
    if (text_[p] == '\r') {
        // A CR with an LF right after goes as a pair; a lone CR alone.
        EraseBytes(p, (p + 1 < int(text_.size()) && text_[p + 1] == '\n') ? 2 : 1);
    } else if (text_[p] == '\n' && p > 0 && text_[p - 1] == '\r') {
        // Caret between CR and LF: both go, starting at the CR.
        EraseBytes(p - 1, 2);
    } else {
        // The whole character, never a byte of it.
        int n = CharStartAt(p);
        if (n == 0 || p + n > int(text_.size())) return;
        EraseBytes(p, n);
    }
}

bool CTextLayout::DeleteCharBefore() {
    if (IsReadOnly()) return false;
    int p = std::min(CaretByteOffset(), int(text_.size()));
    int start = CharStartBefore(p);
    if (start < 0) return false;
    // A CR LF pair goes as one line end.
    if (text_[start] == '\n' && start > 0 && text_[start - 1] == '\r') --start;
    EraseBytes(start, p - start);
    return true;
}

void CTextLayout::DeleteSelection() {
    if (IsReadOnly()) return;
    int s, n;
    GetSelectionByteRange(s, n);
    if (s + n > int(text_.size())) return;
    // The caret takes the selection's earlier end now; the byte offset left by EraseBytes puts it
    // at the same place after the next Layout.
    caret_ = std::max(0, std::min(selStart_, selEnd_));
    EraseBytes(s, n);
}

int HitTestTextAt(const std::string& text, int codePage, ITextMeasurer& measurer, int width, int originX,
                  int originY, int x, int y) {
    // As a layout made with no window: no wrapping, lines end only at line
    // feeds.
    CTextLayout layout(codePage, 0);
    layout.SetOrigin(originX, originY);
    layout.SetText(text);
    layout.MeasureGlyphs(measurer);
    // With style 0 a line wider than width only sets the overflow flag; HitTest still sees every
    // glyph of the line.
    layout.Layout(width);
    return layout.HitTest(x, y, 0);
}
