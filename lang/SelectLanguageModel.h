#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/FontSpec.h"

class CLanguageTools;

// The working copy of the Select Language dialog: the installation's
// language records, edited in memory until OK writes them all anew.
struct LanguageRecord {
    FontSpec font;        // heightTenths holds the size; charset 100 = Unicode
    int keyboard = 0;     // keyboard layout, 0 = none
    int ansiCharset = 0;  // the script of the font, also for Unicode languages
};

// The name of a language identifier (keyboard layout; the low 16 bits
// count), empty when unknown.
std::string LanguageIdName(int langId);

// The 8-bit script written with a language record whose font was chosen
// anew ("Font of current Language..."): a Unicode font (character set 100)
// keeps the script the record had, so the Advanced dialog can return to it;
// any other font's script is its own (101: taken from the font when read).
unsigned ScriptAfterFontChoice(const FontSpec& chosen, unsigned storedScript);

class CSelectLanguageModel {
public:
    explicit CSelectLanguageModel(CLanguageTools& tools) : tools_(tools) {}

    // Reads every record; names in record order.
    void Fill();
    const std::vector<std::string>& Names() const { return names_; }
    bool Empty() const { return names_.empty(); }
    // List position of a name: exact match first, then without regard to
    // letter case; -1 when not listed.
    int Find(const std::string& name) const;
    LanguageRecord* Record(const std::string& name);
    const LanguageRecord* Record(const std::string& name) const;

    // Why a new name is refused: "" when accepted, else the message.
    std::string CheckNewName(const std::string& name) const;
    // Appends name with a copy of the record of copyFrom (or English).
    void Add(const std::string& name, const std::string& copyFrom);
    void Remove(const std::string& name);

    bool IsPredefined(const std::string& name) const;
    bool IsUnicode(const std::string& name) const;
    // "Face 14, b, i" (size in points, ", b" above weight 400, ", i" italic).
    std::string FontText(const std::string& name) const;
    // "Unicode" or "Ansi - " + the script's display name.
    std::string ScriptText(const std::string& name) const;
    // The name of the language's keyboard layout; "<undefined>" for none, an
    // identifier without a name or a name not listed.
    std::string KeyboardText(const std::string& name) const;

    // The font dialog's answer for a language: the font with its script
    // (chosen.charset) becomes the record's. A language that is not predefined becomes
    // Unicode unless its script is Western, Japanese, Hangul or Chinese.
    void ApplyChosenFont(const std::string& name, const FontSpec& chosen);
    // The advanced dialog's answer.
    void ApplyAdvanced(const std::string& name, const FontSpec& font);

    // Writes the count and every record in byte order of the names.
    void WriteAll() const;
    // Deletes the "Languages" and "Codepages" sections, adds the built-in
    // languages again and reads the list anew.
    void ResetLanguages();

private:
    CLanguageTools& tools_;
    std::vector<std::string> names_;
    std::map<std::string, LanguageRecord> records_;
};
