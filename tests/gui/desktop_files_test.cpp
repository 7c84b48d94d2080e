/*
 * Runs the desktop's own command-line tools against the program's desktop entry and MIME
 * definition in the resources folder. Each test is skipped when its tools are not installed.
 * RunTool captures a tool's output together with its exit status.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/gui/GuiTest.h"

namespace {
std::string RunTool(const std::string& cmd, int* status) {
    std::string out;
    // stderr is merged into the pipe, so the tools' warnings land in the returned text that the
    // tests compare.
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) {
        *status = -1;
        return out;
    }
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    *status = pclose(p);
    return out;
}
// command -v returns 0 only when the shell finds the tool on its PATH.
bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0; }
const std::string kResources = std::string(MEMORA_SOURCE_DIR) + "/resources";
}  // namespace

TEST(DesktopFiles, DesktopEntryValidates) {
    if (!Have("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate missing";
    int status = 0;
    std::string out = RunTool("desktop-file-validate " + kResources + "/memora.desktop", &status);
    EXPECT_EQ(status, 0) << out;
    // The validator prints hints without failing, so empty output is checked as well as the
    // status.
    EXPECT_EQ(out, "");
}

TEST(DesktopFiles, MimeTypesResolveInATemporaryDataFolder) {
    if (!Have("update-mime-database") || !Have("xdg-mime")) GTEST_SKIP() << "mime tools missing";
    TempDir data;
    std::string mime = data.Path() + "/mime";
    std::system(("mkdir -p " + mime + "/packages && cp " + kResources + "/memora-mime.xml " + mime + "/packages/")
                    .c_str());
    int status = 0;
    // Builds the MIME cache under the temporary folder from the copied package file.
    std::string out = RunTool("update-mime-database " + mime, &status);
    ASSERT_EQ(status, 0) << out;
    WriteFileBytes(data.File("words.mrm"), std::string("\xEE\xFF\xEE\xFF", 4) + "xxxx");
    WriteFileBytes(data.File("old.mra"), "#Memora file format v1.0\r\n");
    // GIO (the desktop's own way) reads the shared MIME database of the data folders.
    std::string env = "XDG_CURRENT_DESKTOP=GNOME XDG_DATA_HOME=" + data.Path() + " XDG_DATA_DIRS=" + data.Path() + " ";
    // The status of these queries is not checked; the exact output, newline included, is.
    EXPECT_EQ(RunTool(env + "xdg-mime query filetype " + data.File("words.mrm"), &status), "application/x-memora-mrm\n");
    EXPECT_EQ(RunTool(env + "xdg-mime query filetype " + data.File("old.mra"), &status), "application/x-memora-mra\n");
}
