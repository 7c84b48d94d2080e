/*
 * Builds the lesson view from three windows. A header row window shows the colour legend, the five
 * level titles and a menu button. Below it, a scrolled pane paints one row per lesson of the
 * document, and a panel holds both and sizes the pane under the header. The pane creates no window
 * per row: a single RowViews object serves as the view of every bound lesson and stack button,
 * turns the model's notifications into RefreshLesson calls, and records dropped lessons in gone_.
 * Painting goes through lvpaint using lvlayout geometry. Clicks and keys are hit-tested with
 * lvlayout and passed on to the selection, navigation, command and menu functions. Unbind, which
 * the destructors also call, removes the back pointers the model holds to these windows and drops
 * the document pointer, after which the handlers do nothing.
 */
#include "lessonview/LessonView.h"

#include <wx/toplevel.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "lang/CodePage.h"
#include "lang/gui/TextRenderer.h"
#include "lang/gui/AttributeTextWx.h"
#include "model/LegendLayout.h"
#include "lessonview/LessonPainter.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "commands/LessonMenus.h"
#include "commands/SelectionClicks.h"
#include "model/Navigation.h"
#include "model/Stack.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxFocus.h"
#include "platform/gui/WxPlatform.h"
#include "commands/StackCommands.h"
#include "widgets/InPlaceEdit.h"
#include "widgets/NavigationButton.h"

namespace {
// The character set of the settings' ANSI code page (0 for a Western one).
int AnsiCharset() {
    // ResolveCodePage(0) gives the settings' ANSI code page. The charsets are tried in list order,
    // and the first whose code page equals it is returned; 0 when none matches.
    const int ansi = ResolveCodePage(0);
    for (int charset : {128, 129, 134, 136, 161, 162, 163, 177, 178, 204, 222, 238})
        if (CodePageForCharset(charset) == ansi) return charset;
    return 0;
}

// Indexed by level minus one.
const char* const kLevelTitles[5] = {"1 unknown", "2 bad", "3 neutral", "4 good", "5 known"};
constexpr int kMenuButtonId = 1001;
constexpr int kRenameEditId = 10082;

wxPoint ScreenPoint(wxWindow* w, const wxPoint& client) { return w->ClientToScreen(client); }

// The "IDB_MENU_UP" / "IDB_MENU_DOWN" pictures, white around the face.
wxBitmap MenuBitmap(bool pressed, bool focused) {
    // The bitmap is the size of the button rectangle. Its white background matches the colour the
    // button is told to treat as transparent.
    const wxRect r = lvpaint::ToWx(lvlayout::MenuButtonRect());
    wxBitmap bmp(r.width, r.height, 24);
    wxMemoryDC dc(bmp);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    lvpaint::PaintMenuButtonFace(dc, wxRect(0, 0, r.width, r.height), pressed, focused);
    // Detaches the bitmap from the memory DC before it is returned and used by the button.
    dc.SelectObject(wxNullBitmap);
    return bmp;
}
}  // namespace

// ---------------------------------------------------------------------------
// CHeaderRowWindow

CHeaderRowWindow::CHeaderRowWindow(wxWindow* parent, CDocumentData* doc)
    : wxWindow(parent, wxID_ANY, wxPoint(0, lvlayout::kGap), wxSize(lvlayout::kHeaderWidth, lvlayout::kHeaderHeight),
               wxBORDER_NONE),
      doc_(doc) {
    // The paint handler fills the whole client area itself, so the window asks for no separate
    // background erase.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(parent->GetBackgroundColour());
    const wxRect menu = lvpaint::ToWx(lvlayout::MenuButtonRect());
    menuButton_ = new CNavigationButton(this, kMenuButtonId, menu.GetPosition());
    menuButton_->SetTransparentColor(*wxWHITE);
    // Only the second bitmap shows the pressed face; the other three show the plain one.
    menuButton_->SetBitmaps(MenuBitmap(false, false), MenuBitmap(true, false), MenuBitmap(false, false),
                            MenuBitmap(false, false));
    menuButton_->SizeToBitmap();
    // Bottom-right corner on the rectangle's.
    menuButton_->Move(menu.GetRight() + 1 - menuButton_->GetSize().x, menu.GetBottom() + 1 - menuButton_->GetSize().y);
    menuButton_->SetToolTip("Memora!");
    // Level titles and the model's back pointers exist only with a document; without one the
    // header paints just its background and ignores clicks.
    if (doc_) {
        for (int level = 1; level <= 5; ++level) {
            titles_[level - 1] = std::make_unique<selrules::CLevelTitle>(doc_, level);
            const wxRect r = lvpaint::ToWx(lvlayout::LevelTitleRect(level));
            // Each title repaints only its own rectangle, which the lambda captures by value.
            titles_[level - 1]->SetRepaint([this, r] { RefreshRect(r); });
        }
        doc_->GetFileHeaderRow().SetLegend(this);
        doc_->GetFileHeaderRow().SetRowView(this);
    }
    Bind(wxEVT_PAINT, &CHeaderRowWindow::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CHeaderRowWindow::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CHeaderRowWindow::OnLeftDown, this);
    Bind(wxEVT_RIGHT_DOWN, &CHeaderRowWindow::OnRightDown, this);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (doc_) {
                // The point (10, 50) of the header is made relative to the button and mapped to
                // the screen through it. The file menu therefore opens at the header's own (10,
                // 50) wherever the button sits.
                const wxPoint p = ScreenPoint(menuButton_, wxPoint(10, 50) - menuButton_->GetPosition());
                lessonmenu::ShowFileMenu(*doc_, p.x, p.y);
            }
        },
        kMenuButtonId);
}

