#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class CDocumentData;
struct LegacyDocument;

// Saving and opening documents: the entry points the framework document
// calls, and the choice of the stored form.

enum class StoredForm {
    Container,   // starts with the container magic EE FF EE FF
    PlainXml,    // first non-blank byte (after an optional byte-order mark) is "<"
    Text,        // anything else: the text document format
};

// The form of a file by its first bytes. ctrlHeld forces plain XML.
StoredForm DetectStoredForm(const uint8_t* data, size_t size, bool ctrlHeld);

// Writes the document's XML tree to path, as the compressed container (or
// plain XML). Through a temporary file renamed over the target: a failure
// leaves an existing file untouched; a read-only target is refused. Shows
// "Save Failure" with the path and the reason once on failure.
bool SaveXml(CDocumentData& doc, const std::string& path, bool compressed);

// Reads a container or plain XML file into the document (its lessons are
// deleted first). False with "Load Failure", the path and the reason shown
// for every failure: a
// damaged or foreign container, XML the parser refuses, a file without any
// XML node, an error while reading the tree.
bool LoadXml(CDocumentData& doc, const std::string& path, bool compressed);

// The framework document's open: chooses the form by the file's content,
// reads it, creates the default skills when the file has none, and leaves
// the document's modified flag set only when the load-time verification
// changed the document. A container or XML file that fails to load shows
// "Load Failure" and is never read as the text format; a text-format file
// that is refused shows its own box or "Load Failure"; one whose read ended
// at a record's number that cannot be read opens with the entries before it
// and shows "Load Failure" naming the line and the text. Returns false when
// nothing was opened.
bool OpenDocument(CDocumentData& doc, const std::string& path, bool ctrlHeld);

// The framework document's save: the compressed container. The document's
// modified flag is cleared only after success.
bool SaveDocument(CDocumentData& doc, const std::string& path);

// Puts a parsed text-format document into a new content object (the text
// format's part of the open path after the parse).
void ApplyLegacyDocument(LegacyDocument& legacy, CDocumentData& doc);

// Box caption of the save and open failures.
extern const char* const kPersistCaption;   // "Memora"
// Reasons of refused loads.
extern const char* const kNotWordListReason;   // "not a word-list file"
extern const char* const kDamagedReason;       // "compressed data damaged"
extern const char* const kUnreadableReason;

// The text of a failure box: the program's own first line ("Load Failure",
// "Save Failure"), then the file's path and the reason.
std::string FailureText(const std::string& first, const std::string& path, const std::string& reason);
// Shows that box ("Memora", OK only, no icon) for a file ReadWholeFile or
// WriteFileReplacing refused, with LastFileError() as the reason.
void ShowFileFailure(const std::string& first, const std::string& path);
