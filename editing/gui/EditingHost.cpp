#include "editing/gui/EditingHost.h"

#include <string>

#include <wx/app.h>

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
        wxWindow* parent = owned_ && wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
        CEditEntriesDlg dlg(parent, doc_);
        dlg.SetName(name_);
        dlg.SetStack(stack_);
        dlg.Open();
        open_ = &dlg;
        const int result = dlg.ShowModal();
        open_ = nullptr;
        return result == wxID_OK ? 1 : 2;
    }
    void PasteFromClipboard() override {
        if (open_) open_->PasteFromClipboard();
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
