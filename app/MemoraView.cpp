#include "app/MemoraView.h"

#include <wx/weakref.h>

#include <wx/sizer.h>

#include "app/ChildFrame.h"
#include "app/DocManager.h"
#include "platform/gui/WxFocus.h"
#include "widgets/Ids.h"
#include "app/MainFrame.h"
#include "app/MemoraDoc.h"
#include "lang/gui/TextRenderer.h"
#include "lang/gui/AttributeTextWx.h"
#include "lessonview/LessonView.h"
#include "platform/gui/WxPlatform.h"

wxIMPLEMENT_DYNAMIC_CLASS(CMemoraView, wxView);

bool CMemoraView::OnCreate(wxDocument* doc, long flags) {
    if (!wxView::OnCreate(doc, flags)) return false;
    CMainFrame* main = GetMainFrame();
    if (!main) return false;
    auto* manager = dynamic_cast<CMemoraDocManager*>(doc->GetDocumentManager());
    int menuId = manager && doc->GetDocumentTemplate() == manager->DesktopTemplate() ? ids::kDesktopTemplate
                                                                                     : ids::kHandheldTemplate;
    auto* frame = new CChildFrame(doc, this, main, menuId);
    auto* memoraDoc = dynamic_cast<CMemoraDoc*>(doc);
    panel_ = new CLessonViewPanel(frame, memoraDoc ? memoraDoc->GetDocData() : nullptr);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel_, 1, wxEXPAND);
    frame->SetSizer(sizer);
    panel_->SetDropTarget(main->MakeDropTarget());
    panel_->GetPane()->SetDropTarget(main->MakeDropTarget());
    SetFrame(frame);
    main->ShowRecentFilesIn(*frame);
    frame->Show();
    // A new or opened document's lesson view has the keys, also once the
    // document tabs have switched to its page (which gave them to the page
    // shown before). A document that took a while (a large file) leaves
    // another program the user went to meanwhile in front.
    focus::TakeKeys(panel_->GetPane());
    wxWeakRef<wxWindow> pane(panel_->GetPane());
    main->CallAfter([pane] {
        if (pane && pane->IsShownOnScreen()) focus::TakeKeys(pane);
    });
    return true;
}

wxString CMemoraView::GetSummaryText() const {
    auto* doc = dynamic_cast<CMemoraDoc*>(GetDocument());
    if (!doc) return wxString();
    auto lessons = doc->Content().LessonNames();
    wxString s = doc->GetTitle() + "\n\n";
    s += wxString::Format(lessons.size() == 1 ? "%zu lesson" : "%zu lessons", lessons.size());
    for (auto& name : lessons) s += "\n    " + AttributeTextToWx(name, 0);
    return s;
}

void CMemoraView::OnUpdate(wxView*, wxObject*) {
    // Options stored into the document (its own, or those propagated from
    // another) may change the script its tab shows.
    if (auto* frame = dynamic_cast<CChildFrame*>(GetFrame())) frame->UpdateLanguageIcon();
    if (!panel_) return;
    panel_->LayoutLessonRows();
    panel_->ScrollCurrentStackIntoView();
}

void CMemoraView::OnChangeFilename() {
    // The document keeps the modified mark in its title itself.
    if (GetFrame() && GetDocument()) CMemoraDoc::SetFrameTitle(GetFrame(), GetDocument()->GetTitle());
    OnUpdate(nullptr);
}

bool CMemoraView::OnClose(bool deleteWindow) {
    if (!wxView::OnClose(deleteWindow)) return false;
    Activate(false);
    // The document goes before the windows: drop every pointer into it now.
    if (panel_) panel_->Unbind();
    if (deleteWindow && GetFrame()) {
        GetFrame()->Destroy();
        SetFrame(nullptr);
    }
    return true;
}
