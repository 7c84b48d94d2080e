#pragma once
// The pixels the X server shows in a rectangle of the screen (screen
// coordinates), as the user sees them: windows of other programs and the
// window manager's frames included.
#include <wx/gdicmn.h>
#include <wx/image.h>

class wxWindow;

// Read by a screenshot program of its own (a second X client).
wxImage ScreenPixels(const wxRect& rect);

// Read through the toolkit's own connection once the X server has carried
// out everything this program sent before (so its latest painting is in).
// Empty where the toolkit's functions are missing.
wxImage SyncedScreenPixels(const wxRect& rect);

// What the screen shows of a window's client area, read as
// SyncedScreenPixels reads it.
wxImage ScreenPixels(wxWindow* w);
