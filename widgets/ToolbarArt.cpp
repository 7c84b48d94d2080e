/*
 * Draws the program's small pictures at run time: toolbar and menu images, application and
 * child-frame icons, language flags, column sort marks and the splash picture. Most are drawn on a
 * Canvas, which is a 24-bit bitmap cleared to a key colour that Done turns into a masked bitmap.
 * Letter centres bold text on a point. ToolImage tries the program's own pictures first, then the
 * theme's stock art, then the drawings of DrawnToolImage, and caches the result per id.
 * ChildIconIdForCodePage maps a code page to the id that ChildIcon draws.
 */
#include "widgets/ToolbarArt.h"

#include <algorithm>
#include <map>

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "widgets/Ids.h"
#include "widgets/Pictures.h"
#include "platform/gui/WxPlatform.h"

namespace {
// The transparent colour of the drawn pictures: the face colour of toolbars,
// so that smoothed edges blend into the bar instead of showing a fringe.
wxColour ToolMaskColour() {
    // A light grey is used when the system gives no valid face colour.
    wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return c.IsOk() ? c : wxColour(240, 240, 240);
}

// A canvas with a transparent background (the key colour).
struct Canvas {
    wxBitmap bmp;
    wxMemoryDC dc;
    wxColour key;
    explicit Canvas(int w = 16, int h = 16, wxColour keyColour = ToolMaskColour())
        : bmp(w, h, 24), key(keyColour) {
        // Clearing to the key colour means every pixel left undrawn becomes transparent once Done
        // builds the mask.
        dc.SelectObject(bmp);
        dc.SetBackground(wxBrush(key));
        dc.Clear();
    }
    wxBitmap Done() {
        // The bitmap is released from the memory DC first, so the mask is built from its finished
        // pixels; after Done, the canvas DC draws on nothing.
        dc.SelectObject(wxNullBitmap);
        bmp.SetMask(new wxMask(bmp, key));
        return bmp;
    }
};

// size is the text's height in pixels. The font is made bold at that height and then forced to
// exactly that pixel size. The text's extent is used to centre it on (x, y), and it is drawn with
// no background box.
void Letter(wxDC& dc, const wxString& text, const wxColour& colour, int size, int x, int y,
            int charset = 0) {
    FontSpec f;
    f.heightTenths = size * 10;
    f.weight = 700;
    f.charset = charset;
    wxFont font = MakeFont(f);
    SetFontPixelSize(font, wxSize(0, size));
    dc.SetFont(font);
    dc.SetTextForeground(colour);
    dc.SetBackgroundMode(wxTRANSPARENT);
    wxSize ext = dc.GetTextExtent(text);
    dc.DrawText(text, x - ext.x / 2, y - ext.y / 2);
}

// A card (white, dark frame) with a centred sign.
wxBitmap Card(const wxString& sign, const wxColour& colour, int charset = 0) {
    Canvas c;
    c.dc.SetPen(wxPen(wxColour(60, 60, 60)));
    c.dc.SetBrush(*wxWHITE_BRUSH);
    c.dc.DrawRectangle(1, 2, 14, 12);
    Letter(c.dc, sign, colour, 11, 8, 8, charset);
    return c.Done();
}

wxBitmap Book(const wxColour& cover, const wxString& sign, int charset = 0) {
    Canvas c;
    // The outline is a darker shade of the cover colour, and the white line at x 4 marks the
    // spine.
    c.dc.SetPen(wxPen(cover.ChangeLightness(60)));
    c.dc.SetBrush(wxBrush(cover));
    c.dc.DrawRectangle(2, 1, 12, 14);
    c.dc.SetPen(*wxWHITE_PEN);
    c.dc.DrawLine(4, 2, 4, 14);
    Letter(c.dc, sign, *wxWHITE, 10, 9, 8, charset);
    return c.Done();
}

wxBitmap Lessons(bool add) {
    Canvas c;
    c.dc.SetPen(wxPen(wxColour(70, 70, 70)));
    for (int i = 0; i < 3; ++i) {
        c.dc.SetBrush(wxBrush(wxColour(180 + i * 20, 200, 230)));
        c.dc.DrawRectangle(1, 1 + i * 4, 10, 4);
    }
    // A 2-pixel green plus means adding and a red minus means removing; both sit in the lower
    // right corner.
    c.dc.SetPen(wxPen(add ? wxColour(20, 140, 20) : wxColour(200, 30, 30), 2));
    c.dc.DrawLine(9, 12, 15, 12);
    if (add) c.dc.DrawLine(12, 9, 12, 15);
    return c.Done();
}

wxBitmap Options(bool all) {
    Canvas c;
    c.dc.SetPen(wxPen(wxColour(70, 70, 70)));
    c.dc.SetBrush(*wxWHITE_BRUSH);
    // With all set, a second sheet lies behind and to the right. The front sheet always gets blue
    // lines at y 6, 9 and 12.
    if (all) c.dc.DrawRectangle(4, 0, 11, 12);
    c.dc.DrawRectangle(1, 3, 11, 12);
    c.dc.SetPen(wxPen(wxColour(30, 90, 170)));
    for (int y = 6; y <= 12; y += 3) c.dc.DrawLine(3, y, 10, y);
    return c.Done();
}

wxBitmap Wand() {
    Canvas c;
    c.dc.SetPen(wxPen(wxColour(90, 60, 20), 2));
    c.dc.DrawLine(2, 14, 10, 6);
    c.dc.SetPen(wxPen(wxColour(230, 170, 0)));
    c.dc.DrawLine(12, 1, 12, 8);
    c.dc.DrawLine(9, 4, 15, 4);
    c.dc.DrawLine(10, 2, 14, 6);
    c.dc.DrawLine(14, 2, 10, 6);
    return c.Done();
}

wxBitmap Stock(const wxArtID& art) {
    return wxArtProvider::GetBitmap(art, wxART_TOOLBAR, wxSize(16, 16));
}
}  // namespace

