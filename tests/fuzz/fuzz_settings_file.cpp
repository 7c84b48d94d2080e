// libFuzzer target: the desktop settings file reader (sections, values,
// escapes, quotes, the "8bit:" hex form) and its writer: whatever is read
// writes out and reads back to the same values, also after a change.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ProfileFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    FileProfile first("");
    first.Parse(reinterpret_cast<const char*>(data), size);
    const std::string text = first.Serialize();
    FileProfile second("");
    second.Parse(text.data(), text.size());
    if (second.Serialize() != text) std::abort();

    // A value changed or added in whatever was read reads back, and a value
    // deleted is gone; the rest of the text reads as before.
    const std::string before = second.GetString("Options", "XP_MENUS", "?");
    second.WriteString("Fuzz Added", "Key", "v");
    second.DeleteValue("Recent File List", "File1");
    const std::string changed = second.Serialize();
    FileProfile changedBack("");
    changedBack.Parse(changed.data(), changed.size());
    if (changedBack.GetString("fuzz added", "key", "?") != "v") std::abort();
    if (changedBack.HasValue("Recent File List", "File1")) std::abort();
    if (changedBack.GetString("Options", "XP_MENUS", "?") != before) std::abort();

    // A value of any bytes survives its stored form.
    const std::string value(reinterpret_cast<const char*>(data), size < 4096 ? size : 4096);
    if (ProfileValueOf(ProfileStoredForm(value)) != value) std::abort();
    FileProfile third("");
    third.WriteString("Section", "Name", value);
    third.WriteString(value.substr(0, 64), value.substr(0, 32), value);
    const std::string written = third.Serialize();
    FileProfile back("");
    back.Parse(written.data(), written.size());
    if (back.GetString("section", "NAME", "?") != value) std::abort();
    return 0;
}
