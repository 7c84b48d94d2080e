#include "platform/gui/WxPrint.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <iterator>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <wx/brush.h>
#include <wx/cmndata.h>
#include <wx/dcprint.h>
#include <wx/eventfilter.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>
#include <wx/utils.h>
#include <wx/pen.h>
#include <wx/print.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/printdlg.h>
#ifdef __WXGTK__
#include <wx/gtk/print.h>
#endif

#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxPlatform.h"

namespace {
// Printable ASCII, the characters whose extents are composed from pairs.
constexpr int kFirstComposed = 0x20, kComposed = 0x7F - 0x20;

bool Composable(const std::string& text) {
    for (unsigned char c : text)
        if (c < kFirstComposed || c >= kFirstComposed + kComposed) return false;
    return true;
}
}  // namespace

// A font and what the device context answered for it. Measuring a text on
// the device costs far more than laying it out, and a print measures many
// texts in few fonts, so the extents of printable ASCII texts are composed
// from those of their characters and pairs of characters: the toolkit shapes
// such a line into a glyph per character whose advance, on whole device
// units, depends on the character and the one after it (kerning). Each font
// is tried first on repeated characters (advances that are not whole units
// show there), and every three characters in a row are checked once against
// the device; a font with ligatures or other shaping that is not pairwise
// fails that check and is measured on the device from then on. The extents
// are thus those the device gives.
struct WxDcPrintSurface::FontState {
    wxFont font;
    FontSpec spec;  // as selected (its height aside)
    int height;     // as selected
    bool composable = true;
    bool probed = false;
    int lineHeight = -1;  // the line height of every composed text
    int single[kComposed];
    std::vector<int> pair;          // the width of two characters
    std::vector<uint64_t> triples;  // three characters checked, a bit each
    void* printerDescription = nullptr;  // its pango description as a printer sizes it

    FontState(const wxFont& f, const FontSpec& s, int h)
        : font(f), spec(s), height(h), pair(size_t(kComposed) * kComposed, -1) {
        std::fill(std::begin(single), std::end(single), -1);
    }
};

WxDcPrintSurface::WxDcPrintSurface(wxDC& dc, double unitsPerTenthMm, PrintSize page)
    : dc_(dc), scale_(unitsPerTenthMm > 0 ? unitsPerTenthMm : 1.0), page_(page) {
    dc_.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc_.SetTextForeground(*wxBLACK);
}


int WxDcPrintSurface::Dev(int v) const { return int(std::lround(v * scale_)); }

int WxDcPrintSurface::PenWidth(int width) const {
    // Width 0 is the thinnest line that still shows on paper (0.2 mm).
    return std::max(1, Dev(width > 0 ? width : 2));
}

void WxDcPrintSurface::SelectFont(const FontSpec& font, int height) {
    // Layouts use few fonts: a walk over them beats building a key.
    for (const std::unique_ptr<FontState>& known : fonts_) {
        const FontState& k = *known;
        if (k.height == height && k.spec.weight == font.weight && k.spec.italic == font.italic &&
            k.spec.charset == font.charset && k.spec.pitchAndFamily == font.pitchAndFamily && k.spec.face == font.face) {
            current_ = known.get();
            return;
        }
    }
    FontSpec tenPoints = font;
    tenPoints.heightTenths = 100;
    wxFont f = MakeFont(tenPoints);
    std::string key = Utf8(f.GetFaceName()) + "|" + std::to_string(font.weight) + "|" + (font.italic ? "i" : "");
    auto it = lineOf10pt_.find(key);
    if (it == lineOf10pt_.end()) {
        dc_.SetFont(f);
        applied_ = nullptr;
        wxCoord w = 0, h = 0;
        dc_.GetTextExtent("#", &w, &h);
        it = lineOf10pt_.emplace(key, h > 0 ? double(h) : 10.0).first;
    }
    double points = 10.0 * (std::max(1, height) * scale_) / it->second;
    f.SetFractionalPointSize(std::max(0.1, points));
    fonts_.push_back(std::make_unique<FontState>(f, font, height));
    current_ = fonts_.back().get();
}

void WxDcPrintSurface::ApplyFont() {
    if (current_ && applied_ != current_) {
        dc_.SetFont(current_->font);
        applied_ = current_;
    }
}

