#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FontSpec.h"
#include "platform/ServiceSlot.h"

class CLanguageStrategy;
class ClipboardReader;
struct ClipboardData;

// One language that the program knows in advance. The languages defined in an
// installation are the records in the settings section "Languages"; these are
// added to it at start-up when missing.
class CLanguageDef {
public:
    CLanguageDef(std::string name, std::string sampleText, int charset, std::string ntFace,
                 std::string otherFace);
    bool HasName(const std::string& text) const { return name_ == text; }
    const std::string& GetName() const { return name_; }
    int GetCharset() const { return charset_; }
    // A short text in the language's own script and code page.
    std::string GetSampleText() const { return sampleText_; }
    // Sets size 140, weight 400, not italic, the character set and the face;
    // the other fields of font stay. Returns the name.
    std::string FillLogFont(FontSpec& font) const;

private:
    int charset_;
    std::string name_;
    std::string sampleText_;
    std::string ntFace_;
    std::string otherFace_;
};

// One item of the language menu: command id and text.
struct LanguageMenuItem {
    int id;
    std::string text;
};
constexpr int kLanguageMenuFirstId = 40101;  // record 1
constexpr int kLanguageMenuLastId = 40151;   // the items the menu builder removes
constexpr int kLanguageMenuMaxItems = 50;

// The kinds of window helpers the factories choose. The GUI makes the objects.
enum class TextRendererKind { Plain, FarEast };
struct TextRendererChoice {
    TextRendererKind kind = TextRendererKind::Plain;
    int codePage = 0;
    bool operator==(const TextRendererChoice&) const = default;
};
enum class TextInputKind { None, FarEast, Japanese, Pinyin };
struct TextInputChoice {
    TextInputKind kind = TextInputKind::None;
    int codePage = 0;
    bool operator==(const TextInputChoice&) const = default;
};
enum class StaticPainterKind { None, FarEast };
struct StaticPainterChoice {
    StaticPainterKind kind = StaticPainterKind::None;
    int codePage = 0;
    bool operator==(const StaticPainterChoice&) const = default;
};

// The Select Language dialog as the language tools use it. The GUI installs
// one; without it every choice is cancelled.
class ILanguageChooser {
public:
    virtual ~ILanguageChooser() = default;
    // name in: the language to select when the dialog opens (empty: none).
    // On OK: font = the chosen language's font, name = its name, true.
    // Otherwise false with both unchanged.
    virtual bool Choose(FontSpec& font, std::string& name, void* parent) = 0;
};
// Install with InstallService<ILanguageChooser>(...).
template <> std::shared_ptr<ILanguageChooser> MakeDefaultService<ILanguageChooser>();

// Font dialog flags that AdjustFontDialogFlags changes.
constexpr uint32_t kFontDialogEffects = 0x100;
constexpr uint32_t kFontDialogLimitSize = 0x2000;
constexpr uint32_t kFontDialogInitToLogFont = 0x40;

// The process-wide language tools: the general font (the font of the current
// language, settings section "Fonts") and a Western font derived from it, the
// language records, clipboard text in a font's code page, the file-dialog
// filter lists, the choice of renderers, painters, text inputs and language
// strategies, and the entry points of the dictionary tools.
//
// Three levels: CLanguageTools (base), CFarEastLanguageTools and
// CJapaneseLanguageTools (dict/FarEastLanguageTools.h,
// installed by the program at start-up). The installed object is
// reached through GetLanguageTools(), which hands out a shared reference: a
// change of the current language installs a new object, and a caller's
// reference keeps the old one alive until that caller is done with it. Keep
// the reference for the call at hand only; ask again afterwards.
class CLanguageTools : public std::enable_shared_from_this<CLanguageTools> {
public:
    CLanguageTools();
    virtual ~CLanguageTools();
    CLanguageTools(const CLanguageTools&) = delete;
    CLanguageTools& operator=(const CLanguageTools&) = delete;

    // ---- changing the current language ----------------------------------------
    // Lets the user choose a language. The base level applies an accepted
    // choice that differs from the general font, whatever apply says; the
    // Far-East levels use name in and out, apply 0 only asks, apply 1 applies
    // and installs a new object of the level. True when the language changed
    // (base) or was chosen/applied (derived levels).
    virtual bool EditLanguages(std::string& name, int apply, void* parent);
    // Makes record number the current language. False when it already is (or
    // when there is no such record); true when the general font changed.
    virtual bool SelectLanguage(int number);
    virtual bool IsSystemLanguageJapanese() const;

