#include "tests/gui/ToolkitWarnings.h"

#include <unistd.h>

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
        for (const char* kind : {"Gtk-CRITICAL", "Gtk-WARNING", "Gdk-CRITICAL", "Gdk-WARNING",
                                 "GLib-GObject-CRITICAL", "GLib-GObject-WARNING"})
            if (line.find(kind) != std::string::npos) {
                lines_.push_back(line);
                break;
            }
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
