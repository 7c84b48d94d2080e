#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CDocumentData;
class CLesson;

// The windowless half of the List Import Wizard: the tokeniser that splits a
// source text into records of tokens, the attribute mapping of the second
// page with its checks, and the import of the previewed table into a
// document. The wizard's pages are thin windows over these.
namespace listimport {

// ---- the source (the first page) --------------------------------------------

// Reads a text file for the source edit, each line followed by CR LF (a
// CR LF pair in the file counts as one line break). A file in UTF-8 (valid
// UTF-8 with characters beyond ASCII, or a UTF-8 byte-order mark, which is
// dropped) sets *utf8: its characters can then be put into any language's
// code page. Any other file's bytes are taken unchanged, in whatever code
// page they are. False with the reason in error when the file cannot be
// read; text is then unchanged.
// A file holding NUL bytes is no text file (a stored document, say): refused
// with kNotATextFile as the reason.
bool ReadSourceFile(const std::string& path, std::string& text, std::string& error, bool* utf8 = nullptr);
inline const char* const kNotATextFile = "it holds NUL bytes, so it is not a text file";

// A source text larger than kLargeSource is shown by its start only: its
// lines up to the last line break within the first kShownStart bytes (a
// first line longer than that is cut at a character start of codePage), so
// the field never lays out megabytes that nobody reads there. The whole
// text is still the one tokenised and imported.
inline constexpr size_t kLargeSource = 4000000;
inline constexpr size_t kShownStart = 256000;
std::string_view ShownStartOfSource(std::string_view text, int codePage, size_t limit = kShownStart);
// The line above such a start, naming the whole text's size.
std::string ShownStartNote(size_t wholeSize);

// True for valid UTF-8 text that holds at least one character beyond ASCII.
bool IsUtf8Text(const std::string& text);

// The maker's word-list page (the web site's host with "/Memora/mra.htm"
// and the query "WordDepot.htm").
std::string WordDepotUrl();

// The clipboard collection of the source page: each tick the clipboard's
// table rows (or nothing) are offered; a text that is empty or the one taken
// last is no new batch.
class CBatchCollector {
public:
    // A collection starts: nothing was taken yet.
    void Start() { remembered_.clear(); }
    // True when text is a new batch (it is then remembered).
    bool Offer(const std::string& text) {
        if (text.empty() || text == remembered_) return false;
        remembered_ = text;
        return true;
    }

private:
    std::string remembered_;
};

// ---- tokens and mapping (the attributes page) ------------------------------

constexpr int kMaxTokens = 8;
constexpr int kAttributes = 4;

// How a token ends.
enum class TokenEnd { None, Tab, Linefeed, Other };

struct TokenRow {
    bool visible = false;
    TokenEnd end = TokenEnd::Linefeed;
    std::string other;  // the "Other:" text, used literally
    bool repeat = false;
    // The end marker as the tokeniser uses it (ReadEndMarkers).
    std::string marker;
    // The Other edit is enabled only while the row is shown and Other chosen.
    bool IsOtherEnabled() const { return visible && end == TokenEnd::Other; }
};

struct MappingRow {
    std::string name;
    int language = -1;      // index into the language list, -1 none
    int token = -1;         // selected item of the token box, -1 none
    int tokenItems = 0;     // items in the token box: the tokens, then "<n/a>"
    // Used while the token box selects a token, not "<n/a>": then the name
    // and the language are enabled.
    bool IsUsed() const { return token >= 0 && token < tokenItems - 1; }
};

// The settings of the attributes page: up to eight tokens per record, each
// with its end marker, and the four attributes with the token that feeds
// each, its name and language.
class CImportMapping {
public:
    CImportMapping();

    // The page's first showing: default names "Entry", "Reading",
    // "Translation", "Comment"; tokens ending at TAB, TAB and end of line;
    // attribute n fed by token n (attribute 4 by none); every language the
    // first one whose name begins with sourceLanguage ("English" when empty),
    // ignoring case.
    void Init(const std::vector<std::string>& languages, const std::string& sourceLanguage);

    // The token button of row k (0..7): k+1 tokens; token k ends at the end
    // of the line, earlier tokens that did are turned into TAB tokens.
    void SetTokenCount(int k);
    int GetTokenCount() const { return lastToken_ + 1; }
    void SetTokenEnd(int row, TokenEnd end);
    void SetOtherText(int row, const std::string& text) { tokens_[size_t(row)].other = text; }
    void SetRepeat(int row, bool repeat) { tokens_[size_t(row)].repeat = repeat; }
    // The token box of a mapping row: item index (the last item is "<n/a>").
    void SelectToken(int mappingRow, int item);
    void SetName(int mappingRow, const std::string& name) { mappings_[size_t(mappingRow)].name = name; }
    void SetLanguage(int mappingRow, int language) { mappings_[size_t(mappingRow)].language = language; }

