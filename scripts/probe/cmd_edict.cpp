#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "dict/DictionaryFile.h"
#include "dict/EdictDictionary.h"
#include "dict/EdictIndex.h"
#include "lang/CodePage.h"
#include "lang/EucJp.h"
#include "model/Entry.h"
#include "persist/FileIo.h"
#include "platform/RegularFile.h"
#include "platform/Services.h"
#include "scripts/probe/Probe.h"
#include "scripts/probe/ProbeUi.h"

namespace {

// Message boxes go to stderr; every question is answered Yes.
void UseEchoingUi() {
    auto u = std::make_unique<ProbeUi>();
    u->echo = true;
    InstallService<IUi>(std::move(u));
}

// One line naming the file and why it failed; the exit status of a refusal.
int Refuse(const char* verb, const char* doing, const std::string& path, const std::string& reason) {
    const std::string line = std::string(verb) + ": " + doing + " " + path + ": " +
                             (reason.empty() ? std::string("unknown error") : reason) + "\n";
    std::fputs(line.c_str(), stderr);
    return 1;
}

// True when the path opens as a regular file for reading; reason tells why not.
bool Readable(const std::string& path, std::string& reason) {
    const int fd = OpenRegularFileForReading(path, &reason);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// Whether one of the first lines of the file (at most 100, within its first
// megabyte) is an EDICT line. True when the file cannot be read (the
// reader then says why).
bool LooksLikeEdict(const std::string& path) {
    const int fd = OpenRegularFileForReading(path);
    if (fd < 0) return true;
    const bool edict = AnyOfTheFirstLines(fd, IsEdictLine);
    ::close(fd);
    return edict;
}

// Whether the folder that is to hold the file exists; false with the reason
// when it is missing or no folder (the probe makes no folders).
bool HasFolder(const std::string& path, std::string& reason) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) {
        reason = errno == ENOENT ? "its folder " + folder + " does not exist"
                                 : "its folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        reason = folder + " is not a folder";
        return false;
    }
    return true;
}

int EdictIndex(const std::vector<std::string>& args) {
    std::string dict, index;
    EdictIndexOptions options;
    for (const std::string& a : args) {
        if (a == "--reading") options.readingAllChars = true;
        else if (a == "--translations") options.translationsAllChars = true;
        else if (dict.empty()) dict = a;
        else if (index.empty()) index = a;
        else { std::fprintf(stderr, "edict-index: unexpected argument '%s'\n", a.c_str()); return 2; }
    }
    if (dict.empty()) {
        std::fprintf(stderr, "usage: memora-probe edict-index DICT [INDEX] [--reading] [--translations]\n");
        return 2;
    }
    if (index.empty()) index = DefaultIndexPath(dict);
    std::string reason;
    if (!HasFolder(index, reason)) return Refuse("edict-index", "cannot write", index, reason);
    if (!LooksLikeEdict(dict))
        return Refuse("edict-index", "cannot index", dict,
                      "the file does not look like an EDICT dictionary (no line among its first 100 is an EDICT line)");
    UseEchoingUi();
    NullProgress progress;
    CEdictIndexGenerator generator;
    switch (generator.Generate(dict, index, options, progress)) {
        case CEdictIndexGenerator::kDone:
            if (generator.GetLineCuts().count > 0)
                std::fprintf(stderr, "%s\n", EdictLineCutWarning(generator.GetLineCuts(), dict).c_str());
            std::printf("SUCCESS: %zu positions written to %s\n", generator.GetEntryCount(), index.c_str());
            return 0;
        case CEdictIndexGenerator::kCannotWrite:
            return Refuse("edict-index", "cannot write", index, LastFileError());
        default:
            return Refuse("edict-index", "cannot read", dict, LastFileError());
    }
}

int EdictQuery(const std::vector<std::string>& args) {
    std::string dict, index, mode = "contains", text;
    bool haveText = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--index" && i + 1 < args.size()) index = args[++i];
        else if (a == "--mode" && i + 1 < args.size()) mode = args[++i];
        else if (dict.empty()) dict = a;
        else if (!haveText) { text = a; haveText = true; }
        else { std::fprintf(stderr, "edict-query: unexpected argument '%s'\n", a.c_str()); return 2; }
    }
    if (dict.empty() || !haveText || (mode != "contains" && mode != "whole")) {
        std::fprintf(stderr,
                     "usage: memora-probe edict-query DICT [--index INDEX] [--mode contains|whole] TEXT\n");
        return 2;
    }
    // The files are looked at first: a dictionary the reader cannot open
    // gives only its box, and an index it cannot open would be passed over
    // for a scan.
    std::string reason;
    if (!Readable(dict, reason)) return Refuse("edict-query", "cannot read", dict, reason);
    if (!index.empty() && !Readable(index, reason)) return Refuse("edict-query", "cannot read", index, reason);
    UseEchoingUi();
    InstallService<IProfile>(std::make_unique<MemoryProfile>());
    CDictFileSettings settings;
    settings.active = 1;
    settings.title = "probe";
    settings.textPath = dict;
    settings.indexPath = index;
    settings.useIndex = !index.empty();

    std::string euc;
    if (!Utf8ToEucJp(text, euc)) {
        std::fprintf(stderr, "edict-query: the text is not UTF-8 or holds characters that EUC-JP cannot hold\n");
        return 2;
    }
    if (euc.size() < 2)
        return Refuse("edict-query", "cannot search", dict,
                      "the search term \"" + text + "\" is shorter than the two bytes a search needs");
    CEdictDictionary reader;
    CJString query(euc, CJString::kEuc);
    if (!reader.OpenWith(query, settings, mode == "whole" ? 1 : 0)) {
        std::fprintf(stderr, "edict-query: nothing searched\n");
        return 1;
    }
    size_t hits = 0;
    while (auto hit = reader.Next()) {
        ++hits;
        std::printf("%s\t%s\t%s\n", DictTextToUtf8(hit->GetAttr1()).c_str(),
                    DictTextToUtf8(hit->GetAttr2()).c_str(), DictTextToUtf8(hit->GetAttr3()).c_str());
    }
    // Put as one piece: a formatted print to the unbuffered standard error
    // would take a buffer of its own.
    const std::string count = std::to_string(hits) + " hits (" + (reader.IsIndexed() ? "indexed" : "scan") + ")\n";
    std::fputs(count.c_str(), stderr);
    reader.Close();
    return 0;
}

ProbeCommand indexCmd("edict-index", "edict-index DICT [INDEX] [--reading] [--translations]", EdictIndex);
ProbeCommand queryCmd("edict-query", "edict-query DICT [--index INDEX] [--mode contains|whole] TEXT",
                      EdictQuery);

}  // namespace
