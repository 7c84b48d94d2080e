#pragma once
// The pixels the X server shows in a rectangle of the screen (screen
// coordinates), as the user sees them: windows of other programs and the
// window manager's frames included.
#include <wx/gdicmn.h>
#include <wx/image.h>

wxImage ScreenPixels(const wxRect& rect);
