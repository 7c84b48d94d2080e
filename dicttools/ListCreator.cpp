#include "dicttools/ListCreator.h"

#include <algorithm>
#include <memory>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/eventfilter.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/toolbar.h>

#include "widgets/Ids.h"
#include "widgets/ListFocusMark.h"
#include "commands/CommandTable.h"
#include "commands/DictionaryCommands.h"
#include "commands/gui/CommandUi.h"
#include "widgets/Pictures.h"
#include "widgets/SmallControls.h"
#include "input/gui/StrategyEdit.h"
#include "input/KanaConverter.h"
#include "lang/CodePage.h"
#include "lang/LanguageStrategy.h"
#include "lang/LanguageTools.h"
#include "lang/TextFit.h"
#include "lang/TextWalk.h"
#include "lang/ToolWindowManager.h"
#include "lang/gui/AttributeTextWx.h"
#include "lang/gui/TextRenderer.h"
#include "model/CommandHost.h"
#include "model/Entry.h"
#include "platform/Services.h"
#include "platform/gui/WxFocus.h"
#include "platform/gui/WxPlatform.h"
#include "platform/gui/ToolkitCall.h"

// The result list: a virtual list whose rows are the model's, each column
// in its own font, the focused cell drawn sunk into the focused row.
class CResultList : public wxListCtrl {
public:
    CResultList(wxWindow* parent, CListCreatorModel& model)
        : wxListCtrl(parent, CListCreator::kResultListId, wxDefaultPosition, wxSize(640, 240),
                     wxLC_REPORT | wxLC_VIRTUAL | wxBORDER_SUNKEN),
          model_(model) {
        Bind(wxEVT_LIST_ITEM_FOCUSED, [this](wxListEvent& e) {
            e.Skip();
            focusHint_ = e.GetIndex();
        });
    }
    wxString OnGetItemText(long item, long column) const override {
        const wxString text = AttributeTextToWx(model_.GetCell(size_t(item), int(column)), model_.GetCodePage());
        return fit_ ? FitToColumn(*fit_, text, int(column)) : text;
    }
    int OnGetItemImage(long item) const override {
        return size_t(item) < model_.GetRowCount() && model_.GetRowHit(size_t(item)).IsCommon() ? 0 : 1;
    }
    wxItemAttr* OnGetItemColumnAttr(long item, long column) const override {
        (void)item;
        return column >= 0 && column <= 3 ? &attrs_[column] : nullptr;
    }
    void SetColumnFont(int column, const wxFont& font) { attrs_[column].SetFont(font); }
    const wxFont& GetColumnFont(int column) const { return attrs_[column].GetFont(); }
    // After the rows are painted, the focused cell gets a sunken frame.
    void DrawFocusedCellOnPaint() {
        wxWindow* rows = RowsWindow();
        if (!rows) return;
        rows->Bind(wxEVT_PAINT, [this, rows](wxPaintEvent& e) {
            if (painting_) {
                e.Skip();
                return;
            }
            painting_ = true;
            {
                // The rows, drawn as usual, with the texts too wide for their
                // columns already cut.
                wxPaintDC measure(rows);
                measure.SetFont(GetFont());
                fit_ = &measure;
                rows->GetEventHandler()->ProcessEvent(e);
                fit_ = nullptr;
                ellipsisDC_ = nullptr;
            }
            painting_ = false;
            wxPaintDC dc(rows);
            wxRect cell = FocusedCellRect();
            if (cell.IsEmpty()) return;
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            auto frame = [&dc](const wxRect& r, const wxColour& topLeft, const wxColour& bottomRight) {
                dc.SetPen(wxPen(topLeft));
                dc.DrawLine(r.GetLeft(), r.GetBottom(), r.GetLeft(), r.GetTop());
                dc.DrawLine(r.GetLeft(), r.GetTop(), r.GetRight(), r.GetTop());
                dc.SetPen(wxPen(bottomRight));
                dc.DrawLine(r.GetRight(), r.GetTop(), r.GetRight(), r.GetBottom());
                dc.DrawLine(r.GetRight(), r.GetBottom(), r.GetLeft() - 1, r.GetBottom());
            };
            frame(cell, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW),
                  wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
            frame(cell.Deflate(1), wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW),
                  wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
        });
    }
    // The focused cell in the rows' window; empty when no row has the focus.
    wxRect FocusedCellRect() const {
        const long row = FocusedRow();
        const int column = model_.GetFocusColumn();
        wxWindow* rows = RowsWindow();
        if (row < 0 || !rows || column < 0 || column >= GetColumnCount()) return wxRect();
        wxRect r;
        if (!GetItemRect(row, r)) return wxRect();
        int left = 0;
        for (int c = 0; c < column; ++c) left += GetColumnWidth(c);
        const int x = CalcScrolledPosition(wxPoint(left, 0)).x;
        return wxRect(x, r.y - rows->GetPosition().y, GetColumnWidth(column), r.height);
    }
    // The row with the keyboard focus, -1 when none: found from the last
    // focus change without walking the rows.
    long FocusedRow() const {
        const long count = GetItemCount();
        if (focusHint_ >= 0 && focusHint_ < count &&
            GetItemState(focusHint_, wxLIST_STATE_FOCUSED) & wxLIST_STATE_FOCUSED)
            return focusHint_;
        focusHint_ = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        return focusHint_;
    }
    void RefreshFocusedRow() {
        const long row = FocusedRow();
        if (row >= 0) RefreshItem(row);
    }
    // The window the rows are drawn in (the header is another child).
    wxWindow* RowsWindow() const {
        wxWindow* rows = nullptr;
        for (wxWindow* child : GetChildren())
            if (!rows || child->GetPosition().y > rows->GetPosition().y) rows = child;
        return rows;
    }

    // The text a cell shows in the rows being painted. A text wider than its
    // column is cut here, measured with the paint's own context in the
    // list's font, at the most characters that leave room for "..." after
    // them: the list itself would take it off one character at a time,
    // measuring each (a hundred text layouts for a long meaning). Texts that
    // fit, and cells too narrow for one character and "...", are left to
    // the list.
    void ForgetMeasures() const { ellipsisDC_ = nullptr; }
    wxString FitToColumn(wxDC& dc, const wxString& text, int column) const {
        // The list's cell: 8 pixels of padding, and in the first column the
        // row image and its margin before the text.
        int width = GetColumnWidth(column) - 8;
        if (column == 0) width -= CListCreator::kRowImageWidth + CListCreator::kRowImageMargin;
        if (width <= 0 || text.empty() || text.find('\n') != wxString::npos) return text;
        if (ellipsisDC_ != &dc) {
            dc.GetTextExtent("...", &ellipsisWidth_, &lineHeight_);
            ellipsisDC_ = &dc;
        }
        // No character is wider than the line is high.
        if (long(text.length()) * std::max(lineHeight_, 1) <= width) return text;
        // Only as many characters as the column has pixels and two more are
        // measured (more only when all of those fit).
        wxArrayInt prefixes;
        for (size_t piece = size_t(width) + 2;; piece *= 2) {
            const wxString head = text.Left(piece);
            if (!dc.GetPartialTextExtents(head, prefixes) || prefixes.size() != head.length()) return text;
            if (head.length() == text.length() || prefixes.back() > width) break;
        }
        // The whole text's width as the list measures it is at most one
        // pixel more than its last prefix's (rounded, not rounded up).
        if (prefixes.back() < width) return text;
        if (prefixes.back() == width) {
            int textWidth = 0;
            dc.GetTextExtent(text, &textWidth, nullptr);
            if (textWidth <= width) return text;
        }
        size_t keep = CharsBeforeEllipsis(std::vector<int>(prefixes.begin(), prefixes.end()), ellipsisWidth_, width);
        // The text as the list measures it must fit, or the list cuts it again.
        for (int tries = 0; keep > 0 && keep < text.length() && tries < 4; ++tries, --keep) {
            const wxString cut = text.Left(keep) + "...";
            int cutWidth = 0;
            dc.GetTextExtent(cut, &cutWidth, nullptr);
            if (cutWidth <= width) return cut;
        }
        return text;
    }

private:
    CListCreatorModel& model_;
    // The paint's measuring context while the rows are painted, else null.
    wxDC* fit_ = nullptr;
    // The width of "..." and the line's height, measured in this context.
    mutable const wxDC* ellipsisDC_ = nullptr;
    mutable int ellipsisWidth_ = 0;
    mutable int lineHeight_ = 0;
    mutable wxItemAttr attrs_[4];
    mutable long focusHint_ = -1;
    bool painting_ = false;
};

namespace {
// The key a key event is about: the keyboard's own number for the key when
// the toolkit gives it (the same for its key-down and its key-up, whatever
// the modifiers), else the key code.
int KeyOf(const wxKeyEvent& e) { return e.GetRawKeyFlags() ? int(e.GetRawKeyFlags()) : 0x100000 + e.GetKeyCode(); }
}  // namespace

