/*
 * Keeps the language records in memory so a dialog can edit them before they are written back.
 * Fill reads records 1 to count through the tools object into a list of names, kept in record
 * order, and into a map keyed by name; Add and Remove change both, so the two stay in step. Record
 * looks names up by exact bytes, while Find and CheckNewName also match names without regard to
 * letter case. WriteAll writes only the map, so its byte order of names, not the list order,
 * decides the record numbers. ResetLanguages clears the stored sections and refills both.
 */
#include "lang/SelectLanguageModel.h"

#include <algorithm>

#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "lang/NameText.h"
#include "lang/StringUtil.h"
#include "lang/TextWalk.h"
#include "platform/Services.h"

namespace {
// One row of the table that LanguageIdName searches: an identifier and the name returned for it.
struct LangIdName { int id; const char* name; };
// The language identifiers with their English names (keyboard layouts).
const LangIdName kLangIds[] = {
    {0x0000, "Language Neutral"}, {0x007F, "LOCALE_INVARIANT"}, {0x0400, "User Default Language"},
    {0x0800, "System Default Language"}, {0x0436, "Afrikaans"}, {0x041C, "Albanian"},
    {0x0401, "Arabic (Saudi Arabia)"}, {0x0801, "Arabic (Iraq)"}, {0x0C01, "Arabic (Egypt)"},
    {0x1001, "Arabic (Libya)"}, {0x1401, "Arabic (Algeria)"}, {0x1801, "Arabic (Morocco)"},
    {0x1C01, "Arabic (Tunisia)"}, {0x2001, "Arabic (Oman)"}, {0x2401, "Arabic (Yemen)"},
    {0x2801, "Arabic (Syria)"}, {0x2C01, "Arabic (Jordan)"}, {0x3001, "Arabic (Lebanon)"},
    {0x3401, "Arabic (Kuwait)"}, {0x3801, "Arabic (U.A.E.)"}, {0x3C01, "Arabic (Bahrain)"},
    {0x4001, "Arabic (Qatar)"}, {0x042B, "Armenian"}, {0x042C, "Azeri (Latin)"}, {0x082C, "Azeri (Cyrillic)"},
    {0x042D, "Basque"}, {0x0423, "Belarusian"}, {0x0402, "Bulgarian"}, {0x0455, "Burmese"}, {0x0403, "Catalan"},
    {0x0404, "Chinese (Taiwan)"}, {0x0804, "Chinese (PRC)"}, {0x0C04, "Chinese (Hong Kong SAR, PRC)"},
    {0x1004, "Chinese (Singapore)"}, {0x1404, "Chinese (Macao SAR)"}, {0x041A, "Croatian"}, {0x0405, "Czech"},
    {0x0406, "Danish"}, {0x0465, "Divehi"}, {0x0413, "Dutch (Netherlands)"}, {0x0813, "Dutch (Belgium)"},
    {0x0409, "English (United States)"}, {0x0809, "English (United Kingdom)"}, {0x0C09, "English (Australian)"},
    {0x1009, "English (Canadian)"}, {0x1409, "English (New Zealand)"}, {0x1809, "English (Ireland)"},
    {0x1C09, "English (South Africa)"}, {0x2009, "English (Jamaica)"}, {0x2409, "English (Caribbean)"},
    {0x2809, "English (Belize)"}, {0x2C09, "English (Trinidad)"}, {0x3009, "English (Zimbabwe)"},
    {0x3409, "English (Philippines)"}, {0x0425, "Estonian"}, {0x0438, "Faeroese"}, {0x0429, "Farsi"},
    {0x040B, "Finnish"}, {0x040C, "French (Standard)"}, {0x080C, "French (Belgian)"},
    {0x0C0C, "French (Canadian)"}, {0x100C, "French (Switzerland)"}, {0x140C, "French (Luxembourg)"},
    {0x180C, "French (Monaco)"}, {0x0456, "Galician"}, {0x0437, "Georgian"}, {0x0407, "German (Standard)"},
    {0x0807, "German (Switzerland)"}, {0x0C07, "German (Austria)"}, {0x1007, "German (Luxembourg)"},
    {0x1407, "German (Liechtenstein)"}, {0x0408, "Greek"}, {0x0447, "Gujarati"}, {0x040D, "Hebrew"},
    {0x0439, "Hindi"}, {0x040E, "Hungarian"}, {0x040F, "Icelandic"}, {0x0421, "Indonesian"},
    {0x0410, "Italian (Standard)"}, {0x0810, "Italian (Switzerland)"}, {0x0411, "Japanese"},
    {0x044B, "Kannada"}, {0x0457, "Konkani"}, {0x0412, "Korean"}, {0x0812, "Korean (Johab)"},
    {0x0440, "Kyrgyz"}, {0x0426, "Latvian"}, {0x0427, "Lithuanian"}, {0x0827, "Lithuanian (Classic)"},
    {0x042F, "FYRO Macedonian"}, {0x043E, "Malay (Malaysian)"}, {0x083E, "Malay (Brunei Darussalam)"},
    {0x044E, "Marathi"}, {0x0450, "Mongolian"}, {0x0414, "Norwegian (Bokmal)"}, {0x0814, "Norwegian (Nynorsk)"},
    {0x0415, "Polish"}, {0x0416, "Portuguese (Brazil)"}, {0x0816, "Portuguese (Portugal)"}, {0x0446, "Punjabi"},
    {0x0418, "Romanian"}, {0x0419, "Russian"}, {0x044F, "Sanskrit"}, {0x0C1A, "Serbian (Cyrillic)"},
    {0x081A, "Serbian (Latin)"}, {0x041B, "Slovak"}, {0x0424, "Slovenian"},
    {0x040A, "Spanish (Traditional Sort)"}, {0x080A, "Spanish (Mexican)"}, {0x0C0A, "Spanish (Modern Sort)"},
    {0x100A, "Spanish (Guatemala)"}, {0x140A, "Spanish (Costa Rica)"}, {0x180A, "Spanish (Panama)"},
    {0x1C0A, "Spanish (Dominican Republic)"}, {0x200A, "Spanish (Venezuela)"}, {0x240A, "Spanish (Colombia)"},
    {0x280A, "Spanish (Peru)"}, {0x2C0A, "Spanish (Argentina)"}, {0x300A, "Spanish (Ecuador)"},
    {0x340A, "Spanish (Chile)"}, {0x380A, "Spanish (Uruguay)"}, {0x3C0A, "Spanish (Paraguay)"},
    {0x400A, "Spanish (Bolivia)"}, {0x440A, "Spanish (El Salvador)"}, {0x480A, "Spanish (Honduras)"},
    {0x4C0A, "Spanish (Nicaragua)"}, {0x500A, "Spanish (Puerto Rico)"}, {0x0430, "Sutu"},
    {0x0441, "Swahili (Kenya)"}, {0x041D, "Swedish"}, {0x081D, "Swedish (Finland)"}, {0x045A, "Syriac"},
    {0x0449, "Tamil"}, {0x0444, "Tatar (Tatarstan)"}, {0x044A, "Telugu"}, {0x041E, "Thai"}, {0x041F, "Turkish"},
    {0x0422, "Ukrainian"}, {0x0420, "Urdu (Pakistan)"}, {0x0820, "Urdu (India)"}, {0x0443, "Uzbek (Latin)"},
    {0x0843, "Uzbek (Cyrillic)"}, {0x042A, "Vietnamese"},
};
}  // namespace

