/*
 * Keeps the installation's languages in memory as an ordered name list plus a map from name to
 * record, which every method keeps in step. Fill reads them from the language tools; Find, Record
 * and the Apply methods look up and change them; WriteAll stores every record anew. The stored
 * order comes from the map, so it can differ from the list's order.
 */
#include "lang/gui/SelectLanguageModel.h"

#include <algorithm>

#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "platform/Services.h"

namespace {
// Only ASCII letters are folded, so bytes above 127 must match exactly.
bool SameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = x - 'A' + 'a';
        if (y >= 'A' && y <= 'Z') y = y - 'A' + 'a';
        if (x != y) return false;
    }
    return true;
}
}  // namespace

void CSelectLanguageModel::Fill() {
    names_.clear();
    records_.clear();
    int count = tools_.GetLanguageCount();
    for (int n = 1; n <= count; ++n) {
        std::string name;
        LanguageRecord r;
        // A value of 101 after the read means no separate script was read, so the record takes the
        // font's charset instead.
        unsigned ansi = 101;
        tools_.ReadLanguage(n, name, r.font, r.keyboard, ansi);
        r.ansiCharset = ansi == 101 ? r.font.charset : int(ansi);
        // Empty names and exact duplicates are skipped, so the first record of a name wins.
        if (name.empty() || records_.count(name)) continue;
        names_.push_back(name);
        records_[name] = r;
    }
}

// Fill rejects only exact duplicates, so names differing in case can coexist. An exact match is
// therefore preferred before the first case-insensitive one.
int CSelectLanguageModel::Find(const std::string& name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return int(i);
    for (size_t i = 0; i < names_.size(); ++i)
        if (SameNoCase(names_[i], name)) return int(i);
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
        if (SameNoCase(n, name)) return "language is already in the list";
    return "";
}

// Add does not check the name; CheckNewName gives the refusal text, or an empty string when the
// name is accepted. The record is copied from copyFrom, else from English, else it is Arial with a
// height of 140 tenths.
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

// Unknown or differently-cased names are ignored.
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
    // Tenths are truncated, so a height of 145 shows as "14".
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

// The chosen charset is always kept as ansiCharset. A non-predefined language keeps the charset in
// its font only for 0, 128, 129, 134 or 136; otherwise the font becomes Unicode (100), e.g. 161
// gives font 100 and ansiCharset 161.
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
    // A Unicode choice leaves ansiCharset alone, so the earlier 8-bit script is remembered.
    if (font.charset != 100) r->ansiCharset = font.charset;
}

void CSelectLanguageModel::WriteAll() const {
    // Records are numbered from 1 in the map's byte order, so a later Fill lists them sorted, not
    // in the order they were added.
    tools_.SetLanguageCount(int(records_.size()));
    int n = 1;
    for (auto& [name, r] : records_)  // std::map orders by bytes
        tools_.WriteLanguage(n++, name, r.font, r.keyboard, unsigned(r.ansiCharset));
}

void CSelectLanguageModel::ResetLanguages() {
    // Both profile sections are removed before the predefined languages are added back. Changes
    // not yet written are lost when Fill rereads.
    GetProfile().DeleteSection("Languages");
    GetProfile().DeleteSection("Codepages");
    tools_.AddMissingPredefinedLanguages();
    Fill();
}
