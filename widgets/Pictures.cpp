/*
 * Makes the program's toolbar and menu pictures. Each picture id maps to the body of a 16 x 16 SVG
 * drawing, optionally with a text sign laid over a box in it; Draw renders this at the asked pixel
 * size, and pic::Bitmap caches the result per id and size. ToolbarPictureId maps a toolbar and one
 * of its commands to a picture id, falling back to the program's command pictures, and
 * ToolbarPicture adds the main window's toolbars through ToolImage. ShowToolbarPictures puts the
 * pictures onto menu items, and ShowPicturesInMenus asks GTK, when its functions are found, to
 * show menu pictures.
 */
#include "widgets/Pictures.h"


#include <map>
#include <memory>
#include <string>
#include <utility>

#include <wx/bmpbndl.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/menu.h>

#include "commands/CommandIds.h"
#include "platform/gui/WxPlatform.h"
#include "widgets/Ids.h"
#include "widgets/ToolbarArt.h"
#include "platform/gui/ToolkitCall.h"

namespace {
// A sign written over the drawing (kana and kanji have no paths of their
// own): its text, colour and box in the 16-unit square.
struct Glyph {
    // Not owned; every sign in DrawingOf is a string literal. Null means the drawing has no sign,
    // and Draw then skips DrawGlyph.
    const char* text = nullptr;  // UTF-8
    wxColour colour;
    // The sign's box in the drawing's 16-unit coordinates, scaled by size / 16 when drawn; the
    // default box is the whole square. At size 32, a box of 0.5, 0.5, 11, 11 becomes 1, 1, 22, 22
    // pixels.
    double x = 0, y = 0, w = 16, h = 16;
};

struct Drawing {
    // Implicit from a body alone, so a case in DrawingOf can return {svg} or {svg, {glyph}}. The
    // default null body tells Draw there is no picture.
    Drawing(const char* body = nullptr, Glyph sign = {}) : svg(body), glyph(sign) {}
    // Not owned: it points to a literal or to a function-static string of DrawingOf, both of which
    // outlive every Drawing returned.
    const char* svg;  // the body of a 16 x 16 SVG
    Glyph glyph;
};

// Reusable fragments: several serve as whole pictures and are also joined with others into the
// combined bodies in DrawingOf.
const char kMagnifier[] =
    R"(<circle cx="6.5" cy="6.5" r="4.6" fill="#e8f0fb" stroke="#2a64b4" stroke-width="1.8"/>)"
    R"(<path d="M10 10 L14.6 14.6" stroke="#333" stroke-width="2.4" stroke-linecap="round"/>)";
const char kCard[] = R"(<rect x="0.5" y="0.5" width="12" height="12" rx="1.5" fill="#fff" stroke="#666"/>)";
const char kFunnel[] = R"(<path d="M0.8 1.5 H10.2 L6.8 6 V11.5 L4.2 13 V6 Z" fill="#2a64b4" stroke="#1c4480"/>)";
const char kKey[] = R"(<rect x="1" y="1" width="14" height="14" rx="3" fill="#f4f4f4" stroke="#555"/>)"
                    R"(<rect x="2.5" y="2" width="11" height="10.5" rx="2" fill="#fff"/>)";
const char kGreenPlus[] = R"(<circle cx="12" cy="12" r="3.9" fill="#2a8c3c"/>)"
                          R"(<path d="M12 9.7 V14.3 M9.7 12 H14.3" stroke="#fff" stroke-width="1.7"/>)";
const char kRedMinus[] = R"(<circle cx="12" cy="12" r="3.9" fill="#b42828"/>)"
                         R"(<path d="M9.7 12 H14.3" stroke="#fff" stroke-width="1.7"/>)";
const char kInfo[] = R"(<circle cx="8" cy="8" r="7" fill="#2a64b4"/>)"
                     R"(<rect x="7" y="6.8" width="2" height="5.6" fill="#fff"/><circle cx="8" cy="4.4" r="1.2" fill="#fff"/>)";
const char kGear[] =
    R"(<path d="M15.1 6.8 L15.1 9.2 L13.1 9.0 L12.3 10.9 L13.9 12.2 L12.2 13.9 L10.9 12.3 L9.0 13.1 L9.2 15.1 L6.8 15.1 )"
    R"(L7.0 13.1 L5.1 12.3 L3.8 13.9 L2.1 12.2 L3.7 10.9 L2.9 9.0 L0.9 9.2 L0.9 6.8 L2.9 7.0 L3.7 5.1 L2.1 3.8 L3.8 2.1 )"
    R"(L5.1 3.7 L7.0 2.9 L6.8 0.9 L9.2 0.9 L9.0 2.9 L10.9 3.7 L12.2 2.1 L13.9 3.8 L12.3 5.1 L13.1 7.0 Z" fill="#7a7a7a" )"
    R"(stroke="#4a4a4a" stroke-width="0.6"/><circle cx="8" cy="8" r="2.3" fill="#fff" stroke="#4a4a4a" stroke-width="0.6"/>)";
// Only the path data of a star, not an element; DrawingOf wraps it in a path element twice, with
// different fill and stroke.
const char kStar[] = "M8.0 1.6 L9.7 6.3 L14.7 6.4 L10.8 9.5 L12.1 14.3 L8.0 11.5 L3.9 14.3 L5.2 9.5 L1.3 6.4 L6.3 6.3 Z";
const char kTable[] = R"(<rect x="1.5" y="2.5" width="13" height="11" fill="#fff" stroke="#555"/>)"
                      R"(<rect x="1.5" y="2.5" width="13" height="3" fill="#c9d8ee" stroke="#555"/>)"
                      R"(<path d="M1.5 9.5 H14.5 M6.5 2.5 V13.5" stroke="#888"/>)";