CHeaderRowWindow::~CHeaderRowWindow() { Unbind(); }

void CHeaderRowWindow::Unbind() {
    // The level titles are released first; they are rebuilt only by a new header.
    for (auto& t : titles_) t.reset();
    if (doc_) {
        // Each back pointer is cleared only while it still names this window, so a newer header
        // that took over the file row keeps its registration.
        if (doc_->GetFileHeaderRow().GetLegend() == this) doc_->GetFileHeaderRow().SetLegend(nullptr);
        if (doc_->GetFileHeaderRow().GetRowWindow().GetView() == this) doc_->GetFileHeaderRow().SetRowView(nullptr);
    }
    // With doc_ null, every handler and any second Unbind return at once.
    doc_ = nullptr;
}

selrules::CLevelTitle* CHeaderRowWindow::GetLevelTitle(int level) const {
    // Levels outside 1 to 5 give null, as do levels of a header built without a document.
    return level >= 1 && level <= 5 ? titles_[level - 1].get() : nullptr;
}

wxRect CHeaderRowWindow::GetLegendNameRect() const {
    // nameRect_ is in legend-bar coordinates from the last paint; offsetting it by the legend's
    // position gives client coordinates.
    wxRect r = lvpaint::ToWx(nameRect_);
    r.Offset(lvpaint::ToWx(lvlayout::LegendRect()).GetPosition());
    return r;
}

void CHeaderRowWindow::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    PaintHeader(dc);
}

void CHeaderRowWindow::PaintHeader(wxDC& dc) {
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (!doc_) return;
    // The name rectangle is stored on every paint, so clicks are tested against the geometry last
    // drawn.
    nameRect_ = lvpaint::PaintLegend(dc, lvpaint::ToWx(lvlayout::LegendRect()), doc_->GetColorModeSet(), true,
                                     namePressed_ ? legend::kNameContrastPressed : legend::kNameContrast);
    // A title whose object is missing is painted unselected.
    for (int level = 1; level <= 5; ++level)
        lvpaint::PaintLevelTitle(dc, lvpaint::ToWx(lvlayout::LevelTitleRect(level)), kLevelTitles[level - 1],
                                 titles_[level - 1] && titles_[level - 1]->IsSelected());
}

void CHeaderRowWindow::ShowLegendMenu() {
    // Update paints the pressed name at once, before the menu call. The flag is cleared and
    // repainted only after that call returns.
    namePressed_ = true;
    Refresh();
    Update();
    const wxRect name = GetLegendNameRect();
    // The menu's top left is the name's left edge at the legend's bottom.
    const wxPoint p = ClientToScreen(wxPoint(name.x, lvlayout::LegendRect().bottom));
    lessonmenu::ShowColorModeMenu(*doc_, p.x, p.y);
    namePressed_ = false;
    Refresh();
}

void CHeaderRowWindow::OnLeftDown(wxMouseEvent& e) {
    if (!doc_) return;
    const wxPoint p = e.GetPosition();
    // HitTestHeader answers -1 for the legend area, 1 to 5 for a level title and -2 for the free
    // area; any other value is ignored. A double click runs this same handler.
    const int hit = lvlayout::HitTestHeader(p.x, p.y);
    if (hit == -1) {
        // Inside the legend, only the name opens the colour mode menu.
        if (GetLegendNameRect().Contains(p)) ShowLegendMenu();
    } else if (hit >= 1) {
        selrules::ClickLevelTitle(*titles_[hit - 1]);
    } else if (hit == -2) {
        // The file button under the free area: a click selects it (and with
        // it no stack), a plain click so clears the selection.
        CLessonRow& file = doc_->GetFileHeaderRow().GetRowWindow();
        // Only an unselected file row is clicked, so further clicks on the free area do nothing.
        if (!file.IsSelected()) file.SelectByClick();
    }
}