bool WxDcPrintSurface::ComposedExtent(const std::string& text, wxSize& extent) {
    if (!current_ || !current_->composable || !Composable(text)) return false;
    FontState& f = *current_;
    // Most texts are made of what is known already.
    if (f.probed && f.lineHeight >= 0 && text.size() >= 3 && !f.triples.empty()) {
        const size_t n = text.size();
        int width = 0;
        size_t i = 0;
        for (; i + 1 < n; ++i) {
            const size_t a = (unsigned char)text[i] - kFirstComposed, b = (unsigned char)text[i + 1] - kFirstComposed;
            const int ab = f.pair[a * kComposed + b], bw = f.single[b];
            if (ab < 0 || bw < 0) break;
            if (i + 2 < n) {
                const size_t bit = (a * kComposed + b) * kComposed + ((unsigned char)text[i + 2] - kFirstComposed);
                if (!(f.triples[bit / 64] >> (bit % 64) & 1)) break;
            }
            width += ab - bw;
        }
        const int last = f.single[(unsigned char)text[n - 1] - kFirstComposed];
        if (i + 1 == n && last >= 0) {
            extent = {width + last, f.lineHeight};
            return true;
        }
    }
    auto measured = [&](const std::string& t, int& width) {
        const wxSize m = Measure(t);
        if (f.lineHeight < 0) f.lineHeight = m.y;
        if (m.y != f.lineHeight) f.composable = false;
        width = m.x;
        return f.composable;
    };
    auto single = [&](int c, int& width) {
        int& known = f.single[c - kFirstComposed];
        if (known < 0 && !measured(std::string(1, char(c)), known)) return false;
        width = known;
        return true;
    };
    auto pair = [&](int a, int b, int& width) {
        int& known = f.pair[size_t(a - kFirstComposed) * kComposed + size_t(b - kFirstComposed)];
        if (known < 0 && !measured({char(a), char(b)}, known)) return false;
        width = known;
        return true;
    };
    // What a character adds before the next one.
    auto advance = [&](int a, int b, int& width) {
        int ab = 0, bw = 0;
        if (!pair(a, b, ab) || !single(b, bw)) return false;
        width = ab - bw;
        return true;
    };
    if (!f.probed) {
        f.probed = true;
        for (char c : std::string("aeimnosW ")) {
            int step = 0, last = 0, nine = 0;
            if (!advance(c, c, step) || !single(c, last) || !measured(std::string(9, c), nine)) return false;
            if (nine != 8 * step + last) {
                f.composable = false;
                return false;
            }
        }
    }
    const size_t n = text.size();
    int width = 0;
    if (n == 0) {
        if (!single(' ', width)) return false;
        width = 0;
    } else if (n <= 2) {
        if (n == 1 ? !single((unsigned char)text[0], width) : !pair((unsigned char)text[0], (unsigned char)text[1], width))
            return false;
    } else {
        if (f.triples.empty()) f.triples.assign((size_t(kComposed) * kComposed * kComposed + 63) / 64, 0);
        for (size_t i = 0; i + 1 < n; ++i) {
            const int a = (unsigned char)text[i], b = (unsigned char)text[i + 1];
            int step = 0;
            if (!advance(a, b, step)) return false;
            width += step;
            if (i + 2 >= n) continue;
            const int c = (unsigned char)text[i + 2];
            const size_t bit = (size_t(a - kFirstComposed) * kComposed + size_t(b - kFirstComposed)) * kComposed +
                               size_t(c - kFirstComposed);
            if (f.triples[bit / 64] >> (bit % 64) & 1) continue;
            int bc = 0, abc = 0;
            if (!pair(b, c, bc) || !measured({char(a), char(b), char(c)}, abc)) return false;
            if (abc != step + bc) {
                f.composable = false;
                return false;
            }
            f.triples[bit / 64] |= uint64_t(1) << (bit % 64);
        }
        int last = 0;
        if (!single((unsigned char)text[n - 1], last)) return false;
        width += last;
    }
    extent = {width, f.lineHeight};
    return true;
}

PrintSize WxDcPrintSurface::TextExtent(const std::string& text) {
    wxSize e;
    if (!ComposedExtent(text, e)) e = Measure(text);
    return {int(std::lround(e.x / scale_)), int(std::lround(e.y / scale_))};
}

namespace {
// The few cairo calls the dotted rules need, looked up in the process (the
// toolkit draws through cairo), so the program builds without its headers.
struct CairoMatrix {
    double xx, yx, xy, yy, x0, y0;
};
struct CairoRect {
    double x, y, width, height;
};
struct Cairo {
    using Ctx = void*;
    void (*save)(Ctx) = nullptr;
    void (*restore)(Ctx) = nullptr;
    void (*newPath)(Ctx) = nullptr;
    void (*rectangle)(Ctx, double, double, double, double) = nullptr;
    void (*fill)(Ctx) = nullptr;
    void (*setSource)(Ctx, void*) = nullptr;
    void (*setSourceRgb)(Ctx, double, double, double) = nullptr;
    Ctx (*create)(void*) = nullptr;
    void (*destroy)(Ctx) = nullptr;
    void* (*recordingSurface)(int, const CairoRect*) = nullptr;
    void (*surfaceDestroy)(void*) = nullptr;
    void* (*patternForSurface)(void*) = nullptr;
    void (*patternSetExtend)(void*, int) = nullptr;
    void (*patternSetMatrix)(void*, const CairoMatrix*) = nullptr;
    void (*patternDestroy)(void*) = nullptr;
    void (*moveTo)(Ctx, double, double) = nullptr;
    void (*lineTo)(Ctx, double, double) = nullptr;
    void (*stroke)(Ctx) = nullptr;
    void (*setLineWidth)(Ctx, double) = nullptr;
    void (*setLineCap)(Ctx, int) = nullptr;
    void (*setLineJoin)(Ctx, int) = nullptr;
    void (*setDash)(Ctx, const double*, int, double) = nullptr;
    bool ok = false;
    bool lines = false;  // the calls of a stroked line

