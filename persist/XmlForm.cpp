#include "persist/XmlForm.h"
#include "platform/BoxDefaults.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "lang/LanguageTools.h"
#include "lang/NameText.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Skill.h"
#include "model/Stack.h"
#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "persist/PersistText.h"
#include "platform/Services.h"
#include "platform/Utf8.h"

const char* const kOpeningVerifyTitle = "Opening document: Verify Attribute names and languages";
const char* const kReadLossCaption = "Open document";

std::string ReadLossText(const std::string& path, int i, const std::string& attributeName, int storedCharset,
                         const std::string& character, const std::string& storedAs) {
    const char* name = GetCharsetDisplayName(storedCharset);
    std::string where;
    if (*name == 0)
        where = "the character set " + std::to_string(storedCharset) +
                ", which names no code page of this installation (it would be read as code page " +
                std::to_string(ResolveCodePage(0)) + ")";
    else
        where = "the character set " + std::to_string(storedCharset) + " (" + name + ", code page " +
                std::to_string(ResolveCodePage(CodePageOfCharset(storedCharset))) +
                "), which cannot hold all of its texts";
    // A character is shown as it is; bytes that are no UTF-8 (a file in
    // another encoding than it declares) are named by their numbers, so that
    // the question is always text the box can show.
    std::string first = "\"" + character + "\"";
    if (character.empty() || !IsValidUtf8(character)) {
        first = character.size() == 1 ? "the byte" : "the bytes";
        for (unsigned char c : character) {
            char hex[8];
            std::snprintf(hex, sizeof hex, " 0x%02X", c);
            first += hex;
        }
        if (character.empty()) first = "a character";
    }
    return QuotedForBox(path) + "\n\nAttribute No. " + std::to_string(i + 1) + " (" + QuotedForBox(NameToUtf8(attributeName)) +
           ") is stored with " + where + ".\nRead, each character it lacks is stored as a like character or \"?\" "
           "(the first is " + first + ", stored as \"" + storedAs + "\"), and saving writes that into the file.\n\n"
           "Open the file anyway? No stops opening it and leaves the file as it is.";
}

