#include "lang/LanguageTools.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

#include "lang/CodePage.h"
#include "lang/LanguageStrategy.h"
#include "lang/NameText.h"
#include "lang/TextWalk.h"
#include "platform/FaceName.h"
#include "platform/Services.h"
#include "platform/Utf8.h"

namespace {

const char* const kFonts = "Fonts";
const char* const kLanguages = "Languages";
const char* const kTabDelimited = "<TAB> delimited|*.*|";
// Missing records tolerated among the languages counted.
constexpr int kMaxLanguageGap = 64;
// Records numbered beyond this are never read: every lookup walks the
// records, and a settings file of hundreds of thousands of them (damaged or
// hostile) must not make each lookup, and so the start-up, take seconds.
constexpr int kMaxLanguageRecords = 1000;

std::string CutFace(const std::string& face) { return CutFaceName(face); }

std::string RecordValueName(int number) { return "Language" + std::to_string(number); }

bool HasNonAsciiByte(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// The first field separator at or after from of a record's name, which is
// held in the code page of names and walked by its characters: a '|' byte
// that is the second byte of a double-byte character (ポ is 83 7C in
// Shift-JIS) is no separator. An ASCII record needs no walk (nor the setting
// of the code page). The face after the name is read otherwise (see
// WriteLanguage).
size_t FindRecordBar(const std::string& value, size_t from = 0) {
    if (!HasNonAsciiByte(value)) return value.find('|', from);
    return CTextWalk(0).FindChar(value, '|', from);
}

// A record's name must not hold the field separator (walked as a name).
std::string RecordName(std::string text) {
    for (size_t i = FindRecordBar(text); i != std::string::npos; i = FindRecordBar(text, i + 1)) text[i] = '/';
    return text;
}

// Nor its face, written as UTF-8 (a face held in the code page of names is
// converted), in which a '|' byte is always the character.
std::string RecordFace(std::string face) {
    if (!IsValidUtf8(face)) face = NameToUtf8(face);
    std::replace(face.begin(), face.end(), '|', '/');
    return CutFace(face);
}

// Reads a decimal number at pos: blanks before it are skipped, then an
// optional sign and digits. False (pos unchanged) when there is none or it
// does not fit; on success pos is past the number and one separator.
bool ReadNumberField(const std::string& text, size_t& pos, long long& value) {
    size_t i = pos;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' ||
                               text[i] == '\n' || text[i] == '\v' || text[i] == '\f'))
        ++i;
    size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == digits) return false;
    errno = 0;
    long long v = std::strtoll(text.substr(start, i - start).c_str(), nullptr, 10);
    if (errno == ERANGE || v < INT_MIN || v > (long long)UINT_MAX) return false;
    value = v;
    if (i < text.size()) ++i;  // the separator, whatever it is
    pos = i;
    return true;
}

// Whether the six numbers of a record (character set, height, weight,
// italic, keyboard, script) read from pos, each after a '|', up to the end.
bool SixNumbersRead(const std::string& value, size_t pos) {
    long long v = 0;
    for (int k = 0; k < 6; ++k) {
        if (k > 0 && (pos == 0 || value[pos - 1] != '|')) return false;
        if (!ReadNumberField(value, pos, v)) return false;
    }
    return pos == value.size();
}

// The '|' that ends the face starting at faceStart (see WriteLanguage): the
// first after which the six numbers read; in a record cut short, the first
// after which a number reads, else the first '|'.
size_t FindFaceEnd(const std::string& value, size_t faceStart) {
    size_t firstWithNumber = std::string::npos;
    for (size_t i = value.find('|', faceStart); i != std::string::npos; i = value.find('|', i + 1)) {
        if (SixNumbersRead(value, i + 1)) return i;
        size_t pos = i + 1;
        long long v = 0;
        if (firstWithNumber == std::string::npos && ReadNumberField(value, pos, v)) firstWithNumber = i;
    }
    return firstWithNumber != std::string::npos ? firstWithNumber : value.find('|', faceStart);
}

LanguageToolsRef& Holder() {
    static LanguageToolsRef p;
    return p;
}

class CancellingChooser : public ILanguageChooser {
public:
    bool Choose(FontSpec&, std::string&, void*) override { return false; }
};

}  // namespace

// ---- predefined languages ------------------------------------------------------------

