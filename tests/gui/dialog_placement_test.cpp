// Dialogs open over the window that opened them, centred on it, and belong
// to it: the window manager raises a dialog's parent with the dialog, so a
// dialog given to the main window buried the tool window it came from. The
// small tool windows look like tool windows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>

#include "dict/FarEastLanguageTools.h"
#include "dicttools/DictFilesDlg.h"
#include "dicttools/SelectCandidateDlg.h"
#include "dict/DictFilesSetup.h"
#include "editing/gui/ImportWizard.h"
#include "lang/LanguageTools.h"
#include "lang/gui/SelectLanguageDlg.h"
#include "lang/gui/TextRenderer.h"
#include "platform/Services.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxPlatform.h"
#include "widgets/SmallControls.h"
#include "tests/gui/BoxOwnerUi.h"
#include "tests/gui/GuiTest.h"
#include "tests/support/TestServices.h"

namespace {
// Hands the wizard no active document and makes no new one.
class NoDocumentHost : public IImportWizardHost {
public:
    CDocumentData* ActiveDocument() override { return nullptr; }
    CDocumentData* NewDocument() override { return nullptr; }
    void DocumentChanged() override {}
    void BringProgramForward() override {}
};

// Integer halves: the tool's rect at x 240 with width 900 gives a centre x of 690.
wxPoint Centre(const wxRect& r) { return wxPoint(r.x + r.width / 2, r.y + r.height / 2); }
}  // namespace