// Watches the key-ups: those of every window of the program (a key released
// in the progress window a shortcut opened, say), and those the window's own
// top-level widget sees before its controls (a field that draws its text
// itself never reports them). It also hands the window the key-downs of its
// own progress window.
class CListCreator::KeyUpWatch : public wxEventFilter {
public:
    KeyUpWatch(CListCreator* window, CHeldKeys& keys) : window_(window), keys_(keys) {
        wxEvtHandler::AddFilter(this);
#ifdef __WXGTK__
        using Connect = unsigned long (*)(void*, const char*, void*, void*, void*, int);
        static auto connect = FindToolkitFunction<Connect>("g_signal_connect_data");
        if (connect && KeycodeOf() && window->GetHandle()) {
            widget_ = window->GetHandle();
            handler_ = connect(widget_, "key-release-event", reinterpret_cast<void*>(&ToolkitKeyRelease), this,
                               nullptr, 0);
        }
#else
        (void)window;
#endif
    }
    ~KeyUpWatch() override {
        wxEvtHandler::RemoveFilter(this);
#ifdef __WXGTK__
        using Disconnect = void (*)(void*, unsigned long);
        static auto disconnect = FindToolkitFunction<Disconnect>("g_signal_handler_disconnect");
        if (handler_ && disconnect) disconnect(widget_, handler_);
#endif
    }
    int FilterEvent(wxEvent& e) override {
        if (e.GetEventType() == wxEVT_KEY_UP) keys_.Release(KeyOf(static_cast<wxKeyEvent&>(e)));
        if (e.GetEventType() == wxEVT_KEY_DOWN && window_->TakeWaitWindowKey(static_cast<wxKeyEvent&>(e)))
            return Event_Processed;
        return Event_Skip;
    }
    // The window has the keyboard again: a key-up sent while no window of
    // the program had it (the progress window just gone, the user in
    // another program) reached none of them, so every key held is checked
    // on the keyboard itself; without that check all count as released.
    void KeyboardBack() {
        std::vector<int> held = keys_.Held();
        if (held.empty()) return;
        char down[32] = {};
        const bool known = QueryKeyboard(down);
        for (int key : held) {
            const bool isDown = known && key > 0 && key < 256 && (down[key / 8] >> (key % 8) & 1);
            if (!isDown) keys_.Release(key);
        }
    }

private:
    // The keys down on the keyboard now, by the keyboard's numbers for them
    // (false when the display cannot tell).
    static bool QueryKeyboard(char (&down)[32]) {
#ifdef __WXGTK__
        using GetDefault = void* (*)();
        using GetType = size_t (*)();
        using IsA = int (*)(void*, size_t);
        using GetXDisplay = void* (*)(void*);
        using QueryKeymap = int (*)(void*, char*);
        static auto display = FindToolkitFunction<GetDefault>("gdk_display_get_default");
        static auto x11Type = FindToolkitFunction<GetType>("gdk_x11_display_get_type");
        static auto isA = FindToolkitFunction<IsA>("g_type_check_instance_is_a");
        static auto xdisplay = FindToolkitFunction<GetXDisplay>("gdk_x11_display_get_xdisplay");
        static auto query = FindToolkitFunction<QueryKeymap>("XQueryKeymap");
        if (!display || !x11Type || !isA || !xdisplay || !query) return false;
        void* d = display();
        if (!d || !isA(d, x11Type())) return false;
        void* x = xdisplay(d);
        return x && query(x, down);
#else
        (void)down;
        return false;
#endif
    }
#ifdef __WXGTK__
    using KeycodeGetter = int (*)(const void*, unsigned short*);
    static KeycodeGetter KeycodeOf() {
        static auto get = FindToolkitFunction<KeycodeGetter>("gdk_event_get_keycode");
        return get;
    }
    static int ToolkitKeyRelease(void*, void* event, void* data) {
        unsigned short code = 0;
        if (KeycodeOf()(event, &code)) static_cast<KeyUpWatch*>(data)->keys_.Release(code);
        return 0;  // the key-up goes on as usual
    }
    void* widget_ = nullptr;
    unsigned long handler_ = 0;
#endif
    CListCreator* window_;
    CHeldKeys& keys_;
};

namespace {
// The row images: a filled mark for a common word, an open one otherwise.
wxBitmap RowImage(bool common) {
    wxBitmap bmp(16, 16, 24);
    wxMemoryDC dc(bmp);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(wxColour(30, 110, 40), 2));
    dc.SetBrush(common ? wxBrush(wxColour(60, 170, 70)) : *wxTRANSPARENT_BRUSH);
    dc.DrawCircle(8, 8, 5);
    dc.SelectObject(wxNullBitmap);
    bmp.SetMask(new wxMask(bmp, *wxWHITE));
    return bmp;
}

wxBitmap ToolPicture(int command) { return ToolbarPicture(toolbar::kDictionary, command); }

// The tooltip: the command's whole prompt in the command table.
std::string Prompt(int command) { return cmd::StatusText(command); }

bool IsCheckTool(int command) {
    switch (command) {
    case CListCreator::kShowCommon:
    case CListCreator::kShowUncommon:
    case CListCreator::kAutoPaste:
    case CListCreator::kShowOnlyKanji:
    case CListCreator::kShowAll:
    case CListCreator::kHiragana:
    case CListCreator::kRomaji:
    case CListCreator::kTopmost: return true;
    default: return false;
    }
}

// Commands handled by this window (toolbar, menus, keys).
const int kCommands[] = {
    CListCreator::kQuery, CListCreator::kAnalyzeSelection, CListCreator::kKanjiInfoCmd,
    CListCreator::kSelectKanjiCmd, CListCreator::kAddToTextpad, CListCreator::kAddCellToTextpad,
    CListCreator::kAddToStack, CListCreator::kCopyButton, CListCreator::kCopyCell, CListCreator::kCopyEntries,
    CListCreator::kPrintButton, CListCreator::kPrintSelectedList, CListCreator::kPrintSelectedCards,
    CListCreator::kPrintAllList, CListCreator::kPrintAllCards, CListCreator::kAutoPaste,
    CListCreator::kShowOnlyKanji, CListCreator::kShowAll, CListCreator::kHiragana, CListCreator::kRomaji,
    CListCreator::kSetup, CListCreator::kTopmost, CListCreator::kShowCommon, CListCreator::kShowUncommon,
    CListCreator::kToggleFilters, CListCreator::kInsertKey, CCommonDialogBase::kAddToTextpad,
};

int GeneralCodePage() {
    const FontSpec font = GetLanguageTools()->GetGeneralFont();
    return CodePageOfFont(&font);
}
}  // namespace

int CListCreator::WxId(int command) {
    if (command >= 42000 && command < 43000) return command - 20000;
    return ids::WxId(command);
}

