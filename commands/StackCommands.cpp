/*
 * Carries out the commands of one stack's context menu and the import, export and clipboard steps
 * that the selection commands reuse. Import reads text through CEntryTextFilter into owned
 * entries, refuses text the attributes' code pages cannot hold, asks about characters stored
 * inexactly, then hands the entries to AppendEntries. Export writes through the same filter and
 * reports replaced characters once the file is written. CatchFilterFailure turns thrown filter
 * errors into FilterFailure values, so each caller chooses whether to stop or go on. A map of
 * running Edit dialogs by stack lets Paste and late clipboard arrivals reach the dialog of their
 * stack.
 */
#include "commands/StackCommands.h"

#include <cstdio>
#include <iomanip>
#include <locale>
#include <map>
#include <sstream>

#include "lang/CodePage.h"
#include "lang/LanguageStrategy.h"
#include "lang/LanguageTools.h"
#include "lang/NameText.h"
#include "model/CommandHost.h"
#include "commands/CommandTable.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/PopupMenuBuilder.h"
#include "model/Stack.h"
#include "persist/DocumentIo.h"
#include "persist/EntryClipboard.h"
#include "persist/EntryTextFilter.h"
#include "persist/FileIo.h"
#include "persist/FileRules.h"
#include "persist/PathNames.h"
#include "platform/BoxDefaults.h"
#include "platform/Questions.h"
#include "platform/Services.h"
#include "platform/Utf8.h"

namespace {
// A function-local static, built on first use. Edit registers its dialog here for the length of
// the modal run, keyed by the stack's address; GetEditDialog and the paste path look it up.
std::map<const CStack*, IEditEntriesDialog*>& EditDialogs() {
    static std::map<const CStack*, IEditEntriesDialog*> dialogs;
    return dialogs;
}

// Returns the code page of attribute 1's font, or 0 without a document; it chooses which import
// and export filters are offered.
int Attribute1CodePage(const CDocumentData* doc) {
    return doc ? CodePageOfFont(&doc->GetAttributeFont(0)) : 0;
}

void RefreshLesson(CStack& stack) {
    if (CLesson* l = stack.GetLesson()) l->Refresh(true, true);
}

// Stacks without a document are left alone, just as RefreshLesson skips a stack outside a lesson.
void MarkModified(CStack& stack) {
    if (CDocumentData* d = stack.GetDocData()) d->SetModified(true);
}

// An empty stack or a stack without a document returns 0 without opening anything; otherwise the
// host receives the document and its result is returned.
int OpenTraining(CStack& stack, TrainingWindow which) {
    if (stack.GetEntryCount() == 0) return 0;
    CDocumentData* doc = stack.GetDocData();
    if (!doc) return 0;
    return GetService<ITrainingHost>().OpenTrainingWindow(which, *doc);
}

// Without a document every font slot keeps its PrintFonts default.
void PrintStack(CStack& stack, int mode, const std::string& title, const std::string& subtitle) {
    CDocumentData* doc = stack.GetDocData();
    PrintFonts fonts;
    if (doc)
        for (int i = 0; i < 4; ++i)
            if (const FontSpec* f = doc->GetAttributeLogFont(i)) fonts[i] = *f;
    std::vector<CEntry*> entries(stack.GetEntries().begin(), stack.GetEntries().end());
    GetService<IPrintingHost>().PrintEntries(entries, mode, fonts, title, subtitle);
}

}  // namespace

// Runs step and converts a thrown exception into a value. The filter exception keeps its own
// caption, other std::exception types get "Error", and each carries what() as its text. An
// exception not derived from std::exception passes through.
std::optional<FilterFailure> CatchFilterFailure(const std::function<void()>& step) {
    try {
        step();
        return std::nullopt;
    } catch (const ImportExportFilterException& e) {
        return FilterFailure{kFilterFailedCaption, e.what()};
    } catch (const std::exception& e) {
        return FilterFailure{"Error", e.what()};
    }
}

