#pragma once
// What the window manager offers for a top-level window, read from the X
// server as a desktop panel or pager reads it.
#include <string>

class wxWindow;

// The frame the window manager draws around the window
// (_NET_FRAME_EXTENTS: "left right top bottom" in pixels); "" when it draws
// none because it does not manage the window.
std::string FrameExtents(wxWindow* topLevel);

// Whether the window manager stacks upper above lower (both managed top-level
// windows; _NET_CLIENT_LIST_STACKING).
bool StackedAbove(wxWindow* upper, wxWindow* lower);

// The X window of a top-level window (0: not realized).
unsigned long XWindowOf(wxWindow* topLevel);

// The window the window manager marks active (_NET_ACTIVE_WINDOW; 0: none).
unsigned long ActiveXWindow();

// Asks the window manager to activate the window, as a task bar does.
void AskToActivate(unsigned long window);
