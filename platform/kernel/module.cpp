/*
 * Maps the device's module calls onto the ELF loader through a table from made-up handles to the
 * program, loaded and linked libraries, and built-in export lists. Loading turns a name into a
 * host file, opens it and reuses the entry with the same link_map, so a library keeps one handle
 * while loaded. Symbol lookup goes from handle to entry to dlsym and accepts the module's own
 * symbols alone. One recursive mutex guards the table, and pointers to entries may be used only
 * while it is held.
 */
#include "platform/kernel/module.h"

#include "platform/core/errors.h"
#include "platform/core/no_destroy.h"
#include "platform/files/device_root.h"
#include "platform/kernel/debug.h"
#include "platform/kernel/ordinals.h"
#include "platform/kernel/program_lookup.h"
#include "platform/kernel/utf.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <map>
#include <mutex>

namespace fs = std::filesystem;

namespace olza::kernel_detail {
namespace {

// The kind decides how exports are found, which device path is reported and whether FreeLibrary
// has any effect.
enum class ModuleKind {
    Program, // the executable
    Loaded,  // by LoadLibrary, counted
    Linked,  // a library the program links, met through module_from_address
    Builtin, // provided by the platform itself
};

// The link_map pointer is the library's identity when entries are compared. Built-in modules have
// neither dl nor map and use exports instead; refs is counted for Loaded modules and stays 0 for
// the others.
struct Module {
    ModuleKind kind = ModuleKind::Loaded;
    void* dl = nullptr;
    const link_map* map = nullptr;
    fs::path host_path;
    std::u16string name; // "planeobs": the file name without "lib" and ".so"
    int refs = 0;
    std::vector<BuiltinExport> exports;
};

struct Modules {
    // Recursive: a library's constructors may load further libraries while we load it.
    std::recursive_mutex lock;
    // Inserting into a std::map does not move its elements, so a Module pointer survives a nested
    // load that adds entries.
    std::map<uintptr_t, Module> by_key;
    // Module handles look like image bases and are never reused.
    uintptr_t next = 0x00400000;
};

Modules& modules() {
    static NoDestroy<Modules> m;
    return m.get();
}

HMODULE as_handle(uintptr_t key) {
    return reinterpret_cast<HMODULE>(key);
}

// The first module gets 0x00400000 and the second 0x00410000. A handle that has been freed is
// therefore not found later, rather than naming a different library.
uintptr_t add(Modules& m, Module module) {
    uintptr_t key = m.next;
    m.next += 0x10000;
    m.by_key.emplace(key, std::move(module));
    return key;
}

// A null handle is not taken as the program here; callers that allow it translate it first.
Module* find(Modules& m, HMODULE h) {
    auto it = m.by_key.find(reinterpret_cast<uintptr_t>(h));
    return it == m.by_key.end() ? nullptr : &it->second;
}

const link_map* link_map_of(void* dl) {
    link_map* map = nullptr;
    if (dl == nullptr || dlinfo(dl, RTLD_DI_LINKMAP, &map) != 0)
        return nullptr;
    return map;
}

// Finds the program's entry or creates it on first use, with the lock held. Code that searches the
// table by name calls this first so that the program can be found too.
uintptr_t program_key(Modules& m) {
    for (auto& [key, module] : m.by_key)
        if (module.kind == ModuleKind::Program)
            return key;
    Module program;
    program.kind = ModuleKind::Program;
    program.dl = dlopen(nullptr, RTLD_NOW);
    program.map = link_map_of(program.dl);
    std::error_code ec;
    program.host_path = fs::read_symlink("/proc/self/exe", ec);
    program.name = from_utf8(program.host_path.filename().string());
    return add(m, std::move(program));
}

// "libplaneobs.so" -> "planeobs"; "libfoo.so.1" -> "foo".
std::u16string library_name_of(const fs::path& file) {
    std::u16string name = from_utf8(file.filename().string());
    // A file called just "lib" keeps its name, as the prefix is cut only when something follows
    // it.
    if (name.size() > 3 && equal_nocase(name.substr(0, 3), u"lib"))
        name = name.substr(3);
    // The search uses a folded copy and the cut is made in the original, which keeps its case. A
    // suffix at position 0 is left alone so the name cannot become empty.
    size_t so = folded(name).find(u".so");
    if (so != std::u16string::npos && so > 0)
        name = name.substr(0, so);
    return name;
}

// Only the module's own exports: dlsym on a handle also searches the module's dependencies.
void* own_symbol(const Module& module, const char* name) {
    if (module.dl == nullptr || name == nullptr)
        return nullptr;
    void* symbol = dlsym(module.dl, name);
    if (symbol == nullptr)
        return nullptr;
    Dl_info info{};
    link_map* owner = nullptr;
    // If a library links libc, dlsym on its handle also finds printf, but the owner is then libc's
    // link_map and the symbol is refused.
    if (dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 || owner != module.map)
        return nullptr;
    return symbol;
}

// A non-null name takes precedence over the ordinal, and ordinal 0 matches nothing.
void* find_export(const Module& module, const char* name, WORD ordinal) {
    if (module.kind == ModuleKind::Builtin) {
        for (const auto& e : module.exports)
            if (name ? (e.name && std::strcmp(e.name, name) == 0) : (e.ordinal != 0 && e.ordinal == ordinal))
                return e.address;
        return nullptr;
    }
    if (name)
        return own_symbol(module, name);
    // A library offers ordinals through this exported table, which ends at a null name. The
    // matching entry's name is then looked up like any other export, so it too must belong to the
    // module itself.
    const auto* table = static_cast<const OlzaOrdinal*>(own_symbol(module, "olza_ordinals"));
    if (table == nullptr || ordinal == 0)
        return nullptr;
    for (; table->name != nullptr; ++table)
        if (table->ordinal == ordinal)
            return own_symbol(module, table->name);
    return nullptr;
}

FARPROC get_proc(HMODULE h, const char* name, WORD ordinal) {
    auto& m = modules();
    // Held through the lookup, so a FreeLibrary on another thread cannot unload the library
    // between finding the entry and searching it.
    std::lock_guard g(m.lock);
    if (h == nullptr)
        h = as_handle(program_key(m));
    Module* module = find(m, h);
    if (module == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* address = find_export(*module, name, ordinal);
    if (address == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(address);
}

std::optional<std::u16string> device_path_of_module(Modules& m, HMODULE h) {
    if (h == nullptr)
        h = as_handle(program_key(m));
    Module* module = find(m, h);
    if (module == nullptr)
        return std::nullopt;
    switch (module->kind) {
    case ModuleKind::Program:
        // Wherever the executable really is, the device sees it in its program folder.
        return program_folder_device_path() + u"\\" + module->name + u".exe";
    case ModuleKind::Builtin:
        return u"\\Windows\\" + module->name + u".dll";
    case ModuleKind::Loaded:
    case ModuleKind::Linked:
        break;
    }
    DWORD saved = GetLastError();
    // The folder is mapped directly if possible, then through device_folder_of_added, and finally
    // taken to be the program folder, so a known library gets a path in every case.
    auto device_folder = device_path_of(module->host_path.parent_path());
    if (!device_folder)
        device_folder = device_folder_of_added(module->host_path.parent_path());
    std::u16string folder = device_folder.value_or(program_folder_device_path());
    SetLastError(saved);
    // A folder that already ends in a backslash would otherwise give two: the root folder and
    // module foo must give \foo.dll.
    if (!folder.empty() && folder.back() == u'\\')
        folder.pop_back();
    return folder + u"\\" + module->name + u".dll";
}

} // namespace
} // namespace olza::kernel_detail

using namespace olza::kernel_detail;

HMODULE LoadLibraryW(LPCWSTR name) {
    auto parsed = name ? parse_program_name(name) : std::nullopt;
    if (!parsed) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    auto& m = modules();
    std::lock_guard g(m.lock);
    // Built-in modules are matched before the search path, so a file with the same base name does
    // not replace them. No reference is counted for them.
    for (auto& [key, module] : m.by_key)
        if (module.kind == ModuleKind::Builtin && equal_nocase(module.name, parsed->base))
            return as_handle(key);

    // A parsed base name of planeobs is looked for as libplaneobs.so.
    auto file = find_on_search_path(parsed->directory, u"lib" + parsed->base + u".so", false);
    if (!file) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::error_code ec;
    fs::path path = fs::weakly_canonical(*file, ec);
    if (ec)
        path = *file;

    // RTLD_NOW makes unresolved functions fail here instead of at their first call, and RTLD_LOCAL
    // keeps the library's symbols out of the lookups of libraries loaded later. Constructors run
    // inside this call, with the table locked by this thread.
    void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (dl == nullptr) {
        const char* why = dlerror();
        olza::debug_output(u"LoadLibrary: " + from_utf8(why ? why : "cannot load") + u"\n");
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    const link_map* map = link_map_of(dl);
    for (auto& [key, module] : m.by_key) {
        // Built-in modules have a null map, so they are left out in case link_map_of returned null
        // as well.
        if (module.map != map || module.kind == ModuleKind::Builtin)
            continue;
        // Already known (loaded before, or linked by the program): the loader counted one more
        // reference, which this module's count now stands for.
        if (module.kind == ModuleKind::Loaded)
            ++module.refs;
        else
            dlclose(dl);
        return as_handle(key);
    }
    Module module;
    module.kind = ModuleKind::Loaded;
    module.dl = dl;
    module.map = map;
    module.host_path = path;
    // Named after the file that was found, not the resolved path, so a symbolic link keeps the
    // name it was asked for by.
    module.name = library_name_of(*file);
    module.refs = 1;
    return as_handle(add(m, std::move(module)));
}

BOOL FreeLibrary(HMODULE h) {
    auto& m = modules();
    std::lock_guard g(m.lock);
    Module* module = find(m, h);
    if (module == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The program, linked libraries and built-in modules hold no counted references; freeing them
    // succeeds and changes nothing.
    if (module->kind != ModuleKind::Loaded)
        return TRUE;
    // Copied first because erasing the entry destroys module. The library is closed last, so
    // destructors that call back here no longer find an entry whose count reached 0. After two
    // loads refs is 2, and the second free removes the entry.
    void* dl = module->dl;
    if (--module->refs == 0)
        m.by_key.erase(reinterpret_cast<uintptr_t>(h));
    dlclose(dl);
    return TRUE;
}

FARPROC GetProcAddressW(HMODULE h, LPCWSTR name) {
    // A pointer value below 0x10000 is an ordinal, not an address, and must not be read as a
    // string. A null name thus becomes ordinal 0, which is not found.
    auto value = reinterpret_cast<uintptr_t>(name);
    if (value < 0x10000)
        return get_proc(h, nullptr, static_cast<WORD>(value));
    std::string narrow = to_utf8(name);
    return get_proc(h, narrow.c_str(), 0);
}

FARPROC GetProcAddressA(HMODULE h, LPCSTR name) {
    auto value = reinterpret_cast<uintptr_t>(name);
    if (value < 0x10000)
        return get_proc(h, nullptr, static_cast<WORD>(value));
    return get_proc(h, name, 0);
}

// Adds no reference, so the handle is good only as long as someone else keeps the library loaded.
HMODULE GetModuleHandleW(LPCWSTR name) {
    auto& m = modules();
    std::lock_guard g(m.lock);
    if (name == nullptr)
        return as_handle(program_key(m));
    auto parsed = parse_program_name(name);
    if (parsed) {
        program_key(m);
        // Keys grow with each added module, so if several names match, the one added first is
        // returned.
        for (auto& [key, module] : m.by_key)
            if (equal_nocase(module.name, parsed->base))
                return as_handle(key);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileNameW(HMODULE h, LPWSTR buffer, DWORD size) {
    std::optional<std::u16string> path;
    {
        auto& m = modules();
        std::lock_guard g(m.lock);
        path = device_path_of_module(m, h);
    }
    if (!path) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (buffer == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Strictly less, to leave room for the terminator. A path of 12 characters fits a size of 13
    // and returns 12; with a size of 12 it is cut to 11 characters plus the terminator, and 12 is
    // returned with ERROR_INSUFFICIENT_BUFFER.
    if (path->size() < size) {
        std::copy(path->begin(), path->end(), buffer);
        buffer[path->size()] = 0;
        return static_cast<DWORD>(path->size());
    }
    std::copy(path->begin(), path->begin() + (size - 1), buffer);
    buffer[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}

namespace olza {

HMODULE register_builtin_module(std::u16string_view name, std::vector<BuiltinExport> exports) {
    auto& m = modules();
    std::lock_guard g(m.lock);
    for (auto& [key, module] : m.by_key) {
        if (module.kind == ModuleKind::Builtin && equal_nocase(module.name, name)) {
            // Registering a name again replaces its exports but keeps the handle, so handles
            // already given out see the new list.
            module.exports = std::move(exports);
            return as_handle(key);
        }
    }
    Module module;
    module.kind = ModuleKind::Builtin;
    module.name = std::u16string(name);
    module.exports = std::move(exports);
    return as_handle(add(m, std::move(module)));
}

// Asks the loader which object contains the address and returns that object's handle, adding a
// Linked entry the first time a library outside the table is met. Null is returned for an address
// in no loaded object.
HMODULE module_from_address(const void* address) {
    Dl_info info{};
    link_map* owner = nullptr;
    if (address == nullptr ||
        dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 || owner == nullptr)
        return nullptr;
    auto& m = modules();
    std::lock_guard g(m.lock);
    uintptr_t program = program_key(m);
    if (owner == find(m, as_handle(program))->map)
        return as_handle(program);
    for (auto& [key, module] : m.by_key)
        if (module.map == owner && module.kind != ModuleKind::Builtin)
            return as_handle(key);
    Module module;
    module.kind = ModuleKind::Linked;
    // RTLD_NOLOAD only obtains a handle to a library that is already in memory. The reference it
    // takes is kept, since Linked entries are not removed by FreeLibrary.
    module.dl = dlopen(owner->l_name, RTLD_NOW | RTLD_NOLOAD);
    module.map = owner;
    module.host_path = owner->l_name;
    module.name = library_name_of(module.host_path);
    return as_handle(add(m, std::move(module)));
}

// Gives a pointer that can be compared with module_identity_of_address(). It is null for an
// unknown handle, a null handle and built-in modules.
const void* module_identity(HMODULE module) {
    auto& m = modules();
    std::lock_guard g(m.lock);
    Module* found = find(m, module);
    return found ? static_cast<const void*>(found->map) : nullptr;
}

// Asks the loader directly, so it needs no lock and adds no entry to the table, unlike
// module_from_address().
const void* module_identity_of_address(const void* address) {
    Dl_info info{};
    link_map* owner = nullptr;
    if (address == nullptr || dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0)
        return nullptr;
    return owner;
}

} // namespace olza
