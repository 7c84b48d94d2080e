#pragma once
#include <string>
#include <vector>

class IProfile;
class wxMenu;

// The recent-file list of the File menu: at most four paths, most recent
// first, stored in the settings under "Recent File List"/"File1".."File4".
class CRecentFiles {
public:
    static constexpr size_t kMax = 4;
    static const char* const kMarker;  // "=== Files with extension *.mrm are incompatible! ==="

    void Load(const IProfile& profile);
    void Save(IProfile& profile) const;
    // Puts a path first; an entry equal to it (same text) moves up instead of
    // being repeated; the list keeps the four most recent.
    void Add(const std::string& path);
    void Remove(size_t index);
    // Removes, from the last entry to the first, every entry that ends in the
    // marker.
    void RemoveMarkers();
    // Adds the marker as the most recent entry (the exit step).
    void AddMarker() { Add(kMarker); }

    const std::vector<std::string>& Files() const { return files_; }
    size_t Count() const { return files_.size(); }
    std::string First() const { return files_.empty() ? std::string() : files_.front(); }
    void Clear() { Changed(std::vector<std::string>()); }
    // Counts the changes of the list: a menu that showed the list at this
    // count shows it still.
    unsigned Changes() const { return changes_; }

    // Shows the list in a File menu: the items with ids firstId.. replace the
    // grayed "Recent File" placeholder (id firstId) while the list has entries.
    void UpdateMenu(wxMenu* fileMenu, int firstId) const;
    // The same, only when the menu does not show the list yet: *shown is the
    // count of changes the menu shows (kNeverShown for a new menu).
    static constexpr unsigned kNeverShown = ~0u;
    void UpdateMenuIfChanged(wxMenu* fileMenu, int firstId, unsigned* shown) const;

private:
    void Changed(std::vector<std::string> files);
    std::vector<std::string> files_;
    unsigned changes_ = 0;
};
