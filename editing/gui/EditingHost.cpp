#include "editing/gui/EditingHost.h"

#include <string>

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include "editing/gui/EditEntriesDlg.h"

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
        // Where the keys went before: the window that has them again once the
        // dialog is gone (else the window manager keeps them, and Ctrl+S
        // does nothing until a click).
        wxWeakRef<wxWindow> before(wxWindow::FindFocus());
        int result;
        {
            CEditEntriesDlg dlg(parent, doc_);
            dlg.SetName(name_);
            dlg.SetStack(stack_);
            dlg.Open();
            open_ = &dlg;
            result = dlg.ShowModal();
            open_ = nullptr;
        }
        wxWeakRef<wxWindow> target(before ? before.get() : top);
        auto restore = [target] {
            if (!target) return;
            if (wxWindow* frame = wxGetTopLevelParent(target.get())) frame->Raise();
            target->SetFocus();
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