namespace {

const char* const kModeElements[6] = {"RepeatAdvisor", "RefreshDate", "SuccessRatio",
                                      "FailureCount", "SuccessCount", "DefinedOrder"};
const int kModeIds[6] = {104, 101, 102, 103, 105, 106};
constexpr size_t kMaxLessons = 100000;

class CancelVerifier : public IAttributeVerifier {
public:
    bool Verify(const std::string&, CDocumentData&, AttributeVerification&) override { return false; }
};

// ---- numbers as a standard input stream reads them -------------------------

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Leading white space, an optional sign, decimal digits; 0 when there is no
// number; values beyond the range are clamped.
long long LeadingNumber(const char* s, long long lo, long long hi, bool wrapNegative = false) {
    while (IsSpace(*s)) ++s;
    bool neg = false;
    if (*s == '+' || *s == '-') neg = *s++ == '-';
    if (*s < '0' || *s > '9') return 0;
    unsigned long long v = 0;
    bool over = false;
    for (; *s >= '0' && *s <= '9'; ++s) {
        if (v > (ULLONG_MAX - 9) / 10) over = true;
        else v = v * 10 + unsigned(*s - '0');
    }
    if (wrapNegative) {   // unsigned extraction: "-1" wraps around
        if (over || v > (unsigned long long)hi) return hi;
        return neg ? (long long)((unsigned long long)hi + 1 - v) % (hi + 1) : (long long)v;
    }
    if (neg) {
        // The magnitude of lo itself has no positive counterpart: it is lo.
        if (over || v >= (unsigned long long)(-(lo + 1)) + 1) return lo;
        return -(long long)v;
    }
    if (over || v > (unsigned long long)hi) return hi;
    return (long long)v;
}

int IntAttr(CXmlAttrMap& m, const char* name) {
    auto it = m.find(name);
    return it == m.end() ? 0 : int(LeadingNumber(it->second.text.c_str(), INT_MIN, INT_MAX));
}
int FlagAttr(CXmlAttrMap& m, const char* name) { return IntAttr(m, name) != 0 ? 1 : 0; }
std::string& TextAttr(CXmlAttrMap& m, const char* name) { return m[name].text; }

// A code page stored where a character set belongs (older files) becomes
// the character set of that code page.
int CharsetFromStoredValue(int v) {
    if (v <= 255) return v;
    switch (v) {
    case 932: return 128;
    case 936: return 134;
    case 949: return 129;
    case 950: return 136;
    case 874: return 222;
    case 1250: return 238;
    case 1251: return 204;
    case 1252: return 0;
    case 1253: return 161;
    case 1254: return 162;
    case 1255: return 177;
    case 1256: return 178;
    case 1257: return 186;
    case 1258: return 163;
    case 65001: return 100;
    default: return 0;
    }
}

// ---- writer -----------------------------------------------------------------

// codePage: the attribute's code page as set (0 for the ANSI code page),
// resolved: that page resolved once for the whole document.
void SetCardText(CXmlDocument& xml, const char* name, const std::string& text, int codePage, int resolved,
                 int charset) {
    bool ascii = resolved != 65000;
    for (size_t i = 0; ascii && i < text.size(); ++i) ascii = static_cast<unsigned char>(text[i]) < 0x80;
    if (ascii) {
        xml.SetAttributeUtf8(name, text.c_str());
        return;
    }
    if (!IsCodePageAvailable(resolved))
        throw CodePageError("the texts of attribute " + std::string(name + 1) + ": " +
                            CodePageUnavailableReason(codePage, charset));
    xml.SetAttribute(name, AttributeTextToUtf16(text, resolved));
}

void SetLongAttribute(CXmlDocument& xml, const char* name, long long v) {
    xml.SetAttributeUtf8(name, std::to_string(v).c_str());
}

// ---- reader -----------------------------------------------------------------

struct ReaderState {
    explicit ReaderState(CDocumentData& d) : doc(d) {}
    CDocumentData& doc;
    bool namePending = false;
    // Whether the file said how attribute i's texts are encoded (its
    // "AttrFontCharset", or a language this installation defines).
    bool charsetGiven[4] = {false, false, false, false};
    // The file being read (named in the question below) and the attributes
    // whose loss of characters the user has accepted.
    std::string path;
    bool lossAccepted[4] = {false, false, false, false};
    // Code pages of the attributes' character sets, looked up again only
    // when a character set changes.
    // The code pages are settings (the settings store looks at its file on
    // every read): resolved once, not for each card.
    int charsets[4] = {-1, -1, -1, -1};
    int codePages[4] = {0, 0, 0, 0};
    int resolved[4] = {0, 0, 0, 0};
    int CodePage(int i) {
        Update(i);
        return codePages[i];
    }
    int ResolvedCodePage(int i) {
        Update(i);
        return resolved[i];
    }
    void Update(int i) {
        const int cs = doc.GetAttributeCharset(i);
        if (cs != charsets[i]) {
            charsets[i] = cs;
            codePages[i] = AttributeCodePage(cs);
            resolved[i] = ResolveCodePage(codePages[i]);
        }
    }
};

void VerifyAtFirstLesson(ReaderState& st) {
    CDocumentData& doc = st.doc;
    if (!doc.IsXmlCheckPending()) return;
    // Once per read, whatever the outcome: later lessons must not repeat it.
    doc.SetXmlCheckPending(false);
    auto tools = GetLanguageTools();
    bool mismatch = false, undefined = false;
    for (int i = 0; i < 4; ++i) {
        const std::string lang = doc.GetAttributeLanguage(i);
        if (tools->GetLanguageCharset(lang) != doc.GetAttributeCharset(i)) mismatch = true;
        if (!tools->IsLanguageListed(lang)) undefined = true;
    }
    if (!mismatch && !undefined && !GetUi().IsShiftDown()) return;
    AttributeVerification v;
    for (int i = 0; i < 4; ++i) {
        v.names[i] = doc.GetAttributeName(i);
        v.languages[i] = doc.GetAttributeLanguage(i);
    }
    const AttributeVerification before = v;
    GetAttributeVerifier().Verify(kOpeningVerifyTitle, doc, v);
    tools = GetLanguageTools();
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
        changed = changed || v.languages[i] != before.languages[i] || v.names[i] != before.names[i];
        doc.SetAttributeLanguage(i, v.languages[i]);
        // The cards are decoded in the character set the file gives; a new
        // language is offered a conversion once the document is open. Only
        // texts whose encoding the file does not tell take the language's.
        if (!st.charsetGiven[i] && tools->IsLanguageListed(v.languages[i]))
            doc.SetAttributeCharset(i, tools->GetLanguageCharset(v.languages[i]));
    }
    doc.SetAttrNames(v.names[0], v.names[1], v.names[2], v.names[3]);
    if (changed) doc.SetModified(true);
}

