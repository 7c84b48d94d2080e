#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "platform/ServiceSlot.h"

class CDocumentData;
class CEntry;
struct FindPattern;
class CLesson;

// The commands of an open document: the "&Tools" and "Word&lists" menus, the
// "-Selected-Stack-" and "-Selected-File-" toolbars and the document's keys.
// Almost every command works on the program-wide selection of stack buttons;
// the lesson commands and the commands on the selection act on the document
// that owns the selection (the given document when nothing is selected).
//
// This is the windowless half: when each command is enabled, what each does,
// and the document-level operations (new lesson, remove lessons, AutoImport,
// file options). The application binds these commands to its menus, toolbars
// and accelerators.
namespace doccmd {

// The rows of the command table (commands/CommandTable.h) whose state this
// layer decides: the document family and Save, which the framework carries
// out.
using CommandSpec = cmd::Command;
const std::vector<CommandSpec>& Commands();
// The row of a command; null when it is not one of these.
const CommandSpec* FindCommand(int id);
// The status text (before "\n") and the tooltip (after it) of a prompt.
std::string StatusTextOf(const CommandSpec& c);
std::string ToolTipOf(const CommandSpec& c);

// Whether the command is enabled for the active document (null: no document
// is active, every command is disabled). False for ids outside the table.
bool IsEnabled(int id, CDocumentData* activeDoc);

// Runs the command on the active document when it is enabled. Returns true
// when the id is a command of the table that this layer carries out (also
// when it was disabled and did nothing); false for other ids and for the
// framework's own commands, which the caller passes on.
bool Execute(int id, CDocumentData& activeDoc);

// New Lesson: a lesson with one stack per level, named name (when empty:
// "Lesson N" with the smallest unused N), appended; the views lay the rows
// out, the lesson's row is selected as by a click, the in-place rename
// starts and the document is marked modified.
CLesson* InsertNewLesson(CDocumentData& doc, const std::string& name = std::string());

// Removes, one after the other, the first lesson whose five stacks are all
// selected. A lesson that holds entries is removed only after Yes to
// "<n> items will be deleted.\nContinue?" (captioned "Deleting lesson
// '<name>'..."; a box is as wide as its caption);
// any other answer stops. After at least one removal the views, colours and
// modified flag follow. Returns the number removed.
int RemoveSelectedLessons(CDocumentData& doc);

// The text of the removal question for a lesson of n entries.
std::string RemoveQuestion(int entries);
std::string RemoveCaption(const std::string& lessonNameUtf8);

// AutoImport: one file dialog (several files, the import filters of
// attribute 1's code page); for each chosen file that can be read, a new
// lesson named after the file (the name after the last '/', extension
// included) whose level-3 stack receives the file's entries. Files that
// cannot be read are skipped silently. A line the filter cannot read ends
// the file: the lesson keeps the entries read before it and a box says what
// failed and how many came in (nothing read: no lesson). The question about
// characters not stored exactly comes before the lesson is made; No leaves none.
// Returns the number of lessons made.
int AutoImport(CDocumentData& doc);
// The name a lesson gets from an imported file's path.
std::string LessonNameFromPath(const std::string& path);
inline const char* const kAutoImportTitle = "AutoImport: Select the file(s) to import and the format";

// Paste into the single selected stack; nothing without one (the dictionary
// tools add their results this way).
void PasteIntoSelectedStack(CDocumentData& doc);

// ---- find
// One match of the Find dialog: "<lesson> (<level>)" (bytes of the names'
// code page), the entry's description as the list shows it (UTF-8,
// FoundEntryDescription) and the entry itself.
struct FoundEntry {
    std::string location;
    std::string text;
    const CEntry* entry = nullptr;
};
// The Find dialog's "Apply filter": one pass over the whole document, giving
// every entry whose attribute 1, 2 or 3 holds pattern (bytes; the empty
// pattern matches every entry) once, in document order. A search left
// half-way (FindNext) neither shortens the pass nor goes on after it.
std::vector<FoundEntry> FindEntries(CDocumentData& doc, const FindPattern& pattern);

// How many characters of each attribute a row of the Find list shows.
inline constexpr size_t kFoundAttributeCharacters = 100;
// A row's description in the Find list, as UTF-8: "attr1 (attr2)  -  attr3"
// (the brackets only with an attribute 2), each attribute decoded from its
// own code page, its line breaks shown as " \u21B5 " and, when longer, cut
// after its first kFoundAttributeCharacters whole characters of that code
// page, then "\u2026".
std::string FoundEntryDescription(const CDocumentData& doc, const CEntry& entry);

// ---- file options
// The file-options sheet as the commands see it. The options windows
// implement it and install a maker of sheets (IFileOptionsSheets); until they
// do, the command does nothing.
class IFileOptionsSheet {
public:
    virtual ~IFileOptionsSheet() = default;
    virtual void LoadFromDocument(CDocumentData& doc, int mode) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // The page index (optionspage::, model/CommandHost.h).
    virtual void SetStartPage(int page) = 0;
    // True when the user ended with OK.
    virtual bool DoModal() = 0;
    virtual void StoreToDocument(CDocumentData& doc) = 0;
};
class IFileOptionsSheets {
public:
    virtual ~IFileOptionsSheets() = default;
    // A new sheet; null: none.
    virtual std::unique_ptr<IFileOptionsSheet> MakeSheet() = 0;
};
// A new sheet from the installed maker; null without one.
std::unique_ptr<IFileOptionsSheet> MakeFileOptionsSheet();
// "Options of file '<title>'" (the title as the window shows it, " *" included).
std::string FileOptionsCaption(const CDocumentData& doc);
// Runs the sheet on the document starting at page; after OK stores it, lays
// the views out and marks the document modified. True after OK.
bool OpenFileOptions(CDocumentData& doc, int page);

}  // namespace doccmd

// The default makes no sheet.
template <> std::shared_ptr<doccmd::IFileOptionsSheets> MakeDefaultService<doccmd::IFileOptionsSheets>();