wxBitmap DrawnToolImage(int id) {
    // The program's own commands have pictures of their own.
    if (const pic::Id own = ToolbarPictureId(toolbar::kMain, id); own != pic::None) return pic::Bitmap(own);
    switch (id) {
    case ids::FileSave: return pic::Bitmap(pic::Save);
    case ids::Cut: return pic::Bitmap(pic::Cut);
    case ids::Copy: return pic::Bitmap(pic::Copy);
    case ids::Paste: return pic::Bitmap(pic::Paste);
    case ids::Edit: return pic::Bitmap(pic::Edit);
    default: break;
    }
    // The remaining ids get pictures drawn here; an id without one gives wxNullBitmap.
    switch (id) {
    case ids::FileNew: return Card("+", wxColour(20, 140, 20));
    case ids::FileOpen: return Book(wxColour(200, 150, 40), "O");
    case ids::NewLesson: return Lessons(true);
    case ids::RemoveLesson: return Lessons(false);
    case ids::MoveLessonUp: return pic::Bitmap(pic::MoveUp);
    case ids::MoveLessonDown: return pic::Bitmap(pic::MoveDown);
    case ids::ImportFromFile: return Card(wxString::FromUTF8("\xE2\x86\x92"), wxColour(20, 140, 20));
    case ids::ExportToFile: return Card(wxString::FromUTF8("\xE2\x86\x90"), wxColour(200, 100, 0));
    case ids::FileOptions: return Options(false);
    case ids::PropagateFileOptions: return Options(true);
    case ids::ImportWizard: return Wand();
    default: return wxNullBitmap;
    }
}

wxBitmap ToolImage(int id) {
    // The cache keeps every result, invalid ones too, so each id is resolved only once; later
    // theme changes are not picked up.
    static std::map<int, wxBitmap> cache;
    auto it = cache.find(id);
    if (it != cache.end()) return it->second;
    wxBitmap b;
    if (const pic::Id own = ToolbarPictureId(toolbar::kMain, id); own != pic::None) b = pic::Bitmap(own);
    else switch (id) {
    case ids::FileNew: b = Stock(wxART_NEW); break;
    case ids::FileOpen: b = Stock(wxART_FILE_OPEN); break;
    case ids::FileSave: b = Stock(wxART_FILE_SAVE); break;
    case ids::Cut: b = Stock(wxART_CUT); break;
    case ids::Copy: b = Stock(wxART_COPY); break;
    case ids::Paste: b = Stock(wxART_PASTE); break;
    case ids::MoveLessonUp: b = Stock(wxART_GO_UP); break;
    case ids::MoveLessonDown: b = Stock(wxART_GO_DOWN); break;
    case ids::Edit: b = Stock(wxART_EDIT); break;
    default: break;
    }
    // An id with no stock mapping, or one the theme has no art for, falls back to the drawn
    // picture.
    if (!b.IsOk()) b = DrawnToolImage(id);
    cache[id] = b;
    return b;
}