// A card text the attribute's code page cannot hold exactly would be read
// with a like character or "?" in place of its characters, and written back
// so by the next save: the user decides before the read goes on. No ends it.
void AskBeforeLosingCharacters(ReaderState& st, int i, std::string_view utf8, bool held, int codePage) {
    if (st.lossAccepted[i] || held) return;
    const std::string character = FirstUnstorableCharacter(std::string(utf8), codePage);
    const std::string text = ReadLossText(st.path, i, st.doc.GetAttributeName(i), st.doc.GetAttributeCharset(i),
                                          character, StoredFormOf(character, codePage));
    if (GetUi().MessageBox(text, kReadLossCaption, ui::YesNo | ui::DefaultNo, ui::Warning) != ui::IdYes)
        throw ReadDeclinedError("the user stopped reading " + st.path);
    st.lossAccepted[i] = true;
}

void ReadCard(ReaderState& st, XmlNode node) {
    CDocumentData& doc = st.doc;
    CStack* stack = doc.GetReaderStack();
    if (!stack) return;   // a card outside a level element is skipped
    // Owned here until the stack takes it: a read the user stops ends here.
    auto entry = std::make_unique<CEntry>(nullptr, 0, 0);
    unsigned id = 0;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const char* n = a.name();
        if (n[0] == 'A' && n[1] >= '1' && n[1] <= '4' && n[2] == 0) {
            int i = n[1] - '1';
            const int codePage = st.ResolvedCodePage(i);
            std::string text;
            // Up to a NUL; the conversion tells whether the text reads back
            // as itself (no second conversion).
            std::string_view value = a.value();
            value = value.substr(0, value.find('\0'));
            bool held = false;
            try {
                text = AttributeTextFromUtf8Held(value, codePage, &held);
            } catch (const CodePageError& e) {
                throw CodePageError(std::string(e.what()) + ": " +
                                    CodePageUnavailableReason(st.CodePage(i), doc.GetAttributeCharset(i)));
            }
            AskBeforeLosingCharacters(st, i, value, held, codePage);
            entry->SetAttr(i, std::move(text));
        } else if (std::strcmp(n, "TIM") == 0) {
            entry->SetRefreshDate(ClampStoredDate(LeadingNumber(a.value(), LLONG_MIN, LLONG_MAX)));
        } else if (std::strcmp(n, "KNO") == 0) {
            entry->SetKnownCount(ClampStoredCount(LeadingNumber(a.value(), INT_MIN, INT_MAX)));
        } else if (std::strcmp(n, "UNK") == 0) {
            entry->SetUnknownCount(ClampStoredCount(LeadingNumber(a.value(), INT_MIN, INT_MAX)));
        } else if (std::strcmp(n, "ID") == 0) {
            id = unsigned(LeadingNumber(a.value(), 0, UINT_MAX, true));
        }
    }
    entry->SetId(int(id));
    doc.RaiseEntryIdCounter(id);
    // Appended in file order; the refresh after the read sorts every stack
    // stably by the current colour mode, which gives the order that inserting
    // one by one would give.
    stack->InsertEntry(entry.release(), true);
}