    const TokenRow& GetTokenRow(int i) const { return tokens_[size_t(i)]; }
    const MappingRow& GetMappingRow(int i) const { return mappings_[size_t(i)]; }
    bool IsTokenRowVisible(int i) const { return i >= 0 && i < kMaxTokens && tokens_[size_t(i)].visible; }
    // The token box items: "1. Token" .. "<k+1>. Token", then "<n/a>".
    std::vector<std::string> TokenItems() const;

    // Stores each row's marker: "\t" for Tab, "\r\n" for Linefeed, the Other
    // text for Other, "" for none.
    void ReadEndMarkers();
    // The first mapping row whose token box selects the token; -1 when none.
    int FindMappingRowForToken(int token) const;
    int CountUsedMappingRows() const;
    // The check made before the page may be left: "" when the mapping is
    // fine, else the warning ("Token 2 used twice!", "Used Memora Attributes
    // must be consecutive!"), shown captioned "Inconsistent input".
    std::string Validate() const;

private:
    void UpdateTokenCombos(int k);
    std::array<TokenRow, kMaxTokens> tokens_;
    std::array<MappingRow, kAttributes> mappings_;
    int lastToken_ = 0;
};

inline const char* const kInconsistentInput = "Inconsistent input";

// ---- the tokeniser -----------------------------------------------------------

// One preview row: a cell per used attribute, 8-bit in its column's code page.
using PreviewRow = std::vector<std::string>;

// The preview's rows, compactly: every cell's text in one buffer, and where
// each cell and each row ends (a row of short cells costs its text and 8
// bytes a cell and a row, where a vector of strings costs several times its
// text). Copies share the cells until one of them is changed, so a request
// made from the preview takes no second copy of a large source.
class PreviewRows {
    struct Store;

public:
    // One row: its cells as views into the shared text (valid while the
    // rows it came from live unchanged).
    class Row {
    public:
        Row(const Store* store, size_t first, size_t end) : store_(store), first_(first), end_(end) {}
        size_t size() const { return end_ - first_; }
        bool empty() const { return end_ == first_; }
        std::string_view operator[](size_t c) const { return store_->Cell(first_ + c); }
        PreviewRow ToVector() const;
        bool operator==(const Row& o) const;
        bool operator!=(const Row& o) const { return !(*this == o); }
        bool operator==(const PreviewRow& o) const;
        bool operator!=(const PreviewRow& o) const { return !(*this == o); }
        friend void PrintTo(const Row& row, std::ostream* os);

    private:
        const Store* store_;
        size_t first_, end_;  // its cells' indices
    };
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Row;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Row;
        const_iterator(const PreviewRows* rows, size_t i) : rows_(rows), i_(i) {}
        Row operator*() const { return (*rows_)[i_]; }
        const_iterator& operator++() { return ++i_, *this; }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }
        bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

    private:
        const PreviewRows* rows_;
        size_t i_;
    };

    PreviewRows() = default;
    PreviewRows(std::initializer_list<PreviewRow> rows);
    PreviewRows(const std::vector<PreviewRow>& rows);

    size_t size() const { return store_ ? store_->rowEnd.size() : 0; }
    bool empty() const { return size() == 0; }
    Row operator[](size_t r) const {
        return Row(store_.get(), r == 0 ? 0 : store_->rowEnd[r - 1], store_->rowEnd[r]);
    }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }
    void clear() { store_.reset(); }

    // Room for about this many bytes of text, cells and rows: a large
    // preview then grows without copying its text on the way.
    void reserve(size_t textBytes, size_t cells, size_t rows);
    void push_back(const PreviewRow& row);
    // Appends a cell to the row being built; EndRow closes it.
    void AddCell(std::string_view text);
    void EndRow();

    bool operator==(const PreviewRows& o) const;
    bool operator!=(const PreviewRows& o) const { return !(*this == o); }
    bool operator==(const std::vector<PreviewRow>& o) const;
    bool operator!=(const std::vector<PreviewRow>& o) const { return !(*this == o); }
    friend void PrintTo(const PreviewRows& rows, std::ostream* os);

private:
    struct Store {
        std::string text;
        std::vector<size_t> cellEnd;  // the end of each cell's text
        std::vector<size_t> rowEnd;   // the end of each row's cells
        std::string_view Cell(size_t i) const {
            const size_t start = i == 0 ? 0 : cellEnd[i - 1];
            return std::string_view(text).substr(start, cellEnd[i] - start);
        }
    };
    // The store to change: this one's own (copied first when shared).
    Store& Mutable();
    std::shared_ptr<Store> store_;
};

struct TokenizeSettings {
    std::array<TokenRow, kMaxTokens> tokens;  // visible, marker, repeat
    std::array<int, kMaxTokens> columnOfToken{};  // -1: the token is dropped
    int columns = 0;
    std::array<int, kAttributes> columnCodePage{};
    int sourceCodePage = 0;
};
// The settings of a mapping (markers read) for columns of those code pages.
TokenizeSettings MakeTokenizeSettings(const CImportMapping& mapping, int sourceCodePage,
                                      const std::array<int, kAttributes>& columnCodePages);