const char kPencil[] = R"(<path d="M5 15 L5.8 11.8 L13 4.6 L15.4 7 L8.2 14.2 Z" fill="#f0c040" stroke="#7a5a1e" stroke-width="0.8"/>)"
                       R"(<path d="M5 15 L5.8 11.8 L8.2 14.2 Z" fill="#333"/>)";
const char kClipboard[] = R"(<rect x="2" y="2.5" width="10" height="12.5" rx="1" fill="#d9b26b" stroke="#7a5a1e"/>)"
                          R"(<rect x="4" y="4.5" width="6" height="8.5" fill="#fff"/>)"
                          R"(<rect x="4.5" y="1" width="5" height="3" rx="1" fill="#777"/>)";
const char kPage[] = R"(<path d="M2.5 1.5 H9.5 L12.5 4.5 V14.5 H2.5 Z" fill="#fff" stroke="#555"/>)"
                     R"(<path d="M4.5 6 H10.5 M4.5 8.5 H10.5 M4.5 11 H8.5" stroke="#999"/>)";
const char kStack[] = R"(<rect x="0.5" y="6.5" width="10" height="7" fill="#fdf6d8" stroke="#666"/>)"
                      R"(<rect x="1.5" y="4.5" width="10" height="7" fill="#fdf6d8" stroke="#666"/>)"
                      R"(<rect x="2.5" y="2.5" width="10" height="7" fill="#fdf6d8" stroke="#666"/>)";

// Builds three 3.6-wide bars 4.6 apart, at x 1.5, 6.1 and 10.7. Bar number filled (1 to 3) is blue
// and the others white; any other value leaves all three white. std::to_string writes x with six
// decimals, as 6.100000, which SVG reads as a plain number.
std::string Columns(int filled) {
    std::string s;
    for (int i = 0; i < 3; ++i) {
        const double x = 1.5 + i * 4.6;
        s += "<rect x=\"" + std::to_string(x) + "\" y=\"2.5\" width=\"3.6\" height=\"11\" fill=\"" +
             (i + 1 == filled ? "#2a64b4" : "#fff") + "\" stroke=\"#555\"/>";
    }
    return s;
}

// Sign colours used by the glyphs in DrawingOf.
const wxColour kRed(170, 35, 35), kBlue(35, 85, 165), kDark(45, 45, 45), kRose(160, 40, 80);

