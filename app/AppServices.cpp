#include "app/AppServices.h"

#include <typeinfo>

#include <wx/app.h>

#include "app/ChildFrame.h"
#include "app/DocManager.h"
#include "app/MemoraApp.h"
#include "app/MemoraDoc.h"
#include "widgets/Ids.h"
#include "app/MainFrame.h"
#include "dict/DictFilesSetup.h"
#include "dicttools/DictFilesDlg.h"
#include "dicttools/KanjiInfoDlg.h"
#include "dicttools/KanjiSelectDlg.h"
#include "dicttools/ToolWindowHost.h"
#include "colormodes/gui/OptionsSheetDlg.h"
#include "dicttools/SelectCandidateDlg.h"
#include "editing/gui/EditingHost.h"
#include "input/gui/StrategyEdit.h"
#include "input/gui/StrategyEditField.h"
#include "lang/LanguageTools.h"
#include "lang/gui/SelectLanguageDlg.h"
#include "lang/ToolWindowManager.h"
#include "lessonview/PopupMenuPresenter.h"
#include "platform/gui/WxFocus.h"
#include "model/CommandHost.h"
#include "model/EntryPrinting.h"
#include "model/FrontDocument.h"
#include "commands/FileOptionsCommands.h"
#include "model/ViewInterfaces.h"
#include "persist/ModelLanguages.h"
#include "persist/XmlForm.h"
#include "platform/Services.h"
#include "platform/gui/WxDesktop.h"
#include "platform/gui/WxPrint.h"
#include "training/gui/TrainingHost.h"
#include "widgets/InputTextDlg.h"
#include "widgets/WaitDialog.h"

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
// The document in front is the main window's active one.
class MainWindowFrontDocument : public IFrontDocument {
public:
    bool IsFront(const CDocumentData& doc) const override {
        CMainFrame* frame = GetMainFrame();
        CMemoraDoc* active = frame ? frame->GetActiveDocument() : nullptr;
        return !frame || (active && active->GetDocData() == &doc);
    }
};
// The program's own service of an interface, installed unless a test has
// installed its double first; removed only when it is still the one in place.
template <class I>
std::shared_ptr<I>& OwnService() {
    static std::shared_ptr<I> service;
    return service;
}
template <class I, class T>
void InstallOwn() {
    if (ServiceSlot<I>::IsInstalled()) return;
    OwnService<I>() = std::make_shared<T>();
    InstallService<I>(OwnService<I>());
}
// The language dialog asks for a new language's name (48 characters at
// most) with the text-input dialog; the text goes both ways as the window
// shows it (the language dialog holds it in the ANSI code page).
class InputTextLanguageChooser : public CSelectLanguageChooser {
public:
    InputTextLanguageChooser()
        : CSelectLanguageChooser([](wxWindow* parent, const std::string& caption, std::string& text) {
              CInputTextDlg dlg(parent);
              dlg.SetCaption(wxString::FromUTF8(caption));
              dlg.SetText(wxString::FromUTF8(text));
              if (dlg.DoModal() != wxID_OK) return false;
              text = std::string(dlg.GetText().utf8_str());
              return true;
          }) {}
};

template <class I>
void RemoveOwn() {
    std::shared_ptr<I>& own = OwnService<I>();
    if (own && ServiceSlot<I>::Shared() == own) InstallService<I>(nullptr);
    own.reset();
}
}  // namespace

DictionarySetupRunner SetupFollowedByItsLanguage(DictionarySetupRunner setup) {
    return [setup](wxWindow* parent, const std::string& title) {
        const std::string before = DictFilesFingerprint();
        const bool missing = CSetupForMissingDictionary::Active();
        const bool confirmed = setup && setup(parent, title);
        // A setup that changed the records, or one the user confirmed after
        // the dictionary found none for the current language, is followed
        // by a language its dictionaries serve; one that changed nothing
        // from the menu leaves the language the user chose.
        if (DictFilesFingerprint() == before && !(missing && confirmed)) return confirmed;
        const int language = GetLanguageTools()->FindLanguageIndex(LanguageToServeDictionaries());
        if (language < 1 || ids::LanguageFirst + language - 1 > ids::LanguageLast) return confirmed;
        const bool dictionaryShown = GetToolWindowManager()->IsToolVisible(ListCreator);
        GetAppCommands().PostCommand(ids::LanguageFirst + language - 1);
        if (dictionaryShown) GetAppCommands().PostCommand(ids::Dictionary);
        return confirmed;
    };
}

