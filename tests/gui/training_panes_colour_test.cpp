// The read-only attribute panes of Learn and Test as the user sees them:
// painted in the desktop's button face, the Japanese panes (drawn fields)
// and the English ones (the toolkit's fields) alike, at each opening of the
// window. Read from the screen's pixels under the window manager.
#include <map>
#include <optional>

#include <wx/settings.h>

#include "input/gui/StrategyEdit.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "platform/gui/WxPlatform.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ScreenPixels.h"
#include "tests/gui/TrainingKeysFixture.h"
#include "tests/gui/XTestClient.h"
#include "training/gui/LearnFrame.h"
#include "training/gui/TestFrame.h"

namespace {

class PanesColourGui : public TrainingKeysGui {
protected:
    // One lesson "Kana" whose first two attributes are Japanese (Shift-JIS)
    // and the third English, three entries on level 1.
    void OpenJapanese() {
        path = dir.File("kana.mrm");
        gui::DocLesson lesson{"Kana", {}};
        for (const char* word : {"食べる", "飲む", "見る"})
            lesson.entries.push_back({1, {Utf8ToCodePage(word, 932), Utf8ToCodePage("たべる", 932), "to eat"}});
        gui::WriteDoc(path, {{"Japanese", "Japanese"}, {lesson}, true, [](CDocumentData& data) {
                                 data.SetAttributeCharset(0, 128);
                                 data.SetAttributeCharset(1, 128);
                             }});
        ASSERT_NE(face, window) << "the desktop's button face and field colours differ";
        ASSERT_TRUE(Start({path}));
        ASSERT_TRUE(KnownState(Main()));
        Lesson(0)->GetStack(1)->GetButton().SelectByClick();
    }
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    // The training window opened with its key and placed (Learn started),
    // and its attribute panes.
    struct Window {
        const char* name;
        int key;
        TrainingWindow which;
        int pencil;
    };
    CAttributesPane* OpenPanes(const Window& w, CTrainingFrame*& frame) {
        frame = OpenWith<CTrainingFrame>(w.key, w.which);
        if (!frame) return nullptr;
        if (auto* learn = dynamic_cast<CLearnFrame*>(frame)) TrainingGui::Tool(learn, trainingcmd::kStartDirectly);
        EXPECT_TRUE(gui::WaitUntilPlaced(frame, gui::Placed{3, false, {}, 3000}));
        if (auto* learn = dynamic_cast<CLearnFrame*>(frame)) return learn->Attributes();
        return dynamic_cast<CTestFrame*>(frame)->Attributes();
    }
    static constexpr Window kWindows[] = {{"Learn", WXK_F3, TrainingWindow::Learn, trainingcmd::kLearnEdit},
                                          {"Test", WXK_F4, TrainingWindow::Test, trainingcmd::kTestEdit}};
};

// The colour most pixels of the rectangle have on the screen.
wxColour GroundOf(const wxRect& r) {
    const wxImage image = ScreenPixels(r);
    std::map<unsigned long, int> count;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            ++count[(unsigned long)image.GetRed(x, y) << 16 | image.GetGreen(x, y) << 8 | image.GetBlue(x, y)];
    unsigned long most = 0;
    int seen = -1;
    for (const auto& [rgb, n] : count)
        if (n > seen) {
            seen = n;
            most = rgb;
        }
    return seen < 0 ? wxColour() : wxColour((unsigned char)(most >> 16), (unsigned char)(most >> 8), (unsigned char)most);
}

// The pixels of the rectangle on the screen that have this colour.
int PixelsOf(const wxRect& r, const wxColour& colour) {
    const wxImage image = ScreenPixels(r);
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                image.GetBlue(x, y) == colour.Blue())
                ++n;
    return n;
}

}  // namespace

// Learn (F3) and Test (F4), each opened twice: every shown read-only pane's
// ground is the button face; a Japanese pane is drawn by the program and
// the English one is the toolkit's field.
TEST_F(PanesColourGui, ReadOnlyPanesShowTheButtonFace) {
    ASSERT_NO_FATAL_FAILURE(OpenJapanese());
    for (const Window& w : kWindows)
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(::testing::Message() << w.name << ", opening " << opening);
            CTrainingFrame* frame = nullptr;
            CAttributesPane* panes = OpenPanes(w, frame);
            ASSERT_NE(panes, nullptr);
            int drawn = 0, native = 0;
            for (int i = 0; i < 4; ++i) {
                CStrategyEdit* pane = panes->Edit(i);
                if (!pane->IsShownOnScreen() || pane->GetSize().y < 10) continue;
                SCOPED_TRACE(::testing::Message() << "pane " << i + 1 << (pane->IsNative() ? " (native)" : " (drawn)"));
                EXPECT_TRUE(pane->IsReadOnly());
                (pane->IsNative() ? native : drawn)++;
                wxColour ground;
                EXPECT_TRUE(Within([&] { return (ground = GroundOf(pane->GetScreenRect().Deflate(2))) == face; }, 3000,
                                   "the pane's ground"))
                    << "ground " << ground.GetAsString(wxC2S_HTML_SYNTAX) << ", the button face "
                    << face.GetAsString(wxC2S_HTML_SYNTAX);
            }
            EXPECT_GT(drawn, 0) << "a Japanese pane shown";
            EXPECT_GT(native, 0) << "an English pane shown";
            CloseWithAltF4(frame);
        }
}