// Returns the drawing for a picture id, or an empty Drawing with a null body for None and for ids
// without a case.
Drawing DrawingOf(pic::Id id) {
    using namespace pic;
    // Combined bodies are function statics, built once on the first call and kept for the
    // program's life, so the c_str pointers in a returned Drawing stay valid. dictionaryWindow,
    // built from dictionary, is declared after it and so is initialized after it.
    static const std::string col1 = Columns(1), col2 = Columns(2), col3 = Columns(3);
    static const std::string kanjiInfo = std::string(kCard) +
        R"(<circle cx="12" cy="12" r="3.9" fill="#2a64b4"/><rect x="11.3" y="11.2" width="1.4" height="3.2" fill="#fff"/>)"
        R"(<circle cx="12" cy="9.8" r="0.8" fill="#fff"/>)";
    static const std::string selectKanji = std::string(kCard) +
        R"(<circle cx="11.3" cy="11.3" r="2.9" fill="#e8f0fb" fill-opacity="0.6" stroke="#2a64b4" stroke-width="1.4"/>)"
        R"(<path d="M13.4 13.4 L15.4 15.4" stroke="#333" stroke-width="1.8" stroke-linecap="round"/>)";
    static const std::string textpad = std::string(
        R"(<rect x="2" y="2" width="12" height="13.5" rx="1" fill="#fffbe6" stroke="#666"/>)"
        R"(<path d="M5 0.8 V3.5 M8 0.8 V3.5 M11 0.8 V3.5" stroke="#555" stroke-width="1.2"/>)");
    static const std::string addToStack = std::string(kStack) + kGreenPlus;
    static const std::string analyze =
        R"(<path d="M1 2.5 H11 M1 5.5 H7 M1 8.5 H5 M1 11.5 H4" stroke="#777" stroke-width="1.3"/>)"
        R"(<circle cx="10" cy="9.5" r="3.5" fill="#e8f0fb" stroke="#2a64b4" stroke-width="1.5"/>)"
        R"(<path d="M12.5 12 L15.2 14.7" stroke="#333" stroke-width="2" stroke-linecap="round"/>)";
    static const std::string autoPaste = std::string(kClipboard) +
        R"(<path d="M15.2 10.5 A3 3 0 1 1 14.2 8.2" fill="none" stroke="#2a8c3c" stroke-width="1.5"/>)"
        R"(<path d="M15.6 6.2 V9.2 H12.6 Z" fill="#2a8c3c"/>)";
    static const std::string showAll = std::string(
        R"(<path d="M0.8 1.5 H10.2 L6.8 6 V11.5 L4.2 13 V6 Z" fill="none" stroke="#2a64b4" stroke-width="1.2"/>)"
        R"(<path d="M10 8 H15.5 M10 11 H15.5 M10 14 H15.5" stroke="#555" stroke-width="1.5"/>)");
    static const std::string romaji = std::string(kKey) +
        R"(<path d="M4.8 11.5 L8 3.5 L11.2 11.5 M6.2 8.6 H9.8" fill="none" stroke="#333" stroke-width="1.6"/>)";
    static const std::string convert =
        R"(<path d="M3 10 V13 H7.5" fill="none" stroke="#2a64b4" stroke-width="1.4"/><path d="M7 11 L9.5 13 L7 15 Z" fill="#2a64b4"/>)";
    static const std::string topmost =
        R"(<path d="M9.5 1 L15 6.5 L13 7 L10 10 L10.5 13.2 L2.8 5.5 L6 6 L9 3 Z" fill="#c83c3c" stroke="#7a1e1e" stroke-width="0.8"/>)"
        R"(<path d="M6 10 L1.2 14.8" stroke="#555" stroke-width="1.6" stroke-linecap="round"/>)";
    // A name field: its text selected, the caret after it.
    static const std::string rename =
        R"(<rect x="0.5" y="3.5" width="15" height="9" fill="#fff" stroke="#555"/>)"
        R"(<rect x="2" y="5.5" width="8" height="5" fill="#3874d8"/>)"
        R"(<path d="M3.5 8 H8.5" stroke="#fff" stroke-width="1.2"/>)"
        R"(<path d="M12.5 1.5 V14.5 M11 1.5 H14 M11 14.5 H14" stroke="#222" stroke-width="1.1"/>)";
    // Both star pictures wrap kStar's path data and differ only in fill and stroke.
    static const std::string common = std::string("<path d=\"") + kStar + R"(" fill="#f2b01e" stroke="#a06d00"/>)";
    static const std::string uncommon = std::string("<path d=\"") + kStar + R"(" fill="#fff" stroke="#888"/>)";
    static const std::string dictionary =
        R"(<rect x="2" y="1" width="12" height="14" rx="1" fill="#a02828" stroke="#6e1414"/>)"
        R"(<path d="M4.3 1.5 V14.5" stroke="#e8b0b0" stroke-width="0.9"/>)";
    static const std::string copy =
        R"(<path d="M1.5 1.5 H8 L10 3.5 V11.5 H1.5 Z" fill="#fff" stroke="#777"/>)"
        R"(<path d="M5.5 4.5 H12 L14.5 7 V15 H5.5 Z" fill="#fff" stroke="#2a64b4"/>)"
        R"(<path d="M7.5 8.5 H12.5 M7.5 11 H12.5" stroke="#8aa8d8"/>)";
    static const std::string cut =
        R"(<path d="M5.6 10 L11.5 1.2 M10.4 10 L4.5 1.2" stroke="#666" stroke-width="1.5"/>)"
        R"(<circle cx="4" cy="12" r="2.4" fill="none" stroke="#b42828" stroke-width="1.5"/>)"
        R"(<circle cx="12" cy="12" r="2.4" fill="none" stroke="#b42828" stroke-width="1.5"/>)";
    static const std::string paste = std::string(kClipboard) +
        R"(<path d="M7.5 6.5 H12.5 L14.5 8.5 V15.2 H7.5 Z" fill="#fff" stroke="#2a64b4"/>)";
    static const std::string print =
        R"(<rect x="4.5" y="1.5" width="7" height="4.5" fill="#fff" stroke="#555"/>)"
        R"(<rect x="1" y="5.5" width="14" height="6.5" rx="1.2" fill="#9a9a9a" stroke="#555"/>)"
        R"(<rect x="4.5" y="9.5" width="7" height="5.5" fill="#fff" stroke="#555"/>)"
        R"(<circle cx="12.8" cy="7.6" r="0.8" fill="#3c3"/>)";
    static const std::string save =
        R"(<path d="M1.5 1.5 H12.5 L14.5 3.5 V14.5 H1.5 Z" fill="#2a64b4" stroke="#1c4480"/>)"
        R"(<rect x="4" y="2" width="7.5" height="4.5" fill="#fff"/><rect x="4" y="9.5" width="8" height="5" fill="#dde"/>)";
    static const std::string undo =
        R"(<path d="M4 6 H10 A4 4 0 0 1 10 14 H6" fill="none" stroke="#2a64b4" stroke-width="2"/>)"
        R"(<path d="M0.8 6 L5 2.2 V9.8 Z" fill="#2a64b4"/>)";
    static const std::string insert =
        R"(<path d="M1 2.5 H11 M1 6 H11 M1 9.5 H6" stroke="#888" stroke-width="1.6"/>)" + std::string(kGreenPlus);
    static const std::string remove =
        R"(<path d="M1 2.5 H11 M1 6 H11 M1 9.5 H6" stroke="#888" stroke-width="1.6"/>)" + std::string(kRedMinus);
    static const std::string duplicates =
        R"(<rect x="0.5" y="1.5" width="8" height="10" rx="1" fill="#fdf6d8" stroke="#666"/>)"
        R"(<rect x="7.5" y="4.5" width="8" height="10" rx="1" fill="#fdf6d8" stroke="#666"/>)"
        R"(<path d="M9.5 8.3 H13.5 M9.5 10.8 H13.5" stroke="#b42828" stroke-width="1.4"/>)";
    static const std::string moveUp = R"(<path d="M8 1.5 L14.5 8.5 H10.5 V14.5 H5.5 V8.5 H1.5 Z" fill="#2a8c3c" stroke="#1b5e27"/>)";
    static const std::string moveDown = R"(<path d="M8 14.5 L14.5 7.5 H10.5 V1.5 H5.5 V7.5 H1.5 Z" fill="#2a8c3c" stroke="#1b5e27"/>)";
    static const std::string definedOrder =
        R"(<path d="M7 3 H15 M7 8 H15 M7 13 H15" stroke="#555" stroke-width="1.6"/>)"
        R"(<path d="M3 1.5 V12" stroke="#2a64b4" stroke-width="2"/><path d="M0.4 10.5 L3 14.8 L5.6 10.5 Z" fill="#2a64b4"/>)";
    static const std::string options =
        R"(<path d="M1.5 3.5 H14.5 M1.5 8 H14.5 M1.5 12.5 H14.5" stroke="#777" stroke-width="1.2"/>)"
        R"(<rect x="3.5" y="1.5" width="3" height="4" rx="0.8" fill="#2a64b4"/>)"
        R"(<rect x="9.5" y="6" width="3" height="4" rx="0.8" fill="#2a64b4"/>)"
        R"(<rect x="5.5" y="10.5" width="3" height="4" rx="0.8" fill="#2a64b4"/>)";
    static const std::string clear =
        R"(<path d="M1.5 10 L8 3.5 L13.5 9 L9 13.5 H5 Z" fill="#f4a0b0" stroke="#7a3040"/>)"
        R"(<path d="M4.5 7 L10.5 13" stroke="#7a3040"/><path d="M6 14.5 H15" stroke="#555"/>)";
    static const std::string selectAll =
        R"(<rect x="1.5" y="1.5" width="13" height="13" fill="#dbe7f7" stroke="#2a64b4" stroke-dasharray="2,1.5"/>)"
        R"(<path d="M4 5 H12 M4 8 H12 M4 11 H9" stroke="#555" stroke-width="1.2"/>)";
    static const std::string learn =
        R"(<path d="M8 4 C6 2.6 3 2.6 0.8 3.3 V13.6 C3 12.9 6 12.9 8 14.2 Z" fill="#fff" stroke="#2a8c3c"/>)"
        R"(<path d="M8 4 C10 2.6 13 2.6 15.2 3.3 V13.6 C13 12.9 10 12.9 8 14.2 Z" fill="#e4f3e7" stroke="#2a8c3c"/>)"
        R"(<path d="M2.5 6 C4 5.5 5.5 5.5 6.5 6.2 M2.5 8.5 C4 8 5.5 8 6.5 8.7 M9.5 6.2 C10.5 5.5 12 5.5 13.5 6 )"
        R"(M9.5 8.7 C10.5 8 12 8 13.5 8.5" fill="none" stroke="#8a8" stroke-width="0.9"/>)";
    static const std::string test =
        R"(<rect x="1" y="2.5" width="14" height="11" rx="1.5" fill="#fff" stroke="#2a64b4"/>)"
        R"(<path d="M6.1 6.4 A1.95 1.95 0 1 1 8.7 8.2 C8.1 8.5 8 9 8 10" fill="none" stroke="#2a64b4" stroke-width="1.6"/>)"
        R"(<circle cx="8" cy="11.8" r="0.95" fill="#2a64b4"/>)";
    static const std::string match =
        R"(<rect x="0.5" y="0.5" width="7" height="6" rx="1" fill="#fdf6d8" stroke="#666"/>)"
        R"(<rect x="8.5" y="9.5" width="7" height="6" rx="1" fill="#fdf6d8" stroke="#666"/>)"
        R"(<path d="M6 6 L10 10" stroke="#b42828" stroke-width="1.8"/>)"
        R"(<circle cx="6" cy="6" r="1.3" fill="#b42828"/><circle cx="10" cy="10" r="1.3" fill="#b42828"/>)";
    static const std::string shuffle =
        R"(<path d="M1 4.5 H5 L10 11.5 H12.5 M1 11.5 H5 L10 4.5 H12.5" fill="none" stroke="#2a64b4" stroke-width="1.8"/>)"
        R"(<path d="M12 1.5 L15.5 4.5 L12 7.5 Z M12 8.5 L15.5 11.5 L12 14.5 Z" fill="#2a64b4"/>)";
    static const std::string skills =
        R"(<rect x="0.5" y="1" width="6" height="5" rx="0.8" fill="#2a64b4"/><rect x="9.5" y="10" width="6" height="5" rx="0.8" fill="#2a8c3c"/>)"
        R"(<path d="M3.5 6.5 V12.5 H8" fill="none" stroke="#555" stroke-width="1.5"/><path d="M7.5 10 L10 12.5 L7.5 15 Z" fill="#555"/>)";
    static const std::string startDirectly =
        R"(<rect x="1.5" y="1.5" width="13" height="3" fill="#fdf6d8" stroke="#666"/>)"
        R"(<rect x="1.5" y="6.5" width="13" height="3" fill="#fdf6d8" stroke="#666"/>)"
        R"(<rect x="1.5" y="11.5" width="13" height="3" fill="#fdf6d8" stroke="#666"/>)";
    static const std::string startGradually =
        R"(<rect x="1.5" y="1.5" width="4" height="3" fill="#fdf6d8" stroke="#666"/>)"
        R"(<rect x="1.5" y="6.5" width="8" height="3" fill="#fdf6d8" stroke="#666"/>)"
        R"(<rect x="1.5" y="11.5" width="13" height="3" fill="#fdf6d8" stroke="#666"/>)";
    static const std::string known =
        R"(<path d="M1.8 8.5 L6 12.7 L14.2 3.5" fill="none" stroke="#2a8c3c" stroke-width="2.8" stroke-linecap="round" stroke-linejoin="round"/>)";
    static const std::string unknown =
        R"(<path d="M3 3 L13 13 M13 3 L3 13" stroke="#b42828" stroke-width="2.8" stroke-linecap="round"/>)";
    static const std::string putBack =
        R"(<path d="M1.5 9.5 V14.5 H14.5 V9.5" fill="none" stroke="#666" stroke-width="1.4"/>)"
        R"(<path d="M4 2 H9 A3 3 0 0 1 9 8 H6.5" fill="none" stroke="#2a64b4" stroke-width="1.8"/>)"
        R"(<path d="M7 5.3 L3.8 8 L7 10.7 Z" fill="#2a64b4"/>)";
    static const std::string resolve =
        R"(<path d="M0.8 8 C4 2.8 12 2.8 15.2 8 C12 13.2 4 13.2 0.8 8 Z" fill="#fff" stroke="#555"/>)"
        R"(<circle cx="8" cy="8" r="2.8" fill="#2a64b4"/><circle cx="8" cy="8" r="1.1" fill="#111"/>)";
    static const std::string editWindow = std::string(kTable) + kPencil;
    static const std::string wizardSource = std::string(kPage) +
        R"(<path d="M8 11.5 H13.5" stroke="#2a8c3c" stroke-width="2"/><path d="M12.5 8.5 L16 11.5 L12.5 14.5 Z" fill="#2a8c3c"/>)";
    static const std::string wizardAttributes =
        R"(<rect x="0.5" y="1.5" width="5" height="13" fill="#fff" stroke="#555"/>)"
        R"(<rect x="10.5" y="1.5" width="5" height="13" fill="#c9d8ee" stroke="#555"/>)"
        R"(<path d="M5.5 4.5 L10.5 8 M5.5 8 L10.5 4.5 M5.5 11.5 L10.5 11.5" stroke="#2a64b4" stroke-width="1.2"/>)";
    static const std::string wizardPreview = std::string(kTable) +
        R"(<circle cx="11.5" cy="11.5" r="2.8" fill="#e8f0fb" stroke="#2a64b4" stroke-width="1.4"/>)";
    // A line of text cut into tokens.
    static const std::string wizardTokens =
        R"(<rect x="0.5" y="5.5" width="4" height="5" fill="#fdf6d8" stroke="#666"/>)"
        R"(<rect x="6" y="5.5" width="4" height="5" fill="#fdf6d8" stroke="#666"/>)"
        R"(<rect x="11.5" y="5.5" width="4" height="5" fill="#fdf6d8" stroke="#666"/>)"
        R"(<path d="M5.25 2 V14 M10.75 2 V14" stroke="#b42828" stroke-width="1.2" stroke-dasharray="2,1"/>)";
    // Tokens led to the attributes of an entry.
    static const std::string wizardMapping =
        R"(<rect x="0.5" y="1.5" width="4" height="4" fill="#fdf6d8" stroke="#666"/>)"
        R"(<rect x="0.5" y="10.5" width="4" height="4" fill="#fdf6d8" stroke="#666"/>)"
        R"(<rect x="10.5" y="1.5" width="5" height="13" rx="1" fill="#c9d8ee" stroke="#2a64b4"/>)"
        R"(<path d="M4.5 3.5 H8.5 M4.5 12.5 H8.5" stroke="#2a8c3c" stroke-width="1.4"/>)"
        R"(<path d="M8 1.5 L10.5 3.5 L8 5.5 Z M8 10.5 L10.5 12.5 L8 14.5 Z" fill="#2a8c3c"/>)";
    static const std::string dictionaryWindow = dictionary +
        R"(<circle cx="11" cy="11" r="3.2" fill="#e8f0fb" stroke="#2a64b4" stroke-width="1.4"/>)"
        R"(<path d="M13.3 13.3 L15.4 15.4" stroke="#333" stroke-width="1.8" stroke-linecap="round"/>)";

    // A card whose attributes appear one after the other: steps 1, 2, 3.
    static const std::string appearancePage =
        R"(<rect x="0.5" y="0.5" width="15" height="15" rx="1.5" fill="#fff" stroke="#2a64b4"/>)"
        R"(<rect x="1.5" y="1.5" width="13" height="3" fill="#c9d8ee"/>)"
        R"(<circle cx="3.5" cy="7" r="1.3" fill="#2a8c3c"/><path d="M6 7 H14" stroke="#2a8c3c" stroke-width="1.4"/>)"
        R"(<circle cx="3.5" cy="10" r="1.3" fill="#2a64b4"/><path d="M6 10 H12" stroke="#2a64b4" stroke-width="1.4"/>)"
        R"(<circle cx="3.5" cy="13" r="1.3" fill="#b06028"/><path d="M6 13 H10" stroke="#b06028" stroke-width="1.4"/>)";

    const char* kKanji = "\xE5\xAD\x97";  // the character for "letter"
    switch (id) {
    case Query: return {kMagnifier};
    case Analyze: return {analyze.c_str()};
    // The sign fills the card's upper left (the card spans 0.5 to 12.5), leaving the circle drawn
    // around 12, 12 uncovered.
    case KanjiInfo: return {kanjiInfo.c_str(), {kKanji, kRed, 0.5, 0.5, 11, 11}};
    case SelectKanji: return {selectKanji.c_str(), {kKanji, kRed, 0.5, 0.5, 11, 11}};
    // The only body written in place rather than in a constant, since no other case uses it.
    case SameRadical:
        return {R"(<rect x="0.5" y="0.5" width="15" height="15" rx="1.5" fill="#fff" stroke="#666"/>)"
                R"(<rect x="1.5" y="1.5" width="6.5" height="13" fill="#f8d2d2"/>)",
                {"\xE9\x83\xA8", kDark, 0.5, 0.5, 15, 15}};
    case Textpad: return {textpad.c_str(), {"\xE3\x81\x82", kDark, 2.5, 3, 11, 12}};
    case AddToStack: return {addToStack.c_str()};
    case AutoPaste: return {autoPaste.c_str()};
    // The sign sits to the right of the funnel, in a box from 7 to 16 across.
    case OnlyKanji: return {kFunnel, {"\xE6\xBC\xA2", kDark, 7, 5.5, 9, 10.5}};
    case ShowAll: return {showAll.c_str()};
    // Both kana keys use kKey as their body and differ only in sign and colour.
    case Hiragana: return {kKey, {"\xE3\x81\x82", kRose, 2.5, 1.5, 11, 11}};
    case Katakana: return {kKey, {"\xE3\x82\xA2", kBlue, 2.5, 1.5, 11, 11}};
    case Romaji: return {romaji.c_str()};
    case ConvertToKanji:
        // The sign takes the upper 9 units of the square, above the arrow drawn between y 10 and
        // 15.
        return {convert.c_str(), {"\xE3\x81\x8B\xE2\x80\x89\xE5\xAD\x97", kRed, 0, 0, 16, 9}};
    case Setup: return {kGear};
    case Topmost: return {topmost.c_str()};
    case Common: return {common.c_str()};
    case Uncommon: return {uncommon.c_str()};
    // A white sign on the dark book; its box starts at 4.5, to the right of the line drawn at x
    // 4.3.
    case Dictionary: return {dictionary.c_str(), {"\xE8\xBE\x9E", *wxWHITE, 4.5, 2, 10, 12}};
    case Copy: return {copy.c_str()};
    case Cut: return {cut.c_str()};
    case Paste: return {paste.c_str()};
    case Print: return {print.c_str()};
    case Save: return {save.c_str()};
    case Undo: return {undo.c_str()};
    case Edit: return {kPencil};
    case Insert: return {insert.c_str()};
    case Remove: return {remove.c_str()};
    case Search: return {kMagnifier};
    case FindDuplicates: return {duplicates.c_str()};
    case MoveUp: return {moveUp.c_str()};
    case MoveDown: return {moveDown.c_str()};
    case DefinedOrder: return {definedOrder.c_str()};
    case Options: return {options.c_str()};
    case QuickInfo: return {kInfo};
    case Clear: return {clear.c_str()};
    case SelectAll: return {selectAll.c_str()};
    case Rename: return {rename.c_str()};
    case Learn: return {learn.c_str()};
    case Test: return {test.c_str()};
    case Match: return {match.c_str()};
    case Shuffle: return {shuffle.c_str()};
    case Skills: return {skills.c_str()};
    case Detailed: return {kTable};
    case StartDirectly: return {startDirectly.c_str()};
    case StartGradually: return {startGradually.c_str()};
    case Column1: return {col1.c_str()};
    case Column2: return {col2.c_str()};
    case Column3: return {col3.c_str()};
    case Known: return {known.c_str()};
    case Unknown: return {unknown.c_str()};
    case PutBack: return {putBack.c_str()};
    case Resolve: return {resolve.c_str()};
    case EditWindow: return {editWindow.c_str()};
    case WizardSource: return {wizardSource.c_str()};
    case WizardAttributes: return {wizardAttributes.c_str()};
    case WizardPreview: return {wizardPreview.c_str()};
    case WizardTokens: return {wizardTokens.c_str()};
    case WizardMapping: return {wizardMapping.c_str()};
    // The same sign as Dictionary's, in a smaller box shifted up and left, clear of the magnifier
    // drawn around 11, 11.
    case DictionaryWindow: return {dictionaryWindow.c_str(), {"\xE8\xBE\x9E", *wxWHITE, 3.5, 1, 9, 10}};
    // The window ids reuse the body and sign of their command ids, so they look the same but are
    // cached as separate ids.
    case KanjiInfoWindow: return {kanjiInfo.c_str(), {kKanji, kRed, 0.5, 0.5, 11, 11}};
    case KanjiSelectionWindow: return {selectKanji.c_str(), {kKanji, kRed, 0.5, 0.5, 11, 11}};
    case TextpadWindow: return {textpad.c_str(), {"\xE3\x81\x82", kDark, 2.5, 3, 11, 12}};
    case TestWindow: return {test.c_str()};
    case LearnWindow: return {learn.c_str()};
    case MatchWindow: return {match.c_str()};
    case AppearancePage: return {appearancePage.c_str()};
    // An id without a case gets the empty Drawing, and Draw then returns wxNullBitmap.
    default: return {};
    }
}

