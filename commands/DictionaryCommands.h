#pragma once

class CStack;

namespace dictcmd {

// Adds the entry records on the clipboard (put there by a dictionary tool
// window) to the single selected stack, into the document that owns it,
// which is marked modified. With no selected stack, or more than one, a box
// captioned "Add to selected stack" says so and nothing is added. Answers the
// stack that received the entries, null when none did.
CStack* AddClipboardToSelectedStack();

}  // namespace dictcmd
