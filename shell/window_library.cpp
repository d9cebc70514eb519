#include "shell/window_library.h"

#include <dlfcn.h>

#include <cstring>

namespace olza::shell {

const WindowCalls* load_window_calls(std::string* why) {
    // Found beside olza through its run path; never unloaded, as the platform's libraries are not.
    void* library = dlopen(kWindowLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        *why = dlerror();
        return nullptr;
    }
    void* symbol = dlsym(library, kWindowCallsSymbol);
    const WindowCalls* (*table)() = nullptr;
    static_assert(sizeof table == sizeof symbol);
    std::memcpy(&table, &symbol, sizeof table); // a data pointer to a function pointer, as dlsym means
    if (table == nullptr) {
        *why = std::string(kWindowLibrary) + " lacks " + kWindowCallsSymbol;
        return nullptr;
    }
    return table();
}

} // namespace olza::shell
