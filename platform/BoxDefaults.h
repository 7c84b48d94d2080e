#pragma once
#include "platform/Ui.h"

namespace ui {
// Added to YesNo or YesNoCancel: No is the default button (Enter answers
// No, and so does DefaultAnswer), for a question whose Yes loses text.
constexpr int DefaultNo = 0x200;
}  // namespace ui