// Splits the source text into records: a record is what one pass over the
// visible tokens consumes. A token ends at its marker; a TAB or Other marker
// missing from the rest of the line pulls in the following non-empty lines
// (joined by a line feed) until it is found or the text ends; an empty
// marker ends the token at the end of the line. Blanks and TABs around a
// token are removed (a token of blanks only stays), as are one final line
// feed and one carriage return. With Repeat, repeated markers count as one.
// Tokens are converted to their column's code page. Work is linear in the
// text's length.
// loss (when given) receives the first token whose column's code page cannot
// hold one of its characters (the token keeps '?' for it).
struct ColumnLoss {
    int column = -1;        // -1: every character fitted
    std::string character;  // the first character not held, UTF-8
    bool inSource = false;  // the source's code page lost it, the column's holds it
    std::string storedAs;   // what the cell keeps in its place, UTF-8
    bool Any() const { return column >= 0; }
};
PreviewRows Tokenize(const std::string& source, const TokenizeSettings& settings, ColumnLoss* loss = nullptr);
// The same check for a source whose characters are known (UTF-8 text that
// the source code page may not hold): the first cell of the tokenised
// characters that its column's code page cannot hold, or that the source's
// code page cannot hold (inSource; the source text already shows '?' there,
// and so does the cell).
ColumnLoss FindCharactersLost(const std::string& utf8, const TokenizeSettings& settings);

// The first character of known source characters that the source code page
// cannot hold ("" when it holds them all; a code page that cannot be opened
// is taken as 1252, as the source page shows it).
std::string FirstCharacterLostInSource(const std::string& utf8, int sourceCodePage);
// How the source page shows such a character: a like character or "?".
std::string SourceFormOf(const std::string& character, int sourceCodePage);
// The known characters after the user changed the field that shows them
// (editedUtf8: its text now). The field shows a character its code page
// lacks as '?': the characters before and after the changed part keep what
// they stand for, the changed part is taken as the field holds it.
std::string EditKnownCharacters(const std::string& knownUtf8, int sourceCodePage, const std::string& editedUtf8);
// The box of the source page when characters are taken into a language whose
// code page cannot hold them exactly (shownAs: how the page shows the first),
// and the question before such a text is imported (storedAs: what the cell of
// that attribute keeps in its place). language is the held name (ANSI code
// page).
std::string SourceLossMessage(const std::string& language, const std::string& character, const std::string& shownAs);
std::string SourceLossQuestion(const std::string& attributeUtf8, const std::string& language,
                               const std::string& character, const std::string& storedAs);

// ---- the target and the import (the preview page) ----------------------------

enum Target { kNewLesson = 0, kNewDocument = 1, kSelectedLesson = 2 };

// The state of the preview page's target radios and lesson-name field.
struct TargetState {
    int target = kNewLesson;
    std::string lessonName;
    bool nameEnabled = true;
    bool newLessonEnabled = true;
    bool selectedLessonEnabled = true;
};

// The base of a new lesson's name: the field without trailing digits and
// blanks, "Imported" when nothing remains.
std::string LessonNameBase(const std::string& field);

// Brings the target up to date for the active document (null: none). With
// adjust, a target "new document" becomes "selected lesson" once a document
// exists. "Selected lesson" without exactly one whole lesson selected falls
// back to "new lesson".
void UpdateTarget(TargetState& state, const CDocumentData* doc, bool adjust);

struct ImportRequest {
    int target = kNewLesson;
    std::string lessonName;
    PreviewRows rows;  // shares the preview's cells
    int columns = 0;
    std::array<std::string, kAttributes> names;
    std::array<std::string, kAttributes> languages;  // "" for an unused attribute
    std::string sourceLanguage;
    // The code page each column's cells are in (the code page of its
    // mapping language).
    std::array<int, kAttributes> codePages{};
    // The conversion of typed text of a pinyin language (tone digits to tone
    // marks); empty when the current language has none. Answers whether it
    // changed the text.
    std::function<bool(std::string&)> convertTyped;
};

// Adds the rows as new entries: into a new lesson (the document's default
// level), the first lesson (new document, level 3) or the selected lesson
// (level 3), which is renamed to the lesson name; then the document's four
// attribute names and languages become those of the mapping (unused ones:
// empty name, the source language), and the document is marked modified
// and refreshed. The entries are made before anything changes. Returns the
// lesson that received them.
//
// Into an existing document (any target but "new document") the texts the
// document holds keep their character set: the new languages take the place
// of the old ones, but only an attribute that had no language, or whose
// texts are all ASCII, is labelled with its new language's character set. The imported cells are stored in
// the character set each attribute keeps; a character it cannot hold becomes
// '?' (DocumentLoss finds it first, for the question).
CLesson* ImportEntries(CDocumentData& doc, const ImportRequest& request);

// The first imported cell whose character the code page of its attribute in
// an existing document cannot hold (the attribute's kept character set); no
// loss for a new document.
ColumnLoss DocumentLoss(const CDocumentData& doc, const ImportRequest& request);

}  // namespace listimport
