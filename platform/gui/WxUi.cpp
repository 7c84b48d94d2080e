#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <sys/stat.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/arrstr.h>
#include <wx/utils.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "platform/BoxDefaults.h"
#include "platform/Services.h"
#include "platform/Utf8.h"
#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxFocus.h"
#include "platform/gui/WxPlatform.h"

namespace {
// "*.mra; *.mrm" -> "*.mra;*.mrm": the toolkit would read " *.mrm" as a
// pattern that matches nothing. Blanks inside a pattern stay.
std::string TrimPatternList(const std::string& patterns) {
    std::string out;
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t semi = patterns.find(';', start);
        std::string one = patterns.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
        size_t b = one.find_first_not_of(' '), e = one.find_last_not_of(' ');
        if (!out.empty() || start > 0) out += ';';
        if (b != std::string::npos) out += one.substr(b, e - b + 1);
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    return out;
}
// The toolkit's file chooser takes and gives file names as bytes; the file
// dialog of wx hands them over as text, which loses a name that is not
// UTF-8 (a folder in Latin-1, say): its answer is then empty. Such names
// go to and come from the chooser itself.
class ChooserBytes {
public:
    explicit ChooserBytes(wxFileDialog& dialog) : chooser_(dialog.GetHandle()) {}
    // Opens the chooser in folder (bytes) and proposes name there.
    void SetFolder(const std::string& folder) const {
        using Set = int (*)(void*, const char*);
        static const auto set = FindToolkitFunction<Set>("gtk_file_chooser_set_current_folder");
        if (set && chooser_) set(chooser_, folder.c_str());
    }
    void SetName(const std::string& utf8Name) const {
        using Set = void (*)(void*, const char*);
        static const auto set = FindToolkitFunction<Set>("gtk_file_chooser_set_current_name");
        if (set && chooser_) set(chooser_, utf8Name.c_str());
    }
    // The chosen files as bytes, as the chooser gives them.
    std::vector<std::string> Chosen() const {
        using Get = void* (*)(void*);
        using Free = void (*)(void*);
        struct List {
            void* data;
            List* next;
        };
        static const auto get = FindToolkitFunction<Get>("gtk_file_chooser_get_filenames");
        static const auto gFree = FindToolkitFunction<Free>("g_free");
        static const auto listFree = FindToolkitFunction<Free>("g_slist_free");
        std::vector<std::string> out;
        if (!get || !gFree || !listFree || !chooser_) return out;
        auto* list = static_cast<List*>(get(chooser_));
        for (List* l = list; l; l = l->next) {
            if (l->data) out.emplace_back(static_cast<const char*>(l->data));
            gFree(l->data);
        }
        listFree(list);
        return out;
    }

private:
    void* chooser_;
};

// Whether the chosen path is the proposed name as shown, in the folder of
// the proposed path (the same folder, whichever way its name is written).
bool IsProposedNameTaken(const std::string& chosen, const std::string& proposed, const std::string& shownName) {
    const size_t slash = chosen.rfind('/'), proposedSlash = proposed.rfind('/');
    if (slash == std::string::npos || proposedSlash == std::string::npos || chosen.substr(slash + 1) != shownName)
        return false;
    const std::string folder = slash == 0 ? "/" : chosen.substr(0, slash);
    const std::string proposedFolder = proposedSlash == 0 ? "/" : proposed.substr(0, proposedSlash);
    struct stat a {}, b {};
    return ::stat(folder.c_str(), &a) == 0 && ::stat(proposedFolder.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// The toolkit's file chooser arms a timer ("[gtk+] location_changed_timeout_cb",
// a fifth of a second) whenever its name field changes, also when the
// dialog sets the proposed name, and leaves it armed when it is destroyed.
// A dialog answered within that time (Escape or Enter right after it opened
// or after a name was typed) is destroyed with the timer armed, which then
// runs on the chooser's emptied parts and makes the toolkit complain on
// standard error. An object of this class notes the main loop's next source
// id when made; RunNow has the chooser's timers made since then that have
// not run yet run at once, while the dialog is still whole.
class ChooserTimers {
public:
    ChooserTimers() : first_(NextSourceId()) {}
    void RunNow() const {
        using Find = void* (*)(void*, unsigned);
        using Name = const char* (*)(void*);
        using Ready = void (*)(void*, std::int64_t);
        using Iterate = int (*)(void*, int);
        static const auto find = FindToolkitFunction<Find>("g_main_context_find_source_by_id");
        static const auto name = FindToolkitFunction<Name>("g_source_get_name");
        static const auto ready = FindToolkitFunction<Ready>("g_source_set_ready_time");
        static const auto iterate = FindToolkitFunction<Iterate>("g_main_context_iteration");
        const unsigned end = NextSourceId();
        if (!find || !name || !ready || !iterate || first_ == 0 || end < first_) return;
        std::vector<unsigned> pending;
        for (unsigned id = first_; id < end; ++id) {
            void* source = find(nullptr, id);
            const char* n = source ? name(source) : nullptr;
            if (n && std::strcmp(n, "[gtk+] location_changed_timeout_cb") == 0) {
                ready(source, 0);  // due now
                pending.push_back(id);
            }
        }
        // A timer that has run is gone from the main loop.
        auto waiting = [&] {
            return std::any_of(pending.begin(), pending.end(), [&](unsigned id) { return find(nullptr, id) != nullptr; });
        };
        for (int i = 0; i < 100 && waiting(); ++i) iterate(nullptr, 0);
    }

private:
    // The id the main loop gives its next source (ids only grow): that of
    // an idle source made and removed at once. 0 without the toolkit.
    static unsigned NextSourceId() {
        using New = void* (*)();
        using Attach = unsigned (*)(void*, void*);
        using Drop = void (*)(void*);
        static const auto make = FindToolkitFunction<New>("g_idle_source_new");
        static const auto attach = FindToolkitFunction<Attach>("g_source_attach");
        static const auto destroy = FindToolkitFunction<Drop>("g_source_destroy");
        static const auto unref = FindToolkitFunction<Drop>("g_source_unref");
        if (!make || !attach || !destroy || !unref) return 0;
        void* source = make();
        const unsigned id = attach(source, nullptr);
        destroy(source);
        unref(source);
        return id;
    }
    unsigned first_;
};

// The part of the screen a box may take: the work area of the display the
// owner is on (the desktop's panels left out).
wxRect BoxArea(wxWindow* owner) {
    int display = owner ? wxDisplay::GetFromWindow(owner) : wxNOT_FOUND;
    if (display == wxNOT_FOUND) display = 0;
    if (display >= int(wxDisplay::GetCount())) return wxRect(0, 0, 1024, 768);
    return wxDisplay(unsigned(display)).GetClientArea();
}

// Pieces of one line of a box, each at most width pixels wide in window's
// font: broken at the last blank that fits, else between two characters
// (a name or path without blanks).
std::vector<wxString> FitLine(const wxString& line, int width, const wxWindow& window) {
    std::vector<wxString> pieces;
    wxArrayInt ends;  // ends[i]: the width of the first i + 1 characters
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    dc.SetFont(window.GetFont());
    if (line.empty() || !dc.GetPartialTextExtents(line, ends) || ends.empty() || ends.Last() <= width) {
        pieces.push_back(line);
        return pieces;
    }
    size_t from = 0;
    int before = 0;  // the width of the characters before from
    const size_t n = line.length();
    while (from < n) {
        size_t end = from;
        while (end < n && ends[end] - before <= width) ++end;
        if (end == n) {
            pieces.push_back(line.Mid(from));
            break;
        }
        if (end == from) ++end;  // one character wider than the box: alone on its line
        size_t cut = end, next = end;
        for (size_t b = end; b > from + 1; --b)
            if (line[b - 1] == ' ') {
                cut = b - 1;
                next = b;
                break;
            }
        pieces.push_back(line.Mid(from, cut - from));
        from = next;
        while (from < n && line[from] == ' ') ++from;
        before = from > 0 ? ends[from - 1] : 0;
    }
    return pieces;
}

// A message box at least wide enough for its caption in the title bar (with
// room for the window manager's buttons): a short text in a narrow box cut
// the caption down to a few letters. Its outer size stays within the work
// area of the screen, buttons included: its lines break where they would be
// wider, and lines that would make it taller are left out after an ellipsis.
class CaptionWideMessageDialog : public wxGenericMessageDialog {
public:
    using wxGenericMessageDialog::wxGenericMessageDialog;

    int MinimumWidth() {
        wxFont font = GetFont();
        font.MakeBold();
        int w = 0, h = 0;
        GetTextExtent(GetTitle(), &w, &h, nullptr, nullptr, &font);
        return std::min(std::max(w + 160, 300), Area().width - FromDIP(kFrameRoom));
    }

protected:
    // Room for the window manager's frame around the box, and for the
    // icon, the margins and the buttons around its text.
    static constexpr int kFrameRoom = 40;
    static constexpr int kTextRoomX = 140;
    static constexpr int kTextRoomY = 150;

    wxRect Area() { return BoxArea(GetParent()); }

    void AddMessageDialogDetails(wxSizer* sizer) override {
        // Called once the text's lines are made (one label each), before the
        // box takes its size: a line too long to read is broken at blanks
        // into lines of nearly equal length, for the screen only (the box's
        // message keeps its text). Shorter lines stay as the text has them.
        // A line still wider than the screen allows breaks again where it
        // must, between any two characters where it has no blank.
        const wxRect area = Area();
        const int maxWidth = std::max(area.width - FromDIP(kTextRoomX), FromDIP(100));
        int height = std::max(area.height - FromDIP(kTextRoomY), FromDIP(40));
        // The last line shown: where lines after it are left out, it ends
        // in an ellipsis, as a cut inside one line does.
        wxStaticText* lastShown = nullptr;
        const wxString ellipsis = wxString::FromUTF8("\u2026");
        for (wxWindow* child : GetChildren())
            if (auto* line = dynamic_cast<wxStaticText*>(child)) {
                const std::string text = line->GetLabelText().utf8_string();
                const std::string broken = BreakBoxLine(text);
                wxArrayString lines;
                for (const wxString& piece : wxSplit(wxString::FromUTF8(broken), '\n', '\0'))
                    for (const wxString& fitted : FitLine(piece, maxWidth, *line)) lines.Add(fitted);
                // What the box has room for; the rest is left out.
                const int lineHeight = std::max(line->GetCharHeight(), 1);
                if (height <= 0) {
                    line->Hide();
                    if (lastShown && !lastShown->GetLabelText().EndsWith(ellipsis))
                        lastShown->SetLabelText(lastShown->GetLabelText() + ellipsis);
                    lastShown = nullptr;
                    continue;
                }
                size_t room = size_t(std::max(height / lineHeight, 1));
                if (lines.size() > room) {
                    lines.RemoveAt(room, lines.size() - room);
                    lines.Last() += ellipsis;
                }
                height -= int(lines.size()) * lineHeight;
                const wxString shown = wxJoin(lines, '\n', '\0');
                if (shown != wxString::FromUTF8(text)) line->SetLabelText(shown);
                lastShown = line;
                if (height <= 0) height = -1;
            }
        sizer->Add(MinimumWidth(), 0);
    }

    // The toolkit makes a box at least half again as wide as it is high: a
    // box so made is kept within the work area, and on it.
    bool CanDoLayoutAdaptation() override { return true; }
    bool DoLayoutAdaptation() override {
        const wxRect area = Area();
        const int room = FromDIP(kFrameRoom);
        wxRect r = GetRect();
        r.width = std::min(r.width, std::max(area.width - room, 1));
        r.height = std::min(r.height, std::max(area.height - room, 1));
        r.x = std::clamp(r.x, area.x, std::max(area.x, area.GetRight() + 1 - r.width - room));
        r.y = std::clamp(r.y, area.y, std::max(area.y, area.GetBottom() + 1 - r.height - room));
        if (r != GetRect()) {
            SetSize(r);
            Layout();
        }
        return true;
    }
};

// Lets the toolkit draw the focus ring in a top-level window at once (it
// draws none until a key was pressed in the window).
void ShowFocusRing(wxWindow& topLevel) {
    using SetFocusVisible = void (*)(void*, int);
    if (auto set = FindToolkitFunction<SetFocusVisible>("gtk_window_set_focus_visible"))
        if (void* handle = topLevel.GetHandle()) set(handle, 1);
}
}  // namespace

wxString ToWxWildcard(const std::string& filter) {
    wxString out;
    for (auto& [desc, pattern] : SplitFilterList(filter)) {
        if (!out.empty()) out += "|";
        out += Wx(desc) + "|" + Wx(TrimPatternList(pattern));
    }
    return out.empty() ? wxString("*") : out;
}

namespace {
wxWindow*& BoxOwner() {
    static wxWindow* owner = nullptr;
    return owner;
}

// The top-level window the desktop activated last (while it lives).
wxWeakRef<wxTopLevelWindow>& LastActive() {
    static wxWeakRef<wxTopLevelWindow> window;
    return window;
}

// The top-level window the user works in: the one holding the focus, else
// the one the desktop marks active, else the one it activated last (the
// window manager takes the keyboard away for its own keys, Alt+F4 among
// them, so a window asking a question as it closes may have neither).
wxTopLevelWindow* FrontWindow() {
    if (wxWindow* focus = wxWindow::FindFocus())
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(focus))) return top;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(w); top && top->IsShown() && top->IsActive()) return top;
    wxTopLevelWindow* last = LastActive();
    return last && last->IsShown() ? last : nullptr;
}
}  // namespace