    // ---- factories --------------------------------------------------------------
    // The text input of an edit: hasWindow false for an edit without a window,
    // font null for a window that uses the system font.
    virtual TextInputChoice ChooseTextInput(bool hasWindow, const FontSpec* font, int mode) const;
    // The painter of a static control: font = the window's font (null: none,
    // code page 0); without a window the general font is used.
    virtual StaticPainterChoice ChooseStaticPainter(bool hasWindow, const FontSpec* font, int mode) const;
    virtual TextRendererChoice ChooseTextRenderer(const FontSpec* font, int mode) const;
    // The renderer held for the general font (remade when its character set changed).
    TextRendererChoice GetTextRenderer();
    // A new strategy for the general font; the caller owns it.
    virtual std::unique_ptr<CLanguageStrategy> CreateLanguageStrategy() const;
    // The strategy held for the general font, made on first use and again when
    // the general character set changed. Never null.
    std::shared_ptr<CLanguageStrategy> GetLanguageStrategy();
    // The strategy that reads and writes EDICT-formatted lines (import and
    // export): the Far-East levels answer the current strategy when it knows
    // dictionaries and a Far-East one otherwise, so the EDICT formats work
    // whatever the current language is; the base level answers the current
    // strategy.
    virtual std::shared_ptr<CLanguageStrategy> GetEdictLineStrategy() { return GetLanguageStrategy(); }

    // ---- clipboard --------------------------------------------------------------
    // Text on the clipboard, as last known (never waits: menu states use it).
    virtual bool IsClipboardTextAvailable() const;
    // Reads the clipboard's text through reader, never waiting for its owner:
    // done runs later with the text converted to the code page of font (null:
    // code page 0), or "" when no text is known to be there, its owner says
    // it has none or the code page cannot be opened. Nothing runs when an
    // earlier read of reader still waits, nor when the owner did not answer
    // in time: what is there is not known, and a window that would show it
    // stays as the user left it meanwhile.
    void PasteFromClipboard(ClipboardReader& reader, const FontSpec* font, std::function<void(const std::string&)> done);
    // The text of data in the code page of font (as PasteFromClipboard);
    // false, and text "", when the code page cannot be opened.
    static bool ClipboardTextIn(const ClipboardData& data, const FontSpec* font, std::string& text);
    // Puts the text, read in the code page of font, on the clipboard as
    // Unicode text. False when it cannot be converted or put there.
    virtual bool CopyToClipboard(const std::string& text, const FontSpec* font);

    // ---- dictionary tools (nothing at the base level) -------------------------------
    virtual void RunDictionarySetup(void* parent, const std::string& dictionaryTitle) {}
    virtual void ShowKanjiSelection(const std::string& text) {}
    virtual void ShowKanjiInfo(const std::string& text, int index) {}
    virtual void ShowTextpad() {}
    virtual void AddToTextpad(const std::string& text, bool asLine) {}
    virtual void ShowDictionary(const std::string& text) {}
    virtual void UpdateToolWindows() {}
    virtual void PasteToDictionary() {}
    virtual void PasteToKanjiInfo() {}
    virtual void PasteToKanjiSelection() {}

    // ---- file formats -------------------------------------------------------------
    virtual void ConvertImportedText(std::string& text, int importFormat) const {}
    // Converts one exported text; returns the number of its characters the
    // format cannot hold, each written as "?".
    virtual int ConvertExportedText(std::string& text, int exportFormat) const { return 0; }
    // "description|pattern|" texts of the level's formats joined; codePage is
    // the code page of the attribute's font.
    virtual std::string GetImportFilters(int codePage);
    virtual int FilterIndexToImportFormat(int filterIndex) const { return 1; }
    virtual std::string GetExportFilters(int codePage);
    virtual int FilterIndexToExportFormat(int filterIndex) const { return 1; }
    std::string GetImportFilterText(int format) const;
    std::string GetExportFilterText(int format) const;

    virtual bool SupportsAdvancedSettings() const { return false; }
    virtual std::string GetDefaultFontName() const { return "Arial"; }
    virtual uint32_t AdjustFontDialogFlags(uint32_t& flags) const;

    // ---- general font -------------------------------------------------------------
    FontSpec GetGeneralFont() const { return generalFont_; }
    FontSpec GetWesternFont() const { return westernFont_; }
    // The general font's settings, size bounded (tenths of a point, 0 = no bound;
    // the maximum wins when the bounds cross).
    FontSpec GetGeneralLogFont(int minSize = 0, int maxSize = 0) const;
    // The general and Western font with the given height in place of the size.
    FontSpec CreateGeneralFont(int height) const;
    FontSpec CreateWesternFont(int height) const;
    bool IsGeneralFont(const FontSpec& font) const;
    // Writes the font to "Fonts" unless it is the general font already, then
    // removes this object from the holder (a later GetLanguageTools makes a new
    // one that reads the new settings). True when it wrote.
    bool SetGeneralFont(const FontSpec& font);
    bool FontHasCharset(int charset, const FontSpec* font) const;
    bool FontMatchesCharset(const FontSpec* font, bool strict) const;
    void LoadGeneralFont();
    static void ApplyWesternFace(FontSpec& font);
    int GetGeneralCharset() const { return charset_; }

