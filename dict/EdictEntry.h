#pragma once
#include <cstddef>
#include <map>
#include <string>

#include "lang/JString.h"

// One line of an EDICT dictionary:
//
//   headword [reading] /(tag,tag) gloss/gloss/(P)/
//
// held as text (EUC-JP unless tagged otherwise), with the operations that take
// it apart: headword, reading, the glosses joined for display, the
// descriptions of the part-of-speech and usage tags, the common-word marker
// "(P)" and the term test of the dictionary scan. Everything after the last
// "/" (the line end) is ignored by every operation. All positions are byte
// positions.
//
// The tag table is one static map from tag to description, filled on the
// first construction of an empty entry or an entry from a line; lookups are by
// exact key, so case matters ("uK" and "uk" are different tags). "P" is not in
// the table; the operations treat it on its own.
class CEdictEntry : public CJString {
public:
    // Empty text, EUC-JP.
    CEdictEntry();
    // A line as read from the file (its line end may stay on it), EUC-JP.
    explicit CEdictEntry(const std::string& line);
    explicit CEdictEntry(const char* line);
    // Text and tag taken as they are.
    explicit CEdictEntry(const CJString& other);
    CEdictEntry(const CEdictEntry&) = default;
    CEdictEntry& operator=(const CEdictEntry&) = default;
    ~CEdictEntry() override;

    // Sets the text to headword + " [" + reading + "] /" + meaning + "/" and
    // the tag to EUC-JP; the parts are taken as they are. Returns the text.
    const std::string& Compose(const char* headword, const char* reading, const char* meaning);

    // The text before the first blank; "--" when the line has no blank.
    CJString GetHeadword() const;
    // The text between the first "[" and the first "]" (from 0 when there is
    // no "["; empty without a "]" or with the "]" before the "[").
    CJString GetReading() const;
    // The glosses joined with "; ". With removeTags (the normal form) every
    // parenthesised group made only of known tags, and the common marker, is
    // removed first and again from the joined text.
    CJString GetMeanings(bool removeTags = true) const;
    // Removes from text, in place, every parenthesised group made only of
    // known tags (or "P"), with the blanks after it (and the "/" before a
    // "(P)"), then leading and trailing "-". Returns a copy of the result with
    // this entry's encoding tag.
    CJString StripTags(CJString& text) const;
    // StripTags applied to the entry itself; returns a copy of the new text.
    CJString RemoveTags();
    // The descriptions of the known tags in the gloss part, joined with "; "
    // (duplicates kept, unknown tags skipped).
    std::string GetTypeText() const;
    // The last ")" of the text exists, is not at position 0 and follows "P".
    bool IsCommon() const;
    // The hit test of the dictionary scan: the term occurs exactly at a
    // character boundary of the line, or, ignoring ASCII case, at a character
    // boundary from the first "/" on. See LineContainsTerm.
    bool ContainsTerm(const std::string& term) const;

    // The same test on raw bytes (no copy), as the scan uses it. encoding is
    // the line's tag: kSjis walks Shift-JIS characters, anything else EUC-JP
    // (three-byte JIS X 0212 characters included). A match that starts inside
    // a multi-byte character never counts.
    static bool LineContainsTerm(const char* line, size_t length, const char* term,
                                 size_t termLength, int encoding);
    // True when pos is the start of a character of the line (pos == length
    // counts). Same walk as LineContainsTerm.
    static bool IsCharStart(const char* line, size_t length, size_t pos, int encoding);
    // Byte length of the character at pos (1, 2 or 3; never past length).
    static size_t CharLength(const char* line, size_t length, size_t pos, int encoding);

    // True for the line that opens an EDICT file and names the file instead
    // of a word: "？？？？ /EDICT, EDICT_SUB(P), .../Created: .../". Its
    // headword is made of question marks (full-width or not; full-width
    // blanks may stand around them). Only the first line of a file can be
    // the header: the dictionary never returns it as a hit and the index
    // generator gives it no keys.
    static bool IsFileHeader(const char* line, size_t length, int encoding);

    // The tag table.
    static void BuildTagTable();
    static const std::map<std::string, std::string>& GetTagTable();
    // The rows the table is made of (each tag once): tag and description.
    static size_t GetTagRowCount();
    static const char* GetTagRowTag(size_t i);
    static const char* GetTagRowDescription(size_t i);
    // The description of a tag, or null when the tag is not in the table.
    static const std::string* FindTag(const std::string& tag);
};