// Shows the failure's box and returns false, or returns true when step finished without throwing.
bool RunReportingFilterErrors(const std::function<void()>& step) {
    const std::optional<FilterFailure> failure = CatchFilterFailure(step);
    if (failure) GetUi().MessageBox(failure->text, failure->caption, ui::OK, ui::NoIcon);
    return !failure;
}

// The count is what AppendEntries added. Example: 0 gives "Nothing was imported.", 1 gives the
// singular sentence, and 4 gives "the 4 entries read before it were imported".
std::string ImportStoppedText(int imported) {
    if (imported == 0) return "Nothing was imported.";
    return "The import stopped there; the " + std::to_string(imported) +
           (imported == 1 ? " entry read before it was imported." : " entries read before it were imported.");
}

namespace stackcmd {

// Reads until the stream stops being good. Each attempt makes a fresh entry with no stack and
// keeps it only when ReadEntry succeeds, so an attempt that yields nothing leaves nothing behind.
// Entries go straight into read, so when the filter throws, those read before the failing line
// remain there for the caller; ImportFromFile relies on this.
void ReadEntriesInto(std::istream& in, int format, const CDocumentData* doc,
                     std::vector<std::unique_ptr<CEntry>>& read, ImportLoss* loss) {
    const FontSpec* fonts = doc ? doc->GetAttributeFontArray() : nullptr;
    CEntryTextFilter filter;
    filter.ReportLossTo(loss);
    while (in.good()) {
        auto e = std::make_unique<CEntry>(nullptr, 0, 0);
        if (filter.ReadEntry(in, *e, format, fonts)) read.push_back(std::move(e));
    }
}

void RefuseTextTheAttributesCannotHold(const std::vector<std::unique_ptr<CEntry>>& read, int format,
                                       const CDocumentData* doc) {
    // The headword and reading of an EDICT line are Japanese text (code
    // page 932 once read). An attribute whose code page is another one cannot
    // show it: refuse the whole file rather than store unreadable bytes. (The
    // other texts of the EUC-JP formats are in their attribute's own code
    // page.)
    if (!doc || format != 3) return;
    // Only attributes 1 and 2 are checked; an attribute whose resolved code page is 932 takes the
    // text as it is.
    for (int i = 0; i < 2; ++i) {
        // Code page 0 ("ANSI") is 932 under that setting, as the reader
        // takes it.
        if (ResolveCodePage(CodePageOfFont(&doc->GetAttributeFont(i))) == 932) continue;
        for (const auto& e : read) {
            const std::string& text = e->GetAttr(i);
            bool wide = false;
            // Any byte of 0x80 or above counts; text made only of ASCII bytes fits every code page
            // and passes.
            for (unsigned char c : text) wide = wide || c >= 0x80;
            if (!wide) continue;
            std::string language = NameToUtf8(doc->GetAttributeLanguage(i));
            if (language.empty()) language = "no language";
            // The first offending entry ends the check. The message names the attribute by its
            // 1-based number and its language, or "no language" when unset.
            throw ImportExportFilterException("The imported text is Japanese, but attribute " + std::to_string(i + 1) +
                                              " is in " + QuotedForBox(language) + ", whose code page cannot hold it.\nNothing was imported.");
        }
    }
}

// The check runs after every entry is read; when it throws, read and every entry in it are
// destroyed as the exception leaves.
std::vector<std::unique_ptr<CEntry>> ReadAllEntries(std::istream& in, int format, const CDocumentData* doc,
                                                    ImportLoss* loss) {
    std::vector<std::unique_ptr<CEntry>> read;
    ReadEntriesInto(in, format, doc, read, loss);
    RefuseTextTheAttributesCannotHold(read, format, doc);
    return read;
}

std::string NamedCharacter(const std::string& character) {
    // A character of any length is shown as it is; bytes that are no UTF-8
    // character are named by their numbers, so that the text is always
    // text a window can show.
    std::string shown = "\"" + character + "\"";
    // Example: the valid UTF-8 "é" comes back quoted; the lone byte 0xE9 gives "the byte 0xE9";
    // two invalid bytes give "the bytes" followed by both numbers; an empty string gives "a
    // character".
    if (character.empty() || !IsValidUtf8(character)) {
        shown = character.size() == 1 ? "the byte" : "the bytes";
        for (unsigned char c : character) {
            char hex[8];
            std::snprintf(hex, sizeof hex, " 0x%02X", c);
            shown += hex;
        }
        // Set last, so it replaces the "the bytes" prefix the empty case started with.
        if (character.empty()) shown = "a character";
    }
    return shown;
}

std::string KeptInPlaceText(const std::string& storedAs) {
    return "The imported texts would keep \"" + storedAs +
           "\" in its place, and a like character or \"?\" in place of any other such character.";
}

std::string ImportLossQuestion(const std::string& attributeUtf8, const std::string& language,
                               const std::string& character, const std::string& storedAs) {
    return "The code page of attribute \"" + QuotedForBox(attributeUtf8) + "\" (" +
           (language.empty() ? "no language" : QuotedForBox(NameToUtf8(language))) +
           ") cannot hold " + NamedCharacter(character) + ".\n" + KeptInPlaceText(storedAs) + "\n\nImport anyway?";
}

bool AskImportWithLoss(const std::string& attributeUtf8, const std::string& language, const std::string& character,
                       const std::string& storedAs) {
    // Yes stores other characters in place of these: Enter answers No.
    return GetUi().MessageBox(ImportLossQuestion(attributeUtf8, language, character, storedAs), "Import",
                              ui::YesNo | ui::DefaultNo, ui::Warning) == ui::IdYes;
}

// No loss means no question and true. With a document the attribute is named by its own name,
// converted from code page 0, and its language; without one by "Attribute" and its 1-based number.
// A non-empty file name is quoted above the same question, and the result is true only for Yes.
bool ConfirmImportLoss(const ImportLoss& loss, const CDocumentData* doc, const std::string& file) {
    if (!loss.Any()) return true;
    const std::string name = doc ? CodePageToUtf8(doc->GetAttributeName(loss.attribute), 0)
                                 : "Attribute " + std::to_string(loss.attribute + 1);
    const std::string language = doc ? doc->GetAttributeLanguage(loss.attribute) : std::string();
    if (file.empty()) return AskImportWithLoss(name, language, loss.character, loss.storedAs);
    return GetUi().MessageBox(QuotedForBox(file) + "\n\n" + ImportLossQuestion(name, language, loss.character, loss.storedAs),
                              "Import", ui::YesNo | ui::DefaultNo, ui::Warning) == ui::IdYes;
}

// Null pointers are skipped; fonts is null without a document and is passed to the filter as it
// is.
void WriteAllEntries(std::ostream& out, const std::vector<CEntry*>& entries, int format, const CDocumentData* doc,
                     ExportReplacements* replaced) {
    const FontSpec* fonts = doc ? doc->GetAttributeFontArray() : nullptr;
    CEntryTextFilter filter;
    for (const CEntry* e : entries) {
        if (!e) continue;
        // The filter's totals run across the whole call, so the difference before and after
        // WriteEntry is this entry's share.
        const int tabsBefore = filter.TextsWithTabWritten();
        const int unheldBefore = filter.TextsWithUnheldWritten();
        filter.WriteEntry(out, *e, format, fonts);
        // Counted once the line is written: a line the filter fails on is not.
        if (replaced) {
            replaced->textsWithTab += filter.TextsWithTabWritten() - tabsBefore;
            replaced->textsWithUnheld += filter.TextsWithUnheldWritten() - unheldBefore;
        }
    }
}

// One line per non-zero count, tabs first; both counts zero shows no box. Example: 2 tabs and 1
// unheld character give the plural tab line and the singular EUC line.
void TellExportReplacements(const ExportReplacements& replaced) {
    std::string text;
    if (replaced.textsWithTab > 0)
        text = replaced.textsWithTab == 1
                   ? "1 text held a TAB; the file has a blank in place of it."
                   : std::to_string(replaced.textsWithTab) + " texts held a TAB; the file has a blank in place of each.";
    if (replaced.textsWithUnheld > 0) {
        if (!text.empty()) text += "\n";
        text += replaced.textsWithUnheld == 1
                    ? "1 text held a character the EUC file cannot hold; the file has \"?\" in place of it."
                    : std::to_string(replaced.textsWithUnheld) +
                          " texts held characters the EUC file cannot hold; the file has \"?\" in place of each.";
    }
    if (!text.empty()) GetUi().MessageBox(text, "Export", ui::OK, ui::Information);
}

// Takes the entries over: each is bound to the stack, then released to InsertEntry, after which
// the stack holds the pointer. Sort, lesson refresh and modified flag happen once after all
// inserts and only when something was added, so an empty vector changes nothing and returns 0.
int AppendEntries(CStack& stack, std::vector<std::unique_ptr<CEntry>> entries) {
    int added = 0;
    for (auto& e : entries) {
        e->SetStack(&stack);
        stack.InsertEntry(e.release(), true);
        ++added;
    }
    if (added > 0) {
        stack.Sort(false);
        RefreshLesson(stack);
        MarkModified(stack);
    }
    return added;
}

// Returns at once without a document or when the host creates no dialog. For the modal run the
// dialog is registered as the stack's Edit dialog. Registration remembers a dialog already
// registered for the same stack and puts it back when the run ends, or removes the key, also when
// DoModal throws.
void Edit(CStack& stack) {
    CDocumentData* doc = stack.GetDocData();
    if (!doc) return;
    std::unique_ptr<IEditEntriesDialog> dlg = GetService<IEditingHost>().CreateEditDialog(*doc, &stack);
    if (!dlg) return;
    dlg->SetName(stack.GetDescription());
    dlg->SetStack(&stack);
    struct Registration {
        const CStack* stack;
        IEditEntriesDialog* previous;
        Registration(const CStack* s, IEditEntriesDialog* d) : stack(s), previous(GetEditDialog(*s)) {
            EditDialogs()[s] = d;
        }
        ~Registration() {
            if (previous)
                EditDialogs()[stack] = previous;
            else
                EditDialogs().erase(stack);
        }
    } registration(&stack, dlg.get());
    dlg->DoModal();
    // After the dialog closes, the lesson updates its stacks first, then the whole document
    // refreshes.
    if (CLesson* l = stack.GetLesson()) l->UpdateStacks(true, false);
    doc->Refresh(true, true);
}

IEditEntriesDialog* GetEditDialog(const CStack& stack) {
    auto it = EditDialogs().find(&stack);
    return it == EditDialogs().end() ? nullptr : it->second;
}

int Learn(CStack& stack) { return OpenTraining(stack, TrainingWindow::Learn); }
int Test(CStack& stack) { return OpenTraining(stack, TrainingWindow::Test); }
int Match(CStack& stack) { return OpenTraining(stack, TrainingWindow::Match); }

// Levels 3 and above open Test and lower ones Learn; an empty stack does nothing.
void OnDoubleClick(CStack& stack) {
    if (stack.GetEntryCount() == 0) return;
    if (stack.GetLevel() >= 3)
        Test(stack);
    else
        Learn(stack);
}

// The stack is not used; the dictionary query starts with empty text, and nothing happens without
// a strategy.
void InsertFromDictionary(CStack&) {
    LanguageToolsRef tools = GetLanguageTools();
    if (std::shared_ptr<CLanguageStrategy> s = tools->GetLanguageStrategy()) s->QueryDictionary(std::string(), false);
}

void Shuffle(CStack& stack) { stack.Shuffle(); }

// Enabled only when the clipboard lists entry records among its known formats.
bool CanPaste() { return GetClipboard().KnownFormats().entryRecords; }

// With a document the records are wrapped by EntryClipboardData; without one only the raw records
// are set.
bool CopyToClipboard(const CStack& stack) {
    WaitCursor wait;
    std::vector<const CEntry*> entries(stack.GetEntries().begin(), stack.GetEntries().end());
    ClipboardData data;
    if (const CDocumentData* doc = stack.GetDocData())
        data = EntryClipboardData(*doc, EntryRecords(entries));
    else
        data.entryRecords = EntryRecords(entries);
    return GetClipboard().Set(data);
}

void Copy(const CStack& stack) {
    if (!CopyToClipboard(stack)) GetUi().MessageBox("Copy failed!", "Error", ui::OK, ui::NoIcon);
}

// A refused copy returns false before anything is deleted. After deletion both the lesson and the
// document are refreshed.
bool Cut(CStack& stack) {
    if (!CopyToClipboard(stack)) return false;
    stack.DeleteAllEntries();
    stack.ResetFindCursor();
    RefreshLesson(stack);
    if (CDocumentData* d = stack.GetDocData()) {
        d->Refresh(true, true);
        d->SetModified(true);
    }
    return true;
}

// A running Edit dialog of this stack gets the records first; when there is none or it declines,
// they go straight into the stack.
void Paste(CStack& stack) {
    IEditEntriesDialog* dlg = GetEditDialog(stack);
    if (!dlg || !dlg->PasteFromClipboard()) PasteFromClipboard(stack);
}

namespace {
// Records that arrived for a stack. While the Edit dialog runs for the stack
// they become its rows; under a question opened after the paste (a box, a
// dialog, a menu) they wait until it has closed, and a stack removed by then
// is said, not passed over.
void LandPastedRecords(const std::weak_ptr<const void>& alive, CStack* target, const ClipboardData& data, int depth,
                       bool held, const std::shared_ptr<int>& added) {
    // alive expires once the stack is gone. Only a landing deferred behind a question (held) says
    // so; a first arrival for a gone stack is dropped without a box.
    if (alive.expired()) {
        if (held) GetUi().MessageBox(kPastedStackGone, kPasteRefusedCaption, ui::OK, ui::Warning);
        return;
    }
    // The Edit dialog is looked up at landing time, so a dialog opened after the paste still
    // receives the records.
    if (IEditEntriesDialog* dlg = GetEditDialog(*target))
        if (dlg->PasteRecords(data)) return;
    // When more questions are open than at the paste, the landing is queued until the depth is
    // back at that level, then retried with held set and the same counter.
    if (questions::Depth() > depth) {
        questions::WhenAtMost(depth, [alive, target, data, depth, added] {
            LandPastedRecords(alive, target, data, depth, true, added);
        });
        return;
    }
    *added = PasteRecords(*target, data);
}
}  // namespace

// Returns *added as it stands when Read returns: the number added when the records landed during
// the call, or 0 when they arrive or land later.
int PasteFromClipboard(CStack& stack) {
    // Only what Paste is enabled for: the clipboard's owner is asked only
    // for what it is known to hold.
    if (!CanPaste()) return 0;
    // The records arrive when the owner sent them (at once from this program
    // or a clipboard in memory): a paste pressed while they are on their way
    // adds nothing.
    static ClipboardReader read;
    ClipboardFormats records;
    records.entryRecords = true;
    // Shared, so a landing that runs after this function returned still has a counter to write
    // into.
    auto added = std::make_shared<int>(0);
    // The stack's lifetime token is captured alongside target, so a deferred landing can tell
    // whether the stack still exists.
    std::weak_ptr<const void> alive = stack.Lifetime();
    CStack* target = &stack;
    const int depth = questions::Depth();
    read.Read(
        GetClipboard(), records,
        [added, alive, target, depth](const ClipboardData& data) {
            LandPastedRecords(alive, target, data, depth, false, added);
        },
        ClipboardReader::kAnyDepth);
    return *added;
}

// With a document the records are matched to it by ClipboardRecordsFor, and any refusal text is
// shown before reading; without one the raw records are read with zeroed code pages. No text
// returns 0.
int PasteRecords(CStack& stack, const ClipboardData& data) {
    WaitCursor wait;
    std::optional<std::string> text;
    std::string refused;
    AttributeCodePages codePages{};
    if (const CDocumentData* doc = stack.GetDocData()) {
        text = ClipboardRecordsFor(data, *doc, &refused);
        codePages = DocumentCodePages(*doc);
    } else {
        text = data.entryRecords;
    }
    if (!refused.empty()) GetUi().MessageBox(refused, kPasteRefusedCaption, ui::OK, ui::Warning);
    if (!text) return 0;
    std::vector<std::unique_ptr<CEntry>> entries;
    std::string error;
    // A read error shows the filter message, and every record read is dropped with entries.
    if (!ReadEntryRecords(*text, entries, &error, false, codePages)) {
        ImportExportFilterException(error).ShowMessage();
        return 0;
    }
    return AppendEntries(stack, std::move(entries));
}

// Returns the file name, or empty when the dialog is cancelled, the file cannot be read, the
// code-page check refuses, the loss question is answered No, or a filter failure left nothing
// added.
std::string ImportFromFile(CStack& stack) {
    CDocumentData* doc = stack.GetDocData();
    LanguageToolsRef tools = GetLanguageTools();
    FileDialogRequest req;
    req.open = true;
    req.title = "Import - select the file and the format";
    req.filter = tools->GetImportFilters(Attribute1CodePage(doc));
    req.initialPath = DialogStartPath(doc ? doc->GetPathName() : std::string(), "*.*");
    req.overwritePrompt = true;
    FileDialogResult res = GetUi().FileDialog(req);
    if (!res.ok || res.Path().empty()) return std::string();
    RememberDialogFolder(res.Path());

    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(res.Path(), bytes)) {
        ShowFileFailure("Load Failure", res.Path());
        return std::string();
    }
    WaitCursor wait;
    int format = tools->FilterIndexToImportFormat(res.filterIndex);
    // The entries read before a line the filter fails on are kept; the box
    // says what failed and how many came in.
    std::vector<std::unique_ptr<CEntry>> entries;
    // The entries before a line the filter cannot read are kept; the
    // question about characters not stored exactly comes before anything is.
    ImportLoss loss;
    // The whole file is read into a string stream first. Reading runs under CatchFilterFailure, so
    // a failing line keeps what came before, and the failure waits until the entries are added.
    const std::optional<FilterFailure> failure = CatchFilterFailure([&] {
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        ReadEntriesInto(in, format, doc, entries, &loss);
    });
    // The code-page check runs even after a read failure; a refusal shows its box and drops every
    // entry.
    if (!RunReportingFilterErrors([&] { RefuseTextTheAttributesCannotHold(entries, format, doc); }))
        return std::string();
    // Asked only when something would be added; No drops all the entries.
    if (!entries.empty() && !ConfirmImportLoss(loss, doc)) return std::string();
    const int added = AppendEntries(stack, std::move(entries));
    // The held failure is reported with the count added. Example: three entries read before the
    // failing line give the filter text plus "the 3 entries read before it were imported", and the
    // file name is returned; none read gives "Nothing was imported." and an empty result.
    if (failure) {
        GetUi().MessageBox(failure->text + "\n\n" + ImportStoppedText(added), failure->caption, ui::OK, ui::NoIcon);
        if (added == 0) return std::string();
    }
    return FileNameOfPath(res.Path());
}