    static const Cairo& Get() {
        static const Cairo api = [] {
            Cairo c;
            c.save = FindToolkitFunction<decltype(c.save)>("cairo_save");
            c.restore = FindToolkitFunction<decltype(c.restore)>("cairo_restore");
            c.newPath = FindToolkitFunction<decltype(c.newPath)>("cairo_new_path");
            c.rectangle = FindToolkitFunction<decltype(c.rectangle)>("cairo_rectangle");
            c.fill = FindToolkitFunction<decltype(c.fill)>("cairo_fill");
            c.setSource = FindToolkitFunction<decltype(c.setSource)>("cairo_set_source");
            c.setSourceRgb = FindToolkitFunction<decltype(c.setSourceRgb)>("cairo_set_source_rgb");
            c.create = FindToolkitFunction<decltype(c.create)>("cairo_create");
            c.destroy = FindToolkitFunction<decltype(c.destroy)>("cairo_destroy");
            c.recordingSurface = FindToolkitFunction<decltype(c.recordingSurface)>("cairo_recording_surface_create");
            c.surfaceDestroy = FindToolkitFunction<decltype(c.surfaceDestroy)>("cairo_surface_destroy");
            c.patternForSurface = FindToolkitFunction<decltype(c.patternForSurface)>("cairo_pattern_create_for_surface");
            c.patternSetExtend = FindToolkitFunction<decltype(c.patternSetExtend)>("cairo_pattern_set_extend");
            c.patternSetMatrix = FindToolkitFunction<decltype(c.patternSetMatrix)>("cairo_pattern_set_matrix");
            c.patternDestroy = FindToolkitFunction<decltype(c.patternDestroy)>("cairo_pattern_destroy");
            c.moveTo = FindToolkitFunction<decltype(c.moveTo)>("cairo_move_to");
            c.lineTo = FindToolkitFunction<decltype(c.lineTo)>("cairo_line_to");
            c.stroke = FindToolkitFunction<decltype(c.stroke)>("cairo_stroke");
            c.setLineWidth = FindToolkitFunction<decltype(c.setLineWidth)>("cairo_set_line_width");
            c.setLineCap = FindToolkitFunction<decltype(c.setLineCap)>("cairo_set_line_cap");
            c.setLineJoin = FindToolkitFunction<decltype(c.setLineJoin)>("cairo_set_line_join");
            c.setDash = FindToolkitFunction<decltype(c.setDash)>("cairo_set_dash");
            c.lines = c.moveTo && c.lineTo && c.stroke && c.setLineWidth && c.setLineCap && c.setLineJoin &&
                      c.setDash && c.setSourceRgb;
            c.ok = c.save && c.restore && c.newPath && c.rectangle && c.fill && c.setSource && c.setSourceRgb &&
                   c.create && c.destroy && c.recordingSurface && c.surfaceDestroy && c.patternForSurface &&
                   c.patternSetExtend && c.patternSetMatrix && c.patternDestroy;
            return c;
        }();
        return api;
    }
};
constexpr int kCairoContentColorAlpha = 0x3000, kCairoExtendRepeat = 1;
constexpr int kCairoLineCapRound = 1, kCairoLineJoinRound = 1, kCairoHintMetricsOff = 1;

// The cairo context of a graphics context of the cairo renderer that is
// drawn into in device units (a PDF surface): while no transform is set, or null.
void* GraphicsCairoContextOf(wxDC& dc) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (!gc) return nullptr;
    wxGraphicsRenderer* cairo = wxGraphicsRenderer::GetCairoRenderer();
    if (!cairo || gc->GetRenderer() != cairo || !gc->GetTransform().IsIdentity()) return nullptr;
    return gc->GetNativeContext();
}

// The cairo context of the toolkit's printer device context while it draws
// in device units, or null.
void* PrinterCairoContextOf(wxDC& dc) {
    if (!dc.IsKindOf(wxCLASSINFO(wxPrinterDC))) return nullptr;
    double ux = 1, uy = 1, lx = 1, ly = 1;
    dc.GetUserScale(&ux, &uy);
    dc.GetLogicalScale(&lx, &ly);
    if (ux != 1 || uy != 1 || lx != 1 || ly != 1 || dc.GetDeviceOrigin() != wxPoint(0, 0) ||
        dc.GetLogicalOrigin() != wxPoint(0, 0))
        return nullptr;
    return dc.GetImpl()->GetCairoContext();
}

// The cairo context a device context draws into with device units, or null:
// a graphics context of the cairo renderer (a PDF surface) or the GTK
// printer's own.
void* CairoContextOf(wxDC& dc) {
    if (dc.GetGraphicsContext()) return GraphicsCairoContextOf(dc);
    return PrinterCairoContextOf(dc);
}

