#include "platform/ProfileFile.h"
#include "platform/Utf8.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/RegularFile.h"

namespace {

const char kBytesMarker[] = "8bit:";
constexpr size_t kMarkerLength = sizeof(kBytesMarker) - 1;

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }


bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A name in the file: a backslash takes the next byte as it is. A NUL byte
// reads as the blank NameOut writes for it, so a name read is the name
// written.
std::string NameIn(const char* p, size_t n) {
    std::string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (p[i] == '\\') {
            if (++i == n) break;
        }
        out += p[i] == '\0' ? ' ' : p[i];
    }
    return out;
}

std::string NameOut(const std::string& name) {
    static const char kPlain[] = "@_/-!.*%()";
    std::string out;
    out.reserve(name.size() + 4);
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        const unsigned char u = static_cast<unsigned char>(c);
        if (i == 0 && u == 0xEF) {  // never read as a byte-order mark
            out += '\\';
            out += c;
            continue;
        }
        // A name never spans lines, and the file never holds a NUL byte.
        if (c == '\n' || c == '\r' || c == '\0') c = ' ';
        const bool plain = u >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                           (c >= 'A' && c <= 'Z') || std::strchr(kPlain, c);
        if (!plain) out += '\\';
        out += c;
    }
    return out;
}

// A value in the file: optionally in double quotes (kept blanks at its
// start), with the escapes \n \r \t \\ \".
std::string ValueIn(const char* p, size_t n) {
    std::string out;
    out.reserve(n);
    size_t i = 0;
    const bool quoted = n > 0 && p[0] == '"';
    if (quoted) i = 1;
    for (; i < n; ++i) {
        const char c = p[i];
        if (c == '\\') {
            if (++i == n) break;
            switch (p[i]) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            default: break;  // an unknown escape stands for nothing
            }
        } else if (c != '"' || !quoted) {
            out += c;
        }
    }
    return out;
}

std::string ValueOut(const std::string& value) {
    if (value.empty()) return value;
    const bool quote = IsBlank(value.front()) || value.front() == '"' || IsBlank(value.back());
    std::string out;
    out.reserve(value.size() + 2);
    if (quote) out += '"';
    for (char c : value) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        case '"':
            if (quote) out += "\\\"";
            else out += c;
            break;
        default: out += c;
        }
    }
    if (quote) out += '"';
    return out;
}

}  // namespace

