/*
 * Draws the arrow-button faces of the training windows pixel by pixel and hands out their window
 * and options icons. ArrowFace parses a resource-style name into a direction, state and size.
 * ShapeOf turns the direction into an inside test for pixel centres, and DrawFace paints each
 * pixel as key colour, rim or shaded face from that test. The icons come from the pictures module
 * by number.
 */
#include "widgets/TrainingArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <wx/icon.h>
#include <wx/image.h>

#include "widgets/Pictures.h"

namespace {

struct Pt {
    double x, y;
};

// Even-odd ray casting: each polygon edge that straddles the row y and lies right of x flips the
// answer. Horizontal edges fail the straddle test, so the division never sees a zero height.
bool InPolygon(const std::vector<Pt>& poly, double x, double y) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Pt& a = poly[i];
        const Pt& b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

enum class Dir { Right, Left, Up, Down, Centre };
enum class State { Normal, Pressed, Focus, Disabled };

// The button's outline in a w x h box (pixel centres inside count).
std::function<bool(double, double)> ShapeOf(Dir dir, int w, int h) {
    // W and H are the last pixel indexes; the vertices sit one pixel in from them, so the
    // outermost pixels keep the key colour.
    const double W = w - 1, H = h - 1;
    switch (dir) {
    case Dir::Right:
    case Dir::Left: {
        // A tall arrow: a short shaft and a head as high as the button.
        const double neck = W * 0.42, top = H * 0.34, bottom = H * 0.66;
        // For R at 29 x 65: W = 28 and H = 64, so neck = 11.76, top = 21.76, bottom = 42.24, and
        // the tip is at (27, 32).
        std::vector<Pt> p = {{1, top}, {neck, top}, {neck, 1}, {W - 1, H / 2}, {neck, H - 1}, {neck, bottom},
                             {1, bottom}};
        if (dir == Dir::Left)
            for (Pt& q : p) q.x = W - q.x;
        return [p](double x, double y) { return InPolygon(p, x, y); };
    }
    case Dir::Up:
    case Dir::Down: {
        // A wide arrow: the head over the full width, a broad shaft below.
        const double neck = H * 0.58, left = W * 0.3, right = W * 0.7;
        std::vector<Pt> p = {{W / 2, 1}, {W - 1, neck}, {right, neck}, {right, H - 1}, {left, H - 1},
                             {left, neck}, {1, neck}};
        if (dir == Dir::Down)
            for (Pt& q : p) q.y = H - q.y;
        return [p](double x, double y) { return InPolygon(p, x, y); };
    }
    case Dir::Centre:
    default: {
        // The radii are one pixel short of half the box, keeping the ellipse off the border.
        const double cx = W / 2, cy = H / 2, rx = W / 2 - 1, ry = H / 2 - 1;
        return [=](double x, double y) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            return dx * dx + dy * dy <= 1.0;
        };
    }
    }
}

// For example, 176 * 1.35 = 237.6 gives 238, and a product above 255 clamps to 255.
unsigned char Scale(int v, double f) { return (unsigned char)std::clamp(int(std::lround(v * f)), 0, 255); }

wxBitmap DrawFace(Dir dir, State state, int w, int h) {
    const wxColour key = ArrowFaceKey();
    wxImage img(w, h);
    const auto shape = ShapeOf(dir, w, h);
    // Pressed: the face sinks one pixel towards the lower right.
    const int shift = state == State::Pressed ? 1 : 0;
    // Off-image coordinates count as outside, so shape pixels at the border become rim. The shift
    // samples the shape one pixel up-left, which draws it one pixel lower-right.
    auto inside = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return false;
        return shape(x - shift + 0.5, y - shift + 0.5);
    };
    const bool centre = dir == Dir::Centre;
    wxColour base = centre ? wxColour(46, 150, 64) : wxColour(64, 108, 176);
    wxColour rim = centre ? wxColour(20, 80, 30) : wxColour(28, 48, 96);
    if (state == State::Disabled) {
        base = wxColour(168, 168, 168);
        rim = wxColour(128, 128, 128);
    }
    const wxColour focusRim(232, 142, 0);
    const int rimWidth = state == State::Focus ? 2 : 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!inside(x, y)) {
                img.SetRGB(x, y, key.Red(), key.Green(), key.Blue());
                continue;
            }
            bool edge = false;
            // A pixel is rim when any of its four neighbours up to rimWidth away is outside, so
            // focus gives a two-pixel orange rim.
            for (int d = 1; d <= rimWidth && !edge; ++d)
                edge = !inside(x - d, y) || !inside(x + d, y) || !inside(x, y - d) || !inside(x, y + d);
            if (edge) {
                const wxColour& c = state == State::Focus ? focusRim : rim;
                img.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
                continue;
            }
            // Lit from the top; a pressed face is darker and lit from below.
            const double t = double(y) / std::max(1, h - 1);
            double f = state == State::Pressed ? 0.72 + 0.2 * t : 1.35 - 0.45 * t;
            if (state == State::Disabled) f = 1.05 - 0.1 * t;
            img.SetRGB(x, y, Scale(base.Red(), f), Scale(base.Green(), f), Scale(base.Blue(), f));
        }
    return wxBitmap(img);
}

}  // namespace

wxColour ArrowFaceKey() { return wxColour(222, 214, 189); }

wxBitmap ArrowFace(const std::string& name) {
    static const std::string prefix = "IDB_ARR_";
    if (name.compare(0, prefix.size(), prefix) != 0) return wxNullBitmap;
    std::string rest = name.substr(prefix.size());
    bool large = false;
    // "UU_B" keeps its first two letters as "UU", with large set.
    if (rest.size() == 4 && rest.compare(2, 2, "_B") == 0) {
        large = true;
        rest.resize(2);
    }
    if (rest.size() != 2) return wxNullBitmap;
    Dir dir;
    // U, C and D keep this width of 42; only R and L replace both sizes.
    int w = 42, h = 19;
    switch (rest[0]) {
    case 'R': dir = Dir::Right, w = 29, h = 65; break;
    case 'L': dir = Dir::Left, w = 29, h = 65; break;
    case 'U': dir = Dir::Up, h = large ? 29 : 19; break;
    case 'C': dir = Dir::Centre, h = large ? 41 : 32; break;
    case 'D': dir = Dir::Down, h = 19; break;
    default: return wxNullBitmap;
    }
    // Only put back and more come in the large set.
    if (large && dir != Dir::Up && dir != Dir::Centre) return wxNullBitmap;
    State state;
    switch (rest[1]) {
    case 'U': state = State::Normal; break;
    case 'D': state = State::Pressed; break;
    case 'F': state = State::Focus; break;
    case 'X': state = State::Disabled; break;
    default: return wxNullBitmap;
    }
    return DrawFace(dir, state, w, h);
}

wxIconBundle TrainingWindowIcons(int iconId) {
    pic::Id id = pic::None;
    switch (iconId) {
    case 143: id = pic::TestWindow; break;
    case 144: id = pic::LearnWindow; break;
    case 171: id = pic::MatchWindow; break;
    default: return wxIconBundle();
    }
    wxIconBundle bundle;
    // Both the 16 and the 32 pixel icon go into the bundle, so the toolkit can choose by size.
    for (int size : {16, 32}) bundle.AddIcon(pic::Icon(id, size));
    return bundle;
}

wxBitmap OptionsPageIcon() { return pic::Bitmap(pic::AppearancePage, 32); }