// The pango calls that draw a line of text into a cairo context, looked up
// as the cairo ones are.
struct PangoCairo {
    using Ctx = void*;
    void (*showLayout)(Ctx, void*) = nullptr;
    void (*setFontDescription)(void*, const void*) = nullptr;
    void (*setText)(void*, const char*, int) = nullptr;
    void (*moveTo)(Ctx, double, double) = nullptr;
    void (*unref)(void*) = nullptr;
    void (*pixelSize)(void*, int*, int*) = nullptr;
    void* (*contextFor)(Ctx) = nullptr;
    int (*updateContext)(Ctx, void*) = nullptr;
    void (*getMatrix)(Ctx, void*) = nullptr;
    void* (*newLayout)(void*) = nullptr;
    // A printer's context, made as the toolkit makes its print context's.
    void* (*defaultFontMap)() = nullptr;
    void* (*createContext)(void*) = nullptr;
    void (*setResolution)(void*, double) = nullptr;
    void (*setFontOptions)(void*, const void*) = nullptr;
    void* (*createFontOptions)() = nullptr;
    void (*setHintMetrics)(void*, int) = nullptr;
    void (*destroyFontOptions)(void*) = nullptr;
    void* (*copyDescription)(const void*) = nullptr;
    int (*descriptionSize)(const void*) = nullptr;
    void (*setDescriptionSize)(void*, int) = nullptr;
    void (*freeDescription)(void*) = nullptr;
    bool ok = false;
    bool printer = false;

    static const PangoCairo& Get() {
        static const PangoCairo api = [] {
            PangoCairo p;
            p.showLayout = FindToolkitFunction<decltype(p.showLayout)>("pango_cairo_show_layout");
            p.setFontDescription =
                FindToolkitFunction<decltype(p.setFontDescription)>("pango_layout_set_font_description");
            p.setText = FindToolkitFunction<decltype(p.setText)>("pango_layout_set_text");
            p.moveTo = FindToolkitFunction<decltype(p.moveTo)>("cairo_move_to");
            p.unref = FindToolkitFunction<decltype(p.unref)>("g_object_unref");
            p.pixelSize = FindToolkitFunction<decltype(p.pixelSize)>("pango_layout_get_pixel_size");
            p.contextFor = FindToolkitFunction<decltype(p.contextFor)>("pango_cairo_create_context");
            p.updateContext = FindToolkitFunction<decltype(p.updateContext)>("pango_cairo_update_context");
            p.getMatrix = FindToolkitFunction<decltype(p.getMatrix)>("cairo_get_matrix");
            p.defaultFontMap = FindToolkitFunction<decltype(p.defaultFontMap)>("pango_cairo_font_map_get_default");
            p.createContext = FindToolkitFunction<decltype(p.createContext)>("pango_font_map_create_context");
            p.newLayout = FindToolkitFunction<decltype(p.newLayout)>("pango_layout_new");
            p.setResolution = FindToolkitFunction<decltype(p.setResolution)>("pango_cairo_context_set_resolution");
            p.setFontOptions =
                FindToolkitFunction<decltype(p.setFontOptions)>("pango_cairo_context_set_font_options");
            p.createFontOptions = FindToolkitFunction<decltype(p.createFontOptions)>("cairo_font_options_create");
            p.setHintMetrics = FindToolkitFunction<decltype(p.setHintMetrics)>("cairo_font_options_set_hint_metrics");
            p.destroyFontOptions = FindToolkitFunction<decltype(p.destroyFontOptions)>("cairo_font_options_destroy");
            p.copyDescription = FindToolkitFunction<decltype(p.copyDescription)>("pango_font_description_copy");
            p.descriptionSize = FindToolkitFunction<decltype(p.descriptionSize)>("pango_font_description_get_size");
            p.setDescriptionSize =
                FindToolkitFunction<decltype(p.setDescriptionSize)>("pango_font_description_set_size");
            p.freeDescription = FindToolkitFunction<decltype(p.freeDescription)>("pango_font_description_free");
            p.ok = p.showLayout && p.setFontDescription && p.setText &&
                   p.moveTo && p.unref && p.pixelSize && p.contextFor && p.updateContext && p.getMatrix && p.newLayout &&
                   Cairo::Get().ok;
            p.printer = p.ok && p.defaultFontMap && p.createContext && p.setResolution &&
                        p.setFontOptions && p.createFontOptions && p.setHintMetrics && p.destroyFontOptions &&
                        p.copyDescription && p.descriptionSize && p.setDescriptionSize && p.freeDescription;
            return p;
        }();
        return api;
    }
};
}  // namespace

// A graphics context draws a text through a layout made for it alone and
// then measures the text again on another one, to grow the area the device
// context says it drew on; the toolkit's printer context measures a text on
// its one layout and then hands the layout the printer's transform, which
// has it laid out again: two shapings of every text or more. On either
// device the text is drawn the same way here (the font's pango description,
// for the printer sized and in a context made as the toolkit makes its
// print context's, the device's font options and transform) through layouts
// kept for the job, each text shaped once; a text drawn again (a card's
// footer, a common word) is most often still laid out in its slot, found by
// the text and the font. Other devices (a preview) draw as they do.
struct WxDcPrintSurface::TextSlot {
    void* layout = nullptr;
    const FontState* font = nullptr;
    std::string text;
};

