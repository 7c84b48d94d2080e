#include "app/ChildFrame.h"

#include <wx/menu.h>

#include "widgets/Ids.h"
#include "app/MainFrame.h"
#include "app/MemoraDoc.h"
#include "app/Menus.h"
#include "widgets/ToolbarArt.h"

CChildFrame::CChildFrame(wxDocument* doc, wxView* view, wxMDIParentFrame* parent, int menuId)
    : wxDocMDIChildFrame(doc, view, parent, wxID_ANY, doc->GetTitle(), wxDefaultPosition,
                         wxSize(510, 400), wxDEFAULT_FRAME_STYLE & ~wxMAXIMIZE_BOX) {
    SetMinSize(wxSize(510, 150));
    SetMenuBar(BuildMenuBar(menuId));
    Bind(wxEVT_ACTIVATE, &CChildFrame::OnActivate, this);
    UpdateLanguageIcon();
}

CChildFrame::~CChildFrame() = default;

CMemoraDoc* CChildFrame::Doc() const { return dynamic_cast<CMemoraDoc*>(GetDocument()); }

void CChildFrame::ApplyDocumentLanguage() {
    if (auto* doc = Doc()) doc->Content().ActivateFirstAttributeLanguage();
}

void CChildFrame::UpdateLanguageIcon() {
    auto* doc = Doc();
    int id = ChildIconIdForCodePage(doc ? doc->Content().FirstAttributeCodePage() : 0);
    if (id != iconId_) {
        iconId_ = id;
        SetIcon(ChildIcon(id));
    }
}

void CChildFrame::OnDocumentChanged() {
    ApplyDocumentLanguage();
    UpdateLanguageIcon();
}

void CChildFrame::DoGiveHelp(const wxString& text, bool show) {
    if (wxMDIParentFrame* parent = GetMDIParent()) parent->DoGiveHelp(text, show);
    else wxDocMDIChildFrame::DoGiveHelp(text, show);
}

void CChildFrame::OnActivate(wxActivateEvent& event) {
    if (event.GetActive()) {
        ApplyDocumentLanguage();
        UpdateLanguageIcon();
    }
    event.Skip();
}
