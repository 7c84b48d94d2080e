#include "editing/ListImport.h"
#include "platform/BoxDefaults.h"

#include <algorithm>
#include <memory>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "commands/StackCommands.h"
#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "lang/NameText.h"
#include "lang/StringUtil.h"
#include "lang/TextWalk.h"
#include "model/DocumentData.h"
#include "persist/TextFormat.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "platform/Product.h"
#include "platform/RegularFile.h"
#include "platform/Utf8.h"

namespace listimport {

// ---- source ------------------------------------------------------------------

bool IsUtf8Text(const std::string& text) {
    const bool beyondAscii =
        std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return beyondAscii && IsValidUtf8(text);
}

bool ReadSourceFile(const std::string& path, std::string& text, std::string& error, bool* utf8) {
    const int fd = OpenRegularFileForReading(path, &error);
    if (fd < 0) return false;
    // The room reserved is for the file with every byte a line break that
    // gains its CR: memory never written to is never taken, and the text
    // never moves as it grows, so the file is held once.
    std::string whole;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && size_t(st.st_size) < whole.max_size() / 2 - 8)
        whole.reserve(2 * size_t(st.st_size) + 4);
    // The file is read in pieces of about a megabyte that each end after a
    // line break (an LF byte is a character of its own in every code page a
    // source can be in, and in UTF-8); each is mended and appended.
    constexpr size_t kPiece = size_t(1) << 20;
    std::string carry;
    bool beyondAscii = false, validUtf8 = true, first = true, nul = false, bom = false;
    // Every line ends in CR LF: a bare LF gains its CR (in place, from the
    // back); at the end a CR gains its LF, anything else a CR LF.
    auto take = [&](std::string piece, bool last) {
        if (first) {
            bom = piece.compare(0, 3, "\xEF\xBB\xBF") == 0;
            if (bom) piece.erase(0, 3);
            first = false;
        }
        if (piece.find('\0') != std::string::npos) nul = true;
        if (!beyondAscii)
            beyondAscii = std::any_of(piece.begin(), piece.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        if (validUtf8) validUtf8 = IsValidUtf8(piece);
        size_t bare = 0;
        for (size_t i = piece.find('\n'); i != std::string::npos; i = piece.find('\n', i + 1))
            if (i == 0 || piece[i - 1] != '\r') ++bare;
        const bool endsInCr = !piece.empty() && piece.back() == '\r';
        const size_t added = last ? (endsInCr ? 1 : 2) : 0;
        const size_t oldSize = piece.size(), newSize = oldSize + bare + added;
        if (newSize > piece.capacity()) {
            // No room (many short lines): a piece of just the size needed.
            std::string grown;
            grown.reserve(newSize);
            grown = piece;
            piece = std::move(grown);
        }
        piece.resize(newSize);
        size_t to = newSize;
        if (added) piece[--to] = '\n';
        if (added == 2) piece[--to] = '\r';
        for (size_t from = oldSize; from > 0 && to > from;) {
            const char c = piece[--from];
            piece[--to] = c;
            if (c == '\n' && (from == 0 || piece[from - 1] != '\r')) piece[--to] = '\r';
        }
        whole += piece;
    };
    for (;;) {
        const size_t at = carry.size();
        // Room for the CRs the piece's line ends may gain.
        carry.reserve(at + kPiece + kPiece / 16 + 2);
        carry.resize(at + kPiece);
        const ssize_t r = ::read(fd, carry.data() + at, kPiece);
        carry.resize(at + size_t(std::max<ssize_t>(r, 0)));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            ::close(fd);
            error = "the file could not be read";
            return false;
        }
        if (r == 0) break;
        if (carry.size() < kPiece) continue;
        const size_t lf = carry.rfind('\n');
        if (lf == std::string::npos) continue;
        std::string rest = carry.substr(lf + 1);
        carry.resize(lf + 1);
        take(std::move(carry), false);
        carry = std::move(rest);
    }
    ::close(fd);
    take(std::move(carry), true);
    if (nul) {
        error = kNotATextFile;
        return false;
    }
    if (utf8) *utf8 = bom || (beyondAscii && validUtf8);
    text = std::move(whole);
    return true;
}

