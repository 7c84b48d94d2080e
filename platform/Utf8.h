#pragma once
#include <string>

// Whether the bytes are well-formed UTF-8: no stray continuation byte, no
// sequence cut short, no overlong form, no surrogate and nothing above
// U+10FFFF. Plain ASCII is well-formed.
bool IsValidUtf8(const std::string& text);