// Writes the sign into the box, as large as the box allows.
void DrawGlyph(wxImage& image, const Glyph& g, int size) {
    // The context draws into the image, and wxWidgets copies the drawing back into the image only
    // when the context is destroyed. That happens when gc leaves scope at the end of this
    // function, before Draw converts the image.
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
    if (!gc) return;
    // Pixels per drawing unit: size 16 gives 1, size 24 gives 1.5.
    const double scale = size / 16.0;
    // The sign is stored as UTF-8 bytes and converted here for the toolkit.
    const wxString text = wxString::FromUTF8(g.text);
    FontSpec spec;
    spec.weight = 700;
    spec.charset = 128;  // a Japanese face
    wxFont font = MakeFont(spec);
    double w = 0, h = 0;
    // Starts at the box height in pixels, rounded, and shrinks the font one pixel at a time until
    // the text fits the box width within half a pixel and its height within one and a half. At
    // size 16 with a box 11 high, the first try is 11 pixels. The font never goes below 5 pixels,
    // and the loop never runs when the box is 4 pixels high or less.
    int pixels = int(g.h * scale + 0.5);
    for (; pixels > 4; --pixels) {
        SetFontPixelSize(font, wxSize(0, pixels));
        gc->SetFont(font, g.colour);
        gc->GetTextExtent(text, &w, &h);
        if (w <= g.w * scale + 0.5 && h <= g.h * scale + 1.5) break;
    }
    // Set and measured again so that w and h match the font in every case, including when the loop
    // never ran and the font kept MakeFont's size.
    gc->SetFont(font, g.colour);
    gc->GetTextExtent(text, &w, &h);
    // Centres the text in the box. At size 16, with box x 0.5, w 11 and text 10 pixels wide, x is
    // 0.5 + (11 - 10) / 2 = 1. Text wider than the box starts to its left.
    gc->DrawText(text, g.x * scale + (g.w * scale - w) / 2, g.y * scale + (g.h * scale - h) / 2);
}

