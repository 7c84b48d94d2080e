#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/FontSpec.h"
#include "platform/ServiceSlot.h"

class CDocumentData;
class CEntry;
class CStack;
struct ClipboardData;

// The windows that the stack, selection and document commands open, seen from
// the model: one host per family of windows. The shell installs the real hosts
// in one place at start-up (app/AppServices.cpp); until a host is installed,
// its default opens nothing. Reach a host with GetService<ITrainingHost>() and
// so on; tests install recording doubles with ScopedService.

enum class TrainingWindow { Learn, Test, Match };

// Training windows: Learn, Test and Match.
class ITrainingHost {
public:
    virtual ~ITrainingHost() = default;
    // Gets the Learn, Test or Match window (created hidden on first use),
    // gives it the document (a new entry source over the document's selected
    // stacks) and shows it. Returns what showing it returns (the result of
    // disabling the main window); 0 when nothing was opened.
    virtual int OpenTrainingWindow(TrainingWindow which, CDocumentData& doc) = 0;
    // The document is closing: a training window working on it lets go of it
    // and closes. Default: nothing is open.
    virtual void DocumentClosing(CDocumentData& doc) {}
};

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
    // False when the dialog takes no paste any more (it was closed while a
    // tool window was still busy): the stack itself takes it then.
    virtual bool PasteFromClipboard() = 0;
    // Entry records read from the clipboard for the stack (a paste into the
    // stack whose records came while the dialog was open) as new rows; false
    // when the dialog takes no paste any more.
    virtual bool PasteRecords(const ClipboardData& data) = 0;
};

// Entry editing windows.
class IEditingHost {
public:
    virtual ~IEditingHost() = default;
    // Makes the Edit dialog for the document (its four attribute fonts and
    // language names). parentStack: the stack whose button owns the dialog,
    // null for no owner window. Null when no dialog can be made.
    virtual std::unique_ptr<IEditEntriesDialog> CreateEditDialog(CDocumentData& doc, CStack* parentStack) = 0;
};

// Print modes of PrintEntries.
namespace printmode {
constexpr int kFlashcards = 0;
constexpr int kList = 1;
}  // namespace printmode

// The fonts of attributes 1..4 for printing; each also says the code page of
// its attribute's texts.
using PrintFonts = std::array<FontSpec, 4>;

// Printing of entries.
class IPrintingHost {
public:
    virtual ~IPrintingHost() = default;
    // Prints the entries (mode printmode::kList or kFlashcards) with the fonts
    // of their attributes (cards show attributes 1-3); the title heads every
    // list page, the subtitle introduces the first. Returns nonzero when
    // printed.
    virtual int PrintEntries(const std::vector<CEntry*>& entries, int mode, const PrintFonts& fonts,
                             const std::string& title, const std::string& subtitle) = 0;
};

// Pages of the file options sheet, by their index in the sheet.
namespace optionspage {
constexpr int kGeneral = 0;
constexpr int kColorMode = 1;
constexpr int kTest = 2;
constexpr int kLearn = 3;
constexpr int kMatch = 4;
}  // namespace optionspage

// The file options sheet of a document.
class IFileOptionsHost {
public:
    virtual ~IFileOptionsHost() = default;
    // Opens the document's file options sheet modally on the given page
    // (optionspage::...). Returns true when the user applied changes; the
    // host has then stored them, refreshed the document and marked it
    // modified (the caller does neither again).
    virtual bool OpenFileOptions(CDocumentData& doc, int page) = 0;
};

// Defaults: each opens nothing.
template <> std::shared_ptr<ITrainingHost> MakeDefaultService<ITrainingHost>();
template <> std::shared_ptr<IEditingHost> MakeDefaultService<IEditingHost>();
template <> std::shared_ptr<IPrintingHost> MakeDefaultService<IPrintingHost>();
template <> std::shared_ptr<IFileOptionsHost> MakeDefaultService<IFileOptionsHost>();