void ReadModeAttributes(CDocumentData& doc, int id, CXmlAttrMap& m) {
    CColorMode* mode = doc.GetColorModeSet().GetMode(id);
    mode->SetBandColor(101, ColorRef(IntAttr(m, "CL")));
    mode->SetBandColor(102, ColorRef(IntAttr(m, "CR")));
    mode->SetBandColor(103, ColorRef(IntAttr(m, "CI")));
    mode->SetBandColor(104, ColorRef(IntAttr(m, "CH")));
    mode->SetUntestedFirst(uint8_t(FlagAttr(m, "UTF")));
    mode->SetHilUsed(uint8_t(FlagAttr(m, "HL")));
    mode->SetIniUsed(uint8_t(FlagAttr(m, "IN")));
    mode->SetHiLin(ClampStoredCount(IntAttr(m, "HLT")));
    if (id == 104) {
        auto& ra = doc.GetColorModeSet().RepeatAdvisor();
        ra.SetGroup(IntAttr(m, "RAT"));
        int r[5];
        for (int i = 0; i < 5; ++i) r[i] = ClampStoredDays(IntAttr(m, ("RAV" + std::to_string(i)).c_str()));
        ra.SetReserves(r);
    } else if (id == 101) {
        doc.GetColorModeSet().RefreshDate().SetRelativeDate(uint8_t(FlagAttr(m, "RD")));
    }
}