void CHeaderRowWindow::OnRightDown(wxMouseEvent& e) {
    if (!doc_) return;
    const int hit = lvlayout::HitTestHeader(e.GetPosition().x, e.GetPosition().y);
    // A right click acts only on level titles.
    if (hit >= 1) {
        const wxPoint p = ClientToScreen(e.GetPosition());
        selrules::RightClickLevelTitle(*titles_[hit - 1], p.x, p.y);
    }
}

// ---------------------------------------------------------------------------
// CLessonPane: the model's view interfaces of its rows

// One object for every row: the model names the lesson or the stack button
// with each call, so a document of many lessons costs the pane no memory per
// lesson.
struct CLessonPane::RowViews : IStackButtonView, ILessonRowView {
    explicit RowViews(CLessonPane* p) : pane(p) {}
    // The pane that owns this object through views_.
    CLessonPane* pane;

    // IStackButtonView
    void Invalidate(CStackButton& button, bool) override {
        // A change to a stack button repaints only its level's part of its lesson's row. A button
        // without a stack, or a stack without a lesson, repaints nothing.
        if (CStack* s = button.GetStack())
            if (s->GetLesson()) pane->RefreshLesson(s->GetLesson(), s->GetLevel());
    }
    void SetFocus(CStackButton&) override { pane->TakeFocus(); }
    // Nothing is held per button, so there is nothing to forget.
    void Detach(CStackButton&) override {}

    // ILessonRowView
    bool IsCreated(const CLesson&) const override { return true; }
    // Any text change repaints the whole row; painting reads the name from the lesson.
    void SetText(CLesson& lesson, const std::string&) override { pane->RefreshLesson(&lesson); }
    void Invalidate(CLesson& lesson, bool) override { pane->RefreshLesson(&lesson); }
    void BeginRename(CLesson& lesson) override { pane->BeginRename(&lesson); }
    void DestroyWindow(CLesson& lesson) override { Gone(lesson); }
    void Detach(CLesson& lesson) override { Gone(lesson); }
    // A destroyed or detached lesson goes into gone_, so that BindLessons and the rename callback
    // leave it alone. Any lesson title focus on it also ends.
    void Gone(CLesson& lesson) {
        pane->gone_.insert(&lesson);
        if (pane->lessonFocus_ == &lesson) pane->lessonFocus_ = nullptr;
    }
};

namespace {
// GTK's overlay scroll bar fades in with an animation that re-allocates the
// scrolled window every frame, and every frame repaints all rows shown (a
// few dozen paints after a document opens). The classic bar stays put.
void UseClassicScrollBar(wxWindow* window) {
#ifdef __WXGTK__
    // The function is looked up once per process. If it or the widget is missing, the overlay bar
    // stays.
    static auto set = FindToolkitFunction<void (*)(void*, int)>("gtk_scrolled_window_set_overlay_scrolling");
    void* widget = window->GetHandle();
    if (set && widget) set(widget, 0);
#else
    (void)window;
#endif
}
}  // namespace

CLessonPane::CLessonPane(wxWindow* parent, CDocumentData* doc)
    : wxScrolledCanvas(parent, wxID_ANY, wxPoint(0, lvlayout::kPaneTop),
                       wxSize(lvlayout::kViewWidth, 300), wxVSCROLL | wxWANTS_CHARS | wxBORDER_NONE),
      doc_(doc),
      views_(std::make_unique<RowViews>(this)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(parent->GetBackgroundColour());
    UseClassicScrollBar(this);
    // One scroll unit per row: the wheel and the arrows of the scroll bar
    // move whole rows.
    SetScrollRate(0, lvlayout::RowPitch());
    // Initial extent only; LayoutLessonRows sets the one of the document.
    SetVirtualSize(800, 800);
    Bind(wxEVT_PAINT, &CLessonPane::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CLessonPane::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CLessonPane::OnLeftDClick, this);
    Bind(wxEVT_MOTION, &CLessonPane::OnMotion, this);
    Bind(wxEVT_RIGHT_DOWN, &CLessonPane::OnRightDown, this);
    Bind(wxEVT_KEY_DOWN, &CLessonPane::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        // Skip lets the default focus handling run; the current stack's part of its row is then
        // repainted.
        e.Skip();
        if (doc_)
            if (CStack* s = doc_->GetCurrentStack()) RefreshLesson(s->GetLesson(), s->GetLevel());
    });
}

