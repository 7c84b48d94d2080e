/*
 * Reads and writes the dictionary settings section, where each EDICT record is one "|"-separated
 * value named "Edict" plus a digit, and provides file helpers for the dictionaries: open checks, a
 * writable-folder probe, the user data folder and default index paths. CDictionaryFile ties a
 * profile value to a file path and drives a progress display. ShowProgress must come before
 * StepProgress or PumpProgress, and CloseProgress ends the run. AnyOfTheFirstLines and IsEdictLine
 * sample the head of a file to judge its format.
 */
#include "dict/DictionaryFile.h"
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "persist/PathNames.h"
#include "platform/Services.h"

const char* const kDictFilesSection = "DictFiles";
const char* const kEdictCountValue = "EdictCount";
const char* const kKanjidicValue = "Kanjidic";
// The path GetPath answers when the profile has no value for the key.
const char* const kNoFilePath = "nofile.txt";

namespace {

// Empty text gives one empty field; "a||b" gives "a", "", "b"; a trailing bar gives an empty last
// field.
std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields;
    size_t from = 0;
    while (true) {
        size_t bar = text.find('|', from);
        if (bar == std::string::npos) {
            fields.push_back(text.substr(from));
            break;
        }
        fields.push_back(text.substr(from, bar - from));
        from = bar + 1;
    }
    return fields;
}

// Decimal conversion as the C library's atoi: optional blanks and sign, then
// the leading digits; no digits give 0.
int LeadingInt(const std::string& text) {
    const char* s = text.c_str();
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (end == s) return 0;
    // strtol answers a long, which may be wider than int, so the result is clamped to the int
    // range.
    if (v > 0x7FFFFFFFL) return 0x7FFFFFFF;
    if (v < -0x7FFFFFFFL - 1) return int(-0x7FFFFFFFL - 1);
    return int(v);
}

}  // namespace

std::string EdictValueName(int n) {
    std::string name = "Edict";
    // One character past '1': n = 0 gives "Edict1" and n = 8 gives "Edict9", while n = 9 gives
    // "Edict:".
    name += char('1' + n);
    return name;
}

CDictFileSettings ReadDictFileSettings(int n) {
    std::string record = GetProfile().GetString(kDictFilesSection, EdictValueName(n), "");
    std::vector<std::string> f = SplitFields(record);
    auto field = [&](size_t i) { return i < f.size() ? f[i] : std::string(); };
    CDictFileSettings s;
    // Only "+" means active, so a missing record reads as inactive with empty fields and line
    // count 0.
    s.active = field(0) == "+" ? 1 : 0;
    s.title = field(1);
    s.textPath = field(2);
    s.indexPath = field(3);
    s.lineCount = LeadingInt(field(4));
    s.language = field(5);
    std::string use = field(6);
    // A record with fewer than seven fields counts as using its index.
    s.useIndex = use.empty() ? true : LeadingInt(use) != 0;
    return s;
}

std::string FormatDictFileSettings(const CDictFileSettings& s) {
    // The field order mirrors ReadDictFileSettings: active sign, title, text, index, line count,
    // language, use-index flag.
    std::string r = s.active ? "+" : "-";
    r += "|" + s.title + "|" + s.textPath + "|" + s.indexPath + "|" + std::to_string(s.lineCount) +
         "|" + s.language + "|" + (s.useIndex ? "1" : "0");
    return r;
}

bool WriteDictFileSettings(int n, const CDictFileSettings& s) {
    for (const std::string* field : {&s.title, &s.textPath, &s.indexPath, &s.language})
        if (field->find('|') != std::string::npos) return false;
    GetProfile().WriteString(kDictFilesSection, EdictValueName(n), FormatDictFileSettings(s));
    return true;
}

int GetEdictCount() {
    const IProfile& profile = GetProfile();
    int stored = profile.GetInt(kDictFilesSection, kEdictCountValue, 0);
    if (stored <= 0) return 0;
    // Never beyond the last record present.
    int highest = 0;
    // The stored count is clamped to the highest record name present, compared without case;
    // EdictCount 5 with only Edict1 to Edict3 gives 3.
    for (const std::string& name : profile.ValueNames(kDictFilesSection)) {
        if (name.size() != 6) continue;
        // The sixth character minus '1' gives the index, and names of other lengths or
        // out-of-range indexes are skipped.
        int n = int((unsigned char)name[5]) - '1';
        if (n < 0 || n >= kMaxEdictRecords) continue;
        std::string expected = EdictValueName(n);
        bool same = true;
        for (size_t i = 0; i < 6 && same; ++i)
            same = std::tolower((unsigned char)name[i]) == std::tolower((unsigned char)expected[i]);
        if (same) highest = std::max(highest, n + 1);
    }
    return std::min(stored, highest);
}

