#include "app/AppServices.h"

#include <wx/app.h>

#include "app/Ids.h"
#include "app/MainFrame.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "lessonview/PopupMenuPresenter.h"
#include "model/CommandHost.h"
#include "model/EntryPrinting.h"
#include "model/ViewInterfaces.h"
#include "persist/ModelLanguages.h"
#include "platform/gui/WxPrint.h"

namespace {
// Commands the model posts reach the main window after the current event.
class MainWindowCommands : public IAppCommands {
public:
    void PostCommand(int id) override {
        if (CMainFrame* frame = GetMainFrame()) {
            auto* event = new wxCommandEvent(wxEVT_MENU, ids::WxId(id));
            event->SetEventObject(frame);
            frame->GetEventHandler()->QueueEvent(event);
        }
    }
};
// Stands in for the document-side dictionary host until the dictionary tool
// windows exist: its font choice is the Select Language dialog.
class ShellToolWindowManager : public CToolWindowManager {
public:
    bool ChooseFont(FontSpec& font, std::string& name, void* parent) override {
        return ChooseLanguageFont(font, name, parent);
    }
};
}  // namespace

void InstallToolWindowManager() { SetToolWindowManager(std::make_shared<ShellToolWindowManager>()); }

// The window hosts of the model (model/CommandHost.h: training, editing,
// printing, file options) are installed here, one line per family, as
// InstallService<ITrainingHost>(std::make_shared<...>()), and put back to
// their defaults in RemoveAppServices.
void InstallAppServices() {
    InstallLanguageToolsForModel();
    InstallAppCommands(std::make_unique<MainWindowCommands>());
    // Context menus of the lesson view show as real popup menus.
    InstallWxPopupMenuPresenter();
    InstallService<IPrintBackend>(std::make_shared<WxPrintBackend>());
    InstallService<IPrintingHost>(std::make_shared<CPrintingHost>());
}

void RemoveAppServices() {
    InstallModelLanguages(nullptr);
    InstallAppCommands(nullptr);
    InstallPopupPresenter(nullptr);
    InstallService<IPrintingHost>(nullptr);
    InstallService<IPrintBackend>(nullptr);
}