CLanguageDef::CLanguageDef(std::string name, std::string sampleText, int charset, std::string ntFace,
                           std::string otherFace)
    : charset_(charset),
      name_(std::move(name)),
      sampleText_(std::move(sampleText)),
      ntFace_(std::move(ntFace)),
      otherFace_(std::move(otherFace)) {}

std::string CLanguageDef::FillLogFont(FontSpec& font) const {
    font.heightTenths = 140;
    font.weight = 400;
    font.italic = false;
    font.charset = charset_;
    font.face = CutFace(IsWindowsNT() ? ntFace_ : otherFace_);
    return name_;
}

// ---- holder and chooser ----------------------------------------------------------------

LanguageToolsRef GetLanguageTools() {
    auto& h = Holder();
    if (!h) h = std::make_shared<CLanguageTools>();
    return h;
}

void SetLanguageTools(LanguageToolsRef tools) {
    auto& h = Holder();
    if (h == tools) return;
    LanguageToolsRef previous = std::move(h);
    h = std::move(tools);
    previous.reset();  // after the new object is in place
}

void DestroyLanguageTools() {
    LanguageToolsRef previous = std::move(Holder());
    Holder().reset();
}

template <> std::shared_ptr<ILanguageChooser> MakeDefaultService<ILanguageChooser>() {
    return std::make_shared<CancellingChooser>();
}

bool ChooseLanguageFont(FontSpec& font, std::string& name, void* parent) {
    ILanguageChooser* chooser = &GetService<ILanguageChooser>();
    FontSpec chosenFont = font;
    std::string chosenName = name;
    if (!chooser->Choose(chosenFont, chosenName, parent)) return false;
    font = chosenFont;
    name = chosenName;
    return true;
}

// ---- construction ------------------------------------------------------------------------

CLanguageTools::CLanguageTools() {
    AddPredefinedLanguage(CLanguageDef("English", "English text", 0, "Arial", "Arial"));
    LoadGeneralFont();
    SetImportFilterText(1, kTabDelimited);
    SetExportFilterText(1, kTabDelimited);
}

CLanguageTools::~CLanguageTools() = default;

// ---- general font ------------------------------------------------------------------------

void CLanguageTools::LoadGeneralFont() {
    IProfile& p = GetProfile();
    face_ = p.GetString(kFonts, "GeneralFont", "");
    size_ = p.GetInt(kFonts, "GeneralFontSize", 140);
    charset_ = p.GetInt(kFonts, "GeneralFontCharset", 128);
    italic_ = p.GetInt(kFonts, "GeneralFontIsItalic", 0);
    bold_ = p.GetInt(kFonts, "GeneralFontIsBold", 0);
    pitchAndFamily_ = p.GetInt(kFonts, "GeneralFontPAF", 64);
    if (face_.empty()) face_ = GetDefaultFontName();
    MakeFonts();
}

void CLanguageTools::MakeFonts() {
    generalFont_ = GetGeneralLogFont();
    westernFont_ = generalFont_;
    ApplyWesternFace(westernFont_);
}

FontSpec CLanguageTools::GetGeneralLogFont(int minSize, int maxSize) const {
    int size = size_;
    if (minSize != 0 && size < minSize) size = minSize;
    if (maxSize != 0 && maxSize < size) size = maxSize;
    FontSpec f;
    f.heightTenths = size;
    f.weight = bold_ ? 700 : 400;
    f.italic = italic_ != 0;
    f.charset = charset_ & 0xFF;
    f.pitchAndFamily = pitchAndFamily_ & 0xFF;
    f.face = CutFace(face_);
    return f;
}

FontSpec CLanguageTools::CreateGeneralFont(int height) const {
    FontSpec f = GetGeneralLogFont();
    f.heightTenths = height;
    return f;
}

FontSpec CLanguageTools::CreateWesternFont(int height) const {
    FontSpec f = GetGeneralLogFont();
    ApplyWesternFace(f);
    f.heightTenths = height;
    f.weight = 100;
    return f;
}

void CLanguageTools::ApplyWesternFace(FontSpec& font) {
    font.face = "Arial";
    font.charset = 0;
}

bool CLanguageTools::IsGeneralFont(const FontSpec& font) const {
    return font.face == CutFace(face_) && font.heightTenths == size_ && font.charset == (charset_ & 0xFF) &&
           font.italic == (italic_ != 0) && font.pitchAndFamily == (pitchAndFamily_ & 0xFF) &&
           (bold_ == 1) == (font.weight > 400);
}

