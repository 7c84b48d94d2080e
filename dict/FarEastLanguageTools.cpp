/*
 * Implements two levels of language tools. The Far-East level registers the predefined Japanese,
 * Chinese and Korean languages, chooses text inputs, painters and renderers by a font's code page,
 * and maps file-dialog filter positions to import and export formats. The Japanese level adds
 * EUC-JP, EDICT and JFC filters, kana entry, Japanese and pinyin input, a strategy chosen by the
 * general font's charset, and commands for the tool windows. After a language change a fresh
 * object of the same level is installed, while KeepAlive holds the current one. Import and export
 * convert lines between EUC-JP and Shift-JIS and keep half-width katakana intact.
 */
#include "dict/FarEastLanguageTools.h"

#include "dict/FarEastLanguageStrategy.h"
#include "dict/JapaneseLanguageStrategy.h"
#include "input/KanaConverter.h"
#include "lang/CodePage.h"
#include "lang/JString.h"
#include "lang/ToolWindowManager.h"

namespace {
const char* const kUtf8Tab = "[Unicode UTF8] <TAB> separated|*.*|";

// The language's own name, stored in the code page of that language.
std::string InCodePage(const std::u16string& text, int codePage) { return ConvertFromWide(text, codePage); }
}  // namespace

// ---- Far-East level --------------------------------------------------------------------

CFarEastLanguageTools::CFarEastLanguageTools() {
    // The numbers 128, 134, 136 and 129 are the Windows character sets of the four languages; the
    // last two texts are font faces.
    AddPredefinedLanguage(CLanguageDef("Japanese", InCodePage(u"\u65E5\u672C\u8A9E", 932), 128, "MS Gothic",
                                       "MS Gothic"));
    AddPredefinedLanguage(CLanguageDef("Chinese simplified", InCodePage(u"\u7B80\u4F53\u5B57", 936), 134,
                                       "NSimSun", "MS Song"));
    AddPredefinedLanguage(CLanguageDef("Chinese traditional", InCodePage(u"\u7E41\u4F53\u5B57", 950), 136,
                                       "MingLiU", "MingLiU"));
    AddPredefinedLanguage(
        CLanguageDef("Korean", InCodePage(u"\uD55C\uAD6D\uB9D0", 949), 129, "Gulim", "Gulim"));
    // Slot 4 of import and slot 5 of export hold the UTF-8 filter, and the filter joins below list
    // these slots first.
    SetImportFilterText(4, kUtf8Tab);
    SetExportFilterText(5, kUtf8Tab);
}

bool CFarEastLanguageTools::ChooseLanguage(FontSpec& font, std::string& name, void* parent) {
    return ChooseLanguageFont(font, name, parent);
}

void CFarEastLanguageTools::InstallNewLevelObject() const { CreateFarEastLanguageTools(); }

// With apply 0 the answer of the chooser is returned and nothing changes. With apply 1 and a
// choice made, the general font is set when it differs, and a fresh level object is installed. Any
// other apply value returns false. keep holds this object alive while the installation replaces
// it.
bool CFarEastLanguageTools::EditLanguages(std::string& name, int apply, void* parent) {
    std::shared_ptr<CLanguageTools> keep = KeepAlive();
    FontSpec font = GetGeneralLogFont();
    bool ok = ChooseLanguage(font, name, parent);
    if (apply == 0) return ok;
    if (apply != 1 || !ok) return false;
    if (!IsGeneralFont(font)) SetGeneralFont(font);
    InstallNewLevelObject();
    return true;
}

// A new level object is installed only after the base class accepts the number.
bool CFarEastLanguageTools::SelectLanguage(int number) {
    std::shared_ptr<CLanguageTools> keep = KeepAlive();
    if (!BaseSelectLanguage(number)) return false;
    InstallNewLevelObject();
    return true;
}

// Without a window, or when the font has no code page (0), the default empty choice is returned.
TextInputChoice CFarEastLanguageTools::ChooseTextInput(bool hasWindow, const FontSpec* font, int) const {
    if (!hasWindow) return {};
    int codePage = CodePageOfFont(font);
    if (codePage == 0) return {};
    return {TextInputKind::FarEast, codePage};
}

