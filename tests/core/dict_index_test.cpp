#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <utility>

#include <sys/stat.h>

#include "dict/EdictIndex.h"
#include "dict/IndexKey.h"
#include "tests/support/TestServices.h"
#include "tests/core/dict_support.h"

using namespace dict_test;

namespace {

// ---- the key order ----------------------------------------------------------

TEST(IndexKeyTest, Order) {
    auto cmp = [](const std::string& a, const std::string& b, int n = 0, int enc = CJString::kEuc) {
        return CompareIndexKey(a.data(), a.size(), b.data(), b.size(), size_t(n), enc);
    };
    EXPECT_EQ(cmp("ABC", "abc"), 0);
    EXPECT_LT(cmp("abc", "abd"), 0);
    EXPECT_GT(cmp("b", "abc"), 0);
    EXPECT_LT(cmp("ab", "abc"), 0);              // a shorter key first
    EXPECT_EQ(cmp("abX", "abY", 2), 0);          // a prefix test over n bytes
    EXPECT_NE(cmp("abX", "abY", 3), 0);
    EXPECT_EQ(cmp(Euc("カメラ"), Euc("かめら")), 0);   // katakana like hiragana
    EXPECT_GT(cmp(Euc("カ"), Euc("お")), 0);
    // 0xA5 folds only as a first byte: ぅ (A4 A5) is not い (A4 A4).
    EXPECT_NE(cmp(Euc("ぅ"), Euc("い")), 0);
    // After a three-byte JIS X 0212 character the pairs stay in step.
    EXPECT_EQ(cmp(Euc("ōカ"), Euc("ōか")), 0);
    EXPECT_NE(cmp(Euc("ōぅ"), Euc("ōい")), 0);
    // A zero byte ends both keys; on one side only it is a difference.
    EXPECT_EQ(CompareIndexKey("ab\0x", "ab\0y", 0), 0);
    EXPECT_LT(CompareIndexKey("ab", "abc", 0), 0);
    // Shift-JIS compares by character: kana fold, second bytes never case-fold.
    EXPECT_EQ(cmp(Utf8ToCodePage("カメラ", 932), Utf8ToCodePage("かめら", 932), 0, CJString::kSjis), 0);
    EXPECT_NE(cmp("\x83\x41", "\x83\x61", 0, CJString::kSjis), 0);
    EXPECT_EQ(cmp("\x83\x41x", "\x83\x41X", 0, CJString::kSjis), 0);
}

TEST(IndexKeyTest, PrefixKeepsTheOrder) {
    std::vector<std::string> keys = {"a", "ab", "abc", "abcdefgh", "abcdefghi", "b", Euc("かめら"), Euc("カメラx")};
    for (auto& a : keys)
        for (auto& b : keys) {
            uint64_t pa = IndexKeyPrefix(a.data(), a.size(), CJString::kEuc);
            uint64_t pb = IndexKeyPrefix(b.data(), b.size(), CJString::kEuc);
            int c = CompareIndexKey(a.data(), a.size(), b.data(), b.size(), 0);
            if (pa < pb) {
                EXPECT_LT(c, 0) << a << " " << b;
            }
            if (pa > pb) {
                EXPECT_GT(c, 0) << a << " " << b;
            }
        }
}

TEST(IndexKeyTest, DetectsTheEncoding) {
    std::string euc = ReadFile(Fixture("small.euc.edict"));
    std::string sjis = ReadFile(Fixture("small.sjis.edict"));
    EXPECT_EQ(DetectDictEncoding(euc.data(), euc.size()), CJString::kEuc);
    EXPECT_EQ(DetectDictEncoding(sjis.data(), sjis.size()), CJString::kSjis);
    EXPECT_EQ(DetectDictEncoding("plain", 5), CJString::kEuc);
}

// The guess, taken in one piece or read in pieces, against its plain
// definition: count the bytes that start no character in each encoding,
// Shift-JIS when it has fewer. Samples mix long runs of EUC-JP characters
// (where the guess skips ahead), ASCII, Shift-JIS pairs, stray and cut bytes;
// each is then padded to either side of a tie, so that a count off by one
// in either encoding changes a verdict.
TEST(IndexKeyTest, TheEncodingGuessCountsAsItsDefinition) {
    auto isEuc = [](unsigned char c) { return c >= 0xA1 && c <= 0xFE; };
    auto counts = [&](const std::string& s) {
        const size_t n = s.size();
        auto at = [&](size_t i) { return (unsigned char)s[i]; };
        size_t badEuc = 0, badSjis = 0;
        for (size_t i = 0; i < n;) {
            unsigned char c = at(i);
            if (c < 0x80) { ++i; continue; }
            if (c == 0x8F && i + 2 < n && isEuc(at(i + 1)) && isEuc(at(i + 2))) { i += 3; continue; }
            if (c == 0x8E && i + 1 < n && at(i + 1) >= 0xA1 && at(i + 1) <= 0xDF) { i += 2; continue; }
            if (isEuc(c) && i + 1 < n && isEuc(at(i + 1))) { i += 2; continue; }
            if (i + 1 < n) ++badEuc;
            ++i;
        }
        for (size_t i = 0; i < n;) {
            unsigned char c = at(i);
            if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) { ++i; continue; }
            bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
            unsigned char d = i + 1 < n ? at(i + 1) : 0;
            if (lead && i + 1 < n && ((d >= 0x40 && d <= 0x7E) || (d >= 0x80 && d <= 0xFC))) { i += 2; continue; }
            if (i + 1 < n) ++badSjis;
            ++i;
        }
        return std::pair<size_t, size_t>(badEuc, badSjis);
    };
    auto guesses = [](const std::string& s) {
        const int whole = DetectDictEncoding(s.data(), s.size());
        const int pieces = DetectDictEncoding(s.size(), [&](size_t offset, size_t length, char* out) {
            if (offset + length > s.size()) return false;
            std::memcpy(out, s.data() + offset, length);
            return true;
        });
        return whole == pieces ? whole : -2;
    };
    auto repeat = [](const char* piece, size_t times) {
        std::string out;
        for (size_t i = 0; i < times; ++i) out += piece;
        return out;
    };
    // Between line ends, each "\xA1\xFD" is one more bad byte in Shift-JIS
    // only, each "\x8E\x40" one more in EUC-JP only.
    const std::string pieces[] = {std::string(40, '\xA4'), std::string(33, '\xB0'), "\xA4\xA2", "abc def ",
                                  std::string(20, 'x'), "\x8F\xB0\xA1", "\x8E\xB1", "\x82\xA0", "\x93\xFA",
                                  "\xFF", "\x8F", "\x8E", "\xA4", "\x81", "\xE0\x40", "\n"};
    // Long stretches of ASCII and A1-FE only, with runs of both parities
    // across the 64-byte steps, and now and then a byte of another kind.
    const std::string clean[] = {std::string(40, '\xA4'), std::string(33, '\xB0'), std::string(65, '\xC1'),
                                 std::string(63, '\xC1'), std::string(128, '\xDE'), "\xA4\xA2", "\xA4",
                                 "\xB0\xB0\xB0", "abc def ", std::string(20, 'x'), std::string(64, 'y'), "\n",
                                 "\xA4\n", "\xA4\xA2\xA4", "\x8E\xB1", "\xFF"};
    uint32_t x = 7;
    for (int k = 0; k < 1000; ++k) {   // up to some 30 KB: several pieces of the read form
        std::string s;
        x = x * 1103515245u + 12345u;
        const int n = int((x >> 16) % 3000);
        const bool mostlyClean = k % 2 == 1;
        for (int i = 0; i < n; ++i) {
            x = x * 1103515245u + 12345u;
            const uint32_t r = (x >> 16) % 1000;
            if (mostlyClean)
                s += clean[r < 990 ? r % 14 : 14 + r % 2];
            else
                s += pieces[r % (sizeof pieces / sizeof pieces[0])];
        }
        s += "\n";
        auto [euc, sjis] = counts(s);
        std::string sjisWins, tie;
        if (euc > sjis) {
            sjisWins = s + repeat("\xA1\xFD", euc - sjis - 1) + "\n";
            tie = s + repeat("\xA1\xFD", euc - sjis) + "\n";
        } else {
            sjisWins = s + repeat("\x8E\x40", sjis - euc + 1) + "\n";
            tie = s + repeat("\x8E\x40", sjis - euc) + "\n";
        }
        ASSERT_EQ(counts(sjisWins).first, counts(sjisWins).second + 1) << k;
        ASSERT_EQ(guesses(sjisWins), CJString::kSjis) << k;
        ASSERT_EQ(guesses(tie), CJString::kEuc) << k;
    }
    // A read that fails is said so.
    EXPECT_EQ(DetectDictEncoding(100000, [](size_t, size_t, char*) { return false; }), -1);
}