bool CLanguageTools::SetGeneralFont(const FontSpec& font) {
    if (IsGeneralFont(font)) return false;
    std::shared_ptr<CLanguageTools> keep = KeepAlive();
    IProfile& p = GetProfile();
    p.WriteString(kFonts, "GeneralFont", font.face);
    p.WriteInt(kFonts, "GeneralFontSize", font.heightTenths);
    p.WriteInt(kFonts, "GeneralFontIsItalic", font.italic ? 1 : 0);
    p.WriteInt(kFonts, "GeneralFontIsBold", font.weight > 400 ? 1 : 0);
    WriteGeneralFontCharset(font.charset);
    p.WriteInt(kFonts, "GeneralFontPAF", font.pitchAndFamily);
    DestroyLanguageTools();
    return true;
}

bool CLanguageTools::FontHasCharset(int charset, const FontSpec* font) const {
    return font && font->charset == charset;
}

bool CLanguageTools::FontMatchesCharset(const FontSpec* font, bool strict) const {
    if (!font) return false;
    return font->charset == (charset_ & 0xFF) || (!strict && font->charset == 0);
}

void CLanguageTools::WriteGeneralFontFace(const std::string& face) { GetProfile().WriteString(kFonts, "GeneralFont", face); }
void CLanguageTools::WriteGeneralFontSize(int size) { GetProfile().WriteInt(kFonts, "GeneralFontSize", size); }
void CLanguageTools::WriteGeneralFontItalic(int italic) { GetProfile().WriteInt(kFonts, "GeneralFontIsItalic", italic); }
void CLanguageTools::WriteGeneralFontBold(int bold) { GetProfile().WriteInt(kFonts, "GeneralFontIsBold", bold); }
void CLanguageTools::WriteGeneralFontPitchAndFamily(int pitchAndFamily) {
    GetProfile().WriteInt(kFonts, "GeneralFontPAF", pitchAndFamily);
}
void CLanguageTools::WriteGeneralFontCharset(int charset) {
    charset_ = charset;
    GetProfile().WriteInt(kFonts, "GeneralFontCharSet", charset);
}

std::shared_ptr<FontSpec> CLanguageTools::NewNamedFont(const std::string& key) {
    auto font = std::make_shared<FontSpec>();
    namedFonts_[key] = font;
    return font;
}

// ---- changing the current language -----------------------------------------------------

bool CLanguageTools::IsSystemLanguageJapanese() const { return GetSystemLangId() == 1041; }

bool CLanguageTools::BaseSelectLanguage(int number) {
    // A number without a record would make an empty face the general font.
    if (number < 1 || number > GetLanguageCount()) return false;
    std::string name;
    FontSpec font;
    ReadLanguage(number, name, font);
    if (IsGeneralFont(font)) return false;
    return SetGeneralFont(font);
}

bool CLanguageTools::SelectLanguage(int number) { return BaseSelectLanguage(number); }

bool CLanguageTools::EditLanguages(std::string& name, int apply, void* parent) {
    std::shared_ptr<CLanguageTools> keep = KeepAlive();
    FontSpec font = GetGeneralLogFont();
    std::string chosen;
    if (!ChooseLanguageFont(font, chosen, parent)) return false;
    if (IsGeneralFont(font)) return false;
    return SetGeneralFont(font);
}

// ---- factories -----------------------------------------------------------------------------

TextInputChoice CLanguageTools::ChooseTextInput(bool, const FontSpec*, int) const { return {}; }

StaticPainterChoice CLanguageTools::ChooseStaticPainter(bool, const FontSpec*, int) const { return {}; }

TextRendererChoice CLanguageTools::ChooseTextRenderer(const FontSpec*, int) const { return {}; }

TextRendererChoice CLanguageTools::GetTextRenderer() {
    if (!hasRenderer_ || rendererCharset_ != charset_) {
        FontSpec general = generalFont_;
        general.charset = charset_ & 0xFF;
        renderer_ = ChooseTextRenderer(&general, 0);
        rendererCharset_ = charset_;
        hasRenderer_ = true;
    }
    return renderer_;
}

std::unique_ptr<CLanguageStrategy> CLanguageTools::CreateLanguageStrategy() const {
    return std::make_unique<CLanguageStrategy>();
}

