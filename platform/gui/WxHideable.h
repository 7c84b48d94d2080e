#pragma once
#include "platform/WindowHider.h"

class wxWindow;

// The hideable view of a real window, for CWindowHider. There is one object
// per window (the hider table counts by this object), so every hider of a
// window shares one count. When the window is destroyed the object stays and
// answers "no window", so a hider that outlives its window shows nothing.
IHideable* HideableOf(wxWindow* window);
