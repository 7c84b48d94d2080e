#pragma once
#include <wx/docview.h>

class wxStaticText;
class wxPanel;

// The view of one document. Until the lesson rows exist it shows the
// document's title and its lessons.
class CMemoraView : public wxView {
public:
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView* sender, wxObject* hint = nullptr) override;
    bool OnClose(bool deleteWindow = true) override;
    void OnChangeFilename() override;
    // The text the view shows (tests read it).
    wxString GetSummaryText() const;

private:
    wxPanel* panel_ = nullptr;
    wxStaticText* text_ = nullptr;
    wxDECLARE_DYNAMIC_CLASS(CMemoraView);
};