// Wraps the body in an svg element whose viewBox is the 16-unit square, so one body renders at any
// size.
wxBitmap Draw(pic::Id id, int size) {
    const Drawing d = DrawingOf(id);
    if (!d.svg) return wxNullBitmap;
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">" +
                            std::string(d.svg) + "</svg>";
    // The bundle is made at 16 x 16, and GetBitmap asks for size x size: at 16 that is one pixel
    // per unit, at 32 two.
    wxBitmap drawing = wxBitmapBundle::FromSVG(svg.c_str(), wxSize(16, 16)).GetBitmap(wxSize(size, size));
    // A failed render gives wxNullBitmap, which pic::Bitmap then caches like any other result.
    if (!drawing.IsOk()) return wxNullBitmap;
    // Through an image: the bitmap is then size pixels at scale 1 wherever
    // it is drawn.
    wxImage image = drawing.ConvertToImage();
    // InitAlpha may only be called on an image without alpha, hence the check; the glyph is then
    // drawn into an image with an alpha channel.
    if (!image.HasAlpha()) image.InitAlpha();
    // The sign is drawn over the finished drawing.
    if (d.glyph.text) DrawGlyph(image, d.glyph, size);
    return wxBitmap(image);
}

// Program commands (the main window's numbers) that have a picture of their own.
pic::Id ProgramCommandPicture(int command) {
    using namespace pic;
    // A main-window id and the lesson menu's command for the same action give the same picture.
    // Commands without a case give None, which sends ToolbarPicture on to its own fallback.
    switch (command) {
    case ids::Learn:
    case lessonmenucmd::kLearn: return Learn;
    case ids::Test:
    case lessonmenucmd::kTest: return Test;
    case ids::Match:
    case lessonmenucmd::kMatch: return Match;
    case ids::Shuffle: return Shuffle;
    case ids::Dictionary: return Dictionary;
    case ids::SelectKanji: return SelectKanji;
    case ids::Textpad: return Textpad;
    case stackmenucmd::kInsertFromDictionary: return Dictionary;
    case lessonmenucmd::kRename: return Rename;
    default: return None;
    }
}
}  // namespace