std::string_view ShownStartOfSource(std::string_view text, int codePage, size_t limit) {
    if (text.size() <= limit) return text;
    const CTextWalk walk(codePage);
    size_t at = 0, afterLine = 0;
    while (at < text.size()) {
        const size_t next = walk.Next(text, at);
        if (next > limit) break;
        if (text[at] == '\n') afterLine = next;
        at = next;
    }
    return text.substr(0, afterLine ? afterLine : at);
}

std::string ShownStartNote(size_t wholeSize) {
    char size[32];
    std::snprintf(size, sizeof size, "%.1f MB", double(wholeSize) / 1e6);
    return std::string("This text of ") + size +
           " is too large to edit here: only its start is shown. Next reads the whole text.";
}

std::string WordDepotUrl() {
    std::string site = GetProductSite();
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site + "/Memora/mra.htm?WordDepot.htm";
}

// ---- mapping -------------------------------------------------------------------

CImportMapping::CImportMapping() {
    for (auto& m : mappings_) m.tokenItems = 0;
}

void CImportMapping::Init(const std::vector<std::string>& languages, const std::string& sourceLanguage) {
    static const char* const kNames[kAttributes] = {"Entry", "Reading", "Translation", "Comment"};
    for (int i = 0; i < kAttributes; ++i) {
        mappings_[size_t(i)] = MappingRow();
        mappings_[size_t(i)].name = kNames[i];
    }
    for (auto& t : tokens_) {
        t = TokenRow();
        t.end = TokenEnd::Linefeed;
    }
    tokens_[0].end = tokens_[1].end = TokenEnd::Tab;
    SetTokenCount(2);
    // The language boxes find the first item that begins with the text.
    const std::string wanted = sourceLanguage.empty() ? std::string("English") : sourceLanguage;
    int language = -1;
    for (size_t n = 0; n < languages.size() && language < 0; ++n)
        if (languages[n].size() >= wanted.size() && NamesEqualIgnoringCase(languages[n].substr(0, wanted.size()), wanted))
            language = int(n);
    for (int i = 0; i < kAttributes; ++i) {
        MappingRow& m = mappings_[size_t(i)];
        m.language = language;
        m.token = m.tokenItems > i ? i : m.tokenItems - 1;
    }
}

void CImportMapping::SetTokenCount(int k) {
    if (k < 0 || k >= kMaxTokens) return;
    tokens_[size_t(k)].end = TokenEnd::Linefeed;
    // Only the last token of a record ends at the end of the line by default.
    for (int i = 0; i < k; ++i)
        if (tokens_[size_t(i)].end == TokenEnd::Linefeed) tokens_[size_t(i)].end = TokenEnd::Tab;
    for (int i = 0; i < kMaxTokens; ++i) tokens_[size_t(i)].visible = i <= k;
    lastToken_ = k;
    UpdateTokenCombos(k);
}

void CImportMapping::UpdateTokenCombos(int k) {
    for (int i = 0; i < kAttributes; ++i) {
        MappingRow& m = mappings_[size_t(i)];
        const int s = m.token, oldCount = m.tokenItems;
        m.tokenItems = k + 2;
        if (s >= m.tokenItems) m.token = m.tokenItems - 1;
        else if (s == oldCount - 1) m.token = i <= k ? i : m.tokenItems - 1;
    }
}

void CImportMapping::SetTokenEnd(int row, TokenEnd end) {
    if (row >= 0 && row < kMaxTokens) tokens_[size_t(row)].end = end;
}

void CImportMapping::SelectToken(int mappingRow, int item) {
    MappingRow& m = mappings_[size_t(mappingRow)];
    if (item >= -1 && item < m.tokenItems) m.token = item;
}

std::vector<std::string> CImportMapping::TokenItems() const {
    std::vector<std::string> items;
    for (int t = 0; t <= lastToken_; ++t) items.push_back(std::to_string(t + 1) + ". Token");
    items.push_back("<n/a>");
    return items;
}