bool CanOpenDictFile(const std::string& path) {
    if (path.empty()) return false;
    int fd = OpenRegularFileForReading(path);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool IsFolderWritable(const std::string& folder) {
    std::string probe = (folder.empty() ? std::string(".") : folder) + "/.memora-write-test-XXXXXX";
    std::vector<char> name(probe.begin(), probe.end());
    name.push_back('\0');
    // mkstemp creates and opens a uniquely named file, which shows the folder is writable; the
    // file is removed at once. An empty folder means the current directory.
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(name.data());
    return true;
}

std::string UserDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // XDG_DATA_HOME is used only when it is absolute; otherwise the folder lies under
    // HOME/.local/share, or under "." when HOME is unset or empty.
    if (xdg && *xdg == '/') return std::string(xdg) + "/Lexavine";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/Lexavine";
}

std::string DefaultIndexPath(const std::string& textPath) {
    // The index goes beside the text when that folder is writable, else into the user data folder
    // under the text's file name plus ".jdx".
    if (IsFolderWritable(FolderOfPath(textPath))) return textPath + ".jdx";
    return UserDataFolder() + "/" + FileNameOfPath(textPath) + ".jdx";
}

// ---------------------------------------------------------------------------

CDictionaryFile::CDictionaryFile(std::string profileKey, int progressInterval)
    : profileKey_(std::move(profileKey)), progressInterval_(progressInterval) {}

CDictionaryFile::~CDictionaryFile() = default;

std::string CDictionaryFile::GetPath() const {
    return GetProfile().GetString(kDictFilesSection, profileKey_, kNoFilePath);
}

bool CDictionaryFile::FileExists() const { return CanOpenFile(GetPath()); }

int CDictionaryFile::GetStepInterval() const {
    // A progressInterval of 250 gives 25; anything under 20 gives 1.
    int step = progressInterval_ / 10;
    return step < 1 ? 1 : step;
}

void CDictionaryFile::ShowProgress(const std::string& caption, bool barMode) {
    if (showProgress_)
        progress_ = GetProgressFactory().Create(caption);
    else
        progress_ = std::make_unique<NullProgress>();
    // A factory that answers null falls back to NullProgress, so progress_ is always set after
    // this. The range is 100 in bar mode and 0 otherwise.
    if (!progress_) progress_ = std::make_unique<NullProgress>();
    barMode_ = barMode;
    barSteps_ = 0;
    progress_->SetRange(barMode ? 100 : 0);
    running_ = true;
    stopped_ = false;
}

bool CDictionaryFile::StepProgress() {
    if (!progress_) return !stopped_;
    // The bar moves 10 per call for ten calls, so its position reaches 100 and stays there.
    if (barSteps_ < 10) ++barSteps_;
    if (!progress_->Step(barSteps_ * 10)) stopped_ = true;
    return !stopped_;
}

bool CDictionaryFile::PumpProgress() {
    if (!progress_) return !stopped_;
    // In line mode the reported position is linesRead_ instead of the bar.
    if (!progress_->Step(barMode_ ? barSteps_ * 10 : linesRead_)) stopped_ = true;
    return !stopped_;
}

void CDictionaryFile::CloseProgress() {
    progress_.reset();
    running_ = false;
}

bool CDictionaryFile::IsSearchRunning() const {
    // A search runs from ShowProgress until CloseProgress, unless a step answered false or the
    // display itself reports Stopped.
    return running_ && !stopped_ && !(progress_ && progress_->Stopped());
}

bool AnyOfTheFirstLines(int fd, const std::function<bool(const std::string&)>& isLine) {
    std::string head(1 << 20, '\0');
    size_t got = 0;
    while (got < head.size()) {
        const ssize_t n = ::read(fd, &head[got], head.size() - got);
        // At most the first megabyte is read; reads interrupted by a signal are retried, and end
        // of file or an error stops reading.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    head.resize(got);
    size_t start = 0;
    // At most 100 lines are offered, the last one even without a line end; the first line isLine
    // accepts ends the scan with true.
    for (int line = 0; line < 100 && start < head.size(); ++line) {
        size_t end = head.find('\n', start);
        if (end == std::string::npos) end = head.size();
        if (isLine(head.substr(start, end - start))) return true;
        start = end + 1;
    }
    return false;
}

// Accepts "headword [reading] /meaning/" or "headword /meaning/" after a trailing CR is dropped.
// Control bytes other than tab refuse the line. For "A [b] /c/": the space is at 1, '[' at 2, ']'
// at 4 with a space after it, at = 6 holds '/', and the size 9 exceeds 7, so the answer is true.
bool IsEdictLine(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (unsigned char c : line)
        if (c < 0x20 && c != '\t') return false;
    const size_t space = line.find(' ');
    if (space == 0 || space == std::string::npos || line.size() < space + 3 || line.back() != '/') return false;
    size_t at = space + 1;
    if (line[at] == '[') {
        const size_t close = line.find(']', at);
        if (close == std::string::npos || close + 2 >= line.size() || line[close + 1] != ' ') return false;
        at = close + 2;
    }
    // Something must follow the first slash, and the line must end in a slash, so "A /x/" passes.
    return line[at] == '/' && line.size() > at + 1;
}
