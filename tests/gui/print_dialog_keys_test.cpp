// A print through the toolkit's print dialog, answered by real keys (Print
// to File): while the job runs, the program's windows take no input. The
// toolkit draws the pages from a main loop of its own, between which it
// would hand the program its keys and clicks.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/cmndata.h>
#include <wx/eventfilter.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/uiaction.h>
#include <wx/filefn.h>
#include <wx/utils.h>
#include <wx/gtk/print.h>

#include "app/MainFrame.h"
#include "app/MemoraDoc.h"
#include "model/DocumentData.h"
#include "tests/gui/GuiTest.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "commands/CommandIds.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxPrint.h"
#include "tests/gui/GuiSteps.h"
#include "tests/gui/ShellFixture.h"
#include "widgets/Ids.h"

namespace {

std::string RunText(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// The file the print dialog offers for "Print to File", as a file the user
// chose there before.
void OfferOutputFile(const std::string& path) {
    using Set = void (*)(GtkPrintSettings*, const char*, const char*);
    static const auto set = FindToolkitFunction<Set>("gtk_print_settings_set");
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(WxPrintBackend::PrintData().GetNativeData());
    ASSERT_TRUE(set && native && native->GetPrintConfig());
    set(native->GetPrintConfig(), "output-uri", ("file://" + path).c_str());
}

// Real keys from another X client, sent while the caller goes on: the
// toolkit's simulator would wait for them to be handled, and the job would run
// to its end inside that wait.
void SendKeys(const std::string& keys) {
    const std::string command = "xdotool key --delay 100 " + keys + " >/dev/null 2>&1 &";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << command;
}

class PrintDialogKeys : public ShellTest {
protected:
    void TearDown() override {
        WxPrintBackend::PrintData().SetFilename(wxString());
        // The file offered stays with the program's print settings.
        using Unset = void (*)(GtkPrintSettings*, const char*);
        static const auto unset = FindToolkitFunction<Unset>("gtk_print_settings_unset");
        if (auto* native = dynamic_cast<wxGtkPrintNativeData*>(WxPrintBackend::PrintData().GetNativeData()))
            if (unset && native->GetPrintConfig()) unset(native->GetPrintConfig(), "output-uri");
        WxPrintBackend::PrintData().SetPrinterName(wxString());
        wxSetWorkingDirectory(previousFolder_);
        ShellTest::TearDown();
    }
    void SetUp() override {
        ShellTest::SetUp();
        previousFolder_ = wxGetCwd();
        wxSetWorkingDirectory(wxString::FromUTF8(dir.File("")));
    }
    wxString previousFolder_;
};

// Opens Tools > Print > as list with real keys once Alt+T has opened the
// Tools menu: its letters, R for Print (Remove lesson, whose letter it
// shares, is greyed while a stack is selected) as the Tools menu opens, then
// L for "as list" as the Print menu opens.
class PrintAsListByKeys : public wxEventFilter {
public:
    PrintAsListByKeys() { wxEvtHandler::AddFilter(this); }
    ~PrintAsListByKeys() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& e) override {
        if (e.GetEventType() == wxEVT_MENU_OPEN && opened_ < 2) {
            wxUIActionSimulator().Char(++opened_ == 1 ? 'r' : 'l');
        } else if (e.GetEventType() == wxEVT_MENU && e.GetId() == ids::WxId(ids::PrintAsList)) {
            chosen = true;
        }
        return Event_Skip;
    }
    bool chosen = false;

private:
    int opened_ = 0;
};

}  // namespace

