#pragma once
#include <string>

#include "platform/FontDialog.h"
#include "platform/Shell.h"

// The shell of the desktop: addresses go to the user's browser or mail
// program (xdg-open); a page that could not be shown gets a box naming it.
class WxShell : public IShell {
public:
    bool OpenUrl(const std::string& url) override;
    // The address as it goes to the desktop: blanks and other characters
    // that may not stand in an address are percent-encoded.
    static std::string Normalize(const std::string& url);
    // The box of a page the desktop could not show (status: xdg-open's exit
    // status, 0 when it could not be started).
    static std::string NotShownText(const std::string& url, int status);
    static void ReportNotShown(const std::string& url, int status);
};

// The GTK font dialog.
class WxFontDialog : public IFontDialog {
public:
    bool ChooseFont(FontSpec& font, int minPoints, int maxPoints) override;
};
