/*
 * Checks how font charsets map to code pages, the per-charset overrides kept in the profile's
 * "Codepages" section, charset display names, font and system-language queries, and the run-time
 * locale switching done for multibyte code pages. Each test that reads or writes the profile opens
 * a ScopedProfile, so overrides and deletions stay inside that test. ScopedEnv does the same for
 * LANG and MEMORA_LANGID. The locale test starts and ends at SetRuntimeLocale("C"), so its change
 * counts are taken from a known state and later tests find the "C" locale.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "lang/CodePage.h"
#include "platform/FontSpec.h"
#include "tests/support/TestServices.h"

namespace {

// Sets or clears an environment variable for the life of a scope.
class ScopedEnv {
public:
    // The old value is read before the change, and a null value unsets the variable, so a row of
    // the language table can test an absent LANG.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        // Puts back the value seen at construction; a variable that did not exist then is removed
        // rather than left set to an empty string.
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
        else unsetenv(name_.c_str());
    }

private:
    std::string name_;
    // Empty when the variable was absent, which the destructor tells apart from a variable set to
    // an empty string.
    std::optional<std::string> old_;
};

}  // namespace

TEST(CodePageMapping, CharsetTableAndOverrides) {
    ScopedProfile<> profile;
    struct Row { int charset; int codePage; } table[] = {
        {100, 65001}, {128, 932}, {129, 949}, {134, 936}, {136, 950}, {161, 1253}, {162, 1254},
        {163, 1258}, {177, 1255}, {178, 1256}, {204, 1251}, {222, 874}, {238, 1257},
        {0, 0}, {1, 0}, {2, 0}, {186, 0}, {255, 0},
    };
    // Without overrides both lookups agree: a charset with a row gives its code page, and any
    // other charset, 0 and 255 among them, gives 0.
    for (const auto& r : table) {
        EXPECT_EQ(CodePageForCharset(r.charset), r.codePage) << r.charset;
        EXPECT_EQ(CodePageOfCharset(r.charset), r.codePage) << r.charset;
    }

    // Overrides are read on every call; charsets without a row ignore them.
    SetCodePageSetting(1250, 238);
    // SetCodePageSetting takes the code page first and the charset second, and it stores the value
    // under the charset's number as the key.
    EXPECT_EQ(profile->GetInt("Codepages", "238", -1), 1250);
    EXPECT_EQ(CodePageOfCharset(238), 1250);
    // Deleting the override brings back the table value, 1257, on the next call.
    DeleteCodePageSetting(238);
    EXPECT_EQ(CodePageOfCharset(238), 1257);

    SetCodePageSetting(0, 128);  // a stored 0 means the ANSI code page
    EXPECT_EQ(CodePageOfCharset(128), 0);

    // Charsets 0 and 186 have no row, so CodePageOfCharset keeps returning 0 although 932 is
    // stored for them. GetCodePageSetting reads the stored value directly and falls back to its
    // second argument, 7, for a charset with nothing stored.
    SetCodePageSetting(932, 0);
    SetCodePageSetting(932, 186);
    EXPECT_EQ(CodePageOfCharset(0), 0);
    EXPECT_EQ(CodePageOfCharset(186), 0);
    EXPECT_EQ(GetCodePageSetting(186, 7), 932);
    EXPECT_EQ(GetCodePageSetting(187, 7), 7);
}

TEST(CodePageMapping, DeleteReportsOnlyAMissingValueInAnExistingSection) {
    ScopedProfile<> profile;
    ScopedUi<> ui;
    // Trace: with no section yet there is no box. After one override the section exists, so
    // deleting the absent 128 shows exactly one box. Deleting the present 238 adds no box and
    // removes the value.
    DeleteCodePageSetting(128);  // no section at all: silent
    EXPECT_TRUE(ui->boxes.empty());

    SetCodePageSetting(1250, 238);
    DeleteCodePageSetting(128);  // section exists, value does not
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "Failed!");
    EXPECT_EQ(ui->boxes[0].caption, "...ooops!");
    EXPECT_EQ(ui->boxes[0].buttons, ui::OK);

    DeleteCodePageSetting(238);
    EXPECT_EQ(ui->boxes.size(), 1u);
    EXPECT_FALSE(profile->HasValue("Codepages", "238"));
}

TEST(CodePageMapping, CharsetDisplayNames) {
    struct Row { int charset; const char* name; } rows[] = {
        {0, "Western"},        {128, "Japanese Shift-JIS"}, {134, "Chinese GB2312"},
        {136, "Chinese BIG5"}, {129, "Hangul"},             {222, "Thai"},
        {163, "Vietnamese"},   {204, "Russian"},            {161, "Greek"},
        {162, "Turkish"},      {177, "Hebrew"},             {178, "Arabic"},
        {238, "East Europe"},  {100, "Unicode"},            {186, ""}, {1, ""}, {-1, ""},
    };
    // Charsets without a name, negative ones included, give an empty string.
    for (const auto& r : rows) EXPECT_STREQ(GetCharsetDisplayName(r.charset), r.name) << r.charset;
}

TEST(CodePageMapping, FontsAndSystemLanguage) {
    ScopedProfile<> profile;
    FontSpec sjis;
    sjis.charset = 128;
    FontSpec gb;
    gb.charset = 134;
    FontSpec western;

    // A null font counts as charset 0 with code page 0, and it is never non-ANSI or a system CJK
    // font.
    EXPECT_EQ(GetFontCharset(nullptr), 0);
    EXPECT_EQ(CodePageOfFont(nullptr), 0);
    EXPECT_FALSE(FontHasNonAnsiCharset(nullptr));
    EXPECT_FALSE(FontHasNonAnsiCharset(&western));
    EXPECT_TRUE(FontHasNonAnsiCharset(&sjis));
    EXPECT_EQ(CodePageOfFont(&sjis), 932);
    EXPECT_TRUE(IsWindowsNT());

    struct Lang { const char* langEnv; const char* idEnv; int id; bool cjk; bool sjisNative; bool gbNative; };
    const Lang langs[] = {
        {"ja_JP.UTF-8", nullptr, 1041, true, true, false},
        {"ko_KR.UTF-8", nullptr, 1042, true, false, false},
        {"zh_CN.UTF-8", nullptr, 2052, true, false, true},
        {"zh_SG", nullptr, 4100, true, false, false},
        {"zh_TW.Big5", nullptr, 1028, true, false, false},
        {"zh_HK.UTF-8", nullptr, 3076, true, false, false},
        {"zh_MO", nullptr, 5124, true, false, false},
        {"en_US.UTF-8", nullptr, 1033, false, false, false},
        {"C.UTF-8", nullptr, 1033, false, false, false},
        {nullptr, nullptr, 1033, false, false, false},
        {"en_US.UTF-8", "1041", 1041, true, true, false},  // the override wins
        {"ja_JP.UTF-8", "1033", 1033, false, false, false},
        {"ja_JP.UTF-8", "junk", 1041, true, true, false},  // an unreadable override is ignored
    };
    // Both variables are set for each row and restored when the iteration ends, so rows do not
    // affect each other. A MEMORA_LANGID that parses wins over LANG, and one that does not, such
    // as "junk", is ignored.
    for (const auto& l : langs) {
        ScopedEnv lang("LANG", l.langEnv);
        ScopedEnv id("MEMORA_LANGID", l.idEnv);
        SCOPED_TRACE(std::string(l.langEnv ? l.langEnv : "(unset)") + " / " + (l.idEnv ? l.idEnv : "-"));
        EXPECT_EQ(GetSystemLangId(), l.id);
        EXPECT_EQ(IsCjkSystemLanguage(), l.cjk);
        // A CJK font is native only when its charset fits the system language: Shift-JIS under
        // 1041 and GB2312 under 2052. Under 4100 the system is CJK, yet a GB2312 font is not
        // native.
        EXPECT_EQ(IsSystemCjkFont(&sjis), l.sjisNative);
        EXPECT_EQ(IsSystemCjkFont(&gb), l.gbNative);
        EXPECT_FALSE(IsSystemCjkFont(&western));
        EXPECT_FALSE(IsSystemCjkFont(nullptr));
    }
    EXPECT_EQ(CodePageOfSystemLanguage(4100), 950);  // Singapore counts as traditional
}

TEST(CodePageMapping, RuntimeLocaleIsRecordedOncePerChange) {
    // Setting the locale that is already in force does not count as a change.
    SetRuntimeLocale("C");
    const int base = GetRuntimeLocaleChangeCount();
    SetRuntimeLocale("C");
    EXPECT_EQ(GetRuntimeLocaleChangeCount(), base);

    CCodePage::SetLocaleForCodePage(932);
    EXPECT_EQ(GetRuntimeLocale(), "jpn");
    EXPECT_EQ(GetRuntimeMultibyteCodePage(), 932);
    SetRuntimeLocale("C");
    CCodePage::SetLocaleForCodePage(932);
    EXPECT_EQ(GetRuntimeLocale(), "jpn");
    // Three changes: to "jpn", back to "C", and to "jpn" again.
    EXPECT_EQ(GetRuntimeLocaleChangeCount(), base + 3);

    const struct { int cp; const char* name; } names[] = {
        {936, "chinese simplified"}, {949, "korean"}, {950, "chinese traditional"}};
    for (const auto& n : names) {
        CCodePage::SetLocaleForCodePage(n.cp);
        EXPECT_EQ(GetRuntimeLocale(), n.name);
        EXPECT_EQ(GetRuntimeMultibyteCodePage(), n.cp);
    }

    // 1252 switches only the multibyte code page; 0 changes nothing.
    const int before = GetRuntimeLocaleChangeCount();
    // 1252 updates the multibyte code page but leaves the locale name and the change count as they
    // were.
    CCodePage::SetLocaleForCodePage(1252);
    EXPECT_EQ(GetRuntimeLocale(), "chinese traditional");
    EXPECT_EQ(GetRuntimeMultibyteCodePage(), 1252);
    CCodePage::SetLocaleForCodePage(0);
    EXPECT_EQ(GetRuntimeMultibyteCodePage(), 1252);
    EXPECT_EQ(GetRuntimeLocaleChangeCount(), before);

    // Get returns the value given to the constructor or to Set; a default-constructed object
    // returns 0.
    CCodePage cp(936);
    EXPECT_EQ(cp.Get(), 936);
    cp.Set(949);
    EXPECT_EQ(cp.Get(), 949);
    EXPECT_EQ(CCodePage().Get(), 0);
    // Leaves the locale at "C" for the tests that follow.
    SetRuntimeLocale("C");
}