// A fresh manager replaces the one in place (after the languages changed too);
// the kanji windows and the dictionary files setup plug into it.
void InstallToolWindowManager() {
    SetToolWindowCreator(KanjiInfo, [] { return static_cast<CToolbarDialog*>(CreateKanjiInfoWindow()); });
    SetToolWindowCreator(KanjiSelection, [] { return static_cast<CToolbarDialog*>(CreateKanjiSelectionWindow()); });
    SetDictionarySetupRunner(SetupFollowedByItsLanguage(&RunDictFilesDialog));
    SetNewDocumentMaker([]() -> CDocumentData* {
        auto* app = CMemoraApp::Get();
        CMemoraDoc* doc = app && app->GetDocManager() ? app->GetDocManager()->NewDocument() : nullptr;
        return doc ? doc->GetDocData() : nullptr;
    });
    CreateDocumentDictHost();
}

// Every process-wide service of the shell is installed here, one line each,
// and put back to its default in RemoveAppServices: the window hosts of the
// model (model/CommandHost.h: training, editing, printing, file options), the
// desktop services, the language choice, the wait dialog of long scans and
// the popup menus. A double a test installed before start-up stays in place.
void InstallAppServices() {
    focus::Install();
    InstallLanguageToolsForModel();
    InstallService<IAppCommands>(std::make_shared<MainWindowCommands>());
    InstallToolWindowManager();
    InstallOwn<ILanguageChooser, InputTextLanguageChooser>();
    InstallOwn<IProgressFactory, CWaitProgressFactory>();
    InstallOwn<IPopupPresenter, WxPopupMenuPresenter>();
    InstallOwn<IPrintBackend, WxPrintBackend>();
    InstallOwn<IPrintingHost, CPrintingHost>();
    InstallOwn<IShell, WxShell>();
    InstallOwn<IFontDialog, WxFontDialog>();
    InstallOwn<IFrontDocument, MainWindowFrontDocument>();
    // A host a test installed before start-up stays.
    if (!ServiceSlot<ITrainingHost>::IsInstalled()) InstallService<ITrainingHost>(MakeTrainingWindows());
    // After options were stored into a document, the active frame follows
    // its document's first attribute language and icon again.
    InstallFileOptionsWindows([] {
        if (CMainFrame* frame = GetMainFrame())
            if (auto* child = dynamic_cast<CChildFrame*>(frame->GetActiveChild())) child->OnDocumentChanged();
    });
    InstallOwn<IFileOptionsHost, doccmd::CFileOptionsHost>();
    InstallOwn<IEditingHost, CEditingHost>();
    InstallOwn<ICandidatePopup, CCandidatePopupService>();
    InstallOwn<IKeyboardState, WxKeyboardState>();
    InstallOwn<ILanguageFieldFactory, CStrategyEditFieldFactory>();
    // The reduced options sheet verifies attribute names and languages of a
    // document being opened.
    if (!ServiceSlot<IAttributeVerifier>::IsInstalled()) {
        OwnService<IAttributeVerifier>() = MakeAttributeVerifierSheet();
        InstallService<IAttributeVerifier>(OwnService<IAttributeVerifier>());
    }
}

void RemoveAppServices() {
    InstallService<CToolWindowManager>(nullptr);
    InstallService<IModelLanguages>(nullptr);
    InstallService<IAppCommands>(nullptr);
    RemoveOwn<ILanguageChooser>();
    RemoveOwn<IProgressFactory>();
    RemoveOwn<IPopupPresenter>();
    RemoveOwn<IPrintingHost>();
    RemoveOwn<IPrintBackend>();
    RemoveOwn<IShell>();
    RemoveOwn<IFontDialog>();
    RemoveOwn<IFrontDocument>();
    // The training windows go with their host.
    if (auto* windows = dynamic_cast<CTrainingWindows*>(&GetService<ITrainingHost>())) {
        windows->Release();
        InstallService<ITrainingHost>(nullptr);
    }
    RemoveFileOptionsWindows();
    RemoveOwn<IFileOptionsHost>();
    RemoveOwn<IEditingHost>();
    RemoveOwn<ICandidatePopup>();
    RemoveOwn<IKeyboardState>();
    RemoveOwn<ILanguageFieldFactory>();
    ReleaseCandidateDialog();
    RemoveOwn<IAttributeVerifier>();
}
