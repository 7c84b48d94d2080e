#pragma once
#include <functional>
#include <string>
#include <vector>

#include "dict/DictionaryFile.h"

// The working copy behind the "Dictionary files" dialog: the EDICT records of
// the "DictFiles" settings and the KANJIDIC path, edited by the dialog and
// written back only by OK (the KANJIDIC path also when the user browses to a
// readable file, or leaves the field after typing its path). List lines are bound to records by identity,
// so two records never answer for one line and Remove takes exactly one
// record.

// Where the distribution's dictionary packages put their data files.
extern const char* const kSystemEdictPath;     // "/usr/share/edict/edict"
extern const char* const kSystemKanjidicPath;  // "/usr/share/edict/kanjidic"
// The settings value (section "DictFiles") holding the address of the web
// page with dictionary downloads, and its default.
extern const char* const kDownloadPageValue;   // "DownloadPage"
extern const char* const kDefaultDownloadPage;
std::string DictionaryDownloadPage();

// Data files found for a first setup: the system's edict and kanjidic files
// when readable, else files of those names in the user's data folder; empty
// where none was found. folders: the places searched, in order (tests).
struct DictFilesProposal {
    std::string edictPath;
    std::string kanjidicPath;
};
DictFilesProposal ProposeDictFiles(const std::vector<std::string>& folders);
DictFilesProposal ProposeDictFiles();

// The number of lines of a file (a last line without a line end counts); 0
// for an empty path or a path that is no regular readable file.
int CountDictLines(const std::string& path);

// Why the file at path is no EDICT file the dictionary window can read, ""
// when it is one (or does not open: the search then says why). Its first
// lines (at most 100, within its first megabyte) must hold EDICT lines, in
// EUC-JP (or Shift-JIS, which the reader converts); compressed data, random
// bytes and a UTF-8 text are refused.
std::string EdictFileProblem(const std::string& path);
// The box of a refused EDICT file: its path and the reason.
std::string WrongEdictFileText(const std::string& path, const std::string& reason);

// The stored EDICT records ("EdictCount" and each record) as one text, to
// tell whether a run of the setup changed them.
std::string DictFilesFingerprint();

// The dictionary window searches only the dictionaries of the current
// language (and those of every language). After the setup changed the
// records: when none of them serves the current language, the language of
// the first dictionary (active ones first) whose language this installation
// defines, for the caller to make current; "" when the current language is
// served or no dictionary names a defined language.
std::string LanguageToServeDictionaries();

// Marks, for its lifetime, a setup the user agreed to because the current
// language had no dictionary: confirmed, it makes a served language current
// even when the records stay as they were.
class CSetupForMissingDictionary {
public:
    CSetupForMissingDictionary();
    ~CSetupForMissingDictionary();
    CSetupForMissingDictionary(const CSetupForMissingDictionary&) = delete;
    CSetupForMissingDictionary& operator=(const CSetupForMissingDictionary&) = delete;
    static bool Active();
};

class CDictFilesSetup {
public:
    static constexpr const char* kDefaultTitle = "Japanese <-> English";

    struct Record {
        int id = 0;              // identity of the record while the dialog runs
        CDictFileSettings settings;
    };

    // Reads the settings: the records "Edict1".. and the KANJIDIC path (empty
    // when it names no readable file). The last record is selected.
    void Load();
    // Fills what a first use lacks: with no record, one titled "Japanese <->
    // English" over the proposed edict file (index beside it, or in the
    // user's data folder when that folder is not writable; language =
    // language); with no KANJIDIC path, the proposed kanjidic. True when
    // anything was filled.
    bool ApplyProposal(const DictFilesProposal& proposal, const std::string& language);

    // The list lines: record ids in title order (the list box sorts).
    std::vector<int> ListOrder() const;
    const std::vector<Record>& Records() const { return records_; }
    Record* Find(int id);
    Record* Selected() { return Find(selected_); }
    int SelectedId() const { return selected_; }
    void Select(int id) { if (Find(id)) selected_ = id; }
    // Selects the first line, from the second on and wrapping to the first,
    // whose title begins with prefix (ASCII case ignored). False when none.
    bool SelectByPrefix(const std::string& prefix);

    bool HasTitle(const std::string& title, int exceptId = 0) const;
    // Adds a record with the title (no duplicates: false) and selects it.
    // use-index 1, line count -1, active 1.
    bool Add(const std::string& title);
    // Removes the selected record; the line before it, or the new first
    // line, is selected afterwards.
    void RemoveSelected();

    // Edits of the selected record. SetTitle refuses a title another record
    // holds; SetTextPath recounts the lines when the path changed.
    bool SetTitle(const std::string& title);
    void SetTextPath(const std::string& path);
    void SetIndexPath(const std::string& path);
    void SetLanguage(const std::string& language);
    void SetActive(bool active);
    void SetUseIndex(bool useIndex);
    // Whether the selected record's index file can be read (the Index box is
    // enabled exactly then).
    bool IndexReadable() const;

    const std::string& KanjidicPath() const { return kanjidic_; }
    // The path field of KANJIDIC as the user edits it: a readable KANJIDIC
    // file (by IsKanjidicFile) is written to the settings at once and read whole into the kanji cache;
    // otherwise the cache is emptied. True when it was written.
    bool EditKanjidicPath(const std::string& path, bool showProgress);
    void SetKanjidicPath(const std::string& path) { kanjidic_ = path; }

    // The index the Generate Index button asks for: the index path, or the
    // default place when it is empty.
    std::string IndexPathForGeneration() const;

    // OK: counts uncounted records, writes "EdictCount" and the records, then
    // the KANJIDIC path. A "|" in a title, path or language cannot be stored:
    // that record's title is named in the message and nothing is written.
    // A record whose text is no EDICT file (EdictFileProblem) is selected, a
    // box ("Error") names the file and the reason, and nothing is written.
    // A non-empty KANJIDIC path that is no readable KANJIDIC file (an EDICT
    // file given there, say) gives "Wrong kanjidic file" (the records are
    // written). True when the dialog may close.
    bool Save();

private:
    std::vector<Record> records_;
    int selected_ = 0;
    int nextId_ = 1;
    std::string kanjidic_;
    Record& Append(const CDictFileSettings& s);
};

// The first-use check of the kanji windows: state 0 until decided, 1 when the
// setup is complete, 2 when the user declined it. While undecided and
// incomplete it asks "Japanese dictionary files setup"; Yes runs the setup
// (runSetup) and checks again, No declines for the rest of the run.
int GetDictSetupState();
void ResetDictSetupState();
void CheckDictFilesSetup(const std::function<void()>& runSetup);
