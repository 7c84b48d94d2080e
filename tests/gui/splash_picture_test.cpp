// The splash as the screen shows it: the version text lies whole on the
// picture's card, and the window's outline cuts none of it off.
#include <gtest/gtest.h>

#include <string>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "app/Splash.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/ScreenPixels.h"
#include "widgets/ToolbarArt.h"

namespace {

bool SamePixel(const wxImage& a, const wxImage& b, int x, int y) {
    return a.GetRed(x, y) == b.GetRed(x, y) && a.GetGreen(x, y) == b.GetGreen(x, y) &&
           a.GetBlue(x, y) == b.GetBlue(x, y);
}

// The place of the version text (its measured size in the version font,
// 2 pixels above the picture's lower edge) holds only the card's colour in
// the plain picture: no frame, no transparent key beneath the text. On the
// screen the shown splash has every pixel of that place as its picture has
// it: the text whole, also its descenders and parentheses. The program's
// own text and a longer one, each in a splash of its own.
TEST(Splash, VersionTextShowsWholeOnTheCard) {
    const wxImage plain = SplashBitmap().ConvertToImage();
    const wxColour card(232, 244, 232);
    for (const std::string& version : {std::string(MEMORA_VERSION) + " (Dictionary edition)",
                                      std::string("12.345.6789 (Dictionary edition, gjpqy)")}) {
        SCOPED_TRACE(version);
        wxBitmap scratch(10, 10);
        wxMemoryDC measure(scratch);
        measure.SetFont(CStartSplash::VersionFont());
        const wxRect place =
            CStartSplash::VersionTextRect(plain.GetSize(), measure.GetTextExtent(wxString::FromUTF8(version)));
        measure.SelectObject(wxNullBitmap);
        ASSERT_TRUE(wxRect(plain.GetSize()).Contains(place));
        int notCard = 0;
        for (int y = place.GetTop(); y <= place.GetBottom(); ++y)
            for (int x = place.GetLeft(); x <= place.GetRight(); ++x)
                notCard += wxColour(plain.GetRed(x, y), plain.GetGreen(x, y), plain.GetBlue(x, y)) != card;
        EXPECT_EQ(notCard, 0) << "pixels of the text's place off the card";

        auto* splash = new CStartSplash;
        splash->ShowSplash(version);
        const wxImage picture = splash->Picture().ConvertToImage();
        int ink = 0;
        for (int y = place.GetTop(); y <= place.GetBottom(); ++y)
            for (int x = place.GetLeft(); x <= place.GetRight(); ++x) ink += !SamePixel(picture, plain, x, y);
        EXPECT_GT(ink, 20) << "the text is drawn into the picture";
        // The screen shows the place as the picture has it (waiting for the
        // window to be mapped and painted).
        int differing = -1;
        WaitFor(
            [&] {
                const wxImage screen = ScreenPixels(splash);
                if (!screen.IsOk() || screen.GetSize() != picture.GetSize()) return false;
                differing = 0;
                for (int y = place.GetTop(); y <= place.GetBottom(); ++y)
                    for (int x = place.GetLeft(); x <= place.GetRight(); ++x)
                        differing += !SamePixel(screen, picture, x, y);
                return differing == 0;
            },
            3000);
        EXPECT_EQ(differing, 0) << "pixels of the text's place not shown as the picture has them";
        splash->Destroy();
        Pump(50);
    }
}

}  // namespace
