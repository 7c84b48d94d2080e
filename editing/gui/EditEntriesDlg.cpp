#include "editing/gui/EditEntriesDlg.h"
#include "platform/gui/WxMenuText.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include "widgets/Ids.h"
#include "widgets/ModalRun.h"
#include "widgets/Pictures.h"
#include "widgets/ToolbarArt.h"
#include "commands/CommandTable.h"
#include "commands/gui/CommandUi.h"
#include "editing/GridCellPaint.h"
#include "editing/gui/EntryCellRenderer.h"
#include "editing/gui/SelectStackDlg.h"
#include "lang/gui/AttributeTextWx.h"
#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "lang/LanguageStrategy.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "input/Ime.h"
#include "lang/TextFit.h"
#include "lang/gui/TextRenderer.h"
#include "model/CommandHost.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/PopupMenuBuilder.h"
#include "model/Stack.h"
#include "model/ViewInterfaces.h"
#include "persist/EntryClipboard.h"
#include "persist/ImportExportFilter.h"
#include "platform/Clipboard.h"
#include "platform/Services.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxPlatform.h"
#include "widgets/InPlaceEdit.h"
#include "widgets/SmallControls.h"

namespace {
constexpr int kFileSave = 57603;

wxColour FromBgr(uint32_t c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Cell texts are 8-bit text in their column's code page; the grid shows and
// takes Unicode. Text that a code page cannot hold is replaced, never refused.
wxString Decode(const std::string& text, int codePage) { return AttributeTextToWx(text, codePage); }
std::string Encode(const wxString& text, int codePage) { return AttributeTextFromWx(text, codePage); }

// Line breaks of attribute texts are CR LF; the editor works with LF.
wxString FromEditor(wxString text) {
    text.Replace("\r\n", "\n");
    text.Replace("\n", "\r\n");
    return text;
}

// Width of the row images in front of column 0.
constexpr int kImageWidth = 26;
constexpr int kImageHeight = 25;

// Widths of text in a device context's font, per UTF-16 code unit (the
// first unit of a pair adds nothing; the pair counts at its second).
class DcTextWidths : public gridcell::ITextWidths {
public:
    explicit DcTextWidths(wxDC& dc) : dc_(dc) {}
    std::vector<int> PrefixWidths(const std::u16string& text) override {
        std::vector<int> out;
        out.reserve(text.size());
        wxArrayInt chars;
        const wxString s = WxFromU16(text);
        dc_.GetPartialTextExtents(s, chars);
        size_t points = 0;
        for (size_t i = 0; i < text.size(); ++i)
            if (!IsFirstOfPair(text, i)) ++points;
        if (chars.size() != points) {  // measured one prefix at a time
            for (size_t i = 0; i < text.size(); ++i) out.push_back(Width(text.substr(0, i + 1)));
            return out;
        }
        int last = 0;
        size_t k = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (!IsFirstOfPair(text, i)) last = chars[k++];
            out.push_back(last);
        }
        return out;
    }
    int Width(const std::u16string& text) override { return dc_.GetTextExtent(WxFromU16(text)).x; }

private:
    static bool IsFirstOfPair(const std::u16string& t, size_t i) {
        return t[i] >= 0xD800 && t[i] < 0xDC00 && i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] < 0xE000;
    }
    wxDC& dc_;
};

wxColour SystemColour(gridcell::FrameColour c) {
    switch (c) {
        case gridcell::FrameColour::Shadow: return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
        case gridcell::FrameColour::Face: return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        case gridcell::FrameColour::DarkShadow: return wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW);
        case gridcell::FrameColour::Highlight: return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    }
    return *wxBLACK;
}

void FillBox(wxDC& dc, const gridcell::Box& b, const wxColour& c) {
    dc.SetBrush(wxBrush(c));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(b.left, b.top, b.right - b.left, b.bottom - b.top);
}

// Every cell of the entry grid: the background by the row's state, the row's
// image in front of column 0, then one line of text in the column's font,
// cut with "\u2026" at the cell's edge (a language's own layout is cut there),
// and in cell mode the sunken frame of the focus cell.
class CEntryCellRenderer : public wxGridCellRenderer {
public:
    using Source = EntryCellSource;
    explicit CEntryCellRenderer(std::shared_ptr<const Source> source) : source_(std::move(source)) {}

    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override {
        gridcell::CellState state;
        state.cellMode = source_->cellMode;
        state.rowFocused = row == grid.GetGridCursorRow();
        state.rowSelected = isSelected;
        state.colourColumn = col == source_->colourColumn;
        state.focusColumn = col == grid.GetGridCursorCol();
        const gridcell::Look look = gridcell::LookOf(state);
        wxColour fill, ink;
        switch (look.fill) {
            case gridcell::Fill::RowColour: fill = attr.GetBackgroundColour(); break;
            case gridcell::Fill::ButtonFace: fill = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE); break;
            case gridcell::Fill::Highlight: fill = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT); break;
            case gridcell::Fill::Window: fill = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW); break;
        }
        switch (look.ink) {
            case gridcell::Ink::RowText: ink = attr.GetTextColour(); break;
            case gridcell::Ink::HighlightText: ink = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT); break;
            case gridcell::Ink::WindowText: ink = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT); break;
        }
        wxDCClipper clipCell(dc, rect);
        FillBox(dc, {rect.x, rect.y, rect.GetRight() + 1, rect.GetBottom() + 1}, fill);
        wxRect label = rect;
        if (col == 0 && source_->image) {
            const wxBitmap b = source_->image(row);
            if (b.IsOk()) dc.DrawBitmap(b, rect.x + 1, rect.y + (rect.height - b.GetHeight()) / 2, true);
            label.x += kImageWidth;
            label.width -= kImageWidth;
        }
        if (label.width <= 0) return;
        const gridcell::Box cell{label.x, label.y, label.GetRight() + 1, label.GetBottom() + 1};
        const wxFont oldFont = dc.GetFont();
        const wxColour oldInk = dc.GetTextForeground();
        dc.SetFont(attr.GetFont());
        dc.SetTextForeground(ink);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        const CTextRenderer* renderer =
            size_t(col) < source_->renderers.size() ? source_->renderers[size_t(col)].get() : nullptr;
        DcTextWidths widths(dc);
        if (renderer && renderer->GetCodePage() != 0) {
            // A language's own layout, from its origin inside the insets.
            const gridcell::Box b = gridcell::FitCellText(u"", cell, widths).box;
            const wxRect box(b.left, b.top, b.Width(), b.bottom - b.top);
            wxDCClipper clip(dc, box);
            const std::string shown =
                FitOneLine(dc, *renderer, source_->storedText(row, col), box.width - gridcell::kTextOriginX);
            renderer->DrawTextAt(dc, box, shown, gridcell::kTextFormat, gridcell::kTextOriginX,
                                 gridcell::kTextOriginY);
        } else {
            // Only the characters the cell can show are converted and
            // measured: more only while all of them fit.
            const std::string stored = source_->storedText(row, col);
            const int codePage = source_->codePageOf ? source_->codePageOf(col) : 0;
            gridcell::CellText t;
            for (size_t chars = size_t(std::max(cell.right - cell.left, 0)) + 2;; chars *= 2) {
                const std::string head = TextHead(stored, codePage, chars);
                t = gridcell::FitCellText(U16FromWx(Decode(head, codePage)), cell, widths);
                if (t.cut || head.size() == stored.size()) break;
            }
            const wxRect box(t.box.left, t.box.top, t.box.Width(), t.box.bottom - t.box.top);
            if (box.width > 0) {
                wxDCClipper clip(dc, box);
                dc.DrawLabel(WxFromU16(t.shown), box, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
            }
        }
        dc.SetTextForeground(oldInk);
        dc.SetFont(oldFont);
        if (look.sunkenFrame)
            for (const gridcell::FrameLine& line : gridcell::SunkenFrame(cell))
                FillBox(dc, line.box, SystemColour(line.colour));
    }
    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override {
        dc.SetFont(attr.GetFont());
        wxSize size = dc.GetTextExtent(grid.GetCellValue(row, col)) + wxSize(2 * gridcell::kTextInset, 4);
        if (col == 0) size.x += kImageWidth;
        return size;
    }
    wxGridCellRenderer* Clone() const override { return new CEntryCellRenderer(source_); }