std::string ProfileStoredForm(const std::string& value) {
    // A NUL byte goes in hex too: a file that holds one is no settings file.
    if (IsValidUtf8(value) && value.find('\0') == std::string::npos &&
        value.compare(0, kMarkerLength, kBytesMarker) != 0)
        return value;
    static const char digits[] = "0123456789abcdef";
    std::string out = kBytesMarker;
    out.reserve(kMarkerLength + 2 * value.size());
    for (unsigned char c : value) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string ProfileValueOf(const std::string& stored) {
    if (stored.compare(0, kMarkerLength, kBytesMarker) != 0 || (stored.size() - kMarkerLength) % 2 != 0)
        return stored;
    std::string out;
    out.reserve((stored.size() - kMarkerLength) / 2);
    for (size_t i = kMarkerLength; i < stored.size(); i += 2) {
        int hi = HexDigit(stored[i]), lo = HexDigit(stored[i + 1]);
        if (hi < 0 || lo < 0) return stored;
        out += char(hi * 16 + lo);
    }
    return out;
}

size_t FileProfile::NoCaseHash::operator()(const std::string& s) const {
    uint64_t h = 1469598103934665603ull;
    for (char c : s) h = (h ^ static_cast<unsigned char>(Lower(c))) * 1099511628211ull;
    return size_t(h);
}

bool FileProfile::NoCaseEqual::operator()(const std::string& a, const std::string& b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

namespace {

// Whether a line (or the first kMaxProfileLine bytes of a longer one,
// complete false) is one of a settings file: blank, a comment, "[section]"
// or "key=value". The key is a name as this store writes it (a backslash
// takes the next byte); markup, quotes and control characters in it tell
// another kind of text.
bool IsBlankOrComment(const char* line, size_t length) {
    size_t i = 0;
    while (i < length && IsBlank(line[i])) ++i;
    return i == length || line[i] == ';' || line[i] == '#';
}

bool IsSettingsLine(const char* line, size_t length, bool complete) {
    size_t i = 0;
    while (i < length && IsBlank(line[i])) ++i;
    if (i == length || line[i] == ';' || line[i] == '#') return true;
    if (line[i] == '[') {
        size_t e = i + 1;
        while (e < length && line[e] != ']') e += line[e] == '\\' ? 2 : 1;
        if (e >= length) return false;
        for (++e; e < length; ++e)
            if (!IsBlank(line[e])) return false;
        return complete;
    }
    for (size_t e = i; e < length; ++e) {
        const unsigned char c = static_cast<unsigned char>(line[e]);
        if (c == '\\') {
            ++e;
            continue;
        }
        if (c == '=') return e > i;
        if ((c < 0x20 && c != '\t') || c == 0x7F || c == '<' || c == '>' || c == '[' || c == ']' || c == '"' ||
            c == '{' || c == '}')
            return false;
    }
    return false;   // no "=": not a value
}

}  // namespace

FileProfile::FileProfile(const std::string& path) : FileProfile(path, true) {}

FileProfile::FileProfile(const std::string& path, bool report) : path_(path) { Read(report); }

FileProfile::FileId FileProfile::IdOf(const struct stat& st) {
    FileId id;
    id.exists = true;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = st.st_size;
    id.mtimeSec = st.st_mtim.tv_sec;
    id.mtimeNsec = st.st_mtim.tv_nsec;
    return id;
}

void FileProfile::Read(bool report) {
    std::string reason;
    id_ = FileId();
    const int fd = path_.empty() ? -1 : OpenRegularFileForReading(path_, &reason);
    if (fd < 0) {
        // A missing file is made by the first Flush; anything else that is
        // there (a folder, a pipe, a file we may not read) is left alone.
        struct stat st;
        writable_ = !path_.empty() && ::lstat(path_.c_str(), &st) != 0 && errno == ENOENT;
        if (!path_.empty() && !writable_) Refuse(reason, report);
        return;
    }
    // A read-only file is kept as it is, as a read-only document is.
    struct stat st;
    if (::fstat(fd, &st) == 0) {
        id_ = IdOf(st);
        if (IsWriteProtected(path_, st)) {
            readOnly_ = true;
            if (report) SayReadOnly();
        }
    }
    // One pass in blocks: a line is held up to the bound, the rest of a longer
    // one is passed over. A file that is no settings file (a document, a
    // picture, random bytes: NUL bytes anywhere, or a first line other than
    // blanks and comments that is neither "[section]" nor "key=value") is
    // refused whole: the program runs with its defaults and the file is never
    // written over. Once a settings file has begun so, a damaged line further
    // down is passed over as before (and kept as it is).
    std::string line;
    bool skipping = false;
    bool first = true;
    bool afterCr = false;   // a line just ended with CR: an LF next ends nothing
    size_t lineNumber = 1;
    bool begun = false;   // a first "[section]" or "key=value" line was met
    std::string refusal;
    Section* current = nullptr;
    std::vector<char> block(1 << 16);
    auto take = [&](bool complete) {
        if (!begun && !IsSettingsLine(line.data(), line.size(), complete)) {
            refusal = "line " + std::to_string(lineNumber) +
                      " is no \"[section]\" or \"key=value\" line: it is not a settings file";
            return false;
        }
        if (!begun) begun = !IsBlankOrComment(line.data(), line.size());
        if (complete) ParseLine(line.data(), line.size(), current);
        return true;
    };
    bool lineOpen = false;   // bytes of a line not yet ended were met
    while (refusal.empty()) {
        const ssize_t r = ::read(fd, block.data(), block.size());
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        const char* p = block.data();
        size_t n = size_t(r);
        if (first) {
            first = false;
            while (n >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3, n -= 3;
        }
        if (std::memchr(p, '\0', n)) {
            refusal = "it holds NUL bytes: it is not a settings file";
            break;
        }
        size_t at = 0;
        if (afterCr && n > 0 && p[0] == '\n') at = 1;
        afterCr = false;
        while (at < n && refusal.empty()) {
            const void* found = nullptr;
            for (size_t i = at; i < n; ++i)
                if (p[i] == '\n' || p[i] == '\r') {
                    found = p + i;
                    break;
                }
            const size_t end = found ? size_t(static_cast<const char*>(found) - p) : n;
            if (end > at) lineOpen = true;
            if (!skipping) {
                if (line.size() + (end - at) > kMaxProfileLine) {
                    // Judged by the part that is held.
                    line.append(p + at, kMaxProfileLine - line.size());
                    if (!take(false)) break;
                    skipping = true;
                    line.clear();
                    line.shrink_to_fit();
                } else {
                    line.append(p + at, end - at);
                }
            }
            if (!found) break;
            if (!skipping && !take(true)) break;
            ++lineNumber;
            line.clear();
            skipping = false;
            lineOpen = false;
            at = end + 1;
            if (p[end] == '\r') {
                if (at < n && p[at] == '\n') ++at;
                else if (at == n) afterCr = true;
            }
        }
    }
    if (refusal.empty() && !skipping && lineOpen) take(true);
    ::close(fd);
    if (!refusal.empty()) {
        sections_.clear();
        sectionIndex_.clear();
        lines_.clear();
        writable_ = false;
        Refuse(refusal, report);
    }
    changed_ = false;
}

void FileProfile::SayReadOnly() {
    if (readOnlySaid_) return;
    readOnlySaid_ = true;
    std::fprintf(stderr,
                 "memora: the settings file %s is read-only; the program keeps its settings in memory and writes "
                 "nothing there\n",
                 path_.c_str());
}

void FileProfile::Refuse(const std::string& reason, bool report) {
    refusal_ = reason;
    if (!report) return;
    std::fprintf(stderr,
                 "memora: the settings file %s is not used (%s); the program runs with its default settings "
                 "and writes nothing there\n",
                 path_.c_str(), reason.c_str());
}

bool FileProfile::SayIfNotRegular(const std::string& target, bool atEnd) {
    struct stat st;
    if (::stat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;
    SayFailure(S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file", atEnd);
    return false;
}

void FileProfile::SayFailure(const std::string& reason, bool atEnd) {
    if (atEnd) {
        std::fprintf(stderr, "memora: the settings file %s could not be written (%s); the changes of this run are lost\n",
                     path_.c_str(), reason.c_str());
        return;
    }
    if (failureSaid_) return;
    failureSaid_ = true;
    std::fprintf(stderr,
                 "memora: the settings file %s could not be written (%s); the changes stay in memory and are tried "
                 "again at the next change\n",
                 path_.c_str(), reason.c_str());
}

FileProfile::~FileProfile() { Write(true); }

void FileProfile::Parse(const char* data, size_t size) {
    Section* current = nullptr;
    size_t at = 0;
    while (size - at >= 3 && std::memcmp(data + at, "\xEF\xBB\xBF", 3) == 0) at += 3;
    while (at < size) {
        size_t end = at;
        while (end < size && data[end] != '\n' && data[end] != '\r') ++end;
        if (end - at <= kMaxProfileLine) ParseLine(data + at, end - at, current);
        if (end < size && data[end] == '\r' && end + 1 < size && data[end + 1] == '\n') ++end;
        at = end + 1;
    }
}

void FileProfile::ParseLine(const char* line, size_t length, Section*& current) {
    lines_.push_back(Line{std::string(line, length), current, false, false, 0});
    const Lines::iterator here = std::prev(lines_.end());
    size_t i = 0;
    while (i < length && IsBlank(line[i])) ++i;
    if (i == length || line[i] == ';' || line[i] == '#') return;
    if (line[i] == '[') {
        size_t e = i + 1;
        while (e < length && line[e] != ']') e += line[e] == '\\' ? 2 : 1;
        if (e >= length) return;  // no closing bracket: not a section
        std::string name = NameIn(line + i + 1, e - i - 1);
        while (!name.empty() && name.front() == '/') name.erase(0, 1);
        Section* s = FindSection(name);
        if (!s) {
            sections_.push_back(std::make_unique<Section>());
            s = sections_.back().get();
            s->name = name;
            sectionIndex_.emplace(name, sections_.size() - 1);
        }
        current = s;
        here->owner = s;
        here->header = true;
        s->last = here;
        s->hasLast = true;
        return;
    }
    size_t e = i;
    while (e < length && line[e] != '=') e += line[e] == '\\' ? 2 : 1;
    if (e >= length) return;  // no "=": not a value
    size_t keyEnd = e;
    while (keyEnd > i && IsBlank(line[keyEnd - 1]) && !(keyEnd - 1 > i && line[keyEnd - 2] == '\\')) --keyEnd;
    std::string name = NameIn(line + i, keyEnd - i);
    if (name.empty()) return;
    size_t v = e + 1;
    while (v < length && IsBlank(line[v])) ++v;
    if (!current) {
        current = FindSection("");
        if (!current) {
            sections_.push_back(std::make_unique<Section>());
            current = sections_.back().get();
            sectionIndex_.emplace("", sections_.size() - 1);
        }
    }
    Section& s = *current;
    here->owner = &s;
    here->value = true;
    here->valueAt = v;
    s.last = here;
    s.hasLast = true;
    std::string stored = ValueIn(line + v, length - v);
    auto it = s.index.find(name);
    if (it != s.index.end()) {
        Value& old = s.values[it->second];
        old.earlier.push_back(old.line);
        old.line = here;
        old.stored = std::move(stored);
    } else {
        s.index.emplace(name, s.values.size());
        s.values.push_back({name, std::move(stored), false, here, {}});
    }
}

FileProfile::Section* FileProfile::FindSection(const std::string& name) {
    auto it = sectionIndex_.find(name);
    return it == sectionIndex_.end() ? nullptr : sections_[it->second].get();
}

const FileProfile::Section* FileProfile::FindSection(const std::string& name) const {
    auto it = sectionIndex_.find(name);
    return it == sectionIndex_.end() ? nullptr : sections_[it->second].get();
}

const FileProfile::Value* FileProfile::FindValue(const std::string& section, const std::string& name) const {
    const Section* s = FindSection(section);
    if (!s) return nullptr;
    auto it = s->index.find(name);
    return it == s->index.end() ? nullptr : &s->values[it->second];
}

FileProfile::Section& FileProfile::SectionForWrite(const std::string& name) {
    if (Section* s = FindSection(name)) return *s;
    sections_.push_back(std::make_unique<Section>());
    Section& s = *sections_.back();
    s.name = name;
    sectionIndex_.emplace(name, sections_.size() - 1);
    // A new section goes at the end; values without one at the start.
    if (!name.empty()) {
        lines_.push_back(Line{"[" + NameOut(name) + "]", &s, true, false, 0});
        s.last = std::prev(lines_.end());
        s.hasLast = true;
    }
    changed_ = true;
    return s;
}

void FileProfile::Put(Section& section, const std::string& name, std::string stored) {
    auto it = section.index.find(name);
    if (it != section.index.end()) {
        Value& v = section.values[it->second];
        if (v.stored == stored) return;
        v.stored = std::move(stored);  // keeps the name as first written
        Line& line = *v.line;
        line.text = line.text.substr(0, line.valueAt) + ValueOut(v.stored);
    } else {
        const std::string key = NameOut(name) + "=";
        const Lines::iterator at = section.hasLast ? std::next(section.last) : lines_.begin();
        const Lines::iterator line =
            lines_.insert(at, Line{key + ValueOut(stored), &section, false, true, key.size()});
        section.last = line;
        section.hasLast = true;
        section.index.emplace(name, section.values.size());
        section.values.push_back({name, std::move(stored), false, line, {}});
    }
    changed_ = true;
}

void FileProfile::EraseLine(Lines::iterator line) {
    Section* s = line->owner;
    if (s && s->hasLast && s->last == line) {
        // The section's last line is now the one before in its block.
        s->hasLast = false;
        for (Lines::iterator it = line; it != lines_.begin();) {
            --it;
            if (it->owner != s) break;
            if (it->header || it->value) {
                s->last = it;
                s->hasLast = true;
                break;
            }
        }
    }
    lines_.erase(line);
}

bool FileProfile::EraseValue(const std::string& section, const std::string& name) {
    Section* s = FindSection(section);
    if (!s) return false;
    auto it = s->index.find(name);
    if (it == s->index.end()) return false;
    Value& v = s->values[it->second];
    EraseLine(v.line);
    for (auto e = v.earlier.rbegin(); e != v.earlier.rend(); ++e) EraseLine(*e);
    v.earlier.clear();
    v.erased = true;
    s->index.erase(it);
    changed_ = true;
    return true;
}

bool FileProfile::EraseSection(const std::string& section) {
    auto it = sectionIndex_.find(section);
    if (it == sectionIndex_.end()) return false;
    Section* s = sections_[it->second].get();
    s->erased = true;
    sectionIndex_.erase(it);
    // Its lines go, up to the next section: its comments too.
    for (Lines::iterator l = lines_.begin(); l != lines_.end();)
        l = l->owner == s ? lines_.erase(l) : std::next(l);
    s->hasLast = false;
    changed_ = true;
    return true;
}

void FileProfile::Refresh() const {
    // A read of the store: the store changes only to show the file as it is.
    const_cast<FileProfile*>(this)->RefreshNow();
}

void FileProfile::RefreshNow() {
    if (path_.empty() || !refusal_.empty()) return;
    struct stat st;
    FileId now;
    if (::stat(path_.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return;
        now = IdOf(st);
    }
    if (now == id_) return;
    FileProfile file(path_, false);
    file.path_.clear();   // it never writes itself
    if (!file.refusal_.empty()) return;   // the Flush says it; the reads keep the copy
    ApplyChangesTo(file);
    Adopt(file);
}

void FileProfile::Adopt(FileProfile& other) {
    lines_.swap(other.lines_);
    sections_.swap(other.sections_);
    sectionIndex_.swap(other.sectionIndex_);
    id_ = other.id_;
    changed_ = other.changed_;
}

bool FileProfile::HasValue(const std::string& section, const std::string& name) const {
    Refresh();
    return FindValue(section, name) != nullptr;
}

int FileProfile::GetInt(const std::string& section, const std::string& name, int def) const {
    Refresh();
    const Value* v = FindValue(section, name);
    int out;
    return v && ParseProfileInt(v->stored, out) ? out : def;
}

std::string FileProfile::GetString(const std::string& section, const std::string& name,
                                   const std::string& def) const {
    Refresh();
    const Value* v = FindValue(section, name);
    return v ? ProfileValueOf(v->stored) : def;
}

void FileProfile::WriteInt(const std::string& section, const std::string& name, int value) {
    WriteString(section, name, std::to_string(value));
}

void FileProfile::WriteString(const std::string& section, const std::string& name, const std::string& value) {
    Put(SectionForWrite(section), name, ProfileStoredForm(value));
    // Set, even to the value held: it is written over what another program
    // may have left there since (nothing is written when the file holds it).
    Touch(section, name);
}

bool FileProfile::DeleteValue(const std::string& section, const std::string& name) {
    Refresh();
    const bool held = EraseValue(section, name);
    // Recorded either way: the value goes from the file even when another
    // program writes it before this store's next write.
    Touch(section, name);
    return held;
}

bool FileProfile::DeleteSection(const std::string& section) {
    Refresh();
    const bool held = EraseSection(section);
    // Values set in it before are gone with it; values set later are set
    // again after the deletion.
    NoCaseEqual same;
    bool listed = false;
    for (const std::string& e : erasedSections_) listed = listed || same(e, section);
    if (!listed) erasedSections_.push_back(section);
    OnChanged();
    return held;
}

void FileProfile::Touch(const std::string& section, const std::string& name) {
    NoCaseEqual same;
    bool listed = false;
    for (const auto& t : touched_)
        if (same(t.first, section) && same(t.second, name)) {
            listed = true;
            break;
        }
    if (!listed) touched_.emplace_back(section, name);
    OnChanged();
}

void FileProfile::IncrementInt(const std::string& section, const std::string& name) {
    NoCaseEqual same;
    bool set = false;
    for (const auto& t : touched_) set = set || (same(t.first, section) && same(t.second, name));
    if (set || !writable_ || readOnly_) {
        // Set here already (or never written): this store's value is the one.
        IProfile::IncrementInt(section, name);
    } else {
        const int value = GetInt(section, name, 0);
        Put(SectionForWrite(section), name, std::to_string(value < INT_MAX ? value + 1 : value));
        bool counted = false;
        for (auto& i : increments_)
            if (same(i.first.first, section) && same(i.first.second, name)) {
                ++i.second;
                counted = true;
            }
        if (!counted) increments_.push_back({{section, name}, 1});
    }
    Flush();
}

void FileProfile::ApplyChangesTo(FileProfile& other) const {
    for (const std::string& section : erasedSections_) other.EraseSection(section);
    for (const auto& i : increments_) {
        const Value* held = other.FindValue(i.first.first, i.first.second);
        int value = 0;
        if (held && !ParseProfileInt(held->stored, value)) value = 0;
        const long long sum = (long long)value + i.second;
        other.Put(other.SectionForWrite(i.first.first), i.first.second,
                  std::to_string(sum < INT_MAX ? sum : INT_MAX));
    }
    for (const auto& t : touched_) {
        if (const Value* v = FindValue(t.first, t.second))
            other.Put(other.SectionForWrite(t.first), t.second, v->stored);
        else
            other.EraseValue(t.first, t.second);
    }
}

std::vector<std::string> FileProfile::ValueNames(const std::string& section) const {
    Refresh();
    std::vector<std::string> out;
    const Section* s = FindSection(section);
    if (!s) return out;
    out.reserve(s->index.size());
    for (const Value& v : s->values)
        if (!v.erased) out.push_back(v.name);
    return out;
}

std::string FileProfile::Serialize() const {
    std::string out;
    size_t size = 0;
    for (const Line& l : lines_) size += l.text.size() + 1;
    out.reserve(size);
    for (const Line& l : lines_) {
        out += l.text;
        out += '\n';
    }
    return out;
}

void FileProfile::Flush() { Write(false); }

void FileProfile::Write(bool atEnd) {
    if (!HasPending() || !writable_ || path_.empty()) return;
    // A link as the settings file (a shared set of settings) stays a link.
    std::string target = path_;
    if (char* real = ::realpath(path_.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    // A read-only file is not written; one made writable again is written
    // at the next change.
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && IsWriteProtected(target, st)) {
        readOnly_ = true;
        SayReadOnly();
        return;
    }
    // Every writer of the file takes the lock on a fixed file beside it (the
    // temporary file is new each time and cannot serve), reads the file as
    // it is then and writes its own changes into that. A folder that is gone
    // is not made again.
    const int lock = ::open((target + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) {
        // A folder the program may not write in takes no lock and no new
        // file: the settings stay in memory, and the user is told once.
        const std::string why = std::strerror(errno);
        if (errno == EACCES || errno == EPERM || errno == EROFS) {
            writable_ = false;
            std::fprintf(stderr,
                         "memora: the settings file %s cannot be written (its folder: %s); the program keeps its "
                         "settings in memory\n",
                         path_.c_str(), why.c_str());
        } else {
            SayFailure(why, atEnd);
        }
        return;
    }
    struct Unlock {
        int fd;
        ~Unlock() { ::close(fd); }
    } unlock{lock};
    while (::flock(lock, LOCK_EX) != 0)
        if (errno != EINTR) {
            SayFailure(std::strerror(errno), atEnd);
            return;
        }
    // A folder or a pipe put in the file's place: nothing is written there,
    // the changes wait for the file to come back.
    if (!SayIfNotRegular(target, atEnd)) return;
    FileProfile now(target, false);
    now.path_.clear();   // it never writes itself
    if (!now.refusal_.empty()) {
        // Replaced meanwhile by something that is no settings file.
        writable_ = false;
        Refuse(now.refusal_, true);
        return;
    }
    if (now.readOnly_) {
        readOnly_ = true;
        SayReadOnly();
        return;
    }
    readOnly_ = false;
    ApplyChangesTo(now);
    auto written = [&] {
        // The file as it is now is this store's copy from here on.
        Adopt(now);
        touched_.clear();
        erasedSections_.clear();
        increments_.clear();
        changed_ = false;
        failureSaid_ = false;
        readOnlySaid_ = false;
    };
    if (!now.changed_) {
        // The file holds every change already: nothing to write.
        written();
        return;
    }
    if (!SayIfNotRegular(target, atEnd)) return;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    // The temporary file stays locked until it has its final name; the
    // leftovers of writes killed before that (no running Memora holds them)
    // go first.
    const std::string prefix = folder + "/.settings.tmp-";
    RemoveUnheldTemporaryFiles(prefix);
    std::string tmp;
    const int fd = MakeLockedTemporaryFile(prefix, tmp);
    if (fd < 0) {
        SayFailure(std::strerror(errno), atEnd);
        return;
    }
    const std::string text = now.Serialize();
    bool ok = true;
    int error = 0;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR) continue;
        ok = w > 0;
        if (ok) done += size_t(w);
        else error = w == 0 ? ENOSPC : errno;
    }
    if (ok && exists) {
        // The file keeps its group and mode (its owner too when the
        // superuser writes), or is not replaced.
        std::string why;
        if (!TakeOwnershipOf(fd, st, &why)) {
            ::unlink(tmp.c_str());
            ::close(fd);
            SayFailure(why, atEnd);
            return;
        }
    } else if (ok) {
        ::fchmod(fd, 0600);
    }
    if (ok && ::fsync(fd) != 0) ok = false, error = errno;
    struct stat wrote;
    if (ok && ::fstat(fd, &wrote) != 0) ok = false, error = errno;
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) ok = false, error = errno;
    if (!ok) ::unlink(tmp.c_str());
    if (::close(fd) != 0 && ok) ok = false, error = errno;
    if (!ok) {
        SayFailure(std::strerror(error ? error : EIO), atEnd);
        return;
    }
    SyncFolderOf(target);
    now.id_ = IdOf(wrote);
    written();
}
