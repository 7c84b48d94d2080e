// A complaint of the toolkit fails the test that raised it, also when it
// comes from work the test left queued (a call made after, an idle handler,
// an object deleted at idle time), whichever of the toolkit's libraries
// complains, CRITICAL or WARNING. Seen from outside: the test program runs
// itself as a child with two tests per complaint, one that leaves it queued
// and one that follows it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>

#include "platform/gui/ToolkitCall.h"
#include "tests/gui/GuiTest.h"

namespace {

// A library of the toolkit and a function of it that refuses a null object
// (it logs "<domain>-CRITICAL" and returns); a library without one logs a
// WARNING line of its own domain.
struct Library {
    const char* name;
    const char* domain;
    const char* function;
};
const Library kLibraries[] = {
    {"GLib", "GLib-CRITICAL", "g_hash_table_size"},
    {"GObject", "GLib-GObject-CRITICAL", "g_object_get_data"},
    {"GIO", "GLib-GIO-CRITICAL", "g_file_get_path"},
    {"Gtk", "Gtk-CRITICAL", "gtk_widget_show"},
    {"Gdk", "Gdk-CRITICAL", "gdk_window_get_width"},
    {"GdkPixbuf", "GdkPixbuf-CRITICAL", "gdk_pixbuf_get_width"},
    {"Pango", "Pango-CRITICAL", "pango_layout_get_text"},
    {"GtkWarning", "Gtk-WARNING", nullptr},
};

// How a test leaves the complaint to come after its end: a call made after,
// an idle handler that complains once, an object whose deletion at idle
// time complains.
enum class Left { PostedCall, IdleHandler, PendingDelete };

// Each complaint twice: the test that leaves it queued, then an ordinary
// test after it.
struct Step {
    const Library* library;
    Left left;
    bool leavesComplaint;
};
std::vector<Step> Steps() {
    std::vector<Step> out;
    auto add = [&](const Library& l, Left left) {
        out.push_back({&l, left, true});
        out.push_back({&l, left, false});
    };
    for (const Library& l : kLibraries) add(l, Left::PostedCall);
    add(kLibraries[3], Left::IdleHandler);
    add(kLibraries[3], Left::PendingDelete);
    return out;
}
const char* LeftName(Left left) {
    switch (left) {
    case Left::IdleHandler: return "IdleHandler";
    case Left::PendingDelete: return "PendingDelete";
    default: return "";
    }
}
void PrintTo(const Step& s, std::ostream* out) {
    *out << s.library->name << (*LeftName(s.left) ? " " : "") << LeftName(s.left)
         << (s.leavesComplaint ? " left queued" : " next");
}
std::string StepName(const Step& s) {
    return std::string(s.library->name) + LeftName(s.left) + (s.leavesComplaint ? "_LeftQueued" : "_Next");
}

// The library's complaint, logged now.
void Complain(const Library& library) {
    if (library.function) {
        if (auto refuse = FindToolkitFunction<void (*)(void*)>(library.function)) refuse(nullptr);
        return;
    }
    const std::string domain(library.domain, std::strchr(library.domain, '-'));
    if (auto log = FindToolkitFunction<void (*)(const char*, int, const char*, ...)>("g_log"))
        log(domain.c_str(), 1 << 4 /* G_LOG_LEVEL_WARNING */, "%s", "a warning left by a test");
}

// Complains as it is deleted.
class ComplainingObject : public wxObject {
public:
    explicit ComplainingObject(const Library& library) : library_(library) {}
    ~ComplainingObject() override { Complain(library_); }

private:
    const Library& library_;
};

// An idle handler that complains once and goes.
const Library* idleComplaint = nullptr;
void ComplainAtIdle(wxIdleEvent& event) {
    event.Skip();
    wxTheApp->Unbind(wxEVT_IDLE, &ComplainAtIdle);
    if (idleComplaint) Complain(*idleComplaint);
}

class ToolkitComplaintCheck : public testing::TestWithParam<Step> {};

// Run only as the child below (disabled in ordinary runs).
TEST_P(ToolkitComplaintCheck, DISABLED_Run) {
    const Step& step = GetParam();
    if (step.leavesComplaint) {
        const Library& library = *step.library;
        ASSERT_TRUE(!library.function || FindToolkitFunction<void (*)(void*)>(library.function)) << library.function;
        switch (step.left) {
        case Left::PostedCall: wxTheApp->CallAfter([&library] { Complain(library); }); break;
        case Left::IdleHandler:
            idleComplaint = &library;
            wxTheApp->Bind(wxEVT_IDLE, &ComplainAtIdle);
            break;
        case Left::PendingDelete: wxTheApp->ScheduleForDestruction(new ComplainingObject(library)); break;
        }
        return;
    }
    // An ordinary test: a window shown and closed, the events let run.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Next test");
    frame->Show();
    EXPECT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }, 3000));
    frame->Destroy();
    EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.IsEmpty(); }, 3000));
}
INSTANTIATE_TEST_SUITE_P(Libraries, ToolkitComplaintCheck, testing::ValuesIn(Steps()),
                         [](const testing::TestParamInfo<Step>& info) { return StepName(info.param); });

