#include "platform/gui/WxDesktop.h"
#include "platform/BoxDefaults.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include <wx/cmndata.h>
#include <wx/fontdlg.h>
#include <wx/process.h>
#include <wx/utils.h>

#include "platform/FaceName.h"
#include "platform/Services.h"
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

namespace {
// xdg-open runs on its own; when it ends without showing the page (no
// browser for the desktop to use, say) the user is told which page it was.
class BrowserLaunch : public wxProcess {
public:
    explicit BrowserLaunch(std::string url) : url_(std::move(url)) {}
    void OnTerminate(int, int status) override {
        if (status != 0) WxShell::ReportNotShown(url_, status);
        delete this;
    }

private:
    std::string url_;
};
}  // namespace

std::string WxShell::NotShownText(const std::string& url, int status) {
    // A local page is named by its file.
    std::string page = url;
    if (page.rfind("file://", 0) == 0) {
        std::string path;
        for (size_t i = 7; i < page.size(); ++i) {
            if (page[i] == '%' && i + 2 < page.size() && std::isxdigit((unsigned char)page[i + 1]) &&
                std::isxdigit((unsigned char)page[i + 2])) {
                path += char(std::stoi(page.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                path += page[i];
            }
        }
        page = path;
    }
    std::string text = "The page\n\n" + QuotedForBox(page) + "\n\ncould not be shown: the desktop found no program to show it";
    if (status > 0) text += " (xdg-open ended with status " + std::to_string(status) + ")";
    return text + ".";
}

void WxShell::ReportNotShown(const std::string& url, int status) {
    GetUi().MessageBox(NotShownText(url, status), "Memora", ui::OK, ui::Warning);
}

bool WxShell::OpenUrl(const std::string& url) {
    if (url.empty()) return false;
    const std::string address = Normalize(url);
    auto* launch = new BrowserLaunch(url);
    const char* argv[] = {"xdg-open", address.c_str(), nullptr};
    if (wxExecute(argv, wxEXEC_ASYNC, launch) > 0) return true;
    delete launch;
    // No xdg-open: the toolkit's own way, and a box when that fails too.
    if (wxLaunchDefaultBrowser(Wx(address))) return true;
    ReportNotShown(url, 0);
    return false;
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
    const std::string face = CutFaceName(Utf8(chosen.GetFaceName().AfterLast(',')));
    double points = std::clamp(chosen.GetFractionalPointSize(), double(minPoints), double(maxPoints));
    font.face = face;
    font.heightTenths = int(std::lround(points * 10));
    font.weight = chosen.GetNumericWeight() >= 600 ? 700 : 400;
    font.italic = chosen.GetStyle() != wxFONTSTYLE_NORMAL;
    return true;
}
