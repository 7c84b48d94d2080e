#pragma once
#include <string>

// Lesson names (and the stack descriptions built from them) are kept as
// 8-bit text in the installation's ANSI code page (the setting
// "Options"/"AnsiCodePage"), as the stored forms carry them. These two are
// the way between such a name and the UTF-8 text of captions, menus, titles
// and edits: a name never meets a window as raw bytes.

// The stored name as UTF-8; never throws (see AttributeTextForDisplay).
std::string NameToUtf8(const std::string& stored);

// A stored name as a popup menu's title quotes it, in UTF-8: each line
// break (CR LF, or a CR or LF on its own) shown as one blank, and its first
// ui::kBoxQuoteLength characters, then "\u2026" when anything was left out.
// Only the start of a long name is converted. This bounds the text by
// characters, not by width: in a bold menu font 200 characters are far wider
// than a screen, so the window that shows the menu cuts the title further by
// its drawn width (FitMenuItemLabel).
std::string NameForMenuTitle(const std::string& stored);

// Whether the ANSI code page holds the UTF-8 text, so that it can be stored
// as a name without loss; on true, stored (when given) receives the bytes.
bool NameFromUtf8(const std::string& utf8, std::string* stored = nullptr);

// Whether two held names are equal without regard to letter case: the names
// are read in the ANSI code page, so "FRAN\xC7AIS" and "Fran\xE7ais" (code
// page 1252) are one name, and so are full-width letters of a double-byte page.
bool NamesEqualIgnoringCase(const std::string& a, const std::string& b);

// The box text that refuses a name typed into a field (its caption as the
// user sees it) when the ANSI code page cannot hold one of its characters:
// names the field and the first such character. "" when it can be held.
std::string NameRefusedText(const std::string& field, const std::string& utf8);

// The box text when a lesson named after a file cannot take the file's name
// as it is: names the file (a path) and the first character the ANSI code
// page cannot hold; the lesson takes the name with "?" in its place.
std::string FileNameAsLessonNameText(const std::string& path, const std::string& utf8Name);

// Language names are held the same way. The box text when a typed language
// name holds a character the ANSI code page cannot.
std::string LanguageNameRefusedText(const std::string& utf8);
