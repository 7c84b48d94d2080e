#pragma once
// The main window's document tabs as the user sees them: where to click to
// bring a document to the front.
#include <wx/mdi.h>

#include "platform/gui/ToolkitCall.h"

// The screen point in the middle of the tab of a document's frame (the null
// point when the toolkit shows no such tab).
inline wxPoint DocumentTabCentre(wxMDIParentFrame* main, wxWindow* childFrame) {
    using GetTabLabel = void* (*)(void*, void*);
    using Translate = int (*)(void*, void*, int, int, int*, int*);
    using Extent = int (*)(void*);
    static auto tabLabel = FindToolkitFunction<GetTabLabel>("gtk_notebook_get_tab_label");
    static auto translate = FindToolkitFunction<Translate>("gtk_widget_translate_coordinates");
    static auto width = FindToolkitFunction<Extent>("gtk_widget_get_allocated_width");
    static auto height = FindToolkitFunction<Extent>("gtk_widget_get_allocated_height");
    wxWindow* tabs = main ? main->GetClientWindow() : nullptr;
    if (!tabLabel || !translate || !width || !height || !tabs || !childFrame) return wxPoint();
    void* label = tabLabel(tabs->GetHandle(), childFrame->GetHandle());
    int x = 0, y = 0;
    if (!label || !translate(label, tabs->GetHandle(), width(label) / 2, height(label) / 2, &x, &y))
        return wxPoint();
    return tabs->GetScreenPosition() + wxPoint(x, y);
}