class WxUi::ActivationWatch : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_ACTIVATE && static_cast<wxActivateEvent&>(event).GetActive())
            if (auto* top = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject())) {
                LastActive() = top;
                BringModalToFront(top);
            }
        return Event_Skip;
    }

private:
    // A window the modal box or dialog in front blocks came to the front (a
    // click on it): the box goes in front again, with the keys, as the user
    // could otherwise not see what the program waits for. A box of the
    // toolkit's blocks every other window; a dialog running a loop of its own
    // blocks the windows it disabled.
    static void BringModalToFront(wxTopLevelWindow* activated) {
        using GetModal = int (*)(void*);
        static const auto gtkModal = FindToolkitFunction<GetModal>("gtk_window_get_modal");
        wxDialog* front = nullptr;
        for (wxWindow* w : wxTopLevelWindows) {
            auto* d = dynamic_cast<wxDialog*>(w);
            if (!d || d == activated || !d->IsShown() || !d->IsModal() || d->IsDescendant(activated)) continue;
            const bool blocksAll = gtkModal && d->GetHandle() && gtkModal(d->GetHandle());
            if (blocksAll || !activated->IsEnabled()) front = d;
        }
        if (!front) return;
        wxTheApp->CallAfter([front = wxWeakRef<wxDialog>(front)] {
            if (front && front->IsShown() && front->IsModal()) focus::Raise(front);
        });
    }
};

