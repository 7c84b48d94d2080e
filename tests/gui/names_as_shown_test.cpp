// Names as the windows show them: an "&" in a language or attribute name
// shows as "&" (no mnemonic); File Options' other pages show the attribute
// names as typed on the General page; a document tab and a recent-file item
// show a long file name cut in the middle.
#include <string>

#include <gtest/gtest.h>

#include <wx/settings.h>
#include <wx/display.h>
#include <wx/dcscreen.h>
#include <wx/bookctrl.h>
#include <wx/menu.h>
#include <wx/menuitem.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/AppCommands.h"
#include "app/ChildFrame.h"
#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "colormodes/gui/OptionsSheetDlg.h"
#include "commands/DocumentCommands.h"
#include "lang/LanguageTools.h"
#include "lang/NameText.h"
#include "model/Skill.h"
#include <wx/combobox.h>
#include "model/CommandHost.h"
#include "model/DocumentData.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/TrainingFixture.h"
#include "tests/gui/XTestClient.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "training/gui/LearnFrame.h"
#include "training/gui/TrainingPanes.h"
#include <wx/radiobut.h>
#include "widgets/Ids.h"

namespace {

class NamesAsShown : public ShellTest {
protected:
    void RunMain(int command) {
        wxCommandEvent e(wxEVT_MENU, ids::WxId(command));
        e.SetEventObject(App().GetMainFrameWnd());
        App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(e);
    }
    // Runs action on the File Options sheet of the active document.
    void WithSheet(const std::function<void(COptionsSheetDlg*)>& action) {
        bool ran = false;
        gui::ModalSteps modal({gui::OnTitled(Wx(doccmd::FileOptionsCaption(*Active()->GetDocData())),
                                             [&](wxDialog* d) {
                                                 ran = true;
                                                 if (auto* sheet = dynamic_cast<COptionsSheetDlg*>(d)) action(sheet);
                                                 else ADD_FAILURE() << "not the sheet";
                                                 if (d->IsModal()) d->EndModal(wxID_CANCEL);
                                             })});
        RunMain(doccmd::id::FileOptions);
        EXPECT_TRUE(modal.AllDone(0));
        EXPECT_TRUE(ran);
    }
    static void Tab(COptionsSheetDlg* dlg, int index) {
        wxBookCtrlBase* book = dlg->GetBookCtrl();
        for (size_t pos = 0; pos < book->GetPageCount(); ++pos)
            if (book->GetPage(pos) == dlg->Page(index)) book->SetSelection(pos);
    }
    // Shows the sheet's page index with real keys (Ctrl+Page Down/Up).
    static ::testing::AssertionResult ShowPage(COptionsSheetDlg* dlg, int index) {
        wxBookCtrlBase* book = dlg->GetBookCtrl();
        int want = -1;
        for (size_t pos = 0; pos < book->GetPageCount(); ++pos)
            if (book->GetPage(pos) == dlg->Page(index)) want = int(pos);
        if (want < 0) return ::testing::AssertionFailure() << "no page " << index;
        for (size_t i = 0; i < book->GetPageCount() && book->GetSelection() != want; ++i)
            RealKey(book->GetSelection() < want ? WXK_PAGEDOWN : WXK_PAGEUP, wxMOD_CONTROL);
        return Within([&] { return dlg->CurrentIndex() == index; }, 2000, "page shown");
    }
    // Replaces the text of a field with text (UTF-8), typed with real keys
    // after a click into it.
    static ::testing::AssertionResult TypeInto(wxTextCtrl* field, const std::string& text) {
        gui::ClickOn(field);
        if (!Within([&] { return field->HasFocus(); }, 2000, "field focused"))
            return ::testing::AssertionFailure() << "the field took no focus: " << Describe(wxWindow::FindFocus());
        RealKey(WXK_END);
        RealKey(WXK_HOME, wxMOD_SHIFT);
        RealKey(WXK_BACK);
        if (!Within([&] { return field->GetValue().empty(); }, 2000, "field emptied"))
            return ::testing::AssertionFailure() << "the field shows \"" << Utf8(field->GetValue()) << "\"";
        for (size_t at = 0; at < text.size();) {
            size_t next = at + 1;
            while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
            if (!TypeCharacter(text.substr(at, next - at))) return ::testing::AssertionFailure() << "no key for a character";
            at = next;
        }
        return Within([&] { return Utf8(field->GetValue()) == text; }, 2000, "typed " + text)
               << " (the field shows \"" << Utf8(field->GetValue()) << "\")";
    }
    // Opens the skills' drop-down list with a click on its arrow and picks
    // the next item with the keys, until the one shown as label is picked
    // (the items before, else the ones after).
    static ::testing::AssertionResult PickSkill(wxComboBox* skills, const std::string& label) {
        for (int key : {WXK_DOWN, WXK_UP})
            for (unsigned i = 0; i <= skills->GetCount() && Utf8(skills->GetValue()) != label; ++i) {
                const wxString before = skills->GetValue();
                wxUIActionSimulator sim;
                sim.MouseMove(skills->ClientToScreen(wxPoint(skills->GetClientSize().x - 8, skills->GetClientSize().y / 2)));
                Pump(20);
                sim.MouseClick();
                if (!Within([] { return gui::PopupShown(); }, 3000, "skills' list open"))
                    return ::testing::AssertionFailure() << "the click opened no drop-down list";
                RealKey(key);
                RealKey(WXK_RETURN);
                Within([] { return !gui::PopupShown(); }, 3000, "skills' list closed");
                if (skills->GetValue() == before) break;  // the end of the list
            }
        if (Utf8(skills->GetValue()) == label) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "picked no item shown as " << label << " (the skill shown is \""
                                             << Utf8(skills->GetValue()) << "\")";
    }
};

// The text of the label in a document's tab ("" when the toolkit shows none).
std::string TabLabelText(wxMDIParentFrame* main, wxWindow* frame) {
    using GetTabLabel = void* (*)(void*, void*);
    using GetChildren = void* (*)(void*);
    using IsA = int (*)(void*, unsigned long);
    using LabelType = unsigned long (*)();
    using GetText = const char* (*)(void*);
    struct List {
        void* data;
        List* next;
        List* prev;
    };
    static auto tabLabel = FindToolkitFunction<GetTabLabel>("gtk_notebook_get_tab_label");
    static auto children = FindToolkitFunction<GetChildren>("gtk_container_get_children");
    static auto isA = FindToolkitFunction<IsA>("g_type_check_instance_is_a");
    static auto labelType = FindToolkitFunction<LabelType>("gtk_label_get_type");
    static auto text = FindToolkitFunction<GetText>("gtk_label_get_text");
    wxWindow* tabs = main ? main->GetClientWindow() : nullptr;
    if (!tabLabel || !children || !isA || !labelType || !text || !tabs) return "";
    void* label = tabLabel(tabs->GetHandle(), frame->GetHandle());
    if (!label) return "";
    if (isA(label, labelType())) return text(label);
    for (auto* l = static_cast<List*>(children(label)); l; l = l->next)
        if (isA(l->data, labelType())) return text(l->data);
    return "";
}

size_t Characters(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

// "R&D" as a language and "a&b" as an attribute name: the Options menu's
// language item shows "R&D" and File Options' "Attribute Languages" label "R&D (Ansi)",
// with no mnemonic; twice each.
TEST_F(NamesAsShown, AnAmpersandInALanguageNameShowsAsItself) {
    const std::string path = dir.File("words.mrm");
    gui::WriteDoc(path, {{"R&D"}, {{"Verbs", {{3, {"go"}}}}}, true, [](CDocumentData& d) {
                             d.SetAttrNames("a&b", "b", "c", "d");
                         }});
    profile->WriteInt("Languages", "LangCnt", 2);
    profile->WriteString("Languages", "Language1", "English|Arial|0|140|400|0|0|101");
    profile->WriteString("Languages", "Language2", "R&D|Arial|0|140|400|0|0|101");
    ASSERT_TRUE(Start({path}));
    ASSERT_NE(Active(), nullptr);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        wxMenuBar* bar = App().GetMainFrameWnd()->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        const int options = bar->FindMenu("Options");
        ASSERT_NE(options, wxNOT_FOUND);
        UpdateLanguageMenus();
        wxMenuItem* item = bar->GetMenu(size_t(options))->FindChildItem(ids::WxId(ids::LanguageFirst + 1));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Utf8(item->GetItemLabelText()), "R&D");
        WithSheet([](COptionsSheetDlg* dlg) {
            auto* label = dynamic_cast<wxStaticText*>(dlg->Page(optionspage::kGeneral)->FindWindow(COptGeneralPageWnd::IdLabel0));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(Utf8(label->GetLabelText()), "R&D (Ansi)");
        });
    }
}

