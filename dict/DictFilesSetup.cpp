/*
 * Finds, edits, checks and stores the EDICT records and the KANJIDIC path held in the dictionary
 * settings section. Free functions propose data files for a first setup, count lines, judge
 * whether a text is an EDICT file the reader can use, and pick a language that the stored
 * dictionaries serve. CDictFilesSetup keeps a working copy: Load fills records_ from the profile,
 * the dialog edits the selected record by id, and Save checks every record before it writes the
 * count, the records and the KANJIDIC path and flushes. CheckDictFilesSetup keeps a process-wide
 * state so that the first-use question stops once the setup is complete or declined.
 */
#include "dict/DictFilesSetup.h"
#include "platform/BoxDefaults.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unistd.h>

#include "dict/IndexKey.h"
#include "dict/KanjidicDictionary.h"
#include "lang/LanguageTools.h"
#include "platform/Services.h"
#include "platform/Utf8.h"

const char* const kSystemEdictPath = "/usr/share/edict/edict";
const char* const kSystemKanjidicPath = "/usr/share/edict/kanjidic";
const char* const kDownloadPageValue = "DownloadPage";
const char* const kDefaultDownloadPage = "https://www.edrdg.org/wiki/index.php/JMdict-EDICT_Dictionary_Project";

std::string DictionaryDownloadPage() {
    std::string page = GetProfile().GetString(kDictFilesSection, kDownloadPageValue, "");
    // A stored empty value and a missing one both give the default page.
    return page.empty() ? std::string(kDefaultDownloadPage) : page;
}

// Folders are tried in order, and each path is taken only while it is still empty, so the first
// folder holding a readable file wins for that file. With folders {A, B}, edict only in B and
// kanjidic in both, the result is B/edict and A/kanjidic.
DictFilesProposal ProposeDictFiles(const std::vector<std::string>& folders) {
    DictFilesProposal p;
    for (const std::string& folder : folders) {
        if (p.edictPath.empty() && CanOpenDictFile(folder + "/edict")) p.edictPath = folder + "/edict";
        if (p.kanjidicPath.empty() && CanOpenDictFile(folder + "/kanjidic")) p.kanjidicPath = folder + "/kanjidic";
    }
    return p;
}

DictFilesProposal ProposeDictFiles() {
    // The system folder is kSystemEdictPath cut at its last slash, "/usr/share/edict"; the user's
    // data folder is searched after it.
    std::string system = kSystemEdictPath;
    return ProposeDictFiles({system.substr(0, system.rfind('/')), UserDataFolder()});
}

// The count comes first, then one formatted record per line, so adding or removing a record, or
// changing any stored field (the line count included), changes the text.
std::string DictFilesFingerprint() {
    const int count = GetEdictCount();
    std::string text = std::to_string(count);
    for (int n = 0; n < count; ++n) text += "\n" + FormatDictFileSettings(ReadDictFileSettings(n));
    return text;
}

std::string LanguageToServeDictionaries() {
    LanguageToolsRef tools = GetLanguageTools();
    const std::string current = tools->GetCurrentLanguageName();
    std::string active, inactive;
    for (int n = 0, count = GetEdictCount(); n < count; ++n) {
        const CDictFileSettings s = ReadDictFileSettings(n);
        // A record with no language serves every language, and one naming the current language
        // serves it. Either makes a switch needless, so "" is returned at once, whatever later
        // records hold.
        if (s.language.empty() || s.language == current) return std::string();
        if (!tools->IsLanguageListed(s.language)) continue;
        // Unlisted languages were skipped above; the first active record's language and the first
        // inactive one's are kept apart, and the active one wins at the end.
        std::string& first = s.active ? active : inactive;
        if (first.empty()) first = s.language;
    }
    return active.empty() ? inactive : active;
}

namespace {
// The number of live CSetupForMissingDictionary objects, so nested instances keep Active true
// until the last of them is destroyed.
int g_setupsForMissingDictionary = 0;
}  // namespace

CSetupForMissingDictionary::CSetupForMissingDictionary() { ++g_setupsForMissingDictionary; }
CSetupForMissingDictionary::~CSetupForMissingDictionary() { --g_setupsForMissingDictionary; }
bool CSetupForMissingDictionary::Active() { return g_setupsForMissingDictionary > 0; }

