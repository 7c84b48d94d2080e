#pragma once
#include <string>

#include <wx/font.h>
#include <wx/timer.h>

#include "widgets/CommonDialogBase.h"

class CMemoraApp;

// The start-up splash: a borderless window shaped to the product picture,
// with the version text at its bottom right, on top of the other windows.
// It never takes the keyboard: the main window keeps the keys beneath it.
// It hides two seconds after the main window appeared (timer 101) or at once
// when clicked; it is not destroyed until the application ends.
class CStartSplash : public CCommonDialogBase {
public:
    CStartSplash();
    void ShowSplash(const std::string& version);
    void StartTimer(CMemoraApp* app);
    void HideSplash();
    // Puts the shown splash above the other windows without taking the
    // activation or the keyboard from the window that has them.
    void KeepAbove();
    // The timer's tick (tests drive it directly).
    void OnTimerTick();
    wxColour GetBkColor() override;
    const wxTimer& Timer() const { return timer_; }
    const wxBitmap& Picture() const { return bitmap_; }
    const std::string& VersionText() const { return version_; }
    // Where the version text goes in the picture: its measured size placed
    // 2 pixels above the bottom edge with 90 % of the free width to its left.
    static wxRect VersionTextRect(const wxSize& picture, const wxSize& text);
    // The version text's font: the Western font 10 pixels high.
    static wxFont VersionFont();

private:
    // Draws the version text into the picture at VersionTextRect (nothing
    // for an empty text).
    void DrawVersionText(const std::string& text);
    void OnPaint(wxPaintEvent&);
    void OnClick(wxMouseEvent&);
    wxBitmap bitmap_;
    std::string version_;
    wxTimer timer_;
    bool closeOnClick_ = true;
    CMemoraApp* app_ = nullptr;
};
