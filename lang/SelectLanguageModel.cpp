#include "lang/SelectLanguageModel.h"

#include <algorithm>

#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "lang/StringUtil.h"
#include "platform/Services.h"

namespace {
struct LangIdName { int id; const char* name; };
// Language identifiers of common keyboard layouts.
const LangIdName kLangIds[] = {
    {0x0000, "Language Neutral"}, {0x007F, "LOCALE_INVARIANT"}, {0x0400, "User Default Language"},
    {0x0800, "System Default Language"}, {0x0436, "Afrikaans"}, {0x041C, "Albanian"},
    {0x0401, "Arabic (Saudi Arabia)"}, {0x0402, "Bulgarian"}, {0x0403, "Catalan"},
    {0x0404, "Chinese (Taiwan)"}, {0x0804, "Chinese (PRC)"}, {0x0C04, "Chinese (Hong Kong SAR, PRC)"},
    {0x1004, "Chinese (Singapore)"}, {0x1404, "Chinese (Macao SAR)"}, {0x041A, "Croatian"},
    {0x0405, "Czech"}, {0x0406, "Danish"}, {0x0413, "Dutch (Netherlands)"},
    {0x0409, "English (United States)"}, {0x0809, "English (United Kingdom)"}, {0x0425, "Estonian"},
    {0x040B, "Finnish"}, {0x040C, "French (Standard)"}, {0x0407, "German (Standard)"},
    {0x0408, "Greek"}, {0x040D, "Hebrew"}, {0x040E, "Hungarian"}, {0x0410, "Italian (Standard)"},
    {0x0411, "Japanese"}, {0x0412, "Korean"}, {0x0426, "Latvian"}, {0x0427, "Lithuanian"},
    {0x0414, "Norwegian (Bokmal)"}, {0x0415, "Polish"}, {0x0416, "Portuguese (Brazil)"},
    {0x0816, "Portuguese (Portugal)"}, {0x0418, "Romanian"}, {0x0419, "Russian"},
    {0x041B, "Slovak"}, {0x0424, "Slovenian"}, {0x0C0A, "Spanish (Modern Sort)"},
    {0x041D, "Swedish"}, {0x041E, "Thai"}, {0x041F, "Turkish"}, {0x0422, "Ukrainian"},
    {0x042A, "Vietnamese"},
};
}  // namespace

std::string LanguageIdName(int langId) {
    for (auto& r : kLangIds)
        if (r.id == (langId & 0xFFFF)) return r.name;
    return "";
}

void CSelectLanguageModel::Fill() {
    names_.clear();
    records_.clear();
    int count = tools_.GetLanguageCount();
    for (int n = 1; n <= count; ++n) {
        std::string name;
        LanguageRecord r;
        unsigned ansi = 101;
        tools_.ReadLanguage(n, name, r.font, r.keyboard, ansi);
        r.ansiCharset = ansi == 101 ? r.font.charset : int(ansi);
        if (name.empty() || records_.count(name)) continue;
        names_.push_back(name);
        records_[name] = r;
    }
}

int CSelectLanguageModel::Find(const std::string& name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return int(i);
    for (size_t i = 0; i < names_.size(); ++i)
        if (EqualsIgnoringAsciiCase(names_[i], name)) return int(i);
    return -1;
}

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
    if (name.find('|') != std::string::npos) return "Invalid language name";
    for (auto& n : names_)
        if (EqualsIgnoringAsciiCase(n, name)) return "language is already in the list";
    return "";
}

void CSelectLanguageModel::Add(const std::string& name, const std::string& copyFrom) {
    LanguageRecord r;
    if (auto* from = Record(copyFrom)) r = *from;
    else if (auto* en = Record("English")) r = *en;
    else {
        r.font.face = "Arial";
        r.font.heightTenths = 140;
    }
    names_.push_back(name);
    records_[name] = r;
}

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
    std::string s = r->font.face + " " + std::to_string(r->font.heightTenths / 10);
    if (r->font.weight > 400) s += ", b";
    if (r->font.italic) s += ", i";
    return s;
}

std::string CSelectLanguageModel::ScriptText(const std::string& name) const {
    auto* r = Record(name);
    if (!r) return "";
    if (r->font.charset == 100) return "Unicode";
    const char* display = GetCharsetDisplayName(r->font.charset);
    return std::string("Ansi - ") + (display ? display : "");
}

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

void CSelectLanguageModel::ApplyAdvanced(const std::string& name, const FontSpec& font) {
    auto* r = Record(name);
    if (!r) return;
    r->font = font;
    if (font.charset != 100) r->ansiCharset = font.charset;
}

void CSelectLanguageModel::WriteAll() const {
    tools_.SetLanguageCount(int(records_.size()));
    int n = 1;
    for (auto& [name, r] : records_)  // std::map orders by bytes
        tools_.WriteLanguage(n++, name, r.font, r.keyboard, unsigned(r.ansiCharset));
}

void CSelectLanguageModel::ResetLanguages() {
    GetProfile().DeleteSection("Languages");
    GetProfile().DeleteSection("Codepages");
    tools_.AddMissingPredefinedLanguages();
    Fill();
}

std::string CSelectLanguageModel::KeyboardText(const std::string& name) const {
    const LanguageRecord* r = Record(name);
    std::string kb = r ? LanguageIdName(r->keyboard) : "";
    return kb.empty() ? "<undefined>" : kb;
}
