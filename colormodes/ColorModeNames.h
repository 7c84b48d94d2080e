#pragma once
// The fixed name tables of the colour modes and of the repeat advisor's
// settings, and their lookups (item tables of the value-parameter library).

#include <string>
#include <vector>

#include "lang/VynParameter.h"

// Colour-mode ids.
enum : int {
    kColorModeRefreshDate = 101,
    kColorModeSuccessRatio = 102,
    kColorModeFailureCount = 103,
    kColorModeRepeatAdvisor = 104,
    kColorModeSuccessCount = 105,
    kColorModeDefinedOrder = 106,
};

// Repeat-advisor grouping ids.
enum : int {
    kRepAdvGroupPromotionLevel = 101,
    kRepAdvGroupSuccessRatio = 102,
};

// 104 "RepeatAdvisor", 101 "RefreshDate", 102 "SuccessRatio",
// 103 "FailureCount", 105 "SuccessCount", 106 "DefinedOrder". The row order is
// the order of the options page's list and the position stored as the
// current mode in XML ("CurrentColorMode"/"CM").
struct ColorModeNames {
    static const std::vector<VynItemRow>& Rows();
};
// 101 "Promotion Level", 102 "SuccessRatio".
struct RepAdvGroupNames {
    static const std::vector<VynItemRow>& Rows();
};
// 101 "Fast", 102 "Medium", 103 "Slow", 104 "Custom".
struct RepAdvPresetNames {
    static const std::vector<VynItemRow>& Rows();
};

// Lookups (unknown ids and names raise the library's logic errors).
std::string GetColorModeName(int id);
int GetColorModeIdByName(const std::string& name);
void GetAllColorModeIds(std::vector<int>& ids);
// Position of a mode id in ColorModeNames (0 RepeatAdvisor .. 5 DefinedOrder),
// -1 for an id that is not a mode; and the id at a position (a position
// outside 0..5 raises "index out of range").
int GetColorModePosition(int id);
int GetColorModeIdAt(int position);

std::string GetRepeatAdvisorGroupName(int id);
int GetRepeatAdvisorGroupIdByName(const std::string& name);
void GetAllRepeatAdvisorGroupIds(std::vector<int>& ids);

std::string GetRepeatAdvisorPresetName(int id);
int GetRepeatAdvisorPresetIdByName(const std::string& name);
void GetAllRepeatAdvisorPresetIds(std::vector<int>& ids);
// Row 0..3 of RepAdvPresetNames; other indexes raise "index out of range".
const VynItemRow& GetRepeatAdvisorPresetEntry(int index);
