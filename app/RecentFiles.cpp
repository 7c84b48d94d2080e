#include "app/RecentFiles.h"

#include <wx/menu.h>

#include "platform/Profile.h"
#include "persist/PathNames.h"
#include "platform/Utf8.h"
#include "platform/gui/WxPlatform.h"

const char* const CRecentFiles::kMarker = "=== Files with extension *.mrm are incompatible! ===";

namespace {
const char* kSection = "Recent File List";
std::string Key(size_t i) { return "File" + std::to_string(i + 1); }
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

void CRecentFiles::Load(const IProfile& profile) {
    files_.clear();
    for (size_t i = 0; i < kMax; ++i) {
        std::string f = profile.GetString(kSection, Key(i), "");
        if (!f.empty()) files_.push_back(f);
    }
}

void CRecentFiles::Save(IProfile& profile) const {
    for (size_t i = 0; i < kMax; ++i) {
        if (i < files_.size()) profile.WriteString(kSection, Key(i), files_[i]);
        else profile.DeleteValue(kSection, Key(i));
    }
}

void CRecentFiles::Add(const std::string& path) {
    if (path.empty()) return;
    for (size_t i = 0; i < files_.size(); ++i)
        if (files_[i] == path) { files_.erase(files_.begin() + i); break; }
    files_.insert(files_.begin(), path);
    if (files_.size() > kMax) files_.resize(kMax);
}

void CRecentFiles::Remove(size_t index) {
    if (index < files_.size()) files_.erase(files_.begin() + index);
}

void CRecentFiles::RemoveMarkers() {
    for (size_t i = files_.size(); i-- > 0;)
        if (EndsWith(files_[i], kMarker)) files_.erase(files_.begin() + i);
}

void CRecentFiles::UpdateMenu(wxMenu* menu, int firstId) const {
    if (!menu) return;
    // Find where the list sits: the placeholder or the first entry.
    int pos = -1;
    for (size_t i = 0; i < kMax; ++i) {
        size_t p;
        if (menu->FindChildItem(firstId + int(i), &p)) {
            if (pos < 0 || int(p) < pos) pos = int(p);
            menu->Destroy(firstId + int(i));
        }
    }
    if (pos < 0) return;
    if (files_.empty()) {
        menu->Insert(pos, firstId, "Recent File");
        menu->Enable(firstId, false);
        return;
    }
    for (size_t i = 0; i < files_.size(); ++i) {
        // At most 60 characters of the name, cut in the middle.
        wxString name = Wx(CutInMiddle(ShownUtf8(FileNameOfPath(files_[i])), 60));
        name.Replace("&", "&&");
        wxString label = wxString::Format("&%zu ", i + 1) + name;
        menu->Insert(pos + int(i), firstId + int(i), label, Wx(ShownUtf8(files_[i])));
    }
}