std::shared_ptr<CLanguageStrategy> CLanguageTools::GetLanguageStrategy() {
    if (!strategy_ || strategyCharset_ != charset_) {
        strategy_ = CreateLanguageStrategy();
        strategyCharset_ = charset_;
    }
    return strategy_;
}

// ---- clipboard -------------------------------------------------------------------------------

bool CLanguageTools::IsClipboardTextAvailable() const { return GetClipboard().KnownFormats().text; }

void CLanguageTools::PasteFromClipboard(ClipboardReader& reader, const FontSpec* font,
                                        std::function<void(const std::string&)> done) {
    // Text not known to be there is not asked for: its owner may be another
    // program that never answers.
    if (!IsClipboardTextAvailable()) {
        if (!reader.Waiting()) done(std::string());
        return;
    }
    ClipboardFormats text;
    text.text = true;
    const std::optional<FontSpec> held = font ? std::optional<FontSpec>(*font) : std::nullopt;
    reader.Read(GetClipboard(), text, [held, done = std::move(done)](const ClipboardData& data) {
        if (data.unanswered) return;
        std::string converted;
        ClipboardTextIn(data, held ? &*held : nullptr, converted);
        done(converted);
    });
}

bool CLanguageTools::ClipboardTextIn(const ClipboardData& data, const FontSpec* font, std::string& text) {
    text.clear();
    if (!data.text) return true;
    // A code page that cannot be opened pastes nothing, rather than "?".
    if (!IsCodePageAvailable(CodePageOfFont(font))) return false;
    text = ConvertFromWide(*data.text, CodePageOfFont(font));
    return true;
}

bool CLanguageTools::CopyToClipboard(const std::string& text, const FontSpec* font) {
    ClipboardData data;
    try {
        data.text = ConvertToWide(text, CodePageOfFont(font));
    } catch (const std::exception&) {
        return false;
    }
    return GetClipboard().Set(data);
}

// ---- file formats ------------------------------------------------------------------------

std::string CLanguageTools::GetImportFilterText(int format) const {
    auto it = importFilters_.find(format);
    return it == importFilters_.end() ? std::string() : it->second;
}

std::string CLanguageTools::GetExportFilterText(int format) const {
    auto it = exportFilters_.find(format);
    return it == exportFilters_.end() ? std::string() : it->second;
}

std::string CLanguageTools::JoinImportFilters(const std::vector<int>& formats) const {
    std::string out;
    for (int f : formats) out += GetImportFilterText(f);
    return out;
}

std::string CLanguageTools::JoinExportFilters(const std::vector<int>& formats) const {
    std::string out;
    for (int f : formats) out += GetExportFilterText(f);
    return out;
}

std::string CLanguageTools::GetImportFilters(int) { return JoinImportFilters({1}); }
std::string CLanguageTools::GetExportFilters(int) { return JoinExportFilters({1}); }

uint32_t CLanguageTools::AdjustFontDialogFlags(uint32_t& flags) const {
    flags |= kFontDialogLimitSize | kFontDialogInitToLogFont;
    flags &= ~kFontDialogEffects;
    return flags;
}

// ---- language records ------------------------------------------------------------------

// "LangCnt" as stored, but never beyond the highest record present (a
// damaged or hostile count would make every lookup walk records that are not
// there). A record numbered far beyond the number of records present is not
// counted either: a lookup reads at most a few more values than there are.
// Records numbered beyond kMaxLanguageRecords are not counted at all.
int CLanguageTools::GetLanguageCount() const {
    const IProfile& profile = GetProfile();
    int stored = profile.GetInt(kLanguages, "LangCnt", 0);
    if (stored <= 0) return 0;
    // The records present among those that may be read (a look for each, no
    // walk over every value of the section).
    std::vector<int> numbers;
    const int limit = std::min(stored, kMaxLanguageRecords);
    for (int n = 1; n <= limit; ++n)
        if (profile.HasValue(kLanguages, RecordValueName(n))) numbers.push_back(n);
    const int reach = int(numbers.size()) + kMaxLanguageGap;
    int highest = 0;
    for (int n : numbers)
        if (n <= reach) highest = std::max(highest, n);
    return std::min(stored, highest);
}

void CLanguageTools::SetLanguageCount(int count) { GetProfile().WriteInt(kLanguages, "LangCnt", count); }

