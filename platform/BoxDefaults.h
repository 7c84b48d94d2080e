#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Ui.h"

namespace ui {
// Added to YesNo or YesNoCancel: No is the default button (Enter answers
// No, and so does DefaultAnswer), for a question whose Yes loses text.
constexpr int DefaultNo = 0x200;
// The longest line of a box's text shown whole, in characters.
constexpr size_t kBoxLineLength = 100;
// The longest name, line, path or text a box quotes whole, in characters.
constexpr size_t kBoxQuoteLength = 200;
}  // namespace ui

// One line of a box's text as the box shows it: a line of up to
// ui::kBoxLineLength characters stays whole; a longer one is broken at blanks
// into lines of nearly equal length (at most that long where the words
// allow), joined by '\n'. UTF-8; characters count, not bytes.
std::string BreakBoxLine(const std::string& line);

// A name, line, path or text as a box quotes it: its first
// ui::kBoxQuoteLength characters (whole UTF-8 characters; a byte that starts
// no well-formed sequence counts as one), then "\u2026" when anything was
// left out. Every caller that puts outside text into a box's text calls this,
// so that no box grows past the screen.
std::string QuotedForBox(std::string_view text);