int CountDictLines(const std::string& path) {
    if (path.empty()) return 0;
    const int fd = OpenRegularFileForReading(path);
    // When fdopen fails the descriptor is still ours and is closed below; once it succeeds, fclose
    // closes both.
    FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "rb");
    if (!f) {
        if (fd >= 0) ::close(fd);
        return 0;
    }
    WaitCursor wait;
    int lines = 0;
    bool open = false;  // bytes after the last line end
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        for (size_t i = 0; i < n; ++i) {
            if (buffer[i] == '\n') {
                ++lines;
                open = false;
            } else {
                open = true;
            }
        }
    }
    std::fclose(f);
    // An unterminated tail counts as a line: "a\nb" gives 1 + 1 = 2, "a\n" gives 1, an empty file
    // gives 0.
    return lines + (open ? 1 : 0);
}

// ---------------------------------------------------------------------------

namespace {
// Only ASCII bytes are lowered; bytes from 0x80 up, such as parts of Japanese characters, must
// match exactly.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        unsigned char a = (unsigned char)text[i], b = (unsigned char)prefix[i];
        if (a < 0x80) a = (unsigned char)std::tolower(a);
        if (b < 0x80) b = (unsigned char)std::tolower(b);
        if (a != b) return false;
    }
    return true;
}
// The profile record separates its fields with "|", so any of these four strings holding one would
// read back as extra fields.
bool HasBar(const CDictFileSettings& s) {
    for (const std::string* t : {&s.title, &s.textPath, &s.indexPath, &s.language})
        if (t->find('|') != std::string::npos) return true;
    return false;
}
}  // namespace

// Ids come from nextId_, which Load does not reset, so no id is reused while this object lives,
// even after RemoveSelected. The returned reference is only good until the next push_back.
CDictFilesSetup::Record& CDictFilesSetup::Append(const CDictFileSettings& s) {
    records_.push_back({nextId_++, s});
    selected_ = records_.back().id;
    return records_.back();
}

void CDictFilesSetup::Load() {
    records_.clear();
    selected_ = 0;
    kanjidic_ = GetProfile().GetString(kDictFilesSection, kKanjidicValue, "");
    // An unreadable stored path is dropped, so ApplyProposal can fill it.
    if (!CanOpenDictFile(kanjidic_)) kanjidic_.clear();
    const int count = GetEdictCount();
    for (int n = 0; n < count; ++n) Append(ReadDictFileSettings(n));
}

bool CDictFilesSetup::ApplyProposal(const DictFilesProposal& proposal, const std::string& language) {
    bool filled = false;
    if (records_.empty() && !proposal.edictPath.empty()) {
        CDictFileSettings s;
        s.title = kDefaultTitle;
        s.textPath = proposal.edictPath;
        s.indexPath = DefaultIndexPath(proposal.edictPath);
        s.useIndex = true;
        s.active = 1;
        s.language = language;
        // The proposed file is counted at once rather than marked pending with -1.
        s.lineCount = CountDictLines(s.textPath);
        Append(s);
        filled = true;
    }
    if (kanjidic_.empty() && !proposal.kanjidicPath.empty()) {
        kanjidic_ = proposal.kanjidicPath;
        filled = true;
    }
    return filled;
}

std::vector<int> CDictFilesSetup::ListOrder() const {
    std::vector<const Record*> sorted;
    for (const Record& r : records_) sorted.push_back(&r);
    // stable_sort keeps records with equal titles in their order in records_; titles compare byte
    // by byte.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Record* a, const Record* b) { return a->settings.title < b->settings.title; });
    std::vector<int> ids;
    for (const Record* r : sorted) ids.push_back(r->id);
    return ids;
}

CDictFilesSetup::Record* CDictFilesSetup::Find(int id) {
    for (Record& r : records_)
        if (r.id == id) return &r;
    return nullptr;
}

bool CDictFilesSetup::SelectByPrefix(const std::string& prefix) {
    std::vector<int> order = ListOrder();
    const size_t n = order.size();
    for (size_t k = 1; k <= n; ++k) {
        int id = order[k % n];
        if (StartsWithNoCase(Find(id)->settings.title, prefix)) {
            selected_ = id;
            return true;
        }
    }
    return false;
}

// Ids start at 1, so the default exceptId of 0 excludes no record.
bool CDictFilesSetup::HasTitle(const std::string& title, int exceptId) const {
    for (const Record& r : records_)
        if (r.id != exceptId && r.settings.title == title) return true;
    return false;
}