namespace {
// Counts the modal dialogs that run now, native ones included. Reading the
// clipboard waits for its owner's answer, and a wait inside a native dialog's
// run can leave that dialog blank and deaf to keys: auto-paste holds off
// while any dialog runs.
class ModalRuns : public wxModalDialogHook {
public:
    static ModalRuns& Get() {
        // Never destroyed: the hook list is the toolkit's and may outlive us.
        static ModalRuns* runs = new ModalRuns;
        return *runs;
    }
    bool Any() const { return open_ > 0; }

protected:
    int Enter(wxDialog*) override {
        ++open_;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {
        if (open_ > 0) --open_;
    }

private:
    ModalRuns() { Register(); }
    int open_ = 0;
};
}  // namespace

CListCreator::CListCreator() : timer_(this, 101) {
    ModalRuns::Get();
    model_.SetView(this);
    model_.SetCodePage(GeneralCodePage());
    Create(nullptr, wxID_ANY, "Dictionary",
           wxCAPTION | wxRESIZE_BORDER | wxCLOSE_BOX | wxDIALOG_NO_PARENT);
    SetToolbarButtons(Tools());
    wxSizer* content = BuildControls();
    SetupToolBar(content);
    SetIcon(pic::Icon(pic::DictionaryWindow));
    // Never narrower than the whole toolbar.
    int minWidth = 650;
    if (wxToolBar* bar = GetDialogToolBar())
        minWidth = std::max(minWidth, bar->GetBestSize().x + GetSize().x - GetClientSize().x);
    SetMinSize(wxSize(minWidth, 250));
    SetSize(wxSize(std::max({GetSize().x, 700, minWidth}), std::max(GetSize().y, 480)));
    // The frame the desktop adds may be known only once the window shows,
    // and then takes its width from the inside: the window grows back.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        CallAfter([this] { KeepWholeToolbar(); });
    });
    Move(10, 10);

    for (int command : kCommands) {
        Bind(wxEVT_MENU, &CListCreator::OnCommand, this, WxId(command));
        Bind(wxEVT_UPDATE_UI, &CListCreator::OnUpdateCommand, this, WxId(command));
    }
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnGo(); }, kGoId);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnGo(); }, kAnalyzeId);
    Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { model_.ShowFilterPanel(panelButton_->GetValue()); }, kPanelId);
    auto dictionarySelChange = [this] {
        std::vector<bool> selected(dictionaries_->GetCount());
        for (unsigned i = 0; i < dictionaries_->GetCount(); ++i) selected[i] = dictionaries_->IsSelected(int(i));
        model_.SetDictionarySelection(selected);
    };
    Bind(wxEVT_LISTBOX, [dictionarySelChange](wxCommandEvent&) { dictionarySelChange(); }, kDictionariesId);
    // A click toggles its own row and leaves the others as they are (the
    // toolkit's own multiple list makes the clicked row the only one).
    // The keys move the current row without touching the selection, and
    // Space toggles the current row. The current row is the toolkit's cursor.
    auto rows = [this] {
        std::vector<bool> selected(dictionaries_->GetCount());
        for (unsigned i = 0; i < selected.size(); ++i) selected[i] = dictionaries_->IsSelected(int(i));
        return selected;
    };
    auto putBack = [this](const std::vector<bool>& selected) {
        if (selected.size() != dictionaries_->GetCount()) return;
        for (unsigned i = 0; i < selected.size(); ++i)
            if (dictionaries_->IsSelected(int(i)) != selected[i]) {
                if (selected[i])
                    dictionaries_->SetSelection(int(i), true);
                else
                    dictionaries_->Deselect(int(i));
            }
    };
    auto treeView = [this]() -> void* {
#ifdef __WXGTK__
        using Child = void* (*)(void*);
        using TypeOf = unsigned long (*)();
        using IsA = int (*)(void*, unsigned long);
        static auto childOf = FindToolkitFunction<Child>("gtk_bin_get_child");
        static auto viewType = FindToolkitFunction<TypeOf>("gtk_tree_view_get_type");
        static auto isA = FindToolkitFunction<IsA>("g_type_check_instance_is_a");
        void* w = dictionaries_->GetHandle();
        if (!w || !childOf || !viewType || !isA) return nullptr;
        if (!isA(w, viewType())) w = childOf(w);
        return w && isA(w, viewType()) ? w : nullptr;
#else
        return nullptr;
#endif
    };
    auto cursorRow = [treeView]() -> int {
        using GetCursor = void (*)(void*, void**, void**);
        using Indices = int* (*)(void*);
        using Free = void (*)(void*);
        static auto getCursor = FindToolkitFunction<GetCursor>("gtk_tree_view_get_cursor");
        static auto indices = FindToolkitFunction<Indices>("gtk_tree_path_get_indices");
        static auto freePath = FindToolkitFunction<Free>("gtk_tree_path_free");
        void* view = treeView();
        if (!view || !getCursor || !indices || !freePath) return -1;
        void* path = nullptr;
        getCursor(view, &path, nullptr);
        if (!path) return -1;
        const int* at = indices(path);
        const int row = at ? at[0] : -1;
        freePath(path);
        return row;
    };
    // The toolkit's cursor goes to the row (which selects that row alone),
    // then every row shows again what is active.
    auto moveTo = [putBack, treeView](int row, const std::vector<bool>& selected) {
        using SetCursor = void (*)(void*, void*, void*, int);
        using NewPath = void* (*)(int, ...);
        using Free = void (*)(void*);
        static auto setCursor = FindToolkitFunction<SetCursor>("gtk_tree_view_set_cursor");
        static auto newPath = FindToolkitFunction<NewPath>("gtk_tree_path_new_from_indices");
        static auto freePath = FindToolkitFunction<Free>("gtk_tree_path_free");
        if (void* view = treeView(); view && setCursor && newPath && freePath) {
            void* path = newPath(row, -1);
            setCursor(view, path, nullptr, 0);
            freePath(path);
        }
        putBack(selected);
    };
    auto toggle = [rows, moveTo, dictionarySelChange](int row) {
        std::vector<bool> selected = rows();
        selected[size_t(row)] = !selected[size_t(row)];
        moveTo(row, selected);
        dictionarySelChange();
    };
    auto toggleRow = [this, toggle](wxMouseEvent& e) {
        const int row = dictionaries_->HitTest(e.GetPosition());
        if (row == wxNOT_FOUND) {
            e.Skip();
            return;
        }
        dictionaries_->SetFocus();
        toggle(row);
    };
    dictionaries_->Bind(wxEVT_LEFT_DOWN, toggleRow);
    dictionaries_->Bind(wxEVT_LEFT_DCLICK, toggleRow);
    dictionaries_->Bind(wxEVT_KEY_DOWN, [this, rows, putBack, moveTo, toggle, cursorRow, dictionarySelChange](wxKeyEvent& e) {
        const int count = int(dictionaries_->GetCount());
        if (e.GetKeyCode() == WXK_TAB || count == 0) {
            e.Skip();
            return;
        }
        if (e.GetKeyCode() == WXK_SPACE && !e.HasAnyModifiers()) {
            const int row = cursorRow();
            toggle(row >= 0 && row < count ? row : 0);
            return;
        }
        // The moving keys go to the row themselves (the toolkit's own would
        // select the row they land on alone).
        int to = -1;
        const int at = std::max(0, cursorRow());
        switch (e.GetKeyCode()) {
        case WXK_UP: to = std::max(0, at - 1); break;
        case WXK_DOWN: to = std::min(count - 1, at + 1); break;
        case WXK_HOME:
        case WXK_PAGEUP: to = 0; break;
        case WXK_END:
        case WXK_PAGEDOWN: to = count - 1; break;
        default: break;
        }
        if (to >= 0 && !e.ControlDown() && !e.AltDown()) {
            moveTo(to, rows());
            dictionarySelChange();  // (the toolkit reported its own selection on the way)
            return;
        }
        // Any other key the toolkit would take to select rows leaves the
        // selection as it was.
        const std::vector<bool> before = rows();
        e.Skip();
        CallAfter([this, before, rows, putBack, dictionarySelChange] {
            if (rows() == before) return;
            putBack(before);
            dictionarySelChange();
        });
    });
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        ReadSettings();
        position_->Enable(model_.Filters().matchMode == 4);
        if (model_.Filters().matchMode != 4) model_.ApplyFilters();
    }, kMatchModeId);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (updating_ || position_->GetValue().empty()) return;
        int v = 0;
        int kept = model_.Filters().matchPosition;
        if (CListCreatorModel::ReadMatchPosition(Utf8(position_->GetValue()), v))
            kept = CListCreatorModel::ClampMatchPosition(std::clamp(v, -1000, 1000));
        else
            AskForInteger();
        model_.Filters().matchPosition = kept;
        if (Utf8(position_->GetValue()) != std::to_string(kept)) {
            updating_ = true;
            position_->ChangeValue(wxString::Format("%d", kept));
            position_->SetInsertionPointEnd();
            updating_ = false;
        }
    }, kPositionId);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        const bool refilter = model_.SelectRestriction(restriction_->GetSelection());
        if (refilter) model_.ApplyFilters();
    }, kRestrictionId);
    auto range = [this](wxCommandEvent&) {
        if (updating_) return;
        DictionaryFilters& f = model_.Filters();
        f.rangeFrom = Utf8(rangeFrom_->GetValue());
        f.rangeTo = Utf8(rangeTo_->GetValue());
        DictionaryFilters::ParseBound(f.rangeFrom, f.lower);
        DictionaryFilters::ParseBound(f.rangeTo, f.upper);
    };
    Bind(wxEVT_TEXT, range, kRangeFromId);
    Bind(wxEVT_TEXT, range, kRangeToId);
    auto apply = [this](wxCommandEvent&) {
        ReadSettings();
        model_.ApplyFilters();
    };
    Bind(wxEVT_BUTTON, apply, kApplyMatchId);
    Bind(wxEVT_BUTTON, apply, kApplyRangeId);
    for (int id : {kCompoundsId, kVerbsId, kAdjectivesId, kOthersId, kKanjiHiraganaId, kNoKatakanaId})
        Bind(wxEVT_CHECKBOX, apply, id);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (model_.IsSearchRunning())
            model_.StopSearch();
        else
            Hide();
    }, wxID_CANCEL);
    Bind(wxEVT_CHAR_HOOK, &CListCreator::OnCharHook, this);
    keyUps_ = std::make_unique<KeyUpWatch>(this, model_.HeldKeys());
    Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        e.Skip();
        RunPendingShortcut();
    });
    Bind(wxEVT_ACTIVATE, &CListCreator::OnActivate, this);
    Bind(wxEVT_TIMER, &CListCreator::OnTimer, this);
    Bind(wxEVT_CLOSE_WINDOW, &CListCreator::OnClose, this);
    // The first time the window shows, a language without an active
    // dictionary (as the list was filled at creation, before the activation
    // selects the rows that list made active) is offered the setup.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        e.Skip();
        if (!e.IsShown() || checkedDictionaries_) return;
        checkedDictionaries_ = true;
        if (!askSetup_) return;
        CallAfter([this] {
            // The search that opened the window (F6 on a text) asks the same
            // question: once is enough, whatever the answer. (The rows are
            // not read again first: the fill at creation made the language's
            // inactive dictionaries active, and that case is asked about.)
            if (model_.IsAskingSetup() || model_.GetSetupQuestionCount() != 0) return;
            {
                ScopedBoxOwner owner(this);
                model_.OfferDictionarySetup();
            }
            // The setup dialog hands the front to the main window as it
            // closes: the window the user asked for comes back in front.
            if (!IsShown()) return;
            BringToTop();
            query_->SetFocus();
        });
    });
    query_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnGo(); });
    // The query field selects its whole text when it gets the focus, except
    // when the focus comes back from the field's own candidate popup: the
    // caret then stays after the converted word, so typing goes on there.
    wxWindow* field = query_->IsNative() ? static_cast<wxWindow*>(query_->GetNativeControl()) : query_;
    field->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        CallAfter([this] {
            if (!query_->FocusCameFromOwnPopup()) query_->SelectAll();
        });
        e.Skip();
    });
    list_->Bind(wxEVT_CONTEXT_MENU, &CListCreator::OnContextMenu, this);
    headwords_->Bind(wxEVT_CONTEXT_MENU, &CListCreator::OnContextMenu, this);
    // Enter in the rows runs "Go!", the window's default button (a double
    // click, not Enter, opens the kanji information).
    auto enterRunsGo = [this](const wxKeyEvent& e) {
        if ((e.GetKeyCode() != WXK_RETURN && e.GetKeyCode() != WXK_NUMPAD_ENTER) || e.HasAnyModifiers()) return false;
        OnGo();
        return true;
    };
    headwords_->Bind(wxEVT_KEY_DOWN, [this, enterRunsGo](wxKeyEvent& e) {
        clickedChar_ = -1;
        if (enterRunsGo(e)) return;
        if (e.GetKeyCode() == WXK_SPACE && !e.HasAnyModifiers()) {
            query_->SetText(std::string());
            query_->SetFocus();
        }
        e.Skip();
    });
    list_->Bind(wxEVT_KEY_DOWN, [this, enterRunsGo](wxKeyEvent& e) {
        clickedChar_ = -1;
        if (enterRunsGo(e)) return;
        if (e.GetKeyCode() == WXK_SPACE && !e.HasAnyModifiers()) {
            query_->SetText(std::string());
            query_->SetFocus();
        }
        // Left and Right move the focused cell within its row.
        if ((e.GetKeyCode() == WXK_LEFT || e.GetKeyCode() == WXK_RIGHT) && !e.HasAnyModifiers()) {
            model_.MoveFocusColumn(e.GetKeyCode() == WXK_LEFT ? 0 : 1);
            return;
        }
        e.Skip();
    });
    auto selectionChanged = [this](wxListEvent& e) {
        e.Skip();
        kanjiCache_.valid = false;
    };
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, selectionChanged);
    list_->Bind(wxEVT_LIST_ITEM_DESELECTED, selectionChanged);
    headwords_->Bind(wxEVT_LIST_ITEM_SELECTED, selectionChanged);
    headwords_->Bind(wxEVT_LIST_ITEM_DESELECTED, selectionChanged);
    headwords_->Bind(wxEVT_LIST_ITEM_FOCUSED, selectionChanged);
    list_->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { model_.OnColumnClick(e.GetColumn()); });
    list_->DrawFocusedCellOnPaint();
    if (wxWindow* rows = list_->RowsWindow()) {
        // The entry details tip, shown when the pointer rests on a row.
        tip_ = new CHoverTipDlg(this);
        tip_->Hide();
        AttachHoverTip(
            rows, tip_, &tipTimer_,
            [this](const wxPoint& p) {
                int flags = 0;
                return list_->HitTest(p, flags);
            },
            [this](const wxPoint& p) { ShowTipAt(p); }, [this] {
            if (tip_->IsShown()) tip_->Hide();
        });
        rows->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            e.Skip();
            if (tip_->IsShown()) tip_->Hide();
        });
        // A click moves the focused cell to the cell clicked.
        rows->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
            e.Skip();
            clickedChar_ = -1;
            const int column = ColumnAt(e.GetX());
            if (column >= 0) model_.SetFocusColumn(column);
        });
        // A double click in the headword column remembers the character
        // clicked; the kanji information opens on it.
        rows->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) {
            e.Skip();
            clickedChar_ = model_.GetFocusColumn() == 0 ? ClickedCharAt(e.GetPosition()) : -1;
        });
    }
    // The columns share the list's width as the window is sized.
    list_->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        SetReportView(reportView_);
    });
    auto activated = [this](wxListEvent&) {
        if (SelectionHasKanji()) RunCommand(kKanjiInfoCmd);
        clickedChar_ = -1;
    };
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, activated);
    headwords_->Bind(wxEVT_LIST_ITEM_ACTIVATED, activated);

    model_.Filters() = DictionaryFilters();
    SetupFonts();
    SettingsChanged();
    ShowFilterControls();
    FillDictionaryList();
    askSetup_ = !model_.HasSelectedDictionary();
    // Once the window shows, its first idle moment prepares the rows' font
    // and reads ahead what the first search reads once per process.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        e.Skip();
        if (rowsFontPrepared_) return;
        PrepareRowsFont();
        if (rowsFontPrepared_) model_.PrepareDictionaries();
    });
    timer_.Start(500);
}