WxUi::WxUi() : watch_(std::make_unique<ActivationWatch>()) { wxEvtHandler::AddFilter(watch_.get()); }
WxUi::~WxUi() { wxEvtHandler::RemoveFilter(watch_.get()); }


wxWindow* DialogParent(wxWindow* parent) {
    if (parent) return wxGetTopLevelParent(parent);
    if (wxWindow* owner = BoxOwner(); owner && owner->IsShown()) return wxGetTopLevelParent(owner);
    if (wxTopLevelWindow* front = FrontWindow(); front && front->IsShown()) return front;
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

void MarkAsToolWindow(wxWindow& topLevel) {
    using SetTypeHint = void (*)(void*, int);
    constexpr int kUtilityHint = 5;  // GDK_WINDOW_TYPE_HINT_UTILITY
    if (auto set = FindToolkitFunction<SetTypeHint>("gtk_window_set_type_hint"))
        if (void* handle = topLevel.GetHandle()) set(handle, kUtilityHint);
}

void MarkAsTipWindow(wxWindow& topLevel) {
    using SetFlag = void (*)(void*, int);
    static const auto typeHint = FindToolkitFunction<SetFlag>("gtk_window_set_type_hint");
    static const auto acceptFocus = FindToolkitFunction<SetFlag>("gtk_window_set_accept_focus");
    static const auto focusOnMap = FindToolkitFunction<SetFlag>("gtk_window_set_focus_on_map");
    void* window = topLevel.GetHandle();
    if (!window) return;
    constexpr int kTooltipHint = 10;  // GDK_WINDOW_TYPE_HINT_TOOLTIP
    if (typeHint) typeHint(window, kTooltipHint);
    if (acceptFocus) acceptFocus(window, 0);
    if (focusOnMap) focusOnMap(window, 0);
}

ScopedBoxOwner::ScopedBoxOwner(wxWindow* owner) : previous_(BoxOwner()) { BoxOwner() = owner; }
ScopedBoxOwner::~ScopedBoxOwner() { BoxOwner() = previous_; }
wxWindow* ScopedBoxOwner::Current() { return BoxOwner(); }

int WxUi::MessageBox(const std::string& text, const std::string& caption, int buttons, int icon) {
    // A box belongs to its owner's window, else to the main window. It is
    // shown over the window the user works in: the window manager raises a
    // box's parent with the box, and the main window as the parent buried
    // the tool window, sheet or training window the user worked in. That
    // window comes back to the front afterwards, with its focus.
    wxWindow* owner = BoxOwner();
    wxWeakRef<wxTopLevelWindow> front;
    if (owner && owner->IsShown()) {
        front = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(owner));
    } else {
        front = FrontWindow();
        owner = DialogParent();
    }
    const int answer = ShowMessageBox(owner, text, caption, buttons, icon);
    if (front && front->IsShown()) focus::GiveFocusBack(front.get());
    return answer;
}

