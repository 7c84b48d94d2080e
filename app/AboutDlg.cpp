/*
 * Builds the About dialog. The constructor first makes every pixel of the picture that matches its
 * top-left colour transparent. It then lays out the picture, an empty text line, the version line,
 * the web link, the mail link and an OK button in one vertical sizer. Clicks on either link go to
 * OnLink, which hands the URL to the shell service. GetBkColor samples the picture so that the
 * dialog's background matches it.
 */
#include "app/AboutDlg.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/image.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "widgets/ToolbarArt.h"
#include "platform/Product.h"
#include "platform/Shell.h"
#include "platform/gui/WxPlatform.h"

CAboutDlg::CAboutDlg(wxWindow* parent, const std::string& version) : picture_(SplashBitmap()) {
    // The picture's corners (the colour of its pixel (0, 0)) let the
    // dialog's background through.
    if (picture_.IsOk()) {
        // Every pixel with exactly this RGB becomes transparent, including pixels inside the
        // picture and not only its corners.
        const wxColour key = GetBitmapPixel(picture_, 0, 0);
        wxImage image = picture_.ConvertToImage();
        // wxImage::SetAlpha needs an alpha channel, so an image without one gets a fully opaque
        // channel first.
        if (!image.HasAlpha()) image.InitAlpha();
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetRed(x, y) == key.Red() && image.GetGreen(x, y) == key.Green() &&
                    image.GetBlue(x, y) == key.Blue())
                    image.SetAlpha(x, y, 0);
        picture_ = wxBitmap(image);
    }
    Create(parent, 100, "About Memora");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticBitmap(this, kPicture, picture_), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 10);
    sizer->Add(new wxStaticText(this, kBelowPicture, wxString()), 0, wxLEFT | wxRIGHT, 10);
    versionLine_ = new wxStaticText(this, kVersion, Wx("Version " + version));
    sizer->Add(versionLine_, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 6);
    const std::string site = GetProductSite();
    webLink_ = new wxHyperlinkCtrl(this, kWebLink, Wx(site), Wx(site));
    sizer->Add(webLink_, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 4);
    const std::string mail = GetContactMail();
    mailLink_ = new wxHyperlinkCtrl(this, kMailLink, Wx(mail), Wx("mailto:" + mail));
    sizer->Add(mailLink_, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 4);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    sizer->Add(ok, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 10);
    SetSizerAndFit(sizer);
    // Called only after SetSizerAndFit, so every control exists when the background is applied.
    ApplyBackground();
    CentreOnParent();
    ok->SetFocus();
    Bind(wxEVT_HYPERLINK, &CAboutDlg::OnLink, this);
}

wxColour CAboutDlg::GetBkColor() {
    // The background of the picture's card, left of its middle.
    if (!picture_.IsOk()) return CCommonDialogBase::GetBkColor();
    // For a picture 200 pixels high, this samples pixel (12, 100). Without a loaded picture, the
    // base class colour is used.
    return GetBitmapPixel(picture_, 12, picture_.GetHeight() / 2);
}

void CAboutDlg::OnLink(wxHyperlinkEvent& event) { GetService<IShell>().OpenUrl(Utf8(event.GetURL())); }
