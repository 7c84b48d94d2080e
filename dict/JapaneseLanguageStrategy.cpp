/*
 * Implements the Japanese strategy for Shift-JIS text. Kanji and kana tests go through CJString,
 * and only after a check that the bytes are valid Shift-JIS. The tool calls go to the tool-window
 * manager, kana-mode calls go to the kana converter, and EDICT lines go to shared helpers.
 * ExtractWords walks the text one character at a time, handing each kanji to AddKanjiWords and
 * each katakana run to AddKatakanaWords. Both append CRLF-ended search terms to one output string,
 * and AddKanjiWords sends each word that ends in okurigana to AddVerbCandidates.
 */
#include "dict/JapaneseLanguageStrategy.h"

#include <utility>
#include <vector>

#include "dict/FarEastLanguageStrategy.h"
#include "dict/KanjidicDictionary.h"
#include "dict/VerbAnalyzer.h"
#include "input/KanaConverter.h"
#include "lang/CodePage.h"
#include "lang/JString.h"
#include "lang/TextWalk.h"
#include "lang/ToolWindowManager.h"

namespace {
// A font that is given and neither Japanese nor ANSI rules the text out.
bool PassesFontTest(const FontSpec* font) {
    // A null font passes, so text without font information is never held back by the font test.
    return !font || CLanguageStrategy::IsJapaneseFont(font, false);
}
CJString Sjis(const std::string& text) { return CJString(text, CJString::kSjis); }
// The character at pos (one byte or two), tagged Shift-JIS. A half-width
// katakana (A1-DF) or an ASCII byte is a character of its own: it never lends
// its byte to the character after it.
CJString Pair(const std::string& text, int pos) {
    if (pos < 0 || size_t(pos) >= text.size()) return CJString(CJString::kSjis);
    // substr clamps the length, so a lead byte in the last position gives a one-byte string rather
    // than reading past the end.
    return CJString(text.substr(size_t(pos), CTextWalk(932).CharLength(text, size_t(pos))), CJString::kSjis);
}
const char kCrLf[] = "\r\n";
// A character of two bytes starts at pos: the lead bytes of code page 932
// (0x81-0x9F, 0xE0-0xFC).
bool IsDoubleByteAt(const std::string& text, int pos) {
    // A negative pos answers false before CharLength sees it.
    return pos >= 0 && CTextWalk(932).CharLength(text, size_t(pos)) == 2;
}
// A two-byte character beyond JIS X 0208 (lead bytes 0xF0-0xFC: the
// user-defined and the IBM extension characters, 﨑 is FA B1): no kanji or
// kana of a word, but one character all the same.
bool IsBeyondJisAt(const std::string& text, int pos) {
    return IsDoubleByteAt(text, pos) && static_cast<unsigned char>(text[size_t(pos)]) >= 0xF0;
}
}  // namespace

bool CJapaneseLanguageStrategy::IsKanjidicAvailable() const {
    // A fresh reader on each call, so the answer is whether the KANJIDIC file exists now, with
    // nothing kept in the strategy.
    CKanjidicDictionary reader;
    return reader.FileExists();
}

void CJapaneseLanguageStrategy::GetKanjiMeanings(const std::string& text, std::vector<std::string>& lines) const {
    CKanjidicDictionary reader;
    const CTextWalk walk(932);
    // Next steps by whole Shift-JIS characters, so the second byte of a double-byte character is
    // never tested as a character of its own.
    for (size_t i = 0; i < text.size(); i = walk.Next(text, i)) {
        CJString c = Pair(text, int(i));
        if (!c.IsKanjiAt(0)) continue;
        CKanjidicEntry e;
        // KANJIDIC is looked up in EUC-JP, and the lines start with the entry's first character
        // (EUC-JP), so the duplicate test below compares EUC-JP with EUC-JP.
        reader.GetKanjiLine(c.ToEUC(), e);
        CJString k = e.FirstChar();
        bool listed = false;
        // The test covers every line, including any the caller put in before the call, so a kanji
        // listed earlier is skipped too; only a line whose first two bytes equal the kanji counts.
        for (const std::string& line : lines)
            if (k.size() == 2 && line.compare(0, 2, k) == 0) listed = true;
        // A kanji without a line (empty k) is never listed: it adds a line of
        // three blanks each time.
        if (!listed) lines.push_back(k + "   " + e.GetMeaningsBracketed());
    }
}

