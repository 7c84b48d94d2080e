#include <string>

#include "platform/Utf8.h"
#include "platform/gui/WxPlatform.h"

namespace {
// The private-use characters a byte that is not UTF-8 (0x80-0xFF) travels as
// (the end of plane 16, which no encoding of a name gives).
constexpr char32_t kByteCharacters = 0x10FF00;
}  // namespace

wxString WxPath(const std::string& bytes) {
    if (IsValidUtf8(bytes)) return Wx(bytes);
    std::u32string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const size_t start = i;
        const long c = NextUtf8CodePoint(bytes, i);
        if (c < 0) {
            text.push_back(kByteCharacters + static_cast<unsigned char>(bytes[start]));
            i = start + 1;
        } else {
            text.push_back(char32_t(c));
        }
    }
    wxString out;
    for (char32_t c : text) out += wxUniChar(static_cast<wxUint32>(c));
    return out;
}

std::string PathBytes(const wxString& path) {
    std::string out;
    for (wxUniChar ch : path) {
        const char32_t c = ch.GetValue();
        if (c >= kByteCharacters + 0x80 && c <= kByteCharacters + 0xFF)
            out.push_back(char(c - kByteCharacters));
        else
            AppendUtf8(out, c);
    }
    return out;
}
