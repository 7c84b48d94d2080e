#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/Progress.h"

// The settings section of the dictionary files:
//   "EdictCount"                 number of configured EDICT dictionaries
//   "Edict" + char('1' + n)      one record per dictionary (n from 0), seven
//                                fields separated by "|":
//                                active("+"/"-")|title|text path|index path|
//                                line count|language|use index("1"/"0")
//   "Kanjidic"                   path of the KANJIDIC file
extern const char* const kDictFilesSection;   // "DictFiles"
extern const char* const kEdictCountValue;    // "EdictCount"
extern const char* const kKanjidicValue;      // "Kanjidic"
extern const char* const kNoFilePath;         // "nofile.txt"

// The record of one EDICT dictionary.
struct CDictFileSettings {
    std::string textPath;
    std::string indexPath;
    bool useIndex = true;
    std::string title;
    std::string language;   // empty: the dictionary serves every language
    int lineCount = 0;      // -1: not counted yet (the setup counts before it writes)
    int active = 0;
};

// "Edict1" ... "Edict9", then ":" ";" ... for the tenth and later, up to the
// byte 0xFF: no more records than this have names.
constexpr int kMaxEdictRecords = 256 - '1';
std::string EdictValueName(int n);
// Reads record n: "+" exactly makes it active; a missing or non-numeric line
// count gives 0; a missing or empty use-index field means 1, otherwise any
// non-zero number. A missing record reads as an inactive one.
CDictFileSettings ReadDictFileSettings(int n);
// Composes the stored record ("+|title|text|index|lines|language|1").
std::string FormatDictFileSettings(const CDictFileSettings& settings);
// Writes record n. The record has no escaping: a title, path or language that
// contains "|" would shift the fields, so such a record is refused (false,
// nothing written).
bool WriteDictFileSettings(int n, const CDictFileSettings& settings);
// "EdictCount" with default 0 (negative counts read as 0), bounded by the
// last record present in the section.
int GetEdictCount();

// The most of one dictionary line that is held: a hit keeps at most this many
// bytes of its line, the scan reads the rest of a longer line as lines of
// their own, and the index generator makes keys only in this part (no real
// dictionary line comes near it).
constexpr size_t kMaxDictLine = 64 * 1024;

// True when the path names a regular file that opens for reading (a folder
// does not).
bool CanOpenDictFile(const std::string& path);
// True when a new file can be created in the folder (tried, then removed).
bool IsFolderWritable(const std::string& folder);
// The user's data folder of this program: $XDG_DATA_HOME/Lexavine, else
// ~/.local/share/Lexavine. Not created here.
std::string UserDataFolder();
// Where a new index of the dictionary text goes by default: the text path +
// ".jdx" when the dictionary's folder is writable, else the user's data
// folder + "/" + the text's file name + ".jdx".
std::string DefaultIndexPath(const std::string& textPath);

// The base of the dictionary readers: the progress window of a search (the
// "Please wait..." dialog with its Stop button, through the progress factory),
// the count of lines read, the progress interval, and a dictionary path kept
// under a settings value.
class CDictionaryFile {
public:
    // profileKey: the "DictFiles" value that names the path ("Kanjidic" for
    // the KANJIDIC reader, empty for the EDICT reader); progressInterval: the
    // number of lines the bar's ten steps stand for.
    explicit CDictionaryFile(std::string profileKey = std::string(), int progressInterval = 100);
    virtual ~CDictionaryFile();
    CDictionaryFile(const CDictionaryFile&) = delete;
    CDictionaryFile& operator=(const CDictionaryFile&) = delete;

    // The "DictFiles" value under the profile key, "nofile.txt" when unset.
    virtual std::string GetPath() const;
    virtual bool FileExists() const;
    static bool CanOpenFile(const std::string& path) { return CanOpenDictFile(path); }

    // Opens the progress window of a search with the caption. barMode: a bar
    // of ten steps; otherwise the window shows only its Stop text. With show
    // progress off, the search runs without a window (and cannot be stopped).
    void ShowProgress(const std::string& caption, bool barMode = true);
    // Advances the bar by one of its ten steps. False once Stop was pressed.
    bool StepProgress();
    // Lets the user interface run without moving the bar. False once Stop was
    // pressed.
    bool PumpProgress();
    void CloseProgress();
    // True from ShowProgress until Stop is pressed or the window is closed.
    bool IsSearchRunning() const;
    IProgress* GetProgressDialog() { return progress_.get(); }
    void SetShowProgress(int show) { showProgress_ = show; }
    int GetShowProgress() const { return showProgress_; }

    int GetLinesRead() const { return linesRead_; }
    int GetProgressInterval() const { return progressInterval_; }
    // Lines per bar step: a tenth of the interval, at least 1.
    int GetStepInterval() const;

protected:
    std::string profileKey_;
    std::unique_ptr<IProgress> progress_;
    int linesRead_ = 0;
    int progressInterval_;
    int showProgress_ = 1;
    int barSteps_ = 0;
    bool barMode_ = true;
    bool running_ = false;
    bool stopped_ = false;
};

// Whether one of the first 100 lines of the open file (within its first
// megabyte) is a line of the kind isLine knows; reads from the file's
// current position. How a file is told to be of a dictionary format.
bool AnyOfTheFirstLines(int fd, const std::function<bool(const std::string&)>& isLine);

// Whether the line reads as an EDICT line: a headword, an optional
// "[reading]", then meanings between slashes to the end of the line; no
// control characters.
bool IsEdictLine(std::string line);
