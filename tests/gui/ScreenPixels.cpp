#include "tests/gui/ScreenPixels.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>
#include <wx/imagpng.h>
#include <wx/window.h>

#include "platform/gui/ToolkitCall.h"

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

wxImage SyncedScreenPixels(const wxRect& r) {
    using Root = void* (*)();
    using FromWindow = void* (*)(void*, int, int, int, int);
    using Bytes = unsigned char* (*)(const void*);
    using Number = int (*)(const void*);
    using Sync = void (*)(void*);
    using Display = void* (*)();
    static auto root = FindToolkitFunction<Root>("gdk_get_default_root_window");
    static auto fromWindow = FindToolkitFunction<FromWindow>("gdk_pixbuf_get_from_window");
    static auto pixels = FindToolkitFunction<Bytes>("gdk_pixbuf_get_pixels");
    static auto rowstride = FindToolkitFunction<Number>("gdk_pixbuf_get_rowstride");
    static auto channels = FindToolkitFunction<Number>("gdk_pixbuf_get_n_channels");
    static auto unref = FindToolkitFunction<void (*)(void*)>("g_object_unref");
    static auto display = FindToolkitFunction<Display>("gdk_display_get_default");
    static auto sync = FindToolkitFunction<Sync>("gdk_display_sync");
    if (!root || !fromWindow || !pixels || !rowstride || !channels || !unref || !display || !sync) return wxImage();
    sync(display());
    void* pixbuf = fromWindow(root(), r.x, r.y, r.width, r.height);
    if (!pixbuf) return wxImage();
    wxImage image(r.width, r.height);
    const unsigned char* data = pixels(pixbuf);
    const int stride = rowstride(pixbuf), n = channels(pixbuf);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const unsigned char* p = data + y * stride + x * n;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    unref(pixbuf);
    return image;
}

wxImage ScreenPixels(wxWindow* w) {
    return SyncedScreenPixels(wxRect(w->ClientToScreen(wxPoint(0, 0)), w->GetClientSize()));
}