StaticPainterChoice CFarEastLanguageTools::ChooseStaticPainter(bool hasWindow, const FontSpec* font, int) const {
    FontSpec general = GetGeneralFont();
    // Without a window the general font decides the code page, not the font passed in.
    int codePage = CodePageOfFont(hasWindow ? font : &general);
    if (codePage == 0) return {};
    return {StaticPainterKind::FarEast, codePage};
}

TextRendererChoice CFarEastLanguageTools::ChooseTextRenderer(const FontSpec* font, int) const {
    int codePage = CodePageOfFont(font);
    if (codePage == 0) return {};
    return {TextRendererKind::FarEast, codePage};
}

// Both slot 1 filters are renamed for the code page in use, so they must be set before the filters
// are joined. Code pages other than 932, 936, 949 and 950 get the "[Ansi]" name.
void CFarEastLanguageTools::SetAnsiFilter(int codePage) {
    std::string text;
    switch (codePage) {
    case 932: text = "[Shift-JIS] <TAB> separated|*.*|"; break;
    case 936: text = "[GB2312] <TAB> separated|*.*|"; break;
    case 949: text = "[Korean] <TAB> separated|*.*|"; break;
    case 950: text = "[Big5] <TAB> separated|*.*|"; break;
    default: text = "[Ansi] <TAB> separated|*.*|"; break;
    }
    SetImportFilterText(1, text);
    SetExportFilterText(1, text);
}

std::string CFarEastLanguageTools::GetImportFilters(int codePage) {
    SetAnsiFilter(codePage);
    // Dialog positions count from 1 in this order: position 1 is slot 4 (UTF-8) and position 2 is
    // slot 1.
    return JoinImportFilters({4, 1});
}

// The format number equals the slot at that dialog position, so position 1 gives 4 and every other
// position gives 1.
int CFarEastLanguageTools::FilterIndexToImportFormat(int filterIndex) const { return filterIndex == 1 ? 4 : 1; }

std::string CFarEastLanguageTools::GetExportFilters(int codePage) {
    SetAnsiFilter(codePage);
    return JoinExportFilters({5, 1});
}

// As with import: position 1 is export slot 5 (UTF-8), and any other position is slot 1.
int CFarEastLanguageTools::FilterIndexToExportFormat(int filterIndex) const { return filterIndex == 1 ? 5 : 1; }

// The current strategy is used when it has a dictionary. Otherwise one Far-East strategy without
// pinyin is made on the first call and reused afterwards.
std::shared_ptr<CLanguageStrategy> CFarEastLanguageTools::GetEdictLineStrategy() {
    std::shared_ptr<CLanguageStrategy> s = GetLanguageStrategy();
    if (s && s->HasDictionary()) return s;
    if (!edictLines_) edictLines_ = std::make_shared<CFarEastLanguageStrategy>(false);
    return edictLines_;
}

void CreateFarEastLanguageTools() { SetLanguageTools(std::make_shared<CFarEastLanguageTools>()); }

// ---- Japanese level ----------------------------------------------------------------------

CJapaneseLanguageTools::CJapaneseLanguageTools() {
    // Kana entry gets 0 on a Japanese system and 1 on any other.
    GetKanaConverter()->EnableKanaEntry(IsSystemLanguageJapanese() ? 0 : 1);
    SetImportFilterText(2, "[EUC] <TAB> separated|*.*|");
    SetImportFilterText(3, "[EUC] EDICT formatted|*.*|");
    SetImportFilterText(4, kUtf8Tab);
    // The export slots differ from the import slots: 3 is EUC tab-separated, 2 is JFC cards and 4
    // is EDICT.
    SetExportFilterText(3, "[EUC] <TAB> separated|*.jfc|");
    SetExportFilterText(2, "[EUC] JFC vocabulary cards|*.jfc|");
    SetExportFilterText(4, "[EUC] EDICT formatted text|*.*|");
    SetExportFilterText(5, kUtf8Tab);
    // The base constructor read the general font before this level existed,
    // so a missing "GeneralFont" took the base level's default face; read it
    // again now that this level's default ("MS Gothic") applies.
    LoadGeneralFont();
}

bool CJapaneseLanguageTools::ChooseLanguage(FontSpec& font, std::string& name, void* parent) {
    return GetToolWindowManager()->ChooseFont(font, name, parent);
}

void CJapaneseLanguageTools::InstallNewLevelObject() const { CreateJapaneseLanguageTools(); }

