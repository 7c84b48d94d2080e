#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "app/MemoraApp.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/ToolkitWarnings.h"

namespace {
// The application object of the tests: the real application class, started
// and ended by the tests themselves.
class TestApp : public CMemoraApp {
public:
    bool OnInit() override { return true; }
    int OnExit() override {
        ExitInstance();
        return wxApp::OnExit();
    }
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wx assertion in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
        << msg.utf8_str().data();
}
}  // namespace

bool WaitFor(const std::function<bool()>& cond, int ms) {
    wxLongLong end = wxGetLocalTimeMillis() + ms;
    while (!cond()) {
        if (wxGetLocalTimeMillis() > end) return false;
        wxYield();
        wxMilliSleep(5);
    }
    return true;
}

void Pump(int ms) {
    wxLongLong end = wxGetLocalTimeMillis() + ms;
    while (wxGetLocalTimeMillis() < end) {
        wxYield();
        wxMilliSleep(5);
    }
}

wxTopLevelWindow* FindTopLevel(const wxString& title) {
    for (auto* w : wxTopLevelWindows) {
        auto* tlw = dynamic_cast<wxTopLevelWindow*>(w);
        if (tlw && tlw->IsShown() && tlw->GetTitle() == title) return tlw;
    }
    return nullptr;
}

TempDir::TempDir() {
    char tmpl[] = "/tmp/memora-gui-XXXXXX";
    char* p = mkdtemp(tmpl);
    path_ = p ? p : "/tmp";
}

TempDir::~TempDir() {
    if (path_.rfind("/tmp/memora-gui-", 0) == 0) std::system(("rm -rf '" + path_ + "'").c_str());
}

ScopedChdir::ScopedChdir(const std::string& dir) {
    char buf[PATH_MAX];
    if (getcwd(buf, sizeof buf)) old_ = buf;
    if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "chdir " << dir;
}

ScopedChdir::~ScopedChdir() {
    if (!old_.empty() && chdir(old_.c_str()) != 0) ADD_FAILURE() << "chdir back";
}

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

namespace {
// Every test fails when the toolkit complains while it runs (a widget given
// a size or a call the toolkit refuses): standard error is recorded from the
// test's start to its end, the fixture's clean-up included.
class QuietToolkit : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override { warnings_ = std::make_unique<ToolkitWarnings>(); }
    void OnTestEnd(const testing::TestInfo&) override {
        if (!warnings_) return;
        // What the test left queued runs now (windows it closed go at the
        // next idle time), so that the toolkit's complaints it raises are
        // this test's.
        ToolkitWarnings::RunQueuedWork();
        EXPECT_TRUE(warnings_->None()) << "the toolkit complained on standard error during this test";
        warnings_.reset();
    }

private:
    std::unique_ptr<ToolkitWarnings> warnings_;
};
}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot initialise wxWidgets (no display?)\n");
        return 1;
    }
    wxSetAssertHandler(FailOnAssert);
    delete wxLog::SetActiveTarget(new wxLogStderr);
    if (!wxTheApp->CallOnInit()) {
        wxEntryCleanup();
        return 1;
    }
    // Appended after the result printer, so that its end of a test comes
    // first and a complaint is reported as the test's failure.
    testing::UnitTest::GetInstance()->listeners().Append(new QuietToolkit);
    int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