// Example: 936 and 950 both give 8010, and any code page not listed gives 129.
int ChildIconIdForCodePage(int codePage) {
    switch (codePage) {
    case 932: return 8009;
    case 936:
    case 950: return 8010;
    case 949: return 8011;
    default: return 129;
    }
}

namespace {
wxIcon IconWithSign(int size, const wxColour& back, const wxString& sign, int charset) {
    Canvas c(size, size);
    c.dc.SetPen(wxPen(back.ChangeLightness(60)));
    c.dc.SetBrush(wxBrush(back));
    // Example at size 32: the rounded square spans 1 to 30 with corner radius 5, and the sign is
    // 21 pixels high, centred at (16, 16).
    c.dc.DrawRoundedRectangle(1, 1, size - 2, size - 2, size / 6);
    Letter(c.dc, sign, *wxWHITE, size * 2 / 3, size / 2, size / 2, charset);
    wxIcon icon;
    icon.CopyFromBitmap(c.Done());
    return icon;
}
}  // namespace

wxIcon AppIcon(int size) { return IconWithSign(size, wxColour(40, 110, 60), "M", 0); }

wxIcon ChildIcon(int iconId, int size) {
    switch (iconId) {
    case 8009: return IconWithSign(size, wxColour(170, 40, 40), wxString::FromUTF8("\xE6\x97\xA5"), 128);
    case 8010: return IconWithSign(size, wxColour(190, 120, 20), wxString::FromUTF8("\xE4\xB8\xAD"), 134);
    case 8011: return IconWithSign(size, wxColour(40, 70, 160), wxString::FromUTF8("\xED\x95\x9C"), 129);
    default: return IconWithSign(size, wxColour(40, 110, 60), "A", 0);
    }
}

wxBitmap LanguageFlag(int codePage, const wxSize& size, bool loudspeaker) {
    const int w = size.x, h = size.y;
    Canvas c(w, h);
    wxDC& dc = c.dc;
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The flag keeps a 3:2 shape inside the size and is centred vertically. Example at 16 x 16: fh
    // = min(16, 10) = 10, top = 3, r = max(2, 3) = 3.
    const int fh = std::min(h, w * 2 / 3), top = (h - fh) / 2;
    const int r = std::max(2, fh * 3 / 10);
    switch (codePage) {
    case 932:  // Japanese
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(0, top, w, fh);
        dc.SetBrush(wxBrush(wxColour(188, 0, 45)));
        dc.DrawCircle(w / 2, top + fh / 2, r);
        break;
    case 936:
    case 950:  // Chinese
        dc.SetBrush(wxBrush(wxColour(222, 41, 16)));
        dc.DrawRectangle(0, top, w, fh);
        dc.SetBrush(wxBrush(wxColour(255, 222, 0)));
        dc.DrawCircle(w / 4, top + fh / 3, std::max(1, r / 2 + 1));
        break;
    case 949:  // Korean
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(0, top, w, fh);
        dc.SetBrush(wxBrush(wxColour(205, 46, 58)));
        // Two halves of one circle: the arc from 0 to 180 degrees fills the upper half, and 180 to
        // 360 the lower.
        dc.DrawEllipticArc(w / 2 - r, top + fh / 2 - r, 2 * r, 2 * r, 0, 180);
        dc.SetBrush(wxBrush(wxColour(0, 71, 160)));
        dc.DrawEllipticArc(w / 2 - r, top + fh / 2 - r, 2 * r, 2 * r, 180, 360);
        break;
    default:  // a plain blue dot
        dc.SetBrush(wxBrush(wxColour(40, 90, 200)));
        dc.DrawCircle(w / 2, h / 2, std::max(2, std::min(w, h) / 4));
        break;
    }
    // Only the three drawn flags get a grey outline; the blue dot has none.
    if (codePage == 932 || codePage == 936 || codePage == 950 || codePage == 949) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(*wxGREY_PEN);
        dc.DrawRectangle(0, top, w, fh);
    }
    if (loudspeaker) {
        // The loudspeaker is an s-sized square set 1 pixel in from the lower right corner: a small
        // box, a cone and one sound line. At 16 x 16, s = 5 and it starts at (10, 10).
        const int s = std::max(4, h / 3), x = w - s - 1, y = h - s - 1;
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawRectangle(x, y + s / 3, s / 3 + 1, s / 3 + 1);
        const wxPoint cone[] = {{x + s / 3, y + s / 3}, {x + 2 * s / 3, y}, {x + 2 * s / 3, y + s}, {x + s / 3, y + 2 * s / 3}};
        dc.DrawPolygon(4, cone);
        dc.DrawLine(x + s - 1, y + 1, x + s - 1, y + s - 1);
    }
    return c.Done();
}

