// The file options sheet with real keys and clicks under the window manager:
// what the user typed into a field stays there when another control of the
// page changes, and it is what OK stores and the saved file holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "colormodes/ColorModeNames.h"
#include "colormodes/gui/OptionsSheetDlg.h"
#include "commands/DocumentCommands.h"
#include "model/CommandHost.h"
#include "model/DocumentData.h"
#include "model/ViewInterfaces.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "persist/DocumentIo.h"
#include "persist/XmlForm.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/GuiSteps.h"
#include "widgets/Ids.h"

namespace {

template <class T>
T* Ctl(wxWindow* page, int id) {
    wxWindow* w = page ? page->FindWindow(id) : nullptr;
    EXPECT_NE(dynamic_cast<T*>(w), nullptr) << "control " << id;
    return dynamic_cast<T*>(w);
}

void ClickOn(wxWindow* w) {
    wxUIActionSimulator sim;
    sim.MouseMove(w->ClientToScreen(wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2)));
    Pump(20);
    sim.MouseClick();
}

// Replaces the text of a field with text, typed with real keys after a
// click into it.
::testing::AssertionResult TypeInto(wxTextCtrl* field, const char* text) {
    ClickOn(field);
    if (!Within([&] { return field->HasFocus(); }, 2000, "field focused"))
        return ::testing::AssertionFailure() << "the field took no focus: " << Describe(wxWindow::FindFocus());
    RealKey(WXK_END);
    RealKey(WXK_HOME, wxMOD_SHIFT);
    RealKey(WXK_BACK);
    if (!Within([&] { return field->GetValue().empty(); }, 2000, "field emptied"))
        return ::testing::AssertionFailure() << "emptied with Backspace, the field shows \""
                                             << field->GetValue().utf8_str().data() << "\"";
    wxUIActionSimulator().Text(text);
    return Within([&] { return field->GetValue() == text; }, 2000, std::string("typed ") + text)
           << " (the field shows \"" << field->GetValue().utf8_str().data() << "\")";
}

// Opens a drop-down list with a click and picks the next item (the one
// before at the end) with the keys.
::testing::AssertionResult PickAnother(wxChoice* choice) {
    const int before = choice->GetSelection();
    ClickOn(choice);
    if (!Within([] { return gui::PopupShown(); }, 3000, "drop-down list open"))
        return ::testing::AssertionFailure() << "the click opened no drop-down list";
    RealKey(before + 1 < int(choice->GetCount()) ? WXK_DOWN : WXK_UP);
    RealKey(WXK_RETURN);
    return Within([&] { return choice->GetSelection() != before; }, 3000, "another item picked");
}

// Opens the skills' drop-down list with a click on its arrow and picks the
// next skill with the keys.
::testing::AssertionResult PickAnotherSkill(wxComboBox* skills) {
    const wxString before = skills->GetValue();
    wxUIActionSimulator sim;
    sim.MouseMove(skills->ClientToScreen(wxPoint(skills->GetClientSize().x - 8, skills->GetClientSize().y / 2)));
    Pump(20);
    sim.MouseClick();
    if (!Within([] { return gui::PopupShown(); }, 3000, "skills' list open"))
        return ::testing::AssertionFailure() << "the click opened no drop-down list";
    RealKey(WXK_DOWN);
    RealKey(WXK_RETURN);
    return Within([&] { return skills->GetValue() != before; }, 3000, "another skill picked")
           << " (the skill shown is \"" << skills->GetValue().utf8_str().data() << "\")";
}

