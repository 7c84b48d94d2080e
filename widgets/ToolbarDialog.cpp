/*
 * Builds a dialog with an optional flat toolbar above its content, and finds where a toolbar
 * button sits on screen. SetupToolBar needs tools_ filled first; it creates the bar, stacks it
 * above the content sizer, then fits and centres the dialog. ToolbarToolScreenRect asks GTK for
 * the button's real placement when built for that toolkit. Otherwise it adds up tool and separator
 * widths starting from the bar's margin.
 */
#include "widgets/ToolbarDialog.h"

#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxPlatform.h"

CToolbarDialog::CToolbarDialog(wxWindow* parent, int id, const wxString& title, long style) {
    Create(parent, id, title, style);
}

bool CToolbarDialog::SetupToolBar(wxSizer* content) {
    auto* outer = new wxBoxSizer(wxVERTICAL);
    if (!tools_.empty()) {
        toolbar_ = new wxToolBar(this, kToolbarId, wxDefaultPosition, wxDefaultSize,
                                 wxTB_HORIZONTAL | wxTB_FLAT);
        for (auto& t : tools_) {
            if (t.id == 0) {
                toolbar_->AddSeparator();
                continue;
            }
            // A tool without a valid picture gets a blank 16 x 16 bitmap, so AddTool always
            // receives a bitmap.
            wxBitmap bmp = t.bitmap.IsOk() ? t.bitmap : wxBitmap(16, 16);
            toolbar_->AddTool(t.id, wxString(), bmp, Wx(t.tooltip), t.check ? wxITEM_CHECK : wxITEM_NORMAL);
        }
        // If the bar cannot be laid out, a modal dialog ends as cancelled and the caller gets
        // false; no sizer is set in that case.
        if (!toolbar_->Realize()) {
            if (IsModal()) EndModal(wxID_CANCEL);
            return false;
        }
        outer->Add(toolbar_, 0, wxEXPAND);
    }
    if (content) outer->Add(content, 1, wxEXPAND);
    SetSizerAndFit(outer);
    CentreOnParent();
    return true;
}

wxRect CToolbarDialog::ToolScreenRect(int wxId) const { return ToolbarToolScreenRect(toolbar_, wxId); }

// An empty rectangle means there is no bar or no tool with this id.
wxRect ToolbarToolScreenRect(wxToolBar* bar, int wxId) {
    if (!bar) return wxRect();
    const int pos = bar->GetToolPos(wxId);
    if (pos < 0) return wxRect();
#ifdef __WXGTK__
    // The toolkit places each button (and separator) itself: ask it where.
    // The bar's own widget holds the toolkit's tool bar (as its only child).
    using NthItem = void* (*)(void*, int);
    using Translate = int (*)(void*, void*, int, int, int*, int*);
    using Extent = int (*)(void*);
    using TypeOf = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    using Child = void* (*)(void*);
    // The GTK functions are looked up once by name; if any is missing, the computed layout below
    // is used.
    static auto nthItem = FindToolkitFunction<NthItem>("gtk_toolbar_get_nth_item");
    static auto translate = FindToolkitFunction<Translate>("gtk_widget_translate_coordinates");
    static auto widthOf = FindToolkitFunction<Extent>("gtk_widget_get_allocated_width");
    static auto heightOf = FindToolkitFunction<Extent>("gtk_widget_get_allocated_height");
    static auto toolbarType = FindToolkitFunction<TypeOf>("gtk_toolbar_get_type");
    static auto binType = FindToolkitFunction<TypeOf>("gtk_bin_get_type");
    static auto isA = FindToolkitFunction<IsA>("g_type_check_instance_is_a");
    static auto childOf = FindToolkitFunction<Child>("gtk_bin_get_child");
    void* toolbar = bar->GetHandle();
    // If the handle is a bin widget rather than a toolbar, its child is used; anything still not a
    // toolbar is dropped.
    if (toolbar && toolbarType && binType && isA && childOf && !isA(toolbar, toolbarType()))
        toolbar = isA(toolbar, binType()) ? childOf(toolbar) : nullptr;
    if (toolbar && toolbarType && isA && !isA(toolbar, toolbarType())) toolbar = nullptr;
    if (nthItem && translate && widthOf && heightOf && toolbar) {
        if (void* item = nthItem(toolbar, pos)) {
            int x = 0, y = 0;
            if (translate(item, bar->GetHandle(), 0, 0, &x, &y))
                return wxRect(bar->ClientToScreen(wxPoint(x, y)), wxSize(widthOf(item), heightOf(item)));
        }
    }
#endif
    // Elsewhere: the buttons and separators laid out one after the other.
    int x = bar->GetMargins().x;
    // Example: margin 4, tool width 16, packing 2, separation 8. For pos 2, after one tool and one
    // separator, x = 4 + 18 + 8 = 30.
    for (int i = 0; i < pos; ++i) {
        const wxToolBarToolBase* tool = bar->GetToolByPos(i);
        x += tool && tool->IsSeparator() ? bar->GetToolSeparation() : bar->GetToolSize().x + bar->GetToolPacking();
    }
    return wxRect(bar->ClientToScreen(wxPoint(x, 0)), wxSize(bar->GetToolSize().x, bar->GetToolSize().y));
}
