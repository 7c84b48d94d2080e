#include "persist/TextFormat.h"
#include "platform/BoxDefaults.h"

#include <algorithm>
#include <cctype>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "lang/LanguageTools.h"
#include "lang/NameText.h"
#include "lang/VynParameter.h"
#include "persist/PersistText.h"
#include "platform/Product.h"
#include "platform/Services.h"

const char* const kLegacyNotSpecified = "<not specified>";

namespace {

const char* const kBanner10 = "#Memora file format v1.0";
const char* const kBanner11 = "#Memora file format v1.1";
const char* const kBanner20 = "#Memora file format v2.0";

// Bounds that keep a hostile file from growing without end; far above any
// real document.
constexpr size_t kMaxSkills = 10000;
constexpr size_t kMaxLessons = 100000;

// Reading primitives over a standard stream, in the classic locale.
class LegacyReader {
public:
    // text: what the stream reads, for the line of a bad number.
    LegacyReader(std::istream& in, const std::string& text) : in_(in), text_(text) {}

    std::istream& Stream() { return in_; }
    bool Good() const { return in_.good(); }

    void SkipWs() {
        if (in_.good()) in_ >> std::ws;
    }
    // Next character after skipping white space equals c (nothing consumed).
    bool NextIsAfterWs(char c) {
        SkipWs();
        return in_.good() && in_.peek() == std::char_traits<char>::to_int_type(c);
    }
    bool NextIs(char c) { return in_.good() && in_.peek() == std::char_traits<char>::to_int_type(c); }
    bool Word(std::string& w) { return bool(in_ >> w); }
    bool Char(char& c) { return bool(in_ >> c); }
    bool RawByte(char& c) { return bool(in_.get(c)); }
    template <class T>
    bool Number(T& v) {
        T t{};
        if (in_ >> t) {
            v = t;
            return true;
        }
        return false;
    }
    // Every character up to the next c, which is consumed.
    bool TextEndedBy(std::string& out, char c) {
        out.clear();
        return bool(std::getline(in_, out, c));
    }

    // A number of a record: after white space, a number ending at white
    // space, a separator or the end of the text; with markerAfter, a single
    // character right after it is its record's marker and must end so. The
    // end of the text before any digit is a file cut short: false, and
    // nothing noted. Anything else that does not read is noted as the bad
    // number and leaves the stream failed, so the read ends there.
    template <class T>
    bool RecordNumber(T& v, bool markerAfter = false) {
        if (!in_.good()) return false;
        in_ >> std::ws;
        if (!in_.good()) return false;
        const std::streampos start = in_.tellg();
        T t{};
        if (in_ >> t) {
            int c = in_.peek();
            if (markerAfter && c != EofChar() && !EndsNumber(c)) {
                in_.get();
                c = in_.peek();
                in_.unget();
            }
            if (c == EofChar() || EndsNumber(c)) {
                in_.clear(in_.rdstate() & ~std::ios::failbit);
                v = t;
                return true;
            }
        }
        NoteBadNumber(start);
        return false;
    }
    bool Bad() const { return bad_.has_value(); }
    std::optional<LegacyBadNumber> TakeBad() { return std::move(bad_); }

private:
    static int EofChar() { return std::char_traits<char>::eof(); }
    static bool IsSeparator(int c) { return c == kLegacyFS || c == kLegacyGS || c == kLegacyRS; }
    static bool EndsNumber(int c) { return IsSeparator(c) || std::isspace(c & 0xFF); }

    void NoteBadNumber(std::streampos start) {
        if (!bad_) {
            size_t at = start == std::streampos(-1) ? text_.size() : std::min(text_.size(), size_t(start));
            size_t end = at;
            while (end < text_.size() && !EndsNumber(static_cast<unsigned char>(text_[end]))) ++end;
            LegacyBadNumber bad;
            bad.line = size_t(std::count(text_.begin(), text_.begin() + std::ptrdiff_t(at), '\n')) + 1;
            bad.text = text_.substr(at, end - at);
            bad_ = std::move(bad);
        }
        in_.setstate(std::ios::failbit);
    }