void Import(CStack& stack) { ImportFromFile(stack); }

// Returns the file name, or empty on cancel, filter failure or write failure.
std::string ExportToFile(CStack& stack) {
    CDocumentData* doc = stack.GetDocData();
    LanguageToolsRef tools = GetLanguageTools();
    FileDialogRequest req;
    req.open = false;
    req.title = "Export - select the format";
    req.filter = tools->GetExportFilters(Attribute1CodePage(doc));
    req.initialPath = DialogStartPath(doc ? doc->GetPathName() : std::string(), "List.txt");
    req.overwritePrompt = true;
    FileDialogResult res = GetUi().FileDialog(req);
    if (!res.ok || res.Path().empty()) return std::string();
    RememberDialogFolder(res.Path());

    WaitCursor wait;
    int format = tools->FilterIndexToExportFormat(res.filterIndex);
    std::ostringstream out;
    std::vector<CEntry*> entries(stack.GetEntries().begin(), stack.GetEntries().end());
    ExportReplacements replaced;
    // Unlike the selection export, a filter failure ends the whole export before the file is
    // touched.
    if (!RunReportingFilterErrors([&] { WriteAllEntries(out, entries, format, doc, &replaced); }))
        return std::string();
    const std::string bytes = out.str();
    if (!WriteFileReplacing(res.Path(), bytes.data(), bytes.size())) {
        ShowFileFailure("Save Failure", res.Path());
        return std::string();
    }
    TellExportReplacements(replaced);
    // Only the stack's lesson is refreshed; an export does not mark the document modified.
    RefreshLesson(stack);
    return FileNameOfPath(res.Path());
}

