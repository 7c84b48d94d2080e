#pragma once
#include <dlfcn.h>

// A function of the desktop toolkit (GTK, GLib) that wx does not wrap, looked
// up in the running process by name: the program builds without the
// toolkit's development headers. Null where the process has no such function
// (another toolkit), so every caller checks before calling.
template <class F>
F FindToolkitFunction(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, name));
}