bool CDictFilesSetup::Add(const std::string& title) {
    if (HasTitle(title)) return false;
    CDictFileSettings s;
    s.title = title;
    s.useIndex = true;
    // -1 marks the count as pending; Save counts such records before writing.
    s.lineCount = -1;
    s.active = 1;
    Append(s);
    return true;
}

void CDictFilesSetup::RemoveSelected() {
    std::vector<int> order = ListOrder();
    auto at = std::find(order.begin(), order.end(), selected_);
    if (at == order.end()) return;
    const size_t line = size_t(at - order.begin());
    records_.erase(std::remove_if(records_.begin(), records_.end(),
                                  [&](const Record& r) { return r.id == selected_; }),
                   records_.end());
    order.erase(at);
    if (order.empty()) selected_ = 0;
    else selected_ = order[line == 0 ? 0 : line - 1];
}

bool CDictFilesSetup::SetTitle(const std::string& title) {
    Record* r = Selected();
    if (!r || HasTitle(title, r->id)) return false;
    r->settings.title = title;
    return true;
}

void CDictFilesSetup::SetTextPath(const std::string& path) {
    Record* r = Selected();
    // An unchanged path keeps its count and spares a second read of the file.
    if (!r || r->settings.textPath == path) return;
    r->settings.textPath = path;
    r->settings.lineCount = CountDictLines(path);
}

void CDictFilesSetup::SetIndexPath(const std::string& path) {
    if (Record* r = Selected()) r->settings.indexPath = path;
}
void CDictFilesSetup::SetLanguage(const std::string& language) {
    if (Record* r = Selected()) r->settings.language = language;
}
void CDictFilesSetup::SetActive(bool active) {
    if (Record* r = Selected()) r->settings.active = active ? 1 : 0;
}
void CDictFilesSetup::SetUseIndex(bool useIndex) {
    if (Record* r = Selected()) r->settings.useIndex = useIndex;
}

// False when nothing is selected or the index path is empty, since CanOpenDictFile refuses an
// empty path.
bool CDictFilesSetup::IndexReadable() const {
    for (const Record& r : records_)
        if (r.id == selected_) return CanOpenDictFile(r.settings.indexPath);
    return false;
}

bool CDictFilesSetup::EditKanjidicPath(const std::string& path, bool showProgress) {
    // kanjidic_ keeps whatever was typed, even text that is no KANJIDIC file, so Save can refuse
    // it later.
    kanjidic_ = path;
    // Only a KANJIDIC file is stored: an EDICT file or another text would
    // show every kanji information field empty.
    if (IsKanjidicFile(path)) {
        GetProfile().WriteString(kDictFilesSection, kKanjidicValue, path);
        CacheAllKanji(showProgress);
        return true;
    }
    ClearKanjiCache();
    return false;
}

std::string CDictFilesSetup::IndexPathForGeneration() const {
    for (const Record& r : records_)
        if (r.id == selected_)
            return r.settings.indexPath.empty() ? DefaultIndexPath(r.settings.textPath) : r.settings.indexPath;
    return std::string();
}

std::string EdictFileProblem(const std::string& path) {
    const int fd = OpenRegularFileForReading(path);
    // An unopenable path gives "", and the search reports it.
    if (fd < 0) return std::string();
    int lines = 0;
    std::string sample;
    AnyOfTheFirstLines(fd, [&](const std::string& line) {
        if (IsEdictLine(line)) ++lines;
        sample += line;
        sample += '\n';
        return false;   // every one of the first lines is looked at
    });
    ::close(fd);
    if (lines == 0) return "none of its first lines is an EDICT line (headword [reading] /meanings/)";
    // Only a sample with bytes from 0x80 up is tested as UTF-8; a pure ASCII sample goes on to the
    // encoding checks.
    const bool wide = std::any_of(sample.begin(), sample.end(), [](char c) { return (unsigned char)c >= 0x80; });
    if (wide && IsValidUtf8(sample)) return "its text is UTF-8; an EDICT file is EUC-JP";
    // EUC-JP, or a Shift-JIS copy the reader converts; anything else would
    // give headwords of wrong characters.
    const int encoding = DetectDictEncoding(sample.data(), sample.size());
    // A sample DetectDictEncoding takes for Shift-JIS passes, because the reader converts it.
    if (encoding == CJString::kSjis) return std::string();
    // The loop walks the sample as EUC-JP: an ASCII byte; 0x8F followed by two bytes in A1..FE; or
    // 0x8E or a byte in A1..FE followed by one such byte. Anything else counts as bad. The bytes
    // B4 C1 make one character, while a lone B4 before '\n' is bad.
    size_t bad = 0;
    for (size_t i = 0; i < sample.size();) {
        const unsigned char c = sample[i];
        auto high = [&](size_t k) { return k < sample.size() && (unsigned char)sample[k] >= 0xA1 && (unsigned char)sample[k] != 0xFF; };
        if (c < 0x80) ++i;
        else if (c == 0x8F && high(i + 1) && high(i + 2)) i += 3;
        else if ((c == 0x8E || high(i)) && high(i + 1)) i += 2;
        else { ++bad; ++i; }
    }
    return bad == 0 ? std::string() : "its text is not EUC-JP";
}

