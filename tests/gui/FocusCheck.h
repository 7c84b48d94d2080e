#pragma once
// Helpers of the keyboard tests, which run with real X events (XTest) under a
// window manager: time-limited waits that leave a screenshot when they fail,
// a sentinel key that shows where the keys go (and that every key sent before
// it was handled), and a known starting state for each test.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class wxTopLevelWindow;
class wxWindow;

// Waits at most ms milliseconds for cond; on failure saves a screenshot of
// the display (its path is in the message, with what).
::testing::AssertionResult Within(const std::function<bool()>& cond, int ms, const std::string& what);

// Saves a screenshot of the whole display and returns its path ("" when it
// could not be taken). Shots go to $MEMORA_GUI_SHOTS, else /tmp.
std::string SaveScreenshot(const std::string& what);

// The shown top-level window of the program that is active (null: none).
wxTopLevelWindow* ActiveTopLevel();
// The control of window that has the keyboard focus (null: none).
wxWindow* FocusedControlIn(wxTopLevelWindow* window);
// Whether the keyboard focus is window or one of its children.
bool HasFocusIn(wxWindow* window);
// Text naming a window for messages: class, name and title of its window.
std::string Describe(wxWindow* w);

// Taps the sentinel key (Shift: no window acts on it alone) with XTest and
// returns the window of the program whose key-down handler got it, or null
// when none did within ms milliseconds. Keys sent before it are handled
// before it, so "nothing happened" after them can be checked next.
wxWindow* SentinelKey(int ms = 2000);

// A real key (XTest) given to the active window reaches its focused control:
// the active top-level window holds a focused control, and the sentinel key
// lands on it.
::testing::AssertionResult KeysReachFocusedControl(const std::string& step, int ms = 2000);

// A known starting state: modifiers released, modal boxes closed, window
// shown, activated and awaited.
::testing::AssertionResult KnownState(wxTopLevelWindow* window, int ms = 3000);

// Ends the program's modal dialogs as cancelled, innermost first (their
// loops return once the caller's handler does).
void EndModalDialogs();

// A real key press (XTest), with modifiers (wxMOD_*); returns after the
// sentinel key went through, so the key was handled.
void RealKey(int key, int modifiers = 0);
// Taps the keys (X keysyms) one after the other through XTest with nothing
// handled in between, as a fast typist's keys reach the X server (the
// program does not go idle between them): the simulator of wx handles each
// key before sending the next. Returns at once, false when the process has
// no XTest.
bool FastKeys(const std::vector<unsigned long>& keysyms);

// The toolkit's double-click time in milliseconds (two clicks on one spot
// closer than that make a double click).
int DoubleClickTime();
// Lets the toolkit's double-click time pass, so that the next click is a
// click of its own, not the second press of a double click.
void WaitOutDoubleClick();

// The steps of the GUI tests (modal runs, placement, lesson view,
// dictionaries, documents).
#include "tests/gui/GuiSteps.h"