void CImportMapping::ReadEndMarkers() {
    for (TokenRow& t : tokens_) {
        switch (t.end) {
        case TokenEnd::Tab: t.marker = "\t"; break;
        case TokenEnd::Linefeed: t.marker = "\r\n"; break;
        case TokenEnd::Other: t.marker = t.other; break;
        case TokenEnd::None: t.marker.clear(); break;
        }
    }
}

int CImportMapping::FindMappingRowForToken(int token) const {
    for (int i = 0; i < kAttributes; ++i)
        if (mappings_[size_t(i)].IsUsed() && mappings_[size_t(i)].token == token) return i;
    return -1;
}

int CImportMapping::CountUsedMappingRows() const {
    int n = 0;
    for (const MappingRow& m : mappings_) n += m.IsUsed() ? 1 : 0;
    return n;
}

std::string CImportMapping::Validate() const {
    std::vector<int> taken;
    for (const MappingRow& m : mappings_) {
        if (!m.IsUsed()) continue;
        for (int t : taken)
            if (t == m.token) return "Token " + std::to_string(m.token + 1) + " used twice!";
        taken.push_back(m.token);
    }
    const int n = CountUsedMappingRows();
    for (int i = 0; i < n; ++i)
        if (!mappings_[size_t(i)].IsUsed()) return "Used Memora Attributes must be consecutive!";
    return std::string();
}

TokenizeSettings MakeTokenizeSettings(const CImportMapping& mapping, int sourceCodePage,
                                      const std::array<int, kAttributes>& columnCodePages) {
    CImportMapping m = mapping;
    m.ReadEndMarkers();
    TokenizeSettings s;
    for (int t = 0; t < kMaxTokens; ++t) {
        s.tokens[size_t(t)] = m.GetTokenRow(t);
        s.columnOfToken[size_t(t)] = m.FindMappingRowForToken(t);
    }
    s.columns = m.CountUsedMappingRows();
    s.columnCodePage = columnCodePages;
    s.sourceCodePage = sourceCodePage;
    return s;
}

// ---- tokeniser -------------------------------------------------------------------

