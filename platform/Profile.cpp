/*
 * Implements the in-memory settings store and the integer parsing it shares with the file-based
 * store. MemoryProfile nests two maps, section then value name, both ordered by a comparator that
 * ignores ASCII case, so "OPTIONS" and "Options" find the same entry. Values stay as text: GetInt
 * parses the stored string on each read and falls back to the default. IncrementInt, defined for
 * every IProfile, works only through the virtual GetInt and WriteInt.
 */
#include "platform/Profile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {
// Only ASCII letters are folded; bytes from 0x80 on pass unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
}

bool MemoryProfile::NoCase::operator()(const std::string& a, const std::string& b) const {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        char x = Lower(a[i]), y = Lower(b[i]);
        // Compared as unsigned so bytes from 0x80 on sort after ASCII whatever char's signedness.
        if (x != y) return (unsigned char)x < (unsigned char)y;
    }
    // On an equal prefix the shorter name sorts first: "Opt" before "Options".
    return a.size() < b.size();
}

bool ParseProfileInt(const std::string& text, int& out) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // Empty or blank-only text is refused.
    if (i == text.size()) return false;
    const char* begin = text.c_str() + i;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(begin, &end, 10);
    // The int range is checked as well as ERANGE: "3000000000" can fit a long yet is refused.
    if (end == begin || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Only trailing blanks may follow: " 42 " gives 42, "42x" fails.
    if (*end != '\0') return false;
    out = int(v);
    return true;
}

bool MemoryProfile::HasValue(const std::string& section, const std::string& name) const {
    auto s = data_.find(section);
    return s != data_.end() && s->second.count(name) != 0;
}

int MemoryProfile::GetInt(const std::string& section, const std::string& name, int def) const {
    auto s = data_.find(section);
    if (s == data_.end()) return def;
    auto v = s->second.find(name);
    if (v == s->second.end()) return def;
    int out;
    // An unparseable value gives def, although HasValue reports it present.
    return ParseProfileInt(v->second, out) ? out : def;
}

std::string MemoryProfile::GetString(const std::string& section, const std::string& name,
                                     const std::string& def) const {
    auto s = data_.find(section);
    if (s == data_.end()) return def;
    auto v = s->second.find(name);
    return v == s->second.end() ? def : v->second;
}

void MemoryProfile::WriteInt(const std::string& section, const std::string& name, int value) {
    WriteString(section, name, std::to_string(value));
}

void MemoryProfile::WriteString(const std::string& section, const std::string& name,
                                const std::string& value) {
    // Counted on every call, also when the value stored is unchanged.
    ++writes_;
    auto& sec = data_[section];
    auto it = sec.find(name);
    if (it != sec.end()) it->second = value;   // keeps the name as first written
    else sec.emplace(name, value);
}

bool MemoryProfile::DeleteValue(const std::string& section, const std::string& name) {
    auto s = data_.find(section);
    if (s == data_.end()) return false;
    return s->second.erase(name) != 0;
}

bool MemoryProfile::DeleteSection(const std::string& section) {
    return data_.erase(section) != 0;
}

std::vector<std::string> MemoryProfile::ValueNames(const std::string& section) const {
    std::vector<std::string> out;
    auto s = data_.find(section);
    if (s != data_.end())
        for (auto& kv : s->second) out.push_back(kv.first);
    return out;
}

void IProfile::IncrementInt(const std::string& section, const std::string& name) {
    const int value = GetInt(section, name, 0);
    // A missing value becomes 1; INT_MAX stays INT_MAX.
    WriteInt(section, name, value < INT_MAX ? value + 1 : value);
}
