#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Profile.h"

// The settings store kept in a text file of sections ("[Name]") and values
// ("name=value"), the desktop's usual settings form. Values are byte
// strings: one that is not valid UTF-8 (8-bit text of a code page), or that
// begins with the marker "8bit:", is stored as the marker and its bytes in
// hex and read back byte for byte.
//
// Reading is one pass over the file and costs the same whatever it holds:
// lines longer than kMaxProfileLine are passed over without being held
// (judged by their first kMaxProfileLine bytes), and a value named twice in a
// section keeps the later one. A file that is no settings file (NUL bytes
// anywhere, or a first line other than blanks and comments that is neither
// "[section]" nor "key=value": a document named as the settings file, random
// bytes) never keeps the program from starting and is never written over:
// the store starts empty, says once on standard error which file it does not
// use and why, and writes nothing there. In a file that begins as settings,
// a later line that is neither is passed over. Lookups are by hash, so
// thousands of records cost no more per lookup than five.
//
// Every read answers from the file as it is now: before a read the store
// looks whether the file changed since it last read it (its identity, size
// or modification time) and, if so, reads it again and puts its own changes
// not yet written on top. A deletion says whether the file (or this store's
// own change) held what it deletes, and is recorded either way.
//
// Changes are written by Flush (and on destruction) through a temporary file
// renamed over the old one, and only when something changed. Several
// programs may share the file: a write takes the lock every writer of the
// file takes (on "<file>.lock" beside it), reads the file as it is then,
// changes there only the values this store set or deleted since it last read
// them, renames the result over the file and keeps it as its own copy. So one
// program's later write never undoes what another wrote meanwhile. When the
// file as read under the lock already holds every value set and lacks every
// value deleted, nothing is written and the changes count as written. Lines
// the store does not change are written back as they were (comments and
// blank lines too); a changed value is written on the line that holds it, a
// new value at the end of its section. A replaced file keeps its group and
// mode (its owner too when the superuser writes); where it cannot, the write
// fails. A file that is read-only (IsWriteProtected: no write permission bit
// in its mode, or this user may not write it) is read and not written: the
// store keeps its changes in memory and says so once on standard error; made
// writable again, it is written at the next Flush. A write that fails (a
// full disk, a folder removed, a folder or a pipe put in the file's place) is
// said once on standard error until one succeeds; the changes stay and are
// tried again at the next Flush, and at the end a line says they are lost.
constexpr size_t kMaxProfileLine = 64 * 1024;

class FileProfile : public IProfile {
public:
    // Reads the file at path; a missing file gives an empty store (made by
    // the first Flush); an unreadable one (a folder, a named pipe) or one
    // that is no settings file gives an empty store, is reported on standard
    // error and is never written over.
    explicit FileProfile(const std::string& path);
    ~FileProfile() override;

    bool HasValue(const std::string& section, const std::string& name) const override;
    int GetInt(const std::string& section, const std::string& name, int def) const override;
    std::string GetString(const std::string& section, const std::string& name,
                          const std::string& def) const override;
    void WriteInt(const std::string& section, const std::string& name, int value) override;
    void WriteString(const std::string& section, const std::string& name, const std::string& value) override;
    bool DeleteValue(const std::string& section, const std::string& name) override;
    bool DeleteSection(const std::string& section) override;
    std::vector<std::string> ValueNames(const std::string& section) const override;
    void Flush() override;
    // Adds one to the value as the file holds it under the writers' lock, and
    // writes it at once with the other changes.
    void IncrementInt(const std::string& section, const std::string& name) override;

