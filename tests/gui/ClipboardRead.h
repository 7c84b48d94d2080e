#pragma once
#include <memory>
#include <optional>

#include "platform/Clipboard.h"
#include "tests/gui/GuiTest.h"

// Reads the formats named from the clipboard as the program does, running
// the event loop until the read ended; nullopt when it did not end within ms.
inline std::optional<ClipboardData> ReadClipboardNow(IClipboard& clipboard, const ClipboardFormats& wanted,
                                                     int ms = 5000) {
    auto got = std::make_shared<std::optional<ClipboardData>>();
    clipboard.Read(wanted, [got](const ClipboardData& data) { *got = data; });
    if (!WaitFor([got] { return got->has_value(); }, ms)) return std::nullopt;
    return *got;
}
inline ClipboardFormats AllClipboardFormats() {
    ClipboardFormats all;
    all.text = all.entryRecords = all.html = true;
    return all;
}