wxBitmap SortMarkBitmap(int iconId) {
    Canvas c;
    wxDC& dc = c.dc;
    const wxColour ink(70, 70, 70);
    dc.SetPen(wxPen(ink));
    dc.SetBrush(wxBrush(ink));
    switch (iconId) {
    case 156: {  // arrow down
        const wxPoint p[] = {{3, 5}, {13, 5}, {8, 11}};
        dc.DrawPolygon(3, p);
        break;
    }
    case 153: {  // arrow up
        const wxPoint p[] = {{3, 11}, {13, 11}, {8, 5}};
        dc.DrawPolygon(3, p);
        break;
    }
    case 154:  // bars getting longer from top to bottom
    case 155:  // bars getting shorter from top to bottom
        for (int i = 0; i < 4; ++i) {
            // The bars for 154 are 3, 6, 9 and 12 pixels long, and for 155 they are 12, 9, 6 and
            // 3. Each bar is 2 pixels high and they are spaced 3 apart.
            const int len = iconId == 154 ? 3 + 3 * i : 12 - 3 * i;
            dc.DrawRectangle(2, 2 + 3 * i, len, 2);
        }
        break;
    default: break;
    }
    return c.Done();
}

wxBitmap SplashBitmap() {
    const int w = 400, h = 240;
    // The key colour is next to the frame's colour: smoothed edges of the
    // outline stay dark green.
    Canvas c(w, h, wxColour(21, 71, 41));
    // A card with round upper corners on the transparent key colour; pixel
    // (0, 0) stays the key. Its lower edge is the picture's, so that the
    // version text (2 pixels above that edge) lies on the card.
    const wxColour frame(20, 70, 40);
    c.dc.SetPen(wxPen(frame, 3));
    c.dc.SetBrush(wxBrush(wxColour(232, 244, 232)));
    // The 40 extra pixels push the lower rounded corners below the picture. The 1-pixel line at h
    // - 1 then draws the frame along the cut edge.
    c.dc.DrawRoundedRectangle(6, 6, w - 12, h + 40, 40);
    c.dc.SetPen(wxPen(frame, 1));
    c.dc.DrawLine(5, h - 1, w - 5, h - 1);
    c.dc.SetBrush(wxBrush(wxColour(40, 110, 60)));
    c.dc.SetPen(*wxTRANSPARENT_PEN);
    c.dc.DrawRoundedRectangle(26, 26, 110, 110, 18);
    // The M is centred in the 110-pixel square, at 26 + 55 = 81.
    Letter(c.dc, "M", *wxWHITE, 80, 81, 81);
    Letter(c.dc, "Memora", wxColour(20, 70, 40), 48, 265, 70);
    Letter(c.dc, "vocabulary trainer", wxColour(60, 90, 70), 18, 265, 118);
    Letter(c.dc, wxString::FromUTF8("\xE8\xA8\x98\xE6\x86\xB6"), wxColour(170, 40, 40), 34, 200, 172, 128);
    return c.Done();
}