TEST(DialogPlacement, DialogsOpenCentredOnTheWindowThatOpenedThem) {
    ScopedProfile<> profile;
    CreateJapaneseLanguageTools();
    GetLanguageTools()->AddMissingPredefinedLanguages();
    auto* main = new wxFrame(nullptr, wxID_ANY, "main window", wxPoint(0, 0), wxSize(500, 400));
    // The tool is larger than the main window and placed away from it, so its centre (690, 560)
    // differs from the main window's (250, 200); a dialog centred on the main window misses by far
    // more than the tolerance.
    auto* tool = new wxFrame(nullptr, wxID_ANY, "tool window", wxPoint(240, 180), wxSize(900, 760));
    wxTheApp->SetTopWindow(main);
    main->Show();
    tool->Show();
    // The screen rect used below is only read once the tool is actually on screen.
    WaitFor([&] { return tool->IsShownOnScreen(); });
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    NoDocumentHost host;
    const Case cases[] = {
        {"Dictionary files, opened without a parent by the tool window's question",
         [] { RunDictFilesDialog(nullptr, std::string()); }},
        {"Dictionary files, opened by the tool window", [tool] { RunDictFilesDialog(tool, std::string()); }},
        {"Select Language", [tool] {
             FontSpec font;
             std::string name;
             CSelectLanguageChooser().Choose(font, name, tool);
         }},
        {"List Import Wizard", [&host] { RunImportWizard(host); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxWindow* parent = nullptr;
        wxRect rect;
        // Each modal is answered at once: its parent and screen rect are recorded and it is
        // cancelled, so c.open() returns without any input.
        ScopedModalAnswer hook([&](wxDialog* d) {
            parent = d->GetParent();
            rect = d->GetScreenRect();
            return int(wxID_CANCEL);
        });
        // The first case passes no parent, yet the tool is still expected as the parent; this
        // scope naming the tool is the only thing the test gives it.
        ScopedBoxOwner owner(tool);
        c.open();
        EXPECT_EQ(parent, tool);
        const wxPoint want = Centre(tool->GetScreenRect()), got = Centre(rect);
        // Two pixels allow for odd sizes rounding off the halving.
        EXPECT_NEAR(got.x, want.x, 2) << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
        EXPECT_NEAR(got.y, want.y, 2) << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
    }
    // The top window is cleared before the frames it points at are destroyed.
    wxTheApp->SetTopWindow(nullptr);
    tool->Destroy();
    main->Destroy();
    // Pending destroys are processed while the language tools still exist.
    Pump(10);
    DestroyLanguageTools();
}

// The setup question of a kanji window belongs to that window.
TEST(DialogPlacement, TheSetupQuestionBelongsToTheWindowThatAsked) {
    ScopedProfile<> profile;
    ScopedUi<BoxOwnerUi> ui;
    // The one queued answer declines the setup offer.
    ui->answers = {ui::IdNo};
    auto* tool = new wxFrame(nullptr, wxID_ANY, "kanji window");
    tool->Show();
    // The setup state is reset on both sides, so the question is asked here and does not carry
    // into other tests.
    ResetDictSetupState();
    CheckDictFilesSetupWindow(tool);
    // Exactly one box is shown, and its owner is the window that asked.
    ASSERT_EQ(ui->owners.size(), 1u);
    EXPECT_EQ(ui->owners[0], tool);
    // The owner scope opened for the question is gone afterwards.
    EXPECT_EQ(ScopedBoxOwner::Current(), nullptr);
    ResetDictSetupState();
    tool->Destroy();
    Pump(10);
}

// The "Select Candidate" popup is a tool window for the window manager (no
// minimise button); the "Entry Details" tip is a tooltip, which takes no
// focus, wide enough for the whole caption it draws.
TEST(DialogPlacement, ThePopupIsAToolWindowAndTheTipATooltipWithItsWholeCaption) {
    ScopedProfile<> profile;
    CreateJapaneseLanguageTools();
    using GetTypeHint = int (*)(void*);
    using GetFlag = int (*)(void*);
    // The GTK getters are found at runtime and called on the native handles.
    auto typeHint = FindToolkitFunction<GetTypeHint>("gtk_window_get_type_hint");
    auto acceptFocus = FindToolkitFunction<GetFlag>("gtk_window_get_accept_focus");
    ASSERT_NE(typeHint, nullptr);
    ASSERT_NE(acceptFocus, nullptr);
    // These are the values the code names utility and tooltip, compared with what
    // gtk_window_get_type_hint returns.
    constexpr int kUtility = 5, kTooltip = 10;
    CSelectCandidateDialog* popup = GetCandidateDialog();
    EXPECT_EQ(typeHint(popup->GetHandle()), kUtility);
    ReleaseCandidateDialog();

    auto* frame = new wxFrame(nullptr, wxID_ANY, "grid");
    frame->Show();
    auto* tip = new CHoverTipDlg(frame);
    EXPECT_EQ(typeHint(tip->GetHandle()), kTooltip);
    // A zero means the window manager never gives the tip focus.
    EXPECT_EQ(acceptFocus(tip->GetHandle()), 0);
    EXPECT_FALSE(tip->HasFlag(wxCAPTION)) << "the window manager draws no title bar";
    const wxFont font(wxFontInfo(10).FaceName("DejaVu Sans"));
    // Four attribute slots get the same font, so the width fitted below is not decided by an unset
    // font.
    for (int i = 0; i < 4; ++i) tip->SetAttributeFont(i, font, 0, false);
    tip->SetAttributeText(0, "ka");
    tip->FitToTexts();
    wxFont bold = tip->GetFont();
    bold.MakeBold();
    int w = 0, h = 0;
    // The caption is measured in a bold copy of the tip's font.
    tip->GetTextExtent("Entry Details", &w, &h, nullptr, nullptr, &bold);
    // The client width must hold the bold caption plus ten pixels.
    EXPECT_GE(tip->GetClientSize().x, w + 10);
    EXPECT_GE(tip->CaptionHeight(), h);
    // The first text slot starts at or below the caption's bottom.
    EXPECT_GE(tip->GetSlot(0)->GetPosition().y, tip->CaptionHeight()) << "the texts below the caption";
    frame->Destroy();
    Pump(10);
    DestroyLanguageTools();
}