namespace pic {
// Ids outside the range between None and Count, and sizes of zero or less, give wxNullBitmap
// without drawing.
wxBitmap Bitmap(Id id, int size) {
    if (id <= None || id >= Count || size <= 0) return wxNullBitmap;
    // One entry per id and size, never removed. A failed draw is stored too, so Draw runs at most
    // once per pair and later calls share the stored bitmap.
    static std::map<std::pair<int, int>, wxBitmap> cache;
    // The key pairs the id as an int with the size, so the same id at two sizes makes two entries.
    auto it = cache.find({id, size});
    if (it != cache.end()) return it->second;
    wxBitmap b = Draw(id, size);
    cache[{id, size}] = b;
    return b;
}

wxIcon Icon(Id id, int size) {
    // Stays an empty icon when no bitmap can be made, which the caller can tell by IsOk.
    wxIcon icon;
    const wxBitmap b = Bitmap(id, size);
    if (b.IsOk()) icon.CopyFromBitmap(b);
    return icon;
}
}  // namespace pic

// Each toolbar's inner switch returns on every path, so no outer case falls into the next. A
// toolbar not listed is treated as one whose commands are main-window numbers.
pic::Id ToolbarPictureId(int toolbarId, int command) {
    using namespace pic;
    switch (toolbarId) {
    case toolbar::kDictionary:
        switch (command) {
        case dictwincmd::kQuery: return Query;
        case dictwincmd::kAnalyzeSelection: return Analyze;
        case dictwincmd::kKanjiInfo: return KanjiInfo;
        case dictwincmd::kSelectKanji: return SelectKanji;
        case dictwincmd::kAddToTextpad:
        case dictwincmd::kAddCellToTextpad: return Textpad;
        case dictwincmd::kShowCommon: return Common;
        case dictwincmd::kShowUncommon: return Uncommon;
        case dictwincmd::kAddToStack: return AddToStack;
        case dictwincmd::kCopyMenu:
        case dictwincmd::kCopyEntries:
        case dictwincmd::kNoHandler: return Copy;
        case dictwincmd::kPrintMenu: return Print;
        case dictwincmd::kAutoPaste: return AutoPaste;
        case dictwincmd::kShowOnlyKanji: return OnlyKanji;
        case dictwincmd::kShowAll: return ShowAll;
        case dictwincmd::kHiragana: return Hiragana;
        case dictwincmd::kRomaji: return Romaji;
        case dictwincmd::kSetup: return Setup;
        case dictwincmd::kTopmost: return Topmost;
        default: return None;
        }
    case toolbar::kKanjiInfo:
    case toolbar::kKanjiSelection:
        switch (command) {
        case kanjicmd::kQuery: return Dictionary;
        case kanjicmd::kKanjiInfo: return KanjiInfo;
        case kanjicmd::kSearchKanji: return SelectKanji;
        case kanjicmd::kSelectSameRadical: return SameRadical;
        case kanjicmd::kAddToTextpad:
        case kanjicmd::kInfoReplaceTextpad:
        case kanjicmd::kSelectReplaceTextpad: return Textpad;
        case kanjicmd::kAddToStack: return AddToStack;
        case kanjicmd::kCopy: return Copy;
        case kanjicmd::kHiragana: return Hiragana;
        case kanjicmd::kRomaji: return Romaji;
        case kanjicmd::kAlwaysOnTop: return Topmost;
        default: return None;
        }
    case toolbar::kEditor:
        switch (command) {
        case texteditcmd::kQuery: return Query;
        case texteditcmd::kAnalyze: return Analyze;
        case texteditcmd::kKanjiInfo: return KanjiInfo;
        case texteditcmd::kSelectKanji: return SelectKanji;
        case texteditcmd::kCut: return Cut;
        case texteditcmd::kCopy: return Copy;
        case texteditcmd::kPaste: return Paste;
        case texteditcmd::kKanaMode: return Hiragana;
        case texteditcmd::kRomajiMode: return Romaji;
        case texteditcmd::kConvertToKanji: return ConvertToKanji;
        case texteditcmd::kAddToTextpad: return Textpad;
        default: return None;  // Clear and Select all have no picture in the menu
        }
    case toolbar::kEditEntries:
    case toolbar::kEditEntriesOther:
        switch (command) {
        case editcmd::kSave: return Save;
        case editcmd::kInsert: return Insert;
        case editcmd::kRemove: return Remove;
        case editcmd::kEditCell: return Edit;
        case editcmd::kFindDuplicates: return FindDuplicates;
        case editcmd::kSearchBar: return Search;
        case editcmd::kDefinedOrder: return DefinedOrder;
        case editcmd::kMoveUp: return MoveUp;
        case editcmd::kMoveDown: return MoveDown;
        case editcmd::kDictionary:
        case editcmd::kInsertFromDictionary: return Dictionary;
        case editcmd::kAnalyze: return Analyze;
        case editcmd::kKanjiInfo: return KanjiInfo;
        case editcmd::kSelectKanji: return SelectKanji;
        case editcmd::kTextpad: return Textpad;
        case editcmd::kCut: return Cut;
        case editcmd::kCopy: return Copy;
        case editcmd::kPaste: return Paste;
        case editcmd::kKanaMode: return Hiragana;
        case editcmd::kRomajiMode: return Romaji;
        case editcmd::kPrintList:
        case editcmd::kPrintCards: return Print;
        default: return None;
        }
    case toolbar::kTrainingMenu:
        switch (command) {
        case trainingcmd::kDeclareKnown: return Known;
        case trainingcmd::kDeclareUnknown: return Unknown;
        case trainingcmd::kPutBack: return PutBack;
        case trainingcmd::kResolve: return Resolve;
        default: return None;
        }
    case toolbar::kLearn:
    case toolbar::kTest:
    case toolbar::kMatch:
        switch (command) {
        case trainingcmd::kLearnQuickInfo:
        case trainingcmd::kTestQuickInfo:
        case trainingcmd::kMatchQuickInfo: return QuickInfo;
        case trainingcmd::kLearnOptions:
        case trainingcmd::kTestOptions:
        case trainingcmd::kMatchOptions: return Options;
        case trainingcmd::kConsider1: return Column1;
        case trainingcmd::kConsider2: return Column2;
        case trainingcmd::kConsider3: return Column3;
        case trainingcmd::kStartDirectly: return StartDirectly;
        case trainingcmd::kStartGradually: return StartGradually;
        case trainingcmd::kTestEdit:
        case trainingcmd::kLearnEdit: return Edit;
        case trainingcmd::kSkills: return Skills;
        case trainingcmd::kDetailed: return Detailed;
        case trainingcmd::kUndo: return Undo;
        default: return None;
        }
    default: return ProgramCommandPicture(command);
    }
}

