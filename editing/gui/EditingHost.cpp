#include "editing/gui/EditingHost.h"

#include <string>

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include "editing/gui/EditEntriesDlg.h"
#include "platform/gui/WxFocus.h"

namespace {
// Holds the name and stack until DoModal runs the dialog; while it runs,
// pastes go to its rows.
class CEditDialogHandle : public IEditEntriesDialog {
public:
    CEditDialogHandle(CDocumentData& doc, bool owned) : doc_(doc), owned_(owned) {}
    void SetName(const std::string& name) override { name_ = name; }
    void SetStack(CStack* stack) override { stack_ = stack; }
    int DoModal() override {
        wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
        wxWindow* parent = owned_ ? top : nullptr;
        // The window the dialog was opened from has the keys again once the
        // dialog is gone, on the control that had them (else the window
        // manager hands them to whichever window it likes, a tool window
        // among them, and Ctrl+S does nothing until a click).
        wxWeakRef<wxTopLevelWindow> origin(focus::ActiveWindow());
        if (!origin) origin = dynamic_cast<wxTopLevelWindow*>(top);
        int result;
        {
            CEditEntriesDlg dlg(parent, doc_);
            dlg.SetName(name_);
            dlg.SetStack(stack_);
            dlg.SetOrigin(origin ? origin.get() : top);
            dlg.Open();
            open_ = &dlg;
            result = dlg.ShowModal();
            open_ = nullptr;
        }
        auto restore = [origin] {
            if (origin) focus::GiveFocusBack(origin.get());
        };
        restore();
        if (top) top->CallAfter(restore);
        return result == wxID_OK ? 1 : 2;
    }
    bool PasteFromClipboard() override {
        if (!open_ || open_->Session().IsClosed()) return false;
        open_->PasteFromClipboard();
        return true;
    }
    bool PasteRecords(const ClipboardData& data) override {
        if (!open_ || open_->Session().IsClosed()) return false;
        open_->PasteRecords(data);
        return true;
    }

private:
    CDocumentData& doc_;
    bool owned_;
    std::string name_;
    CStack* stack_ = nullptr;
    CEditEntriesDlg* open_ = nullptr;
};
}  // namespace

std::unique_ptr<IEditEntriesDialog> CEditingHost::CreateEditDialog(CDocumentData& doc, CStack* parentStack) {
    return std::make_unique<CEditDialogHandle>(doc, parentStack != nullptr);
}
