#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/CommandHost.h"

// Records what the commands ask of the training, editing, printing and file
// options hosts. Edit dialogs it makes record their calls into the host and
// run onModal (when set) as their modal loop, so tests can act while "the
// dialog is open".
class RecordingCommandHost : public ITrainingHost,
                             public IEditingHost,
                             public IPrintingHost,
                             public IFileOptionsHost {
public:
    struct Opened { TrainingWindow which; CDocumentData* doc; };
    struct EditRun {
        CDocumentData* doc = nullptr;
        CStack* parent = nullptr;
        std::string name;
        CStack* stack = nullptr;
        std::vector<CEntry*> entriesShown;  // the stack's entries while the dialog ran
        int pastes = 0;
        bool ran = false;
    };
    struct Printed {
        std::vector<CEntry*> entries;
        std::vector<int> kinds;             // kind of each entry at print time
        std::vector<std::string> firstAttrs; // attribute 1 of each entry at print time
        int mode;
        PrintFonts fonts;
        std::string title, subtitle;
    };
    struct OptionsRun { CDocumentData* doc; int page; };
    std::vector<Opened> opened;
    std::vector<EditRun> edits;
    std::vector<Printed> printed;
    std::vector<OptionsRun> options;
    int openResult = 1;
    int printResult = 1;
    bool optionsResult = false;
    bool optionsMarkModified = true;  // as the real host does on OK
    // Runs inside DoModal of the dialog with the index of its run in edits.
    std::function<void(size_t)> onModal;

    int OpenTrainingWindow(TrainingWindow which, CDocumentData& doc) override;
    std::unique_ptr<IEditEntriesDialog> CreateEditDialog(CDocumentData& doc, CStack* parentStack) override;
    int PrintEntries(const std::vector<CEntry*>& entries, int mode, const PrintFonts& fonts,
                     const std::string& title, const std::string& subtitle) override;
    bool OpenFileOptions(CDocumentData& doc, int page) override;
};

// Installs one recording host as the training, editing, printing and file
// options host for the lifetime of the object.
template <class H = RecordingCommandHost>
class ScopedCommandHost {
public:
    ScopedCommandHost()
        : host_(std::make_shared<H>()),
          training_(host_),
          editing_(host_),
          printing_(host_),
          options_(host_) {}
    H& operator*() { return *host_; }
    H* operator->() { return host_.get(); }

private:
    std::shared_ptr<H> host_;
    ScopedInstall<ITrainingHost> training_;
    ScopedInstall<IEditingHost> editing_;
    ScopedInstall<IPrintingHost> printing_;
    ScopedInstall<IFileOptionsHost> options_;
};
