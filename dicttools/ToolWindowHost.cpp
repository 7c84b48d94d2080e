#include "dicttools/ToolWindowHost.h"


#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/toplevel.h>
#include <wx/region.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <ctime>

#include "commands/DictionaryCommands.h"
#include "dicttools/ListCreator.h"
#include "input/gui/StrategyEdit.h"
#include "dicttools/SelectCandidateDlg.h"
#include "dicttools/Textpad.h"
#include "lang/LanguageTools.h"
#include "lessonview/LessonView.h"
#include "model/DocumentData.h"
#include "model/LessonViewLayout.h"
#include "model/Stack.h"
#include "platform/Services.h"
#include "widgets/ToolbarDialog.h"
#include "platform/gui/WxFocus.h"
#include "widgets/WaitDialog.h"
#include "platform/gui/ToolkitCall.h"

namespace {
ToolWindowCreator& Creator(int tool) {
    static ToolWindowCreator creators[4];
    return creators[tool];
}
DictionarySetupRunner& SetupRunner() {
    static DictionarySetupRunner runner;
    return runner;
}
NewDocumentMaker& DocumentMaker() {
    static NewDocumentMaker maker;
    return maker;
}
bool IsTool(int tool) { return tool >= 0 && tool <= 3; }

// The lesson pane that shows the document.
CLessonPane* FindPane(wxWindow* w, CDocumentData* doc) {
    if (auto* pane = dynamic_cast<CLessonPane*>(w); pane && pane->GetDocData() == doc) return pane;
    for (wxWindow* child : w->GetChildren())
        if (CLessonPane* found = FindPane(child, doc)) return found;
    return nullptr;
}

// The screen rectangle of the stack's button; false when no window shows it.
bool StackButtonRect(CStack* stack, ScreenRect& out) {
    CDocumentData* doc = stack ? stack->GetDocData() : nullptr;
    if (!doc) return false;
    CLessonPane* pane = nullptr;
    for (wxWindow* top : wxTopLevelWindows)
        if ((pane = FindPane(top, doc))) break;
    if (!pane) return false;
    const auto& lessons = doc->GetLessons();
    int row = -1;
    for (size_t i = 0; i < lessons.size(); ++i)
        if (lessons[i] == stack->GetLesson()) row = int(i);
    if (row < 0) return false;
    const ModelRect r = lvlayout::LevelRect(stack->GetLevel());
    const wxPoint centre = pane->ClientToScreen(pane->ClientPointOf(row, stack->GetLevel()));
    const int w = r.right - r.left, h = r.bottom - r.top;
    out = {centre.x - w / 2, centre.y - h / 2, centre.x - w / 2 + w, centre.y - h / 2 + h};
    return true;
}
}  // namespace


void MakeFreeFloating(wxTopLevelWindow* window) {
#ifdef __WXGTK__
    // A dialog without parent counts as a dialog of the whole program, which
    // window managers keep above its other windows; a normal window does not.
    // Only before the window is first shown.
    // GTK is loaded with the toolkit; its call is looked up, not linked.
    using SetTypeHint = void (*)(void*, int);
    static auto setTypeHint = FindToolkitFunction<SetTypeHint>("gtk_window_set_type_hint");
    constexpr int kTypeHintNormal = 0;
    if (setTypeHint && window && window->GetHandle() && !window->IsShown())
        setTypeHint(window->GetHandle(), kTypeHintNormal);
#else
    (void)window;
#endif
}

namespace {
// A window hidden right after it was shown (Escape at once, say) may hear
// from the window manager that it was mapped only after the hiding; the
// toolkit then counts it as shown again and the window comes back on the
// screen. Such a late report changes nothing: the window stays hidden.
void StayHiddenAfterLateMap(wxTopLevelWindow* window) {
#ifdef __WXGTK__
    using GetVisible = int (*)(void*);
    static auto visible = FindToolkitFunction<GetVisible>("gtk_widget_get_visible");
    if (!visible || !window) return;
    window->Bind(wxEVT_SHOW, [window](wxShowEvent& e) {
        e.Skip();
        if (e.IsShown() && window->GetHandle() && !visible(window->GetHandle())) {
            wxWeakRef<wxTopLevelWindow> weak(window);
            window->CallAfter([weak] {
                if (weak && weak->GetHandle() && !visible(weak->GetHandle())) weak->Hide();
            });
        }
    });
#else
    (void)window;
#endif
}
}  // namespace

void SetToolWindowCreator(int tool, ToolWindowCreator creator) {
    if (tool == KanjiInfo || tool == KanjiSelection) Creator(tool) = std::move(creator);
}

void SetDictionarySetupRunner(DictionarySetupRunner runner) { SetupRunner() = std::move(runner); }
void SetNewDocumentMaker(NewDocumentMaker maker) { DocumentMaker() = std::move(maker); }

