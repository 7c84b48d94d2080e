#pragma once

// The keys of a navigation button (an arrow button of a cross of buttons):
// the arrow keys and the numeric keypad press the neighbour in that
// direction. Keys are the platform-neutral virtual-key numbers below.
namespace navkeys {

// Keypad codes that name the directions.
constexpr int kUp = 104, kLeft = 100, kCentre = 101, kRight = 102, kDown = 98;
// Arrow keys.
constexpr int kArrowLeft = 37, kArrowUp = 38, kArrowRight = 39, kArrowDown = 40;

// The direction code of a key: arrows become their keypad codes, the five
// keypad codes stay; 0 for any other key. Down without a down neighbour
// becomes the centre.
int DirectionOfKey(int key, bool hasDownNeighbour);

enum class Face { Normal, Disabled, Focus, Pressed };
// Which bitmap the button shows: pressed, then focus, then disabled, each
// only when loaded; else the normal one.
Face ChooseFace(bool pressed, bool focused, bool disabled, bool hasPressed, bool hasFocus, bool hasDisabled);

}  // namespace navkeys
