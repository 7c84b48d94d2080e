#pragma once
// The main of a benchmark program that paints real windows: runs the
// registered benchmarks inside a wx application (under a display, e.g.
// xvfb-run), then atEnd before the application ends.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

#include <wx/app.h>
#include <wx/init.h>

inline int RunGuiBenchmarks(int argc, char** argv, const char* name, const std::function<void()>& atEnd = {}) {
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "%s needs a display (run it under xvfb-run)\n", name);
        return 1;
    }
    wxTheApp->CallOnInit();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (atEnd) atEnd();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