// Mode 1 gives Japanese input in code page 932 even without a window. Otherwise a 932 font gives
// Japanese input, a 936 font gives pinyin, code page 0 gives the empty choice, and any other code
// page gives Far-East input.
TextInputChoice CJapaneseLanguageTools::ChooseTextInput(bool hasWindow, const FontSpec* font, int mode) const {
    if (mode == 1) return {TextInputKind::Japanese, 932};
    if (!hasWindow) return {};
    int codePage = CodePageOfFont(font);
    if (codePage == 932) return {TextInputKind::Japanese, 932};
    if (codePage == 936) return {TextInputKind::Pinyin, 936};
    if (codePage == 0) return {};
    return {TextInputKind::FarEast, codePage};
}

StaticPainterChoice CJapaneseLanguageTools::ChooseStaticPainter(bool hasWindow, const FontSpec* font,
                                                                int mode) const {
    // Mode 1 forces code page 932; other modes follow the Far-East rule.
    if (mode == 1) return {StaticPainterKind::FarEast, 932};
    return CFarEastLanguageTools::ChooseStaticPainter(hasWindow, font, mode);
}

TextRendererChoice CJapaneseLanguageTools::ChooseTextRenderer(const FontSpec* font, int mode) const {
    if (mode == 1) return {TextRendererKind::FarEast, 932};
    return CFarEastLanguageTools::ChooseTextRenderer(font, mode);
}

// The low byte of the general charset replaces the font's own charset before testing. The order of
// the tests decides the result: 128 gives the Japanese strategy, 134 the pinyin strategy, 136 the
// strategy without pinyin, and anything else the base strategy.
std::unique_ptr<CLanguageStrategy> CJapaneseLanguageTools::CreateLanguageStrategy() const {
    FontSpec general = GetGeneralFont();
    general.charset = GetGeneralCharset() & 0xFF;
    if (FontHasCharset(128, &general)) return std::make_unique<CJapaneseLanguageStrategy>();
    if (FontHasCharset(134, &general)) return std::make_unique<CFarEastLanguageStrategy>(true);
    if (FontHasCharset(136, &general)) return std::make_unique<CFarEastLanguageStrategy>(false);
    return CLanguageTools::CreateLanguageStrategy();
}

void CJapaneseLanguageTools::RunDictionarySetup(void* parent, const std::string& dictionaryTitle) {
    GetToolWindowManager()->RunDictionarySetup(parent, dictionaryTitle);
}

void CJapaneseLanguageTools::ShowKanjiSelection(const std::string& text) {
    GetToolWindowManager()->ShowKanjiSelection(text);
}

void CJapaneseLanguageTools::ShowKanjiInfo(const std::string& text, int index) {
    GetToolWindowManager()->ShowKanjiInfo(text, index);
}

void CJapaneseLanguageTools::ShowTextpad() {
    ToolWindowManagerRef manager = GetToolWindowManager();
    // Without a textpad nothing happens.
    if (CTextpad* pad = manager->GetTextpad()) pad->ShowAndFocus();
}

void CJapaneseLanguageTools::AddToTextpad(const std::string& text, bool asLine) {
    ToolWindowManagerRef manager = GetToolWindowManager();
    CTextpad* pad = manager->GetTextpad();
    if (!pad) return;
    pad->ShowAndFocus();
    // asLine appends the text as a new line; otherwise the text replaces the pad's selection.
    if (asLine)
        pad->AppendLine(text);
    else
        pad->ReplaceSelection(text);
}

void CJapaneseLanguageTools::ShowDictionary(const std::string& text) {
    GetToolWindowManager()->ShowListCreator(text, false);
}

void CJapaneseLanguageTools::UpdateToolWindows() { GetToolWindowManager()->UpdateToolControls(); }
void CJapaneseLanguageTools::PasteToDictionary() { GetToolWindowManager()->PasteToListCreator(); }
void CJapaneseLanguageTools::PasteToKanjiInfo() { GetToolWindowManager()->PasteToKanjiInfo(); }
void CJapaneseLanguageTools::PasteToKanjiSelection() { GetToolWindowManager()->PasteToKanjiSelection(); }

