#pragma once
#include <ios>
#include <string>

// Every occurrence of `search` in `text` replaced by `replacement`, found left
// to right; the search resumes after each replaced occurrence (no overlaps).
// An empty `search` gives an unchanged copy.
std::string ReplaceAll(const std::string& text, const std::string& search,
                       const std::string& replacement);

// Saves a stream's format flags and precision; restores both when destroyed.
class CStreamFormatSaver {
public:
    explicit CStreamFormatSaver(std::ios_base& stream);
    ~CStreamFormatSaver();
    CStreamFormatSaver(const CStreamFormatSaver&) = delete;
    CStreamFormatSaver& operator=(const CStreamFormatSaver&) = delete;

private:
    std::ios_base& stream_;
    std::ios_base::fmtflags flags_;
    std::streamsize precision_;
};
