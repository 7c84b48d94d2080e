#pragma once
#include <memory>
#include <string>
#include <vector>

class CDocumentData;
class CEntry;
class CStack;

// The document's commands on the program-wide selection of stack buttons:
// train or edit all selected entries, clipboard, export, print, shuffle, test
// state, lesson reset, statistics. Every command reads the selection afresh;
// the selected stacks are those of the selected stack buttons in the order in
// which they were selected.
//
// The selection never spans two documents. A command acts on the document
// that owns the selected stacks (the one it was called on when nothing is
// selected) and marks that document modified when it changes it. The forms
// that need a lesson of that document (training windows, Edit) do nothing
// when it has none.
namespace selcmd {

// The document the selection belongs to; doc when nothing is selected.
CDocumentData& TargetDocument(CDocumentData& doc);
// The selected stacks in selection order.
std::vector<CStack*> SelectedStacks();

// Heading entries made for a printed listing, deleted with the holder.
using HeadingList = std::vector<std::unique_ptr<CEntry>>;
// Appends the entries of the selected stacks (display order, stack after
// stack); with headings each non-empty stack is introduced by a heading entry
// (kind 1, owner the stack, attribute 1 its full description), kept alive by
// *headings.
void CollectSelectedEntries(std::vector<CEntry*>& out, HeadingList* headings);
std::vector<CEntry*> GetSelectedEntries();

// The records of the selected entries onto the clipboard; false when the
// clipboard did not take them. An empty selection puts an empty text there.
bool CopySelection(CDocumentData& doc);
// CopySelection with "Copy failed!" (caption "Error") when it fails.
void CopySelectionCommand(CDocumentData& doc);
// CopySelection, then the selected stacks' entries are deleted; nothing is
// deleted (and nothing shown) when the copy failed.
void CutSelection(CDocumentData& doc);
// Every entry of the stack deleted, its list emptied.
void DeleteStackEntries(CStack* stack);

// Export dialog ("export.txt" in the document's folder, else the folder a
// file dialog last chose), then the selected stacks' entries into one
// file. A stack the filter fails on is reported (its box names the stack) and
// the export goes on with the next; the file is replaced as a whole.
void ExportSelection(CDocumentData& doc);
void PrintSelectionAsList(CDocumentData& doc);
void PrintSelectionAsCards(CDocumentData& doc);
// Shuffles every selected stack; marks the document modified.
void ShuffleSelection(CDocumentData& doc);
// "No entries." or the "Statistics of selected stacks" box.
void ShowSelectionStatistics(CDocumentData& doc);
// "Entries:\t<n>\nNewest:\t<date> (<d> days)\nOldest:\t<date> (<d> days)\n";
// empty when the selected stacks hold no entry.
std::string GetSelectionStatisticsText();
void SetSelectionToOldestDate(CDocumentData& doc);
void SetSelectionToTodaysDate(CDocumentData& doc);
void ResetSelectionTestCounters(CDocumentData& doc);
// After the question "Reset all selected lessons": every lesson whose stacks
// are all selected is reset. Returns the number of lessons reset.
int ResetSelectedLessons(CDocumentData& doc);
// Open the Learn, Test or Match window on the selection; 0 when the selection
// holds no entry or its document has no lesson.
int LearnSelection(CDocumentData& doc);
int TestSelection(CDocumentData& doc);
int MatchSelection(CDocumentData& doc);
// The Edit dialog ("Edit selected stacks") over a temporary stack listing
// every selected entry; nothing when the document has no lesson.
void EditSelection(CDocumentData& doc);

}  // namespace selcmd
