#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/app.h>

#include "persist/FileRules.h"
#include "app/MemoraApp.h"
#include "persist/PathNames.h"
#include "platform/Utf8.h"

wxIMPLEMENT_APP_NO_MAIN(CMemoraApp);

namespace {
// A toolkit assertion in a release build is reported on stderr and the
// program carries on: the toolkit's own dialog would offer the user to stop
// the program, losing unsaved work. (The GUI tests install a handler that
// fails the test instead.)
void ReportAssertOnStderr(const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
    std::fprintf(stderr, "memora: toolkit assertion \"%s\" failed in %s (%s:%d)%s%s\n",
                 cond.utf8_str().data(), func.utf8_str().data(), file.utf8_str().data(), line,
                 msg.empty() ? "" : ": ", msg.utf8_str().data());
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cl = ParseCommandLine(args);
    std::string program = FileNameOfPath(argc > 0 ? argv[0] : "memora");
    if (cl.help) {
        std::fputs(CommandLineUsage(program).c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("Memora %s (Dictionary edition)\n", MEMORA_VERSION);
        return 0;
    }
    if (!cl.error.empty()) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program.c_str(),
                     cl.error.c_str(), program.c_str());
        return 2;
    }
    // The program draws nothing with OpenGL: keep GTK from probing it at
    // start-up, which maps the whole OpenGL stack (about 50 MB). A value the
    // user set stays.
    setenv("GDK_GL", "disable", 0);
#ifdef NDEBUG
    wxSetAssertHandler(ReportAssertOnStderr);
#endif
    // The toolkit converts its arguments to text and drops, with a warning,
    // one that is not UTF-8: a file's path in another encoding. The program
    // takes its arguments as bytes; the toolkit gets the others (its own
    // options are plain ASCII).
    CMemoraApp::SetArguments(args);
    std::vector<char*> toolkitArgs;
    for (int i = 0; i < argc; ++i)
        if (i == 0 || IsValidUtf8(argv[i])) toolkitArgs.push_back(argv[i]);
    int toolkitCount = int(toolkitArgs.size());
    toolkitArgs.push_back(nullptr);
    return wxEntry(toolkitCount, toolkitArgs.data());
}
