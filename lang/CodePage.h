#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

struct FontSpec;

// Code pages and text conversion.
//
// Every attribute text is 8-bit text in the code page of its language; the
// language is known by the character set of its font. Code page 0 always means
// "the ANSI code page": the number stays 0 everywhere, and only the
// conversions below resolve it, through the setting "Options"/"AnsiCodePage"
// (default 1252).
//
// Conversions never fail on content: every invalid byte sequence becomes one
// U+FFFD towards UTF-16, every character the target cannot hold becomes one
// '?' (U+FFFD when the target is UTF-8). Only a code page that cannot be
// opened raises CodePageError.

// Thrown when a code page cannot be opened. what() is the user-visible text
// ("UTF8 conversion failed" or "conversion failed").
class CodePageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- character set -> code page -------------------------------------------

// "Codepages"/<charset in decimal> from the settings, or defaultCodePage when
// the value is missing.
int GetCodePageSetting(int charset, int defaultCodePage);
// Built-in table (128->932, 129->949, 134->936, 136->950, 161->1253,
// 162->1254, 163->1258, 177->1255, 178->1256, 204->1251, 222->874, 238->1257,
// 100->65001), each row overridable by "Codepages"; 0 for any other charset
// (the settings are then not read). Read anew on every call.
int CodePageForCharset(int charset);
int CodePageOfCharset(int charset);  // same number as CodePageForCharset
// Writes "Codepages"/<charset> = codePage. Note the order: code page first.
void SetCodePageSetting(int codePage, int charset);
// Deletes "Codepages"/<charset>. When the section exists but the value cannot
// be deleted (it was not there), shows "Failed!" / "...ooops!" with OK.
void DeleteCodePageSetting(int charset);

// Display name of a character set ("Western", "Japanese Shift-JIS", ...,
// "Unicode" for 100); "" for a character set without a name.
const char* GetCharsetDisplayName(int charset);

// ---- fonts ---------------------------------------------------------------

int GetFontCharset(const FontSpec* font);          // 0 for null
int CodePageOfFont(const FontSpec* font);          // 0 for null
bool FontHasNonAnsiCharset(const FontSpec* font);  // charset != 0
// True when the system language is Chinese, Japanese or Korean and the font's
// code page is that language's code page (see GetSystemLangId).
bool IsSystemCjkFont(const FontSpec* font);

// ---- system language -----------------------------------------------------

// The system's language id, Windows-style: from $MEMORA_LANGID (a decimal
// number) when set, else from $LANG: ja -> 1041, ko -> 1042, zh_CN -> 2052,
// zh_SG -> 4100, zh_TW -> 1028, zh_HK -> 3076, zh_MO -> 5124, other zh -> 2052,
// anything else 1033. Read on every call.
int GetSystemLangId();
// True for 1028, 1041, 1042, 2052, 3076, 4100, 5124.
bool IsCjkSystemLanguage();
// The code page a CJK system language uses (950, 932, 949, 936), else 0.
int CodePageOfSystemLanguage(int langId);
// Always true on this platform: every branch for old Windows versions takes
// the modern path.
bool IsWindowsNT();

// ---- run-time locale -------------------------------------------------------

// Remembers the name when it differs from the last one. The core never changes
// the C library's locale; the name (and the multibyte code page below) are
// only recorded, for the drawing and comparison code that needs them.
void SetRuntimeLocale(const char* name);
const std::string& GetRuntimeLocale();       // last name set, initially ""
int GetRuntimeLocaleChangeCount();           // number of times the name changed
int GetRuntimeMultibyteCodePage();           // last code page set by SetLocaleForCodePage, initially 0

// A code page held by value (renderers, painters, text inputs, layouts).
class CCodePage {
public:
    CCodePage() = default;
    explicit CCodePage(int codePage) : codePage_(codePage) {}
    void Set(int codePage) { codePage_ = codePage; }
    int Get() const { return codePage_; }
    // 932 "jpn", 936 "chinese simplified", 949 "korean", 950 "chinese
    // traditional" through SetRuntimeLocale; then, for any code page but 0,
    // records it as the multibyte code page.
    static void SetLocaleForCodePage(int codePage);

private:
    int codePage_ = 0;
};

