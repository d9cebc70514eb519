#pragma once
// Tests of formkit and its message box use this to run dialogs with a fake instrument library
// bound behind the proxy, and to read and set the fake's state.
//
//     FakeInstrument instrument;                 // binds the proxy to the fake (RAII)
//     ... run a dialog ...
//     EXPECT_EQ(instrument.command_holds(), 0);
//
// CMake: link formkit_fake_instrument_access and add_dependencies(<test> formkit_fake_instrument).
// Construct it inside a DeviceTest / ScreenTest (the proxy loads it from the program folder).

#include "libs/formkit/tests/fake_instrument/fake_instrument_exports.h"
#include "libs/tslink/tslink.h"
#include "libs/tslink/tslink_testing.h"

#include "platform/kernel/module.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace formkit_test {

inline constexpr const WCHAR* k_fake_instrument_library = u"formkit_fake_instrument";

class FakeInstrument {
public:
    // Binds the proxy to the fake (both library choices name it, so the port probe does not
    // matter) and calls TSLINKInit with target.
    explicit FakeInstrument(HWND target = nullptr) {
        unsetenv("OLZA_COM1");
        unsetenv("OLZA_COM2");
        olza_tslink_unload_for_tests();
        olza_tslink_set_library_names_for_tests(k_fake_instrument_library, k_fake_instrument_library);
        TSLINKInit(target);
        m_module = GetModuleHandleW(k_fake_instrument_library);
        if (m_module == nullptr)
            throw std::runtime_error("the fake instrument library did not load (is it built?)");
        reset();
    }

    // Unbinds: the proxy frees the fake, and holds taken later do nothing again.
    ~FakeInstrument() {
        olza_tslink_unload_for_tests();
        olza_tslink_set_library_names_for_tests(nullptr, nullptr);
    }

    FakeInstrument(const FakeInstrument&) = delete;
    FakeInstrument& operator=(const FakeInstrument&) = delete;

    void reset() const { fn<void (*)()>("fakeinst_reset")(); }
    int command_holds() const { return fn<int (*)()>("fakeinst_command_holds")(); }
    int keybd_holds() const { return fn<int (*)()>("fakeinst_keybd_holds")(); }
    int process_holds() const { return fn<int (*)()>("fakeinst_process_holds")(); }
    int command_holds_peak() const { return fn<int (*)()>("fakeinst_command_holds_peak")(); }
    int keybd_holds_peak() const { return fn<int (*)()>("fakeinst_keybd_holds_peak")(); }
    int process_holds_peak() const { return fn<int (*)()>("fakeinst_process_holds_peak")(); }
    int unbalanced_releases() const { return fn<int (*)()>("fakeinst_unbalanced_releases")(); }
    int call_count(const char* name) const { return fn<int (*)(const char*)>("fakeinst_call_count")(name); }

    std::vector<FakeInpDialogCall> inp_dialog_calls() const {
        std::vector<FakeInpDialogCall> calls;
        int n = fn<int (*)()>("fakeinst_inp_dialog_calls")();
        auto at = fn<BOOL (*)(int, FakeInpDialogCall*)>("fakeinst_inp_dialog_call");
        for (int i = 0; i < n; ++i) {
            FakeInpDialogCall call{};
            at(i, &call);
            calls.push_back(call);
        }
        return calls;
    }
    bool inp_dialog_registered(HWND wnd) const {
        return fn<BOOL (*)(HWND)>("fakeinst_inp_dialog_registered")(wnd) != FALSE;
    }

    // What TSLINKHwnd answers from now on.
    void set_hwnd(HWND wnd) const { fn<void (*)(HWND)>("fakeinst_set_hwnd")(wnd); }
    HWND init_target() const { return fn<HWND (*)()>("fakeinst_init_target")(); }

private:
    template <typename F>
    F fn(const char* name) const {
        FARPROC address = GetProcAddressA(m_module, name);
        if (address == nullptr)
            throw std::runtime_error(std::string("fake instrument control function missing: ") + name);
        return reinterpret_cast<F>(address);
    }

    HMODULE m_module = nullptr;
};

} // namespace formkit_test