void Export(CStack& stack) { ExportToFile(stack); }

void PrintAsList(CStack& stack) {
    PrintStack(stack, printmode::kList, "Complete stack listing", stack.GetFullDescription());
}

void PrintAsFlashcards(CStack& stack) { PrintStack(stack, printmode::kFlashcards, std::string(), std::string()); }

// This and the next two commands each change the stack's entries, mark the document modified and
// refresh the lesson.
void SetToOldestDate(CStack& stack) {
    stack.SetEntriesToOldestDate();
    MarkModified(stack);
    RefreshLesson(stack);
}

void SetToTodaysDate(CStack& stack) {
    for (CEntry* e : stack.GetEntries()) e->SetRefreshDateNow();
    RefreshLesson(stack);
    MarkModified(stack);
}

void ResetTestCounters(CStack& stack) {
    stack.ClearEntryCounts();
    MarkModified(stack);
    RefreshLesson(stack);
}

std::string GetStatisticsText(const CStack& stack) {
    // Three significant digits, at least two characters, '0' as fill; with a
    // "." whatever the process locale says.
    std::ostringstream pct;
    pct.imbue(std::locale::classic());
    // Example: a fill fraction of 0.456 gives "45.6"; 0.05 gives 5, printed "5" and padded to
    // "05"; 1.0 gives "100".
    pct << std::setfill('0') << std::setw(2) << std::setprecision(3) << stack.GetButton().GetFillFraction() * 100.0;
    const std::string fill = pct.str();
    const int64_t now = GetClock().Now();
    return std::string("FillState:\t") + fill + "%\n" + "Entries:\t" + std::to_string(stack.GetEntryCount()) +
           "\n" + FormatAgeLine("Newest:", stack.GetNewestAge(), now) + FormatAgeLine("Oldest:", stack.GetOldestAge(), now);
}