void ReadNode(ReaderState& st, XmlNode node) {
    CDocumentData& doc = st.doc;
    if (node.type() == pugi::node_element && std::strcmp(node.name(), "Card") == 0 && !st.namePending) {
        ReadCard(st, node);
        return;
    }
    CXmlAttrMap m;
    for (int i = 0; i < 4; ++i) m["A" + std::to_string(i + 1)].charset = doc.GetAttributeCharset(i);
    std::string name;
    CXmlDocument::ReadElement(node, name, m);

    if (st.namePending) {
        st.namePending = false;
        auto it = m.find("-->");
        const std::string text = it == m.end() ? std::string() : it->second.text;
        // Without a lesson the text names the document; the document keeps
        // the title its file name gives it.
        if (CLesson* lesson = doc.GetReaderLesson()) lesson->SetName(text, false);
    }

    if (name == "ver") return;
    if (name == "Name") {
        st.namePending = true;
    } else if (name == "AttrName") {
        doc.SetAttrNames(TextAttr(m, "N1"), TextAttr(m, "N2"), TextAttr(m, "N3"), TextAttr(m, "N4"));
    } else if (name == "AttrLang") {
        // The character sets follow the languages this installation defines
        // (until "AttrFontCharset" gives the file's own): a file without them
        // is neither decoded in nor compared with the character sets of the
        // language current when the document object was made.
        auto tools = GetLanguageTools();
        for (int i = 0; i < 4; ++i) {
            const std::string language = TextAttr(m, ("L" + std::to_string(i + 1)).c_str());
            doc.SetAttributeLanguage(i, language);
            if (tools->IsLanguageListed(language)) {
                doc.SetAttributeCharset(i, tools->GetLanguageCharset(language));
                st.charsetGiven[i] = true;
            }
        }
    } else if (name == "AttrFontCodePage" || name == "AttrFontCharset") {
        for (int i = 0; i < 4; ++i) {
            doc.SetAttributeCharset(i, CharsetFromStoredValue(IntAttr(m, ("FC" + std::to_string(i + 1)).c_str())));
            st.charsetGiven[i] = true;
        }
    } else if (name == "TestOrder") {
        for (int i = 0; i < 4; ++i) doc.SetTestOrder(i, IntAttr(m, ("O" + std::to_string(i + 1)).c_str()));
        doc.SetDisplayTestAttrSorted(IntAttr(m, "S") != 0);
    } else if (name == "LearnOrder") {
        for (int i = 0; i < 4; ++i) doc.SetLearnOrder(i, IntAttr(m, ("L" + std::to_string(i + 1)).c_str()));
        doc.SetDisplayLearnAttrSorted(IntAttr(m, "S") != 0);
    } else if (name == "LeitnerSystem") {
        doc.SetLeitnerSystem(FlagAttr(m, "LS"));
    } else if (name == "TestAutoSize" || name == "LearnAutoSize") {
        // Values the options cannot show keep the default.
        for (int i = 0; i < 4; ++i) {
            const char* key = i == 0 ? "S1" : i == 1 ? "S2" : i == 2 ? "S3" : "S4";
            if (m.find(key) == m.end()) continue;
            const int v = IntAttr(m, key);
            if (v < 0 || v > 4) continue;
            if (name == "TestAutoSize") doc.SetTestAutoSize(i, v);
            else doc.SetLearnAutoSize(i, v);
        }
    } else if (name == "LocalStack") {
        const int n = IntAttr(m, "N");
        if (n >= 1 && n <= 100) doc.SetLocalStackSize(n);
        const int fa = IntAttr(m, "FA");
        if (m.find("FA") != m.end() && (fa == 0 || fa == 1)) doc.SetLocalStackAutoSize(fa);
    } else if (name == "MatchList") {
        const int n = IntAttr(m, "N");
        if (n >= 1 && n <= 100) doc.SetMatchListSize(n);
    } else if (name == "CurrentColorMode") {
        int cm = IntAttr(m, "CM");
        if (cm >= 0 && cm <= 5) doc.SetCurrentColorMode(kModeIds[cm], false);
    } else if (name == "Skill") {
        doc.GetSkills().push_back(new CSkill(TextAttr(m, "Name"), IntAttr(m, "A1"), IntAttr(m, "A2"),
                                             IntAttr(m, "A3"), IntAttr(m, "A4"), FlagAttr(m, "Sort") != 0));
    } else if (name == "Lesson") {
        // Far beyond any real document; each lesson costs five stacks, so a
        // file of empty lesson elements must not exhaust the memory.
        if (doc.GetLessons().size() >= kMaxLessons) throw std::length_error("too many lessons");
        CLesson* lesson = doc.NewLesson();
        doc.SetReaderCursor(lesson, nullptr);
        VerifyAtFirstLesson(st);
    } else if (name.compare(0, 5, "Level") == 0) {
        CLesson* lesson = doc.GetReaderLesson();
        CStack* stack = nullptr;
        if (lesson && name.size() >= 6 && name[5] >= '1' && name[5] <= '5') stack = lesson->GetStack(name[5] - '0');
        doc.SetReaderCursor(lesson, stack);
    } else if (name == "Card") {
        ReadCard(st, node);
    } else {
        for (int k = 0; k < 6; ++k)
            if (name == kModeElements[k]) ReadModeAttributes(doc, kModeIds[k], m);
    }
}

}  // namespace

template <> std::shared_ptr<IAttributeVerifier> MakeDefaultService<IAttributeVerifier>() {
    return std::make_shared<CancelVerifier>();
}

void BuildXmlTree(const CDocumentData& doc, CXmlDocument& xml) { BuildXmlTree(doc, xml, doc.GetTitle(false)); }

