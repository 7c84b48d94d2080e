/*
 * Implements the dialog base. Create builds the wxDialog, applies the background and the stored
 * accelerator name, and binds the four dictionary command ids to handlers that pass
 * GetSelectedText, converted to the general font's code page, to the language tools. The
 * accelerator name can be set before the window exists and is applied once it has a handle. The
 * focus helpers restore an iconized window before raising it, and TakeKeysFrom repeats its
 * activation after the pending events have run. Bitmap shaping turns runs of pixels into a window
 * region offset by the client origin, and two free functions read a list box's selection.
 */
#include "widgets/CommonDialogBase.h"

#include <wx/accel.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/region.h>
#include <wx/settings.h>
#include <wx/weakref.h>

#include "commands/gui/CommandUi.h"
#include "lang/CodePage.h"
#include "platform/gui/WxFocus.h"
#include "lang/LanguageTools.h"
#include "lang/gui/AttributeTextWx.h"
#include "lang/gui/TextRenderer.h"
#include "platform/gui/WxPlatform.h"
#include "widgets/RegionRuns.h"

// Built once, on the first call, from the command table's utility keys; later calls return the
// same vector.
const std::vector<UtilAccel>& UtilAcceleratorTable() {
    static const std::vector<UtilAccel> t = AcceleratorsOf(cmd::kUtilKeys);
    return t;
}

CCommonDialogBase::CCommonDialogBase() = default;

CCommonDialogBase::CCommonDialogBase(wxWindow* parent, int id, const wxString& title, long style) {
    Create(parent, id, title, style);
}

bool CCommonDialogBase::Create(wxWindow* parent, int id, const wxString& title, long style) {
    if (!wxDialog::Create(parent, id, title, wxDefaultPosition, wxDefaultSize, style)) return false;
    ApplyBackground();
    // Applies accelName_, which may have been set through SetAcceleratorName before the window had
    // a handle.
    SetAcceleratorName(accelName_);
    Bind(wxEVT_MENU, &CCommonDialogBase::OnDictionaryQuery, this, kDictionaryQuery);
    Bind(wxEVT_MENU, &CCommonDialogBase::OnKanjiInfo, this, kKanjiInfo);
    Bind(wxEVT_MENU, &CCommonDialogBase::OnSelectKanji, this, kSelectKanji);
    Bind(wxEVT_MENU, &CCommonDialogBase::OnAddToTextpad, this, kAddToTextpad);
    return true;
}

wxColour CCommonDialogBase::GetBkColor() { return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE); }

void CCommonDialogBase::ApplyBackground() { SetBackgroundColour(GetBkColor()); }

void CCommonDialogBase::SetAcceleratorName(const std::string& name) {
    accelName_ = name;
    // Without a window there is nothing to attach a table to; the name is kept, and Create applies
    // it later.
    if (!GetHandle()) return;
    // Only this name has a table; any other name, empty included, clears the dialog's
    // accelerators.
    if (name != "IDR_UTIL_ACCELERATOR") {
        SetAcceleratorTable(wxNullAcceleratorTable);
        return;
    }
    SetAcceleratorTable(MakeAcceleratorTable(cmd::kUtilKeys, false));
}

void CCommonDialogBase::SetTopmost(bool topmost) {
    topmost_ = topmost;
    long style = GetWindowStyleFlag();
    SetWindowStyleFlag(topmost ? style | wxSTAY_ON_TOP : style & ~wxSTAY_ON_TOP);
}

void CCommonDialogBase::BringToTop() {
    if (IsIconized()) Iconize(false);
    focus::Raise(this);
}

void CCommonDialogBase::BringToTopAlways() {
    if (IsIconized()) Iconize(false);
    Raise();
}

wxTopLevelWindow* CCommonDialogBase::ActiveTopLevel() {
    wxWindow* active = wxGetActiveWindow();
    // The active window may be a child control, so its top-level parent is what counts; a hidden
    // or closing one gives null.
    auto* top = active ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(active)) : nullptr;
    return top && top->IsShown() && !top->IsBeingDeleted() ? top : nullptr;
}

void CCommonDialogBase::TakeKeysFrom(wxTopLevelWindow* from) {
    if (from == this) return;
    // A weak reference, because the asking window may be destroyed before the deferred call runs;
    // get() then yields null.
    wxWeakRef<wxTopLevelWindow> asked(from);
    auto activate = [this, asked] {
        if (!IsShown() || IsBeingDeleted() || !IsEnabled()) return;
        // A window the user went to meanwhile keeps the keys.
        if (focus::AnotherWindowActive({this, asked.get()})) return;
        if (!IsActive()) BringToTop();
    };
    // It runs now and again after the pending events, because an edit in the other window that
    // ends as it loses the focus can take the activation back.
    activate();
    CallAfter(activate);
}