// An empty stack gets "No entries." under a fixed caption; otherwise the caption is the stack's
// quoted description.
void ShowStatistics(const CStack& stack) {
    if (stack.GetEntryCount() == 0) {
        GetUi().MessageBox("No entries.", "Very interesting information...", ui::OK, ui::NoIcon);
        return;
    }
    GetUi().MessageBox(GetStatisticsText(stack), QuotedForBox(NameToUtf8(stack.GetDescription())), ui::OK, ui::NoIcon);
}

// The title and every "has" item follow CountSelectedEntries, the program-wide selection, not this
// stack's count. Edit and Import are always enabled, Paste follows the clipboard formats, and the
// dictionary item is added only when a strategy with a dictionary exists.
void BuildStackMenu(CPopupMenuBuilder<CStack>& b) {
    namespace sm = stackmenucmd;
    auto T = [](int command) { return cmd::MenuText(cmd::Scope::StackMenu, command); };
    const bool has = CountSelectedEntries() > 0;
    const bool canPaste = CanPaste();
    b.SetTitle("[" + std::to_string(CountSelectedEntries()) + " Entries]");
    b.SetImageToolbar(146);
    b.AddItem(T(sm::kLearn), [](CStack& s) { Learn(s); }, has, sm::kLearn);
    b.AddItem(T(sm::kTest), [](CStack& s) { Test(s); }, has, sm::kTest);
    b.AddItem(T(sm::kMatch), [](CStack& s) { Match(s); }, has, sm::kMatch);
    b.AddItem(T(sm::kEdit), [](CStack& s) { Edit(s); }, true, sm::kEdit);
    std::shared_ptr<CLanguageStrategy> strategy = GetLanguageTools()->GetLanguageStrategy();
    if (strategy && strategy->HasDictionary())
        b.AddItem(T(sm::kInsertFromDictionary), [](CStack& s) { InsertFromDictionary(s); }, true, sm::kInsertFromDictionary);
    b.AddItem(T(sm::kShuffle), [](CStack& s) { Shuffle(s); }, has, sm::kShuffle);
    b.AddSeparator();
    b.AddItem(T(sm::kCut), [](CStack& s) { Cut(s); }, has, sm::kCut);
    b.AddItem(T(sm::kCopy), [](CStack& s) { Copy(s); }, has, sm::kCopy);
    // The menu item calls PasteFromClipboard directly, not Paste, so its records reach an Edit
    // dialog only through the landing lookup.
    b.AddItem(T(sm::kPaste), [](CStack& s) { PasteFromClipboard(s); }, canPaste, sm::kPaste);
    b.AddSeparator();
    b.AddItem(T(sm::kImport), [](CStack& s) { Import(s); }, true, sm::kImport);
    b.AddItem(T(sm::kExport), [](CStack& s) { Export(s); }, has, sm::kExport);
    b.AddItemInGroup("Print", T(sm::kPrintList), [](CStack& s) { PrintAsList(s); }, has, sm::kPrintList);
    b.AddItemInGroup("Print", T(sm::kPrintCards), [](CStack& s) { PrintAsFlashcards(s); }, has, sm::kPrintCards);
    b.AddSeparator();
    b.AddItemInGroup("Admin", T(sm::kOldestDate), [](CStack& s) { SetToOldestDate(s); }, has, sm::kOldestDate);
    b.AddItemInGroup("Admin", T(sm::kTodaysDate), [](CStack& s) { SetToTodaysDate(s); }, has, sm::kTodaysDate);
    b.AddItemInGroup("Admin", T(sm::kResetCounters), [](CStack& s) { ResetTestCounters(s); }, has, sm::kResetCounters);
    b.AddItemInGroup("Admin", T(sm::kStatistics), [](CStack& s) { ShowStatistics(s); }, has, sm::kStatistics);
}

void ShowStackMenu(CStack& stack, int x, int y) {
    CPopupMenuBuilder<CStack> b(&stack);
    BuildStackMenu(b);
    b.Track(x, y);
}

}  // namespace stackcmd

// Pointer forms for ForEachSelectedStack's function pointer; a null stack is ignored.
void SetStackToOldestDate(CStack* stack) {
    if (stack) stackcmd::SetToOldestDate(*stack);
}
void SetStackToTodaysDate(CStack* stack) {
    if (stack) stackcmd::SetToTodaysDate(*stack);
}
void ResetStackCounters(CStack* stack) {
    if (stack) stackcmd::ResetTestCounters(*stack);
}
