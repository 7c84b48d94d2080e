#include "platform/gui/WxMenuText.h"
#include "platform/gui/ToolkitCall.h"

#include <string>

#include <wx/menuitem.h>

#ifdef __WXGTK__
#endif

namespace {
#ifdef __WXGTK__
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