void* WxDcPrintSurface::PreparedLayout(const std::string& text, bool& printer) {
    printer = false;
    const PangoCairo& p = PangoCairo::Get();
    const wxFont& font = current_ ? current_->font : wxNullFont;
    void* cr = nullptr;
    if (p.ok && current_ && text.find('\n') == std::string::npos && !font.GetUnderlined() &&
        !font.GetStrikethrough() && font.GetNativeFontInfo()) {
        cr = GraphicsCairoContextOf(dc_);
        if (!cr && p.printer) printer = (cr = PrinterCairoContextOf(dc_)) != nullptr;
    }
    if (!cr) return nullptr;
    if (textCr_ != cr) {
        DropTextSlots();
        textSlots_.resize(kTextSlots);
        textCr_ = cr;
        if (printer) {
            // Metrics unhinted, points at 72 to the inch: the toolkit's print
            // context.
            textContext_ = p.createContext(p.defaultFontMap());
            void* options = p.createFontOptions();
            p.setHintMetrics(options, kCairoHintMetricsOff);
            p.setFontOptions(textContext_, options);
            p.destroyFontOptions(options);
            p.setResolution(textContext_, 72.0);
        } else {
            textContext_ = p.contextFor(cr);
        }
        p.getMatrix(cr, textMatrix_);
        p.updateContext(cr, textContext_);
    }
    // The layouts share their context, told of the device's transform only
    // when it changes: pango takes any transform but the identity as a
    // change, which would have every layout laid out again.
    double matrix[6];
    p.getMatrix(cr, matrix);
    if (std::memcmp(matrix, textMatrix_, sizeof matrix) != 0) {
        std::memcpy(textMatrix_, matrix, sizeof matrix);
        p.updateContext(cr, textContext_);
    }
    // The slot: by the text's length, its ends and the font (a text drawn
    // again lands where it was; others only take its place).
    const size_t n = text.size();
    uint64_t key = n * 0x9E3779B97F4A7C15ull ^ uint64_t(reinterpret_cast<uintptr_t>(current_));
    for (size_t i = 0; i < std::min<size_t>(n, 8); ++i) key = key * 131 + (unsigned char)text[i];
    for (size_t i = n > 8 ? std::max<size_t>(8, n - 8) : n; i < n; ++i) key = key * 131 + (unsigned char)text[i];
    TextSlot& slot = textSlots_[(key ^ key >> 29) % kTextSlots];
    if (!slot.layout) slot.layout = p.newLayout(textContext_);
    if (slot.font != current_ || slot.text != text) {
        // The text as the toolkit would pass it: valid UTF-8 only.
        const wxString shown = Wx(text);
        const wxScopedCharBuffer utf8 = shown.utf8_str();
        if (!utf8.length()) return nullptr;  // not UTF-8: as the device takes it
        if (slot.font != current_) {
            const void* description = font.GetNativeFontInfo()->description;
            if (printer) {
                // The printer's context sizes a font by the screen's
                // resolution against the printer's points.
                if (!current_->printerDescription) {
                    current_->printerDescription = p.copyDescription(description);
                    float size = float(p.descriptionSize(current_->printerDescription));
                    size = size * (float(wxGetDisplayPPI().y) / 72.0f);
                    p.setDescriptionSize(current_->printerDescription, int(size));
                }
                description = current_->printerDescription;
            }
            p.setFontDescription(slot.layout, description);
        }
        p.setText(slot.layout, utf8.data(), int(utf8.length()));
        slot.font = current_;
        slot.text = text;
    }
    return slot.layout;
}

void WxDcPrintSurface::DrawText(const std::string& text, int x, int y) {
    if (text.empty()) return;
    ApplyFont();
    bool printer = false;
    void* layout = PreparedLayout(text, printer);
    if (!layout) {
        dc_.DrawText(Wx(text), Dev(x), Dev(y));
        return;
    }
    const PangoCairo& p = PangoCairo::Get();
    const Cairo& c = Cairo::Get();
    void* cr = textCr_;
    c.setSourceRgb(cr, 0, 0, 0);
    p.moveTo(cr, Dev(x), Dev(y));
    if (printer) c.save(cr);
    p.showLayout(cr, layout);
    if (printer) c.restore(cr);
}

void WxDcPrintSurface::DropTextSlots() {
    const PangoCairo& p = PangoCairo::Get();
    for (TextSlot& slot : textSlots_)
        if (slot.layout) p.unref(slot.layout);
    textSlots_.clear();
    textCr_ = nullptr;
    if (textContext_) p.unref(textContext_);
    textContext_ = nullptr;
}

wxSize WxDcPrintSurface::Measure(const std::string& text) {
    ApplyFont();
    // Measured on the layouts texts are drawn through, as the device would
    // measure them (its logical extents in whole units up).
    bool printer = false;
    if (void* layout = PreparedLayout(text.empty() ? std::string(" ") : text, printer)) {
        int w = 0, h = 0;
        PangoCairo::Get().pixelSize(layout, &w, &h);
        return {text.empty() ? 0 : w, h};
    }
    wxCoord w = 0, h = 0;
    dc_.GetTextExtent(text.empty() ? wxString(" ") : Wx(text), &w, &h);
    return {text.empty() ? 0 : w, h};
}

WxDcPrintSurface::Dots WxDcPrintSurface::DotsDrawnAs() const {
    return Cairo::Get().ok && CairoContextOf(dc_) ? Dots::Pattern : Dots::Pen;
}