// A list of 50,000 entries printed into a file as a user does it: Tools >
// Print > as list by keys, and Return in the print dialog (its printer
// Print to File). While the job runs, Ctrl+F (Find entries) and File > Close
// (Alt+F, C) are pressed. Neither runs, during the job or after it: no Find
// window, the document still open, and the file holds every page. Twice, as
// the second job must block input as the first did.
TEST_F(PrintDialogKeys, KeysGivenWhileAJobRunsDoNotRun) {
    gui::DocLesson lesson{"Many", {}};
    for (int i = 0; i < 50000; ++i) {
        char word[16];
        std::snprintf(word, sizeof word, "word%05d", i);
        lesson.entries.push_back({1, {word, "reading", std::string("meaning of ") + word}});
    }
    const std::string path = dir.File("many.mrm");
    gui::WriteDoc(path, {{}, {lesson}});
    ASSERT_TRUE(Start({path}));
    ASSERT_EQ(Documents().size(), 1u);
    CMemoraDoc* doc = Documents()[0];
    CMainFrame* frame = App().GetMainFrameWnd();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const std::string pdf = dir.File("output.pdf");
        // The printer the user chose last time; it prints into output.pdf
        // in the working folder, the test's own.
        WxPrintBackend::PrintData().SetPrinterName("Print to File");
        std::remove(pdf.c_str());
        CStack* stack = doc->GetDocData()->GetLessons().at(0)->GetStack(1);
        CSelectable::DeselectAll();
        stack->GetButton().Select();
        ASSERT_TRUE(WaitFor([&] { return frame->IsActive(); }));
        PrintAsListByKeys menu;
        bool jobStarted = false, windowsGreyed = false, findDuringJob = false, closedDuringJob = false;
        wxLongLong keysAt = 0, endAt = 0, returnAt = 0;
        std::vector<gui::UserStep> steps;
        steps.push_back({"Tools > Print > as list", [&] {
                             wxUIActionSimulator().Char('t', wxMOD_ALT);
                             return true;
                         }});
        steps.push_back(gui::OnNative(
            "the print dialog",
            [](const gui::NativeWindow& n) { return n.modal && !gui::IsWxHandle(n.handle); },
            [&](const gui::NativeWindow&) {
                SendKeys("Return");
                returnAt = wxGetLocalTimeMillis();
            }));
        steps.push_back({"the keys pressed while the job runs", [&] {
                             // The job runs: the dialog is gone and the wait
                             // cursor shows.
                             bool dialog = false;
                             for (const gui::NativeWindow& n : gui::NativeWindows())
                                 if (n.modal && !gui::IsWxHandle(n.handle)) dialog = true;
                             if (!wxIsBusy() || dialog) {
                                 // The dialog's Print button takes Return once
                                 // the printer's details are in: again while
                                 // the dialog shows.
                                 if (dialog && wxGetLocalTimeMillis() - returnAt > 1500) {
                                     SendKeys("Return");
                                     returnAt = wxGetLocalTimeMillis();
                                 }
                                 return false;
                             }
                             jobStarted = true;
                             windowsGreyed = !frame->IsEnabled();
                             SendKeys("ctrl+f alt+f c");
                             keysAt = wxGetLocalTimeMillis();
                             return true;
                         }});
        steps.push_back({"the job's end", [&] {
                             if (wxIsBusy()) {
                                 // Whatever the keys did while the job runs shows by now.
                                 if (wxGetLocalTimeMillis() - keysAt > 200) {
                                     if (!gui::NativeWindowsTitled("Find entries").empty()) findDuringJob = true;
                                     if (Documents().size() != 1) closedDuringJob = true;
                                 }
                                 return false;
                             }
                             endAt = wxGetLocalTimeMillis();
                             return true;
                         }});
        gui::ModalSteps run(steps, 60000);
        ASSERT_TRUE(run.AllDone(60000)) << run.Stuck();
        EXPECT_TRUE(menu.chosen);
        ASSERT_TRUE(jobStarted);
        EXPECT_TRUE(windowsGreyed) << "the main window was enabled during the job";
        EXPECT_FALSE(findDuringJob) << "Ctrl+F opened Find during the job";
        EXPECT_FALSE(closedDuringJob) << "File > Close closed the document during the job";
        // The keys reached the display well before the job ended.
        EXPECT_GE((endAt - keysAt).ToLong(), 1000) << "the job ended too soon after the keys";
        // Whatever the keys did would have run by now.
        Pump(1500);
        EXPECT_TRUE(gui::NativeWindowsTitled("Find entries").empty()) << "Ctrl+F opened Find";
        for (wxWindow* w : wxTopLevelWindows) EXPECT_NE(w->GetLabel(), "Find entries");
        ASSERT_EQ(Documents().size(), 1u) << "File > Close closed the document";
        EXPECT_TRUE(frame->IsEnabled());
        // The file is whole: its last page holds the last entry, and every
        // page is there.
        std::string text;
        ASSERT_TRUE(WaitFor(
            [&] {
                text = RunText(std::string(MEMORA_PDFTOTEXT) + " -enc UTF-8 '" + pdf + "' - 2>/dev/null");
                return text.find("word49999") != std::string::npos;
            },
            10000))
            << "the file lacks the last entry";
        EXPECT_NE(text.find("word00000"), std::string::npos);
        EXPECT_NE(text.find("word10000"), std::string::npos);
        EXPECT_TRUE(ui->boxes.empty());
    }
    CSelectable::DeselectAll();
}

