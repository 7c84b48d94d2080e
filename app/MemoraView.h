#pragma once
#include <wx/docview.h>

class CLessonViewPanel;

// The view of one document: the header row (legend, level titles, the
// whole-file menu) and one row per lesson with its title and five stacks.
class CMemoraView : public wxView {
public:
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView* sender, wxObject* hint = nullptr) override;
    bool OnClose(bool deleteWindow = true) override;
    void OnChangeFilename() override;
    // The title and the lesson names as the view shows them, one per line.
    wxString GetSummaryText() const;
    // The lesson view's window (null for a document without a model).
    CLessonViewPanel* GetLessonView() const { return panel_; }

private:
    CLessonViewPanel* panel_ = nullptr;
    wxDECLARE_DYNAMIC_CLASS(CMemoraView);
};