    std::istream& in_;
    const std::string& text_;
    std::optional<LegacyBadNumber> bad_;
};

bool ReadFour(LegacyReader& r, std::array<int, 4>& out) {
    std::array<int, 4> v = out;
    bool ok = true;
    for (int i = 0; i < 4; ++i) {
        if (!r.Number(v[i])) ok = false;
        r.SkipWs();
    }
    out = v;
    return ok;
}

// The font text after the face: "|height<sep>weight<sep>italic<sep>charset<sep>".
bool ReadFontRest(LegacyReader& r, int& charset) {
    char sep, italic, cs;
    int height = 0, weight = 0;
    if (!r.Char(sep) || !r.Number(height) || !r.Char(sep) || !r.Number(weight) || !r.Char(sep) ||
        !r.RawByte(italic) || !r.Char(sep) || !r.RawByte(cs) || !r.Char(sep))
        return false;
    charset = static_cast<unsigned char>(cs);
    return true;
}

// "face|height<sep>weight<sep>italic<sep>charset<sep>"; only the character
// set is used. The face name (at most 99 bytes) is dropped. It is held in
// the code page of its font, whose second bytes may be '|' (the face
// "HGP創英角ポップ体" in Shift-JIS holds 7C), so the face ends at the first
// '|' after which the rest of the font text reads.
bool ReadFontCharset(LegacyReader& r, int& charset) {
    constexpr size_t kMaxFace = 99;
    std::istream& in = r.Stream();
    if (!in.good()) return false;
    const std::streampos start = in.tellg();  // the text is held in memory
    if (start == std::streampos(-1)) return false;
    std::string head;
    int c;
    while (head.size() <= kMaxFace && (c = in.peek()) != std::char_traits<char>::eof()) {
        head += char(in.get());
    }
    std::vector<size_t> ends;
    for (size_t i = 0; i < head.size(); ++i)
        if (head[i] == '|') ends.push_back(i);
    if (ends.empty()) ends.push_back(std::min(head.size(), kMaxFace));
    for (size_t k = 0; k < ends.size(); ++k) {
        in.clear();
        in.seekg(start + std::streamoff(ends[k]));
        if (ReadFontRest(r, charset)) return true;
    }
    // None reads: the stream fails where the first end left it.
    in.clear();
    in.seekg(start + std::streamoff(ends.front()));
    ReadFontRest(r, charset);
    return false;
}

std::string LanguageOfCharset(int charset) {
    std::string name = GetLanguageTools()->FindLanguageByCharset(charset);
    return name.empty() ? std::string("<unnamed>") : name;
}

void ReadSkill(LegacyReader& r, LegacyDocument& doc) {
    LegacySkill s;
    VynValueDecorator(s.name).Read(r.Stream());   // throws on a missing quote
    for (int i = 0; i < 4; ++i) r.Number(s.order[i]);
    int sort = 0;
    if (r.Number(sort) && (sort == 0 || sort == 1)) s.sort = sort == 1;
    else r.Stream().setstate(std::ios::failbit);
    if (doc.skills.size() < kMaxSkills) doc.skills.push_back(std::move(s));
}

void ReadColorKey(const std::string& key, LegacyReader& r, LegacyDocument& doc) {
    CColorModeSet& set = doc.colorModes;
    unsigned u = 0;
    int v = 0;
    if (key == "NewColor") {
        if (r.Number(u)) set.GetMode(101)->SetBandColor(102, u);
    } else if (key == "OldColor") {
        if (r.Number(u)) set.GetMode(101)->SetBandColor(101, u);
    } else if (key == "OlderColor") {
        if (r.Number(u)) set.GetMode(101)->SetBandColor(104, u);
    } else if (key == "ColorPeriod") {
        if (r.Number(v)) set.GetMode(101)->SetHiLin(ClampStoredCount(v));
    } else if (key == "RepAdvLimits") {
        int lim[5];
        set.RepeatAdvisor().GetReserves(lim);
        for (int i = 0; i < 5; ++i) {
            r.Number(lim[i]);
            lim[i] = ClampStoredDays(lim[i]);
            r.SkipWs();
        }
        set.RepeatAdvisor().SetReserves(lim);
    } else if (key == "RepAdvGroup") {
        if (r.Number(v)) set.RepeatAdvisor().SetGroup(v);
    } else if (key == "RelativeDateDisplay") {
        bool b = false;
        if (r.Stream() >> b) set.RefreshDate().SetRelativeDate(b ? 1 : 0);
    } else {
        return;   // any other word is passed over
    }
    doc.colorModesTouched = true;
}

void ReadKey(const std::string& key, LegacyReader& r, LegacyDocument& doc) {
    auto four = [&](std::optional<std::array<int, 4>>& slot) {
        std::array<int, 4> v = slot.value_or(std::array<int, 4>{0, 0, 0, 0});
        ReadFour(r, v);
        slot = v;
    };
    auto one = [&](std::optional<int>& slot) {
        int v = 0;
        if (r.Number(v)) slot = v;
    };
    if (key == "TestOrder") four(doc.testOrder);
    else if (key == "LearnOrder") four(doc.learnOrder);
    else if (key == "TestAutoSize") four(doc.testAutoSize);
    else if (key == "LearnAutoSize") four(doc.learnAutoSize);
    else if (key == "DisplayTestAttrSorted") one(doc.displayTestAttrSorted);
    else if (key == "DisplayLearnAttrSorted") one(doc.displayLearnAttrSorted);
    else if (key == "AttrNames") {
        char sep;
        if (!r.Char(sep)) return;
        std::array<std::string, 4> names;
        for (auto& n : names)
            if (!r.TextEndedBy(n, kLegacyGS)) return;
        doc.attrNames = names;
    } else if (key == "LocalStackSize") one(doc.localStackSize);
    else if (key == "LocalStackFontAutoSize") one(doc.localStackFontAutoSize);
    else if (key == "MatchListSize") one(doc.matchListSize);
    else if (key == "Inst") {
        std::string w;
        r.Word(w);
    } else if (key.size() == 9 && key.compare(0, 4, "Attr") == 0 && key.compare(5, 4, "Font") == 0 &&
               key[4] >= '1' && key[4] <= '4') {
        int charset = 0;
        if (ReadFontCharset(r, charset)) doc.attrLanguages[key[4] - '1'] = LanguageOfCharset(charset);
    } else if (key.size() == 9 && key.compare(0, 4, "Attr") == 0 && key.compare(5, 4, "Lang") == 0 &&
               key[4] >= '1' && key[4] <= '4') {
        std::string name;
        VynValueDecorator(name).Read(r.Stream());   // throws on a missing quote
        doc.attrLanguages[key[4] - '1'] = name;
    } else if (key == "UnknownAction") one(doc.leitner);
    else if (key == "ColorMode") {
        int id = 0;
        if (r.Number(id)) {
            doc.colorModes.SetCurrentId(id);   // an unknown id throws
            doc.colorModesTouched = true;
        }
    } else if (key == "CMDES" || key == "CMDES2") {
        doc.colorModes.ReadLegacySettings(r.Stream(), key == "CMDES" ? 1 : 2);
        doc.colorModesTouched = true;
    } else if (key == "Skill") {
        ReadSkill(r, doc);
    } else {
        ReadColorKey(key, r, doc);
    }
}

void ReadEntry(LegacyReader& r, LegacyEntry& e) {
    for (auto& a : e.attr) {
        r.TextEndedBy(a, kLegacyRS);
        a = LegacyLineBreaksToCrLf(a);
    }
    long long date = 0;
    if (r.RecordNumber(date)) e.refreshDate = date;
    if (r.NextIs(kLegacyRS)) {
        char c;
        r.RawByte(c);
        r.RecordNumber(e.known);
        r.RecordNumber(e.unknown);
    }
}

void ReadStack(LegacyReader& r, int format, LegacyStack& s, int& entryCount) {
    char c;
    r.Char(c);   // GS
    r.RecordNumber(s.level, format == 2);
    if (format == 2) r.Char(c);   // a marker, not used
    while (r.NextIsAfterWs(kLegacyRS)) {
        r.RawByte(c);
        LegacyEntry e;
        ReadEntry(r, e);
        if (r.Bad()) break;   // the entry holding it is left out
        e.order = unsigned(entryCount + 1);
        s.entries.push_back(std::move(e));
        ++entryCount;
    }
}

// Levels outside 1..5 are placed in the nearest level and a level that
// occurs twice gets the entries of both records, so no entry is lost and
// every lesson ends with exactly the five stacks 1..5 (file order first).
void ReadLesson(LegacyReader& r, int format, LegacyLesson& lesson, int& entryCount) {
    char c;
    r.Char(c);   // FS
    r.TextEndedBy(lesson.name, kLegacyFS);
    while (r.NextIsAfterWs(kLegacyGS)) {
        LegacyStack s;
        ReadStack(r, format, s, entryCount);
        if (s.level < 1) s.level = 1;
        if (s.level > 5) s.level = 5;
        LegacyStack* same = nullptr;
        for (auto& have : lesson.stacks)
            if (have.level == s.level) same = &have;
        if (same) {
            for (auto& e : s.entries) same->entries.push_back(std::move(e));
        } else {
            lesson.stacks.push_back(std::move(s));
        }
        if (!r.Good()) break;
    }
    for (int level = 1; level <= 5; ++level) {
        bool have = false;
        for (auto& s : lesson.stacks) have = have || s.level == level;
        if (!have) {
            LegacyStack s;
            s.level = level;
            lesson.stacks.push_back(std::move(s));
        }
    }
}

LegacyParseResult ParseWithBanner(LegacyReader& r, LegacyDocument& doc) {
    std::getline(r.Stream(), doc.banner);
    if (doc.banner != kBanner10 && doc.banner != kBanner11 && doc.banner != kBanner20) {
        // The line as read, shown in the code page of names.
        GetUi().MessageBox(std::string("Can't open this file with format: <") + QuotedForBox(NameToUtf8(doc.banner)) + ">.\n" +
                               "Check for new version at " + GetProductSite(),
                           "File format error", ui::OK);
        return LegacyParseResult::BannerRefused;
    }
    doc.recordFormat = doc.banner == kBanner10 ? 1 : 2;
    std::string word;
    if (!r.Word(word)) return LegacyParseResult::Failed;
    r.SkipWs();
    while (word != "Data") {
        ReadKey(word, r, doc);
        // A key whose value could not be read leaves the stream failed; the
        // settings end there, and a file without "Data" is not a document.
        if (!r.Word(word)) return LegacyParseResult::Failed;
        r.SkipWs();
    }
    while (r.NextIsAfterWs(kLegacyFS)) {
        if (doc.lessons.size() >= kMaxLessons) return LegacyParseResult::Failed;
        LegacyLesson lesson;
        ReadLesson(r, doc.recordFormat, lesson, doc.entryCount);
        doc.lessons.push_back(std::move(lesson));
    }
    return LegacyParseResult::Ok;
}

LegacyParseResult ParseWithoutBanner(LegacyReader& r, LegacyDocument& doc) {
    while (r.NextIsAfterWs(kLegacyFS)) {
        if (doc.lessons.size() >= kMaxLessons) return LegacyParseResult::Failed;
        LegacyLesson lesson;
        ReadLesson(r, 1, lesson, doc.entryCount);
        doc.lessons.push_back(std::move(lesson));
    }
    // In name order (bytes); equal names keep their reading order, as
    // inserting each lesson after the last one not greater would.
    std::stable_sort(doc.lessons.begin(), doc.lessons.end(),
                     [](const LegacyLesson& a, const LegacyLesson& b) { return a.name < b.name; });
    // A file without a single lesson record is not a document of this form.
    if (doc.lessons.empty()) return LegacyParseResult::Failed;
    if (r.Good()) {
        unsigned c1 = 0, c2 = 0;
        if (r.RecordNumber(c1)) {
            doc.colorModes.GetMode(101)->SetBandColor(101, c1);
            doc.colorModesTouched = true;
        }
        if (r.RecordNumber(c2)) {
            doc.colorModes.GetMode(101)->SetBandColor(102, c2);
            doc.colorModesTouched = true;
        }
    }
    if (r.Good()) {
        std::array<int, 4> order = {1, 2, 3, 1};
        bool any = false;
        for (int i = 0; i < 4; ++i) {
            int v;
            if (r.RecordNumber(v)) {
                order[i] = v;
                any = true;
            }
        }
        if (any) doc.testOrder = order;
    }
    if (r.NextIsAfterWs(kLegacyGS)) {
        char c;
        r.Char(c);
        std::array<std::string, 4> names;
        bool ok = true;
        for (auto& n : names) ok = ok && r.TextEndedBy(n, kLegacyGS);
        if (ok) doc.attrNames = names;
    }
    return LegacyParseResult::Ok;
}

}  // namespace

std::string LegacyBadNumberReason(const LegacyBadNumber& bad) {
    return "Line " + std::to_string(bad.line) + ": \"" + QuotedForBox(NameToUtf8(bad.text)) +
           "\" is not a number. The entries before it are opened; the rest of the file is not.";
}

std::string LegacyTextModeBytes(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        out += bytes[i];
    }
    return out;
}

std::string LegacyLineBreaksToCrLf(const std::string& text) {
    if (text.find('\n') == std::string::npos) return text;
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

LegacyParseResult ParseLegacyText(const std::string& bytes, LegacyDocument& doc) {
    for (auto& l : doc.attrLanguages) l = kLegacyNotSpecified;
    const std::string text = LegacyTextModeBytes(bytes);
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    LegacyReader r(in, text);
    try {
        LegacyParseResult result;
        if (in.peek() == '#') {
            doc.hasBanner = true;
            result = ParseWithBanner(r, doc);
        } else {
            result = ParseWithoutBanner(r, doc);
        }
        if (result == LegacyParseResult::Ok) doc.badNumber = r.TakeBad();
        return result;
    } catch (const std::exception&) {
        // A broken quoted text or a colour mode the set does not hold.
        return LegacyParseResult::Failed;
    }
}
