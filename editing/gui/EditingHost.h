#pragma once
#include <memory>

#include "model/CommandHost.h"

// The shell's editing host: the Edit dialog as the stack and selection
// commands open it.
class CEditingHost : public IEditingHost {
public:
    std::unique_ptr<IEditEntriesDialog> CreateEditDialog(CDocumentData& doc, CStack* parentStack) override;
};