// ---- a straightforward generator to compare with -----------------------------

struct NaiveLess {
    bool operator()(const std::pair<std::string, uint32_t>& a, const std::pair<std::string, uint32_t>& b) const {
        int c = CompareIndexKey(a.first.c_str(), b.first.c_str(), 0);
        return c != 0 ? c < 0 : a.second < b.second;
    }
};
using NaiveSet = std::set<std::pair<std::string, uint32_t>, NaiveLess>;

void NaiveIndexLine(const std::string& line, uint32_t p, const EdictIndexOptions& o, NaiveSet& set) {
    const size_t npos = std::string::npos;
    if (line.size() <= 2) return;
    size_t s = line.find(' ');
    if (s == npos) s = line.size();
    for (size_t i = 0; i < s; i += 2)
        if (s - i > 1) set.insert({line.substr(i, s - i), p + i});
    size_t r = line.find('[');
    r = r == npos ? 0 : r + 1;
    size_t e = line.find(']', r);
    if (e == npos) e = r;
    if (e - r > 1) {
        set.insert({line.substr(r, e - r), p + r});
        if (o.readingAllChars)
            for (size_t j = r + 2; j < e - 1; j += 2) set.insert({line.substr(j, e - j), p + j});
    }
    size_t g = line.find('/');
    if (g == npos) return;
    const std::string seps = ",;/()<>{}-_\"'=%.0123456789? ";
    size_t start = line.find_first_not_of('/', g + 1);
    size_t end = start == npos ? npos : line.find('/', start);
    while (start != npos && end != npos) {
        while (line[start] == '(') {
            size_t c = line.find(')', start);
            if (c == npos || c >= end) break;
            start = line.find_first_not_of(' ', c + 1);
        }
        std::string gloss = line.substr(start, end - start);
        if (gloss.size() > 2) set.insert({gloss, p + start});
        for (size_t w = line.find_first_not_of(seps, start); w != npos;) {
            size_t we = line.find_first_of(seps, w);
            if (we == npos) we = line.size();
            std::string word = line.substr(w, we - w);
            if (word.size() > 2 && word != gloss) set.insert({word, p + w});
            w = line.find_first_not_of(seps, we);
        }
        if (o.translationsAllChars)
            for (size_t k = start + 1; k < end - 1; ++k) set.insert({line.substr(k, end - k), p + k});
        start = end + 1;
        end = line.find('/', start);
    }
}

