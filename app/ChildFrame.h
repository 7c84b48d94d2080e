#pragma once
#include <wx/docmdi.h>

class CMemoraDoc;

// The frame of one document (a tab of the main window's MDI client). Its
// caption is the document's title; its icon shows the script of the
// document's first attribute, on its tab beside the title; activating it
// makes the program's current language follow the document and gives the
// keys to its lesson view.
class CChildFrame : public wxDocMDIChildFrame {
public:
    CChildFrame(wxDocument* doc, wxView* view, wxMDIParentFrame* parent, int menuId);
    ~CChildFrame() override;

    void ApplyDocumentLanguage();
    // Chooses the icon by the code page of the document's first attribute
    // and shows it (the frame's icon and the picture on its tab).
    void UpdateLanguageIcon();
    int GetIconId() const { return iconId_; }
    // The tab's label is the title: the picture goes back beside it.
    void SetTitle(const wxString& title) override;
    // The private "document changed" notice (a loaded document).
    void OnDocumentChanged();
    // The prompt of a highlighted item of this frame's menus goes to the main
    // window's status bar: a document frame has none of its own.
    void DoGiveHelp(const wxString& text, bool show) override;
    // The count of changes of the recent-file list its File menu shows.
    unsigned& RecentShown() { return recentShown_; }

private:
    void OnActivate(wxActivateEvent& event);
    // Once the events queued before have run, the document still in front
    // makes its language current (and its lesson view takes the keys with
    // takeKeys).
    void FollowInFront(bool takeKeys);
    // Puts the icon's picture and the title on the frame's tab.
    void ShowIconOnTab();
    wxWindow* LessonPane() const;
    CMemoraDoc* Doc() const;
    int iconId_ = 0;
    unsigned recentShown_ = ~0u;
};
