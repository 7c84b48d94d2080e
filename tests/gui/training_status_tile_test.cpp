// The status tile of the Learn and Test windows writes the entry's test state
// on the entry's colour; on the dark colours of a mode the text must stay
// readable.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <cstdlib>

#include "training/gui/TrainingPanes.h"

namespace {

// Pixels inside the tile's frame that are near the colour (each channel
// within 60).
int PixelsNear(const wxBitmap& bitmap, const wxColour& colour) {
    wxImage image = bitmap.ConvertToImage();
    int count = 0;
    for (int y = 2; y < image.GetHeight() - 2; ++y)
        for (int x = 2; x < image.GetWidth() - 2; ++x)
            if (std::abs(image.GetRed(x, y) - colour.Red()) < 60 &&
                std::abs(image.GetGreen(x, y) - colour.Green()) < 60 &&
                std::abs(image.GetBlue(x, y) - colour.Blue()) < 60)
                ++count;
    return count;
}

TEST(StatusTileText, StandsOutOnDarkAndLightEntryColours) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "status tile");
    auto* tile = new CStatusTile(frame);
    tile->SetSize(240, 24);
    struct Case { uint32_t bgr; wxColour text; };
    const Case cases[] = {
        {0x000000, *wxWHITE},   // FailureCount and RefreshDate at the scale start
        {0x070C5A, *wxWHITE},   // SuccessRatio's dark end (dark red)
        {0xE7CEFF, *wxBLACK},   // FailureCount's light end
        {0xC8C8C8, *wxBLACK},   // untested grey
    };
    for (const Case& c : cases) {
        tile->SetStatus(c.bgr, "Tested 3 times, 2 failures");
        wxBitmap bitmap(240, 24, 24);
        {
            wxMemoryDC dc(bitmap);
            tile->Paint(dc);
        }
        EXPECT_GT(PixelsNear(bitmap, c.text), 20) << std::hex << c.bgr;
    }
    frame->Destroy();
}

}  // namespace