// Print to File onto a path under a regular file, which no user (the
// superuser included) can write: the print dialog is answered with real keys
// (Down picks "Print to File", Return prints). The user meets one box, whose
// first line is "StartDoc() failed." and whose second names the file and the
// reason, and no box of the toolkit before or after it. Twice; the document
// stays open.
TEST_F(PrintDialogKeys, APrintToAFileThatCannotBeWrittenIsSaidOnce) {
    const std::string path = dir.File("words.mrm");
    gui::WriteDoc(path, {{}, {{"Few", {{1, {"one", "reading", "meaning"}}}}}});
    ASSERT_TRUE(Start({path}));
    ASSERT_EQ(Documents().size(), 1u);
    CMemoraDoc* doc = Documents()[0];
    CMainFrame* frame = App().GetMainFrameWnd();
    const std::string file = dir.File("file.txt");
    WriteFileBytes(file, "text\n");
    // The program's log target, which shows what the toolkit logs in boxes
    // of its own (the test program's writes it to standard error).
    struct ProgramLog {
        wxLog* old = wxLog::SetActiveTarget(new wxLogGui);
        ~ProgramLog() { delete wxLog::SetActiveTarget(old); }
    } programLog;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const std::string pdf = file + "/out" + std::to_string(round) + ".pdf";
        OfferOutputFile(pdf);
        CStack* stack = doc->GetDocData()->GetLessons().at(0)->GetStack(1);
        CSelectable::DeselectAll();
        stack->GetButton().Select();
        const size_t boxes = ui->boxes.size();
        std::vector<std::string> toolkitBoxes;
        gui::ModalSteps run({gui::OnNative(
            "the print dialog", [](const gui::NativeWindow& n) { return n.modal && n.title == "Print"; },
            [](const gui::NativeWindow&) {
                wxUIActionSimulator sim;
                sim.Char(WXK_DOWN);
                sim.Char(WXK_RETURN);
            })});
        // Any other window of the toolkit that asks (its log box) is noted
        // and closed.
        gui::ModalSteps others({gui::OnNative(
            "a box of the toolkit",
            [](const gui::NativeWindow& n) { return n.modal && !gui::IsWxHandle(n.handle) && n.title != "Print"; },
            [&toolkitBoxes](const gui::NativeWindow& n) {
                toolkitBoxes.push_back(n.title);
                wxUIActionSimulator().Char(WXK_RETURN);
            })}, 60000);
        wxCommandEvent print(wxEVT_MENU, ids::WxId(ids::PrintAsList));
        print.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(print);
        ASSERT_TRUE(run.AllDone(30000)) << run.Stuck();
        // Whatever the toolkit still holds to say comes out now.
        wxLog::FlushActive();
        EXPECT_TRUE(toolkitBoxes.empty()) << "a box of the toolkit: " << toolkitBoxes.front();
        ASSERT_EQ(ui->boxes.size(), boxes + 1) << "boxes said";
        const std::string text = ui->boxes.back().text;
        EXPECT_EQ(text.rfind("StartDoc() failed.\nOutput file " + pdf + ": ", 0), 0u) << text;
        EXPECT_NE(text.find("Not a directory"), std::string::npos) << text;
        EXPECT_EQ(ui->boxes.back().caption, "printting Memora! Error 0");
        EXPECT_FALSE(wxIsBusy());
        ASSERT_EQ(Documents().size(), 1u);
        EXPECT_TRUE(frame->IsEnabled());
    }
    CSelectable::DeselectAll();
}