CDocumentDictHost::CDocumentDictHost() = default;

CDocumentDictHost::~CDocumentDictHost() {
    for (int tool : {KanjiInfo, KanjiSelection, ListCreator, Textpad}) {
        CToolbarDialog* w = windows_[tool].get();
        if (!w) continue;
        windows_[tool] = nullptr;
        w->Hide();
        w->Destroy();
    }
    // The Select Candidate popup goes with the tool windows.
    ReleaseCandidateDialog();
}

CToolbarDialog* CDocumentDictHost::ReleaseWindow(int tool) {
    if (!IsTool(tool)) return nullptr;
    CToolbarDialog* w = windows_[tool].get();
    windows_[tool] = nullptr;
    return w;
}

void CDocumentDictHost::AdoptWindow(int tool, CToolbarDialog* window) {
    if (IsTool(tool) && window && !windows_[tool]) windows_[tool] = window;
}

CToolbarDialog* CDocumentDictHost::FindWindow(int tool) const { return IsTool(tool) ? windows_[tool].get() : nullptr; }

CToolbarDialog* CDocumentDictHost::GetWindow(int tool) {
    if (!IsTool(tool)) return nullptr;
    if (windows_[tool]) return windows_[tool].get();
    CToolbarDialog* w = nullptr;
    switch (tool) {
    case ListCreator: w = new CListCreator(); break;
    case Textpad: w = new CTextpadDialog(); break;
    default:
        if (Creator(tool)) w = Creator(tool)();
        break;
    }
    if (!w) return nullptr;
    MakeFreeFloating(w);
    StayHiddenAfterLateMap(w);
    windows_[tool] = w;
    return w;
}

CListCreator* CDocumentDictHost::GetListCreator() { return static_cast<CListCreator*>(GetWindow(ListCreator)); }
CTextpadDialog* CDocumentDictHost::GetTextpadDialog() { return static_cast<CTextpadDialog*>(GetWindow(Textpad)); }

void CDocumentDictHost::ShowTool(int tool, bool show) {
    CToolbarDialog* w = GetWindow(tool);
    if (!w) return;
    w->Show(show);
    // A tool window asked for comes to the front, restored when minimised.
    if (show) w->BringToTop();
}

bool CDocumentDictHost::IsToolVisible(int tool) const {
    CToolbarDialog* w = FindWindow(tool);
    return w && w->IsShown();
}

bool CDocumentDictHost::HasTool(int tool) const { return FindWindow(tool) != nullptr; }

void CDocumentDictHost::ToggleTool(int tool) {
    if (!IsTool(tool)) return;
    ShowTool(tool, !IsToolVisible(tool));
}

void CDocumentDictHost::ShowListCreator(const std::string& text, bool analyze) {
    CListCreator* w = GetListCreator();
    wxTopLevelWindow* from = CCommonDialogBase::ActiveTopLevel();
    w->Show();
    w->BringToTop();
    // A text of another language that the window's code page cannot hold
    // is no query: the query field stays as it was.
    const std::optional<std::string> query = HandedOverText(text, w->GetCodePage());
    if (query) {
        // Asked from another window, the search is the dictionary window's
        // own: it ends with the keys in its rows, also when it found nothing.
        const bool elsewhere = from != w;
        CWaitDialog::ScopedWorkWindow work(elsewhere ? w : nullptr);
        w->SetAskedFromElsewhere(elsewhere, elsewhere ? from : nullptr);
        if (analyze)
            w->QueryAnalyzed(*query);
        else
            w->QueryText(*query);
        w->SetAskedFromElsewhere(false);
    }
    // Nothing to look up (F6 without a text, "Insert from Dictionary"): the
    // user types the query next. A search gives the focus to its rows.
    if (!query || query->empty()) w->GetQueryField()->SetFocus();
    w->TakeKeysFrom(from);
}

void CDocumentDictHost::ShowKanjiInfo(const std::string& text, int index) {
    CToolbarDialog* w = GetWindow(KanjiInfo);
    if (!w) return;
    wxTopLevelWindow* from = CCommonDialogBase::ActiveTopLevel();
    // The kanji windows work in Shift-JIS.
    if (std::optional<std::string> sjis = HandedOverText(text, 932))
        if (auto* k = dynamic_cast<IKanjiToolWindow*>(w)) k->ShowText(*sjis, index);
    // Left for another program meanwhile, the window stays behind it; its
    // kanji list takes the keys when the user comes back (a window shown
    // for the first time would otherwise give them to its first list).
    if (!focus::Show(w)) {
        focus::FocusOnActivation(focus::DefaultControl(w));
        return;
    }
    w->BringToTop();
    w->TakeKeysFrom(from);
}

void CDocumentDictHost::ClearKanjiInfo() {
    if (auto* k = dynamic_cast<IKanjiToolWindow*>(FindWindow(KanjiInfo))) k->ClearText();
}

