// libFuzzer target: the settings records read from a hostile settings store:
// the languages ("LangCnt", "Language<n>"), the dictionary files
// ("EdictCount", "Edict<c>") and the code pages ("Codepages"). Every count is
// bounded by the records present: the store gives up after a few thousand
// reads, which fails the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "dict/DictionaryFile.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "platform/FontSpec.h"
#include "tests/support/TestServices.h"
#include "tests/support/CountingProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ui = (InstallService<IUi>(std::make_unique<ScriptedUi>()), true);
    (void)ui;
    if (size > 1 << 14) return 0;
    // Lines of "section TAB name TAB value"; a line of one field is a value
    // of the languages section named by its number of the line.
    auto owned = std::make_unique<CountingProfile>();
    CountingProfile* profile = owned.get();
    profile->limit = 20000;
    std::shared_ptr<IProfile> previous = InstallService<IProfile>(std::move(owned));
    std::string text(reinterpret_cast<const char*>(data), size);
    static const char* kSections[] = {"Languages", "DictFiles", "Codepages", "Options", "Fonts"};
    size_t at = 0;
    int line = 0;
    while (at < text.size()) {
        size_t lf = text.find('\n', at);
        std::string l = text.substr(at, (lf == std::string::npos ? text.size() : lf) - at);
        at = lf == std::string::npos ? text.size() : lf + 1;
        size_t t1 = l.find('\t'), t2 = t1 == std::string::npos ? t1 : l.find('\t', t1 + 1);
        if (t2 == std::string::npos) {
            profile->WriteString("Languages", "Language" + std::to_string(++line), l);
            continue;
        }
        std::string section = l.substr(0, t1);
        if (section.size() == 1 && section[0] >= '0' && section[0] <= '4') section = kSections[section[0] - '0'];
        profile->WriteString(section, l.substr(t1 + 1, t2 - t1 - 1), l.substr(t2 + 1));
    }
    profile->ResetReads();

    // Dictionary files.
    int count = GetEdictCount();
    if (count < 0 || count > kMaxEdictRecords) std::abort();
    for (int n = 0; n < count; ++n) {
        CDictFileSettings s = ReadDictFileSettings(n);
        CDictFileSettings back;
        if (WriteDictFileSettings(n, s)) {
            back = ReadDictFileSettings(n);
            if (back.title != s.title || back.textPath != s.textPath || back.lineCount != s.lineCount) std::abort();
        }
    }
    CDictionaryFile kanjidic("Kanjidic");
    kanjidic.GetPath();

    // Languages.
    {
        CLanguageTools tools;
        int langs = tools.GetLanguageCount();
        if (langs < 0) std::abort();
        for (int n = 1; n <= langs; ++n) {
            std::string name;
            FontSpec font;
            int keyboard = 0;
            unsigned ansi = 0;
            tools.ReadLanguage(n, name, font, keyboard, ansi);
            tools.GetLanguageName(n);
        }
        tools.FindLanguageIndex("Japanese");
        tools.GetCurrentLanguageName();
        tools.FindLanguageByCharset(128);
        tools.IsLanguageDefined("Japanese (Unicode)", true);
        tools.BuildLanguageMenu();
        tools.SelectLanguage(1);
        tools.AddMissingPredefinedLanguages();
        if (tools.GetLanguageCount() < langs) std::abort();
    }

    // Code pages.
    for (int charset = 0; charset < 256; ++charset) CodePageForCharset(charset);
    for (int charset : {128, 129, 134, 161, 100}) {
        try {
            int page = CodePageForCharset(charset);
            ConvertFromWide(ConvertToWide("abc\x82\xa0\xa4\xa2", page), page);
        } catch (const CodePageError&) {
        }
    }
    try {
        int page = ResolveCodePage(0);
        ConvertToWide("abc\x82\xa0", page);
        IsCodePageAvailable(page);
    } catch (const CodePageError&) {
    }
    InstallService<IProfile>(std::move(previous));
    return 0;
}