namespace {
// In Shift-JIS, bytes A1-DF are one-byte half-width katakana; in EUC-JP the same byte follows
// 0x8E.
bool IsHalfWidthKatakana(unsigned char b) { return b >= 0xA1 && b <= 0xDF; }

// Converts a file's line between Shift-JIS and EUC-JP. The two-byte
// characters go through `convertRun`; a half-width katakana, one byte in
// Shift-JIS, is 0x8E and that byte in EUC-JP. pairLead tells the lead byte
// of a two-byte character in the source encoding.
template <class PairLead, class ConvertRun>
std::string ConvertLineKeepingHalfWidthKatakana(const std::string& text, bool toEuc, PairLead pairLead,
                                                ConvertRun convertRun) {
    std::string out, run;
    // Extra room for growth: each half-width katakana gains a byte in EUC-JP.
    out.reserve(text.size() + text.size() / 4);
    // ASCII bytes and pairs gather in run and are converted together. The run is flushed before
    // each katakana, so the output keeps the source order.
    auto flush = [&] {
        if (!run.empty()) out += convertRun(run);
        run.clear();
    };
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        // A pair lead is checked before katakana, so a Shift-JIS second byte in A1-DF stays inside
        // its pair. A lead byte at the very end has no partner and goes into the run alone.
        // Example to EUC: 82 A0 B1 converts the pair 82 A0, then writes 8E B1.
        if (pairLead(b) && i + 1 < n) {
            run.append(text, i, 2);
            i += 2;
        } else if (toEuc && IsHalfWidthKatakana(b)) {
            flush();
            out += '\x8E';
            out += char(b);
            ++i;
        } else if (!toEuc && b == 0x8E && i + 1 < n && IsHalfWidthKatakana(static_cast<unsigned char>(text[i + 1]))) {
            flush();
            out += text[i + 1];
            i += 2;
        } else {
            run += char(b);
            ++i;
        }
    }
    flush();
    return out;
}
}  // namespace

// Only import formats 2 (EUC tab-separated) and 3 (EDICT) are converted from EUC-JP to Shift-JIS.
// Every other format is left as it is.
void CJapaneseLanguageTools::ConvertImportedText(std::string& text, int importFormat) const {
    if (importFormat != 2 && importFormat != 3) return;
    text = ConvertLineKeepingHalfWidthKatakana(
        text, false, [](unsigned char b) { return b >= 0xA1 && b <= 0xFE; },
        [](const std::string& run) { return std::string(CJString(run, CJString::kEuc).ToSJIS()); });
}

// Export formats 2 (JFC cards), 3 (EUC tab-separated) and 4 (EDICT) are written in EUC-JP.
// Shift-JIS leads are found with the lead-byte test of code page 932.
void CJapaneseLanguageTools::ConvertExportedText(std::string& text, int exportFormat) const {
    if (exportFormat != 2 && exportFormat != 3 && exportFormat != 4) return;
    text = ConvertLineKeepingHalfWidthKatakana(
        text, true, [](unsigned char b) { return IsDbcsLeadByte(932, b); },
        [](const std::string& run) { return std::string(CJString(run, CJString::kSjis).ToEUC()); });
}

std::string CJapaneseLanguageTools::GetImportFilters(int codePage) {
    SetAnsiFilter(codePage);
    return JoinImportFilters({4, 1, 2, 3});
}

// The dialog lists slots 4, 1, 2 and 3, so position 3 is slot 2 and position 4 is slot 3. Position
// 2, and any position out of range, gives format 1.
int CJapaneseLanguageTools::FilterIndexToImportFormat(int filterIndex) const {
    switch (filterIndex) {
    case 1: return 4;
    case 3: return 2;
    case 4: return 3;
    default: return 1;
    }
}

std::string CJapaneseLanguageTools::GetExportFilters(int codePage) {
    SetAnsiFilter(codePage);
    return JoinExportFilters({5, 1, 3, 2, 4});
}

// For slots 5, 1, 3, 2 and 4: position 4 is slot 2 (JFC cards) and position 5 is slot 4 (EDICT).
// Position 2, and any other, gives format 1.
int CJapaneseLanguageTools::FilterIndexToExportFormat(int filterIndex) const {
    switch (filterIndex) {
    case 1: return 5;
    case 3: return 3;
    case 4: return 2;
    case 5: return 4;
    default: return 1;
    }
}

void CreateJapaneseLanguageTools() { SetLanguageTools(std::make_shared<CJapaneseLanguageTools>()); }
