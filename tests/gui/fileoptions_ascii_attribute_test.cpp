// A new document's attribute with nothing to convert (no texts, or ASCII
// only) takes a new language's character set in File Options without a
// "Confirm conversion" question, with real clicks on the sheet; "café"
// stored in it afterwards keeps its é through a save and a reopen.
#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "colormodes/gui/OptionsSheetDlg.h"
#include "commands/DocumentCommands.h"
#include "lang/AttributeText.h"
#include "lang/LanguageTools.h"
#include "model/CommandHost.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "persist/DocumentIo.h"
#include "platform/Services.h"
#include "tests/core/probe_support.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/ShellFixture.h"
#include "widgets/Ids.h"

namespace {

class PickEnglishLanguage : public ILanguageChooser {
public:
    bool Choose(FontSpec& font, std::string& name, void*) override {
        GetLanguageTools()->GetLanguageInfo("English", font);
        name = "English";
        return true;
    }
};

void RealClick(wxWindow* w) {
    ASSERT_NE(w, nullptr);
    wxUIActionSimulator sim;
    const wxRect r = w->GetScreenRect();
    sim.MouseMove(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
    sim.MouseClick();
}

class AsciiAttributeGui : public ShellTest {
protected:
    std::shared_ptr<ILanguageChooser> previous = InstallService<ILanguageChooser>(std::make_shared<PickEnglishLanguage>());
    ~AsciiAttributeGui() override { InstallService<ILanguageChooser>(std::move(previous)); }

    // File Options of the active document: attribute i's language button and
    // OK clicked as the user clicks them.
    void GiveEnglishInFileOptions(int i) {
        bool shown = false;
        ScopedModalAnswer watch([&](wxDialog* d) {
            if (auto* sheet = dynamic_cast<COptionsSheetDlg*>(d)) {
                shown = true;
                sheet->CallAfter([sheet, i] {
                    if (!gui::WaitUntilPlaced(sheet)) ADD_FAILURE() << "the sheet was not placed";
                    RealClick(sheet->Page(optionspage::kGeneral)->FindWindow(COptGeneralPageWnd::IdPick0 + i));
                    RealClick(sheet->FindWindow(wxID_OK));
                    // A sheet still open after the clicks is ended: a failing test must not hang.
                    if (!WaitFor([&] { return !sheet->IsShown(); }, 5000) && sheet->IsModal())
                        sheet->EndModal(wxID_CANCEL);
                });
            }
            return int(wxID_NONE);
        });
        wxCommandEvent e(wxEVT_MENU, ids::WxId(doccmd::id::FileOptions));
        e.SetEventObject(App().GetMainFrameWnd());
        App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(e);
        Pump(30);
        EXPECT_TRUE(shown) << "File Options did not open";
    }
};

}  // namespace

TEST_F(AsciiAttributeGui, ANewDocumentsAttributesTakeEnglishWithoutAQuestion) {
    ASSERT_TRUE(Start());
    // Ctrl+N as the user presses it: a new document, the active one.
    const size_t before = Documents().size();
    ASSERT_TRUE(KnownState(App().GetMainFrameWnd()));
    RealKey('N', wxMOD_CONTROL);
    ASSERT_TRUE(Within([&] { return Documents().size() == before + 1 && Active(); }, 5000, "a new document"));
    CMemoraDoc* doc = Active();
    ASSERT_NE(doc, nullptr);
    CDocumentData& data = *doc->GetDocData();
    data.SetAttrLanguages("Japanese", "Japanese", "Japanese", "Japanese");
    data.CreateAttributeFonts();
    ASSERT_EQ(data.GetAttributeCharset(2), 128);
    ASSERT_EQ(data.GetAttributeCharset(3), 128);

    // Attribute 3 (no texts), then attribute 4 with an ASCII text: no
    // question either time, each takes code page 1252.
    GiveEnglishInFileOptions(2);
    EXPECT_EQ(data.GetAttributeLanguage(2), "English");
    EXPECT_EQ(data.GetAttributeCharset(2), 0);
    CLesson* lesson = data.GetLessons().empty() ? data.NewLesson() : data.GetLessons()[0];
    auto* e = new CEntry(nullptr, 0, 0);
    e->SetAttr(0, "\x90\x85");   // 水
    e->SetAttr(3, "plain ASCII");
    lesson->GetStack(1)->InsertEntry(e, true);
    GiveEnglishInFileOptions(3);
    EXPECT_EQ(data.GetAttributeCharset(3), 0);
    for (const std::string& b : BoxTexts()) EXPECT_EQ(b.rfind("Confirm conversion", 0), std::string::npos) << b;

    // "café" into attribute 3, saved and reopened: the é stays.
    e->SetAttr(2, AttributeTextFromUtf8("caf\xC3\xA9", AttributeCodePage(data.GetAttributeCharset(2))));
    const std::string path = dir.File("cafe.mrm");
    ASSERT_TRUE(SaveDocument(data, path));
    doc->Modify(false);
    const ProbeRun dump = Probe("dump '" + path + "'");
    EXPECT_EQ(dump.status, 0) << dump.out;
    EXPECT_NE(dump.out.find("\"caf\xC3\xA9\""), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("\"plain ASCII\""), std::string::npos) << dump.out;
    ASSERT_TRUE(App().GetDocManager()->OpenDocumentFile(path));
    Pump(30);
    CMemoraDoc* back = Active();
    ASSERT_NE(back, nullptr);
    ASSERT_FALSE(back->GetDocData()->GetLessons().empty());
    const CEntry* read = back->GetDocData()->GetLessons()[0]->GetStack(1)->GetEntries().at(0);
    EXPECT_EQ(AttributeTextToUtf8(read->GetAttr(2), AttributeCodePage(back->GetDocData()->GetAttributeCharset(2))),
              "caf\xC3\xA9");
    for (const std::string& b : BoxTexts()) EXPECT_EQ(b.rfind("Confirm conversion", 0), std::string::npos) << b;
}
