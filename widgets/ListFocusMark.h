#pragma once

class wxListCtrl;

// Makes a list of rows (wxListCtrl) show that it has the keys: with rows it
// draws the toolkit's focus around its current row, so the first row becomes
// the current one when the list gets the keys without one; empty, it draws
// a dotted frame of its own inside its rows' area. Every list that is a Tab
// stop calls it once after its creation.
void ShowListFocus(wxListCtrl* list);