// A language record is "name|face|charset|height|weight|italic|keyboard|ansi".
// Its fields are held in two encodings, and each is read in its own:
// - the name is in the code page of names (Options/AnsiCodePage) and ends at
//   the first '|' that starts a character of that code page (ポ is 83 7C in
//   Shift-JIS);
// - the face is UTF-8, as the program keeps every face, and ends at the first
//   '|' after which the six numbers read. A face is not walked in the code
//   page of names: read by the characters of 932, the UTF-8 of 黑 (E9 BB 91)
//   takes the following '|' for the second byte of a character. A record
//   whose face is not UTF-8 (a face held in the code page of names, as
//   settings files written elsewhere hold it: "ポップ明朝" in Shift-JIS) has its
//   face read in the code page of names and converted to UTF-8; there too
//   the face ends at the first '|' after which the six numbers read.
void CLanguageTools::WriteLanguage(int number, const std::string& name, const FontSpec& font, int keyboard,
                                   unsigned ansiCharset) {
    std::string value = RecordName(name) + "|" + RecordFace(font.face) + "|" +
                        std::to_string(font.charset & 0xFF) + "|" + std::to_string(font.heightTenths) + "|" +
                        std::to_string(font.weight) + "|" + std::to_string(font.italic ? 1 : 0) + "|" +
                        std::to_string(keyboard) + "|" + std::to_string(ansiCharset);
    GetProfile().WriteString(kLanguages, RecordValueName(number), value);
}

void CLanguageTools::ReadLanguage(int number, std::string& name, FontSpec& font, int& keyboard,
                                  unsigned& ansiCharset) const {
    const std::string value = GetProfile().GetString(kLanguages, RecordValueName(number), "");
    size_t bar = FindRecordBar(value);
    name = value.substr(0, bar);
    font = GetGeneralLogFont();
    ansiCharset = 101;
    if (bar == std::string::npos) {
        font.face.clear();
        return;
    }
    size_t faceStart = bar + 1;
    size_t faceEnd = FindFaceEnd(value, faceStart);
    std::string face = value.substr(faceStart, faceEnd == std::string::npos ? std::string::npos
                                                                            : faceEnd - faceStart);
    if (!IsValidUtf8(face)) face = NameToUtf8(face);
    font.face = CutFace(face);
    if (faceEnd == std::string::npos) return;
    size_t pos = faceEnd + 1;
    long long v = 0;
    // The signed fields take int values only; the ANSI character set is unsigned.
    auto readInt = [&]() { return ReadNumberField(value, pos, v) && v <= INT_MAX; };
    if (!readInt()) return;
    font.charset = int(v & 0xFF);
    if (!readInt()) return;
    font.heightTenths = int(v);
    if (!readInt()) return;
    font.weight = int(v);
    if (!readInt()) return;
    font.italic = (v & 0xFF) != 0;
    if (!readInt()) return;
    keyboard = int(v);
    if (!ReadNumberField(value, pos, v)) return;
    ansiCharset = unsigned(v);
}

void CLanguageTools::ReadLanguage(int number, std::string& name, FontSpec& font, int& keyboard) const {
    unsigned ansi = 101;
    ReadLanguage(number, name, font, keyboard, ansi);
}

void CLanguageTools::ReadLanguage(int number, std::string& name, FontSpec& font) const {
    int keyboard = 0;
    ReadLanguage(number, name, font, keyboard);
}

std::string CLanguageTools::GetLanguageName(int number) const {
    std::string value = GetProfile().GetString(kLanguages, RecordValueName(number), "");
    return value.substr(0, FindRecordBar(value));
}

int CLanguageTools::FindLanguageIndex(const std::string& name) const {
    const int count = GetLanguageCount();
    for (int n = 1; n <= count; ++n) {
        // A record without a name is no language a document can name.
        std::string recordName = GetLanguageName(n);
        if (recordName.empty()) continue;
        if (recordName == name || NamesEqualIgnoringCase(recordName, name)) return n;
    }
    return -1;
}

int CLanguageTools::GetLanguageInfo(const std::string& name, FontSpec& font) const {
    const int count = GetLanguageCount();
    for (int n = 1; n <= count; ++n) {
        std::string recordName;
        ReadLanguage(n, recordName, font);
        if (recordName.empty()) continue;
        if (recordName == name || NamesEqualIgnoringCase(recordName, name)) return font.charset;
    }
    return 0;
}

