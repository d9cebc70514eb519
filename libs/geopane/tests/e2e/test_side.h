#pragma once
// What the map end-to-end tests share: the stand-in's settings, and serving the program while
// the instrument measures.

#include "outside/linkhost/delivery_wait.h"
#include "shell/tests/e2e/instrument_fixture.h"

#include <chrono>
#include <functional>
#include <initializer_list>
#include <utility>

namespace geopane::testing {

inline void write_probe_settings(const char16_t* key_path,
                                 std::initializer_list<std::pair<const char16_t*, DWORD>> values) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, key_path, 0, nullptr, 0, 0, nullptr, &key, &disposition);
    for (const auto& [name, value] : values)
        RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

// Serves the program while the instrument measures: the manual clock moves in steps of 50 ms,
// each once what the instrument sent has been delivered; false after the limit.
inline bool serve_probe(const std::function<bool()>& done, std::chrono::minutes limit) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    for (;;) {
        olza::mfc_pump_until_idle();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > give_up)
            return false;
        ::linkhost::wait_delivered(olza::shell::test::g_instrument);
        olza::mfc_pump_until_idle();
        olza::clock_advance(50);
    }
}

} // namespace geopane::testing