class OptionsSheetTyping : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        path = dir.File("words.mrm");
        WriteDocument(path, {{"Verbs", {{3, {"go", "eat"}}}}});
        ASSERT_TRUE(Start({path}));
        ASSERT_NE(Active(), nullptr);
    }
    wxTopLevelWindow* Main() { return App().GetMainFrameWnd(); }
    CDocumentData& Data() { return *Active()->GetDocData(); }
    // Runs steps in the sheet opened by File Options, once it is active on
    // page; the steps end it.
    void WithSheet(int page, std::function<void(COptionsSheetDlg*)> steps) {
        ASSERT_TRUE(KnownState(Main()));
        bool ran = false;
        gui::ModalSteps modal({gui::OnTitled(wxString::FromUTF8("Options of file 'words.mrm'"), [&](wxDialog* d) {
            ran = true;
            auto* sheet = dynamic_cast<COptionsSheetDlg*>(d);
            if (!sheet) ADD_FAILURE() << "not the options sheet";
            else if (Within([&] { return d->IsActive(); }, 3000, "sheet active")) {
                for (int i = 0; i < 5 && sheet->CurrentIndex() != page; ++i) RealKey(WXK_PAGEDOWN, wxMOD_CONTROL);
                if (Within([&] { return sheet->CurrentIndex() == page; }, 2000, "page shown")) steps(sheet);
            }
            if (d->IsModal()) d->EndModal(wxID_CANCEL);  // a failed step must not hang the test
        })});
        wxCommandEvent e(wxEVT_MENU, ids::WxId(doccmd::id::FileOptions));
        e.SetEventObject(Main());
        Main()->GetEventHandler()->ProcessEvent(e);
        EXPECT_TRUE(modal.AllDone(0));
        Pump(10);
        EXPECT_TRUE(ran);
    }
    static void PressOk(COptionsSheetDlg* d) {
        ClickOn(d->FindWindow(wxID_OK));
        EXPECT_TRUE(Within([&] { return !d->IsModal(); }, 3000, "OK ends the sheet"));
    }
    // Saves the document, and the same data as plain XML; returns that XML.
    std::string SaveAndReadXml() {
        EXPECT_TRUE(Active()->Save());
        const std::string plain = dir.File("words.xml");
        EXPECT_TRUE(SaveXml(Data(), plain, false));
        return ReadFileBytes(plain);
    }
    // The saved document opened anew.
    template <class F>
    void Reopened(F check) {
        ASSERT_TRUE(gui::ReadDoc(path, check)) << path;
    }
    std::string path;
};

}  // namespace

// "Maximum local stack elements" keeps a typed size through the appearance
// choices, the local stack's text size, the skill chosen from the list and
// the skill's delete; OK stores it and the file holds it. Twice, with two sizes.
TEST_F(OptionsSheetTyping, TheLearnPageKeepsATypedLocalStackSize) {
    for (const char* typed : {"7", "13"}) {
        SCOPED_TRACE(typed);
        WithSheet(optionspage::kLearn, [&](COptionsSheetDlg* d) {
            wxWindow* learn = d->Page(optionspage::kLearn);
            auto* size = Ctl<wxTextCtrl>(learn, COptLearndlgPageWnd::IdLocalStackSize);
            ASSERT_TRUE(TypeInto(size, typed));
            struct Change {
                const char* name;
                std::function<::testing::AssertionResult()> run;
            };
            const Change changes[] = {
                {"attribute 4's appearance", [&] {
                     return PickAnother(Ctl<wxChoice>(learn, CAppearancePageWnd::IdAppearance0 + 3));
                 }},
                {"attribute 3's appearance", [&] {
                     return PickAnother(Ctl<wxChoice>(learn, CAppearancePageWnd::IdAppearance0 + 2));
                 }},
                {"the local stack's text size", [&] {
                     return PickAnother(Ctl<wxChoice>(learn, COptLearndlgPageWnd::IdLocalStackTextSize));
                 }},
                {"the skill chosen", [&] {
                     return PickAnotherSkill(Ctl<wxComboBox>(learn, CAppearancePageWnd::IdSkills));
                 }},
                {"the skill's delete", [&] {
                     auto* skills = Ctl<wxComboBox>(learn, CAppearancePageWnd::IdSkills);
                     const unsigned before = skills->GetCount();
                     ClickOn(learn->FindWindow(CAppearancePageWnd::IdDelete));
                     return Within([&] { return skills->GetCount() < before; }, 3000, "the skill deleted");
                 }},
                {"attribute 1's appearance", [&] {
                     return PickAnother(Ctl<wxChoice>(learn, CAppearancePageWnd::IdAppearance0));
                 }},
            };
            for (const Change& c : changes) {
                EXPECT_TRUE(c.run()) << c.name;
                EXPECT_EQ(size->GetValue(), typed) << "after " << c.name;
            }
            PressOk(d);
        });
        EXPECT_EQ(Data().GetLocalStackSize(), std::stoi(typed));
        const std::string xml = SaveAndReadXml();
        EXPECT_NE(xml.find(std::string("<LocalStack N=\"") + typed + "\""), std::string::npos)
            << xml.substr(xml.find("<LocalStack") == std::string::npos ? 0 : xml.find("<LocalStack"), 60);
        Reopened([&](CDocumentData& back) { EXPECT_EQ(back.GetLocalStackSize(), std::stoi(typed)); });
    }
}