// A language name of 300 letters "W" (the widest letter of DejaVu Sans, the
// default GUI font under Xvfb) and an "&" is far wider than the screen: its
// item in the Options menu shows its start, cut between characters to two
// thirds of the screen's width and ending in an ellipsis; the menu rebuilt
// for the same languages keeps the item as it is.
TEST_F(NamesAsShown, ALongLanguageNameIsCutToTheScreenInTheOptionsMenu) {
    const std::string path = dir.File("words.mrm");
    gui::WriteDoc(path, {{"Lang"}, {{"Verbs", {{3, {"go"}}}}}});
    const std::string name = "R&" + std::string(300, 'W');
    profile->WriteInt("Languages", "LangCnt", 2);
    profile->WriteString("Languages", "Language1", "English|Arial|0|140|400|0|0|101");
    profile->WriteString("Languages", "Language2", name + "|Arial|0|140|400|0|0|101");
    ASSERT_TRUE(Start({path}));
    wxMenuBar* bar = App().GetMainFrameWnd()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int options = bar->FindMenu("Options");
    ASSERT_NE(options, wxNOT_FOUND);
    wxMenuItem* first = nullptr;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        UpdateLanguageMenus();
        wxMenuItem* item = bar->GetMenu(size_t(options))->FindChildItem(ids::WxId(ids::LanguageFirst + 1));
        ASSERT_NE(item, nullptr);
        const std::string shown = Utf8(item->GetItemLabelText());
        EXPECT_EQ(shown.rfind("R&WWWW", 0), 0u) << shown;
        EXPECT_TRUE(shown.size() > 3 && shown.compare(shown.size() - 3, 3, "\xE2\x80\xA6") == 0) << shown;
        wxScreenDC dc;
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        EXPECT_LE(dc.GetTextExtent(item->GetItemLabelText()).x, wxDisplay(0u).GetClientArea().width)
            << shown.size() << " bytes shown";
        if (round == 1) first = item;
        else EXPECT_EQ(item, first) << "the item was made again";
    }
}

