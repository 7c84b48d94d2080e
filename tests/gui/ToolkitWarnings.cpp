#include "tests/gui/ToolkitWarnings.h"

#include <unistd.h>

#include <cstring>

#include <wx/app.h>
#include <wx/time.h>
#include <wx/utils.h>

// A line the toolkit's libraries log at the levels CRITICAL or WARNING:
// "(program:pid): Gtk-CRITICAL **: time: text", the domain one of the
// libraries the windows are made of.
bool ToolkitWarnings::IsToolkitComplaint(const std::string& line) {
    static const char* const kDomains[] = {"GLib", "GLib-GObject", "GLib-GIO", "Gtk", "Gdk", "GdkPixbuf", "Pango"};
    static const char* const kLevels[] = {"-CRITICAL **", "-WARNING **"};
    for (const char* domain : kDomains) {
        const size_t n = std::strlen(domain);
        for (size_t at = line.find(domain); at != std::string::npos; at = line.find(domain, at + 1)) {
            // The whole domain: "GLib-GObject-WARNING" is not a "GLib" line
            // and "MyGtk-WARNING" is no toolkit's.
            if (at > 0 && line[at - 1] != ' ' && line[at - 1] != ':') continue;
            for (const char* level : kLevels)
                if (line.compare(at + n, std::strlen(level), level) == 0) return true;
        }
    }
    return false;
}

void ToolkitWarnings::RunQueuedWork() {
    if (!wxTheApp) return;
    // A bound for a window that asks for idle time without end.
    const wxLongLong end = wxGetLocalTimeMillis() + 2000;
    for (int quiet = 0; quiet < 3 && wxGetLocalTimeMillis() < end;) {
        // The toolkit's own events and posted events, then one idle time
        // (idle handlers and pending deletes).
        wxYield();
        const bool more = wxTheApp->ProcessIdle();
        quiet = more || wxTheApp->HasPendingEvents() ? 0 : quiet + 1;
    }
}

ToolkitWarnings::ToolkitWarnings() {
    std::fflush(stderr);
    file_ = std::tmpfile();
    saved_ = file_ ? dup(STDERR_FILENO) : -1;
    if (saved_ < 0 || dup2(fileno(file_), STDERR_FILENO) < 0) ADD_FAILURE() << "standard error cannot be recorded";
}

ToolkitWarnings::~ToolkitWarnings() { Stop(); }

void ToolkitWarnings::Stop() {
    if (!file_) return;
    std::fflush(stderr);
    if (saved_ >= 0) {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    std::rewind(file_);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) text.append(buffer, n);
    std::fclose(file_);
    file_ = nullptr;
    // Passed on as it came.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (IsToolkitComplaint(line)) lines_.push_back(line);
        start = end + 1;
    }
}

const std::vector<std::string>& ToolkitWarnings::Lines() {
    Stop();
    return lines_;
}

::testing::AssertionResult ToolkitWarnings::None() {
    Stop();
    if (lines_.empty()) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << lines_.size() << " toolkit warnings:";
    for (size_t i = 0; i < lines_.size() && i < 20; ++i) failure << "\n  " << lines_[i];
    return failure;
}