private:
    std::shared_ptr<const Source> source_;
};
}  // namespace

wxGridCellRenderer* NewEntryCellRenderer(std::shared_ptr<const EntryCellSource> source) {
    return new CEntryCellRenderer(std::move(source));
}

namespace {

// The grid with the sort mark drawn at the right of the sorted column's
// header.
class CEntryGrid : public wxGrid {
public:
    // programmatic tells whether the owner is moving the focus cell itself
    // (showing its rows again after a command): such a move keeps the anchor.
    CEntryGrid(wxWindow* parent, int id, const wxSize& size, std::function<int(int)> markOf,
               std::function<bool()> programmatic)
        : wxGrid(parent, id, wxDefaultPosition, size), markOf_(std::move(markOf)), programmatic_(std::move(programmatic)) {
        // The focused row is drawn whole on the button face: when the focus
        // cell moves, both rows are drawn again. Only the user's move or
        // click without Shift sets the anchor.
        Bind(wxEVT_GRID_SELECT_CELL, [this](wxGridEvent& e) {
            e.Skip();
            RefreshRow(GetGridCursorRow());
            RefreshRow(e.GetRow());
            if (!extending_ && !(programmatic_ && programmatic_())) anchor_ = e.GetRow();
        });
        // Up, Down, Page Up, Page Down, Home and End move the focus row and
        // select the row reached, which becomes the anchor; with Shift they
        // select the rows from the anchor (the row the focus last went to
        // without Shift) to it, as in a list.
        Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
            const int key = e.GetKeyCode();
            // Left and Right move the focus cell one column along the
            // shown order and leave the selected rows and the anchor alone,
            // so a command after them still acts on the rows selected.
            if ((key == WXK_LEFT || key == WXK_RIGHT) && !e.AltDown() && !IsCellEditControlEnabled() &&
                GetNumberCols() > 0 && GetGridCursorRow() >= 0 && GetGridCursorCol() >= 0) {
                const int row = GetGridCursorRow();
                const int pos = std::clamp(GetColPos(GetGridCursorCol()) + (key == WXK_LEFT ? -1 : 1), 0,
                                           GetNumberCols() - 1);
                const int col = GetColAt(pos);
                extending_ = true;
                SetGridCursor(row, col);
                extending_ = false;
                MakeCellVisible(row, col);
                return;
            }
            const bool moves = key == WXK_UP || key == WXK_DOWN || key == WXK_PAGEUP || key == WXK_PAGEDOWN ||
                               key == WXK_HOME || key == WXK_END;
            const int rows = GetNumberRows();
            if (!moves || e.ControlDown() || e.AltDown() || IsCellEditControlEnabled() || rows == 0 ||
                GetNumberCols() == 0 || GetGridCursorRow() < 0) {
                e.Skip();
                return;
            }
            const int from = GetGridCursorRow();
            if (!e.ShiftDown() || anchor_ < 0 || anchor_ >= rows) anchor_ = from;
            const int page = std::max(1, GetGridWindow()->GetClientSize().y / std::max(1, GetRowSize(from)) - 1);
            int to = from;
            switch (key) {
                case WXK_UP: to = from - 1; break;
                case WXK_DOWN: to = from + 1; break;
                case WXK_PAGEUP: to = from - page; break;
                case WXK_PAGEDOWN: to = from + page; break;
                case WXK_HOME: to = 0; break;
                default: to = rows - 1; break;
            }
            to = std::clamp(to, 0, rows - 1);
            if (!e.ShiftDown()) anchor_ = to;
            ExtendTo(to, GetGridCursorCol());
        });
        // Shift+click does the same up to the clicked row.
        Bind(wxEVT_GRID_CELL_LEFT_CLICK, [this](wxGridEvent& e) {
            if (!e.ShiftDown() || e.ControlDown() || e.GetRow() < 0 || IsCellEditControlEnabled() ||
                GetGridCursorRow() < 0) {
                // A click without Shift sets the anchor, also on the focus row.
                if (!e.ShiftDown() && e.GetRow() >= 0) anchor_ = e.GetRow();
                e.Skip();
                return;
            }
            if (anchor_ < 0 || anchor_ >= GetNumberRows()) anchor_ = GetGridCursorRow();
            ExtendTo(e.GetRow(), e.GetCol());
        });
    }
    // Moves the focus cell to (row, col) and selects the rows from the
    // anchor to it, the anchor staying where it is.
    void ExtendTo(int row, int col) {
        extending_ = true;
        SetGridCursor(row, col);
        extending_ = false;
        MakeCellVisible(row, col);
        ClearSelection();
        SelectBlock(std::min(anchor_, row), 0, std::max(anchor_, row), GetNumberCols() - 1);
    }
    void RefreshRow(int row) {
        if (row >= 0 && row < GetNumberRows() && GetNumberCols() > 0) RefreshBlock(row, 0, row, GetNumberCols() - 1);
    }
    void DrawColLabel(wxDC& dc, int col) override {
        wxGrid::DrawColLabel(dc, col);
        const int icon = markOf_ ? markOf_(col) : 0;
        if (!icon) return;
        const wxBitmap b = SortMarkBitmap(icon);
        const int x = GetColLeft(col) + GetColWidth(col) - b.GetWidth() - 4;
        if (x > GetColLeft(col)) dc.DrawBitmap(b, x, (GetColLabelSize() - b.GetHeight()) / 2, true);
    }

private:
    std::function<int(int)> markOf_;
    std::function<bool()> programmatic_;
    int anchor_ = -1;
    bool extending_ = false;
};

std::shared_ptr<CLanguageStrategy> Strategy() { return GetLanguageTools()->GetLanguageStrategy(); }

}  // namespace

// The grid's view of the session's rows.
class CEntryGridTable : public wxGridTableBase {
public:
    CEntryGridTable(CEditSession& session, CDocumentData& doc) : session_(session), doc_(doc) {
        for (int i = 0; i < 4; ++i) {
            codePages_[i] = AttributeCodePage(doc.GetAttributeCharset(i));
            attrs_[i] = new wxGridCellAttr;
            attrs_[i]->SetFont(MakeFont(doc.GetAttributeFont(i)));
        }
        readOnly_ = new wxGridCellAttr;
        readOnly_->SetReadOnly();
    }
    ~CEntryGridTable() override {
        for (auto* a : attrs_) a->DecRef();
        readOnly_->DecRef();
    }
    void Use(wxGridCellAttr* a) {
        renderer_->IncRef();
        a->SetRenderer(renderer_);
    }
    int CodePageOf(int col) const { return col >= 0 && col < 4 ? codePages_[col] : (col == 4 ? 1252 : 0); }
    // Every cell is drawn by one renderer.
    void SetCellRenderer(wxGridCellRenderer* renderer) {
        renderer_ = renderer;
        for (auto* a : attrs_) Use(a);
        Use(readOnly_);
        renderer_->DecRef();
    }

