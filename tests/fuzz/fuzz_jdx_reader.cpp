// libFuzzer target: a fuzzed index file beside a small dictionary, searched
// for a few terms. Every hit must be a whole line of the dictionary; a
// damaged index may only cost hits (and show its message), never a fault.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "dict/DictionaryFile.h"
#include "dict/EdictDictionary.h"
#include "lang/CodePage.h"
#include "tests/support/TestServices.h"

namespace {

// Shared by every input: the folder holding the dictionary text and its index path, the
// dictionary's lines as a hit must match them, the terms searched, and the scripted UI whose
// recorded boxes are cleared before each input.
struct Setup {
    std::string folder, text, index;
    std::set<std::string> lines;
    std::vector<std::string> terms;
    ScriptedUi* ui = nullptr;
};

// Aborts if the file cannot be opened or written; a size of zero skips the write but still leaves
// an empty file.
void WriteBytes(const std::string& path, const void* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

const Setup& Files() {
    // Built once, on the first call, and never freed, so the exit handler's own call to Files()
    // still finds it.
    static Setup* s = [] {
        auto* setup = new Setup;
        char name[] = "/tmp/memora-fuzz-jdx-XXXXXX";
        if (!::mkdtemp(name)) std::abort();
        setup->folder = name;
        setup->text = setup->folder + "/dict";
        setup->index = setup->folder + "/dict.jdx";
        auto euc = [](const char* utf8) { return Utf8ToCodePage(utf8, 20932); };
        std::string lines[] = {
            euc("食べる [たべる] /(v1,vt) to eat/(P)/"),
            euc("水 [みず] /(n) water/(P)/"),
            euc("カメラ /(n) camera/(P)/"),
            euc("ご飯 [ごはん] /(n) cooked rice/meal/(P)/"),
            euc("米 [こめ] /(n) uncooked rice/"),
            "Rice /rice/",
            euc("日本 [にほん] /Japan/") + "\r",
            euc("音楽 [おんがく] /(n) music/(P)/"),
            euc("ōカ [おか] /odd/"),
            "ab /water-rice/ab/",
        };
        // The dictionary text has one line per entry, each ended by LF.
        std::string text;
        for (const std::string& l : lines) {
            text += l + "\n";
            std::string kept = l;
            // A kept line loses a trailing CR, so the line written with "\r\n" is expected back
            // without the CR.
            if (!kept.empty() && kept.back() == '\r') kept.pop_back();
            setup->lines.insert(kept);
        }
        WriteBytes(setup->text, text.data(), text.size());
        // Older than any index written later.
        struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        ::utimensat(AT_FDCWD, setup->text.c_str(), times, 0);
        // The search terms mix plain ASCII with EUC-JP bytes, matching the kEuc encoding used when
        // opening.
        setup->terms = {"water", "rice", euc("みず"), euc("たべ"), "ab", euc("カ")};
        auto ui = std::make_unique<ScriptedUi>();
        setup->ui = ui.get();
        InstallService<IUi>(std::move(ui));
        // Removes the index, the text and then their now-empty folder when the process exits.
        std::atexit([] {
            const Setup& f = Files();
            ::unlink(f.index.c_str());
            ::unlink(f.text.c_str());
            ::rmdir(f.folder.c_str());
        });
        return setup;
    }();
    return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Setup& s = Files();
    if (size > 1 << 16) return 0;
    // Each input becomes the whole index file, replacing the previous one.
    WriteBytes(s.index, data, size);
    CEdictDictionary::ForgetIndexWarnings();
    s.ui->boxes.clear();
    CDictFileSettings settings;
    settings.active = 1;
    settings.title = "fuzz";
    settings.textPath = s.text;
    settings.indexPath = s.index;
    settings.useIndex = true;
    for (size_t t = 0; t < s.terms.size(); ++t) {
        CEdictDictionary reader;
        // Bit t % 8 of the first byte sets the whole flag for term t; an empty input gives 0 for
        // every term.
        int whole = size > 0 && (data[0] & (1 << (t % 8))) ? 1 : 0;
        if (!reader.OpenWith(CJString(s.terms[t], CJString::kEuc), settings, whole)) std::abort();
        int hits = 0;
        while (reader.NextLine()) {
            // A hit that is not exactly one of the dictionary's lines fails the run.
            if (!s.lines.count(reader.GetLine())) std::abort();
            if (++hits > 4 * 16384 + 64) std::abort();   // never more than one hit per index entry
        }
        reader.Close();
    }
    return 0;
}
