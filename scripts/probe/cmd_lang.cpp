// memora-probe lang: the language tools without windows, on an empty settings
// store (Japanese level, as the program installs it).
#include <cstdio>
#include <string>
#include <vector>

#include "dict/FarEastLanguageTools.h"
#include "dict/JapaneseLanguageStrategy.h"
#include "lang/CodePage.h"
#include "lang/LanguageStrategy.h"
#include "platform/Services.h"
#include "scripts/probe/Probe.h"

namespace {

void PrintLines(const std::string& text, int codePage) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::printf("%s\n", CodePageToUtf8(line, codePage).c_str());
        if (end == std::string::npos) break;
        start = end + 2;
    }
}

int Lang(const std::vector<std::string>& args) {
    const std::string what = args.empty() ? "" : args[0];
    CreateJapaneseLanguageTools();
    auto tools = GetLanguageTools();
    if (what == "init" && args.size() == 1) {
        // The records that start-up adds to an empty "Languages" section.
        tools->AddMissingPredefinedLanguages();
        std::printf("LangCnt=%d\n", tools->GetLanguageCount());
        for (int n = 1; n <= tools->GetLanguageCount(); ++n)
            std::printf("Language%d=%s\n", n,
                        GetProfile().GetString("Languages", "Language" + std::to_string(n), "").c_str());
        return 0;
    }
    if (what == "filters" && args.size() == 2) {
        int codePage = std::stoi(args[1]);
        std::printf("import: %s\nexport: %s\n", tools->GetImportFilters(codePage).c_str(),
                    tools->GetExportFilters(codePage).c_str());
        return 0;
    }
    if (what == "words" && args.size() == 2) {
        // The word list of a dictionary analysis of Japanese text (UTF-8 in and out).
        CJapaneseLanguageStrategy strategy;
        std::string out;
        strategy.ExtractWords(out, Utf8ToCodePage(args[1], 932));
        PrintLines(out, 932);
        return 0;
    }
    if (what == "tones" && args.size() == 2) {
        std::string text = args[1];
        MoveToneDigitsToVowels(text);
        std::printf("%s\n", text.c_str());
        return 0;
    }
    std::fprintf(stderr, "memora-probe lang: unknown arguments\n");
    return 2;
}

}  // namespace

static ProbeCommand langCmd("lang", "lang init | filters CODEPAGE | words TEXT | tones PINYIN", Lang);
