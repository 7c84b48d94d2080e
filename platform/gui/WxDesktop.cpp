#include "platform/gui/WxDesktop.h"

#include <algorithm>
#include <cmath>

#include <wx/cmndata.h>
#include <wx/fontdlg.h>
#include <wx/utils.h>

#include "platform/gui/WxPlatform.h"

std::string WxShell::Normalize(const std::string& url) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
            c == '{' || c == '|' || c == '}') {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

bool WxShell::OpenUrl(const std::string& url) {
    if (url.empty()) return false;
    return wxLaunchDefaultBrowser(Wx(Normalize(url)));
}

bool WxFontDialog::ChooseFont(FontSpec& font, int minPoints, int maxPoints) {
    wxFontData data;
    data.SetInitialFont(MakeFont(font));
    data.SetRange(minPoints, maxPoints);
    data.EnableEffects(false);
    wxFontDialog dialog(nullptr, data);
    if (dialog.ShowModal() != wxID_OK) return false;
    wxFont chosen = dialog.GetFontData().GetChosenFont();
    if (!chosen.IsOk()) return false;
    // The script's face: the last of a list (a font for pinyin carries a Latin
    // face in front of its Chinese one).
    std::string face = Utf8(chosen.GetFaceName().AfterLast(','));
    if (face.size() > 31) face.resize(31);
    double points = std::clamp(chosen.GetFractionalPointSize(), double(minPoints), double(maxPoints));
    font.face = face;
    font.heightTenths = int(std::lround(points * 10));
    font.weight = chosen.GetNumericWeight() >= 600 ? 700 : 400;
    font.italic = chosen.GetStyle() != wxFONTSTYLE_NORMAL;
    return true;
}