void BuildXmlTree(const CDocumentData& doc, CXmlDocument& xml, const std::string& name) {
    xml.BeginElement(kRootElement);
    xml.BeginElement("Header");
    xml.AddTextElement("ver", "#Memora file format v2.0");
    xml.AddTextElementUtf8("Name", name);  // titles and file names are UTF-8 already

    xml.BeginElement("AttrName");
    for (int i = 0; i < 4; ++i) xml.SetAttribute("N" + std::to_string(i + 1), doc.GetAttributeName(i));
    xml.EndElement();
    xml.BeginElement("AttrLang");
    for (int i = 0; i < 4; ++i) xml.SetAttribute("L" + std::to_string(i + 1), doc.GetAttributeLanguage(i));
    xml.EndElement();

    FontSpec fonts[4];
    auto tools = GetLanguageTools();
    for (int i = 0; i < 4; ++i) tools->GetLanguageInfo(doc.GetAttributeLanguage(i), fonts[i]);
    xml.BeginElement("AttrFont");
    for (int i = 0; i < 4; ++i) xml.SetAttribute("F" + std::to_string(i + 1), fonts[i].face);
    xml.EndElement();
    xml.BeginElement("AttrFontSize");
    for (int i = 0; i < 4; ++i) xml.SetAttribute("FS" + std::to_string(i + 1), fonts[i].heightTenths);
    xml.EndElement();
    // The character set the card texts are encoded in (that of the
    // attribute's language unless the document keeps another one).
    xml.BeginElement("AttrFontCharset");
    for (int i = 0; i < 4; ++i) xml.SetAttribute("FC" + std::to_string(i + 1), doc.GetAttributeCharset(i));
    xml.EndElement();

    xml.BeginElement("TestOrder");
    for (int i = 0; i < 4; ++i) xml.SetAttribute("O" + std::to_string(i + 1), doc.GetTestOrder(i));
    xml.SetAttribute("S", doc.GetDisplayTestAttrSorted());
    xml.EndElement();
    xml.BeginElement("LearnOrder");
    for (int i = 0; i < 4; ++i) xml.SetAttribute("L" + std::to_string(i + 1), doc.GetLearnOrder(i));
    xml.SetAttribute("S", doc.GetDisplayLearnAttrSorted());
    xml.EndElement();
    xml.BeginElement("LeitnerSystem");
    xml.SetAttribute("LS", doc.GetLeitnerSystem());
    xml.EndElement();
    // The text sizes and list sizes of the training windows, so that what the
    // file options set survives a save.
    xml.BeginElement("TestAutoSize");
    for (int i = 0; i < 4; ++i) xml.SetAttribute("S" + std::to_string(i + 1), doc.GetTestAutoSize(i));
    xml.EndElement();
    xml.BeginElement("LearnAutoSize");
    for (int i = 0; i < 4; ++i) xml.SetAttribute("S" + std::to_string(i + 1), doc.GetLearnAutoSize(i));
    xml.EndElement();
    xml.BeginElement("LocalStack");
    xml.SetAttribute("N", doc.GetLocalStackSize());
    xml.SetAttribute("FA", doc.GetLocalStackAutoSize());
    xml.EndElement();
    xml.BeginElement("MatchList");
    xml.SetAttribute("N", doc.GetMatchListSize());
    xml.EndElement();

    const CColorModeSet& set = doc.GetColorModeSetConst();
    xml.BeginElement("ColorModes");
    for (int k = 0; k < 6; ++k) {
        const CColorMode* mode = set.GetModeConst(kModeIds[k]);
        xml.BeginElement(kModeElements[k]);
        xml.SetAttribute("CL", int(mode->GetBandColor(101)));
        xml.SetAttribute("CR", int(mode->GetBandColor(102)));
        xml.SetAttribute("CI", int(mode->GetBandColor(103)));
        xml.SetAttribute("CH", int(mode->GetBandColor(104)));
        xml.SetAttribute("UTF", int(uint8_t(mode->GetUntestedFirst())));
        xml.SetAttribute("HL", int(uint8_t(mode->GetHilUsed())));
        xml.SetAttribute("IN", int(uint8_t(mode->GetIniUsed())));
        // The threshold itself, whether or not highlighting is on, so that it
        // survives a save (the reader stores "HLT" as the threshold).
        xml.SetAttribute("HLT", mode->GetHiLin());
        if (kModeIds[k] == 104) {
            const auto& ra = set.RepeatAdvisor();
            xml.SetAttribute("RAT", ra.GetGroup());
            int r[5];
            ra.GetReserves(r);
            for (int i = 0; i < 5; ++i) xml.SetAttribute("RAV" + std::to_string(i), r[i]);
        } else if (kModeIds[k] == 101) {
            xml.SetAttribute("RD", int(uint8_t(set.RefreshDate().GetRelativeDate())));
        }
        xml.EndElement();
    }
    xml.EndElement();

    int cm = 1;
    for (int k = 0; k < 6; ++k)
        if (doc.GetCurrentColorModeId() == kModeIds[k]) cm = k;
    xml.BeginElement("CurrentColorMode");
    xml.SetAttribute("CM", cm);
    xml.EndElement();

    for (const CSkill* s : doc.GetSkills()) {
        xml.BeginElement("Skill");
        xml.SetAttribute("Name", s->GetDisplayText());
        for (int i = 0; i < 4; ++i) xml.SetAttribute("A" + std::to_string(i + 1), s->GetOrder(i));
        xml.SetAttribute("Sort", s->GetSort() ? 1 : 0);
        xml.EndElement();
    }
    xml.EndElement();   // Header

    // The code pages are settings: resolved once, not for each card.
    int cps[4], resolved[4];
    for (int i = 0; i < 4; ++i) {
        cps[i] = AttributeCodePage(doc.GetAttributeCharset(i));
        resolved[i] = ResolveCodePage(cps[i]);
    }
    for (const CLesson* lesson : doc.GetLessons()) {
        xml.BeginElement("Lesson");
        xml.AddTextElement("Name", lesson->GetName());
        for (const CStack* stack : lesson->GetStacks()) {
            xml.BeginElement("Level" + std::to_string(stack->GetLevel()));
            for (const CEntry* e : stack->GetEntries()) {
                xml.BeginElement("Card");
                SetCardText(xml, "A1", e->GetAttr1(), cps[0], resolved[0], doc.GetAttributeCharset(0));
                SetCardText(xml, "A2", e->GetAttr2(), cps[1], resolved[1], doc.GetAttributeCharset(1));
                SetCardText(xml, "A3", e->GetAttr3(), cps[2], resolved[2], doc.GetAttributeCharset(2));
                SetCardText(xml, "A4", e->GetAttr4(), cps[3], resolved[3], doc.GetAttributeCharset(3));
                SetLongAttribute(xml, "TIM", e->GetRefreshDate());
                xml.SetAttribute("KNO", e->GetKnownCount());
                xml.SetAttribute("UNK", e->GetUnknownCount());
                xml.SetAttribute("ID", e->GetId());
                xml.EndElement();
            }
            xml.EndElement();
        }
        xml.EndElement();
    }
    xml.EndElement();   // MemorA
}