wxBitmap ToolbarPicture(int toolbarId, int command, int size) {
    // A picture of the command's own comes first; only when there is none does the toolbar decide
    // the fallback.
    if (const pic::Id id = ToolbarPictureId(toolbarId, command); id != pic::None) return pic::Bitmap(id, size);
    // The main window's toolbars and menus use the program's command pictures.
    switch (toolbarId) {
    case toolbar::kLessonMenu:
    case toolbar::kStack:
    case toolbar::kLevels:
    case toolbar::kMain:
    case toolbar::kMainOther: {
        int program = command;
        // Lesson and stack menu commands that share a program command are translated to its
        // main-window number. Other commands, including the main toolbars' own numbers, pass
        // unchanged to ToolImage.
        switch (command) {
        case lessonmenucmd::kEdit: program = ids::Edit; break;
        case lessonmenucmd::kFileOptions: program = ids::FileOptions; break;
        case lessonmenucmd::kMoveUp: program = ids::MoveLessonUp; break;
        case lessonmenucmd::kMoveDown: program = ids::MoveLessonDown; break;
        case lessonmenucmd::kRemove: program = ids::RemoveLesson; break;
        case stackmenucmd::kCut: program = ids::Cut; break;
        case stackmenucmd::kCopy: program = ids::Copy; break;
        case stackmenucmd::kPaste: program = ids::Paste; break;
        default: break;
        }
        return ToolImage(program);
    }
    // Any other toolbar without a picture of the command's own gets none.
    default: return wxNullBitmap;
    }
}

