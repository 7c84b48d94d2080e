/*
 * Adds paint and focus handlers to each child window of a list. In an empty list the rows area is
 * cleared and, while focused, gets a dotted frame. A list with rows but no focused row gets row 0
 * focused when the rows area gets the focus.
 */
#include "widgets/ListFocusMark.h"

#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/pen.h>

void ShowListFocus(wxListCtrl* list) {
    if (!list) return;
    // The rows' area is a child window of the list (the header another).
    for (wxWindow* rows : list->GetChildren()) {
        rows->Bind(wxEVT_PAINT, [list, rows](wxPaintEvent& e) {
            if (list->GetItemCount() > 0) return e.Skip();
            wxPaintDC dc(rows);
            dc.SetBackground(wxBrush(list->GetBackgroundColour()));
            dc.Clear();
            // The background is cleared even without the focus, so the Refresh on KILL_FOCUS
            // removes the frame.
            if (!rows->HasFocus()) return;
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.SetPen(wxPen(list->GetForegroundColour(), 1, wxPENSTYLE_DOT));
            dc.DrawRectangle(wxRect(rows->GetClientSize()).Deflate(2));
        });
        rows->Bind(wxEVT_SET_FOCUS, [list, rows](wxFocusEvent& e) {
            e.Skip();
            if (list->GetItemCount() > 0 && list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED) == -1)
                list->SetItemState(0, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
            rows->Refresh();
        });
        rows->Bind(wxEVT_KILL_FOCUS, [rows](wxFocusEvent& e) {
            e.Skip();
            rows->Refresh();
        });
    }
}