namespace {
// Drawn Japanese panes (false) or a Japanese system, where every pane is the
// toolkit's field (true).
class EditPanesColourGui : public PanesColourGui, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (GetParam()) japaneseSystem.emplace("1041");
        PanesColourGui::SetUp();
    }
    ScopedClipboard<WxClipboard> clipboard;
    void TearDown() override {
        PanesColourGui::TearDown();
        japaneseSystem.reset();
    }
    std::optional<gui::ScopedLangId> japaneseSystem;
};
}  // namespace

// The pencil on in Learn and in Test, twice each: every editable pane shows
// its text on the field's own ground, with no pixel of the button face
// behind or around it, also after Ctrl+V pasted a text from another program
// into the pane with the keys; with the pencil off again the panes show the
// button face.
TEST_P(EditPanesColourGui, EditablePanesShowTheirTextOnTheFieldsGround) {
    ASSERT_NO_FATAL_FAILURE(OpenJapanese());
    SilentClipboardOwner otherProgram(SilentClipboardOwner::Answer::Late, "pasted", 0);
    ASSERT_TRUE(otherProgram.Owns());
    for (const Window& w : kWindows)
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(::testing::Message() << w.name << ", opening " << opening);
            CTrainingFrame* frame = nullptr;
            CAttributesPane* panes = OpenPanes(w, frame);
            ASSERT_NE(panes, nullptr);
            TrainingGui::Tool(frame, w.pencil);
            CStrategyEdit* focused = nullptr;
            ASSERT_TRUE(Within(
                [&] {
                    for (int i = 0; i < 4; ++i)
                        if (panes->Edit(i)->HasFocus() && !panes->Edit(i)->IsReadOnly()) focused = panes->Edit(i);
                    return focused != nullptr;
                },
                3000, "edit mode with the keys in a pane"));
            auto expectFieldGround = [&](CStrategyEdit* pane) {
                const wxRect r = pane->GetScreenRect().Deflate(2);
                wxColour ground;
                int band = -1;
                EXPECT_TRUE(Within([&] { return (ground = GroundOf(r)) == window && (band = PixelsOf(r, face)) == 0; },
                                   3000, "the field's ground"))
                    << "ground " << ground.GetAsString(wxC2S_HTML_SYNTAX) << ", " << band
                    << " pixels of the button face";
            };
            int native = 0;
            for (int i = 0; i < 4; ++i) {
                CStrategyEdit* pane = panes->Edit(i);
                if (!pane->IsShownOnScreen() || pane->GetSize().y < 10 || pane->IsReadOnly()) continue;
                SCOPED_TRACE(::testing::Message() << "pane " << i + 1 << (pane->IsNative() ? " (native)" : " (drawn)"));
                native += pane->IsNative();
                expectFieldGround(pane);
            }
            EXPECT_GT(native, 0) << "a native pane in edit mode";
            {
                SCOPED_TRACE(::testing::Message() << "pasted" << (focused->IsNative() ? " (native)" : " (drawn)"));
                const std::string before = focused->GetText();
                ASSERT_TRUE(Within([] { return GetLanguageTools()->IsClipboardTextAvailable(); }, 3000,
                                   "the other program's text on the clipboard"));
                RealKey(WXK_END, wxMOD_CONTROL);
                RealKey('V', wxMOD_CONTROL);
                ASSERT_TRUE(Within([&] { return focused->GetText() == before + "pasted"; }, 3000, "the text pasted"));
                expectFieldGround(focused);
            }
            ui->answers = {ui::IdNo};  // "Do you want to keep your modifications?"
            TrainingGui::Tool(frame, w.pencil);
            ASSERT_TRUE(Within([&] { return focused->IsReadOnly(); }, 3000, "edit mode left"));
            for (int i = 0; i < 4; ++i) {
                CStrategyEdit* pane = panes->Edit(i);
                if (!pane->IsShownOnScreen() || pane->GetSize().y < 10) continue;
                SCOPED_TRACE(::testing::Message() << "read-only pane " << i + 1);
                const wxRect r = pane->GetScreenRect().Deflate(2);
                EXPECT_TRUE(Within([&] { return GroundOf(r) == face && PixelsOf(r, window) == 0; }, 3000,
                                   "the button face"));
            }
            CloseWithAltF4(frame);
        }
}

INSTANTIATE_TEST_SUITE_P(DrawnAndNative, EditPanesColourGui, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Native" : "Drawn"; });
