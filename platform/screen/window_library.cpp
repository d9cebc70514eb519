#include "platform/screen/window_library.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace olza {

const WindowCalls* load_window_calls(std::string* why) {
    // Beside the program, named by its whole path: a sanitizer's runtime that wraps dlopen hides
    // the program's run path. Never unloaded, as the platform's libraries are not.
    std::error_code ec;
    const auto folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    const std::string path = ec ? std::string(kWindowLibrary) : (folder / kWindowLibrary).string();
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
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

std::string missing_display() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return {};
    }
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

} // namespace olza
