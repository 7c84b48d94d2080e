/*
 * Builds the document's context menu of the selected stacks and provides the small document
 * commands of the file button and colour legend menus. The menu is rebuilt on every show from the
 * current selection counts. Each item wraps a selcmd command through Call or CallInt, so every
 * handler has the builder's void(CDocumentData&) form. The entire-file commands select the whole
 * file and then run the same selection command.
 */
#include "commands/SelectionMenu.h"

#include "commands/CommandTable.h"
#include "commands/SelectionCommands.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/SelectionRules.h"
#include "model/Stack.h"
#include "model/ViewInterfaces.h"

namespace selmenu {
namespace {
using Builder = CPopupMenuBuilder<CDocumentData>;

// Item text is looked up by command id in the selection menu's scope.
std::string T(unsigned command) { return cmd::MenuText(cmd::Scope::SelectionMenu, int(command)); }

template <void (*F)(CDocumentData&)>
void Call(CDocumentData& d) {
    F(d);
}
// The int result is dropped; a menu item has no use for it.
template <int (*F)(CDocumentData&)>
void CallInt(CDocumentData& d) {
    F(d);
}
}  // namespace

std::string SelectionMenuTitle() {
    return "[" + std::to_string(CountSelectedEntries()) + " Entries in " +
           std::to_string(CountSelectedButtons(selkind::Stack)) + " stacks]";
}

void BuildSelectionMenu(Builder& b, bool lessonMenu) {
    // One flag enables every item, so all are grayed when the selection holds no entry.
    const bool has = CountSelectedEntries() > 0;
    b.SetTitle(SelectionMenuTitle());
    b.SetImageToolbar(kImageToolbar);
    b.AddItem(T(id::Learn), CallInt<selcmd::LearnSelection>, has, id::Learn);
    b.AddItem(T(id::Test), CallInt<selcmd::TestSelection>, has, id::Test);
    b.AddItem(T(id::Match), CallInt<selcmd::MatchSelection>, has, id::Match);
    b.AddItem(T(id::Edit), Call<selcmd::EditSelection>, has, id::Edit);
    b.AddItem(T(id::Shuffle), Call<selcmd::ShuffleSelection>, has, id::Shuffle);
    b.AddSeparator();
    // The lesson flavour ends after its Admin group; cut, copy, paste, export, print and the date
    // items belong to the stack flavour only.
    if (lessonMenu) {
        b.AddItemInGroup("Admin", T(id::ResetLessons), CallInt<selcmd::ResetSelectedLessons>, has, id::ResetLessons);
        b.AddItemInGroup("Admin", T(id::Statistics), Call<selcmd::ShowSelectionStatistics>, has, id::Statistics);
        return;
    }
    b.AddItem(T(id::Cut), Call<selcmd::CutSelection>, has, id::Cut);
    b.AddItem(T(id::Copy), Call<selcmd::CopySelectionCommand>, has, id::Copy);
    // Has no handler and is never enabled.
    b.AddItem(T(id::Paste), nullptr, false, id::Paste);
    b.AddSeparator();
    b.AddItem(T(id::Export), Call<selcmd::ExportSelection>, has, id::Export);
    b.AddItemInGroup("Print", T(id::PrintList), Call<selcmd::PrintSelectionAsList>, has, id::PrintList);
    b.AddItemInGroup("Print", T(id::PrintCards), Call<selcmd::PrintSelectionAsCards>, has, id::PrintCards);
    b.AddSeparator();
    b.AddItemInGroup("Admin", T(id::OldestDate), Call<selcmd::SetSelectionToOldestDate>, has, id::OldestDate);
    b.AddItemInGroup("Admin", T(id::TodaysDate), Call<selcmd::SetSelectionToTodaysDate>, has, id::TodaysDate);
    b.AddItemInGroup("Admin", T(id::ResetCounters), Call<selcmd::ResetSelectionTestCounters>, has,
                     id::ResetCounters);
    b.AddItemInGroup("Admin", T(id::Statistics), Call<selcmd::ShowSelectionStatistics>, has, id::Statistics);
}

void ShowSelectionMenu(CDocumentData& doc, int x, int y, bool lessonMenu) {
    Builder b(&doc);
    BuildSelectionMenu(b, lessonMenu);
    b.Track(x, y);
}

int LearnEntireFile(CDocumentData& doc) {
    // The selection stays the whole file after the command has run; the same holds for the four
    // commands below.
    selrules::SelectWholeFile(doc);
    return selcmd::LearnSelection(doc);
}
int TestEntireFile(CDocumentData& doc) {
    selrules::SelectWholeFile(doc);
    return selcmd::TestSelection(doc);
}
int MatchEntireFile(CDocumentData& doc) {
    selrules::SelectWholeFile(doc);
    return selcmd::MatchSelection(doc);
}
void EditEntireFile(CDocumentData& doc) {
    selrules::SelectWholeFile(doc);
    selcmd::EditSelection(doc);
}
void ResetEntireFile(CDocumentData& doc) {
    selrules::SelectWholeFile(doc);
    selcmd::ResetSelectedLessons(doc);
}

void OpenFileOptions(CDocumentData&) { GetAppCommands().PostCommand(int(id::FileOptions)); }
void ConfigureColorMode(CDocumentData&) { GetAppCommands().PostCommand(int(id::ColorModeOptions)); }

bool SelectColorMode(CDocumentData& doc, int modeId) {
    // A false return leaves the modified flag as it was; only an actual change marks the document.
    if (!doc.SetCurrentColorMode(modeId, true)) return false;
    doc.SetModified(true);
    return true;
}
void SelectColorModeRepeatAdvisor(CDocumentData& doc) { SelectColorMode(doc, 104); }
void SelectColorModeRefreshDate(CDocumentData& doc) { SelectColorMode(doc, 101); }
void SelectColorModeSuccessRatio(CDocumentData& doc) { SelectColorMode(doc, 102); }
void SelectColorModeFailureCount(CDocumentData& doc) { SelectColorMode(doc, 103); }
void SelectColorModeSuccessCount(CDocumentData& doc) { SelectColorMode(doc, 105); }
void SelectColorModeDefinedOrder(CDocumentData& doc) { SelectColorMode(doc, 106); }

void ToggleUntestedOnTop(CDocumentData& doc) {
    // The current mode's flag decides the new value, and the whole colour mode set receives its
    // inverse.
    bool v = doc.GetCurrentColorMode().GetUntestedFirst() != 0;
    doc.GetColorModeSet().SetUntestedFirst(!v, 1);
    doc.Refresh(true, true);
    doc.SetModified(true);
}

void ToggleSortedStacks(CDocumentData& doc) {
    bool v = doc.GetCurrentColorMode().GetRandomOrder() != 0;
    doc.GetColorModeSet().SetRandomOrder(!v, 1);
    // Every stack of every lesson is reshuffled before the refresh, so the stacks follow the
    // toggled flag at once.
    for (CLesson* l : doc.GetLessons())
        for (CStack* s : l->GetStacks()) s->Shuffle();
    doc.Refresh(true, true);
}

}  // namespace selmenu
