#pragma once
#include <string>

// A UTF-8 face cut to the 31 bytes a face keeps, between characters (a cut
// inside one would leave a face that no longer reads as UTF-8).
inline std::string CutFaceName(std::string face) {
    constexpr size_t kMaxFaceBytes = 31;
    if (face.size() <= kMaxFaceBytes) return face;
    size_t end = kMaxFaceBytes;
    while (end > 0 && (static_cast<unsigned char>(face[end]) & 0xC0) == 0x80) --end;
    face.resize(end);
    return face;
}