// A dotted pen is stroked by cairo dot by dot (once to find what a page
// covers, once to write it), which made printing slow: the rules are
// rectangles filled with a repeating square dot, each as wide as the line and
// as far from the next. A PDF gets a pattern object for every fill with a
// pattern, so the rules of a page wait and are filled together, one fill of
// each direction (FinishPage), unless a box is drawn over them before. Their
// dots lie on one grid of the page; each rule starts at its first whole dot.
bool WxDcPrintSurface::DrawDottedRule(int x1, int y1, int x2, int y2, int width) {
    const Cairo& c = Cairo::Get();
    if (!c.ok || (x1 != x2 && y1 != y2)) return false;
    if (!CairoContextOf(dc_)) return false;
    const double d = PenWidth(width);
    const bool across = y1 == y2;
    double left = Dev(std::min(x1, x2)), top = Dev(std::min(y1, y2));
    double right = Dev(std::max(x1, x2)), bottom = Dev(std::max(y1, y2));
    double& start = across ? left : top;
    const double end = across ? right : bottom;
    const double onGrid = std::ceil(start / (2 * d) - 1e-9) * (2 * d);
    if (onGrid < end) start = onGrid;
    if (across) {
        top -= d / 2;
        bottom = top + d;
    } else {
        left -= d / 2;
        right = left + d;
    }
    DotPattern& dots = dots_[across ? 0 : 1];
    if (dots.size != d) FillDots(dots);
    if (!dots.pattern || dots.size != d) {
        if (dots.pattern) c.patternDestroy(dots.pattern);
        // One pattern of each direction and size for the whole job: the
        // device keeps one drawing of the dot. The tile is a stripe as long
        // as the page across the rules, so that no rule crosses a seam
        // between tiles (a viewer may show those as grey lines through the
        // dots); the seams along the rules lie in the gaps.
        const double page = Dev(across ? page_.height : page_.width) + 2 * d;
        const CairoRect tile{0, 0, across ? 2 * d : page, across ? page : 2 * d};
        void* dot = c.recordingSurface(kCairoContentColorAlpha, &tile);
        void* drawer = c.create(dot);
        c.setSourceRgb(drawer, 0, 0, 0);
        c.rectangle(drawer, 0, 0, across ? d : page, across ? page : d);
        c.fill(drawer);
        c.destroy(drawer);
        dots.pattern = c.patternForSurface(dot);
        dots.size = d;
        c.surfaceDestroy(dot);
        c.patternSetExtend(dots.pattern, kCairoExtendRepeat);
    }
    if (dots.rules.empty()) {
        dots.left = left, dots.top = top, dots.right = right, dots.bottom = bottom;
    } else {
        dots.left = std::min(dots.left, left), dots.top = std::min(dots.top, top);
        dots.right = std::max(dots.right, right), dots.bottom = std::max(dots.bottom, bottom);
    }
    dots.rules.push_back({left, top, right - left, bottom - top});
    return true;
}

void WxDcPrintSurface::FillDots(DotPattern& dots) {
    if (dots.rules.empty()) return;
    const Cairo& c = Cairo::Get();
    if (void* cr = CairoContextOf(dc_)) {
        const CairoMatrix grid{1, 0, 0, 1, 0, 0};
        c.patternSetMatrix(dots.pattern, &grid);
        c.save(cr);
        c.newPath(cr);
        for (const DotPattern::Rule& r : dots.rules) c.rectangle(cr, r.x, r.y, r.w, r.h);
        c.setSource(cr, dots.pattern);
        c.fill(cr);
        c.restore(cr);
    }
    dots.rules.clear();
}

void WxDcPrintSurface::FinishPage() {
    for (DotPattern& dots : dots_) FillDots(dots);
}

void WxDcPrintSurface::NewPage() {
    applied_ = nullptr;
    penWidth_ = penStyle_ = -1;
    for (DotPattern& dots : dots_) dots.rules.clear();
}

WxDcPrintSurface::~WxDcPrintSurface() {
    DropTextSlots();
    for (const std::unique_ptr<FontState>& font : fonts_)
        if (font->printerDescription) PangoCairo::Get().freeDescription(font->printerDescription);
    for (DotPattern& dots : dots_)
        if (dots.pattern) Cairo::Get().patternDestroy(dots.pattern);
}

// A graphics context makes a pen of its own from each pen set: a card's
// marks, box and rules set one only where it changes.
void WxDcPrintSurface::UsePen(int width, int style) {
    if (width == penWidth_ && style == penStyle_) return;
    dc_.SetPen(wxPen(*wxBLACK, width, wxPenStyle(style)));
    penWidth_ = width;
    penStyle_ = style;
}

void WxDcPrintSurface::DrawLine(int x1, int y1, int x2, int y2, PrintPen pen, int width) {
    if (pen == PrintPen::Dotted && DrawDottedRule(x1, y1, x2, y2, width)) return;
    const int w = PenWidth(width);
    const Cairo& c = Cairo::Get();
    if (pen == PrintPen::Solid && c.lines) {
        // A graphics context strokes a line as a path it builds on a scratch
        // context of its own: a card's marks are stroked here as it strokes
        // them (round caps and joins, on the device's units).
        if (void* cr = GraphicsCairoContextOf(dc_)) {
            c.setLineWidth(cr, w);
            c.setSourceRgb(cr, 0, 0, 0);
            c.setLineCap(cr, kCairoLineCapRound);
            c.setLineJoin(cr, kCairoLineJoinRound);
            c.setDash(cr, nullptr, 0, 0);
            c.moveTo(cr, Dev(x1), Dev(y1));
            c.lineTo(cr, Dev(x2), Dev(y2));
            c.stroke(cr);
            return;
        }
    }
    UsePen(w, pen == PrintPen::Dotted ? wxPENSTYLE_DOT : wxPENSTYLE_SOLID);
    dc_.DrawLine(Dev(x1), Dev(y1), Dev(x2), Dev(y2));
}

