/*
 * Each call appends a record to the host's public vectors and returns the result the test set in
 * openResult, printResult or optionsResult. CreateEditDialog adds an EditRun first and hands out a
 * dialog that holds the host and that run's index, so every later call of the dialog writes into
 * edits at that index.
 */
#include "tests/support/RecordingHosts.h"

#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Stack.h"

namespace {
// Holds its run by index, not by reference, because edits may grow while the dialog lives (for
// example from onModal), and growing the vector would move its elements; the host must outlive the
// dialog.
class RecordingEditDialog : public IEditEntriesDialog {
public:
    RecordingEditDialog(RecordingCommandHost& host, size_t index) : host_(host), index_(index) {}
    void SetName(const std::string& name) override { host_.edits[index_].name = name; }
    void SetStack(CStack* stack) override { host_.edits[index_].stack = stack; }
    int DoModal() override {
        RecordingCommandHost::EditRun& run = host_.edits[index_];
        run.ran = true;
        // The entries are copied before onModal runs, so a test sees what the dialog showed even
        // if onModal changes the stack; DoModal always returns 1.
        if (run.stack)
            run.entriesShown.assign(run.stack->GetEntries().begin(), run.stack->GetEntries().end());
        if (host_.onModal) host_.onModal(index_);
        return 1;
    }
    bool PasteFromClipboard() override {
        ++host_.edits[index_].pastes;
        return true;
    }
    bool PasteRecords(const ClipboardData&) override {
        ++host_.edits[index_].pastes;
        return true;
    }

private:
    RecordingCommandHost& host_;
    size_t index_;
};
}  // namespace

int RecordingCommandHost::OpenTrainingWindow(TrainingWindow which, CDocumentData& doc) {
    opened.push_back({which, &doc});
    return openResult;
}

std::unique_ptr<IEditEntriesDialog> RecordingCommandHost::CreateEditDialog(CDocumentData& doc, CStack* parentStack) {
    EditRun run;
    run.doc = &doc;
    run.parent = parentStack;
    edits.push_back(run);
    return std::make_unique<RecordingEditDialog>(*this, edits.size() - 1);
}

int RecordingCommandHost::PrintEntries(const std::vector<CEntry*>& entries, int mode, const PrintFonts& fonts,
                                       const std::string& title, const std::string& subtitle) {
    Printed p;
    p.entries = entries;
    for (const CEntry* e : entries) {
        // Kinds and attribute 1 are read at call time because entries holds only pointers; a null
        // entry records -1 and an empty text, so the three vectors keep the same length.
        p.kinds.push_back(e ? e->GetKind() : -1);
        p.firstAttrs.push_back(e ? e->GetAttr1() : std::string());
    }
    p.mode = mode;
    p.fonts = fonts;
    p.title = title;
    p.subtitle = subtitle;
    printed.push_back(std::move(p));
    return printResult;
}

bool RecordingCommandHost::OpenFileOptions(CDocumentData& doc, int page) {
    options.push_back({&doc, page});
    // Applying, the host marks the document modified (and nothing else here:
    // the test sets what the sheet would store).
    if (optionsResult && optionsMarkModified) doc.SetModified(true);
    return optionsResult;
}
