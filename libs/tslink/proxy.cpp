#include "libs/tslink/proxy.h"

#include "libs/tslink/port_probe.h"
#include "libs/tslink/tslink.h"
#include "libs/tslink/tslink_testing.h"

#include "platform/user/dialog/message_box.h"

#include <string>

namespace olza::tslink {
namespace {

// Failure of TSLINKInit, as the instrument library answers for a call it cannot serve.
constexpr int k_init_failed = -1;

// Trivially destructible, so that a call that comes in during process exit, after the exit
// routine has run, still finds a valid (unbound) state.
struct ProxyState {
    HMODULE module = nullptr;
    FARPROC entries[k_entry_count] = {};
    const WCHAR* library_t = u"tslinkT.dll";
    const WCHAR* library_a = u"tslinkA.dll";
};

constinit ProxyState g_state;

void clear_entries() {
    for (FARPROC& e : g_state.entries)
        e = nullptr;
}

// The exit routine: a library still bound when the process ends (or the proxy is unloaded) is
// freed.
struct ExitRoutine {
    ExitRoutine() = default;
    ExitRoutine(const ExitRoutine&) = delete;
    ExitRoutine& operator=(const ExitRoutine&) = delete;
    ~ExitRoutine() { unload(); }
};
[[maybe_unused]] ExitRoutine g_exit_routine;

// Both ports open chose the second library; when it is missing the instrument never connects.
// A port set to another device (the GNSS receiver on both) is the likely cause: the surveyor is
// told which library is missing and why it was chosen.
void say_second_library_missing(HWND target, const WCHAR* name) {
    const std::u16string text = u"機器ライブラリ " + std::u16string(name) +
                                u" を読み込めないため、機器と接続できません。\n"
                                u"（COM1とCOM2がどちらも開けるときに使うライブラリです。GNSS受信機などのポー"
                                u"トの設定を確認してください。）";
    MessageBox(target, text.c_str(), u"エラー", MB_OK | MB_ICONSTOP);
}

} // namespace

void unload() {
    // Entries go first: none may point into a library that is no longer loaded.
    clear_entries();
    HMODULE module = g_state.module;
    g_state.module = nullptr;
    if (module != nullptr)
        FreeLibrary(module);
}

bool bound() {
    return g_state.module != nullptr;
}

FARPROC entry_address(Slot slot) {
    return g_state.entries[static_cast<size_t>(slot)];
}

int bind_and_init(HWND target) {
    unload();

    // The second library serves collectors on which both serial ports are free.
    const bool both = both_ports_open();
    const WCHAR* name = both ? g_state.library_a : g_state.library_t;
    HMODULE module = LoadLibraryW(name);
    if (module == nullptr) {
        if (both)
            say_second_library_missing(target, name);
        return k_init_failed;
    }

    size_t found = 0;
    for (size_t i = 0; i < k_entry_count; ++i) {
        g_state.entries[i] = GetProcAddressW(module, k_entry_names[i]);
        if (g_state.entries[i] != nullptr)
            ++found;
    }
    if (found == 0) {
        // Not an instrument library: stay unbound rather than hold a library nobody can use.
        FreeLibrary(module);
        return k_init_failed;
    }
    // Bound before the library's own TSLINKInit runs: its screens already call back through
    // the proxy (TSLINKSetInpDialog) while it opens.
    g_state.module = module;

    auto init = entry<decltype(&TSLINKInit)>(Slot::Init);
    return init != nullptr ? init(target) : k_init_failed;
}

} // namespace olza::tslink

extern "C" void olza_tslink_set_library_names_for_tests(const WCHAR* library_t, const WCHAR* library_a) {
    olza::tslink::g_state.library_t = library_t != nullptr ? library_t : u"tslinkT.dll";
    olza::tslink::g_state.library_a = library_a != nullptr ? library_a : u"tslinkA.dll";
}

extern "C" void olza_tslink_unload_for_tests(void) {
    olza::tslink::unload();
}
