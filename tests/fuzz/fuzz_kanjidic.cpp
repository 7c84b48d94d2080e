// libFuzzer target: KANJIDIC lines. The input is one line for the entry's
// getters, and a whole file for the reader's searches and lookups.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dict/DictionaryFile.h"
#include "dict/KanjidicDictionary.h"
#include "platform/Services.h"

namespace {
const std::string& FilePath() {
    static const std::string path = [] {
        // In memory where the system offers it: the file is rewritten for every input.
        std::string tmpl = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                           "/memora-fuzz-kanjidic-XXXXXX";
        std::vector<char> name(tmpl.begin(), tmpl.end());
        name.push_back('\0');
        int fd = ::mkstemp(name.data());
        if (fd >= 0) ::close(fd);
        InstallService<IProfile>(std::make_unique<MemoryProfile>());
        GetProfile().WriteString(kDictFilesSection, kKanjidicValue, name.data());
        return std::string(name.data());
    }();
    static const bool removeAtExit = std::atexit([] { ::unlink(FilePath().c_str()); }) == 0;
    (void)removeAtExit;
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);

    CKanjidicEntry e(bytes);
    for (const char* code : {"G", "S", "B", "V", "H", "F", "IN", "DR", ""}) e.GetField(code);
    e.GetGrade();
    for (int n : {-1, 0, 1, 5}) {
        e.GetReadings(n);
        e.GetMeanings(n);
    }
    std::vector<CJString> list;
    e.GetOnReadingList(list);
    e.GetKunReadingList(list);
    e.GetMeaningList(list);
    CJString bracketed = e.GetMeaningsBracketed();
    if (!bracketed.empty() && (bracketed.compare(0, 2, "\x81\x79") != 0)) std::abort();
    CKanjidicDictionary::RadicalText(e.GetRadicalNumber());
    CKanjidicDictionary::GetRadicalBitmapId(e.GetRadicalNumber());

    // The same bytes as a whole file.
    const std::string& path = FilePath();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    CKanjidicDictionary reader;
    std::string text = bytes.substr(0, std::min<size_t>(bytes.size(), 8));
    size_t hits = 0;
    for (CKanjidicEntry h = reader.FindFirst(text, size & 1, size & 2); !h.empty(); h = reader.FindNext())
        if (++hits > size + 1) std::abort();  // never more hits than lines
    reader.FindByKanjiKanaIndex(int(size));
    reader.FindLineContaining(text);
    CKanjidicEntry out;
    reader.GetKanjiLine(bytes.substr(0, 2), out);
    if (!out.empty() && out.compare(0, 2, bytes.substr(0, 2)) != 0) std::abort();
    CacheAllKanji(false);
    ClearKanjiCache();
    return 0;
}
