#pragma once
#include <stdexcept>
#include <string>

#include "platform/Profile.h"

// A settings store that counts the values read, and gives up (throws) past a
// limit so that a runaway loop fails its test instead of hanging it.
class CountingProfile : public MemoryProfile {
public:
    int GetInt(const std::string& section, const std::string& name, int def) const override {
        Count();
        return MemoryProfile::GetInt(section, name, def);
    }
    std::string GetString(const std::string& section, const std::string& name,
                          const std::string& def) const override {
        Count();
        return MemoryProfile::GetString(section, name, def);
    }
    size_t Reads() const { return reads_; }
    void ResetReads() { reads_ = 0; }
    size_t limit = 100000;

private:
    void Count() const {
        if (++reads_ > limit) throw std::runtime_error("too many settings reads");
    }
    mutable size_t reads_ = 0;
};