void CDocumentDictHost::ShowKanjiSelection(const std::string& text) {
    CToolbarDialog* w = GetWindow(KanjiSelection);
    if (!w) return;
    wxTopLevelWindow* from = CCommonDialogBase::ActiveTopLevel();
    focus::Show(w);
    const std::string sjis = HandedOverText(text, 932).value_or(std::string());
    if (!sjis.empty()) {
        CWaitDialog::ScopedWorkWindow work(from != w ? w : nullptr);
        if (auto* k = dynamic_cast<IKanjiToolWindow*>(w)) k->Query(sjis, 1);
    }
    // Left for another program during the search, the window stays behind.
    if (!focus::AnotherProgramActive()) w->BringToTop();
    w->TakeKeysFrom(from);
}

CTextpad* CDocumentDictHost::GetTextpad() { return GetTextpadDialog(); }

namespace {
void PasteTo(CToolbarDialog* w) {
    if (!w) return;
    w->Show();
    w->BringToTopAlways();
    w->PasteClipboard();
}
}  // namespace

void CDocumentDictHost::PasteToListCreator() { PasteTo(GetWindow(ListCreator)); }
void CDocumentDictHost::PasteToKanjiInfo() { PasteTo(GetWindow(KanjiInfo)); }
void CDocumentDictHost::PasteToKanjiSelection() { PasteTo(GetWindow(KanjiSelection)); }

void CDocumentDictHost::UpdateToolControls() {
    for (int tool : {ListCreator, KanjiSelection, KanjiInfo, Textpad})
        if (CToolbarDialog* w = windows_[tool].get(); w && w->IsShown()) w->UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

void CDocumentDictHost::RunDictionarySetup(void* parent, const std::string& dictionaryTitle) {
    if (SetupRunner()) SetupRunner()(static_cast<wxWindow*>(parent), dictionaryTitle);
}

bool CDocumentDictHost::ChooseFont(FontSpec& font, std::string& name, void* parent) {
    return ChooseLanguageFont(font, name, parent);
}

bool CDocumentDictHost::CreateListDocument(const std::vector<CEntry*>& entries) {
    GetUi().MessageBox("A new file containing the list will be created.", "Memora! list generation", ui::OK);
    CDocumentData* doc = DocumentMaker() ? DocumentMaker()() : nullptr;
    if (!doc) return false;
    // The lesson is named after the moment, in the desktop's own date format.
    char stamp[128] = "";
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%c", std::localtime(&now));
    return dictcmd::FillListDocument(*doc, entries, stamp);
}

bool CDocumentDictHost::AddToSelectedStack(const ScreenRect& source) {
    CStack* stack = dictcmd::AddClipboardToSelectedStack();
    if (!stack) return false;
    ScreenRect button;
    if (StackButtonRect(stack, button)) {
        const wxRect screen = wxGetClientDisplayRect();
        AnimateRectangle(AnimationTarget(button, screen.GetRight() + 1, screen.GetBottom() + 1), source);
    }
    return true;
}

void CreateDocumentDictHost() {
    auto host = std::make_shared<CDocumentDictHost>();
    host->Init();
    {
        // The tool windows are made afresh with the new manager (after a
        // change of language, which activating a document of another
        // language makes too). The Textpad holds the user's own text: it
        // goes over to the new manager as it is (shown or hidden, in its
        // place) and takes the new language where its text allows.
        ToolWindowManagerRef previous = GetToolWindowManager();
        if (auto* old = dynamic_cast<CDocumentDictHost*>(previous.get()))
            if (auto* pad = dynamic_cast<CTextpadDialog*>(old->ReleaseWindow(Textpad))) {
                host->AdoptWindow(Textpad, pad);
                pad->FollowGeneralFont();
            }
    }
    SetToolWindowManager(host);
}

void AnimateRectangle(const ScreenRect& target, const ScreenRect& source) {
    // Window positions are the compositor's on Wayland: the animation is
    // decoration, so it is left out there.
    if (wxGetDisplayInfo().type == wxDisplayWayland) return;
    if (source.right <= source.left || source.bottom <= source.top) return;
    auto* outline = new wxFrame(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_NONE | wxFRAME_SHAPED |
                                    wxFRAME_TOOL_WINDOW);
    outline->SetBackgroundColour(*wxBLACK);
    bool shown = false;
    for (const ScreenRect& f : AnimationFrames(target, source)) {
        const int w = std::max(f.right - f.left, 4), h = std::max(f.bottom - f.top, 4);
        outline->SetSize(f.left, f.top, w, h);
        wxRegion ring(0, 0, w, h);
        ring.Subtract(wxRegion(2, 2, w - 4, h - 4));
        outline->SetShape(ring);
        if (!shown) outline->ShowWithoutActivating();
        shown = true;
        outline->Update();
        wxMilliSleep(10);
    }
    outline->Destroy();
}
