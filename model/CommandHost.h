#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/FontSpec.h"

class CDocumentData;
class CEntry;
class CStack;

// The windows that the stack and selection commands open, seen from the
// model. The training windows, the Edit dialog and the print driver implement
// these later and install a host with InstallCommandHost; until then the
// headless host records every call and opens nothing.

// The modal Edit dialog over a stack's entries (which may be a temporary stack
// listing entries of several stacks). On OK it writes the changes back into
// the entries' own stacks before DoModal returns.
class IEditEntriesDialog {
public:
    virtual ~IEditEntriesDialog() = default;
    // The name shown in the title: "Edit: " name " [" count " entries]".
    virtual void SetName(const std::string& name) = 0;
    virtual void SetStack(CStack* stack) = 0;
    virtual int DoModal() = 0;
    // Pastes the entry records on the clipboard as new rows of the dialog.
    virtual void PasteFromClipboard() = 0;
};

enum class TrainingWindow { Learn, Test, Match };

// Print modes of PrintEntries.
namespace printmode {
constexpr int kFlashcards = 0;
constexpr int kList = 1;
}  // namespace printmode

class ICommandHost {
public:
    virtual ~ICommandHost() = default;
    // Gets the Learn, Test or Match window (created hidden on first use),
    // gives it the document (a new entry source over the document's selected
    // stacks) and shows it. Returns what showing it returns (the result of
    // disabling the main window).
    virtual int OpenTrainingWindow(TrainingWindow which, CDocumentData& doc) = 0;
    // Makes the Edit dialog for the document (its four attribute fonts and
    // language names). parentStack: the stack whose button owns the dialog,
    // null for no owner window.
    virtual std::unique_ptr<IEditEntriesDialog> CreateEditDialog(CDocumentData& doc, CStack* parentStack) = 0;
    // Prints the entries (mode printmode::kList or kFlashcards) with the fonts
    // of attributes 1, 2 and 3; the title heads every list page, the subtitle
    // introduces the first. Returns nonzero when printed.
    virtual int PrintEntries(const std::vector<CEntry*>& entries, int mode, const FontSpec fonts[3],
                             const std::string& title, const std::string& subtitle) = 0;
};

// Headless host: records the calls. Edit dialogs it makes record their calls
// into the host and run onModal (when set) as their modal loop, so tests can
// act while "the dialog is open".
class RecordingCommandHost : public ICommandHost {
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
        FontSpec fonts[3];
        std::string title, subtitle;
    };
    std::vector<Opened> opened;
    std::vector<EditRun> edits;
    std::vector<Printed> printed;
    int openResult = 1;
    int printResult = 1;
    // Runs inside DoModal of the dialog with the index of its run in edits.
    std::function<void(size_t)> onModal;

    int OpenTrainingWindow(TrainingWindow which, CDocumentData& doc) override;
    std::unique_ptr<IEditEntriesDialog> CreateEditDialog(CDocumentData& doc, CStack* parentStack) override;
    int PrintEntries(const std::vector<CEntry*>& entries, int mode, const FontSpec fonts[3],
                     const std::string& title, const std::string& subtitle) override;
};

ICommandHost& GetCommandHost();
// Installs a host and returns the previous one; null installs a recording host.
std::unique_ptr<ICommandHost> InstallCommandHost(std::unique_ptr<ICommandHost> host);

template <class H = RecordingCommandHost>
class ScopedCommandHost {
public:
    ScopedCommandHost() {
        auto p = std::make_unique<H>();
        obj_ = p.get();
        prev_ = InstallCommandHost(std::move(p));
    }
    ~ScopedCommandHost() { InstallCommandHost(std::move(prev_)); }
    H& operator*() { return *obj_; }
    H* operator->() { return obj_; }
private:
    H* obj_;
    std::unique_ptr<ICommandHost> prev_;
};