void CJapaneseLanguageStrategy::QueryDictionary(const std::string& text, bool analyze) const {
    GetToolWindowManager()->ShowListCreator(text, analyze);
}

void CJapaneseLanguageStrategy::SelectKanji(const std::string& text) const {
    GetToolWindowManager()->ShowKanjiSelection(text);
}

void CJapaneseLanguageStrategy::ShowKanjiInfo(const std::string& text, int index) const {
    GetToolWindowManager()->ShowKanjiInfo(text, index);
}

void CJapaneseLanguageStrategy::ClearKanjiInfo() const { GetToolWindowManager()->ClearKanjiInfo(); }

void CJapaneseLanguageStrategy::SetKanaMode(bool hiragana) const {
    // The converter takes an int flag: 1 for hiragana, 0 otherwise.
    GetKanaConverter()->SetHiraganaMode(hiragana ? 1 : 0);
}

bool CJapaneseLanguageStrategy::IsKanaMode() const { return GetKanaConverter()->IsHiraganaMode() != 0; }

bool CJapaneseLanguageStrategy::IsKanaEntryEnabled() const {
    return GetKanaConverter()->IsKanaEntryEnabled() != 0;
}

bool CJapaneseLanguageStrategy::HasKanjiRun(const std::string& text) const {
    CJString s = Sjis(text);
    // MatchesEncoding comes first, so bytes that are not valid Shift-JIS answer false whatever the
    // kanji test would say.
    return s.MatchesEncoding() && s.HasKanjiRun();
}

bool CJapaneseLanguageStrategy::ContainsKanji(const std::string& text) const {
    CJString s = Sjis(text);
    return s.MatchesEncoding() && s.ContainsKanji();
}

std::string CJapaneseLanguageStrategy::ComposeEdictLine(const char* headword, const char* reading,
                                                        const char* meaning) const {
    return ComposeEdictLineText(headword, reading, meaning);
}

void CJapaneseLanguageStrategy::SplitEdictLine(const char* line, std::string& headword,
                                               std::string& reading, std::string& meanings) const {
    SplitEdictLineText(line, headword, reading, meanings);
}

bool CJapaneseLanguageStrategy::CanSearchDictionary(const std::string& text, const FontSpec* font) const {
    // An empty text can never be searched, whatever the font.
    return PassesFontTest(font) && !text.empty();
}

bool CJapaneseLanguageStrategy::CanShowKanjiInfo(const std::string& text, const FontSpec* font) const {
    return PassesFontTest(font) && ContainsKanji(text);
}

bool CJapaneseLanguageStrategy::CanSelectKanji(const std::string& text, const FontSpec* font) const {
    // The same conditions as a dictionary search: any non-empty text under a passing font, with or
    // without kanji.
    return CanSearchDictionary(text, font);
}

bool CJapaneseLanguageStrategy::ContainsKana(const std::string& text, const FontSpec* font) const {
    if (!PassesFontTest(font)) return false;
    CJString s = Sjis(text);
    return s.MatchesEncoding() && s.ContainsKana();
}

// ---- word extraction ----------------------------------------------------------------

void CJapaneseLanguageStrategy::ExtractWords(std::string& out, const std::string& text) const {
    const int n = int(text.size());
    // The whole text comes first as a term of its own, then the terms found from each position.
    out += text;
    out += kCrLf;
    int p = 0;
    // Its start value is never read: each helper sets q before ExtractWords reads it.
    int q = 2;
    // At least two bytes must remain, so a final single byte is never examined.
    while (p <= n - 2) {
        CJString c = Pair(text, p);
        // Characters beyond JIS X 0208 are tested first, so a lead byte of 0xF0 or more is never
        // taken for a kanji or a kana.
        if (IsBeyondJisAt(text, p)) {
            p += 2;
        } else if (c.IsKanjiAt(0)) {
            AddKanjiWords(text, out, p, q, n);
            // Only two bytes forward: each kanji of a run starts a word of its own, so a run of
            // three kanji gives terms from each of the three.
            p += 2;
        } else if (c.ContainsKatakana()) {
            AddKatakanaWords(text, out, p, q, n);
            // A katakana run is consumed whole: p jumps to the end AddKatakanaWords reports, so no
            // term starts in the middle of a run.
            p = q;
        } else if (c.ContainsKana()) {
            p += 2;
        } else if (IsDoubleByteAt(text, p)) {
            p += 2;
        } else {
            // A single-byte character (ASCII or half-width katakana) moves one byte.
            p += 1;
        }
    }
}