    const std::string& Path() const { return path_; }
    // The file was read-only when last looked at: nothing is written there.
    bool IsReadOnly() const { return readOnly_; }
    // Why the file at Path is not used ("" when it is, or is missing).
    const std::string& Refusal() const { return refusal_; }
    // Reads settings text held in memory (what the constructor does with the
    // file's bytes); the fuzz target uses it.
    void Parse(const char* data, size_t size);
    // The file's text as Flush would write it.
    std::string Serialize() const;

protected:
    // Called when a value is set or deleted (the store has a change to write).
    virtual void OnChanged() {}

private:
    // Reads the file; report false keeps refusals off standard error.
    FileProfile(const std::string& path, bool report);
    void Read(bool report);
    // Reads the file again when it changed since the last reading, with this
    // store's pending changes on top.
    void Refresh() const;
    void RefreshNow();
    bool HasPending() const { return !touched_.empty() || !erasedSections_.empty() || !increments_.empty(); }
    // Writes the pending changes; atEnd: the last try, whose failure loses them.
    void Write(bool atEnd);
    void SayFailure(const std::string& reason, bool atEnd);
    // False, after saying so, when the file's place holds a folder, a pipe
    // or another file that is not a regular file.
    bool SayIfNotRegular(const std::string& target, bool atEnd);
    // Names compare without regard to the case of ASCII letters.
    struct NoCaseHash {
        size_t operator()(const std::string& s) const;
    };
    struct NoCaseEqual {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using Index = std::unordered_map<std::string, size_t, NoCaseHash, NoCaseEqual>;
    struct Section;
    // A line of the file as it stands (without its end), in the block of the
    // section it follows.
    struct Line {
        std::string text;
        Section* owner = nullptr;   // none before the first section's line
        bool header = false;
        bool value = false;
        size_t valueAt = 0;         // where a value line's value begins
    };
    using Lines = std::list<Line>;
    struct Value {
        std::string name;
        std::string stored;  // as in the file, escapes undone
        bool erased = false;
        Lines::iterator line;                 // the line that holds it (the later of equal names)
        std::vector<Lines::iterator> earlier;  // earlier lines of the same name
    };
    struct Section {
        std::string name;
        std::vector<Value> values;
        Index index;
        bool erased = false;
        bool hasLast = false;
        Lines::iterator last;   // its last header or value line: new values follow it
    };
    struct FileId {
        bool exists = false;
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = 0;
        long long mtimeSec = 0, mtimeNsec = 0;
        bool operator==(const FileId& o) const {
            return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size &&
                   mtimeSec == o.mtimeSec && mtimeNsec == o.mtimeNsec;
        }
    };
    static FileId IdOf(const struct stat& st);
    Section* FindSection(const std::string& name);
    const Section* FindSection(const std::string& name) const;
    const Value* FindValue(const std::string& section, const std::string& name) const;
    Section& SectionForWrite(const std::string& name);
    // The changes of the text: each says whether it changed anything.
    void Put(Section& section, const std::string& name, std::string stored);
    bool EraseValue(const std::string& section, const std::string& name);
    bool EraseSection(const std::string& section);
    void EraseLine(Lines::iterator line);
    void ParseLine(const char* line, size_t length, Section*& current);
    void Refuse(const std::string& reason, bool report);
    void SayReadOnly();
    // A change made by this store since it last read the file.
    void Touch(const std::string& section, const std::string& name);
    // Makes this store's changes in other, a fresh reading of the file.
    void ApplyChangesTo(FileProfile& other) const;
    // Takes other's reading of the file as this store's own.
    void Adopt(FileProfile& other);

    std::string path_;
    Lines lines_;
    std::vector<std::unique_ptr<Section>> sections_;
    Index sectionIndex_;
    FileId id_;
    bool changed_ = false;   // the text differs from the file's as read
    bool writable_ = true;
    bool readOnly_ = false;
    bool failureSaid_ = false;
    bool readOnlySaid_ = false;
    std::string refusal_;
    // The changes since the file was last read, by names as first written:
    // values set or deleted, sections deleted whole (before any value set in
    // them again), and counts to add to the file's value.
    std::vector<std::pair<std::string, std::string>> touched_;
    std::vector<std::string> erasedSections_;
    std::vector<std::pair<std::pair<std::string, std::string>, int>> increments_;
};

// The stored form of a value and back (the "8bit:" hex form for bytes that
// are not UTF-8).
std::string ProfileStoredForm(const std::string& value);
std::string ProfileValueOf(const std::string& stored);
