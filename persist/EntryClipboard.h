#pragma once
#include <array>
#include <optional>
#include <string>

#include "platform/Clipboard.h"

class CDocumentData;

// Entries travel over the clipboard as exchange records, 8-bit text in the
// code pages of the document they came from. The clipboard also carries
// those code pages, so that a paste into a document of other languages
// converts the texts, or refuses when they cannot be written there, instead
// of taking the bytes of one code page for another.
using AttributeCodePages = std::array<int, 4>;

// The code pages of the document's four attribute texts (0 resolved to the
// ANSI code page).
AttributeCodePages DocumentCodePages(const CDocumentData& doc);

// The clipboard content for records written from doc's entries.
ClipboardData EntryClipboardData(const CDocumentData& doc, std::string records);
// The clipboard content for records a dictionary tool window wrote: its texts
// are in the tool's code pages (the kanji windows' Shift-JIS, the dictionary
// window's language), whatever the document they are pasted into.
ClipboardData ToolEntryClipboardData(std::string records, const AttributeCodePages& codePages);

// Rewrites the four attribute fields of every record from the code pages
// `from` into `to`. Returns false, leaving the records unchanged, when a text
// holds a character the target code page cannot hold, or bytes that are not
// text of its source code page; *attribute then names the attribute (0-3).
bool ConvertEntryRecords(std::string& records, const AttributeCodePages& from, const AttributeCodePages& to,
                         int* attribute = nullptr);

// The entry records read from the clipboard for a paste into doc, in doc's
// code pages. nullopt when the clipboard held no records, or when they cannot be
// converted: *error then gives the reason (and nothing may be pasted).
// Records whose writer named no code pages are taken as they are.
std::optional<std::string> ClipboardRecordsFor(const ClipboardData& clipboard, const CDocumentData& doc,
                                               std::string* error);
// The caption of the box that shows that reason.
extern const char* const kPasteRefusedCaption;