CLessonPane::~CLessonPane() { Unbind(); }

void CLessonPane::Unbind() {
    // An open rename is ended first, while the document is still bound.
    if (edit_) edit_->Cancel();
    lessonFocus_ = nullptr;
    // An empty list unhooks every bound lesson that is not in gone_.
    if (doc_) BindLessons({});
    boundOrder_.clear();
    gone_.clear();
    doc_ = nullptr;
}

// The content y shown at the client's top edge; 0 when not scrolled.
int CLessonPane::GetScrollTop() const { return CalcUnscrolledPosition(wxPoint(0, 0)).y; }

void CLessonPane::UnhookLesson(CLesson* lesson) {
    // Clears only pointers that still name this pane's views, leaving any other view's
    // registration alone.
    if (lesson->GetRowWindow().GetView() == views_.get()) lesson->SetRowView(nullptr);
    for (CStack* st : lesson->GetStacks())
        if (st->GetButton().GetView() == views_.get()) st->GetButton().SetView(nullptr);
}

void CLessonPane::BindLessons(const std::vector<CLesson*>& lessons) {
    // Lessons of the last layout that left the document but live on (not
    // destroyed since) must not keep pointers to this pane.
    if (!boundOrder_.empty()) {
        // A set for lookup. Each previously bound lesson missing from the new list and not in
        // gone_ is unhooked.
        std::unordered_set<const CLesson*> now(lessons.begin(), lessons.end());
        for (CLesson* l : boundOrder_)
            if (!now.count(l) && !gone_.count(l)) UnhookLesson(l);
    }
    // gone_ is emptied once the old list has been handled; the new list holds only lessons of the
    // document.
    gone_.clear();
    for (CLesson* l : lessons) {
        l->SetRowView(views_.get());
        for (CStack* st : l->GetStacks())
            if (st->GetLevel() >= 1 && st->GetLevel() <= 5) st->GetButton().SetView(views_.get());
    }
    // Kept for comparison on the next layout and for the unhooking above.
    boundOrder_ = lessons;
}

void CLessonPane::LayoutLessonRows() {
    if (!doc_) return;
    const auto& lessons = doc_->GetLessons();
    // The same lessons in the same order: only the extent may have changed.
    if (lessons != boundOrder_ || !gone_.empty()) BindLessons(lessons);
    // Without lessons there is nothing to scroll.
    SetVirtualSize(lvlayout::kViewWidth, lvlayout::ContentHeight(int(lessons.size())));
    Refresh();
}

wxRect CLessonPane::RowClientRect(int row) const {
    // Row i starts at content y of i times the pitch. With a pitch of 40 and the pane scrolled to
    // 100, row 3 lands at client y 20.
    const wxPoint p = CalcScrolledPosition(wxPoint(0, row * lvlayout::RowPitch()));
    return wxRect(p.x, p.y, CLesson::kRowWidth, CLesson::kRowHeight);
}

void CLessonPane::RefreshLesson(CLesson* lesson, int level) {
    if (!doc_) return;
    const auto& lessons = doc_->GetLessons();
    const int top = GetScrollTop();
    // Only rows in view are searched; a lesson outside them is painted fresh when it scrolls in.
    const lvlayout::RowRange visible = lvlayout::VisibleRows(top, GetClientSize().y, int(lessons.size()));
    for (int i = visible.first; i < visible.last; ++i) {
        if (lessons[size_t(i)] != lesson) continue;
        wxRect r = RowClientRect(i);
        // A level of 0 or more narrows the area to that level's rectangle in the row; a negative
        // level repaints the whole row.
        if (level >= 0) {
            wxRect part = lvpaint::ToWx(lvlayout::LevelRect(level));
            part.Offset(r.GetPosition());
            r = part;
        }
        // No erase: the paint handler fills the area itself.
        RefreshRect(r, false);
        return;
    }
}

