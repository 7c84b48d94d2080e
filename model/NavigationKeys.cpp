/*
 * Maps a navigation button's keys to keypad direction codes and picks its bitmap face by a fixed
 * priority.
 */
#include "model/NavigationKeys.h"

namespace navkeys {

int DirectionOfKey(int key, bool hasDownNeighbour) {
    int code = 0;
    switch (key) {
    case kArrowLeft: code = kLeft; break;
    case kArrowUp: code = kUp; break;
    case kArrowRight: code = kRight; break;
    case kArrowDown: code = kDown; break;
    case kUp:
    case kLeft:
    case kCentre:
    case kRight:
    case kDown: code = key; break;
    default: return 0;
    }
    // Applies both to the down arrow and to kDown itself.
    if (code == kDown && !hasDownNeighbour) code = kCentre;
    return code;
}

// A state counts only when its bitmap is loaded, so a pressed button without a pressed bitmap
// falls through to focus, then disabled, then normal.
Face ChooseFace(bool pressed, bool focused, bool disabled, bool hasPressed, bool hasFocus, bool hasDisabled) {
    if (pressed && hasPressed) return Face::Pressed;
    if (focused && hasFocus) return Face::Focus;
    if (disabled && hasDisabled) return Face::Disabled;
    return Face::Normal;
}

}  // namespace navkeys
