/*
 * Binds the fake library behind the proxy while the object lives and gives a test typed access to
 * it. The constructor unloads what was bound, sets the fake's name, makes the proxy load it and
 * only then takes its module handle. Later calls look up an exported function by name through that
 * handle and copy the results out. The binding is process-wide, so only one object should exist at
 * a time.
 */
#pragma once
// The fake instrument of the stakeout tests, bound behind the proxy for the life of the object:
// set what it reads, read back what it was told and what the overlay holds.
//
//     StakeInstrument instrument;           // inside a DeviceTest / ScreenTest
//     instrument.Set("mode11", 1);          // least angle step 5"
//     instrument.Calls("RotateAngle");      // {"RotateAngle 1200 -1"}
//
// CMake: add_dependencies(<test> stake_fake_instrument).

#include "libs/tslink/tslink.h"
#include "libs/tslink/tslink_testing.h"
#include "platform/kernel/module.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace olza::stake {

struct OverlaySeen {
    int kind = 0, id = 0;
    double ha = 0, va = 0, dist = 0;
    std::u16string label;
};

class StakeInstrument {
public:
    StakeInstrument() {
        unsetenv("OLZA_COM1");
        unsetenv("OLZA_COM2");
        // A library that is already bound has to go before the names change, or the proxy would
        // keep using it.
        olza_tslink_unload_for_tests();
        olza_tslink_set_library_names_for_tests(u"stake_fake_instrument", u"stake_fake_instrument");
        // This first call through the proxy loads the library; GetModuleHandleW finds only a
        // module that is already loaded.
        TSLINKInit(nullptr);
        m_module = GetModuleHandleW(u"stake_fake_instrument");
        if (m_module == nullptr)
            throw std::runtime_error("the fake instrument library did not load (is it built?)");
        // Values and log are static in the library and could outlast an earlier object, so each
        // new one starts by clearing them.
        fn<void (*)()>("stakeinst_reset")();
    }
    ~StakeInstrument() {
        olza_tslink_unload_for_tests();
        olza_tslink_set_library_names_for_tests(nullptr, nullptr);
    }
    // A copy would unload the library when it dies, while the first object still uses its handle.
    StakeInstrument(const StakeInstrument&) = delete;
    StakeInstrument& operator=(const StakeInstrument&) = delete;

    void Set(const char* key, double v) const { fn<void (*)(const char*, double)>("stakeinst_set")(key, v); }
    std::vector<std::string> Calls(const std::string& prefix = "") const {
        std::vector<std::string> out;
        const int n = fn<int (*)()>("stakeinst_log_count")();
        for (int i = 0; i < n; ++i) {
            char line[200] = {};
            fn<int (*)(int, char*, int)>("stakeinst_log_line")(i, line, sizeof line);
            // Matches at the start of the line only: "RotateAngle" finds "RotateAngle 1200 -1" but
            // not "SetRotateAngle 0 0". The default empty prefix matches every line.
            if (std::string(line).rfind(prefix, 0) == 0)
                out.emplace_back(line);
        }
        return out;
    }
    std::vector<OverlaySeen> Overlay() const {
        std::vector<OverlaySeen> out;
        const int n = fn<int (*)()>("stakeinst_overlay_count")();
        for (int i = 0; i < n; ++i) {
            OverlaySeen o;
            WCHAR label[64] = {};
            fn<int (*)(int, int*, int*, double*, double*, double*, WCHAR*)>("stakeinst_overlay")(
                i, &o.kind, &o.id, &o.ha, &o.va, &o.dist, label);
            o.label = label;
            out.push_back(o);
        }
        return out;
    }
    void Pick(const std::vector<int>& overlayIndexes) const {
        fn<void (*)(int, const int*)>("stakeinst_pick")(static_cast<int>(overlayIndexes.size()),
                                                         overlayIndexes.data());
    }

private:
    // The cast is not checked, so F must repeat the exported function's signature exactly. A name
    // that is not exported throws instead of giving a null call.
    template <typename F>
    F fn(const char* name) const {
        FARPROC address = GetProcAddressA(m_module, name);
        if (address == nullptr)
            throw std::runtime_error(std::string("fake instrument function missing: ") + name);
        return reinterpret_cast<F>(address);
    }
    HMODULE m_module = nullptr;
};

} // namespace olza::stake