    int GetNumberRows() override { return session_.GetRowCount(); }
    int GetNumberCols() override { return 7; }
    wxString GetValue(int row, int col) override { return Decode(session_.Grid().GetText(row, col), CodePageOf(col)); }
    // Asked at every paint of a cell: the stored text tells, unconverted.
    bool IsEmptyCell(int row, int col) override { return session_.Grid().GetText(row, col).empty(); }
    void SetValue(int row, int col, const wxString& value) override {
        session_.SetCellText(row, col, Encode(value, CodePageOf(col)));
    }
    wxString GetColLabelValue(int col) override {
        wxString label;
        if (col < 4)
            label = Decode(doc_.GetAttributeName(col), 0);
        else
            label = col == 4 ? "Test state" : (col == 5 ? "Lesson" : "Level");
        return label;
    }
    bool CanHaveAttributes() override { return true; }
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind) override {
        if (col >= 0 && col < 4) {
            attrs_[col]->IncRef();
            return attrs_[col];
        }
        if (col == 4 && row >= 0 && row < session_.GetRowCount()) {
            auto* a = new wxGridCellAttr;
            const uint32_t bg = session_.Grid().GetRowBackColor(row);
            a->SetBackgroundColour(FromBgr(bg));
            a->SetTextColour(FromBgr(CStackListModel::TextColorOn(bg)));
            a->SetReadOnly();
            if (renderer_) Use(a);
            return a;
        }
        readOnly_->IncRef();
        return readOnly_;
    }

private:
    CEditSession& session_;
    CDocumentData& doc_;
    int codePages_[4] = {};
    wxGridCellAttr* attrs_[4] = {};
    wxGridCellAttr* readOnly_ = nullptr;
    wxGridCellRenderer* renderer_ = nullptr;  // held by the attributes
};

int CEditEntriesDlg::WxIdOf(int command) {
    if (command >= 46000 && command < 47000) return command - 30000;
    if (command >= 40000 && command < 41000) return command - 20000;
    if (command >= 32768 && command < 33000) return command - 10000;
    return command;
}

namespace {
constexpr cmd::Scope kScope = cmd::Scope::EditEntries;

// The command of a toolbar button's or menu item's id; 0 for none.
int CommandOfWxId(int wxId) {
    for (const cmd::Command& c : cmd::Commands(kScope)) {
        const int last = c.lastId > c.id ? c.lastId : c.id;
        for (int command = c.id; command <= last; ++command)
            if (CEditEntriesDlg::WxIdOf(command) == wxId) return command;
    }
    return 0;
}

std::string Tip(int command) { return cmd::ToolTip(kScope, command); }

// The pictures of the dialog's toolbar (also those of its context menu).
wxBitmap Picture(int command) { return ToolbarPicture(toolbar::kEditEntries, command); }
}  // namespace

CEditEntriesDlg::CEditEntriesDlg(wxWindow* parent, CDocumentData& doc)
    : CToolbarDialog(parent, wxID_ANY, "Edit", wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      session_(doc, this) {
    SetIcon(pic::Icon(pic::EditWindow));
}

void CEditEntriesDlg::SetStack(CStack* stack) {
    session_.SetStack(stack);
    recorder_.SetSoundFolder(session_.GetDocument().GetPathName());
}

CEditEntriesDlg::~CEditEntriesDlg() {
    delete tipTimer_;
    // The grid's table reads the session: the grid goes first.
    DestroyChildren();
}

namespace {
bool IsOwnedBy(wxWindow* w, const wxWindow* owner) {
    for (; w; w = w->GetParent())
        if (w == owner) return true;
    return false;
}

// The controls under w that Tab stops at, in their Tab order; the grid
// (one stop for all its parts) among them.
void TabStops(wxWindow* w, const wxWindow* grid, std::vector<wxWindow*>& out) {
    for (wxWindow* child : w->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen() || !child->IsEnabled()) continue;
        if (child == grid)
            out.push_back(child);
        else if (!child->GetChildren().empty())
            TabStops(child, grid, out);
        else if (child->AcceptsFocusFromKeyboard())
            out.push_back(child);
    }
}
}  // namespace

int CEditEntriesDlg::ShowModal() {
    WX_HOOK_MODAL_DIALOG();
    wxCHECK_MSG(!modalRun_.IsLooping(), GetReturnCode(), "the Edit dialog runs already");
    wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (main == this) main = nullptr;
    // Centred on the window it was opened from, whole on its screen: the
    // dialog has no parent when it edits a selection, and the toolkit put
    // it in the middle of the screen, wherever that window was. The
    // toolkit settles the dialog's size as it shows it: the sizes it takes
    // in its first moments place it again.
    wxWindow* over = origin_ ? origin_ : GetParent() ? GetParent() : main;
    if (over && !over->IsShown()) over = nullptr;
    wxLongLong shown = 0;
    auto centre = [this, over] {
        const wxRect around = over->GetScreenRect();
        const wxSize size = GetSize();
        const int display = wxDisplay::GetFromWindow(over);
        const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
        wxPoint at(around.x + (around.width - size.x) / 2, around.y + (around.height - size.y) / 2);
        at.x = std::max(area.x, std::min(at.x, area.GetRight() + 1 - size.x));
        at.y = std::max(area.y, std::min(at.y, area.GetBottom() + 1 - size.y));
        Move(at);
    };
    auto settle = [&](wxSizeEvent& e) {
        e.Skip();
        if (wxGetLocalTimeMillis() - shown < 500) CallAfter(centre);
    };
    const int code = modalRun_.Run(*this, [&] {
        shown = wxGetLocalTimeMillis();
        if (over) {
            centre();
            Bind(wxEVT_SIZE, settle);
        }
    });
    if (over) Unbind(wxEVT_SIZE, settle);
    return code;
}

void CEditEntriesDlg::EndModal(int retCode) { modalRun_.End(*this, retCode); }

void CEditEntriesDlg::Open() {
    WaitCursor wait;
    session_.Open();
    BuildControls();
    SyncToGrid();
}