void WxDcPrintSurface::DrawBox(int left, int top, int right, int bottom, int penWidth) {
    // The box's white would hide the rules waiting under it.
    const double pad = PenWidth(penWidth);
    const double l = Dev(left) - pad, t = Dev(top) - pad, r = Dev(right) + pad, b = Dev(bottom) + pad;
    for (DotPattern& dots : dots_)
        if (!dots.rules.empty() && dots.left < r && l < dots.right && dots.top < b && t < dots.bottom)
            for (const DotPattern::Rule& rule : dots.rules)
                if (rule.x < r && l < rule.x + rule.w && rule.y < b && t < rule.y + rule.h) {
                    FillDots(dots);
                    break;
                }
    UsePen(PenWidth(penWidth), wxPENSTYLE_SOLID);
    dc_.SetBrush(*wxWHITE_BRUSH);
    dc_.DrawRectangle(Dev(left), Dev(top), Dev(right) - Dev(left), Dev(bottom) - Dev(top));
}

// While a job runs the toolkit draws its pages from a main loop of its own,
// which would hand the program's windows their keys and clicks between
// pages: every window is disabled, the wait cursor shows, and no input event
// or command reaches a window of the program until the job ends.
struct WxJobPrintout::Busy : public wxEventFilter {
    Busy() { wxEvtHandler::AddFilter(this); }
    ~Busy() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventCategory() == wxEVT_CATEGORY_USER_INPUT) return Event_Ignore;
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_MENU || type == wxEVT_MENU_OPEN || type == wxEVT_CONTEXT_MENU || type == wxEVT_BUTTON ||
            type == wxEVT_TOOL || type == wxEVT_CLOSE_WINDOW)
            return Event_Ignore;
        return Event_Skip;
    }
    wxWindowDisabler disabled;
    wxBusyCursor wait;
};

WxJobPrintout::WxJobPrintout(const std::string& jobName, std::function<PrintStatus(IPrintJob&)> body)
    : wxPrintout(Wx(jobName)), body_(std::move(body)) {}

WxJobPrintout::~WxJobPrintout() = default;

std::unique_ptr<WxDcPrintSurface> WxJobPrintout::MakeSurface() {
    wxDC* dc = GetDC();
    int ppiX = 0, ppiY = 0, pageW = 0, pageH = 0, dcW = 0, dcH = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    GetPageSizePixels(&pageW, &pageH);
    dc->GetSize(&dcW, &dcH);
    if (ppiX <= 0) ppiX = 72;
    double scale = ppiX / 254.0;
    // A preview draws the page smaller than the printer would.
    if (pageW > 0 && dcW > 0 && dcW != pageW) scale *= double(dcW) / pageW;
    int w = dcW > 0 ? dcW : pageW, h = dcH > 0 ? dcH : pageH;
    if (w <= 0 || h <= 0) {
        int mmW = 0, mmH = 0;
        GetPageSizeMM(&mmW, &mmH);
        w = int(mmW * 10 * scale);
        h = int(mmH * 10 * scale);
    }
    PrintSize page{int(w / scale), int(h / scale)};
    return std::make_unique<WxDcPrintSurface>(*dc, scale, page);
}

void WxJobPrintout::OnPreparePrinting() {
    prepared_ = true;
    if (!busy_) busy_ = std::make_unique<Busy>();
    wxDC* dc = GetDC();
    if (!dc || !dc->IsOk()) {
        status_ = PrintStatus::NoDevice;
        return;
    }
    measure_ = MakeSurface();
    job_ = std::make_unique<RecordedPrintJob>(*measure_);
    status_ = body_(*job_);
}

bool WxJobPrintout::OnBeginDocument(int startPage, int endPage) {
    if (status_ != PrintStatus::Printed) return false;
    if (!wxPrintout::OnBeginDocument(startPage, endPage)) {
        status_ = PrintStatus::StartDocFailed;
        return false;
    }
    return true;
}

void WxJobPrintout::OnEndPrinting() {
    wxPrintout::OnEndPrinting();
    busy_.reset();
}

size_t WxJobPrintout::PageCount() const { return job_ ? job_->Pages().size() : 0; }

void WxJobPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    int n = std::max<int>(1, int(PageCount()));
    *minPage = *pageFrom = 1;
    *maxPage = *pageTo = n;
}

bool WxJobPrintout::HasPage(int page) { return page >= 1 && size_t(page) <= PageCount(); }

bool WxJobPrintout::OnPrintPage(int page) {
    if (!job_ || !GetDC()) return false;
    // The device context may differ from the one measured on (a preview);
    // the pages of one device are drawn through one surface, which keeps its
    // fonts.
    if (!replay_ || replayDc_ != GetDC()) {
        replay_ = MakeSurface();
        replayDc_ = GetDC();
    }
    replay_->NewPage();
    const bool drawn = job_->Replay(size_t(page - 1), *replay_);
    replay_->FinishPage();
    return drawn;
}

