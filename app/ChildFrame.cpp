#include "app/ChildFrame.h"

#include <wx/menu.h>
#include <wx/weakref.h>

#include "widgets/Ids.h"
#include "app/MainFrame.h"
#include "app/MemoraDoc.h"
#include "app/MemoraView.h"
#include "app/Menus.h"
#include "lessonview/LessonView.h"
#include "platform/Utf8.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxPlatform.h"
#include "widgets/ToolbarArt.h"

namespace {
constexpr int kTabPictureSize = 16;
}  // namespace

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
        ShowIconOnTab();
    }
}

void CChildFrame::SetTitle(const wxString& title) {
    if (title == GetTitle()) return;
    // The toolkit puts a label of the bare title in the tab's place.
    wxDocMDIChildFrame::SetTitle(title);
    ShowIconOnTab();
}

namespace {
// The tab shows at most 40 characters of the file name, cut in the middle,
// and the mark of a modified document after it.
wxString TabText(const wxString& title) {
    const wxString mark = CMemoraDoc::kTitleMark;
    const bool marked = title.EndsWith(mark);
    const wxString name = marked ? title.Left(title.length() - mark.length()) : title;
    return Wx(CutInMiddle(Utf8(name), 40)) + (marked ? mark : wxString());
}
}  // namespace

void CChildFrame::ShowIconOnTab() {
    // The tab of a document is a label of the client window's notebook; it
    // becomes a row of the picture and the label.
    using NewBox = void* (*)(int, int);
    using NewImage = void* (*)(void*);
    using NewLabel = void* (*)(const char*);
    using Pack = void (*)(void*, void*, int, int, unsigned);
    using Show = void (*)(void*);
    using SetTabLabel = void (*)(void*, void*, void*);
    using GetTabLabel = void* (*)(void*, void*);
    static auto newBox = FindToolkitFunction<NewBox>("gtk_box_new");
    static auto newImage = FindToolkitFunction<NewImage>("gtk_image_new_from_pixbuf");
    static auto newLabel = FindToolkitFunction<NewLabel>("gtk_label_new");
    static auto pack = FindToolkitFunction<Pack>("gtk_box_pack_start");
    static auto showAll = FindToolkitFunction<Show>("gtk_widget_show_all");
    static auto setTabLabel = FindToolkitFunction<SetTabLabel>("gtk_notebook_set_tab_label");
    static auto getTabLabel = FindToolkitFunction<GetTabLabel>("gtk_notebook_get_tab_label");
    wxMDIParentFrame* parent = GetMDIParent();
    wxWindow* tabs = parent ? parent->GetClientWindow() : nullptr;
    if (!newBox || !newImage || !newLabel || !pack || !showAll || !setTabLabel || !getTabLabel || !tabs ||
        !tabs->GetHandle() || !GetHandle() || !iconId_)
        return;
    // Only a page of the notebook has a tab.
    if (!getTabLabel(tabs->GetHandle(), GetHandle())) return;
    wxBitmap picture(ChildIcon(iconId_, kTabPictureSize));
    void* pixbuf = picture.IsOk() ? picture.GetPixbuf() : nullptr;
    if (!pixbuf) return;
    void* row = newBox(0 /* horizontal */, 4);
    void* image = newImage(pixbuf);
    void* label = newLabel(TabText(GetTitle()).utf8_str());
    pack(row, image, 0, 0, 0);
    pack(row, label, 1, 1, 0);
    showAll(row);
    setTabLabel(tabs->GetHandle(), GetHandle(), row);
}

void CChildFrame::OnDocumentChanged() {
    UpdateLanguageIcon();
    FollowInFront(false);
}

void CChildFrame::DoGiveHelp(const wxString& text, bool show) {
    if (wxMDIParentFrame* parent = GetMDIParent()) parent->DoGiveHelp(text, show);
    else wxDocMDIChildFrame::DoGiveHelp(text, show);
}

wxWindow* CChildFrame::LessonPane() const {
    auto* view = dynamic_cast<CMemoraView*>(GetView());
    return view && view->GetLessonView() ? view->GetLessonView()->GetPane() : nullptr;
}

void CChildFrame::FollowInFront(bool takeKeys) {
    CMainFrame* main = GetMainFrame();
    if (!main) {
        ApplyDocumentLanguage();
        return;
    }
    // Both steps wait until the events before them are handled, in the main
    // window's queue where the language commands go: when several documents
    // come to the front at once (files given at start-up or dropped), the
    // language command queued for one shown before cannot follow this
    // document's check, and only the document still in front counts. The
    // tab strip (or the page's first control) takes the keys when the user
    // switches pages; the lesson view gets them back once that is over.
    wxWeakRef<CChildFrame> self(this);
    main->GetEventHandler()->CallAfter([self, main, takeKeys] {
        if (!self || main->GetActiveChild() != self.get() || self->IsBeingDeleted()) return;
        self->ApplyDocumentLanguage();
        // The keys move only within the main window in front (a box or
        // another window that has them keeps them).
        if (!takeKeys || !main->IsActive()) return;
        wxWindow* pane = self->LessonPane();
        if (!pane || !pane->IsShownOnScreen()) return;
        wxWindow* focus = wxWindow::FindFocus();
        if (focus != pane && !pane->IsDescendant(focus)) pane->SetFocus();
    });
}

void CChildFrame::OnActivate(wxActivateEvent& event) {
    if (event.GetActive()) {
        // Its File menu shows now: with the recent files as they are.
        if (CMainFrame* main = GetMainFrame()) main->ShowRecentFilesIn(*this);
        UpdateLanguageIcon();
        FollowInFront(true);
    }
    event.Skip();
}
