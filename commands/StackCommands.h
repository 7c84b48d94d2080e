#pragma once
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class CDocumentData;
class CEntry;
class CStack;
struct ClipboardData;
struct ImportLoss;
class IEditEntriesDialog;
template <class T>
class CPopupMenuBuilder;

// The user commands that act on one stack: edit, train, clipboard, import,
// export, print, dates and counters, statistics. The stack button's context
// menu calls them for the stack under the mouse, the document's commands when
// exactly one stack is selected.
//
// Clipboard, import and paste are all or nothing: input that cannot be read
// whole adds no entry. Cut deletes only after the copy succeeded.
namespace stackcmd {

// Edit dialog over the stack (owned by the stack's button), named after the
// stack; afterwards the lesson's stacks and the document are refreshed.
void Edit(CStack& stack);
// The Edit dialog running for this stack, null when none.
IEditEntriesDialog* GetEditDialog(const CStack& stack);

// Open the Learn, Test or Match window on the selection (this stack); nothing
// for an empty stack. Return what showing the window returns (0: nothing).
int Learn(CStack& stack);
int Test(CStack& stack);
int Match(CStack& stack);
// Double click: nothing when empty; Test on levels 3-5, Learn on 1-2.
void OnDoubleClick(CStack& stack);
// The current language's dictionary query with an empty text.
void InsertFromDictionary(CStack& stack);
// Shuffle as the stack does it (the document is not marked modified).
void Shuffle(CStack& stack);

// The clipboard holds entry records, as last known (never waits: menu
// states use it).
bool CanPaste();
// Every entry's record onto the clipboard; false when the clipboard did not
// take them.
bool CopyToClipboard(const CStack& stack);
// CopyToClipboard; a failure shows "Copy failed!" (caption "Error").
void Copy(const CStack& stack);
// Copy, then delete every entry; nothing happens (no box) when the copy
// failed. Returns whether the stack was cut.
bool Cut(CStack& stack);
// Into the Edit dialog while one runs for this stack (and has not closed),
// else PasteFromClipboard.
void Paste(CStack& stack);
// Appends the clipboard's records as new entries (new IDs), sorts the stack,
// refreshes the lesson and marks the document modified; nothing while the
// clipboard is not known to hold records (CanPaste). A cut record stream
// adds nothing and shows the reason ("Filter failed"). The records arrive
// when the clipboard's owner sent them; returns the number of entries added
// when they came at once (this program's own, or a clipboard in memory),
// else 0.
//
// Records arriving while the Edit dialog runs for the stack become its rows;
// records arriving under a box, dialog or menu opened after the paste wait
// until it has closed; a stack removed by then gets none, and the box
// kPastedStackGone says so.
int PasteFromClipboard(CStack& stack);
inline constexpr const char* kPastedStackGone =
    "The entries that arrived from the clipboard were not pasted: their stack was removed in the meantime.";
// The records of a read of the clipboard appended as PasteFromClipboard
// does; returns the number of entries added.
int PasteRecords(CStack& stack, const ClipboardData& data);

// Import: file dialog "Import - select the file and the format" over the
// language tools' import filters; every entry of the file is appended, or
// none when the file cannot be read whole (the reason is shown). Returns the
// file name without folder, empty when nothing was read.
std::string ImportFromFile(CStack& stack);
void Import(CStack& stack);
// Export: file dialog "Export - select the format", initial name "List.txt";
// the file is written whole (binary, every line ending in one CR LF) or not
// at all. Returns the file name without folder, empty when nothing was written.
std::string ExportToFile(CStack& stack);
void Export(CStack& stack);

// Print through the command host: as list (title "Complete stack listing",
// subtitle the stack's full description) or as flashcards.
void PrintAsList(CStack& stack);
void PrintAsFlashcards(CStack& stack);

// Administrative commands; each marks the document modified and refreshes the
// lesson.
void SetToOldestDate(CStack& stack);
void SetToTodaysDate(CStack& stack);
void ResetTestCounters(CStack& stack);

// "No entries." for an empty stack, else the four-line statistics box
// captioned with the stack's description.
void ShowStatistics(const CStack& stack);
// "FillState:\t<pct>%\nEntries:\t<n>\nNewest:\t<dd.mm.yyyy> (<n> days)\nOldest:\t..." .
std::string GetStatisticsText(const CStack& stack);

// The entries in the stack's order, read from / written to a stream in a
// numbered format through the entry text filter, all or nothing. Reading
// returns the new entries (owner null, ID 0); both throw what the filter
// throws (ImportExportFilterException, CodePageError, ...).
// loss (when given) receives the first text stored with a like character or
// '?' for characters its attribute's code page cannot hold exactly.
std::vector<std::unique_ptr<CEntry>> ReadAllEntries(std::istream& in, int format, const CDocumentData* doc,
                                                    ImportLoss* loss = nullptr);
// The two steps of ReadAllEntries. ReadEntriesInto appends each entry as it
// is read, so that read holds the entries before a failure when it throws;
// the refusal throws when an EUC-JP format brought Japanese text to an
// attribute whose code page cannot hold it (the whole file is refused).
void ReadEntriesInto(std::istream& in, int format, const CDocumentData* doc,
                     std::vector<std::unique_ptr<CEntry>>& read, ImportLoss* loss = nullptr);
void RefuseTextTheAttributesCannotHold(const std::vector<std::unique_ptr<CEntry>>& read, int format,
                                       const CDocumentData* doc);

// The question before an import stores a like character or '?' for
// characters an attribute's code page cannot hold exactly: it names the
// attribute (UTF-8), its language (the held name, ANSI code page), the first
// such character and what is stored in its place (storedAs, UTF-8).
// AskImportWithLoss shows it (caption "Import", Yes and No, No the default)
// and returns true for Yes; ConfirmImportLoss asks only when a loss was
// found, naming the document's attribute (and, when given, the file on the
// box's first line: one of several files that come in one after the other).
std::string ImportLossQuestion(const std::string& attributeUtf8, const std::string& language,
                               const std::string& character, const std::string& storedAs = "?");
// The sentence of these questions that names what is kept in place of the
// character.
std::string KeptInPlaceText(const std::string& storedAs);
// A character as these questions name it: in quotes, or, when it is no UTF-8
// character, "the byte 0xE9" ("the bytes ..."); "a character" when empty.
std::string NamedCharacter(const std::string& character);
bool AskImportWithLoss(const std::string& attributeUtf8, const std::string& language, const std::string& character,
                       const std::string& storedAs);
bool ConfirmImportLoss(const ImportLoss& loss, const CDocumentData* doc, const std::string& file = std::string());
// The texts an export wrote with something in place of what the file cannot
// take: a blank for a TAB (the TAB-separated formats), "?" for a character
// EUC-JP cannot hold (the EUC-JP formats).
struct ExportReplacements {
    int textsWithTab = 0;
    int textsWithUnheld = 0;
};
// replaced (when given) is increased by the texts of the lines written,
// counting those written before a failure; TellExportReplacements says so
// after the export in one box (caption "Export": the TAB sentence, then the
// EUC one on the next line), nothing when none was replaced.
void WriteAllEntries(std::ostream& out, const std::vector<CEntry*>& entries, int format,
                     const CDocumentData* doc, ExportReplacements* replaced = nullptr);
void TellExportReplacements(const ExportReplacements& replaced);
// Appends entries to the stack (new IDs, the stack as owner); after at least
// one: Sort, lesson refresh, document modified. Returns the number added.
int AppendEntries(CStack& stack, std::vector<std::unique_ptr<CEntry>> entries);

// The stack button's context menu when exactly one stack is selected: title
// "[<n> Entries]" (entries of the selection), image toolbar 146, the stack
// commands above; entry-dependent items grayed while the selection holds no
// entry, "Paste" while the clipboard holds no entry records, "Insert from
// Dictionary" only when the current language has a dictionary.
void BuildStackMenu(CPopupMenuBuilder<CStack>& builder);
// Builds the menu over the stack, shows it at (x, y) and runs the choice.
void ShowStackMenu(CStack& stack, int x, int y);

}  // namespace stackcmd

// The administrative commands for the document's commands on the selection.
void SetStackToOldestDate(CStack* stack);
void SetStackToTodaysDate(CStack* stack);
void ResetStackCounters(CStack* stack);

// Runs an import or export step and reports its failure: an
// ImportExportFilterException with "Filter failed", any other standard
// exception with its text and the caption "Error". Returns whether it ran
// without an exception.
bool RunReportingFilterErrors(const std::function<void()>& step);
// The failure of such a step as its box would show it, without showing it.
constexpr const char* kFilterFailedCaption = "Filter failed";
struct FilterFailure {
    std::string caption, text;
};
std::optional<FilterFailure> CatchFilterFailure(const std::function<void()>& step);
// The end of the box of an import that stopped on an entry: how many
// entries came in before it.
std::string ImportStoppedText(int imported);