// Walks every item of the menu and its submenus. commandOf turns an item's window id into the
// toolbar's command number. Items whose command has no picture are left as they are, as are
// separators and check or radio items.
void ShowToolbarPictures(wxMenu& menu, int toolbarId, const std::function<int(int windowId)>& commandOf) {
    // The toolkit takes an item's picture when the item is put into the
    // menu: an item that gets one is put in again at its place.
    for (size_t pos = 0; pos < menu.GetMenuItemCount(); ++pos) {
        // Looking items up by position keeps working while items at this position are removed and
        // re-inserted.
        wxMenuItem* item = menu.FindItemByPosition(pos);
        if (wxMenu* sub = item->GetSubMenu()) {
            ShowToolbarPictures(*sub, toolbarId, commandOf);
            continue;
        }
        if (item->GetKind() != wxITEM_NORMAL || item->IsSeparator()) continue;
        const wxBitmap picture = ToolbarPicture(toolbarId, commandOf(item->GetId()));
        // Without a picture, the item is not removed and re-inserted.
        if (!picture.IsOk()) continue;
        const bool enabled = item->IsEnabled();
        // Removing and inserting at the same position keeps the item count and order, so pos moves
        // on to the next item. The removed item is detached, not deleted, and goes back into this
        // menu.
        menu.Remove(item);
        item->SetBitmap(picture);
        menu.Insert(pos, item);
        // The enabled state read before the removal is applied again to the re-inserted item, so a
        // disabled item stays disabled.
        item->Enable(enabled);
    }
}

// Asks GTK, through functions looked up at run time, to show pictures in menus. The lookups are
// made once, and if either function is missing, as with another toolkit, nothing happens.
void ShowPicturesInMenus() {
    using SettingsGetter = void* (*)();
    using ObjectSetter = void (*)(void*, const char*, ...);
    static auto getSettings = FindToolkitFunction<SettingsGetter>("gtk_settings_get_default");
    static auto setProperty = FindToolkitFunction<ObjectSetter>("g_object_set");
    if (!getSettings || !setProperty) return;
    // g_object_set takes name and value pairs ended by a null pointer; here the single setting
    // gtk-menu-images is set to 1, true.
    if (void* settings = getSettings()) setProperty(settings, "gtk-menu-images", 1, static_cast<void*>(nullptr));
}