namespace {

// The source read line by line; a line is the text up to a line feed,
// without it.
class LineReader {
public:
    explicit LineReader(const std::string& text) : text_(text) {}
    bool CanRead() const { return pos_ < text_.size(); }
    // False when nothing is left.
    bool Read(std::string& line) {
        if (!CanRead()) return false;
        size_t end = text_.find('\n', pos_);
        if (end == std::string::npos) end = text_.size();
        line.assign(text_, pos_, end - pos_);
        pos_ = end < text_.size() ? end + 1 : end;
        return true;
    }

private:
    const std::string& text_;
    size_t pos_ = 0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void TrimBlanks(std::string& token) {
    size_t first = 0, last = token.size();
    while (first < last && IsBlank(token[first])) ++first;
    while (last > first && IsBlank(token[last - 1])) --last;
    if (first == last) return;  // blanks only: unchanged
    token = token.substr(first, last - first);
}

bool IsEmptyLine(const std::string& line) {
    return line.empty() || line == "\r" || line == "\n" || line == "\r\n";
}

// The first character start at or after from (a character start) where the
// marker begins; npos when none, from then being the first character start
// where a marker could still begin once more text is appended.
size_t FindMarker(const CTextWalk& walk, const std::string& text, const std::string& marker, size_t& from) {
    size_t i = from;
    for (; i + marker.size() <= text.size(); i = walk.Next(text, i))
        if (text.compare(i, marker.size(), marker) == 0) return i;
    from = i;
    return std::string::npos;
}

}  // namespace

// ---- the preview's rows ---------------------------------------------------------

PreviewRows::PreviewRows(std::initializer_list<PreviewRow> rows) {
    for (const PreviewRow& row : rows) push_back(row);
}

PreviewRows::PreviewRows(const std::vector<PreviewRow>& rows) {
    for (const PreviewRow& row : rows) push_back(row);
}

PreviewRows::Store& PreviewRows::Mutable() {
    if (!store_)
        store_ = std::make_shared<Store>();
    else if (store_.use_count() > 1)
        store_ = std::make_shared<Store>(*store_);
    return *store_;
}

void PreviewRows::reserve(size_t textBytes, size_t cells, size_t rows) {
    Store& st = Mutable();
    st.text.reserve(textBytes);
    st.cellEnd.reserve(cells);
    st.rowEnd.reserve(rows);
}

void PreviewRows::AddCell(std::string_view text) {
    Store& st = Mutable();
    st.text.append(text);
    st.cellEnd.push_back(st.text.size());
}

void PreviewRows::EndRow() {
    Store& st = Mutable();
    st.rowEnd.push_back(st.cellEnd.size());
}

void PreviewRows::push_back(const PreviewRow& row) {
    for (const std::string& cell : row) AddCell(cell);
    EndRow();
}

PreviewRow PreviewRows::Row::ToVector() const {
    PreviewRow cells;
    cells.reserve(size());
    for (size_t c = 0; c < size(); ++c) cells.emplace_back((*this)[c]);
    return cells;
}

bool PreviewRows::Row::operator==(const Row& o) const {
    if (size() != o.size()) return false;
    for (size_t c = 0; c < size(); ++c)
        if ((*this)[c] != o[c]) return false;
    return true;
}

bool PreviewRows::Row::operator==(const PreviewRow& o) const {
    if (size() != o.size()) return false;
    for (size_t c = 0; c < size(); ++c)
        if ((*this)[c] != o[c]) return false;
    return true;
}

bool PreviewRows::operator==(const PreviewRows& o) const {
    if (size() != o.size()) return false;
    for (size_t r = 0; r < size(); ++r)
        if ((*this)[r] != o[r]) return false;
    return true;
}

bool PreviewRows::operator==(const std::vector<PreviewRow>& o) const {
    if (size() != o.size()) return false;
    for (size_t r = 0; r < size(); ++r)
        if ((*this)[r] != o[r]) return false;
    return true;
}

namespace {
void PrintCells(const PreviewRows::Row& row, std::ostream& os) {
    os << '{';
    for (size_t c = 0; c < row.size(); ++c) {
        if (c) os << ", ";
        os << '"';
        for (const char ch : row[c]) {
            const unsigned char b = static_cast<unsigned char>(ch);
            if (b < 0x20 || b >= 0x7F || ch == '"' || ch == '\\') {
                static const char kHex[] = "0123456789ABCDEF";
                os << "\\x" << kHex[b >> 4] << kHex[b & 15];
            } else {
                os << ch;
            }
        }
        os << '"';
    }
    os << '}';
}
}  // namespace

void PrintTo(const PreviewRows::Row& row, std::ostream* os) {
    PrintCells(row, *os);
}

void PrintTo(const PreviewRows& rows, std::ostream* os) {
    *os << rows.size() << " rows {";
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r) *os << ", ";
        PrintCells(rows[r], *os);
    }
    *os << '}';
}

// ---- the tokeniser ------------------------------------------------------------------

