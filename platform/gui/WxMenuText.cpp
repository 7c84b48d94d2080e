#include "platform/gui/WxMenuText.h"
#include "platform/gui/ToolkitCall.h"

#include <string>
#include <vector>

#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/menuitem.h>
#include <wx/settings.h>
#include <wx/window.h>

#ifdef __WXGTK__
#endif

namespace {
#ifdef __WXGTK__
std::string Escaped(const wxString& text);

// The few calls into the toolkit under wx that wx does not wrap, looked up in
// the running process (wx has loaded the toolkit): a build needs no toolkit
// headers for them.
struct LabelCalls {
    void* (*binGetChild)(void*) = nullptr;
    unsigned long (*labelGetType)() = nullptr;
    int (*isA)(void*, unsigned long) = nullptr;
    void (*setMarkup)(void*, const char*) = nullptr;
    const char* (*getLabel)(void*) = nullptr;
    int (*getUseMarkup)(void*) = nullptr;
    bool ok = false;
};

const LabelCalls& Calls() {
    static const LabelCalls calls = [] {
        LabelCalls c;
        c.binGetChild = FindToolkitFunction<void* (*)(void*)>("gtk_bin_get_child");
        c.labelGetType = FindToolkitFunction<unsigned long (*)()>("gtk_label_get_type");
        c.isA = FindToolkitFunction<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
        c.setMarkup = FindToolkitFunction<void (*)(void*, const char*)>("gtk_label_set_markup");
        c.getLabel = FindToolkitFunction<const char* (*)(void*)>("gtk_label_get_label");
        c.getUseMarkup = FindToolkitFunction<int (*)(void*)>("gtk_label_get_use_markup");
        c.ok = c.binGetChild && c.labelGetType && c.isA && c.setMarkup && c.getLabel && c.getUseMarkup;
        return c;
    }();
    return calls;
}

// The label widget of a menu item, or null.
void* LabelOf(const wxMenuItem* item) {
    const LabelCalls& c = Calls();
    if (!c.ok || !item) return nullptr;
    void* widget = item->GetMenuItem();
    void* child = widget ? c.binGetChild(widget) : nullptr;
    return child && c.isA(child, c.labelGetType()) ? child : nullptr;
}

// The width in pixels of a text as the label draws it (in its own font,
// bold when asked); -1 where the toolkit's calls are missing.
int LabelTextWidth(void* label, const wxString& text, bool bold) {
    static auto create = FindToolkitFunction<void* (*)(void*, const char*)>("gtk_widget_create_pango_layout");
    static auto setMarkup = FindToolkitFunction<void (*)(void*, const char*, int)>("pango_layout_set_markup");
    static auto setText = FindToolkitFunction<void (*)(void*, const char*, int)>("pango_layout_set_text");
    static auto size = FindToolkitFunction<void (*)(void*, int*, int*)>("pango_layout_get_pixel_size");
    static auto unref = FindToolkitFunction<void (*)(void*)>("g_object_unref");
    if (!label || !create || !setMarkup || !setText || !size || !unref) return -1;
    void* layout = create(label, nullptr);
    if (!layout) return -1;
    if (bold)
        setMarkup(layout, ("<b>" + Escaped(text) + "</b>").c_str(), -1);
    else
        setText(layout, text.utf8_str().data(), -1);
    int w = 0, h = 0;
    size(layout, &w, &h);
    unref(layout);
    return w;
}

std::string Escaped(const wxString& text) {
    std::string out;
    for (char c : std::string(text.utf8_str())) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}
#endif
}  // namespace

bool ShowMenuItemBold(wxMenuItem* item) {
#ifdef __WXGTK__
    if (void* label = LabelOf(item)) {
        // The item's text as shown (without the mnemonic marks wx reads).
        Calls().setMarkup(label, ("<b>" + Escaped(item->GetItemLabelText()) + "</b>").c_str());
        return true;
    }
#else
    (void)item;
#endif
    return false;
}

bool IsMenuItemBold(const wxMenuItem* item) {
#ifdef __WXGTK__
    if (void* label = LabelOf(item)) {
        const char* text = Calls().getLabel(label);
        return Calls().getUseMarkup(label) && text && std::string(text).rfind("<b>", 0) == 0;
    }
#else
    (void)item;
#endif
    return false;
}

wxString NameAsLabel(const wxString& name) {
    wxString s = name;
    s.Replace("&", "&&");
    return s;
}

wxString NameAsLabel(const std::string& name) {
    wxString s = wxString::FromUTF8(name.c_str(), name.size());
    if (s.empty() && !name.empty()) s = wxString(name.c_str(), wxConvISO8859_1, name.size());
    return NameAsLabel(s);
}

int MenuTextWidthLimit(const wxPoint& onScreen) {
    const int index = wxDisplay::GetFromPoint(onScreen);
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
    return area.width * 2 / 3;
}

int MenuTextWidthLimit(const wxWindow* window) {
    const int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
    return area.width * 2 / 3;
}

bool FitMenuItemLabel(wxMenuItem* item, int maxWidth, bool bold) {
    if (!item || item->IsSeparator()) return false;
    const wxString label = item->GetItemLabel();
    // Where a cut may fall: after each character, a mnemonic mark and the
    // character it marks counted as one.
    std::vector<size_t> ends;
    for (size_t i = 0; i < label.length();) {
        i += (label[i] == '&' && i + 1 < label.length()) ? 2 : 1;
        ends.push_back(i);
    }
    void* widget = nullptr;
#ifdef __WXGTK__
    widget = LabelOf(item);
#endif
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    if (bold) font.MakeBold();
    auto width = [&](const wxString& markedUp) {
        const wxString shown = wxMenuItem::GetLabelText(markedUp);
#ifdef __WXGTK__
        if (const int w = LabelTextWidth(widget, shown, bold); w >= 0) return w;
#endif
        wxScreenDC dc;
        dc.SetFont(font);
        return dc.GetTextExtent(shown).x;
    };
    if (ends.empty() || width(label) <= maxWidth) return false;
    // The most characters whose start, with the ellipsis, fits (at least none).
    const wxString ellipsis = wxString::FromUTF8("\u2026");
    size_t lo = 0, hi = ends.size() - 1;  // lo fits (or is 0); hi + 1 does not
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (width(label.Left(ends[mid - 1]) + ellipsis) <= maxWidth)
            lo = mid;
        else
            hi = mid - 1;
    }
    wxString cut = (lo ? label.Left(ends[lo - 1]) : wxString());
    // A cut text ends in one ellipsis, not one after another.
    while (cut.EndsWith(ellipsis) || cut.EndsWith(" ")) cut.RemoveLast();
    item->SetItemLabel(cut + ellipsis);
    return true;
}
