#pragma once

class wxWindow;

// A window's key table and the text field that has the keyboard focus: while
// a text field has the focus, the keys it edits with reach it (as in every
// field), never the window's commands. A language-aware field (CStrategyEdit,
// or the native control inside one) takes every key of its own table (the
// clipboard keys Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Insert, Shift+Insert and
// Shift+Delete, and F5 to F9); any other text entry takes the clipboard keys.
// focus: the window that has the keyboard focus (null: none); flags are
// wxACCEL_* bits.
bool FocusedFieldTakesKey(wxWindow* focus, int flags, int keyCode);