int WxUi::ShowMessageBox(wxWindow* owner, const std::string& text, const std::string& caption, int buttons,
                         int icon) {
    const bool mustAnswer = buttons & ui::MustAnswer;
    const bool defaultNo = buttons & ui::DefaultNo;
    buttons &= ~(ui::MustAnswer | ui::DefaultNo);
    long style = 0;
    switch (buttons) {
    case ui::OKCancel: style = wxOK | wxCANCEL; break;
    case ui::YesNoCancel: style = wxYES_NO | wxCANCEL; break;
    case ui::YesNo: style = wxYES_NO; break;
    case ui::RetryCancel: style = wxOK | wxCANCEL; break;
    case ui::AbortRetryIgnore: style = wxYES_NO | wxCANCEL; break;
    default: style = wxOK; break;
    }
    switch (icon) {
    case ui::Error: style |= wxICON_ERROR; break;
    case ui::Question: style |= wxICON_QUESTION; break;
    case ui::Warning: style |= wxICON_WARNING; break;
    case ui::Information: style |= wxICON_INFORMATION; break;
    // No icon flag at all: the toolkit's generic box takes wxICON_NONE for
    // an icon of its own, asserts and draws the error icon.
    default: break;
    }
    if (defaultNo && (buttons == ui::YesNo || buttons == ui::YesNoCancel)) style |= wxNO_DEFAULT;
    // A text that is not UTF-8 (a path named in another encoding) would
    // reach the toolkit empty: each such byte shows as U+FFFD.
    CaptionWideMessageDialog dlg(owner, Wx(ShownUtf8(text)), Wx(ShownUtf8(caption)), style);
    // The default button shows its focus ring from the start, also in a box
    // that is the program's first window (the toolkit draws the ring only
    // after a key was pressed in the window).
    dlg.Bind(wxEVT_SHOW, [&dlg](wxShowEvent& e) {
        e.Skip();
        if (e.IsShown()) ShowFocusRing(dlg);
    });
    // A box with no window under it is centred on the screen. As the
    // program's first window it is placed before the window manager has told
    // the size of its frame: it is centred again once it has one.
    if (!owner || !owner->IsShown()) {
        dlg.Bind(wxEVT_SIZE, [&dlg](wxSizeEvent& e) {
            e.Skip();
            if (dlg.IsShown()) dlg.CentreOnScreen();
        });
    }
    if (buttons == ui::RetryCancel) dlg.SetOKCancelLabels("&Retry", "Cancel");
    if (buttons == ui::AbortRetryIgnore) dlg.SetYesNoCancelLabels("&Abort", "&Retry", "&Ignore");
    // Escape never confirms: a Yes/No box without Cancel takes it as No (the
    // toolkit would click its affirmative button, Yes).
    if (buttons == ui::YesNo) dlg.SetEscapeId(mustAnswer ? wxID_NONE : wxID_NO);
    if (mustAnswer) dlg.Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& e) { if (e.CanVeto()) e.Veto(); });
    int r = dlg.ShowModal();
    switch (buttons) {
    case ui::OK: return ui::IdOk;  // closing a box with one button is its OK
    case ui::RetryCancel: return r == wxID_OK ? ui::IdRetry : ui::IdCancel;
    case ui::AbortRetryIgnore: return r == wxID_YES ? ui::IdAbort : r == wxID_NO ? ui::IdRetry : ui::IdIgnore;
    default: break;
    }
    switch (r) {
    case wxID_YES: return ui::IdYes;
    case wxID_NO: return ui::IdNo;
    case wxID_CANCEL: return ui::IdCancel;
    default: return ui::IdOk;
    }
}