// ---- conversions -----------------------------------------------------------

// The code page that conversions use for codePage: 0 becomes the setting
// "Options"/"AnsiCodePage" (default 1252; a stored 0 also gives 1252).
int ResolveCodePage(int codePage);
// True when conversions in this code page work (no exception).
bool IsCodePageAvailable(int codePage);
// Why texts of this character set, held in this code page, cannot be
// converted: the code page conversions use (0 resolved) cannot be opened,
// and the setting that chose it ("AnsiCodePage" in [Options] for code page
// 0, the character set's row in [Codepages] otherwise).
std::string CodePageUnavailableReason(int codePage, int charset);
// Double-byte code pages (932, 936, 949, 950 and the EUC forms): true when the
// byte starts a two-byte character. Single-byte pages and UTF-8: false.
bool IsDbcsLeadByte(int codePage, unsigned char byte);

// 8-bit text in the code page -> UTF-16. The text is taken up to its first NUL.
// Throws CodePageError("UTF8 conversion failed") when the code page cannot be
// opened.
std::u16string ConvertToWide(const std::string& text, int codePage);
// UTF-16 -> 8-bit text in the code page, up to the first NUL. Never throws: an
// unknown code page gives "".
std::string ConvertFromWide(const std::u16string& text, int codePage);
// UTF-8 -> code page. Throws CodePageError("UTF8 conversion failed") when the
// code page cannot be opened. Input taken up to its first NUL; no NUL in the result.
std::string Utf8ToCodePage(const std::string& utf8, int codePage);
// Code page -> UTF-8. Throws CodePageError("conversion failed") when the code
// page cannot be opened. Input taken up to its first NUL.
std::string CodePageToUtf8(const std::string& text, int codePage);

// UTF-8 -> code page as Utf8ToCodePage, telling from the conversion itself
// whether the bytes read back (CodePageToUtf8) as utf8 exactly: Yes when utf8
// is well-formed, has no NUL and each of its characters reads back as itself,
// No otherwise. A character the code page cannot hold (written as '?') or
// holds only as another one (read back as that one) is not held, so a text
// is never taken as held when it was stored with loss. Code pages that do
// not convert character by character (UTF-7, EUC, GB18030, pages with
// state) answer ReadBackToTell: the caller reads the bytes back itself.
enum class Held { Yes, No, ReadBackToTell };
std::string Utf8ToCodePageHeld(const std::string& utf8, int codePage, Held* held);

// UTF-16 -> code page as ConvertFromWide, and *held: whether the bytes read
// back (ConvertToWide) as text exactly, told from the conversion as above (a
// text with a NUL is not held; a lone surrogate, like the code pages above,
// answers ReadBackToTell). Throws CodePageError("UTF8 conversion failed")
// when the code page cannot be opened.
std::string ConvertFromWideHeld(const std::u16string& text, int codePage, Held* held);

// The same two conversions writing into an output argument.
void ConvertToWide(const std::string& text, std::u16string& out, int codePage);
void ConvertFromWide(const std::u16string& text, std::string& out, int codePage);

// Plain UTF-8 <-> UTF-16 with the same replacement rules (both never throw;
// the whole input is converted, NULs included).
std::u16string Utf8ToUtf16(const std::string& utf8);
// The UTF-8 sequence at i: its length as the decoder takes it (a well-formed
// sequence; else the lead byte with the continuation bytes that can still
// follow it, or a lone byte: at least 1) and, where asked, its code point
// (U+FFFD for an ill-formed one).
size_t Utf8SequenceAt(std::string_view s, size_t i, char32_t* codePoint = nullptr);
std::string Utf16ToUtf8(const std::u16string& text);