// Under code page 932 as the code page of names, "Wörter" typed as attribute
// 1's name shows so on the Learn and Test pages; corrected to "Worte" it
// shows so there too, also when OK refuses another name and shows its page.
TEST_F(NamesAsShown, FileOptionsPagesShowTheNamesAsTyped) {
    const std::string path = dir.File("words.mrm");
    gui::WriteDoc(path, {{"English"}, {{"Verbs", {{3, {"go"}}}}}, true, {}});
    ASSERT_TRUE(Start({path}));
    ASSERT_NE(Active(), nullptr);
    profile->WriteInt("Options", "AnsiCodePage", 932);
    const std::string typed = "W\xC3\xB6rter";  // Wörter
    WithSheet([&](COptionsSheetDlg* dlg) {
        auto* general = dynamic_cast<wxTextCtrl*>(dlg->Page(optionspage::kGeneral)->FindWindow(COptGeneralPageWnd::IdName0));
        ASSERT_NE(general, nullptr);
        general->ChangeValue(Wx(typed));
        for (int page : {optionspage::kLearn, optionspage::kTest}) {
            Tab(dlg, page);
            auto* shown = dynamic_cast<wxTextCtrl*>(dlg->Page(page)->FindWindow(CAppearancePageWnd::IdName0));
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(Utf8(shown->GetValue()), typed) << page;
        }
        // Corrected on the General page; OK refuses the Test page's skill,
        // whose page shows with the corrected name.
        Tab(dlg, optionspage::kGeneral);
        general->ChangeValue("Worte");
        auto* skill = dynamic_cast<wxTextEntry*>(dlg->Page(optionspage::kTest)->FindWindow(CAppearancePageWnd::IdSkills));
        ASSERT_NE(skill, nullptr);
        skill->ChangeValue(Wx("\xC3\xBC" "ben"));  // üben
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dlg->FindWindow(wxID_OK));
        dlg->FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
        ASSERT_TRUE(dlg->IsModal());
        ASSERT_EQ(dlg->CurrentIndex(), optionspage::kTest);
        auto* shown = dynamic_cast<wxTextCtrl*>(dlg->Page(optionspage::kTest)->FindWindow(CAppearancePageWnd::IdName0));
        EXPECT_EQ(Utf8(shown->GetValue()), "Worte");
    });
}