// A linear search of the table on the low 16 bits only; for example, 0x04090409 is masked to
// 0x0409 and gives "English (United States)".
std::string LanguageIdName(int langId) {
    for (auto& r : kLangIds)
        if (r.id == (langId & 0xFFFF)) return r.name;
    return "";
}

// A Unicode choice (charset 100) keeps the stored script. Any other choice gives 101, which Fill
// later turns into the font's own charset when the record is read back.
unsigned ScriptAfterFontChoice(const FontSpec& chosen, unsigned storedScript) {
    return chosen.charset == 100 ? storedScript : 101u;
}

void CSelectLanguageModel::Fill() {
    names_.clear();
    records_.clear();
    int count = tools_.GetLanguageCount();
    for (int n = 1; n <= count; ++n) {
        std::string name;
        LanguageRecord r;
        // Starts at 101, so a value of 101 after the read makes the record's script come from its
        // font's charset.
        unsigned ansi = 101;
        tools_.ReadLanguage(n, name, r.font, r.keyboard, ansi);
        r.ansiCharset = ansi == 101 ? r.font.charset : int(ansi);
        // Skips empty names and exact repeats, so the first record with a name wins. A dropped
        // repeat is not written again, because WriteAll writes only the map.
        if (name.empty() || records_.count(name)) continue;
        names_.push_back(name);
        records_[name] = r;
    }
}

// The exact pass runs first so an exact entry beats an earlier one that differs only in case. With
// the list ["english", "English"], Find("English") gives 1.
int CSelectLanguageModel::Find(const std::string& name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return int(i);
    for (size_t i = 0; i < names_.size(); ++i)
        if (NamesEqualIgnoringCase(names_[i], name)) return int(i);
    return -1;
}

// Returns null when the name has no exact match. The pointer stays valid until Remove, Fill or
// ResetLanguages erases that entry.
LanguageRecord* CSelectLanguageModel::Record(const std::string& name) {
    auto it = records_.find(name);
    return it == records_.end() ? nullptr : &it->second;
}

const LanguageRecord* CSelectLanguageModel::Record(const std::string& name) const {
    auto it = records_.find(name);
    return it == records_.end() ? nullptr : &it->second;
}