void CEditEntriesDlg::BuildControls() {
    std::shared_ptr<CLanguageStrategy> strategy = Strategy();
    const bool dict = strategy && strategy->HasDictionary();
    std::vector<DialogTool> tools = {
        {kSave, Picture(kSave), Tip(kSave)}, {},
        {kInsert, Picture(kInsert), Tip(kInsert)},
        {kRemove, Picture(kRemove), Tip(kRemove)},
        {kEditCell, Picture(kEditCell), Tip(kEditCell)},
        {kFindDuplicates, Picture(kFindDuplicates), Tip(kFindDuplicates)},
        {kSearchBar, Picture(kSearchBar), Tip(kSearchBar), true}, {},
        {kDefinedOrder, Picture(kDefinedOrder), Tip(kDefinedOrder)},
        {kMoveUp, Picture(kMoveUp), Tip(kMoveUp)},
        {kMoveDown, Picture(kMoveDown), Tip(kMoveDown)}, {},
    };
    if (dict) {
        for (int c : {kDictionary, kAnalyze, kKanjiInfo, kSelectKanjiCmd, kTextpad})
            tools.push_back({c, Picture(c), Tip(c)});
        tools.push_back({});
    }
    tools.push_back({kCut, Picture(kCut), Tip(kCut)});
    tools.push_back({kCopy, Picture(kCopy), Tip(kCopy)});
    tools.push_back({kPaste, Picture(kPaste), Tip(kPaste)});
    if (dict) {
        tools.push_back({});
        tools.push_back({kKanaMode, Picture(kKanaMode), Tip(kKanaMode), true});
        tools.push_back({kRomajiMode, Picture(kRomajiMode), Tip(kRomajiMode), true});
    }
    for (DialogTool& t : tools) t.id = t.id ? WxIdOf(t.id) : 0;
    SetToolbarButtons(std::move(tools));

    // Search bar.
    searchSizer_ = new wxBoxSizer(wxHORIZONTAL);
    // The search text is typed in the general font until "Select font..."
    // picks an attribute's.
    searchEdit_ = new CStrategyEdit(this, kSearchEdit, 0, es::kBorder, wxDefaultPosition, wxDefaultSize);
    searchEdit_->SetFont(GetLanguageTools()->GetGeneralFont());
    searchEdit_->SetMinSize(wxSize(160, searchEdit_->GetBestSize().y));
    auto* search = new wxButton(this, kSearchButton, "Search");
    fromTop_ = new wxCheckBox(this, kFromTop, "from top");
    fontButton_ = new wxButton(this, kFontButton, "Select font...");
    auto* hide = new wxButton(this, kHideButton, "Hide");
    searchSizer_->Add(searchEdit_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    searchSizer_->Add(search, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    searchSizer_->Add(fromTop_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    searchSizer_->AddStretchSpacer();
    searchSizer_->Add(fontButton_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    searchSizer_->Add(hide, 0, wxALIGN_CENTER_VERTICAL);

    // Grid.
    grid_ = new CEntryGrid(this, kGridId, wxSize(900, 420), [this](int col) { return SortMarkOf(col); },
                           [this] { return syncing_; });
    table_ = new CEntryGridTable(session_, session_.GetDocument());
    grid_->SetTable(table_, true, wxGrid::wxGridSelectRows);
    shownRows_ = session_.GetRowCount();
    grid_->SetRowLabelSize(0);
    grid_->EnableDragRowSize(false);
    grid_->DisableDragRowSize();
    // Cells are edited by our own editor placed over them; columns are
    // dragged into another order by their headers.
    grid_->EnableEditing(false);
    grid_->EnableDragColMove(true);
    grid_->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);

    // Row images: a pair per code page of attribute 1, the second with a
    // loudspeaker for entries with a recording.
    const FontSpec& first = session_.GetDocument().GetAttributeFont(0);
    codePage_ = CodePageOfFont(&first);
    static const int kPairCodePages[4] = {0, 936, 932, 949};
    std::vector<wxBitmap> images;
    for (int i = 0; i < 8; ++i)
        images.push_back(LanguageFlag(kPairCodePages[i / 2], wxSize(kImageWidth - 2, kImageHeight - 2), i % 2 == 1));
    // Each cell in its column's font, by the language's renderer for it.
    auto source = std::make_shared<CEntryCellRenderer::Source>();
    source->cellMode = true;
    source->colourColumn = 4;
    source->image = [this, images](int row) {
        const int i = RowImage(row);
        return i >= 0 && i < int(images.size()) ? images[size_t(i)] : wxBitmap();
    };
    source->storedText = [this](int row, int col) { return session_.Grid().GetText(row, col); };
    source->codePageOf = [this](int col) { return table_->CodePageOf(col); };
    for (int c = 0; c < 7; ++c) {
        const FontSpec* font = c < 4 ? &session_.GetDocument().GetAttributeFont(c) : nullptr;
        source->renderers.push_back(font ? std::shared_ptr<CTextRenderer>(CreateTextRenderer(font))
                                         : std::make_shared<CTextRenderer>(0));
    }
    table_->SetCellRenderer(new CEntryCellRenderer(source));
    // The focus cell shows by its frame and its row by the button face: the
    // grid draws no cursor of its own, and a text never runs on into the
    // empty cell beside it.
    grid_->SetCellHighlightPenWidth(0);
    grid_->SetCellHighlightROPenWidth(0);
    grid_->SetDefaultCellOverflow(false);

    // The entry details tip, shown when the pointer rests on a row.
    for (int i = 0; i < 4; ++i) {
        LanguageToolsRef tools = GetLanguageTools();
        std::string name;
        FontSpec font;
        const int number = tools->FindLanguageIndex(session_.GetDocument().GetAttributeLanguage(i));
        if (number >= 0) tools->ReadLanguage(number, name, font, keyboards_[i]);
    }
    tip_ = new CHoverTipDlg(this);
    for (int i = 0; i < 4; ++i) {
        const FontSpec& f = session_.GetDocument().GetAttributeFont(i);
        tip_->SetAttributeFont(i, MakeFont(f), CodePageOfFont(&f), f.charset == 128);
    }
    tip_->Hide();
    tipTimer_ = new wxTimer();
    wxWindow* cells = grid_->GetGridWindow();
    AttachHoverTip(
        cells, tip_, tipTimer_, [this](const wxPoint& p) { return long(grid_->YToRow(grid_->CalcUnscrolledPosition(p).y)); },
        [this](const wxPoint& p) { ShowTipAt(p); }, [this] { HideTip(); });
    cells->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        HideTip();
    });
    int rowHeight = std::max(grid_->GetDefaultRowSize(), kImageHeight + 2);
    for (int i = 0; i < 4; ++i) {
        wxFont f = MakeFont(session_.GetDocument().GetAttributeFont(i));
        if (f.IsOk()) rowHeight = std::max(rowHeight, grid_->GetCharHeight() + 4 + std::max(0, f.GetPixelSize().y - grid_->GetCharHeight()));
    }
    grid_->SetDefaultRowSize(rowHeight, true);
    const bool oneStack = session_.GetStack() && session_.GetStack()->IsOwningStack();
    const int width = 900 / (oneStack ? 5 : 7);
    for (int c = 0; c < 7; ++c) grid_->SetColSize(c, width);

    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(searchSizer_, 0, wxEXPAND | wxALL, 3);
    content->Add(grid_, 1, wxEXPAND);
    SetupToolBar(content);
    content->Show(searchSizer_, false);
    SetMinSize(wxSize(600, 150));
    Layout();

    // Commands of the toolbar and the menus.
    // Toolbar buttons and menu items alike (one event type).
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
        const int c = CommandOfWxId(e.GetId());
        if (!c) return e.Skip();
        // The tools' keys share their buttons' ids: they act only when enabled.
        if ((c == kDictionary || c == kKanjiInfo || c == kSelectKanjiCmd) && !IsCommandEnabled(c)) return;
        RunCommand(c);
    });
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
        const int c = CommandOfWxId(e.GetId());
        if (!c) return e.Skip();
        e.Enable(IsCommandEnabled(c));
        if (c == kSearchBar) e.Check(searchShown_);
        if (c == kKanaMode || c == kRomajiMode) {
            std::shared_ptr<CLanguageStrategy> s = Strategy();
            const bool kana = s && s->IsKanaMode();
            e.Check(c == kKanaMode ? kana : !kana);
        }
    });
    // F6, F8, F7 and F9 of the dialogs' key table run the dialog's own
    // commands on the focus cell and the selected rows, each only while its
    // command is enabled (as its button and menu item). The cell editor and
    // the search field keep theirs.
    const std::pair<int, int> utilKeys[] = {{utilcmd::kDictionary, kDictionary},
                                            {utilcmd::kKanjiInfo, kKanjiInfo},
                                            {utilcmd::kSelectKanji, kSelectKanjiCmd},
                                            {utilcmd::kAddToTextpad, kTextpad}};
    for (const auto& [key, command] : utilKeys)
        Bind(wxEVT_MENU, [this, command = command](wxCommandEvent& e) {
            wxWindow* focus = FindFocus();
            if (IsEditingCell() || (focus && IsOwnedBy(focus, searchEdit_))) return e.Skip();
            if (IsCommandEnabled(command)) RunCommand(command);
        }, key);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSearch(); }, kSearchButton);
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnSearch(); }, kSearchEdit);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowSearchBar(false); }, kHideButton);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowSearchFontMenu(); }, kFontButton);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AskAndClose(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { AskAndClose(); });

    // A click on a header sorts by its column, unless the press dragged the
    // column to another place. The grid decides about the drag after the
    // button is released, so the sort waits for its decision.
    grid_->Bind(wxEVT_GRID_LABEL_LEFT_CLICK, [this](wxGridEvent& e) {
        e.Skip();
        pressedHeader_ = e.GetRow() < 0 ? e.GetCol() : -1;
        columnMoved_ = false;
    });
    grid_->GetGridColLabelWindow()->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        e.Skip();
        const int col = pressedHeader_;
        pressedHeader_ = -1;
        if (col >= 0)
            CallAfter([this, col] {
                if (!columnMoved_) SortByHeader(col);
            });
    });
    // A second click on the focus cell edits it. A first click on a row
    // only focuses it, also on the cell the grid starts on.
    grid_->Bind(wxEVT_GRID_CELL_LEFT_CLICK, [this](wxGridEvent& e) {
        const bool again = focusPlaced_ && !e.ControlDown() && !e.ShiftDown() &&
                           e.GetRow() == grid_->GetGridCursorRow() && e.GetCol() == grid_->GetGridCursorCol();
        focusPlaced_ = true;
        e.Skip();
        HideTip();
        if (again)
            CallAfter([this] {
                SyncFromGrid();
                BeginCellEdit();
            });
    });
    // A double click on a headword opens the kanji information on the
    // character clicked; one on the dialog's free surface (or below the
    // rows) on the kanji of the selection.
    grid_->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& e) {
        if (e.GetCol() != 0 || e.GetRow() < 0) return e.Skip();
        ShowKanjiInfoAt(e.GetRow(), ClickedCharIndex(e.GetRow(), e.GetPosition()));
    });
    // A click into the grid while the open editor holds text its column
    // refuses ends the edit as a click elsewhere does, and is refused: the
    // edit goes on, and the focus cell and the selected rows stay with the
    // edited cell, not with the cell clicked. A right-click too, and it
    // shows no menu.
    auto refusedClick = [this](wxMouseEvent& e) {
        CInPlaceEdit* open = GetCellEditor();
        if (!open || !editorRefusal_ || editorRefusal_().empty() || open->Commit()) return e.Skip();
    };
    grid_->GetGridWindow()->Bind(wxEVT_LEFT_DOWN, refusedClick);
    grid_->GetGridWindow()->Bind(wxEVT_RIGHT_DOWN, refusedClick);
    grid_->GetGridWindow()->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) {
        const wxPoint p = grid_->CalcUnscrolledPosition(e.GetPosition());
        if (grid_->YToRow(p.y) != wxNOT_FOUND) return e.Skip();
        RunCommand(kKanjiInfo);
    });
    Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent&) { RunCommand(kKanjiInfo); });
    // The focus cell moved after the dialog showed: by a key, a command or
    // the user's click.
    grid_->Bind(wxEVT_GRID_SELECT_CELL, [this](wxGridEvent& e) {
        e.Skip();
        if (IsShown()) focusPlaced_ = true;
    });
    grid_->Bind(wxEVT_GRID_COL_MOVE, [this](wxGridEvent& e) {
        e.Skip();
        columnMoved_ = true;
        CallAfter([this] { ReadColumnOrder(); });
    });
    grid_->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, [this](wxGridEvent& e) {
        if (!grid_->IsInSelection(e.GetRow(), 0)) {
            grid_->ClearSelection();
            grid_->SelectRow(e.GetRow());
        }
        grid_->SetGridCursor(e.GetRow(), e.GetCol());
        ShowContextMenu(grid_->GetGridWindow()->ClientToScreen(e.GetPosition()));
    });
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) {
        wxPoint p = e.GetPosition();
        if (p == wxDefaultPosition) p = grid_->ClientToScreen(wxPoint(20, 20));
        ShowContextMenu(p);
    });
    // The keys of the grid; a cell editor keeps its own keys.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (IsEditingCell()) {
            // The editor's own keys stay with it; Tab moves to the next
            // cell and Insert adds an entry.
            if (e.GetKeyCode() == WXK_TAB && !e.ControlDown()) return OnTab(e.ShiftDown());
            if (e.GetKeyCode() == WXK_INSERT && !e.ControlDown() && !e.ShiftDown()) return RunCommand(kInsert);
            // Its tool keys (F6 to F9 on its selection) reach it before the
            // dialog's key table, whose keys of the same name act on the grid.
            wxWindow* focus = FindFocus();
            if (editor_ && focus && (focus == editor_ || editor_->IsDescendant(focus)) &&
                CommandOfKeyEvent(cmd::Scope::TextEdit, e) != 0) {
                wxKeyEvent down(e);
                down.SetEventType(wxEVT_KEY_DOWN);
                down.SetEventObject(focus);
                if (focus->GetEventHandler()->ProcessEvent(down)) return;
            }
            return e.Skip();
        }
        if (searchEdit_->HasFocus()) {
            if (e.GetKeyCode() == WXK_ESCAPE) return AskAndClose();
            return e.Skip();
        }
        if (e.GetKeyCode() == WXK_ESCAPE) return AskAndClose();
        // Outside a cell editor Tab leaves the grid for the dialog's next
        // control and Shift+Tab for the previous one (the grid would keep
        // it, moving from column to column); Left and Right go between
        // the columns.
        if (e.GetKeyCode() == WXK_TAB && !e.ControlDown() && !e.AltDown()) {
            wxWindow* focus = FindFocus();
            if (focus && IsOwnedBy(focus, grid_)) {
                std::vector<wxWindow*> stops;
                TabStops(this, grid_, stops);
                const auto at = std::find(stops.begin(), stops.end(), grid_);
                if (at == stops.end() || stops.size() < 2) return;
                const size_t i = size_t(at - stops.begin());
                stops[(i + (e.ShiftDown() ? stops.size() - 1 : 1)) % stops.size()]->SetFocus();
                return;
            }
        }
        // "Search" is the default button: Enter outside a cell editor runs it,
        // except in the grid, which takes Enter and does nothing with it.
        if ((e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) && !e.HasAnyModifiers()) {
            wxWindow* focus = FindFocus();
            if (focus && IsOwnedBy(focus, grid_)) return;
            if (!focus || !wxDynamicCast(focus, wxButton) || focus->GetId() == kSearchButton) return OnSearch();
        }
        const int command = CommandOfKeyEvent(kScope, e);
        if (!command) return e.Skip();
        // F6, F7 and F8 act only while their command is enabled; otherwise
        // the key does nothing (neither here nor in the key table).
        if ((command == kDictionary || command == kKanjiInfo || command == kSelectKanjiCmd) &&
            !IsCommandEnabled(command))
            return;
        RunCommand(command);
    });
}