wxPrintData& WxPrintBackend::PrintData() {
    static wxPrintData data;
    return data;
}

namespace {
// Takes the messages the toolkit logs while a job runs, which it would
// otherwise show in a box of its own before ours ("Error while printing:
// ..."): the failure's box gives them.
class PrintLog : public wxLog {
public:
    PrintLog() : previous_(wxLog::SetActiveTarget(this)) {}
    ~PrintLog() override { wxLog::SetActiveTarget(previous_); }
    PrintLog(const PrintLog&) = delete;
    PrintLog& operator=(const PrintLog&) = delete;
    // What was said, without the toolkit's own words before it.
    const std::string& Text() const { return text_; }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override {
        if (level > wxLOG_Warning) {
            // Not about the job: where it would have gone.
            if (previous_) previous_->LogRecord(level, message, info);
            return;
        }
        std::string line = Utf8(message);
        const std::string prefix = Utf8(_("Error while printing: "));
        if (line.compare(0, prefix.size(), prefix) == 0) line.erase(0, prefix.size());
        while (!line.empty() && (line.back() == ' ' || line.back() == '\n')) line.pop_back();
        if (line.empty() || line == "???") return;
        if (!text_.empty()) text_ += "; ";
        text_ += line;
    }

private:
    wxLog* previous_;
    std::string text_;
};

// The file the last job printed into, when the user chose to print to a
// file ("" otherwise).
std::string OutputFileOf(wxPrintData& data) {
#ifdef __WXGTK__
    using SettingsGet = const char* (*)(GtkPrintSettings*, const char*);
    using FromUri = char* (*)(const char*, char**, void**);
    using Free = void (*)(void*);
    static const auto get = FindToolkitFunction<SettingsGet>("gtk_print_settings_get");
    static const auto fromUri = FindToolkitFunction<FromUri>("g_filename_from_uri");
    static const auto free = FindToolkitFunction<Free>("g_free");
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
    GtkPrintSettings* settings = native ? native->GetPrintConfig() : nullptr;
    const char* uri = settings && get ? get(settings, "output-uri") : nullptr;
    if (!uri || !*uri) return std::string();
    char* file = fromUri && free ? fromUri(uri, nullptr, nullptr) : nullptr;
    const std::string out = file ? file : uri;
    if (file) free(file);
    return out;
#else
    (void)data;
    return std::string();
#endif
}
// Why the file printed into cannot be written, as the system says it ("" when
// nothing shows that it cannot): the toolkit's printing often gives no reason
// of its own. Nothing is created or changed: an existing file is opened for
// appending, else its folder is asked for the right to add a file.
std::string OutputFileFault(const std::string& path) {
    if (path.empty()) return std::string();
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return std::string();
    }
    if (errno != ENOENT) return std::strerror(errno);
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return std::string();
}
}  // namespace

IPrintBackend::Outcome WxPrintBackend::Print(const std::string& jobName,
                                             const std::function<PrintStatus(IPrintJob&)>& body) {
    wxPrintDialogData dialogData(PrintData());
    wxPrinter printer(&dialogData);
    WxJobPrintout printout(jobName, body);
    // The dialog belongs to the window whose command prints (and shows that
    // window's icon), not to whichever window the toolkit would pick: the
    // owner the window named for its boxes, else the top-level window of the
    // focused control. Right after a popup menu no control holds the focus:
    // then the window the user works in.
    wxWindow* active = wxGetActiveWindow();
    wxWindow* owner = !ScopedBoxOwner::Current() && active ? wxGetTopLevelParent(active) : DialogParent();
    bool printed = false;
    std::string said;
    {
        PrintLog log;
        printed = printer.Print(owner, &printout, true);
        said = log.Text();
    }
    if (printed) {
        PrintData() = printer.GetPrintDialogData().GetPrintData();
        return {PrintStatus::Printed, 0};
    }
    // The toolkit gives no error number: the caption says 0 (whatever
    // errno some step left behind has nothing to do with it).
    Outcome out;
    out.errorCode = 0;
    out.reason = said;
    // The settings the job ran with (the dialog's) are shared with the
    // program's print data.
    out.outputFile = OutputFileOf(PrintData());
    if (out.reason.empty()) out.reason = OutputFileFault(out.outputFile);
    if (wxPrinter::GetLastError() == wxPRINTER_CANCELLED && printout.Status() == PrintStatus::Printed) {
        out.status = PrintStatus::Cancelled;
    } else if (!printout.Prepared()) {
        out.status = PrintStatus::NoDevice;
    } else if (printout.Status() == PrintStatus::Printed) {
        out.status = PrintStatus::StartDocFailed;
    } else {
        out.status = printout.Status();
    }
    return out;
}

void WxPrintBackend::PrinterSetup() {
    wxPageSetupDialogData data(PrintData());
    wxPageSetupDialog dialog(nullptr, &data);
    if (dialog.ShowModal() == wxID_OK) PrintData() = dialog.GetPageSetupDialogData().GetPrintData();
}
