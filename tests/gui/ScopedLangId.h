#pragma once
// The system language as the desktop reports it (MEMORA_LANGID), for a
// scope: "1041" makes a Japanese system, whose fields of Japanese text are
// the toolkit's own.
#include <cstdlib>
#include <string>

class ScopedLangId {
public:
    explicit ScopedLangId(const char* id) {
        const char* old = std::getenv("MEMORA_LANGID");
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("MEMORA_LANGID", id, 1);
    }
    ~ScopedLangId() {
        if (had_)
            setenv("MEMORA_LANGID", old_.c_str(), 1);
        else
            unsetenv("MEMORA_LANGID");
    }
    ScopedLangId(const ScopedLangId&) = delete;
    ScopedLangId& operator=(const ScopedLangId&) = delete;

private:
    bool had_ = false;
    std::string old_;
};