// The file's own first line ("？？？？ /EDICT, ...") gets no keys.
bool NaiveIsHeader(const std::string& line) {
    std::string head = Utf8(line.substr(0, line.find(' ')));
    bool marks = false;
    for (const std::string mark : {"？", "?"})
        for (size_t at; (at = head.find(mark)) != std::string::npos; marks = true) head.erase(at, mark.size());
    for (size_t at; (at = head.find("　")) != std::string::npos;) head.erase(at, 3);
    return marks && head.empty();
}

std::vector<uint32_t> NaiveIndex(const std::string& text, const EdictIndexOptions& o) {
    NaiveSet set;
    uint32_t p = 1;
    for (size_t at = 0; at < text.size();) {
        size_t lf = text.find('\n', at);
        size_t end = lf == std::string::npos ? text.size() : lf;
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (p != 1 || !NaiveIsHeader(line)) NaiveIndexLine(line, p, o, set);
        p += uint32_t(end - at + 1);
        at = end + 1;
    }
    std::vector<uint32_t> v;
    for (auto& kv : set) v.push_back(kv.second);
    return v;
}

std::vector<uint32_t> Build(const std::string& text, const EdictIndexOptions& o = {}) {
    std::vector<uint32_t> entries;
    EXPECT_TRUE(CEdictIndexGenerator::BuildEntries(text, o, entries));
    return entries;
}

TEST(EdictIndexTest, SameEntriesAsTheStraightforwardGenerator) {
    std::string text = ReadFile(Fixture("small.euc.edict"));
    text += Euc("ＸＹ-ＺＺ [えっくす] /odd-length headword/\r\n") + "a [b] /{brace}x/\n" + "ab\n";
    for (int mode = 0; mode < 4; ++mode) {
        EdictIndexOptions o;
        o.readingAllChars = mode & 1;
        o.translationsAllChars = mode & 2;
        EXPECT_EQ(Build(text, o), NaiveIndex(text, o)) << "options " << mode;
    }
}