// A size the page refuses (0, 150, nothing) stays as typed through the
// appearance choices and the local stack's text size, which do not check it:
// the page's own check (leaving the page, the skills box, OK) names it to the
// user. Cancel leaves the document's size.
TEST_F(OptionsSheetTyping, TheLearnPageKeepsARefusedLocalStackSizeForItsCheck) {
    const int stored = Data().GetLocalStackSize();
    for (const char* typed : {"0", "150", ""}) {
        SCOPED_TRACE(std::string("typed \"") + typed + "\"");
        WithSheet(optionspage::kLearn, [&](COptionsSheetDlg* d) {
            wxWindow* learn = d->Page(optionspage::kLearn);
            auto* size = Ctl<wxTextCtrl>(learn, COptLearndlgPageWnd::IdLocalStackSize);
            ASSERT_TRUE(TypeInto(size, typed));
            for (int id : {CAppearancePageWnd::IdAppearance0 + 3, CAppearancePageWnd::IdAppearance0 + 2,
                           int(COptLearndlgPageWnd::IdLocalStackTextSize)}) {
                EXPECT_TRUE(PickAnother(Ctl<wxChoice>(learn, id))) << "control " << id;
                EXPECT_EQ(std::string(size->GetValue().utf8_str()), typed) << "after a change of control " << id;
            }
        });
        EXPECT_EQ(Data().GetLocalStackSize(), stored);
    }
}

// The highlight threshold on the ColorMode page: emptied with Backspace the
// field stays empty while the user types the new number, and the number
// stays when a check box of the page changes; OK stores it.
TEST_F(OptionsSheetTyping, TheColorModePageKeepsATypedThreshold) {
    for (const char* typed : {"40", "25"}) {
        SCOPED_TRACE(typed);
        WithSheet(optionspage::kColorMode, [&](COptionsSheetDlg* d) {
            wxWindow* page = d->Page(optionspage::kColorMode);
            auto* modes = Ctl<wxChoice>(page, COptRepAdvPageWnd::IdModes);
            modes->SetStringSelection("SuccessRatio");
            wxCommandEvent pick(wxEVT_CHOICE, modes->GetId());
            pick.SetEventObject(modes);
            modes->GetEventHandler()->ProcessEvent(pick);
            auto* highlight = Ctl<wxCheckBox>(page, COptRepAdvPageWnd::IdHighlight);
            if (!highlight->GetValue()) {
                ClickOn(highlight);
                ASSERT_TRUE(Within([&] { return highlight->GetValue(); }, 2000, "highlight on"));
            }
            auto* threshold = Ctl<wxTextCtrl>(page, COptRepAdvPageWnd::IdThreshold);
            ASSERT_TRUE(threshold->IsEnabled());
            ASSERT_TRUE(TypeInto(threshold, typed));
            auto* untested = Ctl<wxCheckBox>(page, COptRepAdvPageWnd::IdUntestedOnTop);
            for (int k = 0; k < 2; ++k) {
                const bool was = untested->GetValue();
                ClickOn(untested);
                EXPECT_TRUE(Within([&] { return untested->GetValue() != was; }, 2000, "untested on top"));
                EXPECT_EQ(threshold->GetValue(), typed);
            }
            PressOk(d);
        });
        EXPECT_EQ(Data().GetColorModeSetConst().GetModeConst(kColorModeSuccessRatio)->GetHiLin(), std::stoi(typed));
        SaveAndReadXml();
        Reopened([&](CDocumentData& back) {
            EXPECT_EQ(back.GetColorModeSetConst().GetModeConst(kColorModeSuccessRatio)->GetHiLin(), std::stoi(typed));
        });
    }
}