std::string CSelectLanguageModel::CheckNewName(const std::string& name) const {
    if (name.empty()) return "Invalid language name";
    // A "|" would split the stored record into wrong fields.
    // Names are held in the code page of names: only a '|' that starts a
    // character is one ("ポ" in Shift-JIS ends in the byte 7C).
    if (CTextWalk(0).FindChar(name, '|') != std::string::npos) return "Invalid language name";
    // Compared without regard to case, so "english" is refused while "English" is listed, even
    // though the map would keep them apart.
    for (auto& n : names_)
        if (NamesEqualIgnoringCase(n, name)) return "language is already in the list";
    return "";
}

// Takes the name as given, without the checks that CheckNewName makes.
void CSelectLanguageModel::Add(const std::string& name, const std::string& copyFrom) {
    LanguageRecord r;
    // The source record is copyFrom if it exists, then "English" by exact name, and otherwise a
    // record with defaults.
    if (auto* from = Record(copyFrom)) r = *from;
    else if (auto* en = Record("English")) r = *en;
    else {
        r.font.face = "Arial";
        // Heights are kept in tenths of a point, so 140 is shown by FontText as 14.
        r.font.heightTenths = 140;
    }
    names_.push_back(name);
    records_[name] = r;
}

// Matches exact bytes only; an unlisted name leaves both containers unchanged.
void CSelectLanguageModel::Remove(const std::string& name) {
    auto it = std::find(names_.begin(), names_.end(), name);
    if (it == names_.end()) return;
    names_.erase(it);
    records_.erase(name);
}

bool CSelectLanguageModel::IsPredefined(const std::string& name) const { return tools_.IsPredefinedLanguage(name); }

bool CSelectLanguageModel::IsUnicode(const std::string& name) const {
    auto* r = Record(name);
    return r && r->font.charset == 100;
}

std::string CSelectLanguageModel::FontText(const std::string& name) const {
    auto* r = Record(name);
    if (!r) return "";
    // Integer division drops the tenths: a height of 145 and a weight of 700 give "Arial 14, b".
    std::string s = r->font.face + " " + std::to_string(r->font.heightTenths / 10);
    if (r->font.weight > 400) s += ", b";
    if (r->font.italic) s += ", i";
    return s;
}

std::string CSelectLanguageModel::ScriptText(const std::string& name) const {
    auto* r = Record(name);
    if (!r) return "";
    if (r->font.charset == 100) return "Unicode";
    // A null display name still gives "Ansi - " with nothing after it.
    const char* display = GetCharsetDisplayName(r->font.charset);
    return std::string("Ansi - ") + (display ? display : "");
}

// ansiCharset takes the chosen charset before any switch to Unicode, so the script survives. A
// language that is not predefined, chosen with charset 204, ends with font charset 100 and
// ansiCharset 204; chosen with 128, it keeps 128 for both.
void CSelectLanguageModel::ApplyChosenFont(const std::string& name, const FontSpec& chosen) {
    auto* r = Record(name);
    if (!r) return;
    const int script = chosen.charset;
    r->font = chosen;
    r->ansiCharset = script;
    if (IsPredefined(name)) return;
    bool unicode = !(script == 0 || script == 128 || script == 129 || script == 134 || script == 136);
    r->font.charset = unicode ? 100 : script;
}

// When the charset is 100, ansiCharset keeps its old value, so switching to Unicode does not lose
// the script.
void CSelectLanguageModel::ApplyAdvanced(const std::string& name, const FontSpec& font) {
    auto* r = Record(name);
    if (!r) return;
    r->font = font;
    if (font.charset != 100) r->ansiCharset = font.charset;
}

// The count comes from the map, and records are numbered from 1 in byte order of the names. Names
// that differ only in case are written as separate records.
void CSelectLanguageModel::WriteAll() const {
    tools_.SetLanguageCount(int(records_.size()));
    int n = 1;
    for (auto& [name, r] : records_)  // std::map orders by bytes
        tools_.WriteLanguage(n++, name, r.font, r.keyboard, unsigned(r.ansiCharset));
}

// The order matters: the sections are deleted first, then the predefined languages are added back,
// then Fill rereads them. Any edits not yet written are lost.
void CSelectLanguageModel::ResetLanguages() {
    GetProfile().DeleteSection("Languages");
    GetProfile().DeleteSection("Codepages");
    tools_.AddMissingPredefinedLanguages();
    Fill();
}

// A missing record, or a keyboard identifier with no name in the table, shows "<undefined>".
std::string CSelectLanguageModel::KeyboardText(const std::string& name) const {
    const LanguageRecord* r = Record(name);
    std::string kb = r ? LanguageIdName(r->keyboard) : "";
    return kb.empty() ? "<undefined>" : kb;
}