TEST(EdictIndexTest, RealDictionaryAgreesWithTheStraightforwardGenerator) {
    if (!HaveRealEdict()) GTEST_SKIP() << "no edict file installed";
    std::string text = ReadFile(RealEdict());
    // The first 20000 lines, and the lines with JIS X 0212 characters.
    size_t at = 0;
    for (int n = 0; n < 20000 && at != std::string::npos; ++n) at = text.find('\n', at + 1);
    std::string part = text.substr(0, at + 1);
    for (size_t x = text.find('\x8f'); x != std::string::npos; x = text.find('\x8f', x + 1)) {
        size_t b = text.rfind('\n', x) + 1, e = text.find('\n', x);
        part += text.substr(b, e - b + 1);
        x = e;
    }
    EXPECT_EQ(Build(part), NaiveIndex(part, {}));
}

TEST(EdictIndexTest, TheFileHeaderGetsNoKeys) {
    const std::string header = Euc("　？？？？ /EDICT, EDICT_SUB(P), EDICT2 Japanese-English Electronic "
                                   "Dictionary Files/Created: 2021-02-03/\n");
    const std::string entry = Euc("辞書 [じしょ] /(n) dictionary/(P)/\n");
    struct Case { std::string text; size_t firstKey; };
    const Case cases[] = {
        {header + entry, header.size() + 1},   // nothing on the header
        {entry + header, 1},                   // the same line further down is a line like any other
        {"??? /EDICT file/\n" + entry, 18},    // ASCII question marks
        {entry, 1},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> entries = Build(c.text);
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(*std::min_element(entries.begin(), entries.end()), c.firstKey) << Utf8(c.text);
        EXPECT_EQ(entries, NaiveIndex(c.text, {})) << Utf8(c.text);
    }
    // Shift-JIS: the same header in that encoding.
    const std::string sjis = Utf8ToCodePage(Utf8(header + entry), 932);
    std::vector<uint32_t> entries;
    ASSERT_TRUE(CEdictIndexGenerator::BuildEntries(sjis, {}, entries, nullptr, 0, CJString::kSjis));
    ASSERT_FALSE(entries.empty());
    EXPECT_GT(*std::min_element(entries.begin(), entries.end()), Utf8ToCodePage(Utf8(header), 932).size());
}

TEST(EdictIndexTest, KeysOfOneLine) {
    // Headword, its two-byte ending, reading and gloss: four entries.
    std::string line = Euc("日本 [にほん] /rice/") + "\n";
    std::vector<uint32_t> e = Build(line);
    ASSERT_EQ(e.size(), 4u);
    std::set<uint32_t> positions(e.begin(), e.end());
    EXPECT_EQ(positions, (std::set<uint32_t>{1, 3, 7, 16}));   // 日本, 本, にほん, rice

    // A line of length L moves the next line's position on by L + 1.
    std::string two = "ab [cd] /xyz/\nef [gh] /uvw/\n";
    std::vector<uint32_t> t = Build(two);
    EXPECT_NE(std::find(t.begin(), t.end(), 15u), t.end());   // "ef" at 14 + 1

    // Short words, digits and separators are no keys; a hyphenated word
    // gives both parts; a word equal to its gloss is stored once.
    auto keys = [](const std::string& l) {
        std::vector<EdictKey> out;
        CollectEdictLineKeys(l.data(), l.size(), 1, {}, out);
        std::set<std::string> texts;
        for (auto& k : out) texts.insert(l.substr(k.position - 1, k.length));
        return texts;
    };
    EXPECT_EQ(keys("x /to a of 123/self-esteem/"),
              (std::set<std::string>{"to a of 123", "self-esteem", "self", "esteem"}));
    // Leading tags are skipped for the gloss, but tag words of later glosses
    // are words of the earlier gloss's scan.
    EXPECT_EQ(keys("x /(n) word/(vulg) rude/"),
              (std::set<std::string>{"word", "vulg", "rude"}));
    EXPECT_TRUE(keys("ab").empty());
}