int CEditEntriesDlg::ClickedCharIndex(int row, const wxPoint& cellAreaPoint) {
    if (row < 0 || row >= session_.GetRowCount()) return -1;
    const wxRect cell = grid_->CellToRect(row, 0);
    const wxPoint p = grid_->CalcUnscrolledPosition(cellAreaPoint);
    const std::string text = session_.Grid().GetText(row, 0);
    const FontSpec& font = session_.GetDocument().GetAttributeFont(0);
    wxClientDC dc(grid_->GetGridWindow());
    dc.SetFont(MakeFont(font));
    // The row's image, then the text inside its inset from the layout's
    // origin (as the cell draws it).
    const int textLeft = cell.x + kImageWidth + gridcell::kTextInset + gridcell::kTextOriginX;
    const std::unique_ptr<CTextRenderer> renderer = CreateTextRenderer(&font);
    return HitTestCellText(dc, *renderer, text, p.x - textLeft);
}

void CEditEntriesDlg::ShowKanjiInfoAt(int row, int index) {
    std::shared_ptr<CLanguageStrategy> s = Strategy();
    if (!s || row < 0 || row >= session_.GetRowCount()) return;
    const std::string text = session_.Grid().GetText(row, 0);
    if (!s->CanShowKanjiInfo(text, &session_.GetDocument().GetAttributeFont(0))) return;
    s->ClearKanjiInfo();
    s->ShowKanjiInfo(text, index);
}