void CJapaneseLanguageStrategy::AddKanjiWords(const std::string& text, std::string& out, int p, int& q,
                                              int n) const {
    // Words start at the kanji at p, and each term appended is text[p, q + 2), at least two
    // characters long, so the lone starting kanji is never appended here.
    q = p + 2;
    int mode = 0;  // 0 in kanji, 1 in okurigana, 3 ended by another character
    // Kanji groups seen so far: in kanji, kana, kanji, kana, kanji, the third kanji finds groups
    // at 2 and stops the word after the verb candidates of what came before.
    int groups = 1;
    bool going = true;
    while (going && q <= n - 2) {
        // The bound is tested before the character at q is looked at: with 80 bytes the longest
        // term is 40 double-byte characters.
        if (q + 2 - p > kMaxCandidateBytes) break;  // no headword is this long
        CJString c = Pair(text, q);
        if (IsBeyondJisAt(text, q)) {
            if (mode == 1) AddVerbCandidates(text.substr(p, q - p), out);
            mode = 3;
            going = false;
        } else if (c.IsKanjiAt(0)) {
            // A kanji after okurigana ends that word: the form so far goes to the verb analyser
            // before a new kanji group is started.
            if (mode != 0) {
                AddVerbCandidates(text.substr(p, q - p), out);
                if (groups >= 2) going = false;
                groups += 1;
                mode = 0;
            }
            if (going) {
                out.append(text, p, q + 2 - p);
                out += kCrLf;
                q += 2;
            }
        } else if (c.ContainsKatakana()) {
            going = false;
        } else if (c.ContainsKana()) {
            // Kana after kanji counts as okurigana: each kana taken adds the word so far as a
            // term, and mode 1 marks that the word ends in okurigana.
            out.append(text, p, q + 2 - p);
            out += kCrLf;
            mode = 1;
            q += 2;
        } else if (IsDoubleByteAt(text, q)) {
            if (mode == 1) AddVerbCandidates(text.substr(p, q - p), out);
            mode = 3;
            going = false;
        } else {
            going = false;
        }
        if (!going) {
            // A word stopped by katakana or a single-byte character while in okurigana gets its
            // verb candidates from text[p, q).
            if (mode == 1) AddVerbCandidates(text.substr(p, q - p), out);
        } else if (q >= n - 2) {
            if (mode == 1) AddVerbCandidates(text.substr(p, q + 2 - p), out);
            going = false;
        }
    }
}

void CJapaneseLanguageStrategy::AddKatakanaWords(const std::string& text, std::string& out, int p, int& q,
                                                 int n) const {
    // The run starts with the katakana at p; q moves past each further katakana or long-vowel mark
    // (0x81 0x5B), and q + 1 < n makes sure both bytes are there.
    q = p + 2;
    while (q + 1 < n) {
        bool longVowel = (unsigned char)text[q] == 0x81 && (unsigned char)text[q + 1] == 0x5B;
        if (longVowel || (!IsBeyondJisAt(text, q) && Pair(text, q).ContainsKatakana()))
            q += 2;
        else
            break;
    }
    // Only runs of three or more characters become terms; a two-character run (four bytes) is left
    // out, while q is reported back either way.
    if (q - p > 4) {
        out.append(text, p, q - p);
        out += kCrLf;
    }
}

void CJapaneseLanguageStrategy::AddVerbCandidates(const std::string& word, std::string& out) const {
    std::vector<std::pair<std::string, std::string>> candidates;
    CVerbAnalyzer::Instance()->Analyze(word, candidates);
    // Only the second member of each pair is written out; the first is not used here.
    for (const auto& c : candidates) {
        out += c.second;
        out += kCrLf;
    }
}