TEST(EdictIndexTest, LongLineKeysCostWorkLinearInItsWords) {
    // 16,000 glosses on one line: each word of the line is looked at a
    // bounded number of times, not once per gloss before it.
    struct Case { const char* name; std::string gloss; } cases[] = {
        {"same gloss", "dog/"}, {"two words", "big dog/"}, {"tagged", "(n) dog cat/"}};
    for (const Case& c : cases) {
        std::string line = "x [y] /";
        for (int i = 0; i < 16000; ++i) line += c.gloss;
        size_t words = 0;
        for (size_t i = 0; i < line.size(); ++i)
            if (std::isalpha((unsigned char)line[i]) && (i == 0 || !std::isalpha((unsigned char)line[i - 1]))) ++words;
        EdictKeyWork work;
        std::vector<EdictKey> out;
        CollectEdictLineKeys(line.data(), line.size(), 1, {}, out, &work);
        EXPECT_LE(work.wordsVisited, 2 * words) << c.name;
        EXPECT_FALSE(out.empty()) << c.name;
    }
}

TEST(EdictIndexTest, EqualKeysByPositionAndCaseTogether) {
    std::string text = "b1 /Rice/\nb2 /rice/\nb3 /RICE cake/\n";
    std::vector<uint32_t> e = Build(text);
    // rice (b1 at 5), rice (b2 at 15), rice cake (b3 gloss 25) and its word RICE (25, same
    // position but a different key), cake ...
    std::vector<std::string> order;
    for (uint32_t v : e) order.push_back(text.substr(v - 1, 4));
    std::vector<std::string> expected = {"b1 /", "b2 /", "b3 /", "cake", "Rice", "rice", "RICE", "RICE"};
    EXPECT_EQ(order, expected);
}

// ---- files, prompts and failures ------------------------------------------

TEST(EdictIndexTest, GenerateWritesTheFileAndReportsTheCount) {
    ScopedUi<> ui;
    TempDir dir;
    EdictIndexRequest request;
    request.dictPath = Fixture("small.euc.edict");
    request.indexPath = dir / "sub/small.jdx";   // folders are made as needed
    CountingProgress progress;
    std::vector<std::string> statuses;
    std::string last = RunEdictIndexGeneration(request, progress,
                                               [&](const std::string& s) { statuses.push_back(s); });
    std::string bytes = ReadFile(request.indexPath);
    EXPECT_EQ(last, "SUCCESS: " + std::to_string(bytes.size() / 4) + " positions written to " + request.indexPath);
    EXPECT_EQ(statuses.front(), "Collecting Data...");
    EXPECT_EQ(statuses[1], "Writing index file...");
    EXPECT_EQ(IndexEntries(bytes), NaiveIndex(ReadFile(request.dictPath), {}));
    EXPECT_TRUE(ui->boxes.empty());

    // An existing index: the question; No changes nothing.
    ui->answers = {ui::IdNo};
    WriteFile(request.indexPath, "old!");
    EXPECT_EQ(RunEdictIndexGeneration(request, progress), "");
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "The file " + request.indexPath + " will be overwritten.\nProceed?");
    EXPECT_EQ(ui->boxes[0].caption, "Overwriting index file");
    EXPECT_EQ(ReadFile(request.indexPath), "old!");
}

TEST(EdictIndexTest, StopAndWriteFailureKeepTheOldIndex) {
    ScopedUi<> ui;
    TempDir dir;
    std::string dict = dir / "dict";
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "w" + std::to_string(i) + " [r] /gloss number " + std::to_string(i) + "/\n";
    WriteFile(dict, text);

    EdictIndexRequest request;
    request.dictPath = dict;
    request.indexPath = dir / "dict.jdx";
    WriteFile(request.indexPath, "old!");
    CountingProgress stopping;
    stopping.stopAfter = 2;
    EXPECT_EQ(RunEdictIndexGeneration(request, stopping), "Stopped.");
    EXPECT_EQ(ReadFile(request.indexPath), "old!");

    // The index cannot be written: the message names the file and the
    // reason; no success, nothing left behind.
    request.indexPath = dir / "dict/x.jdx";   // "dict" is a file, not a folder
    CountingProgress progress;
    EXPECT_EQ(RunEdictIndexGeneration(request, progress), "Writing index file...");
    ASSERT_FALSE(ui->boxes.empty());
    EXPECT_EQ(ui->boxes.back().text, "can't handle file(s)\n" + request.indexPath + ": " + dict + " is not a folder");
    EXPECT_EQ(ui->boxes.back().caption, "ERROR");
    CEdictIndexGenerator g;
    EXPECT_EQ(g.Generate(dict, request.indexPath, {}, progress), CEdictIndexGenerator::kCannotWrite);

    // A missing dictionary.
    ui->boxes.clear();
    request.dictPath = dir / "missing";
    EXPECT_EQ(RunEdictIndexGeneration(request, progress), "");
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "can't handle edict file\n" + request.dictPath + ": No such file or directory");

    // A folder where the dictionary should be.
    ui->boxes.clear();
    request.dictPath = dir.Path();
    EXPECT_EQ(RunEdictIndexGeneration(request, progress), "");
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text.rfind("can't handle edict file\n" + request.dictPath + ": ", 0), 0u)
        << ui->boxes[0].text;
    EXPECT_GT(ui->boxes[0].text.size(), ("can't handle edict file\n" + request.dictPath + ": ").size());
}

