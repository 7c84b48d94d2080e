// libFuzzer target: a whole hostile dictionary file: the encoding check, the
// line count, the scan without index, and an index made from it and searched.
// The first line of the input is the query.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "dict/DictFilesSetup.h"
#include "dict/DictionaryFile.h"
#include "dict/EdictDictionary.h"
#include "dict/EdictIndex.h"
#include "dict/IndexKey.h"
#include "model/Entry.h"
#include "platform/Progress.h"
#include "platform/Services.h"
#include "fuzz_support.h"
#include "fuzz_files.h"

namespace {

// Two temporary file paths, made once because Files is a function-local static of the entry point;
// each input overwrites the text file.
struct Files {
    std::string text = FuzzTempFile("dict");
    std::string index = FuzzTempFile("jdx");
};

// Registers one dictionary in the profile, pointing at the two files with or without its index. It
// opens a search for the query read as EUC text and counts the hits. A hit whose third attribute
// is longer than kMaxDictLine, or more than 100000 hits, aborts the run. When Open fails the count
// is 0.
size_t Hits(const std::string& query, bool useIndex, const Files& files) {
    CDictFileSettings s;
    s.active = 1;
    s.title = "fuzz";
    s.textPath = files.text;
    s.indexPath = files.index;
    s.useIndex = useIndex;
    WriteDictFileSettings(0, s);
    GetProfile().WriteInt("DictFiles", "EdictCount", 1);
    CEdictDictionary reader;
    size_t n = 0;
    if (!reader.Open(CJString(query, CJString::kEuc), 0, 0)) return 0;
    while (auto hit = reader.Next()) {
        if (hit->GetAttr3().size() > kMaxDictLine) std::abort();
        if (++n > 100000) std::abort();
    }
    reader.Close();
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Files files;
    // The comma expression runs the service setup and installs an in-memory profile once, on the
    // first input.
    static bool services = (FuzzServices(), InstallService<IProfile>(std::make_shared<MemoryProfile>()), true);
    (void)services;
    // The boxes recorded by the fuzz services are emptied at each input.
    FuzzServices().boxes.clear();
    // Inputs over 256 KiB are skipped.
    if (size > 1 << 18) return 0;
    const std::string all(reinterpret_cast<const char*>(data), size);
    const size_t lf = all.find('\n');
    // The query is the first line, cut to 64 bytes. With no line break the whole input is
    // dictionary text and the query is empty, so only the encoding check and the line count run.
    const std::string query = all.substr(0, lf == std::string::npos ? 0 : std::min<size_t>(lf, 64));
    const std::string text = lf == std::string::npos ? all : all.substr(lf + 1);
    FILE* f = std::fopen(files.text.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);

    DetectDictEncoding(text.data(), text.size());
    const int lines = CountDictLines(files.text);
    // The line count must be neither negative nor larger than the number of bytes.
    if (lines < 0 || size_t(lines) > text.size()) std::abort();
    if (query.empty()) return 0;
    Hits(query, false, files);
    NullProgress progress;
    CEdictIndexGenerator generator;
    // The indexed search runs only when generating the index ends with kDone.
    if (generator.Generate(files.text, files.index, {}, progress) == CEdictIndexGenerator::kDone)
        Hits(query, true, files);
    return 0;
}
