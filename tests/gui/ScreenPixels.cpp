#include "tests/gui/ScreenPixels.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>
#include <wx/imagpng.h>

wxImage ScreenPixels(const wxRect& r) {
    const std::string path = "/tmp/memora-screen-pixels-" + std::to_string(::getpid()) + ".png";
    const std::string cmd = "import -window root -crop " + std::to_string(r.width) + "x" + std::to_string(r.height) +
                            "+" + std::to_string(r.x) + "+" + std::to_string(r.y) + " +repage '" + path +
                            "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return wxImage();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage image(path, wxBITMAP_TYPE_PNG);
    std::remove(path.c_str());
    return image;
}