int CLanguageTools::GetLanguageCharset(const std::string& name) const {
    FontSpec scratch;
    return GetLanguageInfo(name, scratch);
}

std::string CLanguageTools::FindLanguageByCharset(int charset) const {
    const int count = GetLanguageCount();
    for (int n = 1; n <= count; ++n) {
        std::string name;
        FontSpec font;
        ReadLanguage(n, name, font);
        if (!name.empty() && font.charset == (charset & 0xFF)) return name;
    }
    return "<unnamed>";
}

std::string CLanguageTools::GetCurrentLanguageName() const {
    const int count = GetLanguageCount();
    for (int n = 1; n <= count; ++n) {
        std::string name;
        FontSpec font;
        ReadLanguage(n, name, font);
        if (!name.empty() && IsGeneralFont(font)) return name;
    }
    return "no language";
}

bool CLanguageTools::IsKanjiLanguage(const std::string& name) const {
    const std::string tested = name.empty() ? GetCurrentLanguageName() : name;
    return tested == "Japanese" || tested == "Chinese simplified" || tested == "Chinese traditional";
}

bool CLanguageTools::IsPredefinedLanguage(const std::string& name) const {
    for (const auto& def : predefined_)
        if (def.HasName(name)) return true;
    return false;
}

std::string CLanguageTools::GetSampleText(const std::string& name) const {
    for (const auto& def : predefined_)
        if (def.HasName(name)) return def.GetSampleText();
    return name;
}

void CLanguageTools::AppendEncodingLabel(std::string& name, int charset) {
    name += charset == 100 ? " (Unicode)" : " (Ansi)";
}

bool CLanguageTools::StripEncodingLabel(std::string& name) {
    size_t u = name.find(" (Unicode)");
    size_t a = name.find(" (Ansi)");
    long cut = -1;
    if (u != std::string::npos) cut = long(u);
    if (a != std::string::npos && long(a) > cut) cut = long(a);
    name.resize(cut < 0 ? 0 : size_t(cut));
    return u != std::string::npos;
}

bool CLanguageTools::IsLanguageDefined(const std::string& labelledName, bool checkEncoding) const {
    std::string name = labelledName;
    bool unicode = StripEncodingLabel(name);
    if (FindLanguageIndex(name) == -1) return false;
    if (!checkEncoding) return true;
    int charset = GetLanguageCharset(name);
    return unicode ? charset == 100 : charset != 100;
}

std::vector<LanguageMenuItem> CLanguageTools::BuildLanguageMenu() const {
    std::vector<LanguageMenuItem> items;
    const int count = std::min(GetLanguageCount(), kLanguageMenuMaxItems);
    // A record without a name has no item; the others keep their numbers.
    for (int n = 1; n <= count; ++n)
        if (std::string name = GetLanguageName(n); !name.empty()) items.push_back({kLanguageMenuFirstId - 1 + n, name});
    return items;
}

void CLanguageTools::AddMissingPredefinedLanguages() {
    const int count = GetLanguageCount();
    FontSpec font = generalFont_;
    int next = count + 1;
    bool added = false;
    const IProfile& profile = GetProfile();
    for (const auto& def : predefined_) {
        std::string name = def.FillLogFont(font);
        if (FindLanguageIndex(name) != -1) continue;
        // Only a number within the bound that holds no record: records the
        // read did not reach (beyond the bound, or past a gap) are left as
        // they are, never written over.
        while (next <= kMaxLanguageRecords && profile.HasValue(kLanguages, RecordValueName(next))) ++next;
        if (next > kMaxLanguageRecords) break;
        WriteLanguage(next, name, font, 0, 101);
        ++next;
        added = true;
    }
    // The count covers the records read and those added; a count that
    // reaches records past the bound (which the read did not reach) stays as
    // it is, a count beyond the records there are is corrected.
    const int stored = profile.GetInt(kLanguages, "LangCnt", 0);
    int newCount = added ? next - 1 : count;
    if (stored > kMaxLanguageRecords && profile.HasValue(kLanguages, RecordValueName(kMaxLanguageRecords + 1)))
        newCount = std::max(stored, newCount);
    if (newCount != stored || !profile.HasValue(kLanguages, "LangCnt")) SetLanguageCount(newCount);
}