// What the child printed for one test: its lines from its start to its
// result, and whether it passed.
struct Outcome {
    bool ran = false, ended = false, passed = false;
    std::string text;
};
Outcome OutcomeOf(const std::string& output, const std::string& test) {
    Outcome o;
    const size_t start = output.find("[ RUN      ] " + test + "\n");
    if (start == std::string::npos) return o;
    o.ran = true;
    // The result line names the test, then its time or its parameter.
    auto result = [&](const char* mark) {
        const std::string line = std::string(mark) + test;
        for (size_t at = output.find(line, start); at != std::string::npos; at = output.find(line, at + 1))
            if (output[at + line.size()] == ' ' || output[at + line.size()] == ',') return at;
        return std::string::npos;
    };
    const size_t ok = result("[       OK ] "), failed = result("[  FAILED  ] ");
    const size_t end = std::min(ok, failed);
    o.ended = end != std::string::npos;
    o.passed = ok < failed;
    o.text = output.substr(start, end - start);
    return o;
}

// The child's lines for a message, set in (not to be read as this run's).
std::string Quoted(const std::string& text) {
    std::string out = "\n  | ";
    for (char c : text) {
        if (c == '\n') out += "\n  | ";
        else out.push_back(c);
    }
    return out;
}

TEST(ToolkitComplaints, ALeftQueuedComplaintFailsItsOwnTest) {
    // This test program, run again with the checks only.
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    const std::string command = "'" + std::string(self) +
                                "' --gtest_also_run_disabled_tests --gtest_color=no "
                                "--gtest_filter='Libraries/ToolkitComplaintCheck.*' 2>&1";
    std::FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, child)) > 0;) output.append(buffer, got);
    const int status = pclose(child);
    EXPECT_NE(status, 0) << "the child's complaints failed none of its tests";
    for (const Step& step : Steps()) {
        const std::string test = "Libraries/ToolkitComplaintCheck.DISABLED_Run/" + StepName(step);
        SCOPED_TRACE(test);
        const Outcome o = OutcomeOf(output, test);
        ASSERT_TRUE(o.ran && o.ended) << Quoted(output);
        if (step.leavesComplaint) {
            EXPECT_FALSE(o.passed) << Quoted(o.text);
            EXPECT_NE(o.text.find(std::string(step.library->domain) + " **"), std::string::npos) << Quoted(o.text);
            EXPECT_NE(o.text.find("the toolkit complained on standard error during this test"), std::string::npos)
                << Quoted(o.text);
        } else {
            EXPECT_TRUE(o.passed) << Quoted(o.text);
        }
    }
}

}  // namespace
