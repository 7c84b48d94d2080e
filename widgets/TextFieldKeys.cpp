/*
 * Decides whether a key goes to the focused text field instead of the window's command table: it
 * turns the key into a text-edit command and then checks what kind of widget has the focus.
 */
#include "widgets/TextFieldKeys.h"

#include <wx/accel.h>
#include <wx/textentry.h>
#include <wx/window.h>

#include "commands/CommandIds.h"
#include "commands/gui/CommandUi.h"
#include "input/gui/StrategyEdit.h"

bool FocusedFieldTakesKey(wxWindow* focus, int flags, int keyCode) {
    if (!focus) return false;
    const int command = cmd::CommandOfKey(cmd::Scope::TextEdit,
                                          KeyStrokeOfWx(keyCode, (flags & wxACCEL_CTRL) != 0,
                                                        (flags & wxACCEL_SHIFT) != 0, (flags & wxACCEL_ALT) != 0));
    // A key with no text-edit command always stays with the window.
    if (!command) return false;
    // The native control of a language-aware field has the focus for it.
    if (dynamic_cast<CStrategyEdit*>(focus) || dynamic_cast<CStrategyEdit*>(focus->GetParent())) return true;
    namespace t = texteditcmd;
    return dynamic_cast<wxTextEntry*>(focus) && (command == t::kCopy || command == t::kCut || command == t::kPaste);
}
