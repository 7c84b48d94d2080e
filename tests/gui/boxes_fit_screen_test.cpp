// Boxes that quote a very long name or line, as the user meets them: the box
// quotes the first 200 characters and an ellipsis, and its button is pressed
// by a real click. Each box is shown twice. The names are of "W", the widest
// letter of the default GUI font (DejaVu Sans under Xvfb): a hundred of them
// are wider than the 1280-pixel screen. The message box's own layout keeps a
// box of an uncut text within the screen's work area (the window manager's
// frame included), checked on its own with texts the toolkit lays out as
// they are.
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "colormodes/gui/OptionsSheetDlg.h"
#include "commands/CommandIds.h"
#include "commands/DocumentCommands.h"
#include "dict/DictFilesSetup.h"
#include "dict/DictionaryFile.h"
#include "dicttools/ListCreator.h"
#include "dicttools/ToolWindowHost.h"
#include "editing/gui/ImportWizard.h"
#include "input/gui/StrategyEdit.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "model/CommandHost.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ShellFixture.h"
#include "tests/gui/WindowManagerView.h"
#include "widgets/Ids.h"

namespace {

const std::string kCheck = "\xE2\x9C\x93";  // ✓, which code page 1252 cannot hold

// A name of n letters "W" (the last one ✓ when refused is set).
std::string LongName(size_t n, bool refused) {
    std::string s(refused ? n - 1 : n, 'W');
    return refused ? s + kCheck : s;
}

// What the user met of the boxes of one caption.
struct BoxFit {
    int shown = 0;
    int clicked = 0;  // pressed by the real click
    std::string text;
};

// The box's outer rectangle on the screen: its client area with the frame
// the window manager draws around it.
wxRect OuterRect(wxWindow* box) {
    wxRect r(box->ClientToScreen(wxPoint(0, 0)), box->GetClientSize());
    int left = 0, right = 0, top = 0, bottom = 0;
    std::istringstream(FrameExtents(box)) >> left >> right >> top >> bottom;
    return wxRect(r.x - left, r.y - top, r.width + left + right, r.height + top + bottom);
}

std::string Show(const wxRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// Whether the box's outer rectangle and its button (buttonId) lie within
// the screen's work area.
void ExpectWithinTheWorkArea(wxDialog* box, int buttonId) {
    int display = wxDisplay::GetFromWindow(box);
    const wxRect area = wxDisplay(unsigned(display == wxNOT_FOUND ? 0 : display)).GetClientArea();
    const wxRect outer = OuterRect(box);
    EXPECT_TRUE(area.Contains(outer)) << "box " << Show(outer) << " work area " << Show(area);
    wxWindow* button = box->FindWindow(buttonId);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(area.Contains(button->GetScreenRect())) << "button " << Show(button->GetScreenRect());
}

// A step: once the box titled caption is placed, its text is kept and its
// button (buttonId) is pressed by a real click.
gui::UserStep SeenAndClicked(const wxString& caption, BoxFit& fit, int buttonId = wxID_OK) {
    return gui::OnModal(
        "the box " + caption.utf8_string(),
        [caption](wxDialog* d) { return dynamic_cast<wxMessageDialogBase*>(d) && d->GetTitle() == caption; },
        [&fit, buttonId](wxDialog* box) {
            ASSERT_TRUE(gui::WaitUntilPlaced(box));
            ++fit.shown;
            fit.text = Utf8(dynamic_cast<wxMessageDialogBase*>(box)->GetMessage());
            wxWindow* button = box->FindWindow(buttonId);
            ASSERT_NE(button, nullptr);
            button->Bind(wxEVT_BUTTON, [&fit](wxCommandEvent& e) {
                ++fit.clicked;
                e.Skip();
            });
            gui::ClickOn(button);
        });
}

// The box quoted the name's first 200 characters, then an ellipsis.
void ExpectQuotedCut(const BoxFit& fit, const std::string& name) {
    const std::string cut = name.substr(0, 200) + "\xE2\x80\xA6";
    EXPECT_NE(fit.text.find(cut), std::string::npos) << fit.text.substr(0, 400);
    EXPECT_EQ(fit.text.find(name.substr(0, 201)), std::string::npos) << "more than 200 characters quoted";
    EXPECT_LT(fit.text.size(), 1000u);
}

// A step on the dialog d for which is() holds, once no box is shown over
// it and it is active again (the box and the dialog may share a caption).
gui::UserStep OnDialogAgain(std::string what, std::function<bool(wxDialog*)> is, std::function<void(wxDialog*)> action) {
    return gui::OnModal(
        std::move(what), [is](wxDialog* d) { return is(d) && !gui::ShownModal<wxMessageDialogBase>(); },
        std::move(action));
}

class BoxesFitTheScreen : public ShellTest {
protected:
    void RunMain(int command) {
        wxCommandEvent e(wxEVT_MENU, ids::WxId(command));
        e.SetEventObject(App().GetMainFrameWnd());
        App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(e);
    }

public:
    // The roads to a box, each shown twice: each fills fit with what the user
    // met and returns the long text the box quotes.

    // File Options: a 10,000-character attribute name the code page of names
    // cannot hold, refused at OK (a real click); after each box the refused
    // field has the keys.
    std::string TheRefusedNameOfFileOptions(BoxFit& fit) {
        const std::string path = dir.File("words.mrm");
        gui::WriteDoc(path, {{"English"}, {{"Verbs", {{3, {"go"}}}}}, true, {}});
        EXPECT_TRUE(Start({path}));
        if (!Active()) return "no document";
        profile->WriteInt("Options", "AnsiCodePage", 1252);
        ScopedUi<WxUi> real;
        const std::string name = LongName(10000, true);
        const wxString title = Wx(doccmd::FileOptionsCaption(*Active()->GetDocData()));
        wxTextCtrl* field = nullptr;
        int keysInField = 0;
        auto pressOk = [&](wxDialog* d) {
            auto* sheet = dynamic_cast<COptionsSheetDlg*>(d);
            ASSERT_NE(sheet, nullptr);
            if (!field) {
                field = dynamic_cast<wxTextCtrl*>(sheet->Page(optionspage::kGeneral)->FindWindow(COptGeneralPageWnd::IdName0));
                ASSERT_NE(field, nullptr);
                field->ChangeValue(Wx(name));
            }
            gui::ClickOn(sheet->FindWindow(wxID_OK));
        };
        auto afterBox = [&](wxDialog* d) {
            (void)d;
            if (SentinelKey() == field) ++keysInField;
        };
        auto isSheet = [](wxDialog* d) { return dynamic_cast<COptionsSheetDlg*>(d) != nullptr; };
        gui::ModalSteps modal({OnDialogAgain("the sheet", isSheet, pressOk), SeenAndClicked(title, fit),
                               OnDialogAgain("the sheet after the box", isSheet, afterBox),
                               OnDialogAgain("the sheet again", isSheet, pressOk), SeenAndClicked(title, fit),
                               OnDialogAgain("the sheet after the second box", isSheet, [&](wxDialog* d) {
                                   afterBox(d);
                                   EXPECT_EQ(Utf8(field->GetValue()), name);
                                   d->EndModal(wxID_CANCEL);
                               })});
        RunMain(doccmd::id::FileOptions);
        EXPECT_TRUE(modal.AllDone(0));
        EXPECT_EQ(keysInField, 2);
        return name;
    }

    // The List Import Wizard: a 10,000-character attribute name refused by
    // Next (a real click).
    std::string TheRefusedNameOfTheImportWizard(BoxFit& fit) {
        EXPECT_TRUE(Start());
        profile->WriteInt("Options", "AnsiCodePage", 1252);
        ScopedUi<WxUi> real;
        const std::string name = LongName(10000, true);
        const wxString title = "List Import Wizard (1/3) - Enter Source Data";
        CImportWizard* wizard = nullptr;
        auto pressNext = [&] { gui::ClickOn(wizard->FindWindow(wxID_FORWARD)); };
        auto onPage2 = [&](wxDialog* d) { return wizard && d == wizard && wizard->GetCurrentPageIndex() == 1; };
        gui::ModalSteps modal(
            {gui::OnTitled(title,
                           [&](wxDialog* d) {
                               wizard = dynamic_cast<CImportWizard*>(d);
                               ASSERT_NE(wizard, nullptr);
                               wizard->SourcePage()->SetText("gehen\tto go\r\n");
                               pressNext();
                           }),
             OnDialogAgain("page 2", onPage2,
                          [&](wxDialog*) {
                              wizard->AttributesPage()->NameEdit(1)->ChangeValue(Wx(name));
                              pressNext();
                          }),
             SeenAndClicked("Inconsistent input", fit),
             OnDialogAgain("page 2 again", onPage2, [&](wxDialog*) { pressNext(); }),
             SeenAndClicked("Inconsistent input", fit), OnDialogAgain("page 2 at the end", onPage2, [&](wxDialog* d) {
                 EXPECT_EQ(Utf8(wizard->AttributesPage()->NameEdit(1)->GetValue()), name);
                 d->EndModal(wxID_CANCEL);
             })});
        RunMain(ids::ImportWizard);
        EXPECT_TRUE(modal.AllDone(0));
        return name;
    }

    // The XML reader's question about texts its attribute's character set
    // cannot hold, naming a 10,000-character attribute: No (a real click)
    // leaves the file unopened.
    std::string TheXmlReadersQuestion(BoxFit& fit) {
        EXPECT_TRUE(Start());
        ScopedUi<WxUi> real;
        const std::string name = LongName(10000, false);
        const std::string file = dir.File("foreign.xml");
        WriteFileBytes(file, "<MemorA><Header><AttrName N1='" + name +
                                 "' N2='b' N3='c' N4='d'/><AttrLang L1='English' L2='English' L3='English' "
                                 "L4='English'/><AttrFontCharset FC1='0' FC2='0' FC3='0' FC4='0'/></Header><Lesson>"
                                 "<Name>A</Name><Level1><Card A1='\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4' A3='one'/>"
                                 "</Level1></Lesson></MemorA>");
        for (int showing = 1; showing <= 2; ++showing) {
            SCOPED_TRACE(showing);
            gui::ModalSteps modal({SeenAndClicked("Open document", fit, wxID_NO)});
            EXPECT_EQ(App().GetDocManager()->OpenDocumentFile(file), nullptr);
            EXPECT_TRUE(modal.AllDone(0));
        }
        return name;
    }

    // A text file whose first line ("#" and 299,999 letters) names no format
    // of the text form: "File format error", its OK pressed by a real click.
    std::string AFirstLineOf300000Characters(BoxFit& fit) {
        EXPECT_TRUE(Start());
        ScopedUi<WxUi> real;
        const std::string line = "#" + LongName(299999, false);
        const std::string file = dir.File("long.mra");
        WriteFileBytes(file, line + "\nData\n");
        for (int showing = 1; showing <= 2; ++showing) {
            SCOPED_TRACE(showing);
            gui::ModalSteps modal({SeenAndClicked("File format error", fit)});
            App().GetDocManager()->OpenDocumentFile(file);
            EXPECT_TRUE(modal.AllDone(0));
        }
        return line;
    }

    // The dictionary window's search with a dictionary whose file, named by
    // a path of 4,000 bytes, is missing: "file error", its OK pressed by a
    // real click, after a click into the query field, a query typed and
    // Enter (a search ended gives the keys to the result list).
    std::string TheDictionarysFileError(BoxFit& fit) {
        gui::UseTestDictionaries(*profile, "t");
        std::string path = dir.File("");
        path += std::string(4000 - path.size(), 'W');
        profile->WriteInt(kDictFilesSection, kEdictCountValue, 2);
        profile->WriteString(kDictFilesSection, "Edict2", "+|gone|" + path + "||18||0");
        EXPECT_TRUE(Start());
        EXPECT_TRUE(MakeLanguageCurrent("Japanese"));
        ScopedUi<WxUi> real;
        GetLanguageTools()->ShowDictionary(std::string());
        auto* host = dynamic_cast<CDocumentDictHost*>(GetToolWindowManager().get());
        CListCreator* dict = host ? host->GetListCreator() : nullptr;
        if (!dict) {
            ADD_FAILURE() << "no dictionary window";
            return path;
        }
        CStrategyEdit* field = dict->GetQueryField();
        for (int showing = 1; showing <= 2; ++showing) {
            SCOPED_TRACE(showing);
            gui::ClickOn(field);
            EXPECT_TRUE(Within([&] { return dict->IsActive() && wxWindow::FindFocus() == field; }, 3000,
                                    "the query field has the keys"));
            field->SelectAll();
            wxUIActionSimulator().Text("rice");
            EXPECT_TRUE(Within([&] { return field->GetText() == "rice"; }, 3000, "typed"));
            gui::ModalSteps modal({SeenAndClicked("file error", fit)});
            wxUIActionSimulator().Char(WXK_RETURN);
            EXPECT_TRUE(modal.AllDone(0));
            EXPECT_TRUE(Within([&] { return !dict->Model().IsSearchRunning(); }, 5000, "searched"));
        }
        return path;
    }
};

struct Road {
    const char* name;
    std::string (BoxesFitTheScreen::*run)(BoxFit&);
};

class BoxCut : public BoxesFitTheScreen, public ::testing::WithParamInterface<Road> {
protected:
    void TearDown() override {
        gui::ReleaseDictionaryKeys();
        BoxesFitTheScreen::TearDown();
        gui::ForgetDictionaryState();
    }
};

}  // namespace

// Each road shows its box twice; the box quotes the long text's first 200
// characters and an ellipsis, and its button takes the real click.
TEST_P(BoxCut, QuotesTheFirst200Characters) {
    BoxFit fit;
    const std::string quoted = (this->*GetParam().run)(fit);
    EXPECT_EQ(fit.shown, 2);
    EXPECT_EQ(fit.clicked, 2);
    ExpectQuotedCut(fit, quoted);
}

INSTANTIATE_TEST_SUITE_P(BoxesFitTheScreen, BoxCut,
                         ::testing::Values(Road{"FileOptions", &BoxesFitTheScreen::TheRefusedNameOfFileOptions},
                                           Road{"ImportWizard", &BoxesFitTheScreen::TheRefusedNameOfTheImportWizard},
                                           Road{"XmlReader", &BoxesFitTheScreen::TheXmlReadersQuestion},
                                           Road{"FirstLine", &BoxesFitTheScreen::AFirstLineOf300000Characters},
                                           Road{"DictionaryFile", &BoxesFitTheScreen::TheDictionarysFileError}),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

// The message box's own layout, given a text that nobody cut and that the
// toolkit lays out as it is: 200 short lines, taller than the screen. The
// box and its button lie within the work area and the button within the
// box; the last line shown ends in "…"; twice.
TEST_F(BoxesFitTheScreen, ABoxOfAnUncutTextStaysOnTheScreen) {
    ASSERT_TRUE(Start());
    WxUi real;
    std::string lines;
    for (int i = 1; i <= 200; ++i) lines += "line " + std::to_string(i) + "\n";
    // A line of words or letters the toolkit's box breaks or leaves out
    // by itself, so only the lines are a case here.
    const struct {
        const char* what;
        std::string text;
    } texts[] = {{"200 lines", lines}};
    for (const auto& t : texts)
        for (int showing = 1; showing <= 2; ++showing) {
            SCOPED_TRACE(std::string(t.what) + ", showing " + std::to_string(showing));
            BoxFit fit;
            gui::ModalSteps modal({gui::OnModal(
                "the uncut box",
                [](wxDialog* d) { return dynamic_cast<wxMessageDialogBase*>(d) && d->GetTitle() == "Uncut"; },
                [&fit](wxDialog* box) {
                    ASSERT_TRUE(gui::WaitUntilPlaced(box));
                    ++fit.shown;
                    ExpectWithinTheWorkArea(box, wxID_OK);
                    wxWindow* button = box->FindWindow(wxID_OK);
                    ASSERT_NE(button, nullptr);
                    EXPECT_TRUE(OuterRect(box).Contains(button->GetScreenRect()))
                        << "button " << Show(button->GetScreenRect()) << " box " << Show(OuterRect(box));
                    // The last line shown ends in an ellipsis, as the lines
                    // after it are left out: the user sees that the text goes
                    // on.
                    std::string last;
                    for (wxWindow* child : box->GetChildren())
                        if (auto* label = dynamic_cast<wxStaticText*>(child); label && label->IsShown())
                            last = Utf8(label->GetLabelText());
                    const std::string ellipsis = "\xE2\x80\xA6";
                    EXPECT_TRUE(last.size() >= ellipsis.size() &&
                                last.compare(last.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0)
                        << "the shown text ends in: " << last.substr(last.size() > 40 ? last.size() - 40 : 0);
                    button->Bind(wxEVT_BUTTON, [&fit](wxCommandEvent& e) {
                        ++fit.clicked;
                        e.Skip();
                    });
                    // A button off the screen cannot be clicked: the box
                    // is ended without it.
                    int display = wxDisplay::GetFromWindow(box);
                    const wxRect area = wxDisplay(unsigned(display == wxNOT_FOUND ? 0 : display)).GetClientArea();
                    if (area.Contains(button->GetScreenRect()))
                        gui::ClickOn(button);
                    else
                        box->EndModal(wxID_OK);
                })});
            real.MessageBox(t.text, "Uncut", ui::OK, ui::NoIcon);
            EXPECT_TRUE(modal.AllDone(0));
            EXPECT_EQ(fit.shown, 1);
            EXPECT_EQ(fit.clicked, 1);
        }
}
