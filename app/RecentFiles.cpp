/*
 * Keeps the File menu's recent-file list and stores it in the profile. Each change builds a new
 * vector and passes it to Changed, which keeps it and raises the change count only when it differs
 * from the current list. UpdateMenuIfChanged compares a count held by the caller with that count
 * and rebuilds the menu only when they differ.
 */
#include "app/RecentFiles.h"

#include <wx/menu.h>

#include "platform/Profile.h"
#include "persist/PathNames.h"
#include "platform/Utf8.h"
#include "platform/gui/WxMenuText.h"
#include "platform/gui/WxPlatform.h"

const char* const CRecentFiles::kMarker = "=== Files with extension *.mrm are incompatible! ===";

namespace {
const char* kSection = "Recent File List";
// The keys are numbered from 1: index 0 gives "File1".
std::string Key(size_t i) { return "File" + std::to_string(i + 1); }
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

// An equal list leaves the count alone, so menus that show it are not rebuilt.
void CRecentFiles::Changed(std::vector<std::string> files) {
    if (files == files_) return;
    files_ = std::move(files);
    ++changes_;
}

// Empty values are skipped, so gaps close up: with only File1 and File3 set, the list has two
// entries.
void CRecentFiles::Load(const IProfile& profile) {
    std::vector<std::string> files;
    for (size_t i = 0; i < kMax; ++i) {
        std::string f = profile.GetString(kSection, Key(i), "");
        if (!f.empty()) files.push_back(f);
    }
    Changed(std::move(files));
}

// Keys past the list's end are deleted, so entries from a longer earlier list do not come back at
// the next Load.
void CRecentFiles::Save(IProfile& profile) const {
    for (size_t i = 0; i < kMax; ++i) {
        if (i < files_.size()) profile.WriteString(kSection, Key(i), files_[i]);
        else profile.DeleteValue(kSection, Key(i));
    }
}

// With [a,b,c,d], adding c gives [c,a,b,d] and adding e gives [e,a,b,c].
void CRecentFiles::Add(const std::string& path) {
    if (path.empty()) return;
    std::vector<std::string> files = files_;
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i] == path) { files.erase(files.begin() + i); break; }
    files.insert(files.begin(), path);
    if (files.size() > kMax) files.resize(kMax);
    Changed(std::move(files));
}

void CRecentFiles::Remove(size_t index) {
    if (index >= files_.size()) return;
    std::vector<std::string> files = files_;
    files.erase(files.begin() + index);
    Changed(std::move(files));
}

void CRecentFiles::RemoveMarkers() {
    std::vector<std::string> files = files_;
    // Runs from the end, so an erase does not shift an entry that is still to be checked.
    for (size_t i = files.size(); i-- > 0;)
        if (EndsWith(files[i], kMarker)) files.erase(files.begin() + i);
    Changed(std::move(files));
}

void CRecentFiles::UpdateMenuIfChanged(wxMenu* menu, int firstId, unsigned* shown) const {
    if (!menu || (shown && *shown == changes_)) return;
    UpdateMenu(menu, firstId);
    if (shown) *shown = changes_;
}

// Every item with an id from firstId to firstId+kMax-1 is removed, and the lowest position among
// them is where the new items go. A menu with none of them is left without a list.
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
        // The ampersand is doubled so that the name shows it as text, while the leading "&1 "
        // makes the number the mnemonic. The full path is the item's help string.
        name.Replace("&", "&&");
        wxString label = wxString::Format("&%zu ", i + 1) + name;
        FitMenuItemLabel(menu->Insert(pos + int(i), firstId + int(i), label, Wx(ShownUtf8(files_[i]))),
                         MenuTextWidthLimit(menu->GetWindow()));
    }
}