CListCreator::~CListCreator() {
    keyUps_.reset();
    timer_.Stop();
    tipTimer_.Stop();
    model_.SetView(nullptr);
}

wxListCtrl* CListCreator::GetResultList() const { return list_; }

bool CListCreator::ShowTipAt(const wxPoint& rowsPoint) {
    wxWindow* rows = list_->RowsWindow();
    if (!tip_ || !rows || !reportView_ || !IsShown()) return false;
    int flags = 0;
    const long row = list_->HitTest(rowsPoint, flags);
    if (row < 0 || size_t(row) >= model_.GetRowCount()) return false;
    std::array<std::string, 4> texts;
    for (int i = 0; i < 4; ++i) texts[size_t(i)] = model_.GetCell(size_t(row), i);
    return tip_->ShowTexts(texts, rows->ClientToScreen(rowsPoint),
                           list_->GetScreenRect().GetRight() - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X));
}

std::vector<DialogTool> CListCreator::Tools() const {
    static const int japanese[] = {kQuery, kAnalyzeSelection, kKanjiInfoCmd, kSelectKanjiCmd, kAddToTextpad, 0,
                                   kShowCommon, kShowUncommon, 0, kAddToStack, kCopyButton, kPrintButton,
                                   kAutoPaste, 0, kShowOnlyKanji, kShowAll, 0, kHiragana, kRomaji, 0, kSetup,
                                   kTopmost};
    // The other bar's command 1158 has no handler: its button does nothing.
    static const int other[] = {kQuery, kAnalyzeSelection, kAddToTextpad, 0, kAddToStack, dictwincmd::kNoHandler, kPrintButton,
                                kAutoPaste, 0, kShowOnlyKanji, kShowAll, 0, kSetup, kTopmost};
    std::vector<DialogTool> tools;
    auto add = [&](int command) {
        DialogTool t;
        t.id = command ? WxId(command) : 0;
        t.bitmap = ToolPicture(command);
        t.tooltip = Prompt(command);
        t.check = IsCheckTool(command);
        tools.push_back(t);
    };
    if (model_.IsJapanese())
        for (int c : japanese) add(c);
    else
        for (int c : other) add(c);
    return tools;
}