    void WriteGeneralFontFace(const std::string& face);
    void WriteGeneralFontSize(int size);
    void WriteGeneralFontItalic(int italic);
    void WriteGeneralFontBold(int bold);
    void WriteGeneralFontPitchAndFamily(int pitchAndFamily);
    void WriteGeneralFontCharset(int charset);

    // A new empty font kept under key; a later request with the same key and
    // the destructor release it (a caller's reference stays valid).
    std::shared_ptr<FontSpec> NewNamedFont(const std::string& key);

    // ---- language records ------------------------------------------------------
    int GetLanguageCount() const;
    void SetLanguageCount(int count);
    // Writes record number as name|face|charset|height|weight|italic|keyboard|ansi.
    // A "|" in the name or face would split the record; it is written as "/".
    void WriteLanguage(int number, const std::string& name, const FontSpec& font, int keyboard,
                       unsigned ansiCharset);
    // Reads record number. Fields missing from the record keep: the general
    // font's values for the font, the caller's keyboard value, 101.
    void ReadLanguage(int number, std::string& name, FontSpec& font, int& keyboard,
                      unsigned& ansiCharset) const;
    void ReadLanguage(int number, std::string& name, FontSpec& font, int& keyboard) const;
    void ReadLanguage(int number, std::string& name, FontSpec& font) const;
    std::string GetLanguageName(int number) const;

    // Record number of the name, -1 when none. Each record in turn is
    // compared exactly and then without regard to letter case as the ANSI
    // code page reads the names (NamesEqualIgnoringCase: "FRAN\xC7AIS" finds
    // "Fran\xE7ais" in code page 1252, full-width letters too), so an earlier
    // record that matches only without case wins over a later exact match.
    int FindLanguageIndex(const std::string& name) const;
    bool IsLanguageListed(const std::string& name) const { return FindLanguageIndex(name) != -1; }
    // Character set of the named language and its font in font; 0 when not found.
    int GetLanguageInfo(const std::string& name, FontSpec& font) const;
    int GetLanguageCharset(const std::string& name) const;
    std::string FindLanguageByCharset(int charset) const;
    std::string GetCurrentLanguageName() const;
    bool IsKanjiLanguage(const std::string& name) const;
    bool IsPredefinedLanguage(const std::string& name) const;
    std::string GetSampleText(const std::string& name) const;
    const std::vector<CLanguageDef>& GetPredefinedLanguages() const { return predefined_; }

    static void AppendEncodingLabel(std::string& name, int charset);
    static bool StripEncodingLabel(std::string& name);
    bool IsLanguageDefined(const std::string& labelledName, bool checkEncoding) const;

    // The language items of the "&Options" menu: ids 40101.. with the record
    // names, at most 50. The GUI removes the ids 40101..40151 and appends these.
    std::vector<LanguageMenuItem> BuildLanguageMenu() const;
    // Adds every predefined language that the records lack and writes "LangCnt".
    void AddMissingPredefinedLanguages();

protected:
    void AddPredefinedLanguage(CLanguageDef def) { predefined_.push_back(std::move(def)); }
    void SetImportFilterText(int format, std::string text) { importFilters_[format] = std::move(text); }
    void SetExportFilterText(int format, std::string text) { exportFilters_[format] = std::move(text); }
    std::string JoinImportFilters(const std::vector<int>& formats) const;
    std::string JoinExportFilters(const std::vector<int>& formats) const;
    // Keeps this object alive for the rest of a call that may replace it.
    std::shared_ptr<CLanguageTools> KeepAlive() { return weak_from_this().lock(); }
    bool BaseSelectLanguage(int number);

private:
    void MakeFonts();

    std::vector<CLanguageDef> predefined_;
    std::map<int, std::string> importFilters_;
    std::map<int, std::string> exportFilters_;
    std::string face_;
    int size_ = 140;
    int charset_ = 128;
    int bold_ = 0;
    int italic_ = 0;
    int pitchAndFamily_ = 64;
    FontSpec generalFont_;
    FontSpec westernFont_;
    bool hasRenderer_ = false;
    TextRendererChoice renderer_;
    int rendererCharset_ = 0;
    std::shared_ptr<CLanguageStrategy> strategy_;
    int strategyCharset_ = 0;
    std::map<std::string, std::shared_ptr<FontSpec>> namedFonts_;
};

using LanguageToolsRef = std::shared_ptr<CLanguageTools>;

// The installed language tools; installs a base-level object when none is.
// Never null.
LanguageToolsRef GetLanguageTools();
// Installs tools; the object installed before is released (it lives on while
// a caller still holds it). Installing the installed object keeps it.
void SetLanguageTools(LanguageToolsRef tools);
// Releases the installed object and empties the holder.
void DestroyLanguageTools();

// The language choice of the Far-East level: the Select Language dialog with
// name preselected when it is not empty. On OK font and name take the chosen
// language and the answer is true; otherwise both stay and the answer is false.
bool ChooseLanguageFont(FontSpec& font, std::string& name, void* parent);