FileDialogResult WxUi::FileDialog(const FileDialogRequest& req) {
    long style = req.open ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST) : wxFD_SAVE;
    if (req.open && req.multiple) style |= wxFD_MULTIPLE;
    if (!req.open && req.overwritePrompt) style |= wxFD_OVERWRITE_PROMPT;
    wxString dir, name;
    if (!req.initialPath.empty()) {
        wxString p = Wx(req.initialPath);
        if (wxDirExists(p)) dir = p;
        else {
            wxFileName fn(p);
            dir = fn.GetPath();
            name = fn.GetFullName();
        }
    }
    wxString title = req.title.empty() ? wxString(req.open ? "Open" : "Save As") : Wx(req.title);
    // Made before the dialog: the dialog arms a timer as it sets its name.
    const ChooserTimers timers;
    wxFileDialog dlg(DialogParent(), title, dir, name,
                     ToWxWildcard(req.filter), style);
    dlg.SetFilterIndex(req.filterIndex > 0 ? req.filterIndex - 1 : 0);
    const ChooserBytes bytes(dlg);
    // A proposed name that is not UTF-8 is shown with U+FFFD for its bad
    // bytes; that name taken as it stands means the proposed file.
    std::string proposedShown;
    if (!req.initialPath.empty() && !IsValidUtf8(req.initialPath)) {
        // A start that is not UTF-8: its folder (and name) as bytes.
        struct stat st {};
        const bool folder = ::stat(req.initialPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        const size_t slash = req.initialPath.rfind('/');
        if (folder) bytes.SetFolder(req.initialPath);
        else if (slash != std::string::npos) bytes.SetFolder(slash == 0 ? "/" : req.initialPath.substr(0, slash));
        const std::string base = folder || slash == std::string::npos ? std::string() : req.initialPath.substr(slash + 1);
        if (!req.open && !base.empty()) {
            bytes.SetName(IsValidUtf8(base) ? base : ShownUtf8(base));
            if (!IsValidUtf8(base)) proposedShown = ShownUtf8(base);
        }
    }
    FileDialogResult res;
    const int answer = dlg.ShowModal();
    timers.RunNow();
    if (answer != wxID_OK) return res;
    res.ok = true;
    res.filterIndex = dlg.GetFilterIndex() + 1;
    wxArrayString paths;
    if (req.open && req.multiple) dlg.GetPaths(paths);
    else paths.push_back(dlg.GetPath());
    // Each chosen path as the chooser gives it where the dialog's text lost
    // it (a name that is not UTF-8).
    const std::vector<std::string> chosen = bytes.Chosen();
    for (size_t i = 0; i < paths.size(); ++i) {
        std::string path = Utf8(paths[i]);
        if (chosen.size() == paths.size() && !IsValidUtf8(chosen[i])) path = chosen[i];
        res.paths.push_back(std::move(path));
    }
    if (!proposedShown.empty() && res.paths.size() == 1 && IsProposedNameTaken(res.paths[0], req.initialPath, proposedShown)) {
        // Not a new file whose name holds U+FFFD: the proposed one, which
        // the toolkit did not see and so did not ask about replacing.
        res.paths[0] = req.initialPath;
        struct stat st {};
        if (req.overwritePrompt && ::lstat(req.initialPath.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) &&
            MessageBox(QuotedForBox(req.initialPath) + "\n\nThis file already exists.\nDo you want to replace it?",
                       Utf8(title), ui::YesNo | ui::DefaultNo, ui::Warning) != ui::IdYes)
            return FileDialogResult{};
    }
    if (!req.open && !res.paths.empty() && !req.defaultExt.empty()) {
        // A name without an extension gets the default one.
        std::string& path = res.paths.front();
        const size_t slash = path.rfind('/');
        const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
        const size_t dot = base.rfind('.');
        if (!base.empty() && (dot == std::string::npos || dot == 0)) path += "." + req.defaultExt;
    }
    return res;
}

void WxUi::BeginWaitCursor() { wxBeginBusyCursor(); }
void WxUi::EndWaitCursor() { if (wxIsBusy()) wxEndBusyCursor(); }
bool WxUi::IsCtrlDown() const { return wxGetKeyState(WXK_CONTROL); }
bool WxUi::IsShiftDown() const { return wxGetKeyState(WXK_SHIFT); }

void WxUi::Beep() { wxBell(); }

void InstallWxPlatform() {
    InstallService<IProfile>(std::make_unique<WxProfile>());
    InstallService<IUi>(std::make_unique<WxUi>());
    InstallService<IClipboard>(std::make_unique<WxClipboard>());
    focus::Install();
}