PreviewRows Tokenize(const std::string& source, const TokenizeSettings& settings, ColumnLoss* loss) {
    PreviewRows rows;
    if (settings.columns > 0) {
        // A record mostly takes a line, and its cells no more than the text:
        // room for that much at once (pages never written to cost nothing).
        const size_t lines = size_t(std::count(source.begin(), source.end(), '\n')) + 1;
        rows.reserve(source.size(), lines * size_t(settings.columns), lines);
    }
    // The record being read: its cells, kept between records for their room.
    std::vector<std::string> cells(size_t(std::max(0, settings.columns)));
    const CTextWalk walk(settings.sourceCodePage);
    LineReader in(source);
    // The remaining text is R[off..]; consumed text is dropped from the front
    // now and then, so the work stays linear.
    std::string R;
    size_t off = 0;
    auto remaining = [&] { return R.size() - off; };
    std::string line;
    while (in.CanRead() || remaining() > 0) {
        if (remaining() == 0) {
            R.clear();
            off = 0;
            if (!in.Read(R)) break;
            // An empty line (a lone carriage return included) is no record.
            if (IsEmptyLine(R)) R.clear();
        }
        bool rowAdded = false;
        for (int t = 0; t < kMaxTokens && settings.tokens[size_t(t)].visible && remaining() > 0; ++t) {
            const TokenRow& row = settings.tokens[size_t(t)];
            const std::string& M = row.marker;
            if (off > 4096 && off * 2 > R.size()) {
                R.erase(0, off);
                off = 0;
            }
            size_t found = std::string::npos;
            if (!M.empty()) {
                // The marker counts only where it starts a character: the
                // second byte of a double-byte character may be any ASCII
                // byte from 0x40 ("|", "]", "^" ...).
                size_t searchFrom = off;
                found = FindMarker(walk, R, M, searchFrom);
                while (found == std::string::npos && M != "\r\n" && in.CanRead()) {
                    in.Read(line);
                    if (IsEmptyLine(line)) continue;
                    R += '\n';
                    R += line;
                    found = FindMarker(walk, R, M, searchFrom);
                }
            }
            size_t first = off, last = found == std::string::npos ? R.size() : found;
            // Blanks and TABs around the token go (a token of blanks only stays).
            size_t a = first, b = last;
            while (a < b && IsBlank(R[a])) ++a;
            while (b > a && IsBlank(R[b - 1])) --b;
            if (a < b) first = a, last = b;
            std::string token(R, first, last - first);
            off = found == std::string::npos ? R.size() : std::min(R.size(), found + M.size());
            if (row.repeat && !M.empty())
                while (R.compare(off, M.size(), M) == 0) off += M.size();
            if (M == "\r\n" && t + 1 < kMaxTokens && settings.tokens[size_t(t + 1)].visible && in.Read(line))
                R += line;  // the next token starts on the next line
            const int c = settings.columnOfToken[size_t(t)];
            if (c < 0 || c >= settings.columns) continue;
            const int cp = settings.columnCodePage[size_t(c)];
            if (cp != settings.sourceCodePage) {
                try {
                    const std::u16string wide = ConvertToWide(token, settings.sourceCodePage);
                    // Throws before anything is stored when cp cannot be opened.
                    bool held = false;
                    std::string converted = AttributeTextFromUtf16Held(wide, cp, &held);
                    if (loss && !loss->Any() && !held) {
                        std::string lost = FirstUnstorableCharacter(Utf16ToUtf8(wide), cp);
                        if (!lost.empty()) *loss = ColumnLoss{c, lost, false, StoredFormOf(lost, cp)};
                    }
                    token = std::move(converted);
                } catch (const CodePageError&) {
                    // A code page that cannot be opened: the bytes stay.
                }
            }
            // The line break that ended the token goes, carriage return too.
            bool cut = false;
            if (!token.empty() && token.back() == '\n') token.pop_back(), cut = true;
            if (!token.empty() && token.back() == '\r') token.pop_back(), cut = true;
            if (cut) TrimBlanks(token);
            rowAdded = true;
            cells[size_t(c)] = std::move(token);
        }
        if (rowAdded) {
            for (std::string& cell : cells) {
                rows.AddCell(cell);
                cell.clear();
            }
            rows.EndRow();
        }
    }
    return rows;
}

namespace {
constexpr int kUtf8CodePage = 65001;
}

ColumnLoss FindCharactersLost(const std::string& utf8, const TokenizeSettings& settings) {
    // The characters tokenised as UTF-8 (markers too), each cell then tried
    // in its column's code page.
    TokenizeSettings asUtf8 = settings;
    for (TokenRow& t : asUtf8.tokens) {
        try {
            t.marker = CodePageToUtf8(t.marker, settings.sourceCodePage);
        } catch (const CodePageError&) {
        }
    }
    asUtf8.sourceCodePage = kUtf8CodePage;
    asUtf8.columnCodePage.fill(kUtf8CodePage);
    ColumnLoss loss;
    const PreviewRows rows = Tokenize(utf8, asUtf8);
    for (const PreviewRows::Row row : rows)
        for (size_t c = 0; c < row.size() && c < settings.columnCodePage.size(); ++c) {
            const int column = settings.columnCodePage[c];
            const std::string cell(row[c]);
            std::string lost = FirstUnstorableCharacter(cell, column);
            if (!lost.empty()) return ColumnLoss{int(c), lost, false, StoredFormOf(lost, column)};
            // The cell is made from the source text, which holds a like
            // character or '?' for what the source code page lacks, even where
            // the column would hold it.
            lost = FirstCharacterLostInSource(cell, settings.sourceCodePage);
            if (!lost.empty())
                return ColumnLoss{int(c), lost, true,
                                  StoredFormOf(SourceFormOf(lost, settings.sourceCodePage), column)};
        }
    return loss;
}

