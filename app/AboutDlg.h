#pragma once
#include <string>

#include <wx/bitmap.h>

#include "widgets/CommonDialogBase.h"

class wxHyperlinkCtrl;
class wxHyperlinkEvent;
class wxStaticText;

// The About box ("About Memora"): the product picture, the version line, a
// link to the maker's web site and one to the contact mail address. Links
// open through the desktop's shell.
class CAboutDlg : public CCommonDialogBase {
public:
    static constexpr int kPicture = 1021;
    static constexpr int kVersion = 1018;
    static constexpr int kWebLink = 8007;
    static constexpr int kMailLink = 8008;
    static constexpr int kBelowPicture = 1066;

    // version: the version text shown after "Version ".
    CAboutDlg(wxWindow* parent, const std::string& version);
    // The background colour of the picture.
    wxColour GetBkColor() override;

    wxStaticText* VersionLine() const { return versionLine_; }
    wxHyperlinkCtrl* WebLink() const { return webLink_; }
    wxHyperlinkCtrl* MailLink() const { return mailLink_; }

private:
    void OnLink(wxHyperlinkEvent& event);

    wxBitmap picture_;
    wxStaticText* versionLine_ = nullptr;
    wxHyperlinkCtrl* webLink_ = nullptr;
    wxHyperlinkCtrl* mailLink_ = nullptr;
};