void CLessonPane::ScrollCurrentStackIntoView() {
    if (!doc_) return;
    CStack* s = doc_->GetCurrentStack();
    if (!s) return;
    const auto& lessons = doc_->GetLessons();
    const auto it = std::find(lessons.begin(), lessons.end(), s->GetLesson());
    if (it == lessons.end()) return;
    const int row = int(it - lessons.begin());
    const int top = GetScrollTop();
    const int rowTop = row * lvlayout::RowPitch();
    // ScrollToShow gives the content top that shows the row's full height.
    const int want = lvlayout::ScrollToShow(rowTop, rowTop + CLesson::kRowHeight, top, GetClientSize().y);
    if (want == top) return;
    const int pitch = lvlayout::RowPitch();
    // Scroll units are rows. Rounding up when moving down keeps the row's bottom inside, and
    // rounding down when moving up keeps its top. With a pitch of 40 and the top at 100, a wanted
    // top of 130 scrolls to unit 4 (160), and a wanted top of 70 to unit 1 (40).
    Scroll(-1, want > top ? (want + pitch - 1) / pitch : want / pitch);
}

void CLessonPane::TakeFocus() {
    wxWindow* focus = wxWindow::FindFocus();
    if (focus == this) return;
    // If the focus is in another top-level window, or a rename is being typed, the keys stay where
    // they are.
    if (focus && wxGetTopLevelParent(focus) != wxGetTopLevelParent(this)) return;
    if (edit_ && edit_->IsEditing()) return;
    // A document opened while the user went to another program (a large
    // file) leaves that program's window in front: the pane takes the keys
    // at its window's next activation.
    focus::TakeKeys(this);
}

wxPoint CLessonPane::ClientPointOf(int row, int level) const {
    // Level 0 means the name box, any other level its stack rectangle; the result is that box's
    // centre in client coordinates.
    const ModelRect r = level == 0 ? lvlayout::NameBox() : lvlayout::LevelRect(level);
    const wxRect rowRect = RowClientRect(row);
    return wxPoint(rowRect.x + (r.left + r.right) / 2, rowRect.y + (r.top + r.bottom) / 2);
}

lvlayout::RowHit CLessonPane::HitTest(const wxPoint& client) const {
    const wxPoint p = CalcUnscrolledPosition(client);
    // There are no rows without a document.
    return lvlayout::HitTestRows(p.x, p.y, doc_ ? int(doc_->GetLessons().size()) : 0);
}

CLesson* CLessonPane::LessonAt(const lvlayout::RowHit& hit) const {
    if (!doc_ || hit.row < 0) return nullptr;
    // hit.row comes from HitTestRows given the lesson count, so it indexes the lesson list.
    return doc_->GetLessons()[size_t(hit.row)];
}

CStack* CLessonPane::StackAt(const lvlayout::RowHit& hit) const {
    CLesson* l = LessonAt(hit);
    // Level 0 is the title area, and a level holding no stack gives null.
    return l && hit.level >= 1 ? l->GetStack(hit.level) : nullptr;
}

void CLessonPane::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    PaintRows(dc, GetUpdateRegion().GetBox());
}

void CLessonPane::PaintRows(wxDC& dc, const wxRect& update) {
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.SetPen(*wxTRANSPARENT_PEN);
    // Only the update box is wiped, with a rectangle instead of Clear, so the rest of the buffered
    // area keeps its pixels.
    dc.DrawRectangle(update);
    if (!doc_) return;
    const auto& lessons = doc_->GetLessons();
    const int contentTop = CalcUnscrolledPosition(update.GetPosition()).y;
    // The rows that meet the update box are kept in lastPainted_.
    lastPainted_ = lvlayout::VisibleRows(contentTop, update.height, int(lessons.size()));
    CStack* focused = doc_->GetCurrentStack();
    for (int i = lastPainted_.first; i < lastPainted_.last; ++i) {
        const CLesson& lesson = *lessons[size_t(i)];
        const wxRect row = RowClientRect(i);
        // Every row in range repaints its title; stacks outside the update box are skipped.
        lvpaint::PaintLessonTitle(dc, row.GetPosition(), lesson);
        for (const CStack* s : lesson.GetStacks()) {
            wxRect r = lvpaint::ToWx(lvlayout::LevelRect(s->GetLevel()));
            r.Offset(row.GetPosition());
            if (!r.Intersects(update)) continue;
            // Only the current stack draws the focus outline.
            lvpaint::PaintStackButton(dc, r, *s, s == focused);
        }
    }
}

void CLessonPane::OnLeftDown(wxMouseEvent& e) {
    // The pane takes the keys even without a document.
    SetFocus();
    if (!doc_) return;
    const lvlayout::RowHit hit = HitTest(e.GetPosition());
    if (CStack* s = StackAt(hit)) {
        // A stack click ends any lesson title focus.
        lessonFocus_ = nullptr;
        selrules::ClickStack(*s);
        return;
    }
    PressLessonButton(hit, e.GetPosition(), false);
}

