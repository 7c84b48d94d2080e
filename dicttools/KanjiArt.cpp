#include "dicttools/KanjiArt.h"

#include <algorithm>

#include <wx/dcmemory.h>

#include <memory>

#include <wx/display.h>
#include <wx/control.h>
#include <wx/toplevel.h>

#include "dicttools/DictFilesDlg.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "lang/gui/AttributeTextWx.h"
#include "lang/gui/TextRenderer.h"
#include "persist/EntryClipboard.h"
#include "platform/Services.h"
#include "platform/gui/WxFocus.h"
#include "platform/gui/WxPlatform.h"

namespace {
const wxColour kKey(192, 192, 192);
}

FontSpec SjisGeneralFont() {
    FontSpec f = GetLanguageTools()->GetGeneralFont();
    f.charset = 128;
    return f;
}

void SetUpKanjiToolWindow(wxTopLevelWindow* window, int rightMargin, int top) {
    const wxRect screen = wxDisplay(0u).GetClientArea();
    window->SetPosition(wxPoint(screen.GetRight() - window->GetSize().x - rightMargin, screen.GetTop() + top));
    auto checked = std::make_shared<bool>(false);
    window->Bind(wxEVT_SHOW, [window, checked](wxShowEvent& e) {
        e.Skip();
        if (!e.IsShown() || *checked) return;
        *checked = true;
        window->CallAfter([window] {
            CheckDictFilesSetupWindow(window);
            // The question took the keys: they come back to the window,
            // unless the user went to another program meanwhile (the
            // window's control takes them when the user comes back).
            if (window->IsShown() && !focus::AnotherProgramActive()) focus::GiveFocusBack(window);
        });
    });
    window->Bind(wxEVT_CLOSE_WINDOW, [window](wxCloseEvent& e) {
        if (!e.CanVeto()) {
            e.Skip();
            return;
        }
        window->Hide();
        e.Veto();
    });
    window->Bind(wxEVT_BUTTON, [window](wxCommandEvent&) { window->Hide(); }, wxID_CANCEL);
    // Escape hides the window as its close box does (a modeless dialog
    // without a Cancel button would otherwise take no notice of it).
    window->Bind(wxEVT_CHAR_HOOK, [window](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE && !e.HasAnyModifiers()) {
            window->Hide();
            return;
        }
        e.Skip();
    });
}

wxSize NumberFieldSize(wxControl* field, int digits) {
    const wxSize text = field->GetTextExtent(wxString('8', size_t(std::max(digits, 1))));
    return field->GetSizeFromTextSize(text.x + 4);
}

bool AddKanjiRecordsToSelectedStack(wxWindow* source, const std::string& records) {
    // The kanji windows' texts are Shift-JIS: a paste converts them into
    // the document's code pages.
    if (!GetClipboard().Set(ToolEntryClipboardData(records, {932, 932, 932, 932}))) {
        GetUi().MessageBox("Copy failed", "Error", ui::OK, ui::Error);
        return false;
    }
    const wxRect r = source->GetScreenRect();
    return GetToolWindowManager()->AddToSelectedStack({r.x, r.y, r.x + r.width, r.y + r.height});
}

wxFont KanjiFont(int pixelHeight) {
    wxFontInfo info(wxSize(0, pixelHeight > 0 ? pixelHeight : 16));
    wxString face = ResolveFaceName("", 128);
    if (!face.empty()) info.FaceName(face);
    return wxFont(info);
}

wxString RadicalPictureChar(int bitmapId) {
    // The CJK unified ideographs of the six radicals outside JIS X 0208.
    switch (bitmapId) {
    case 170: return wxString(wxUniChar(0x4E28));  // 丨
    case 171: return wxString(wxUniChar(0x590A));  // 夊
    case 172: return wxString(wxUniChar(0x5F50));  // 彐
    case 173: return wxString(wxUniChar(0x7592));  // 疒
    case 174: return wxString(wxUniChar(0x79B8));  // 禸
    case 175: return wxString(wxUniChar(0x8FB5));  // 辵
    default: return wxString();
    }
}

wxBitmap RadicalPicture(int bitmapId, int pixelHeight) {
    wxString sign = RadicalPictureChar(bitmapId);
    if (sign.empty()) return wxBitmap();
    const int size = pixelHeight > 8 ? pixelHeight : 8;
    wxBitmap bitmap(size, size, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(kKey));
    dc.Clear();
    dc.SetFont(KanjiFont(size * 9 / 10));
    dc.SetTextForeground(*wxBLACK);
    wxSize extent = dc.GetTextExtent(sign);
    dc.DrawText(sign, (size - extent.x) / 2, (size - extent.y) / 2);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}


wxString SjisToWx(const std::string& sjis) { return AttributeTextToWx(sjis, 932); }
std::string WxToSjis(const wxString& text) { return AttributeTextFromWx(text, 932); }

#include <wx/dcbuffer.h>

CKanjiGlyph::CKanjiGlyph(wxWindow* parent, wxWindowID id, const wxSize& size, long style)
    : wxWindow(parent, id, wxDefaultPosition, size, style | wxFULL_REPAINT_ON_RESIZE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(size);
    // Asked while the window was made, the toolkit heard the window's
    // default: it is told again.
    SetCanFocus(false);
    Bind(wxEVT_PAINT, &CKanjiGlyph::OnPaint, this);
}

void CKanjiGlyph::SetGlyph(const wxString& text) {
    if (text == text_) return;
    text_ = text;
    Refresh();
}

void CKanjiGlyph::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (text_.empty()) return;
    const wxSize client = GetClientSize();
    int height = int(client.y * scale_);
    wxFont font = KanjiFont(height > 4 ? height : 4);
    dc.SetFont(font);
    wxSize extent = dc.GetTextExtent(text_);
    // Shrink a text that is wider than the window.
    if (extent.x > client.x && extent.x > 0) {
        dc.SetFont(KanjiFont(std::max(4, height * client.x / extent.x)));
        extent = dc.GetTextExtent(text_);
    }
    dc.SetTextForeground(GetForegroundColour());
    dc.DrawText(text_, (client.x - extent.x) / 2, (client.y - extent.y) / 2);
}