// Under code page 1252 as the code page of names, an unnamed skill is listed
// on the Test and Learn pages by the names as typed: "単語&X" typed with real
// keys as attribute 1's name labels it "単語&X | b", not by its stored
// "??&X"; each time the page shows again (pages switched with Ctrl+Page
// Down/Up). That label picked from the skills' drop-down list as the skill's
// name is refused at OK (a real click) as a typed one is (the name corrected
// meanwhile), and neither the document nor the file saved after keeps a name
// with "?". A saved file names every skill by its display text, so the
// unnamed skill is one of the running document (as the skill page leaves one
// whose name the user emptied).
TEST_F(NamesAsShown, UnnamedSkillsAreLabelledByTheNamesAsTyped) {
    const std::string path = dir.File("words.mrm");
    gui::WriteDoc(path, {{"English"}, {{"Verbs", {{3, {"go"}}}}}, true, [](CDocumentData& d) {
                             d.SetAttrNames("a", "b", "c", "d");
                         }});
    ASSERT_TRUE(Start({path}));
    ASSERT_NE(Active(), nullptr);
    Active()->GetDocData()->GetSkills().push_back(new CSkill("", 1, 2, 0, 0, false));
    profile->WriteInt("Options", "AnsiCodePage", 1252);
    const std::string typed = "\xE5\x8D\x98\xE8\xAA\x9E&X";  // 単語&X
    const std::string label = typed + " | b";
    const size_t boxes = ui->boxes.size();
    ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
    WithSheet([&](COptionsSheetDlg* dlg) {
        ASSERT_TRUE(Within([&] { return dlg->IsActive(); }, 3000, "sheet active"));
        ASSERT_TRUE(ShowPage(dlg, optionspage::kGeneral));
        auto* general = dynamic_cast<wxTextCtrl*>(dlg->Page(optionspage::kGeneral)->FindWindow(COptGeneralPageWnd::IdName0));
        ASSERT_NE(general, nullptr);
        ASSERT_TRUE(TypeInto(general, typed));
        for (int round = 1; round <= 2; ++round)
            for (int page : {optionspage::kTest, optionspage::kLearn}) {
                SCOPED_TRACE("page " + std::to_string(page) + ", showing " + std::to_string(round));
                ASSERT_TRUE(ShowPage(dlg, page));
                auto* skills = dynamic_cast<wxComboBox*>(dlg->Page(page)->FindWindow(CAppearancePageWnd::IdSkills));
                ASSERT_NE(skills, nullptr);
                bool listed = false;
                for (unsigned k = 0; k < skills->GetCount(); ++k) {
                    EXPECT_EQ(Utf8(skills->GetString(k)).find('?'), std::string::npos) << Utf8(skills->GetString(k));
                    listed = listed || Utf8(skills->GetString(k)) == label;
                }
                EXPECT_TRUE(listed) << "the unnamed skill listed as " << label;
                ASSERT_TRUE(ShowPage(dlg, optionspage::kGeneral));
            }
        // The label picked from the Test page's drop-down list as the
        // skill's name.
        ASSERT_TRUE(ShowPage(dlg, optionspage::kTest));
        auto* skills = dynamic_cast<wxComboBox*>(dlg->Page(optionspage::kTest)->FindWindow(CAppearancePageWnd::IdSkills));
        ASSERT_NE(skills, nullptr);
        ASSERT_NE(skills->FindString(Wx(label)), wxNOT_FOUND);
        ASSERT_TRUE(PickSkill(skills, label));
        EXPECT_EQ(Utf8(skills->GetValue()), label);
        // Back on the General page the name is corrected; OK refuses the
        // skill's name taken from the label, on its page.
        ASSERT_TRUE(ShowPage(dlg, optionspage::kGeneral));
        ASSERT_TRUE(TypeInto(general, "Word"));
        gui::ClickOn(dlg->FindWindow(wxID_OK));
        ASSERT_TRUE(Within([&] { return ui->boxes.size() > boxes || !dlg->IsModal(); }, 3000, "OK answered"));
        ASSERT_TRUE(dlg->IsModal()) << "OK took a name the code page cannot hold";
        EXPECT_EQ(dlg->CurrentIndex(), optionspage::kTest);
    });
    ASSERT_EQ(ui->boxes.size(), boxes + 1);
    EXPECT_EQ(ui->boxes.back().text, NameRefusedText("Appearance Skill Denomination", label));
    for (const CSkill* s : Active()->GetDocData()->GetSkills())
        EXPECT_EQ(s->GetName().find('?'), std::string::npos) << s->GetName();
    // The file saved after holds no name with "?".
    ASSERT_TRUE(Active()->Save());
    EXPECT_TRUE(gui::ReadDoc(path, [](CDocumentData& d) {
        for (int i = 0; i < 4; ++i) EXPECT_EQ(d.GetAttributeName(i).find('?'), std::string::npos) << d.GetAttributeName(i);
        EXPECT_FALSE(d.GetSkills().empty());
        for (const CSkill* s : d.GetSkills()) EXPECT_EQ(s->GetName().find('?'), std::string::npos) << s->GetName();
    }));
}