std::string FirstCharacterLostInSource(const std::string& utf8, int sourceCodePage) {
    return FirstUnstorableCharacter(utf8, IsCodePageAvailable(sourceCodePage) ? sourceCodePage : 1252);
}

std::string SourceFormOf(const std::string& character, int sourceCodePage) {
    return StoredFormOf(character, IsCodePageAvailable(sourceCodePage) ? sourceCodePage : 1252);
}

std::string EditKnownCharacters(const std::string& knownUtf8, int sourceCodePage, const std::string& editedUtf8) {
    const int page = IsCodePageAvailable(sourceCodePage) ? sourceCodePage : 1252;
    // The field shows the known characters up to a NUL only.
    const std::string_view known = std::string_view(knownUtf8).substr(0, knownUtf8.find('\0'));
    std::vector<size_t> starts;
    for (size_t i = 0; i < known.size(); i += Utf8SequenceAt(known, i)) starts.push_back(i);
    const size_t count = starts.size();
    starts.push_back(known.size());
    // How the field shows each known character: itself, or '?' where the
    // code page lacks it.
    std::unordered_map<std::string_view, std::string> shownForms;
    auto shown = [&](std::string_view character) -> std::string_view {
        if (static_cast<unsigned char>(character[0]) < 0x80) return character;
        auto [it, added] = shownForms.try_emplace(character);
        if (added) it->second = AttributeTextForDisplay(AttributeTextFromInput(std::string(character), page), page);
        return it->second;
    };
    auto character = [&](size_t c) { return known.substr(starts[c], starts[c + 1] - starts[c]); };
    const std::string_view edited = editedUtf8;
    // The unchanged characters before and after the edit keep what they
    // stand for; the changed part is the field's text. Where the field holds
    // the character itself, it stays whatever it shows as.
    size_t before = 0, from = 0;
    for (; before < count; ++before) {
        std::string_view s = character(before);
        if (edited.substr(from, s.size()) != s && edited.substr(from, (s = shown(s)).size()) != s) break;
        from += s.size();
    }
    size_t after = 0, to = edited.size();
    auto endsWith = [&](std::string_view s) { return s.size() <= to - from && edited.substr(to - s.size(), s.size()) == s; };
    for (; after < count - before; ++after) {
        std::string_view s = character(count - 1 - after);
        if (!endsWith(s) && !endsWith(s = shown(s))) break;
        to -= s.size();
    }
    std::string result(known.substr(0, starts[before]));
    result += edited.substr(from, to - from);
    result += known.substr(starts[count - after]);
    return result;
}

std::string SourceLossMessage(const std::string& language, const std::string& character, const std::string& shownAs) {
    return "The code page of the source language \"" + QuotedForBox(NameToUtf8(language)) + "\" cannot hold " +
           stackcmd::NamedCharacter(character) + ".\nIt shows as \"" + shownAs +
           "\", and any other such character as a like character or \"?\", until a language that holds them is chosen.";
}

std::string SourceLossQuestion(const std::string& attributeUtf8, const std::string& language,
                               const std::string& character, const std::string& storedAs) {
    return "The code page of the source language \"" + QuotedForBox(NameToUtf8(language)) + "\" cannot hold " +
           stackcmd::NamedCharacter(character) + " (attribute \"" + QuotedForBox(attributeUtf8) + "\").\n" +
           stackcmd::KeptInPlaceText(storedAs) + "\n\nImport anyway?";
}