void CEditEntriesDlg::UpdateTitle() { SetTitle(Decode(session_.GetTitle(), 0)); }

void CEditEntriesDlg::SyncToGrid() {
    if (!grid_) return;
    syncing_ = true;
    const int n = session_.GetRowCount();
    if (n > shownRows_) {
        wxGridTableMessage m(table_, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, n - shownRows_);
        grid_->ProcessTableMessage(m);
    } else if (n < shownRows_) {
        wxGridTableMessage m(table_, wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, shownRows_ - n);
        grid_->ProcessTableMessage(m);
    }
    shownRows_ = n;
    CStackListModel& g = session_.Grid();
    grid_->ClearSelection();
    const int focus = g.GetFocusRow();
    const int col = std::clamp(g.ColumnAtPosition(g.GetFocusColumn()), 0, 6);
    if (focus >= 0 && focus < n) {
        grid_->SetGridCursor(focus, col);
        grid_->MakeCellVisible(focus, col);
    }
    for (int r = 0; r < n;) {
        if (!g.IsSelected(r)) {
            ++r;
            continue;
        }
        const int start = r;
        while (r < n && g.IsSelected(r)) ++r;
        grid_->SelectBlock(start, 0, r - 1, 6, true);
    }
    grid_->ForceRefresh();
    if (wxWindow* header = grid_->GetGridColLabelWindow()) header->Refresh();
    UpdateTitle();
    syncing_ = false;
}

void CEditEntriesDlg::SyncFromGrid() {
    if (!grid_ || syncing_) return;
    CStackListModel& g = session_.Grid();
    const int n = session_.GetRowCount();
    g.ClearSelection();
    for (const wxGridBlockCoords& b : grid_->GetSelectedRowBlocks())
        for (int r = std::max(0, b.GetTopRow()); r <= b.GetBottomRow() && r < n; ++r) g.Select(r, true);
    const int row = grid_->GetGridCursorRow();
    g.SetFocusRow(row >= 0 && row < n ? row : -1);
    if (grid_->GetGridCursorCol() >= 0) g.SetFocusColumn(grid_->GetColPos(grid_->GetGridCursorCol()));
}

void CEditEntriesDlg::EditFocusCell() { BeginCellEdit(); }

CInPlaceEdit* CEditEntriesDlg::GetCellEditor() const { return editor_ && editor_->IsEditing() ? editor_ : nullptr; }

void CEditEntriesDlg::BeginCellEdit() {
    if (!grid_) return;
    insertPending_ = false;
    if (CInPlaceEdit* open = GetCellEditor(); open && !open->Commit()) return;
    CStackListModel& g = session_.Grid();
    const int row = g.GetFocusRow();
    const int col = g.ColumnAtPosition(g.GetFocusColumn());
    // The test state, the lesson and the level are not edited here.
    if (row < 0 || row >= session_.GetRowCount() || !CEditSession::IsEditableColumn(col)) return;
    grid_->SetGridCursor(row, col);
    grid_->MakeCellVisible(row, col);
    wxRect r = grid_->CellToRect(row, col);
    if (r.width <= 4) return;
    r.SetPosition(grid_->CalcScrolledPosition(r.GetPosition()));
    if (col == 0) {
        r.x += kImageWidth;
        r.width = std::max(8, r.width - kImageWidth);
    }
    HideTip();
    tipEnabled_ = false;
    // The editor shows the text in the code page of the column's font.
    const FontSpec& font = session_.GetDocument().GetAttributeFont(col);
    const int columnCodePage = table_->CodePageOf(col);
    const int editorCodePage = CodePageOfFont(&font);
    std::string text = g.GetText(row, col);
    if (editorCodePage != columnCodePage) text = AttributeTextFromWx(Decode(text, columnCodePage), editorCodePage);
    // An ended editor is destroyed after its own event; the one opened here
    // is the only one editing.
    editor_ = new CInPlaceEdit(
        grid_->GetGridWindow(), kCellEditorId, r, text, font,
        [this, row, col](const std::optional<std::string>& result) { OnEditorEnd(editor_, row, col, result); }, true);
    // A character the column's attribute cannot hold keeps the editor open.
    editorRefusal_ = [editor = editor_, columnCodePage, language = session_.GetDocument().GetAttributeLanguage(col)] {
        return editor->RefusalOfShownText(columnCodePage, language);
    };
    editor_->SetCommitCheck([refusalOf = editorRefusal_] {
        const std::string refusal = refusalOf();
        if (refusal.empty()) return true;
        GetUi().MessageBox(refusal, "Edit", ui::OK, ui::Warning);
        return false;
    });
    // The column's keyboard layout (the desktop session keeps its own: the
    // input method follows the focused control by itself).
    GetIme()->ActivateLayout(&keyboards_[col], editor_->GetHandle());
    editor_->SetFocus();
    editor_->SelectAll();
}

void CEditEntriesDlg::OnEditorEnd(CInPlaceEdit* editor, int row, int column, const std::optional<std::string>& text) {
    if (text && row < session_.GetRowCount()) {
        // The row's working copy is made even for an unchanged text.
        session_.GetWorkingEntry(row);
        const int columnCodePage = table_->CodePageOf(column);
        const int editorCodePage = editor ? editor->GetCodePage() : columnCodePage;
        std::string stored = *text;
        if (editorCodePage != columnCodePage)
            stored = Encode(FromEditor(Decode(stored, editorCodePage)), columnCodePage);
        session_.SetCellText(row, column, stored);
    }
    tipEnabled_ = true;
    // The editor goes after its own event is over.
    CallAfter([this, editor] {
        if (editor == editor_) editor_ = nullptr;
        if (editor) editor->Destroy();
    });
    grid_->ForceRefresh();
    UpdateTitle();
    if (FindFocus() == nullptr || FindFocus() == editor) grid_->SetFocus();
}

void CEditEntriesDlg::OnTab(bool shift) {
    if (CInPlaceEdit* open = GetCellEditor(); open && !open->Commit()) return;
    CStackListModel& g = session_.Grid();
    // Past the last attribute of the last row: a new entry.
    if (!g.TabMove(shift)) return RunCommand(kInsert);
    g.ClearSelection();
    if (g.GetFocusRow() >= 0) g.Select(g.GetFocusRow(), true);
    SyncToGrid();
    BeginCellEdit();
}

void CEditEntriesDlg::ReadColumnOrder() {
    std::vector<int> order;
    for (int pos = 0; pos < grid_->GetNumberCols(); ++pos) order.push_back(grid_->GetColAt(pos));
    session_.Grid().SetColumnOrder(order);
    SyncFromGrid();
}

void CEditEntriesDlg::SortByHeader(int column) {
    if (column < 0 || column >= grid_->GetNumberCols()) return;
    if (CInPlaceEdit* open = GetCellEditor(); open && !open->Commit()) return;
    SyncFromGrid();
    WaitCursor wait;
    session_.Grid().OnColumnClick(column);
    SyncToGrid();
}

int CEditEntriesDlg::SortMarkOf(int column) const {
    const CStackListModel& g = session_.Grid();
    if (!g.IsSortMarkShown() || !g.IsSortColumn(column) || g.GetSortState() < 0) return 0;
    return CGridModel::SortMarkIcon(g.GetSortState());
}

int CEditEntriesDlg::RowImage(int row) {
    if (row < 0 || row >= session_.GetRowCount()) return 0;
    const CStackListModel& g = session_.Grid();
    return CEditSession::RowImageIndex(codePage_, recorder_.HasRecording(g.GetText(row, 0) + g.GetText(row, 1)));
}

void CEditEntriesDlg::HideTip() {
    if (tip_ && tip_->IsShown()) tip_->Hide();
}

