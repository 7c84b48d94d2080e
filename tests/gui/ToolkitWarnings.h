#pragma once
// The toolkit's complaints (every CRITICAL and WARNING line of GLib, GObject,
// GIO, GTK, GDK, GdkPixbuf and Pango) printed while an object of this class
// records: each one is a widget given a size or a call the toolkit refuses.
// The toolkit writes them to standard error itself (its structured log
// passes no handler), so standard error goes to a file while the object
// records; what was written is passed on to standard error when the
// recording ends.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class ToolkitWarnings {
public:
    ToolkitWarnings();
    ~ToolkitWarnings();
    ToolkitWarnings(const ToolkitWarnings&) = delete;
    ToolkitWarnings& operator=(const ToolkitWarnings&) = delete;
    // Ends the recording (once) and returns the toolkit's lines.
    const std::vector<std::string>& Lines();
    // Success when the toolkit printed nothing of the kind; else the count
    // and the first lines.
    ::testing::AssertionResult None();
    // Runs what the program left queued (events posted and calls made
    // after, idle work, windows and objects to delete) until nothing is
    // left, so that what they print is recorded before the recording ends.
    static void RunQueuedWork();
    // Whether a line of standard error is one of the toolkit's complaints.
    static bool IsToolkitComplaint(const std::string& line);

private:
    void Stop();
    std::FILE* file_ = nullptr;
    int saved_ = -1;
    std::vector<std::string> lines_;
};