// ---- target and import ----------------------------------------------------------------

std::string LessonNameBase(const std::string& field) {
    size_t end = field.size();
    while (end > 0 && (field[end - 1] == ' ' || (field[end - 1] >= '0' && field[end - 1] <= '9'))) --end;
    return end == 0 ? std::string("Imported") : field.substr(0, end);
}

void UpdateTarget(TargetState& state, const CDocumentData* doc, bool adjust) {
    if (!doc) {
        state.target = kNewDocument;
        state.lessonName = "Imported 1";
        state.nameEnabled = true;
        state.newLessonEnabled = false;
        state.selectedLessonEnabled = false;
        return;
    }
    if (adjust && state.target == kNewDocument) state.target = kSelectedLesson;
    const CLesson* selected = doc->GetSelectedLesson(true);
    state.selectedLessonEnabled = selected != nullptr;
    state.newLessonEnabled = true;
    // Without a selected lesson there is nothing to add to: a new lesson.
    if (state.target == kSelectedLesson && !selected) state.target = kNewLesson;
    if (state.target == kNewLesson) {
        state.lessonName = doc->MakeUniqueLessonName(LessonNameBase(state.lessonName));
        state.nameEnabled = true;
    } else if (state.target == kSelectedLesson) {
        state.lessonName = selected->GetName();
        state.nameEnabled = false;
    } else {
        state.nameEnabled = true;  // the new document's lesson takes the name as it is
    }
}

namespace {

bool KeepsCharsets(const ImportRequest& request) { return request.target != kNewDocument; }

// Which attributes take the character set of their new language: all of a
// new document's; in an existing one those that had no language, and those
// whose texts read the same in any code page (ASCII only, or none at all).
// The others keep the character set their texts are stored in.
std::array<bool, kAttributes> Relabelled(const CDocumentData& doc, const ImportRequest& request) {
    std::array<bool, kAttributes> relabel;
    relabel.fill(true);
    if (!KeepsCharsets(request)) return relabel;
    for (const CLesson* l : doc.GetLessons())
        for (int level = 1; level <= l->GetLevelCount(); ++level)
            for (const CEntry* e : l->GetStack(level)->GetEntries())
                for (int i = 0; i < kAttributes; ++i)
                    if (relabel[size_t(i)])
                        for (unsigned char ch : e->GetAttr(i))
                            if (ch >= 0x80) {
                                relabel[size_t(i)] = false;
                                break;
                            }
    for (int i = 0; i < kAttributes; ++i)
        if (doc.GetAttributeLanguage(i) == kLegacyNotSpecified) relabel[size_t(i)] = true;
    return relabel;
}

// The code page an imported cell of column c is stored in.
int StoredCodePage(const CDocumentData& doc, const ImportRequest& request, const std::array<bool, kAttributes>& relabel,
                   int c) {
    if (relabel[size_t(c)]) return request.codePages[size_t(c)];
    return AttributeCodePage(doc.GetAttributeCharset(c));
}

// The code pages of each column as imported and as stored, read once for the
// import (they are settings, which the settings store reads from its file):
// as named, which tells whether a cell converts, and resolved, for the
// conversion itself.
struct ColumnCodePages {
    std::array<int, kAttributes> from{}, to{}, fromResolved{}, toResolved{};
    ColumnCodePages(const CDocumentData& doc, const ImportRequest& request,
                    const std::array<bool, kAttributes>& relabel) {
        for (int c = 0; c < kAttributes; ++c) {
            from[size_t(c)] = request.codePages[size_t(c)];
            to[size_t(c)] = StoredCodePage(doc, request, relabel, c);
            fromResolved[size_t(c)] = ResolveCodePage(from[size_t(c)]);
            toResolved[size_t(c)] = ResolveCodePage(to[size_t(c)]);
        }
    }
};

}  // namespace