wxColour CCommonDialogBase::GetBitmapPixel(const wxBitmap& bitmap, int x, int y) {
    if (!bitmap.IsOk() || x < 0 || y < 0 || x >= bitmap.GetWidth() || y >= bitmap.GetHeight())
        return wxNullColour;
    wxImage img = bitmap.ConvertToImage();
    return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y));
}

bool CCommonDialogBase::MakeRegionFromBitmap(const wxBitmap& bitmap) {
    if (!bitmap.IsOk()) return false;
    wxImage img = bitmap.ConvertToImage();
    // The mask (if any) is not part of the picture: compare raw colours.
    const unsigned char kr = img.GetRed(0, 0), kg = img.GetGreen(0, 0), kb = img.GetBlue(0, 0);
    wxSize client = GetClientSize();
    // Only the part of the bitmap inside the client area is scanned; a 200x150 bitmap in a 180x150
    // client gives w = 180, so columns 0 to 179.
    int w = std::min(img.GetWidth(), client.x);
    int h = std::min(img.GetHeight(), client.y);
    auto runs = ComputeRegionRuns(w, h, [&](int x, int y) {
        return img.GetRed(x, y) == kr && img.GetGreen(x, y) == kg && img.GetBlue(x, y) == kb;
    });
    wxPoint offset = GetClientAreaOrigin();
    wxRegion region;
    for (auto& r : runs)
        region.Union(wxRect(r.left + offset.x, r.top + offset.y, r.right - r.left, r.bottom - r.top));
    if (region.IsEmpty()) region = wxRegion(0, 0, 1, 1);  // an empty region would unshape
    return SetShape(region);
}

bool CCommonDialogBase::ShapeToBitmap(const wxBitmap& bitmap) {
    if (!bitmap.IsOk()) return false;
    // The client size is set first, so that MakeRegionFromBitmap clips to the whole bitmap and not
    // to the earlier size.
    SetClientSize(bitmap.GetSize());
    bool shaped = MakeRegionFromBitmap(bitmap);
    if (GetParent()) CentreOnParent();
    else CentreOnScreen();
    return shaped;
}

namespace {
// The dictionary tools take text in the code page of the general font.
std::string ToolText(const wxString& text) {
    const FontSpec font = GetLanguageTools()->GetGeneralFont();
    return AttributeTextFromWx(text, CodePageOfFont(&font));
}
}  // namespace

void CCommonDialogBase::OnDictionaryQuery(wxCommandEvent&) {
    GetLanguageTools()->ShowDictionary(ToolText(GetSelectedText()));
}
void CCommonDialogBase::OnKanjiInfo(wxCommandEvent&) {
    GetLanguageTools()->ShowKanjiInfo(ToolText(GetSelectedText()), 0);
}
void CCommonDialogBase::OnSelectKanji(wxCommandEvent&) {
    GetLanguageTools()->ShowKanjiSelection(ToolText(GetSelectedText()));
}
void CCommonDialogBase::OnAddToTextpad(wxCommandEvent&) {
    GetLanguageTools()->AddToTextpad(ToolText(GetSelectedText()), true);
}

namespace {
// Only the first dot is removed: "1.2.3" becomes "12.3".
wxString StripFirstDot(wxString s, bool strip) {
    if (!strip) return s;
    int dot = s.Find('.');
    if (dot != wxNOT_FOUND) s.erase(size_t(dot), 1);
    return s;
}
}  // namespace

wxString GetSelectedListText(wxListBox* list, bool stripDot) {
    if (!list) return wxString();
    wxArrayInt sel;
    if (list->HasMultipleSelection()) {
        list->GetSelections(sel);
    } else if (list->GetSelection() != wxNOT_FOUND) {
        sel.push_back(list->GetSelection());
    }
    wxString out;
    // At most 100 items are joined, with CRLF between them: selections 2 and 5 give
    // "text2\r\ntext5".
    for (size_t i = 0; i < sel.size() && i < 100; ++i) {
        if (i) out += "\r\n";
        out += StripFirstDot(list->GetString(unsigned(sel[i])), stripDot);
    }
    return out;
}

wxString GetFirstSelectedListText(wxListBox* list, bool stripDot) {
    if (!list) return wxString();
    wxArrayInt sel;
    if (list->HasMultipleSelection()) list->GetSelections(sel);
    else if (list->GetSelection() != wxNOT_FOUND) sel.push_back(list->GetSelection());
    // With no selection the result is empty; in a multi-selection list the first index that
    // GetSelections reports is used.
    if (sel.empty()) return wxString();
    return StripFirstDot(list->GetString(unsigned(sel[0])), stripDot);
}
