#pragma once
#include <wx/bitmap.h>
#include <wx/icon.h>

// Images of the toolbars and menus (16 x 16, by command id). Stock art where
// the desktop theme has a fitting picture, small drawn pictures otherwise.
// Returns an invalid bitmap for commands without a picture.
wxBitmap ToolImage(int commandId);
// The drawn picture only (tests and the screenshot check use it).
wxBitmap DrawnToolImage(int commandId);


// The application icon (resource 128) and the child-frame icons by the code
// page of the document's first attribute (8009 Japanese, 8010 Chinese,
// 8011 Korean, 129 other), drawn at the size asked for (32: the window's
// icon; 16: the document tab's picture).
int ChildIconIdForCodePage(int codePage);
wxIcon AppIcon(int size = 32);
wxIcon ChildIcon(int iconId, int size = 32);

// The flag of a language with its own script, by code page (932 Japanese,
// 936 and 950 Chinese, 949 Korean), any other code page a plain blue dot;
// with a small loudspeaker in the lower right corner when asked.
wxBitmap LanguageFlag(int codePage, const wxSize& size, bool loudspeaker = false);

// The sort marks of a column header (16 x 16): 156 arrow down, 153 arrow up,
// 154 bars getting longer downwards, 155 bars getting shorter downwards.
wxBitmap SortMarkBitmap(int iconId);

// The splash picture (bitmap 156): its pixel (0, 0) carries the transparent
// key colour.
wxBitmap SplashBitmap();