// A file name of 250 bytes: its tab shows 40 characters and its recent-file
// item 60, each cut in the middle with "…", the ends kept.
TEST_F(NamesAsShown, LongFileNamesAreCutInTheMiddle) {
    const std::string name = std::string(120, 'a') + "-middle-" + std::string(118, 'z') + ".mrm";
    ASSERT_EQ(name.size(), 250u);
    const std::string path = dir.File(name);
    gui::WriteDoc(path, {{"English"}, {{"Verbs", {{3, {"go"}}}}}, true, {}});
    ASSERT_TRUE(Start({path}));
    ASSERT_NE(Active(), nullptr);
    CMainFrame* main = App().GetMainFrameWnd();
    wxWindow* frame = nullptr;
    for (wxWindow* w : main->GetClientWindow()->GetChildren())
        if (dynamic_cast<CChildFrame*>(w)) frame = w;
    ASSERT_NE(frame, nullptr);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const std::string tab = TabLabelText(main, frame);
        EXPECT_EQ(Characters(tab), 40u) << tab;
        EXPECT_EQ(tab.rfind("aaaa", 0), 0u) << tab;
        EXPECT_NE(tab.find("\xE2\x80\xA6"), std::string::npos) << tab;
        EXPECT_EQ(tab.substr(tab.size() - 8), "zzzz.mrm") << tab;
        bool found = false;
        for (size_t m = 0; m < main->GetMenuBar()->GetMenuCount(); ++m)
            for (wxMenuItem* item : main->GetMenuBar()->GetMenu(m)->GetMenuItems())
                if (item->GetHelp() == Wx(path)) {
                    found = true;
                    std::string label = Utf8(item->GetItemLabelText());
                    label = label.substr(label.find(' ') + 1);  // after the number
                    EXPECT_EQ(Characters(label), 60u) << label;
                    EXPECT_EQ(label.rfind("aaaa", 0), 0u) << label;
                    EXPECT_EQ(label.substr(label.size() - 8), "zzzz.mrm") << label;
                }
        EXPECT_TRUE(found) << "no recent-file item";
        Active()->Modify(true);  // the tab's title changes (" *")
        Pump(20);
        Active()->Modify(false);
        Pump(20);
    }
}

namespace {
class NamesInLearn : public TrainingGui {};
}  // namespace

// "R&D 50 %" as attribute 1's name: the Learn window's list-mode radio shows
// it as typed, on each opening.
TEST_F(NamesInLearn, AnAmpersandInAnAttributeNameShowsAsItselfOnTheListModeRadio) {
    Open({{"Lesson 1", {{1, {"eins", "zwei", "drei"}}}}});
    Data().SetAttrNames("R&D 50 %", "b", "c", "d");
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        Lesson(0)->GetStack(1)->GetButton().SelectByClick();
        Press(wxACCEL_NORMAL, WXK_F3);
        auto* learn = WindowAs<CLearnFrame>(TrainingWindow::Learn);
        ASSERT_NE(learn, nullptr);
        EXPECT_EQ(Utf8(learn->LocalStack()->Radio(0)->GetLabelText()), "R&D 50 %");
        learn->Close();
        Pump(20);
    }
}