std::string WrongEdictFileText(const std::string& path, const std::string& reason) {
    return "Wrong EDICT file\n\n" + QuotedForBox(path) + "\n" + reason;
}

// The checks run in order, first bars in any record and then each record's text file. The first
// failure ends Save before anything is written.
bool CDictFilesSetup::Save() {
    for (const Record& r : records_) {
        if (HasBar(r.settings)) {
            GetUi().MessageBox("The character \"|\" cannot be stored in a title, path or language.\n"
                               "Please change it in \"" + QuotedForBox(r.settings.title) + "\".",
                               "Error", ui::OK, ui::Warning);
            return false;
        }
    }
    for (const Record& r : records_) {
        const std::string problem = EdictFileProblem(r.settings.textPath);
        if (problem.empty()) continue;
        // Selecting the failing record makes the dialog show it alongside the box.
        selected_ = r.id;
        GetUi().MessageBox(WrongEdictFileText(r.settings.textPath, problem), "Error", ui::OK, ui::Warning);
        return false;
    }
    for (Record& r : records_)
        if (r.settings.lineCount == -1) r.settings.lineCount = CountDictLines(r.settings.textPath);
    IProfile& profile = GetProfile();
    // Records beyond kMaxEdictRecords are not written, and the stored count matches the records
    // written.
    const int count = std::min<int>(int(records_.size()), kMaxEdictRecords);
    profile.WriteInt(kDictFilesSection, kEdictCountValue, count);
    for (int i = 0; i < count; ++i) WriteDictFileSettings(i, records_[size_t(i)].settings);
    // A valid KANJIDIC path is written, and an empty one leaves the stored value as it was. Any
    // other text flushes the records already written and then returns false, so the dialog stays
    // open.
    if (IsKanjidicFile(kanjidic_)) {
        profile.WriteString(kDictFilesSection, kKanjidicValue, kanjidic_);
    } else if (!kanjidic_.empty()) {
        profile.Flush();
        GetUi().MessageBox("Wrong kanjidic file", "Error", ui::OK, ui::Warning);
        return false;
    }
    profile.Flush();
    return true;
}

// ---------------------------------------------------------------------------

namespace {
int g_setupState = 0;
}

int GetDictSetupState() { return g_setupState; }
void ResetDictSetupState() { g_setupState = 0; }

void CheckDictFilesSetup(const std::function<void()>& runSetup) {
    // The loop checks again after every Yes, so a runSetup that leaves the setup incomplete, or an
    // empty runSetup, brings the question back; only completion or No ends it.
    while (g_setupState == 0) {
        const bool haveEdict = GetEdictCount() != 0;
        // KANJIDIC counts as present when its stored path is non-empty; whether the file is
        // readable is not checked here.
        const bool haveKanjidic = !GetProfile().GetString(kDictFilesSection, kKanjidicValue, "").empty();
        if (haveEdict && haveKanjidic) {
            g_setupState = 1;
            return;
        }
        std::string text;
        if (!haveKanjidic)
            text += "In order to use the Kanji Info Dialog and the Kanji Select\n"
                    "Dialog, you need to set the path to your KANJIDIC file.\n\n";
        if (!haveEdict)
            text += "In order to use the Dictionary Dialog, you need to add\n"
                    "at least one EDICT-formatted dictionary to the system.\n\n";
        text += "Do you want to complete the setup now?";
        if (GetUi().MessageBox(text, "Japanese dictionary files setup", ui::YesNo, ui::Question) == ui::IdYes) {
            if (runSetup) runSetup();
        } else {
            g_setupState = 2;
        }
    }
}