namespace {
// The title a document gets from the file it is written to: its name before
// the first ".".
std::string TitleOfFile(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    return file.substr(0, file.find('.'));
}
}  // namespace

bool WriteXml(const CDocumentData& doc, CXmlDocument& xml, const std::string& path) {
    try {
        if (path.empty())
            BuildXmlTree(doc, xml);
        else
            BuildXmlTree(doc, xml, TitleOfFile(path));
        return true;
    } catch (const CodePageError& e) {
        // What cannot be converted, and the setting to correct.
        GetUi().MessageBox("Save Failure\n\n" + QuotedForBox(path) + "\n" + e.what(), "Memora", ui::OK);
        return false;
    } catch (...) {
        GetUi().MessageBox("Save Failure", "Memora", ui::OK);
        return false;
    }
}

struct XmlReaderState {
    ReaderState st;
};

CXmlPieceReader::CXmlPieceReader(CDocumentData& doc, const std::string& path)
    : state_(new XmlReaderState{ReaderState{doc}}) {
    state_->st.path = path;
    doc.SetReaderCursor(nullptr, nullptr);
    doc.SetXmlCheckPending(true);
}

CXmlPieceReader::~CXmlPieceReader() = default;

void CXmlPieceReader::ReadNode(XmlNode node) { ::ReadNode(state_->st, node); }

void CXmlPieceReader::ReadSubtree(XmlNode top) {
    // Depth-first in document order, without recursion.
    for (XmlNode c = top;;) {
        ::ReadNode(state_->st, c);
        if (c.first_child()) {
            c = c.first_child();
            continue;
        }
        while (c != top && !c.next_sibling()) c = c.parent();
        if (c == top) return;
        c = c.next_sibling();
    }
}

