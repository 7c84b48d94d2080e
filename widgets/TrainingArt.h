#pragma once
#include <string>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/iconbndl.h>

// Pictures of the training windows. The arrow faces are drawn here pixel by
// pixel: their transparent parts must carry the key colour exactly, which a
// smoothed drawing would not.

// The faces of the arrow buttons by name: "IDB_ARR_" + direction + state
// (+ "_B" for the large set of Test and Match). Directions: R put right,
// L put left (29 x 65), U put back (42 x 19; large 42 x 29), C more
// (42 x 32; large 42 x 41), D down (42 x 19, no large set). States: U normal,
// D pressed, F focus, X disabled. Everything outside the button's shape has
// the transparent colour ArrowFaceKey(). An unknown name gives an invalid
// bitmap.
wxBitmap ArrowFace(const std::string& name);
// RGB(222, 214, 189), the navigation buttons' transparent colour.
wxColour ArrowFaceKey();

// Window icons by resource number, from the program's pictures
// (widgets/Pictures): 143 Test, 144 Learn, 171 Match (16 and 32 pixels). An
// unknown number gives an empty bundle.
wxIconBundle TrainingWindowIcons(int iconId);
// Icon 6026 of the Test and Learn options pages (32 x 32).
wxBitmap OptionsPageIcon();