ColumnLoss DocumentLoss(const CDocumentData& doc, const ImportRequest& request) {
    ColumnLoss loss;
    if (!KeepsCharsets(request)) return loss;
    const std::array<bool, kAttributes> relabel = Relabelled(doc, request);
    const ColumnCodePages pages(doc, request, relabel);
    for (const PreviewRows::Row row : request.rows)
        for (int c = 0; c < request.columns && c < kAttributes && size_t(c) < row.size(); ++c) {
            if (pages.from[size_t(c)] == pages.to[size_t(c)] || row[size_t(c)].empty()) continue;
            const int from = pages.fromResolved[size_t(c)], to = pages.toResolved[size_t(c)];
            std::string character =
                FirstUnstorableCharacter(AttributeTextForDisplay(std::string(row[size_t(c)]), from), to);
            if (!character.empty()) {
                loss.column = c;
                loss.storedAs = StoredFormOf(character, to);
                loss.character = std::move(character);
                return loss;
            }
        }
    return loss;
}

CLesson* ImportEntries(CDocumentData& doc, const ImportRequest& request) {
    // Every entry is made before the document changes.
    const std::array<bool, kAttributes> relabel = Relabelled(doc, request);
    const ColumnCodePages pages(doc, request, relabel);
    std::vector<std::unique_ptr<CEntry>> entries;
    entries.reserve(request.rows.size());
    for (const PreviewRows::Row row : request.rows) {
        auto e = std::make_unique<CEntry>(nullptr, 0, 0);
        for (int c = 0; c < request.columns && c < kAttributes && size_t(c) < row.size(); ++c) {
            std::string text(row[size_t(c)]);
            if (request.convertTyped) {
                std::string converted = text;
                if (request.convertTyped(converted)) text = converted;
            }
            const int from = pages.fromResolved[size_t(c)], to = pages.toResolved[size_t(c)];
            if (pages.from[size_t(c)] != pages.to[size_t(c)] && !text.empty())
                text = AttributeTextFromInput(AttributeTextForDisplay(text, from), to);
            e->SetAttr(c, text);
        }
        entries.push_back(std::move(e));
    }

    int target = request.target == kNewDocument || request.target == kSelectedLesson ? request.target : kNewLesson;
    CLesson* lesson = nullptr;
    if (target == kSelectedLesson) {
        lesson = doc.GetSelectedLesson(true);
        if (!lesson) target = kNewLesson;
    }
    if (target == kNewDocument) {
        if (doc.GetLessons().empty()) target = kNewLesson;
        else lesson = doc.GetLessons().front();
    }
    int level = 3;
    auto updateViews = [&] {
        if (IDocHost* host = doc.GetDocument()) host->UpdateAllViews();
    };
    if (target == kNewLesson) {
        lesson = doc.NewLesson();
        level = doc.GetDefaultLevel();
        updateViews();
        doc.Refresh(true, true);
        doc.GetFocus();
        lesson->GetRowWindow().SelectByClick();
        updateViews();
    } else if (target == kNewDocument) {
        doc.GetFocus();
        lesson->GetRowWindow().SelectByClick();
        updateViews();
    }
    lesson->SetName(request.lessonName, false);
    CStack* stack = lesson->GetStack(level);
    for (auto& e : entries) stack->InsertEntry(e.release(), false);

    std::array<std::string, kAttributes> names, languages;
    for (int i = 0; i < kAttributes; ++i) {
        const bool used = i < request.columns;
        names[size_t(i)] = used ? request.names[size_t(i)] : std::string();
        languages[size_t(i)] = used ? request.languages[size_t(i)] : request.sourceLanguage;
    }
    doc.SetAttrNames(names[0], names[1], names[2], names[3]);
    if (KeepsCharsets(request)) {
        // The texts already there keep the character set they are stored in.
        for (int i = 0; i < kAttributes; ++i) doc.SetAttributeLanguage(i, languages[size_t(i)]);
        doc.CreateAttributeFonts();
        for (int i = 0; i < kAttributes; ++i)
            if (relabel[size_t(i)]) doc.LabelAttributeCharset(i);
    } else {
        doc.SetAttrLanguages(languages[0], languages[1], languages[2], languages[3]);
    }
    doc.SetModified(true);
    doc.Refresh(true, true);
    return lesson;
}

}  // namespace listimport
