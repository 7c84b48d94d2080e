/*
 * Opens the file options sheet for one document or for all open ones. A sheet is made, loaded from
 * a document with mode 0, shown modally, and stored back only after OK; each target is then
 * refreshed or redrawn and marked modified. Cancel, or no installed sheet, returns false and
 * leaves every document untouched.
 */
#include "commands/FileOptionsCommands.h"

#include "commands/DocumentCommands.h"
#include "model/DocumentData.h"
#include "persist/PostOpenChecks.h"
#include "platform/Services.h"

namespace doccmd {

bool CFileOptionsHost::OpenFileOptions(CDocumentData& doc, int page) {
    // The General and ColorMode pages go through the document command's own path, so only the
    // Test, Learn and Match pages use this sheet.
    if (page == optionspage::kGeneral || page == optionspage::kColorMode) return doccmd::OpenFileOptions(doc, page);
    std::unique_ptr<IFileOptionsSheet> sheet = MakeFileOptionsSheet();
    if (!sheet) return false;
    sheet->LoadFromDocument(doc, 0);
    sheet->SetCaption(kTrainingOptionsTitle);
    sheet->SetStartPage(page);
    if (!sheet->DoModal()) return false;
    sheet->StoreToDocument(doc);
    doc.Refresh(true, true);
    doc.SetModified(true);
    return true;
}

bool CanPropagateFileOptions(size_t openDocuments) { return openDocuments > 1; }

bool PropagateFileOptions(CDocumentData& active, const std::vector<CDocumentData*>& documents) {
    std::unique_ptr<IFileOptionsSheet> sheet = MakeFileOptionsSheet();
    if (!sheet) return false;
    sheet->LoadFromDocument(active, 0);
    sheet->SetCaption(kPropagateTitle);
    sheet->SetStartPage(optionspage::kGeneral);
    if (!sheet->DoModal()) return false;
    WaitCursor wait;
    // The conversion questions come for one document after another: each
    // names its document.
    ScopedNamedConversionQuestions named;
    // The one sheet's working values are stored into each listed document in turn, null entries
    // are skipped, and the active document is written again if it is listed.
    for (CDocumentData* doc : documents) {
        if (!doc) continue;
        sheet->StoreToDocument(*doc);
        if (IDocHost* host = doc->GetDocument()) host->UpdateAllViews();
        doc->SetModified(true);
    }
    return true;
}

}  // namespace doccmd
