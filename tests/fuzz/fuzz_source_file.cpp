// libFuzzer target: the import wizard's source-file reader (byte-order mark,
// UTF-8 detection, line ends) on a real file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editing/ListImport.h"
#include "fuzz_files.h"

namespace {
const std::string& FilePath() {
    static const std::string path = FuzzTempFile("src");
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    FILE* f = std::fopen(FilePath().c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::string text, error;
    bool utf8 = false;
    // A plain file reads, unless it holds NUL bytes: then it is no text file.
    const bool binary = std::memchr(data, 0, size) != nullptr;
    const bool read = listimport::ReadSourceFile(FilePath(), text, error, &utf8);
    if (binary) {
        if (read || error != listimport::kNotATextFile) std::abort();
        return 0;
    }
    if (!read) std::abort();
    // Every line ends in CR LF, and no lone CR or LF is left.
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) std::abort();
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) std::abort();
    listimport::IsUtf8Text(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
