#pragma once
#include <functional>
#include <initializer_list>

class wxWindow;
class wxTopLevelWindow;

// Where the keyboard focus goes: one rule for every window of the program.
//
// The program keeps, for each top-level window (main window, tool windows,
// training windows, dialogs), the control that held the focus in it last.
// The record follows the focus events of every control and holds weak
// references only: a tool window rebuilt after a language change or a grid
// cell editor that is destroyed simply leaves no record behind.
//
// Each top-level window also has a default control: the one the window names
// with SetDefaultControl (the control its opening focuses), else the first
// control that takes the focus in Tab order. The default control takes the
// focus when the window is activated (on opening too) with no control of its
// own focused, and when the toolkit takes the focus from a control that is
// disabled or hidden and nothing else places it.
//
// Work that ends later than the key that started it (a document opened by
// File > Open, the recent list, a drop or the List Import Wizard's Finish,
// an index generated, a search, a training window prepared) never takes the
// keys from another program: when the user made another program's window
// active during the work and that window is still active at its end, the
// program's window stays behind it, and the control that would have had
// the keys gets them at its window's next activation. Show, Raise and
// TakeKeys below hold this rule; every window of the program comes to the
// front through them. Only the roads where the user asks for the program
// whatever window is active raise a window themselves: the program's start,
// the tray icon's double click, the dictionary's auto paste and the tray's
// Paste items, and the List Import Wizard collecting tables (a test over
// the sources keeps the list).
//
// Code that gives the keyboard back to a window (after a popup menu, a
// message box, a wait window, a training window, a tool window or a modal
// dialog) calls GiveFocusBack and never decides from wxWindow::FindFocus(),
// which reports no focus at exactly those moments.
namespace focus {

// Starts keeping the record (once per program; the functions below start it
// themselves too).
void Install();

// Names the control that takes the focus in window when it opens and when
// nothing better is known (null: the first control in Tab order).
void SetDefaultControl(wxTopLevelWindow* window, wxWindow* control);
// The same for a window whose default control changes (the main window's is
// the lesson view of the active document): asked each time it is needed.
void SetDefaultControl(wxTopLevelWindow* window, std::function<wxWindow*()> control);

// The default control of window: the named one when it can take the focus,
// else the first control that can, in Tab order (null when there is none).
wxWindow* DefaultControl(wxTopLevelWindow* window);

// The control of window that held the focus last, while it lives, is shown
// on screen and enabled and still belongs to window (else null).
wxWindow* LastFocused(wxTopLevelWindow* window);

// Gives the keyboard focus back to window: to its last focused control,
// else its default control. Brings window to the front when another window
// is active, except another program's window (the control then takes the
// keys at the window's next activation). Returns the control that was given
// the focus (null when window
// is gone, hidden or has no control that takes the focus).
wxWindow* GiveFocusBack(wxTopLevelWindow* window);

// The control of window that has the keyboard focus (null: none), also where
// the toolkit gave the focus to an inner part of a control that wx does not
// report (wxWindow::FindFocus() returns null for a focused drop-down list).
wxWindow* FocusedControl(wxTopLevelWindow* window);

// The top-level window the user works in: the shown one the desktop marks
// active, else the one it activated last (null: none). The window to give
// the focus back to after a modal dialog it opened.
wxTopLevelWindow* ActiveWindow();

// The same for the top-level window that contains w (w may be the window).
wxWindow* GiveFocusBackTo(wxWindow* w);

// Whether the user works in another window than these: a shown top-level
// window of the program not among them is the active one (nulls among them
// stand for no window), or a window of another program is.
bool AnotherWindowActive(std::initializer_list<const wxWindow*> these);

// Whether the window the desktop marks active is one of another program
// (false where the window manager names none).
bool AnotherProgramActive();

// While an object of this class lives, the user has asked for the program
// from another program's window (the tray icon's double click and its menu):
// Raise, TakeKeys and GiveFocusBack act as when no other program were
// active. Scopes nest.
class ScopedAskedFromOutside {
public:
    ScopedAskedFromOutside();
    ~ScopedAskedFromOutside();
    ScopedAskedFromOutside(const ScopedAskedFromOutside&) = delete;
    ScopedAskedFromOutside& operator=(const ScopedAskedFromOutside&) = delete;
};

// Brings window (a top-level window or a popup) to the front, unless
// another program's window is active: then it stays behind (false).
bool Raise(wxWindow* window);

// Shows window, brought to the front as a new window is, unless another
// program's window is active: a window not shown yet then opens behind it,
// the window manager told not to activate it, and its controls take the
// keys at its next activation (false).
bool Show(wxTopLevelWindow* window);

// Gives control the keys: at once, or, while another program's window is
// active, at the next activation of control's window (FocusOnActivation).
// wx's SetFocus in an inactive window brings it to the front.
void TakeKeys(wxWindow* control);

// Makes control the one that takes the keys when its window is activated
// next, without bringing the window to the front or activating it (a
// window the user left for another program).
void FocusOnActivation(wxWindow* control);

}  // namespace focus