bool CEditEntriesDlg::ShowTipAt(const wxPoint& cellAreaPoint) {
    if (!tip_ || !tipEnabled_ || IsEditingCell() || !IsShown()) return false;
    const wxPoint logical = grid_->CalcUnscrolledPosition(cellAreaPoint);
    const int row = grid_->YToRow(logical.y);
    if (row < 0 || row >= session_.GetRowCount()) return false;
    std::array<std::string, 4> texts;
    for (int i = 0; i < 4; ++i) texts[size_t(i)] = session_.Grid().GetText(row, i);
    return tip_->ShowTexts(texts, grid_->GetGridWindow()->ClientToScreen(cellAreaPoint),
                           grid_->GetScreenRect().GetRight() - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X));
}

std::string CEditEntriesDlg::FocusCellText() {
    SyncFromGrid();
    return session_.FocusCellText();
}

const FontSpec* CEditEntriesDlg::FocusColumnFont() {
    // The focus column is a display position: after a column drag another
    // attribute may stand there.
    const CStackListModel& g = session_.Grid();
    const int col = g.ColumnAtPosition(g.GetFocusColumn());
    if (col < 0 || col > 3) return nullptr;
    return &session_.GetDocument().GetAttributeFont(col);
}

bool CEditEntriesDlg::IsCommandEnabled(int command) {
    SyncFromGrid();
    CStackListModel& g = session_.Grid();
    const bool selected = g.HasSelection();
    std::shared_ptr<CLanguageStrategy> s = Strategy();
    switch (command) {
    case kSave: return session_.IsModified();
    case kInsert:
    case kSearchBar:
    case kDefineOrderItem:
    case kShowOrderItem:
        return true;
    case kRemove:
        if (!insertPending_ && session_.DropEmptyMarkRow(IsEditingCell())) SyncToGrid();
        return g.HasSelection();
    case kEditCell:
    case kCut:
    case kCopy:
    case kPrintList:
    case kPrintCards:
    case kOldestDate:
    case kTodaysDate:
    case kResetCounters:
        return selected;
    case kFindDuplicates: return session_.HasDuplicatesFlag();
    case kDefinedOrder: return session_.CanDefineOrder();
    case kMoveUp: return session_.CanMoveUp();
    case kMoveDown: return session_.CanMoveDown();
    case kPaste: return GetClipboard().KnownFormats().entryRecords;
    case kInsertFromDictionary: return session_.GetStack() && session_.GetStack()->IsOwningStack();
    case kDictionary:
    case kAnalyze: return s && s->CanSearchDictionary(session_.FocusCellText(), FocusColumnFont());
    case kKanjiInfo: return s && s->CanShowKanjiInfo(session_.FocusCellText(), FocusColumnFont());
    case kSelectKanjiCmd: return s && s->CanSelectKanji(session_.FocusCellText(), FocusColumnFont());
    case kTextpad:
        return s && s->CanAddToTextpad() && !session_.FocusCellText().empty() &&
               GetLanguageTools()->FontMatchesCharset(FocusColumnFont(), false);
    case kKanaMode:
    case kRomajiMode: return s && s->IsKanaEntryEnabled();
    default:
        return command >= kSearchFont0 && command < kSearchFont0 + 4;
    }
}

bool CEditEntriesDlg::IsMenuItemEnabled(int command) {
    if (command != kTextpad) return IsCommandEnabled(command);
    // The menu item adds the selected rows whatever the focus cell holds.
    SyncFromGrid();
    std::shared_ptr<CLanguageStrategy> s = Strategy();
    return s && s->CanAddToTextpad() && session_.Grid().HasSelection() &&
           GetLanguageTools()->FontMatchesCharset(FocusColumnFont(), false);
}

void CEditEntriesDlg::RunCommand(int command) {
    // The kana-mode buttons switch the typing of the open editor.
    if (CInPlaceEdit* open = GetCellEditor();
        open && command != kEditCell && command != kKanaMode && command != kRomajiMode && !open->Commit())
        return;
    SyncFromGrid();
    std::shared_ptr<CLanguageStrategy> s = Strategy();
    switch (command) {
    case kSave:
        if (session_.IsModified()) {
            session_.Commit(true);
            SyncToGrid();
            GetAppCommands().PostCommand(kFileSave);
        }
        return;
    case kInsert: {
        const int row = session_.InsertNewRow();
        SyncToGrid();
        if (row >= 0) {
            insertPending_ = true;
            CallAfter([this] { EditFocusCell(); });
        }
        return;
    }
    case kRemove:
        session_.RemoveSelectedRows();
        SyncToGrid();
        return;
    case kEditCell: CallAfter([this] { EditFocusCell(); }); return;
    case kFindDuplicates:
        session_.FindDuplicates();
        SyncToGrid();
        return;
    case kSearchBar: ShowSearchBar(!searchShown_); return;
    case kDefinedOrder: ShowDefinedOrderMenu(); return;
    case kDefineOrderItem:
        session_.DefineEntriesOrder();
        SyncToGrid();
        return;
    case kShowOrderItem:
        session_.ShowDefinedOrder();
        SyncToGrid();
        return;
    case kMoveUp:
        if (session_.CanMoveUp()) session_.MoveUp();
        SyncToGrid();
        return;
    case kMoveDown:
        if (session_.CanMoveDown()) session_.MoveDown();
        SyncToGrid();
        return;
    case kDictionary:
        if (s) s->QueryDictionary(session_.FocusCellText(), false);
        return;
    case kAnalyze:
        if (s) s->QueryDictionary(session_.FocusCellText(), true);
        return;
    case kInsertFromDictionary:
        if (s) s->QueryDictionary(std::string(), false);
        return;
    case kKanjiInfo:
        // The kanji of cell 0 of each selected row; without a selected row,
        // those of the focus cell, whose text enabled the command.
        if (s) {
            const std::vector<int> rows = session_.Grid().GetSelectedRows();
            s->ClearKanjiInfo();
            if (rows.empty()) s->ShowKanjiInfo(session_.FocusCellText(), 0);
            for (int r : rows) s->ShowKanjiInfo(session_.Grid().GetText(r, 0), 0);
        }
        return;
    case kSelectKanjiCmd:
        if (s) s->SelectKanji(session_.FocusCellText());
        return;
    case kTextpad: {
        WaitCursor wait;
        // The columns come from attributes of several languages: the line
        // goes over in UTF-8, which the pad takes into its own code page.
        ScopedHandOverCodePage handOver(kJoinedTextCodePage);
        GetLanguageTools()->AddToTextpad(session_.TextpadText(), true);
        return;
    }
    case kCopy:
    case kCut: {
        if (!session_.Grid().HasSelection()) return;
        WaitCursor wait;
        const bool ok = command == kCut ? session_.CutSelection(GetClipboard()) : session_.CopySelection(GetClipboard());
        if (!ok) GetUi().MessageBox("Copy failed!", "Error", ui::OK, ui::NoIcon);
        SyncToGrid();
        return;
    }
    case kPaste: PasteFromClipboard(); return;
    case kKanaMode:
        if (s) s->SetKanaMode(true);
        return;
    case kRomajiMode:
        if (s) s->SetKanaMode(false);
        return;
    case kPrintList: Print(printmode::kList); return;
    case kPrintCards: Print(printmode::kFlashcards); return;
    case kOldestDate:
        session_.SetOldestDate();
        SyncToGrid();
        return;
    case kTodaysDate:
        session_.SetTodaysDate();
        SyncToGrid();
        return;
    case kResetCounters:
        session_.ResetCounters();
        SyncToGrid();
        return;
    default:
        if (command >= kSearchFont0 && command < kSearchFont0 + 4) {
            searchFontAttr_ = command - kSearchFont0;
            searchEdit_->SetFont(session_.GetDocument().GetAttributeFont(searchFontAttr_));
        }
        return;
    }
}