wxSizer* CListCreator::BuildControls() {
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    // One query term per line; Return runs the query.
    query_ = new CStrategyEdit(this, kQueryId, 0, es::kMultiLine | es::kBorder, wxDefaultPosition, wxSize(300, 56));
    query_->SetMinSize(wxSize(300, 56));
    query_->SetFont(GetLanguageTools()->GetGeneralFont());
    go_ = new wxButton(this, kGoId, "Go!", wxDefaultPosition, wxSize(50, 56));
    go_->SetDefault();
    auto* middle = new wxBoxSizer(wxVERTICAL);
    analyze_ = new wxCheckBox(this, kAnalyzeId, "Analyze");
    panelButton_ = new wxToggleButton(this, kPanelId, ">>>");
    middle->Add(analyze_, 0, wxBOTTOM, 6);
    middle->Add(panelButton_);
    dictionaries_ = new wxListBox(this, kDictionariesId, wxDefaultPosition, wxSize(220, 56), 0, nullptr,
                                  wxLB_MULTIPLE | wxLB_NEEDED_SB);
    top->Add(query_, 1, wxEXPAND | wxALL, 2);
    top->Add(go_, 0, wxEXPAND | wxALL, 2);
    top->Add(middle, 0, wxALL, 4);
    top->Add(dictionaries_, 0, wxEXPAND | wxALL, 2);
    content->Add(top, 0, wxEXPAND);
    content->Add(new wxStaticLine(this, kLineId), 0, wxEXPAND | wxTOP | wxBOTTOM, 2);

    // The filter panel. Its controls are children of the dialog, so the
    // dialog finds them by id like the others.
    panel_ = new wxPanel(this, wxID_ANY);
    auto* rows = new wxBoxSizer(wxVERTICAL);
    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    wxArrayString modes, restrictions;
    for (const char* m : kMatchModeItems) modes.Add(m);
    for (const char* r : kRestrictionItems) restrictions.Add(r);
    // Made in the order they stand on the screen, which is their Tab order:
    // each "Apply" follows its own field.
    matchMode_ = new wxChoice(panel_, kMatchModeId, wxDefaultPosition, wxDefaultSize, modes);
    position_ = new wxTextCtrl(panel_, kPositionId, "1", wxDefaultPosition, wxSize(40, -1));
    auto* applyMatch = new wxButton(panel_, kApplyMatchId, "Apply", wxDefaultPosition, wxSize(60, -1));
    restriction_ = new wxChoice(panel_, kRestrictionId, wxDefaultPosition, wxDefaultSize, restrictions);
    rangeFrom_ = new wxTextCtrl(panel_, kRangeFromId, "", wxDefaultPosition, wxSize(50, -1));
    auto* dash = new wxStaticText(panel_, kDashId, "-");
    rangeTo_ = new wxTextCtrl(panel_, kRangeToId, "", wxDefaultPosition, wxSize(50, -1));
    auto* applyRange = new wxButton(panel_, kApplyRangeId, "Apply", wxDefaultPosition, wxSize(60, -1));
    row1->Add(matchMode_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    row1->Add(position_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    row1->Add(applyMatch, 0, wxALL, 2);
    row1->AddSpacer(20);
    row1->Add(restriction_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    row1->Add(rangeFrom_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    row1->Add(dash, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    row1->Add(rangeTo_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    row1->Add(applyRange, 0, wxALL, 2);
    rows->Add(row1);
    auto* boxes = new wxFlexGridSizer(3, 2, 12);
    boxes->Add(new wxCheckBox(panel_, kCompoundsId, "Compounds"));
    boxes->Add(new wxCheckBox(panel_, kAdjectivesId, "adjectives"));
    boxes->Add(new wxCheckBox(panel_, kKanjiHiraganaId, "only kanji - hiragana"));
    boxes->Add(new wxCheckBox(panel_, kVerbsId, "verbs"));
    boxes->Add(new wxCheckBox(panel_, kOthersId, "others"));
    boxes->Add(new wxCheckBox(panel_, kNoKatakanaId, "no katakana"));
    // The check boxes are walked by their groups: the word classes under
    // the match fields follow the first "Apply", column by column; the
    // script boxes under the kanji fields follow the second.
    wxWindow* previous = applyMatch;
    for (int id : {kCompoundsId, kVerbsId, kAdjectivesId, kOthersId}) {
        wxWindow* box = panel_->FindWindow(id);
        box->MoveAfterInTabOrder(previous);
        previous = box;
    }
    previous = applyRange;
    for (int id : {kKanjiHiraganaId, kNoKatakanaId}) {
        wxWindow* box = panel_->FindWindow(id);
        box->MoveAfterInTabOrder(previous);
        previous = box;
    }
    rows->Add(boxes, 0, wxALL, 4);
    panel_->SetSizer(rows);
    content->Add(panel_, 0, wxEXPAND);

    list_ = new CResultList(this, model_);
    list_->SetFont(MakeFont(GetLanguageTools()->GetGeneralFont()));
    auto* images = new wxImageList(16, 16, true, 2);
    images->Add(RowImage(true));
    images->Add(RowImage(false));
    list_->AssignImageList(images, wxIMAGE_LIST_SMALL);
    SetupColumns();
    ShowListFocus(list_);
    content->Add(list_, 1, wxEXPAND);
    // The list view: the headwords only, in cells filled column by column.
    headwords_ = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(640, 240), wxLC_LIST | wxBORDER_SUNKEN);
    headwords_->SetImageList(images, wxIMAGE_LIST_SMALL);
    headwords_->Hide();
    ShowListFocus(headwords_);
    content->Add(headwords_, 1, wxEXPAND);
    return content;
}

void CListCreator::SetupColumns() {
    const int width = std::max(list_->GetClientSize().x, 640) / 4;
    const char* headers[] = {"Entry", "Reading", "Meaning", "Type"};
    for (int i = 0; i < 4; ++i) list_->InsertColumn(i, headers[i], wxLIST_FORMAT_LEFT, width);
}

// ---- the model's view ------------------------------------------------------

void CListCreator::RowsChanged(bool force) {
    const auto now = std::chrono::steady_clock::now();
    // A search adds rows one by one: show them a few times a second.
    if (!force && now - lastShown_ < std::chrono::milliseconds(100)) return;
    lastShown_ = now;
    kanjiCache_.valid = false;
    if (tip_ && tip_->IsShown()) tip_->Hide();  // it showed a row that may be gone
    list_->SetItemCount(long(model_.GetRowCount()));
    // The rows only: the header stays as it is (drawing it costs as much as
    // the rows).
    if (wxWindow* rows = list_->RowsWindow())
        rows->Refresh();
    else
        list_->Refresh();
    if (!reportView_) FillHeadwords();
    SetTitle(Wx(model_.GetTitle()));
    // Rows filtered again (the filter panel hidden, a filter changed) start
    // on the first row, as after a search: the arrow keys move from there.
    wxListCtrl* shown = ShownList();
    if (force && shown->GetItemCount() > 0 && shown->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED) < 0)
        MakeFirstRowCurrent();
}

void CListCreator::SetControlsEnabled(bool on) {
    // A control disabled while it has the focus loses it, and the window
    // then takes no key at all: the focus comes back when the controls do.
    if (!on && !focusBeforeWait_ && IsActive()) focusBeforeWait_ = focus::LastFocused(this);
    for (int id : {int(kGoId), int(kPanelId), int(kAnalyzeId), int(kCompoundsId), int(kVerbsId), int(kAdjectivesId),
                   int(kOthersId), int(kNoKatakanaId), int(kApplyMatchId), int(kApplyRangeId),
                   int(kKanjiHiraganaId), int(kQueryId), int(kDictionariesId), int(kRestrictionId),
                   int(kMatchModeId)})
        if (wxWindow* w = FindWindow(id)) w->Enable(on);
    rangeFrom_->Enable(on && model_.Filters().restriction != 0);
    rangeTo_->Enable(on && model_.Filters().restriction != 0);
    position_->Enable(on && model_.Filters().matchMode == 4);
    if (on) RestoreFocusAfterWait();
}

void CListCreator::RestoreFocusAfterWait() {
    wxWindow* had = focusBeforeWait_;
    focusBeforeWait_ = nullptr;
    if (!had || !had->IsEnabled() || !had->IsShownOnScreen()) return;
    // Another program's window the user went to meanwhile keeps the keys:
    // the control takes them when the user comes back.
    if (focus::AnotherProgramActive()) return focus::FocusOnActivation(had);
    // So does another window of the program; focus lost, or held by the
    // closing progress window, comes back.
    for (wxWindow* w : wxTopLevelWindows) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(w);
        if (top && top != this && top->IsShown() && !top->IsBeingDeleted() && top->IsActive()) return;
    }
    had->SetFocus();
}

void CListCreator::ShowRowsNow() { ShownList()->Update(); }

void CListCreator::SettingsChanged() {
    updating_ = true;
    const DictionaryFilters& f = model_.Filters();
    analyze_->SetValue(model_.IsAnalyzeChecked());
    panelButton_->SetValue(f.panelShown != 0);
    matchMode_->SetSelection(f.matchMode);
    position_->ChangeValue(wxString::Format("%d", f.matchPosition));
    position_->Enable(f.matchMode == 4);
    restriction_->SetSelection(f.restriction);
    rangeFrom_->ChangeValue(Wx(f.rangeFrom));
    rangeTo_->ChangeValue(Wx(f.rangeTo));
    rangeFrom_->Enable(f.restriction != 0);
    rangeTo_->Enable(f.restriction != 0);
    static_cast<wxCheckBox*>(FindWindow(kCompoundsId))->SetValue(f.compounds != 0);
    static_cast<wxCheckBox*>(FindWindow(kVerbsId))->SetValue(f.verbs != 0);
    static_cast<wxCheckBox*>(FindWindow(kAdjectivesId))->SetValue(f.adjectives != 0);
    static_cast<wxCheckBox*>(FindWindow(kOthersId))->SetValue(f.others != 0);
    static_cast<wxCheckBox*>(FindWindow(kNoKatakanaId))->SetValue(f.noKatakana != 0);
    static_cast<wxCheckBox*>(FindWindow(kKanjiHiraganaId))->SetValue(f.onlyKanjiHiragana != 0);
    updating_ = false;
    if (panel_->IsShown() != (f.panelShown != 0)) ShowFilterControls();
}

void CListCreator::ShowQueryText(const std::string& text) {
    // The field lays out all it holds as it shows it, which for a query of
    // a megabyte takes seconds: a long query shows its start only (whole
    // characters), and Go runs the whole query while that start is left as
    // it is.
    constexpr size_t kShownQueryBytes = 4096;
    std::string shown;
    if (text.size() > kShownQueryBytes) {
        shown = text.substr(0, CTextWalk(query_->GetCodePage()).StartOf(text, kShownQueryBytes));
        longQuery_ = LongQuery{shown, text};
    } else {
        shown = text;
        longQuery_.reset();
    }
    if (query_->GetText() != shown) query_->SetText(shown);
}

std::string CListCreator::QueryFieldText() const { return query_->GetText(); }

void CListCreator::FocusColumnChanged() {
    list_->RefreshFocusedRow();
    EnsureColumnVisible(model_.GetFocusColumn());
}

void CListCreator::SearchFinished() {
    RowsChanged(true);
    wxListCtrl* list = ShownList();
    if (model_.GetRowCount() == 0) {
        // A search that could not read a dictionary (the user answered its
        // box) leaves the keys with the query, to be run again.
        if (!askedFromElsewhere_) return;
        GiveKeysAfterSearch(model_.LastSearchMissedADictionary() ? static_cast<wxWindow*>(query_) : list);
        return;
    }
    GiveKeysAfterSearch(list);
    MakeFirstRowCurrent();
}

void CListCreator::GiveKeysAfterSearch(wxWindow* keys) {
    // The toolkit brings a window whose control takes the focus to the
    // front: a window the user went to during the search keeps the keys.
    // Left for another program, the window gives them to the control when
    // the user comes back.
    if (focus::AnotherProgramActive())
        focus::FocusOnActivation(keys);
    else if (!focus::AnotherWindowActive({this, askedFrom_.get()}))
        keys->SetFocus();
    focus::SetDefaultControl(this, keys);
}

void CListCreator::MakeFirstRowCurrent() {
    wxListCtrl* list = ShownList();
    model_.SetFocusColumn(0);
    list->SetItemState(0, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
    list->EnsureVisible(0);
    // The list's own Home key makes the first row the current one and the
    // anchor of Shift with the arrows (setting the row's state leaves the
    // anchor where an earlier search put it).
    wxWindow* rows = nullptr;
    for (wxWindow* child : list->GetChildren())
        if (!rows || child->GetPosition().y > rows->GetPosition().y) rows = child;
    if (rows) {
        wxKeyEvent home(wxEVT_CHAR);
        home.m_keyCode = WXK_HOME;
        home.SetEventObject(rows);
        rows->GetEventHandler()->ProcessEvent(home);
    }
}

void CListCreator::AskForInteger() {
    GetUi().MessageBox(CListCreatorModel::kIntegerPrompt, "Memora", ui::OK, ui::Warning);
}

void CListCreator::ReadSettings() {
    DictionaryFilters& f = model_.Filters();
    // A position field left empty is no integer: asked for, the position kept.
    int position = 0;
    if (!CListCreatorModel::ReadMatchPosition(Utf8(position_->GetValue()), position)) {
        AskForInteger();
        updating_ = true;
        position_->ChangeValue(wxString::Format("%d", f.matchPosition));
        updating_ = false;
    }
    f.matchMode = std::max(0, matchMode_->GetSelection());
    f.restriction = std::max(0, restriction_->GetSelection());
    f.compounds = static_cast<wxCheckBox*>(FindWindow(kCompoundsId))->GetValue();
    f.verbs = static_cast<wxCheckBox*>(FindWindow(kVerbsId))->GetValue();
    f.adjectives = static_cast<wxCheckBox*>(FindWindow(kAdjectivesId))->GetValue();
    f.others = static_cast<wxCheckBox*>(FindWindow(kOthersId))->GetValue();
    f.noKatakana = static_cast<wxCheckBox*>(FindWindow(kNoKatakanaId))->GetValue();
    f.onlyKanjiHiragana = static_cast<wxCheckBox*>(FindWindow(kKanjiHiraganaId))->GetValue();
    model_.SetAnalyzeChecked(analyze_->GetValue());
}

void CListCreator::ShowFilterControls() {
    const bool shown = model_.Filters().panelShown != 0;
    const bool japanese = model_.IsJapanese();
    // The panel hidden with the control the user was in: the keys go to the
    // rows (which the filters reset at the same time bring back). The keys
    // may also be in a drop-down list (a part of it wx does not report), or
    // already nowhere: the reset disabled the field that had them.
    const bool hiding = !shown && panel_->IsShown();
    wxWindow* last = focus::LastFocused(this);
    const bool focusInPanel = hiding && last && panel_->IsDescendant(last);
    panel_->Show(shown);
    for (int id : {int(kCompoundsId), int(kVerbsId), int(kAdjectivesId), int(kOthersId), int(kNoKatakanaId),
                   int(kRestrictionId), int(kRangeFromId), int(kDashId), int(kRangeToId), int(kApplyRangeId),
                   int(kKanjiHiraganaId)})
        if (wxWindow* w = FindWindow(id)) w->Show(shown && japanese);
    Layout();
    if (focusInPanel || (hiding && IsActive() && !focus::FocusedControl(this))) ShownList()->SetFocus();
}

// ---- queries ----------------------------------------------------------------

// The setup question before a search is this window's own box.
int CListCreator::QueryText(const std::string& text) {
    ScopedBoxOwner owner(this);
    return model_.QueryText(text);
}
int CListCreator::QueryAnalyzed(const std::string& text) {
    ScopedBoxOwner owner(this);
    return model_.QueryAnalyzed(text);
}
void CListCreator::PasteClipboard() {
    model_.PasteClipboard([this] { return IsShown(); });  // closed while the text was on its way: nothing
}

void CListCreator::OnGo() {
    if (model_.RefusesRequests()) return;
    ReadSettings();
    std::string text = query_->GetText();
    if (longQuery_ && text == longQuery_->shown) text = longQuery_->whole;
    if (analyze_->GetValue())
        QueryAnalyzed(text);
    else
        QueryText(text);
}

void CListCreator::OnCharHook(wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_ESCAPE && !e.HasAnyModifiers()) {
        // Escape ends a running search; otherwise it hides the window.
        if (model_.IsSearchRunning())
            model_.StopSearch();
        else
            Hide();
        return;
    }
    const int key = e.GetKeyCode();
    // A key held down repeats its key-down: it counts once until its key-up.
    const bool repeated = !model_.HeldKeys().Press(KeyOf(e));
    // While the query field has the focus, its own keys (copy, cut, paste,
    // the dictionary keys on its selection) act on its text before the
    // window's keys of the same name.
    if (QueryHasFocus() && CommandOfKeyEvent(cmd::Scope::TextEdit, e) != 0) {
        wxWindow* field = query_->IsNative() ? static_cast<wxWindow*>(query_->GetNativeControl()) : query_;
        wxKeyEvent down(e);
        down.SetEventType(wxEVT_KEY_DOWN);
        down.SetEventObject(field);
        if (field->GetEventHandler()->ProcessEvent(down)) return;
    }
    // Ctrl + key sent to one of the controls, not repeated, without Alt
    // (Shift does not matter).
    if (CListCreatorModel::AcceptsShortcut(e.ControlDown(), e.AltDown(), repeated, e.GetEventObject() != this)) {
        // A press while the rows are being filtered again waits for its end
        // (its filtering would mix the two settings in the rows).
        if (key > ' ' && key < 128 && model_.IsFiltering()) {
            pendingShortcut_ = key;
            return;
        }
        if (key < 128 && model_.HandleShortcut(key)) return;
    }
    e.Skip();
}

// Re-filtering the rows shows the progress window, which takes the keyboard
// while it is there: a shortcut pressed as it flashes reaches it and not
// this window. Such a press counts as one made here; it runs when the work
// that showed the window has ended.
bool CListCreator::TakeWaitWindowKey(wxKeyEvent& e) {
    auto* source = dynamic_cast<wxWindow*>(e.GetEventObject());
    auto* wait = source ? dynamic_cast<wxDialog*>(wxGetTopLevelParent(source)) : nullptr;
    // The window while the work runs, or just gone with it (the key was
    // sent to it while it was there).
    wxWindow* owner = wait ? wait->GetParent() : nullptr;
    if (!wait || wait == this || !owner || wxGetTopLevelParent(owner) != this || wait->IsModal() ||
        !(model_.IsBusy() || !wait->IsShown() || wait->IsBeingDeleted()))
        return false;
    const bool repeated = !model_.HeldKeys().Press(KeyOf(e));
    const int key = e.GetKeyCode();
    if (!CListCreatorModel::AcceptsShortcut(e.ControlDown(), e.AltDown(), repeated, true) || key <= ' ' || key >= 128)
        return false;
    pendingShortcut_ = key;
    return true;
}

void CListCreator::RunPendingShortcut() {
    if (!pendingShortcut_ || model_.IsFiltering()) return;
    const int key = pendingShortcut_;
    pendingShortcut_ = 0;
    model_.HandleShortcut(key);
}

void CListCreator::FillDictionaryList() {
    if (model_.FillDictionaryList()) DictionaryRowsChanged();
}

void CListCreator::DictionaryRowsChanged() {
    dictionaries_->Clear();
    for (const DictListRow& row : model_.GetDictionaryRows()) {
        // Titles are stored as UTF-8, as the setup writes them.
        int i = dictionaries_->Append(Wx(row.title));
        if (row.selected) dictionaries_->SetSelection(i);
    }
}

void CListCreator::KeepWholeToolbar() {
    wxToolBar* bar = GetDialogToolBar();
    if (!bar || IsIconized() || IsMaximized()) return;
    const int missing = bar->GetBestSize().x - GetClientSize().x;
    if (missing <= 0) return;
    SetMinSize(wxSize(GetMinSize().x + missing, GetMinSize().y));
    SetSize(GetSize().x + missing, GetSize().y);
}

void CListCreator::OnActivate(wxActivateEvent& e) {
    e.Skip();
    if (!e.GetActive()) return;
    if (keyUps_) keyUps_->KeyboardBack();
    FillDictionaryList();
    if (!model_.IsJapanese() && typeColumn_ && list_->GetColumnCount() > 3) {
        // Without Japanese there are no type texts; "Meaning" takes half.
        list_->DeleteColumn(3);
        typeColumn_ = false;
        model_.SetColumnCount(3);
        SetReportView(reportView_);
    }
}

void CListCreator::OnTimer(wxTimerEvent&) {
    if (!IsShown() || !model_.IsAutoPaste() || model_.IsBusy() || ModalRuns::Get().Any()) return;
    // The text may arrive a while after the poll.
    model_.AutoPasteTick([this](const std::string& text) {
        if (!IsShown() || !model_.IsAutoPaste() || model_.IsBusy() || ModalRuns::Get().Any()) return false;
        BringToTopAlways();
        model_.PasteText(text);
        return true;
    });
}

void CListCreator::OnClose(wxCloseEvent& e) {
    // Closing only hides the window; the tool-window manager keeps it.
    if (e.CanVeto()) {
        e.Veto();
        if (model_.IsSearchRunning())
            model_.StopSearch();
        else
            Hide();
        return;
    }
    e.Skip();
}

// ---- texts of the commands ---------------------------------------------------

std::vector<size_t> CListCreator::SelectedRows() const {
    std::vector<size_t> rows;
    long item = -1;
    const wxListCtrl* list = ShownList();
    while ((item = list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1)
        if (size_t(item) < model_.GetRowCount()) rows.push_back(size_t(item));
    return rows;
}

long CListCreator::FocusedRow() const {
    const long item = reportView_ ? list_->FocusedRow()
                                  : headwords_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    return item >= 0 && size_t(item) < model_.GetRowCount() ? item : -1;
}

std::string CListCreator::GetFocusedCellText() const {
    const long row = FocusedRow();
    return row < 0 ? std::string() : model_.GetFocusedCell(size_t(row));
}

bool CListCreator::SelectionHasKanji() const {
    if (!model_.IsJapanese()) return false;
    // The answer is kept until the rows or the selection change: the idle
    // updates do not walk the selected rows.
    const wxListCtrl* list = ShownList();
    const size_t count = size_t(list->GetSelectedItemCount());
    const long focus = FocusedRow();
    if (kanjiCache_.valid && kanjiCache_.count == count && kanjiCache_.focus == focus) return kanjiCache_.answer;
    bool answer = false;
    // Stops at the first selected headword with a kanji.
    long item = -1;
    while (!answer && (item = list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1)
        answer = model_.RowHasKanji(size_t(item));
    kanjiCache_ = {true, count, focus, answer};
    return answer;
}

dictcmd::DictCommandState CListCreator::CommandState(int command) const {
    namespace w = dictwincmd;
    dictcmd::DictCommandState state;
    state.selectedRows = size_t(ShownList()->GetSelectedItemCount());
    if (command == w::kQuery || command == 0) state.queryOrCellText = !GetQueryOrCellText().empty();
    if (command == w::kAddToTextpad || command == 0) state.focusedCellText = !GetFocusedCellText().empty();
    if (command == w::kKanjiInfo || command == 0) state.kanjiInSelection = SelectionHasKanji();
    if (command == w::kHiragana || command == w::kRomaji || command == 0)
        state.kanaEntry = GetKanaConverter()->IsKanaEntryEnabled() != 0;
    return state;
}

int CListCreator::ColumnAt(int x) const {
    const int unscrolled = list_->CalcUnscrolledPosition(wxPoint(x, 0)).x;
    if (unscrolled < 0) return -1;
    int left = 0;
    for (int c = 0; c < list_->GetColumnCount(); ++c) {
        const int width = list_->GetColumnWidth(c);
        if (unscrolled < left + width) return c;
        left += width;
    }
    return -1;
}

int CListCreator::TextLeftOfColumn0() const {
    // The row image and its margins come before the text.
    return list_->CalcScrolledPosition(wxPoint(0, 0)).x + kRowTextLeft;
}

int CListCreator::ClickedCharAt(const wxPoint& rowsPoint) const {
    int flags = 0;
    const long row = list_->HitTest(rowsPoint, flags);
    if (row < 0 || size_t(row) >= model_.GetRowCount()) return -1;
    const std::string text = model_.GetCell(size_t(row), 0);
    wxClientDC dc(list_->RowsWindow());
    dc.SetFont(list_->GetColumnFont(0).IsOk() ? list_->GetColumnFont(0) : list_->GetFont());
    // Column 0 is in the general font; its renderer hit-tests the text.
    const FontSpec general = GetLanguageTools()->GetGeneralFont();
    const std::unique_ptr<CTextRenderer> renderer = CreateTextRenderer(&general);
    return HitTestCellText(dc, *renderer, text, rowsPoint.x - TextLeftOfColumn0());
}

void CListCreator::EnsureColumnVisible(int column) {
    if (column < 0 || list_->GetColumnCount() < 2 || column >= list_->GetColumnCount()) return;
    int left = 0;
    for (int c = 0; c < column; ++c) left += list_->GetColumnWidth(c);
    const int x = list_->CalcScrolledPosition(wxPoint(left, 0)).x;
    const int width = list_->RowsWindow() ? list_->RowsWindow()->GetClientSize().x : list_->GetClientSize().x;
    if (x < 0 || x + list_->GetColumnWidth(column) > width) list_->ScrollList(x, 0);
}

void CListCreator::SetupFonts() {
    LanguageToolsRef tools = GetLanguageTools();
    const wxFont western = MakeFont(tools->GetWesternFont());
    const wxFont general = MakeFont(tools->GetGeneralFont());
    const wxFont display = MakeFont(tools->GetLanguageStrategy()->GetDisplayFont());
    const wxFont fonts[4] = {general, display, western, western};
    int height = 0;
    const FontSpec specs[4] = {tools->GetGeneralFont(), tools->GetLanguageStrategy()->GetDisplayFont(),
                               tools->GetWesternFont(), tools->GetWesternFont()};
    for (int c = 0; c < 4; ++c) {
        list_->SetColumnFont(c, fonts[c].IsOk() ? fonts[c] : *wxNORMAL_FONT);
        if (tip_) tip_->SetAttributeFont(c, list_->GetColumnFont(c), model_.GetCodePage(), specs[c].charset == 128);
        wxClientDC dc(list_);
        dc.SetFont(list_->GetColumnFont(c));
        height = std::max(height, dc.GetCharHeight());
    }
    // The list's own font is the Western font, sized so that every row
    // holds the tallest column font.
    wxFont own = western.IsOk() ? western : *wxNORMAL_FONT;
    {
        wxClientDC dc(list_);
        dc.SetFont(own);
        if (dc.GetCharHeight() < height) own.SetPixelSize(wxSize(0, height));
    }
    list_->SetFont(own);
}

wxString CListCreator::ShownCellText(size_t row, int column) const {
    if (row >= model_.GetRowCount() || column < 0 || column >= list_->GetColumnCount()) return wxString();
    wxClientDC dc(list_->RowsWindow() ? list_->RowsWindow() : list_);
    dc.SetFont(list_->GetFont());
    const wxString text = AttributeTextToWx(model_.GetCell(row, column), model_.GetCodePage());
    wxString shown = list_->FitToColumn(dc, text, column);
    list_->ForgetMeasures();
    return shown;
}

void CListCreator::PrepareRowsFont() {
    wxWindow* rows = list_->RowsWindow();
    if (rowsFontPrepared_ || !rows || !rows->IsShownOnScreen()) return;
    rowsFontPrepared_ = true;
    // The toolkit loads a font, and the fonts it falls back on for
    // characters the font lacks, when it first measures text in it: the
    // first rows shown would wait for that. Measured here once, in the
    // rows' font, on the rows' window: Latin letters, digits and signs, the
    // kana and a few kanji.
    wxString sample = wxString::FromUTF8("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e ");
    for (wchar_t c = 0x21; c < 0x7f; ++c) sample += c;
    for (wchar_t c = 0x3041; c <= 0x3096; ++c) sample += c;
    for (wchar_t c = 0x30a1; c <= 0x30fc; ++c) sample += c;
    wxClientDC dc(rows);
    dc.SetFont(list_->GetFont());
    wxCoord width = 0, height = 0;
    dc.GetTextExtent(sample, &width, &height);
}

std::string CListCreator::GetQueryOrCellText() const {
    if (QueryHasFocus()) {
        std::string sel = query_->GetSelText();
        if (!sel.empty()) return sel;
    }
    return GetFocusedCellText();
}

bool CListCreator::QueryHasFocus() const {
    wxWindow* focus = FindFocus();
    return focus && (focus == query_ || focus == query_->GetNativeControl());
}

std::string CListCreator::GetSelectedHeadwords() const { return model_.GetHeadwords(SelectedRows()); }

wxString CListCreator::GetSelectedText() {
    std::string text = GetQueryOrCellText();
    if (text.empty()) text = GetSelectedHeadwords();
    return AttributeTextToWx(text, model_.GetCodePage());
}

// ---- commands -------------------------------------------------------------------

int CListCreator::CommandOf(int wxId) {
    if (wxId >= 22000 && wxId < 22768) return wxId + 20000;
    return ids::CommandOf(wxId);
}

void CListCreator::OnCommand(wxCommandEvent& e) { RunCommand(CommandOf(e.GetId())); }

void CListCreator::RunCommand(int command) {
    LanguageToolsRef tools = GetLanguageTools();
    const FontSpec general = tools->GetGeneralFont();
    const std::string selected = AttributeTextFromWx(GetSelectedText(), model_.GetCodePage());
    // The texts this window hands to the other tools are in its code page.
    ScopedHandOverCodePage handOver(model_.GetCodePage());
    switch (command) {
    case kQuery: {
        if (model_.RefusesRequests()) return;
        const std::string text = GetQueryOrCellText();
        model_.ClearResults();
        query_->SetText(std::string());
        model_.SetQueryText(std::string());
        QueryText(text);
        return;
    }
    case kAnalyzeSelection: QueryAnalyzed(GetSelectedHeadwords()); return;
    case kKanjiInfoCmd: tools->ShowKanjiInfo(selected, clickedChar_); return;
    case kSelectKanjiCmd: tools->ShowKanjiSelection(selected); return;
    case kAddToTextpad:
    case CCommonDialogBase::kAddToTextpad: {
        WaitCursor wait;
        tools->AddToTextpad(model_.GetTextpadText(SelectedRows()), true);
        return;
    }
    case kAddCellToTextpad: tools->AddToTextpad(GetFocusedCellText(), true); return;
    case kAddToStack:
    case kInsertKey: AddToSelectedStack(); return;
    case kCopyButton: ShowCopyMenu(); return;
    case kCopyCell: tools->CopyToClipboard(GetFocusedCellText(), &general); return;
    case kCopyEntries:
        if (!model_.CopySelectionAsEntries(SelectedRows())) GetUi().MessageBox("Copy failed", "Error", ui::OK, ui::NoIcon);
        return;
    case kPrintButton: ShowPrintMenu(); return;
    case kPrintSelectedList:
    case kPrintSelectedCards:
    case kPrintAllList:
    case kPrintAllCards: {
        // The Print dialog (and its boxes) belong to this window, also when
        // its menu has just taken the focus away.
        ScopedBoxOwner owner(this);
        const bool all = command == kPrintAllList || command == kPrintAllCards;
        const bool list = command == kPrintSelectedList || command == kPrintAllList;
        model_.PrintRows(SelectedRows(), all, list ? printmode::kList : printmode::kFlashcards);
        return;
    }
    case kAutoPaste:
        model_.SetAutoPaste(!model_.IsAutoPaste());
        query_->SetColors(model_.IsAutoPaste() ? wxColour(255, 248, 248) : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW),
                          *wxBLACK, 1);
        query_->Refresh();
        return;
    case kShowOnlyKanji: SetReportView(false); return;
    case kShowAll: SetReportView(true); return;
    case kHiragana: GetKanaConverter()->SetHiraganaMode(1); return;
    case kRomaji: GetKanaConverter()->SetHiraganaMode(0); return;
    case kSetup: tools->RunDictionarySetup(this, model_.GetFirstSelectedDictionary()); return;
    case kTopmost: SetTopmost(!IsTopmost()); return;
    case kShowCommon: model_.ToggleCommon(); return;
    case kShowUncommon: model_.ToggleUncommon(); return;
    case kToggleFilters: model_.ShowFilterPanel(model_.Filters().panelShown == 0); return;
    default: return;
    }
}

void CListCreator::OnUpdateCommand(wxUpdateUIEvent& e) {
    // A popup menu shares the toolbar's ids but has its own rules, set as it
    // was built ("Query" and "Add whole entry to Textpad" always enabled):
    // the toolbar's must not reach it as it opens.
    if (wxDynamicCast(e.GetEventObject(), wxMenu)) return;
    const int id = e.GetId();
    auto is = [id](int command) { return id == WxId(command); };
    // Only what the command's rule needs is looked at: no walk over every
    // selected row on each idle update.
    const int command = CommandOf(id);
    e.Enable(dictcmd::IsDictToolEnabled(command, CommandState(command)));
    if (is(kAutoPaste)) e.Check(model_.IsAutoPaste());
    else if (is(kShowOnlyKanji)) e.Check(!reportView_);
    else if (is(kShowAll)) e.Check(reportView_);
    else if (is(kHiragana) || is(kRomaji)) e.Check((GetKanaConverter()->IsHiraganaMode() != 0) == is(kHiragana));
    else if (is(kTopmost)) e.Check(IsTopmost());
    else if (is(kShowCommon)) e.Check(model_.Filters().showCommon != 0);
    else if (is(kShowUncommon)) e.Check(model_.Filters().showUncommon != 0);
}

void CListCreator::AddToSelectedStack() {
    const std::vector<size_t> rows = SelectedRows();
    if (rows.empty()) return;
    const wxRect r = GetScreenRect();
    model_.AddToSelectedStack(rows, {r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1});
}

wxListCtrl* CListCreator::ShownList() const { return reportView_ ? static_cast<wxListCtrl*>(list_) : headwords_; }

void CListCreator::FillHeadwords() {
    headwords_->Freeze();
    headwords_->DeleteAllItems();
    const size_t count = model_.GetRowCount();
    for (size_t i = 0; i < count; ++i)
        headwords_->InsertItem(long(i), AttributeTextToWx(model_.GetCell(i, 0), model_.GetCodePage()),
                               model_.GetRowHit(i).IsCommon() ? 0 : 1);
    headwords_->Thaw();
}

void CListCreator::SetReportView(bool report) {
    const bool changed = report != reportView_;
    if (changed) {
        // The rows selected and the focused one stay as they are in the other
        // view.
        wxListCtrl* from = ShownList();
        const std::vector<size_t> selected = SelectedRows();
        const long focus = FocusedRow();
        reportView_ = report;
        if (!report) {
            headwords_->SetFont(list_->GetColumnFont(0).IsOk() ? list_->GetColumnFont(0) : list_->GetFont());
            FillHeadwords();
        }
        wxListCtrl* to = ShownList();
        for (long i = -1; (i = to->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
            to->SetItemState(i, 0, wxLIST_STATE_SELECTED);
        for (size_t row : selected) to->SetItemState(long(row), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        if (focus >= 0) {
            to->SetItemState(focus, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
            to->EnsureVisible(focus);
        }
        wxWindow* last = focus::LastFocused(this);
        const bool hadFocus = last && (last == from || last->GetParent() == from);
        from->Hide();
        to->Show();
        if (report) headwords_->DeleteAllItems();
        Layout();
        if (hadFocus) to->SetFocus();
        kanjiCache_.valid = false;
    }
    reportView_ = report;
    model_.SetReportView(report);
    const int width = list_->GetClientSize().x;
    const int columns = list_->GetColumnCount();
    if (report) {
        // A quarter each; without the "Type" column "Meaning" takes half.
        static const int shares4[] = {25, 25, 25, 25}, shares3[] = {25, 25, 50};
        const int* shares = columns == 4 ? shares4 : shares3;
        for (int c = 0; c < columns && c < 4; ++c) list_->SetColumnWidth(c, std::max(40, (width - 4) * shares[c] / 100));
    }
}

// ---- menus ----------------------------------------------------------------------

wxRect CListCreator::ToolRect(int command) const { return ToolScreenRect(WxId(command)); }

void CListCreator::PopupAtTool(wxMenu& menu, int command) {
    wxPoint at = wxGetMousePosition();
    // Below the button, at its left edge.
    const wxRect r = ToolRect(command);
    if (!r.IsEmpty()) at = r.GetBottomLeft() + wxPoint(0, 1);
    lastMenuPoint_ = at;
    const int chosen = GetPopupMenuSelectionFromUser(menu, ScreenToClient(at));
    if (chosen == wxID_NONE) return;
    // In the menus 42000 is the copy of the focused cell.
    if (chosen == WxId(kCopyButton))
        RunCommand(kCopyCell);
    else
        RunCommand(CommandOf(chosen));
}

std::unique_ptr<wxMenu> CListCreator::BuildCopyMenu() const {
    const dictcmd::DictCommandState state = CommandState(0);
    const size_t n = state.selectedRows;
    auto menu = std::make_unique<wxMenu>();
    for (int command : {kCopyButton, kCopyEntries})
        menu->Append(WxId(command), CommandMenuText(cmd::Scope::DictionaryCopyMenu, command, n))
            ->Enable(dictcmd::IsDictMenuItemEnabled(command, state));
    return menu;
}

std::unique_ptr<wxMenu> CListCreator::BuildPrintMenu() const {
    const dictcmd::DictCommandState state = CommandState(0);
    auto menu = std::make_unique<wxMenu>();
    for (int command : {kPrintSelectedList, kPrintSelectedCards, kPrintAllList, kPrintAllCards})
        menu->Append(WxId(command), CommandMenuText(cmd::Scope::DictionaryPrintMenu, command))
            ->Enable(dictcmd::IsDictMenuItemEnabled(command, state));
    return menu;
}

void CListCreator::ShowCopyMenu() {
    std::unique_ptr<wxMenu> menu = BuildCopyMenu();
    ShowToolbarPictures(*menu, toolbar::kDictionary, [this](int id) { return CommandOf(id); });
    PopupAtTool(*menu, kCopyButton);
}

void CListCreator::ShowPrintMenu() {
    std::unique_ptr<wxMenu> menu = BuildPrintMenu();
    PopupAtTool(*menu, kPrintButton);
}

std::unique_ptr<wxMenu> CListCreator::BuildContextMenu() const {
    const dictcmd::DictCommandState state = CommandState(0);
    const size_t n = state.selectedRows;
    auto owned = std::make_unique<wxMenu>();
    wxMenu& menu = *owned;
    auto text = [n](int command) { return CommandMenuText(cmd::Scope::DictionaryMenu, command, n); };
    auto add = [&](wxMenu& m, int command) {
        m.Append(WxId(command), text(command))->Enable(dictcmd::IsDictMenuItemEnabled(command, state));
    };
    add(menu, kQuery);
    add(menu, kAnalyzeSelection);
    if (model_.IsJapanese()) {
        add(menu, kSelectKanjiCmd);
        add(menu, kKanjiInfoCmd);
    }
    menu.AppendSeparator();
    add(menu, kAddToTextpad);
    add(menu, kAddCellToTextpad);
    menu.AppendSeparator();
    add(menu, kAddToStack);
    add(menu, kCopyButton);
    menu.AppendSeparator();
    auto* selected = new wxMenu;
    add(*selected, kPrintSelectedList);
    add(*selected, kPrintSelectedCards);
    auto* all = new wxMenu;
    add(*all, kPrintAllList);
    add(*all, kPrintAllCards);
    menu.AppendSubMenu(selected, "Print selected...");
    menu.AppendSubMenu(all, "Print all...");
    return owned;
}

void CListCreator::OnContextMenu(wxContextMenuEvent& e) {
    wxPoint at = e.GetPosition();
    // A menu asked for from the keyboard (Shift+F10, the Menu key) comes
    // without a point: it opens at the focused row, else at the list's top.
    if (at == wxDefaultPosition) {
        wxListCtrl* list = ShownList();
        wxRect row;
        const long focus = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        wxPoint inList(8, 8);
        if (focus >= 0 && list->GetItemRect(focus, row) && list->GetClientRect().Contains(row.GetBottomLeft()))
            inList = wxPoint(row.x + 8, row.GetBottom());
        at = list->ClientToScreen(inList);
    }
    std::unique_ptr<wxMenu> menu = BuildContextMenu();
    ShowToolbarPictures(*menu, toolbar::kDictionary, [this](int id) { return CommandOf(id); });
    lastMenuPoint_ = at;
    const int chosen = GetPopupMenuSelectionFromUser(*menu, ScreenToClient(at));
    if (chosen == wxID_NONE) return;
    if (chosen == WxId(kCopyButton))
        RunCommand(kCopyCell);
    else
        RunCommand(CommandOf(chosen));
}

wxWindow* CListCreator::GetRowsWindow() const { return list_->RowsWindow(); }
