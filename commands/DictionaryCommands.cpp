#include "commands/DictionaryCommands.h"

#include "commands/StackCommands.h"
#include "model/Selection.h"
#include "model/Stack.h"
#include "platform/Services.h"

namespace dictcmd {

CStack* AddClipboardToSelectedStack() {
    const int count = CountSelectedButtons(selkind::Stack);
    if (count != 1) {
        GetUi().MessageBox(count == 0 ? "No stack selected!" : "More than one stack selected!",
                           "Add to selected stack", ui::OK, ui::Information);
        return nullptr;
    }
    CStack* stack = GetSelectedStack();
    if (!stack) return nullptr;
    stackcmd::Paste(*stack);
    return stack;
}

}  // namespace dictcmd
