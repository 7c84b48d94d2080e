#pragma once
#include <string>

// Japanese text as bytes with an encoding tag: 1 = Shift-JIS (code page 932,
// the document, edits and clipboard), 3 = EUC-JP (dictionary files, EUC
// import/export). The tag-aware character tests read any tag other than 3 as
// the 7-bit JIS form of the bytes.
//
// A CJString is a std::string (the bytes) plus the tag, so it can be passed
// wherever a std::string is expected. All positions are byte positions.
// Conversions between Shift-JIS and EUC-JP are byte arithmetic that keeps the
// length: ASCII and single-byte katakana (A1-DF in Shift-JIS) pass unchanged.
class CJString : public std::string {
public:
    enum Encoding { kNone = 0, kSjis = 1, kEuc = 3 };

    CJString() = default;
    explicit CJString(int tag) : encoding_(tag) {}
    CJString(const char* text, int tag) : std::string(text ? text : ""), encoding_(tag) {}
    CJString(const std::string& text, int tag) : std::string(text), encoding_(tag) {}
    CJString(const CJString&) = default;
    CJString& operator=(const CJString&) = default;
    CJString(CJString&&) = default;
    CJString& operator=(CJString&&) = default;
    virtual ~CJString();

    int GetEncoding() const { return encoding_; }
    void SetEncoding(int tag) { encoding_ = tag; }
    int GetLength() const { return int(size()); }
    const std::string& GetText() const { return *this; }

    // Substrings with the same tag, clamped like CString: Right(n) the last n
    // bytes (whole text when n >= length, empty when n < 0); Left(n) the first
    // n bytes; Mid(first, count) count bytes from first (empty for a negative
    // count or a start beyond the end, cut at the end).
    CJString Right(int n) const;
    CJString Left(int n) const;
    CJString Mid(int first, int count) const;
    CJString FirstChar() const { return Left(2); }

    // Conversions; both read the bytes as the source encoding whatever the tag.
    CJString ToEUC() const;   // Shift-JIS -> EUC-JP, tag 3
    CJString ToSJIS() const;  // EUC-JP -> Shift-JIS, tag 1
    void ConvertSjisToEuc(CJString& out) const;
    void ConvertEucToSjis(CJString& out) const;
    // Pair arithmetic (bytes modulo 256).
    static void SjisToJis(unsigned char& c1, unsigned char& c2);
    static void JisToSjis(unsigned char& c1, unsigned char& c2);

    // Character positions. A double-byte character here is a lead byte 81-9F
    // or A1-FE followed by a byte 40-FE.
    int CharLengthAt(int pos) const;
    bool IsCharBoundary(int pos) const;
    bool IsCharPosition(int pos) const;
    bool IsSjisDoubleByteAt(int pos) const;

    // Byte searches from a start position; -1 when nothing is found.
    int Find(const char* pattern, int start) const;
    int FindFirst(const char* pattern) const { return Find(pattern, 0); }
    int FindChar(unsigned char c, int start) const;
    int FindCharFirst(unsigned char c) const { return FindChar(c, 0); }
    bool ContainsAtCharBoundary(const std::string& pattern) const;
    bool ContainsText(const std::string& pattern) const { return ContainsAtCharBoundary(pattern); }

    // Encoding checks.
    static bool IsOfEncoding(const char* text, int tag);
    bool MatchesEncoding() const;

    // Character classes. The ...Euc forms read the bytes as they are (EUC-JP
    // text or text tagged 3); IsKanjiAt, ContainsKanji, HasKanjiRun,
    // ContainsKana and ContainsKatakana convert from Shift-JIS first.
    bool IsEucKanjiAt(int pos) const;
    bool IsKanjiAt(int pos) const;
    bool IsKanjiAtAnyEncoding(int pos) const;
    bool ContainsKanjiEuc() const;
    bool ContainsKanji() const;
    bool HasKanjiRunEuc() const;
    bool HasKanjiRun() const;
    bool ContainsKanaChar() const;
    bool ContainsKanaEuc() const { return ContainsKanaChar(); }
    bool ContainsKana() const;
    bool ContainsKatakanaEuc() const;
    bool ContainsKatakana() const;
    bool IsAllHiragana() const;
    bool EndsWithI() const;
    bool HasVerbEnding() const;
    bool IsKanjiWithOkurigana() const;

private:
    int encoding_ = kNone;
};

// Scans of a NUL-terminated text in byte pairs (see CJString::IsOfEncoding).
bool HasEucLeadByte(const char* text);
bool HasSjisLeadByte(const char* text);
