#include "tests/gui/ShellFixture.h"

#include <wx/docview.h>

#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "widgets/Ids.h"
#include "app/Menus.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/ViewInterfaces.h"
#include "persist/DocumentIo.h"

void MakeDocumentFile(const std::string& path, const std::vector<std::string>& lessons) {
    CDocumentData data;
    MemoryDocHost host;
    data.SetDocument(&host);
    for (auto& name : lessons) data.NewLesson()->SetName(name, false);
    data.CreateDefaultSkills();
    ASSERT_TRUE(SaveDocument(data, path)) << path;
    data.SetDocument(nullptr);
}

void WriteJapaneseDocument(const std::string& path, const std::vector<std::string>& kana) {
    CDocumentData data;
    MemoryDocHost host;
    data.SetDocument(&host);
    data.SetAttrLanguages("Japanese", "Japanese", "English", "English");
    // Shift-JIS texts, whether or not the settings define the languages yet.
    data.SetAttributeCharset(0, 128);
    data.SetAttributeCharset(1, 128);
    CLesson* l = data.NewLesson();
    l->SetName("Kana", false);
    for (const std::string& t : kana) {
        auto* e = new CEntry(l->GetStack(3), 0, 0);
        e->SetAttr1(t);
        if (!t.empty()) e->SetAttr3("meaning " + std::to_string(t.size()));
        l->GetStack(3)->InsertEntry(e, true);
    }
    data.CreateDefaultSkills();
    ASSERT_TRUE(SaveDocument(data, path)) << path;
    data.SetDocument(nullptr);
}

void WriteDocument(const std::string& path, const std::vector<LessonSpec>& lessons, const char* readingPrefix) {
    CDocumentData data;
    MemoryDocHost host;
    data.SetDocument(&host);
    for (const LessonSpec& spec : lessons) {
        CLesson* l = data.NewLesson();
        l->SetName(spec.name, false);
        for (auto& [level, texts] : spec.stacks)
            for (const std::string& t : texts) {
                auto* e = new CEntry(l->GetStack(level), 0, 0);
                e->SetAttr1(t);
                if (readingPrefix) e->SetAttr2(readingPrefix + t);
                e->SetAttr3("to " + t);
                l->GetStack(level)->InsertEntry(e, true);
            }
    }
    data.CreateDefaultSkills();
    ASSERT_TRUE(SaveDocument(data, path)) << path;
    data.SetDocument(nullptr);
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
