#pragma once
#include <string>

#include "model/PopupMenuBuilder.h"

class CDocumentData;

// The document's context menu of the selected stacks, and the small document
// commands that the file button menu and the colour legend menu bind.
namespace selmenu {

// Command ids of the selection menu.
namespace id {
constexpr unsigned Learn = 32774, Test = 32775, Match = 32830, Edit = 32779, Shuffle = 32804;
constexpr unsigned Cut = 32785, Copy = 32787, Paste = 32786, Export = 32931;
constexpr unsigned PrintList = 32920, PrintCards = 32919;
constexpr unsigned OldestDate = 32921, TodaysDate = 40099, ResetCounters = 40098, Statistics = 32930;
constexpr unsigned ResetLessons = 40100;
constexpr unsigned FileOptions = 32772, ColorModeOptions = 8014;
}  // namespace id
// The toolbar whose button images the selection menu shows.
constexpr int kImageToolbar = 146;

// "[N Entries in M stacks]" of the current selection.
std::string SelectionMenuTitle();
// The menu as it would be shown now: lessonMenu is the flavour of a lesson
// title's right click (items 1-6 and the lesson "Admin" group), else the
// stack flavour (items 1-18). Items are enabled while the selection holds
// entries; "Paste" is always grayed.
void BuildSelectionMenu(CPopupMenuBuilder<CDocumentData>& builder, bool lessonMenu);
// Builds the menu over doc, shows it at the screen point (x, y) and runs the
// chosen command.
void ShowSelectionMenu(CDocumentData& doc, int x, int y, bool lessonMenu);

// Commands of the file button menu: the whole file is selected first.
int LearnEntireFile(CDocumentData& doc);
int TestEntireFile(CDocumentData& doc);
int MatchEntireFile(CDocumentData& doc);
void EditEntireFile(CDocumentData& doc);
void ResetEntireFile(CDocumentData& doc);
// Post "&File Options..." (first page) / the colour-mode page to the main window.
void OpenFileOptions(CDocumentData& doc);
void ConfigureColorMode(CDocumentData& doc);
// Makes the colour mode current; marks the document modified when it changed.
// Returns whether it changed.
bool SelectColorMode(CDocumentData& doc, int modeId);
void SelectColorModeRepeatAdvisor(CDocumentData& doc);
void SelectColorModeRefreshDate(CDocumentData& doc);
void SelectColorModeSuccessRatio(CDocumentData& doc);
void SelectColorModeFailureCount(CDocumentData& doc);
void SelectColorModeSuccessCount(CDocumentData& doc);
void SelectColorModeDefinedOrder(CDocumentData& doc);
// Untested entries on top, toggled for all six modes; the flag is stored with
// the document, so the document is marked modified.
void ToggleUntestedOnTop(CDocumentData& doc);
// Random order toggled for all six modes and every stack re-shuffled; no
// stored form keeps this flag, so the modified flag stays as it was.
void ToggleSortedStacks(CDocumentData& doc);

}  // namespace selmenu