namespace {
size_t g_lineScanBytes = 0;
}  // namespace

size_t LastContainerLineScanBytes() { return g_lineScanBytes; }

bool ReadContainerXml(CDocumentData& doc, const uint8_t* data, size_t size, ContainerStatus& status,
                      std::string* xmlReason, const std::string& path) {
    g_lineScanBytes = 0;
    char* text = nullptr;
    size_t length = 0;
    status = UnpackContainerUtf8(data, size, std::malloc, std::free, text, length);
    if (status != ContainerStatus::Ok) return false;
    std::unique_ptr<char, void (*)(void*)> hold(text, std::free);
    // A text the parser refuses: the container is sound, its XML is not.
    auto refuse = [&](const CXmlDocument& xml, size_t start) {
        status = ContainerStatus::BadXml;
        if (xmlReason)
            *xmlReason = XmlProblemReason(xml.LastParseProblem(), size_t(std::count(text, text + start, '\n')));
        return false;
    };
    // Groups of about this much text: their trees stay in the cache, and the
    // memory of one serves the next.
    constexpr size_t kGroupBytes = 64 * 1024;
    XmlPlainSplit split;
    CXmlDocument xml;
    if (!SplitPlainXml(text, length, kGroupBytes, split)) {
        // With its NUL byte, as the parser's own copy of a text ends.
        if (!xml.LoadUtf8InPlace(text, length + 1, false)) return refuse(xml, 0);
        return ReadXmlTree(doc, xml.GetCurrentParent(), path);
    }
    // The root element alone: its start tag closed at once.
    std::string root(text + split.rootStart, split.rootTagEnd - split.rootStart);
    root += "</" + split.rootName + ">";
    if (!xml.LoadUtf8InPlace(&root[0], root.size(), false)) return refuse(xml, split.rootStart);
    CXmlPieceReader reader(doc, path);
    reader.ReadNode(xml.GetCurrentParent());
    reader.ReadNode(xml.GetCurrentParent().first_child());
    // Lines are counted once, forward from group to group: a group's own
    // lines before the parser writes into it, those between groups (white
    // space the parser never sees) on the way.
    size_t counted = 0, lines = 0;
    auto countTo = [&](size_t end) {
        lines += size_t(std::count(text + counted, text + end, '\n'));
        g_lineScanBytes += end - counted;
        counted = end;
    };
    for (const auto& group : split.groups) {
        countTo(group.first);
        const size_t linesBefore = lines;
        countTo(group.second);
        if (!xml.LoadUtf8InPlace(text + group.first, group.second - group.first, true)) {
            status = ContainerStatus::BadXml;
            if (xmlReason) *xmlReason = XmlProblemReason(xml.LastParseProblem(), linesBefore);
            return false;
        }
        for (XmlNode c = xml.GetCurrentParent().first_child(); c; c = c.next_sibling()) reader.ReadSubtree(c);
    }
    return true;
}

bool ReadXmlTree(CDocumentData& doc, XmlNode root, const std::string& path) {
    if (!root) throw std::invalid_argument("no XML node to read");
    doc.SetReaderCursor(nullptr, nullptr);
    doc.SetXmlCheckPending(true);
    ReaderState st{doc};
    st.path = path;
    ReadNode(st, root);
    const bool any = bool(root.first_child());
    // Depth-first in document order, without recursion (deep nesting in a
    // hostile file must not exhaust the stack). A node whose subtree has been
    // read is taken out of the tree: its memory serves the entries read after
    // it, so the tree and the entries are not held at once.
    for (XmlNode c = root.first_child(); c;) {
        ReadNode(st, c);
        if (c.first_child()) {
            c = c.first_child();
            continue;
        }
        // c is read and has no children left: remove it and the ancestors it
        // leaves empty, up to the next node to read.
        while (c != root) {
            XmlNode parent = c.parent(), next = c.next_sibling();
            parent.remove_child(c);
            if (next) {
                c = next;
                break;
            }
            c = parent;
        }
        if (c == root) break;
    }
    return any;
}
