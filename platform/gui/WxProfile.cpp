/*
 * Picks the settings file's path and batches writes to it. An empty path means the default: the
 * MEMORA_CONFIG variable if it is set and non-empty, else kApp.conf in a kApp folder under the XDG
 * user config directory. The file's folder is created before FileProfile is built. Changes are
 * written by a single queued Flush.
 */
#include <cstdlib>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "platform/gui/WxPlatform.h"

namespace {
const char* kApp = "Lexavine";

std::string PathMadeReady(const std::string& path) {
    const std::string p = path.empty() ? DefaultProfilePath() : path;
    wxFileName fn(Wx(p));
    // wxPATH_MKDIR_FULL also creates every missing parent folder.
    if (!fn.DirExists()) wxFileName::Mkdir(fn.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return p;
}
}  // namespace

std::string DefaultProfilePath() {
    if (const char* env = std::getenv("MEMORA_CONFIG"); env && *env) return env;
    wxStandardPaths& sp = wxStandardPaths::Get();
    sp.SetFileLayout(wxStandardPaths::FileLayout_XDG);
    wxFileName fn(sp.GetUserConfigDir(), "");
    fn.AppendDir(kApp);
    fn.SetFullName(wxString(kApp) + ".conf");
    return Utf8(fn.GetFullPath());
}

WxProfile::WxProfile(const std::string& path) : FileProfile(PathMadeReady(path)) {}

void WxProfile::OnChanged() {
    // A change made while a write is queued is written by that write; without an app object
    // nothing is queued.
    if (writePending_ || !wxTheApp) return;
    writePending_ = true;
    std::weak_ptr<bool> alive = alive_;
    wxTheApp->CallAfter([this, alive] {
        // The weak pointer is checked because `this` may already be destroyed when the call runs.
        if (alive.expired()) return;
        writePending_ = false;
        Flush();
    });
}