TEST(EdictIndexTest, LineEndCheck) {
    ScopedUi<> ui;
    TempDir dir;
    WriteFile(dir / "lf", "a [b] /c/\nd [e] /f/\n");
    WriteFile(dir / "one", "a [b] /c/");
    WriteFile(dir / "crlf", "a [b] /c/\r\nd [e] /f/\r\nlast");
    std::string path = dir / "lf";
    EXPECT_TRUE(CheckEdictLineEnds(path));
    path = dir / "one";
    EXPECT_TRUE(CheckEdictLineEnds(path));
    EXPECT_TRUE(ui->boxes.empty());

    path = dir / "crlf";
    ui->answers = {ui::IdNo};
    EXPECT_FALSE(CheckEdictLineEnds(path));
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, "Convert dictionary");
    EXPECT_EQ(ui->boxes[0].text,
              "The format of the selected dictionary file is not\nwell suited for indexed searches. An "
              "improved copy\nwill be generated, with the extension '.new'\n\nDo you want to generate "
              "and use this copy now?");
    ui->answers = {ui::IdYes};
    EXPECT_TRUE(CheckEdictLineEnds(path));
    EXPECT_EQ(path, dir / "crlf.new");
    EXPECT_EQ(ReadFile(path), "a [b] /c/\nd [e] /f/\nlast");

    // The copy cannot be written (a folder holds its name): the box names it
    // with the reason, and the dictionary stays the one chosen.
    ui->boxes.clear();
    ::mkdir((dir / "sub").c_str(), 0755);
    WriteFile(dir / "sub/crlf", "a [b] /c/\r\n");
    ::mkdir((dir / "sub/crlf.new").c_str(), 0755);
    path = dir / "sub/crlf";
    ui->answers = {ui::IdYes};
    EXPECT_FALSE(CheckEdictLineEnds(path));
    EXPECT_EQ(path, dir / "sub/crlf");
    ASSERT_EQ(ui->boxes.size(), 2u);
    EXPECT_EQ(ui->boxes[1].caption, "ERROR");
    EXPECT_EQ(ui->boxes[1].text.rfind("can't handle file(s)\n" + dir / "sub/crlf.new" + ": ", 0), 0u)
        << ui->boxes[1].text;

    // Positions count the real bytes, so an index of the CR LF file is right too.
    std::string crlf = ReadFile(dir / "crlf");
    EXPECT_EQ(Build(crlf), NaiveIndex(crlf, {}));
}

}  // namespace

namespace {

// Bytes of every kind, in line-like pieces, from a fixed seed.
std::string Garbage(size_t size, bool withNul) {
    const char pieces[] = {' ', '/', '[', ']', '(', ')', ',', '\r', '\n', 'a', 'B', '\xA4', '\xA5', '\x8F', '\xB0', '\x83'};
    std::string s;
    uint32_t x = 12345;
    while (s.size() < size) {
        x = x * 1103515245u + 12345u;
        unsigned r = (x >> 16) & 0x7FFF;
        if (r % 3 == 0) s.push_back(pieces[r % sizeof pieces]);
        else s.push_back(char(r & 0xFF));
        if (!withNul && s.back() == '\0') s.back() = 'z';
    }
    return s;
}

TEST(EdictIndexTest, GarbageInput) {
    std::string text = Garbage(200000, false);
    std::vector<uint32_t> entries;
    EXPECT_TRUE(CEdictIndexGenerator::BuildEntries(text, {}, entries, nullptr, 0, CJString::kEuc));
    EXPECT_EQ(entries, NaiveIndex(text, {}));
    EdictIndexOptions all;
    all.readingAllChars = all.translationsAllChars = true;
    EXPECT_TRUE(CEdictIndexGenerator::BuildEntries(Garbage(100000, true), all, entries));
    EXPECT_TRUE(CEdictIndexGenerator::BuildEntries(Garbage(50000, false), all, entries, nullptr, 0, CJString::kSjis));
}

}  // namespace