void CLessonPane::PressLessonButton(const lvlayout::RowHit& hit, const wxPoint& client, bool secondPress) {
    CLesson* lesson = LessonAt(hit);
    // A click outside a lesson's title button does nothing.
    if (!lesson || !hit.OnLessonButton()) return;
    const bool wasSelected = selrules::ClickLessonTitle(*lesson);
    FocusLessonRow(lesson);
    const wxPoint p = CalcUnscrolledPosition(client);
    // A rename starts only when the title was already selected before this press and the point, in
    // the row's own coordinates, is where StartsRename allows a first or second press.
    if (wasSelected && lvlayout::StartsRename(p.x, p.y - hit.row * lvlayout::RowPitch(), secondPress))
        BeginRename(lesson);
}

void CLessonPane::OnLeftDClick(wxMouseEvent& e) {
    if (!doc_) return;
    SetFocus();
    const lvlayout::RowHit hit = HitTest(e.GetPosition());
    // A double click on a stack runs the stack's command; on a title it counts as a second press.
    if (CStack* s = StackAt(hit))
        stackcmd::OnDoubleClick(*s);
    else
        PressLessonButton(hit, e.GetPosition(), true);
}

void CLessonPane::OnMotion(wxMouseEvent& e) {
    // Only a plain left-button drag extends the selection, not one with Ctrl or Shift.
    if (!doc_ || !e.LeftIsDown() || e.ControlDown() || e.ShiftDown()) return;
    CStack* s = StackAt(HitTest(e.GetPosition()));
    // A stack that is already current is skipped, so moving inside one button does not repeat the
    // drag selection.
    if (s && !doc_->IsCurrentStack(s)) {
        lessonFocus_ = nullptr;
        selrules::DragOverStack(*s);
    }
}

void CLessonPane::OnRightDown(wxMouseEvent& e) {
    SetFocus();
    if (!doc_) return;
    const lvlayout::RowHit hit = HitTest(e.GetPosition());
    const wxPoint screen = ClientToScreen(e.GetPosition());
    if (CStack* s = StackAt(hit)) {
        lessonFocus_ = nullptr;
        ShowStackMenu(*s, screen);
    } else if (CLesson* lesson = LessonAt(hit); lesson && hit.OnLessonButton()) {
        lessonmenu::RightClickLessonTitle(*lesson, screen.x, screen.y);
        // The menu's command may have taken the lesson out of the document.
        if (RowOf(lesson) >= 0 && !gone_.count(lesson)) FocusLessonRow(lesson);
    } else {
        // A right click on the free area opens the view menu.
        lessonmenu::ShowViewMenu(*doc_, screen.x, screen.y);
    }
}

void CLessonPane::OnKeyDown(wxKeyEvent& e) {
    if (!doc_) {
        e.Skip();
        return;
    }
    const int key = e.GetKeyCode();
    // The menu key, the Windows menu key and Shift+F10 open the menu a right click would open at
    // the keyboard focus.
    if (key == WXK_MENU || key == WXK_WINDOWS_MENU || (key == WXK_F10 && e.GetModifiers() == wxMOD_SHIFT)) {
        ShowKeyboardMenu();
        return;
    }
    switch (key) {
    case WXK_SPACE: nav::ClickSelectCurrentStack(*doc_); break;
    case WXK_LEFT:
    case WXK_NUMPAD4:
    case WXK_NUMPAD_LEFT: nav::MoveFocusLevel(*doc_, false); break;
    case WXK_RIGHT:
    case WXK_NUMPAD6:
    case WXK_NUMPAD_RIGHT: nav::MoveFocusLevel(*doc_, true); break;
    case WXK_UP:
        nav::MoveFocusLesson(*doc_, false);
        ScrollCurrentStackIntoView();
        break;
    case WXK_DOWN:
        nav::MoveFocusLesson(*doc_, true);
        ScrollCurrentStackIntoView();
        break;
    // The keypad moves the focus without scrolling.
    case WXK_NUMPAD8:
    case WXK_NUMPAD_UP: nav::MoveFocusLesson(*doc_, false); break;
    case WXK_NUMPAD2:
    case WXK_NUMPAD_DOWN: nav::MoveFocusLesson(*doc_, true); break;
    // Other keys go on to default handling and leave the lesson focus as it is.
    default: e.Skip(); return;
    }
    // The focused stack has the keyboard focus again, not a lesson title.
    lessonFocus_ = nullptr;
}

