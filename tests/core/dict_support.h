/*
 * Helpers shared by the dictionary tests: a progress factory whose reporters can stop, EUC-JP
 * conversion wrappers, paths to the fixtures and to the system edict, whole-file reads and writes,
 * a temporary folder that removes itself, a file-time setter, and conversion between 32-bit index
 * entries and their little-endian bytes.
 */
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lang/CodePage.h"
#include "platform/Progress.h"

namespace dict_test {

// A progress factory whose reporters press Stop after a number of steps.
struct StoppingFactory : IProgressFactory {
    // Copied into each reporter when it is created, so a change affects only reporters made
    // afterwards.
    long long stopAfter = -1;
    // Points into the reporter the caller now owns, so it is valid only as long as the caller
    // keeps that reporter.
    CountingProgress* last = nullptr;
    int created = 0;
    std::unique_ptr<IProgress> Create(const std::string&) override {
        auto p = std::make_unique<CountingProgress>();
        p->stopAfter = stopAfter;
        // The pointer is taken before the return moves ownership out.
        last = p.get();
        ++created;
        return p;
    }
};

constexpr int kEucJp = 20932;
inline std::string Euc(const std::string& utf8) { return Utf8ToCodePage(utf8, kEucJp); }
inline std::string Utf8(const std::string& euc) { return CodePageToUtf8(euc, kEucJp); }

// The fixtures root comes from the MEMORA_FIXTURES macro; names are resolved under its dict
// folder.
inline std::string Fixture(const std::string& name) { return std::string(MEMORA_FIXTURES) + "/dict/" + name; }
inline const char* RealEdict() { return "/usr/share/edict/edict"; }
// True only when this process can read the system edict.
inline bool HaveRealEdict() { return ::access(RealEdict(), R_OK) == 0; }

inline std::string ReadFile(const std::string& path) {
    // Binary mode leaves CR LF untouched; a file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    // Truncates, so the file holds exactly these bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// A fresh folder, removed with its files at the end of the test.
class TempDir {
public:
    TempDir() {
        // mkdtemp writes the unique name into this array, which is why it is a local array and not
        // a literal.
        char name[] = "/tmp/memora-dict-XXXXXX";
        path_ = ::mkdtemp(name);
    }
    // Removes the folder and everything in it, with the path quoted for the shell.
    ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    // Builds file paths as dir / "kanjidic".
    std::string operator/(const std::string& file) const { return path_ + "/" + file; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Sets the file's modification time to now + seconds.
inline void Touch(const std::string& path, long seconds) {
    struct timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    // The access time and the modification time both become now plus seconds; a negative value
    // makes the file look older.
    times[0].tv_sec += seconds;
    times[1] = times[0];
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

inline std::vector<uint32_t> IndexEntries(const std::string& bytes) {
    std::vector<uint32_t> v;
    // Reads only whole 4-byte groups, so 1 to 3 trailing bytes are ignored.
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data()) + i;
        // Little-endian: the bytes 01 00 00 00 give 1. b[3] is widened to uint32_t so the shift by
        // 24 does not go through int.
        v.push_back(b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24));
    }
    return v;
}

inline std::string IndexBytes(const std::vector<uint32_t>& entries) {
    std::string s;
    for (uint32_t v : entries)
        for (int k = 0; k < 4; ++k) s.push_back(char((v >> (8 * k)) & 0xFF));
    return s;
}

}  // namespace dict_test
