/*
 * Carries out the selection menu's commands on the stacks of the selected stack buttons. Each
 * command reads the selection afresh through SelectedStacks and resolves the owning document
 * through TargetDocument; CollectSelectedEntries gathers the entries stack after stack. Training,
 * printing and editing hand the document or the gathered entries to hosts obtained through
 * GetService. Copy and export reuse the clipboard records and entry filter of the per-stack
 * commands, and the test-state commands run the per-stack functions through ForEachSelectedStack.
 */
#include "commands/SelectionCommands.h"
#include "platform/BoxDefaults.h"

#include <algorithm>
#include <sstream>

#include "commands/StackCommands.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "lang/NameText.h"
#include "model/CommandHost.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "persist/DocumentIo.h"
#include "persist/EntryClipboard.h"
#include "persist/FileIo.h"
#include "persist/FileRules.h"
#include "persist/ImportExportFilter.h"
#include "platform/Services.h"

namespace selcmd {
namespace {
const char* const kStatisticsCaption = "Statistics of selected stacks";
const char* const kResetCaption = "Reset all selected lessons";
const char* const kResetQuestion =
    "This will reset all test counters and\nmove all entries to their default location.\n\nProceed?";

// Returns 0 without opening a window when the selection holds no entry or the target has no
// lesson; otherwise it returns the host's own result. The host gets the document, not a list of
// entries.
int OpenTraining(CDocumentData& doc, TrainingWindow which) {
    CDocumentData& target = TargetDocument(doc);
    if (CountSelectedEntries() == 0) return 0;
    if (target.GetLessons().empty()) return 0;
    return GetService<ITrainingHost>().OpenTrainingWindow(which, target);
}

// In list form a heading entry precedes each stack's entries. headings owns them until
// PrintEntries has returned, which keeps the raw pointers in entries valid for the call.
void PrintSelection(CDocumentData& doc, bool asList) {
    CDocumentData& target = TargetDocument(doc);
    HeadingList headings;
    std::vector<CEntry*> entries;
    CollectSelectedEntries(entries, asList ? &headings : nullptr);
    PrintFonts fonts;
    // The four attribute fonts are copied into the print fonts; an attribute without a log font
    // leaves that slot as PrintFonts made it.
    for (int i = 0; i < 4; ++i)
        if (const FontSpec* f = target.GetAttributeLogFont(i)) fonts[i] = *f;
    if (asList)
        GetService<IPrintingHost>().PrintEntries(entries, printmode::kList, fonts, "complete listing of several stacks",
                                      std::string());
    else
        GetService<IPrintingHost>().PrintEntries(entries, printmode::kFlashcards, fonts, std::string(), std::string());
}

// One wait cursor covers the whole loop; op receives each selected stack in selection order.
void ForEachSelectedStack(void (*op)(CStack*)) {
    WaitCursor wait;
    for (CStack* s : SelectedStacks()) op(s);
}
}  // namespace

// The owner of the selection wins; doc is used only when CSelectable reports none.
CDocumentData& TargetDocument(CDocumentData& doc) {
    CDocumentData* owner = CSelectable::GetSelectionDocument();
    return owner ? *owner : doc;
}

std::vector<CStack*> SelectedStacks() {
    std::vector<CStack*> stacks;
    CollectSelectedStacks(stacks);
    return stacks;
}

// Stacks with no entries are skipped, heading included. Each heading's raw pointer goes into out
// before its ownership moves into headings. Example: stacks A (2 entries), B (0) and C (1) with
// headings give out = [heading A, a1, a2, heading C, c1]; without headings they give [a1, a2, c1].
void CollectSelectedEntries(std::vector<CEntry*>& out, HeadingList* headings) {
    for (CStack* s : SelectedStacks()) {
        if (s->GetEntryCount() == 0) continue;
        if (headings) {
            auto h = std::make_unique<CEntry>(s, 0, 1);
            h->SetAttr1(s->GetFullDescription());
            out.push_back(h.get());
            headings->push_back(std::move(h));
        }
        out.insert(out.end(), s->GetEntries().begin(), s->GetEntries().end());
    }
}

std::vector<CEntry*> GetSelectedEntries() {
    std::vector<CEntry*> out;
    CollectSelectedEntries(out, nullptr);
    return out;
}

// The records are wrapped with the target document rather than doc, so a selection owned by
// another document is described by its owner.
bool CopySelection(CDocumentData& doc) {
    WaitCursor wait;
    std::vector<CEntry*> entries = GetSelectedEntries();
    return GetClipboard().Set(
        EntryClipboardData(TargetDocument(doc), EntryRecords(std::vector<const CEntry*>(entries.begin(), entries.end()))));
}

void CopySelectionCommand(CDocumentData& doc) {
    if (!CopySelection(doc)) GetUi().MessageBox("Copy failed!", "Error", ui::OK, ui::NoIcon);
}

void DeleteStackEntries(CStack* stack) {
    if (!stack) return;
    stack->DeleteAllEntries();
    stack->ResetFindCursor();
}

void CutSelection(CDocumentData& doc) {
    WaitCursor wait;
    CDocumentData& target = TargetDocument(doc);
    // Copy comes first: a refused copy returns before any deletion, so a failed cut loses nothing.
    if (!CopySelection(target)) return;
    for (CStack* s : SelectedStacks()) DeleteStackEntries(s);
    // Each stack's find cursor was reset above; the document's find state follows before the
    // refresh.
    target.ResetFind();
    target.Refresh(true, true);
    target.SetModified(true);
}

void ExportSelection(CDocumentData& doc) {
    CDocumentData& target = TargetDocument(doc);
    std::vector<CStack*> stacks = SelectedStacks();
    LanguageToolsRef tools = GetLanguageTools();
    FileDialogRequest req;
    req.open = false;
    req.title = "Export - select the format";
    req.filter = tools->GetExportFilters(CodePageOfFont(&target.GetAttributeFont(0)));
    // In the document's folder, else the one a file dialog last chose.
    req.initialPath = DialogStartPath(doc.GetPathName(), "export.txt");
    req.overwritePrompt = true;
    FileDialogResult res = GetUi().FileDialog(req);
    if (!res.ok || res.Path().empty()) return;
    RememberDialogFolder(res.Path());

    WaitCursor wait;
    int format = tools->FilterIndexToExportFormat(res.filterIndex);
    std::ostringstream out;
    // A stack the filter fails on is reported (what it wrote before stays)
    // and the export goes on with the next stack.
    stackcmd::ExportReplacements replaced;
    for (CStack* s : stacks) {
        std::vector<CEntry*> entries(s->GetEntries().begin(), s->GetEntries().end());
        if (auto failure = CatchFilterFailure(
                [&] { stackcmd::WriteAllEntries(out, entries, format, &target, &replaced); }))
            GetUi().MessageBox(failure->text + "\n\n" + QuotedForBox(NameToUtf8(s->GetDescription())), failure->caption, ui::OK,
                               ui::NoIcon);
    }
    // The file is written in one piece after every stack is done; a failed write shows the file
    // failure and skips the replacement report and the refresh.
    const std::string bytes = out.str();
    if (!WriteFileReplacing(res.Path(), bytes.data(), bytes.size())) {
        ShowFileFailure("Save Failure", res.Path());
        return;
    }
    // Replacements were counted over all stacks, so one box reports them together.
    stackcmd::TellExportReplacements(replaced);
    target.Refresh(true, true);
}

void PrintSelectionAsList(CDocumentData& doc) { PrintSelection(doc, true); }
void PrintSelectionAsCards(CDocumentData& doc) { PrintSelection(doc, false); }

void ShuffleSelection(CDocumentData& doc) {
    CDocumentData& target = TargetDocument(doc);
    for (CStack* s : SelectedStacks()) s->Shuffle();
    // The document is marked modified even when no stack was selected.
    target.SetModified(true);
}

std::string GetSelectionStatisticsText() {
    // The smallest and largest day counts of the entries themselves: entries
    // dated in the future give a negative oldest, entries of long ago a
    // newest of more than any start value.
    int newest = 0, oldest = 0, count = 0;
    for (CStack* s : SelectedStacks()) {
        if (s->GetEntryCount() == 0) continue;
        // The first non-empty stack seeds both values; later stacks lower newest and raise oldest.
        // Example: stacks with (newest, oldest) ages (2, 30) and (-1, 10) give newest -1 and
        // oldest 30.
        newest = count == 0 ? s->GetNewestAge() : std::min(newest, s->GetNewestAge());
        oldest = count == 0 ? s->GetOldestAge() : std::max(oldest, s->GetOldestAge());
        count += s->GetEntryCount();
    }
    // An empty text is how ShowSelectionStatistics learns there is nothing to show.
    if (count == 0) return std::string();
    const int64_t now = GetClock().Now();
    return "Entries:\t" + std::to_string(count) + "\n" + FormatAgeLine("Newest:", newest, now) +
           FormatAgeLine("Oldest:", oldest, now);
}

void ShowSelectionStatistics(CDocumentData&) {
    std::string text = GetSelectionStatisticsText();
    if (text.empty()) {
        GetUi().MessageBox("No entries.", kStatisticsCaption, ui::OK, ui::NoIcon);
        return;
    }
    GetUi().MessageBox(text, kStatisticsCaption, ui::OK, ui::NoIcon);
}

void SetSelectionToOldestDate(CDocumentData&) { ForEachSelectedStack(&SetStackToOldestDate); }
void SetSelectionToTodaysDate(CDocumentData&) { ForEachSelectedStack(&SetStackToTodaysDate); }
void ResetSelectionTestCounters(CDocumentData&) { ForEachSelectedStack(&ResetStackCounters); }

int ResetSelectedLessons(CDocumentData& doc) {
    CDocumentData& target = TargetDocument(doc);
    // The question comes before any change; any answer but Yes returns 0.
    if (GetUi().MessageBox(kResetQuestion, kResetCaption, ui::YesNo, ui::Question) != ui::IdYes) return 0;
    WaitCursor wait;
    int reset = 0;
    for (CLesson* l : target.GetLessons()) {
        // Lessons without stacks are skipped whatever AreAllStacksSelected says for them; a lesson
        // with any unselected stack is left as it is.
        if (l->GetStacks().empty() || !l->AreAllStacksSelected()) continue;
        l->Reset();
        ++reset;
    }
    target.ResetFind();
    target.Refresh(true, true);
    target.SetModified(true);
    return reset;
}

int LearnSelection(CDocumentData& doc) { return OpenTraining(doc, TrainingWindow::Learn); }
int TestSelection(CDocumentData& doc) { return OpenTraining(doc, TrainingWindow::Test); }
int MatchSelection(CDocumentData& doc) { return OpenTraining(doc, TrainingWindow::Match); }

void EditSelection(CDocumentData& doc) {
    CDocumentData& target = TargetDocument(doc);
    if (target.GetLessons().empty()) return;
    CStack temp(true);
    // The temporary stack is attached to the target's first lesson, which is why a document
    // without lessons returns early.
    temp.SetLesson(target.GetLessons().front());
    // The temporary stack only lists the entries; it is emptied whatever
    // happens while the dialog runs.
    struct Emptier {
        CStack& s;
        ~Emptier() { s.GetEntries().clear(); }
    } emptier{temp};
    for (CStack* s : SelectedStacks())
        temp.GetEntries().insert(temp.GetEntries().end(), s->GetEntries().begin(), s->GetEntries().end());
    // No stack is passed to the host; the dialog reaches the entries only through SetStack.
    std::unique_ptr<IEditEntriesDialog> dlg = GetService<IEditingHost>().CreateEditDialog(target, nullptr);
    if (!dlg) return;
    dlg->SetName("Edit selected stacks");
    dlg->SetStack(&temp);
    dlg->DoModal();
    // Cleared before the refresh; Emptier clears again on exit, which does nothing to an empty
    // list.
    temp.GetEntries().clear();
    target.Refresh(true, true);
}

}  // namespace selcmd