void CEditEntriesDlg::PasteFromClipboard() {
    // A tool window may paste while the dialog closes or after it closed.
    // It pastes only while Paste is enabled: the records are known to be on
    // the clipboard, and the owner of anything else is never asked.
    if (session_.IsClosed() || !GetClipboard().KnownFormats().entryRecords) return;
    // The records arrive when the clipboard's owner sent them (at once from
    // this program); a paste pressed while they are on their way adds
    // nothing, and none arrive after the dialog closed.
    ClipboardFormats records;
    records.entryRecords = true;
    pasteRead_.Read(GetClipboard(), records, [this](const ClipboardData& data) {
        if (!session_.IsClosed()) PasteRecords(data);
    });
}

void CEditEntriesDlg::PasteRecords(const ClipboardData& data) {
    // A tool window's paste comes while a cell may still be edited.
    if (CInPlaceEdit* open = GetCellEditor()) open->Commit();
    SyncFromGrid();
    WaitCursor wait;
    // Records of a document in other languages arrive in this document's
    // code pages, or not at all.
    std::string refused;
    std::optional<std::string> text = ClipboardRecordsFor(data, session_.GetDocument(), &refused);
    if (!refused.empty()) GetUi().MessageBox(refused, kPasteRefusedCaption, ui::OK, ui::Warning);
    if (!text) return;
    // The rows read before a bad record are pasted; then the error shows.
    std::string error;
    session_.PasteRecords(*text, &error);
    SyncToGrid();
    if (!error.empty()) ImportExportFilterException(error).ShowMessage();
}

void CEditEntriesDlg::Print(int mode) {
    std::vector<std::unique_ptr<CEntry>> temps = session_.SelectedRowEntries();
    std::vector<CEntry*> entries;
    for (auto& e : temps) entries.push_back(e.get());
    PrintFonts fonts;
    for (int i = 0; i < 4; ++i)
        if (const FontSpec* f = session_.GetDocument().GetAttributeLogFont(i)) fonts[i] = *f;
    const bool list = mode == printmode::kList;
    const std::string subtitle = list && session_.GetStack() ? session_.GetStack()->GetFullDescription() : std::string();
    GetService<IPrintingHost>().PrintEntries(entries, mode, fonts, list ? "Selected stack entries" : "", subtitle);
}

void CEditEntriesDlg::OnSearch() {
    session_.SetSearchFromTop(fromTop_->IsChecked());
    WaitCursor wait;
    // The text as typed and shown: each column converts it into its own
    // code page once (the field's own code page may lack what was typed).
    session_.Search(searchEdit_->GetShownTextUtf8());
    fromTop_->SetValue(session_.SearchFromTop());
    SyncToGrid();
}

void CEditEntriesDlg::ShowSearchBar(bool show) {
    searchShown_ = show;
    GetSizer()->Show(searchSizer_, show, true);
    if (show) {
        searchEdit_->SetFocus();
        session_.SetSearchFromTop(true);
        fromTop_->SetValue(true);
    }
    Layout();
}

void CEditEntriesDlg::ShowSearchFontMenu() {
    wxMenu menu;
    for (int i = 0; i < 4; ++i) {
        FitMenuItemLabel(menu.AppendCheckItem(WxIdOf(kSearchFont0 + i),
                                              NameAsLabel(Decode(session_.GetDocument().GetAttributeName(i), 0))),
                         MenuTextWidthLimit(this));
        menu.Check(WxIdOf(kSearchFont0 + i), i == searchFontAttr_);
    }
    const int id = GetPopupMenuSelectionFromUser(menu, ScreenToClient(fontButton_->GetScreenRect().GetBottomLeft()));
    if (const int c = CommandOfWxId(id)) RunCommand(c);
}

void CEditEntriesDlg::ShowDefinedOrderMenu() {
    PopupMenuLayout layout;
    for (int c : {kDefineOrderItem, kShowOrderItem}) {
        PopupMenuNode item;
        item.text = CommandMenuText(kScope, c).utf8_string();
        item.id = unsigned(c);
        layout.items.push_back(item);
    }
    // Below the button, at its left edge.
    wxPoint at = wxGetMousePosition();
    const wxRect r = ToolScreenRect(WxIdOf(kDefinedOrder));
    if (!r.IsEmpty()) at = r.GetBottomLeft() + wxPoint(0, 1);
    const unsigned chosen = GetPopupPresenter().Show(layout, at.x, at.y);
    if (chosen == unsigned(kDefineOrderItem) || chosen == unsigned(kShowOrderItem)) RunCommand(int(chosen));
}

void CEditEntriesDlg::ShowContextMenu(const wxPoint& screen) {
    std::unique_ptr<wxMenu> menu = BuildContextMenu();
    const int id = GetPopupMenuSelectionFromUser(*menu, ScreenToClient(screen));
    if (const int c = CommandOfWxId(id)) RunCommand(c);
}

std::unique_ptr<wxMenu> CEditEntriesDlg::BuildContextMenu() {
    std::shared_ptr<CLanguageStrategy> s = Strategy();
    const bool dict = s && s->HasDictionary();
    auto owned = std::make_unique<wxMenu>();
    wxMenu& menu = *owned;
    auto add = [&](wxMenu& m, int command) {
        const cmd::Command* row = cmd::Find(kScope, command);
        m.Append(WxIdOf(command), CommandMenuText(kScope, command), row ? Wx(cmd::StatusTextOf(*row)) : wxString());
        m.Enable(WxIdOf(command), IsMenuItemEnabled(command));
    };
    if (dict) {
        for (int c : {kDictionary, kAnalyze, kSelectKanjiCmd, kKanjiInfo, kTextpad}) add(menu, c);
        menu.AppendSeparator();
    }
    add(menu, kEditCell);
    add(menu, kInsert);
    if (dict) add(menu, kInsertFromDictionary);
    add(menu, kRemove);
    auto* print = new wxMenu;
    add(*print, kPrintList);
    add(*print, kPrintCards);
    menu.AppendSubMenu(print, "Print");
    menu.AppendSeparator();
    add(menu, kCut);
    add(menu, kCopy);
    add(menu, kPaste);
    menu.AppendSeparator();
    auto* admin = new wxMenu;
    for (int c : {kOldestDate, kTodaysDate, kResetCounters}) add(*admin, c);
    menu.AppendSubMenu(admin, "Admin");
    ShowToolbarPictures(menu, toolbar::kEditEntries, [](int id) { return CommandOfWxId(id); });
    return owned;
}

CStack* CEditEntriesDlg::ChooseTargetStack(CStack* preselected, bool& defaultStack) {
    CSelectStackDlg dlg(this, session_.GetDocument(), preselected);
    if (dlg.ShowModal() != wxID_OK || !dlg.GetStack()) return nullptr;
    defaultStack = dlg.IsDefaultStack();
    return dlg.GetStack();
}

void CEditEntriesDlg::Message(const std::string& text, const std::string& caption) {
    GetUi().MessageBox(text, caption, ui::OK, ui::NoIcon);
}

void CEditEntriesDlg::AskAndClose() {
    if (CInPlaceEdit* open = GetCellEditor(); open && !open->Commit()) return;
    HideTip();
    bool keep = false;
    if (session_.IsModified())
        // Answered with Yes or No only: an Escape too many must not throw
        // the edits away.
        keep = GetUi().MessageBox("Do you want to keep your modifications?", "Modified entries!",
                                  ui::YesNo | ui::MustAnswer, ui::Warning) == ui::IdYes;
    session_.Close(keep);
    SyncToGrid();
    if (IsModal())
        EndModal(keep ? wxID_OK : wxID_CANCEL);
    else
        Hide();
}
