#include "tests/gui/ShellFixture.h"

#include <wx/docview.h>

#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "widgets/Ids.h"
#include "app/Menus.h"
#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/ViewInterfaces.h"
#include "persist/DocumentIo.h"
#include "tests/gui/GuiSteps.h"

void MakeDocumentFile(const std::string& path, const std::vector<std::string>& lessons) {
    gui::DocSpec spec;
    for (const std::string& name : lessons) spec.lessons.push_back({name, {}});
    gui::WriteDoc(path, spec);
}

void WriteJapaneseDocument(const std::string& path, const std::vector<std::string>& kana) {
    gui::DocLesson lesson{"Kana", {}};
    for (const std::string& t : kana)
        lesson.entries.push_back({3, {t, "", t.empty() ? "" : "meaning " + std::to_string(t.size())}});
    // Shift-JIS texts, whether or not the settings define the languages yet.
    gui::WriteDoc(path, {{"Japanese", "Japanese"}, {lesson}, true, [](CDocumentData& data) {
                             data.SetAttributeCharset(0, 128);
                             data.SetAttributeCharset(1, 128);
                         }});
}

void WriteDocument(const std::string& path, const std::vector<LessonSpec>& lessons, const char* readingPrefix) {
    gui::DocSpec spec;
    for (const LessonSpec& l : lessons) {
        spec.lessons.push_back({l.name, {}});
        for (auto& [level, texts] : l.stacks)
            for (const std::string& t : texts)
                spec.lessons.back().entries.push_back({level, {t, readingPrefix ? readingPrefix + t : "", "to " + t}});
    }
    gui::WriteDoc(path, spec);
}

void ShellTest::SetUp() {
    App().options.splash = false;
    App().options.tray = false;
    App().options.showMain = true;
}

void ShellTest::TearDown() {
    // Nothing may stay modified: closing would ask.
    for (auto* d : Documents()) d->Modify(false);
    App().ExitInstance();
    App().options = CMemoraApp::Options{};
    Pump(10);
}

bool ShellTest::Start(const std::vector<std::string>& args) {
    bool ok = App().InitInstance(args);
    Pump(30);
    return ok;
}

std::vector<CMemoraDoc*> ShellTest::Documents() {
    std::vector<CMemoraDoc*> out;
    if (!App().GetDocManager()) return out;
    for (auto* node = App().GetDocManager()->GetDocuments().GetFirst(); node; node = node->GetNext())
        if (auto* d = dynamic_cast<CMemoraDoc*>(static_cast<wxDocument*>(node->GetData()))) out.push_back(d);
    return out;
}

CMemoraDoc* ShellTest::Active() {
    return App().GetMainFrameWnd() ? App().GetMainFrameWnd()->GetActiveDocument() : nullptr;
}

std::vector<std::string> ShellTest::BoxTexts() {
    std::vector<std::string> out;
    for (auto& b : ui->boxes) out.push_back(b.caption + ": " + b.text);
    return out;
}

void ShellTest::Press(int flags, int key) {
    for (const AccelEntry& a : MainAccelerators())
        if (a.flags == flags && a.key == key) {
            wxCommandEvent e(wxEVT_MENU, ids::WxId(a.command));
            e.SetEventObject(App().GetMainFrameWnd());
            App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(e);
            Pump(10);
            return;
        }
    ADD_FAILURE() << "no accelerator for key " << key;
}

bool ShellTest::MakeLanguageCurrent(const std::string& name) {
    const int index = GetLanguageTools()->FindLanguageIndex(name);
    if (index <= 0) return false;
    wxCommandEvent e(wxEVT_MENU, ids::WxId(ids::LanguageFirst + index - 1));
    App().GetMainFrameWnd()->GetEventHandler()->ProcessEvent(e);
    Pump(10);
    return GetLanguageTools()->GetCurrentLanguageName() == name;
}
