/*
 * Holds the fixed id-and-name rows of the colour modes, the repeat advisor's groupings and its
 * presets, and forwards every lookup to VynItemTable, which reads a table through its struct's
 * Rows(). Each table is a function-local static, built on first use.
 */
#include "colormodes/ColorModeNames.h"

// Rows are not in id order. A mode's position (GetColorModePosition) is its row index, so 104 sits
// at 0 and 101 at 1; reordering rows changes the stored positions.
const std::vector<VynItemRow>& ColorModeNames::Rows() {
    static const std::vector<VynItemRow> rows = {
        {104, "RepeatAdvisor"}, {101, "RefreshDate"},  {102, "SuccessRatio"},
        {103, "FailureCount"},  {105, "SuccessCount"}, {106, "DefinedOrder"},
    };
    return rows;
}

const std::vector<VynItemRow>& RepAdvGroupNames::Rows() {
    static const std::vector<VynItemRow> rows = {{101, "Promotion Level"}, {102, "SuccessRatio"}};
    return rows;
}

const std::vector<VynItemRow>& RepAdvPresetNames::Rows() {
    static const std::vector<VynItemRow> rows = {{101, "Fast"}, {102, "Medium"}, {103, "Slow"}, {104, "Custom"}};
    return rows;
}

// These mode lookups and the ones below differ only in the table struct passed to VynItemTable.
std::string GetColorModeName(int id) { return VynItemTable<ColorModeNames>::GetName(id); }
int GetColorModeIdByName(const std::string& name) { return VynItemTable<ColorModeNames>::GetIdByName(name); }
void GetAllColorModeIds(std::vector<int>& ids) { VynItemTable<ColorModeNames>::GetAllIds(ids); }
int GetColorModePosition(int id) { return VynItemTable<ColorModeNames>::IndexOf(id); }
int GetColorModeIdAt(int position) { return VynItemTable<ColorModeNames>::At(position).id; }

std::string GetRepeatAdvisorGroupName(int id) { return VynItemTable<RepAdvGroupNames>::GetName(id); }
int GetRepeatAdvisorGroupIdByName(const std::string& name) {
    return VynItemTable<RepAdvGroupNames>::GetIdByName(name);
}
void GetAllRepeatAdvisorGroupIds(std::vector<int>& ids) { VynItemTable<RepAdvGroupNames>::GetAllIds(ids); }

std::string GetRepeatAdvisorPresetName(int id) { return VynItemTable<RepAdvPresetNames>::GetName(id); }
int GetRepeatAdvisorPresetIdByName(const std::string& name) {
    return VynItemTable<RepAdvPresetNames>::GetIdByName(name);
}
void GetAllRepeatAdvisorPresetIds(std::vector<int>& ids) { VynItemTable<RepAdvPresetNames>::GetAllIds(ids); }
// The index is a row position, so 0 is "Fast" (101).
const VynItemRow& GetRepeatAdvisorPresetEntry(int index) { return VynItemTable<RepAdvPresetNames>::At(index); }