void CLessonPane::ShowStackMenu(CStack& stack, const wxPoint& screen) {
    // The stack's boxes (its statistics among them) belong to the view the
    // stack is drawn in.
    ScopedBoxOwner owner(this);
    // The box owner holds only until this call returns; the stack menu opens only when the
    // right-click rule answers true.
    if (selrules::RightClickStack(stack, screen.x, screen.y)) stackcmd::ShowStackMenu(stack, screen.x, screen.y);
}

void CLessonPane::FocusLessonRow(CLesson* lesson) {
    lessonFocus_ = lesson;
    // The current stack at this moment is kept; FocusedLessonRow compares against it.
    lessonFocusStack_ = doc_ ? doc_->GetCurrentStack() : nullptr;
}

int CLessonPane::RowOf(const CLesson* lesson) const {
    // Returns -1 for a null lesson, for no document, or for a lesson not in the document.
    if (!doc_ || !lesson) return -1;
    const auto& lessons = doc_->GetLessons();
    const auto it = std::find(lessons.begin(), lessons.end(), lesson);
    return it == lessons.end() ? -1 : int(it - lessons.begin());
}

CLesson* CLessonPane::FocusedLessonRow() const {
    // A lesson in gone_ or no longer listed never keeps the focus.
    if (!doc_ || !lessonFocus_ || gone_.count(lessonFocus_) || RowOf(lessonFocus_) < 0) return nullptr;
    // A focus moved since (by the model, the header row or a command) ends it.
    return doc_->GetCurrentStack() == lessonFocusStack_ ? lessonFocus_ : nullptr;
}

void CLessonPane::ShowKeyboardMenu() {
    // Nothing opens while a rename is being typed.
    if (!doc_ || (edit_ && edit_->IsEditing())) return;
    // The order of choice: the lesson title focus, then a wholly selected lesson, then the current
    // stack, then the view menu.
    if (CLesson* lesson = FocusedLessonRow()) {
        ScrollCurrentStackIntoView();
        const wxPoint screen = ClientToScreen(ClientPointOf(RowOf(lesson), 0));
        lessonmenu::RightClickLessonTitle(*lesson, screen.x, screen.y);
        return;
    }
    if (CStack* s = doc_->GetCurrentStack()) {
        const int row = RowOf(s->GetLesson());
        // A wholly selected lesson: its menu (Rename among its commands), at
        // its title, as a right click on the title opens it.
        if (row >= 0 && s->GetLesson()->AreAllStacksSelected()) {
            ScrollCurrentStackIntoView();
            const wxPoint screen = ClientToScreen(ClientPointOf(row, 0));
            lessonmenu::RightClickLessonTitle(*s->GetLesson(), screen.x, screen.y);
            return;
        }
        if (row >= 0) {
            ScrollCurrentStackIntoView();
            ShowStackMenu(*s, ClientToScreen(ClientPointOf(row, s->GetLevel())));
            return;
        }
    }
    // With no lesson or stack to point at, the view menu opens at the pane's top left, inset by
    // the gap.
    const wxPoint screen = ClientToScreen(wxPoint(lvlayout::kGap, lvlayout::kGap));
    lessonmenu::ShowViewMenu(*doc_, screen.x, screen.y);
}

