#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>

// Minimal start-up: the main window with an empty menu bar.
class MemoraMinimalApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Memora", wxDefaultPosition, wxSize(900, 640));
        frame->SetMenuBar(new wxMenuBar);
        frame->CreateStatusBar();
        frame->SetStatusText("Ready");
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(MemoraMinimalApp);