void CLessonPane::BeginRename(CLesson* lesson) {
    if (!doc_ || !lesson) return;
    const auto& lessons = doc_->GetLessons();
    const auto it = std::find(lessons.begin(), lessons.end(), lesson);
    if (it == lessons.end()) return;
    if (edit_) {
        // A rename still open (Insert pressed while it was typed in) ends as
        // when its edit loses the focus: with its text. A text the code page
        // cannot hold keeps it open to be corrected.
        if (edit_->IsEditing() && !edit_->Commit()) return;
        // The old edit is destroyed before a new one is made, so at most one exists.
        edit_->Destroy();
        edit_ = nullptr;
    }
    const int row = int(it - lessons.begin());
    const int rowTop = row * lvlayout::RowPitch();
    const int top = GetScrollTop();
    // A row not wholly in view is scrolled so that it becomes the top row: rowTop / pitch is the
    // row's index, so row 5 scrolls to unit 5.
    if (rowTop < top || rowTop + CLesson::kRowHeight > top + GetClientSize().y) {
        const int pitch = lvlayout::RowPitch();
        Scroll(-1, rowTop / pitch);
    }
    wxRect r = lvpaint::ToWx(lvlayout::RenameBox());
    r.Offset(RowClientRect(row).GetPosition());
    // Lesson names are 8-bit text in the ANSI code page of the settings; the
    // edit types in the script of that code page.
    const std::string text = lessonmenu::RenameStartText(*lesson);
    FontSpec font;
    // The face is the one TitleFont picks for the start text, and the charset is that of the ANSI
    // code page.
    font.face = lvpaint::TitleFont(lvlayout::RenameFontHeight(), AttributeTextToWx(text, 0)).GetFaceName().ToStdString();
    font.charset = AnsiCharset();
    // The callback holds the pane and the lesson as raw pointers and checks both before using
    // them.
    CLessonPane* self = this;
    edit_ = new CInPlaceEdit(this, kRenameEditId, r, text, font,
                             [self, lesson](const std::optional<std::string>& result) {
                                 // A pane that has been unbound does nothing.
                                 if (!self->doc_) return;
                                 // The lesson may have left the document meanwhile.
                                 if (self->gone_.count(lesson)) return;
                                 const auto& all = self->doc_->GetLessons();
                                 if (std::find(all.begin(), all.end(), lesson) == all.end()) return;
                                 // The name as the field shows it: a character the
                                 // code page cannot hold is refused with a box.
                                 std::optional<std::string> typed;
                                 // A cancel (no result) passes no text, which EndRenameTyped
                                 // receives as empty.
                                 if (result && self->edit_) typed = self->edit_->GetShownTextUtf8();
                                 lessonmenu::EndRenameTyped(*lesson, typed);
                                 self->RefreshLesson(lesson);
                                 // Not away from a rename started meanwhile, nor
                                 // from a window that took the keys (a tool window
                                 // a tool key in the field asked for).
                                 self->CallAfter([self] {
                                     // While the pane's window is not active, the focus is left
                                     // where it is.
                                     auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(self));
                                     if (top && !top->IsActive()) return;
                                     if (!self->edit_ || !self->edit_->IsEditing()) self->SetFocus();
                                 });
                             });
    // Height first, then the size fitted to the text, then the selection and the focus.
    edit_->SetFontHeight(lvlayout::RenameFontHeight());
    edit_->FitToText();
    edit_->SelectAll();
    edit_->SetFocus();
}

// ---------------------------------------------------------------------------
// CLessonViewPanel

CLessonViewPanel::CLessonViewPanel(wxWindow* parent, CDocumentData* doc) : wxPanel(parent, wxID_ANY) {
    SetBackgroundColour(*wxWHITE);
    header_ = new CHeaderRowWindow(this, doc);
    pane_ = new CLessonPane(this, doc);
    // The minimum client size holds the header area and two rows of the pane.
    SetMinClientSize(wxSize(lvlayout::kViewWidth, lvlayout::kPaneTop + 2 * lvlayout::RowPitch()));
    Bind(wxEVT_SIZE, &CLessonViewPanel::OnSize, this);
    Bind(wxEVT_RIGHT_DOWN, &CLessonViewPanel::OnRightDown, this);
    // A click on the header row moves the keyboard focus off a lesson title.
    auto forget = [this](wxMouseEvent& e) {
        pane_->ForgetLessonFocus();
        e.Skip();
    };
    header_->Bind(wxEVT_LEFT_DOWN, forget);
    header_->Bind(wxEVT_LEFT_DCLICK, forget);
    header_->Bind(wxEVT_RIGHT_DOWN, forget);
}

void CLessonViewPanel::OnRightDown(wxMouseEvent& e) {
    CDocumentData* doc = pane_->GetDocData();
    // The view menu needs a document; without one a right click does nothing.
    if (!doc) return;
    const wxPoint screen = ClientToScreen(e.GetPosition());
    lessonmenu::ShowViewMenu(*doc, screen.x, screen.y);
}

void CLessonViewPanel::Unbind() {
    // The pane unbinds first, then the header.
    pane_->Unbind();
    header_->Unbind();
}

void CLessonViewPanel::OnSize(wxSizeEvent& e) {
    // Skip lets default size handling continue.
    e.Skip();
    const wxSize size = GetClientSize();
    // The pane fills the client area below kPaneTop, its height never negative.
    pane_->SetSize(0, lvlayout::kPaneTop, size.x, std::max(0, size.y - lvlayout::kPaneTop));
    pane_->Refresh();
}

// Forwards to the pane, which rebinds lessons only when the list changed.
void CLessonViewPanel::LayoutLessonRows() { pane_->LayoutLessonRows(); }
void CLessonViewPanel::ScrollCurrentStackIntoView() { pane_->ScrollCurrentStackIntoView(); }
