#pragma once
// The fixture of the proxy's tests: a fresh device, no serial port configured, the proxy
// unbound and set to load the fakes (tslinkfakeT in place of tslinkT, tslinkfakeA in place
// of tslinkA); afterwards it is unbound again and no fake stays loaded. Screen tests elsewhere
// take the same steps through FakesInUse and link tslink and the fakes.

#include "libs/tslink/tests/fixtures/fake_calls.h"
#include "libs/tslink/tslink.h"
#include "libs/tslink/tslink_testing.h"

#include "platform/kernel/module.h"
#include "platform/core/constants.h"
#include "platform/testkit/device_test.h"
#include "platform/user/dialog/message_box.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tslink_test {

inline constexpr const WCHAR* k_fake_t = u"tslinkfakeT";
inline constexpr const WCHAR* k_fake_a = u"tslinkfakeA";
inline constexpr const WCHAR* k_fake_partial = u"tslinkfakeP";
inline constexpr const WCHAR* k_fake_no_init = u"tslinkfakeI";
inline constexpr const WCHAR* k_fake_empty = u"tslinkfakeE";
inline constexpr const WCHAR* k_missing = u"tslinkfakeMissing";

inline bool is_loaded(const WCHAR* library) {
    return GetModuleHandleW(library) != nullptr;
}

inline void unset_port_variables() {
    unsetenv("OLZA_COM1");
    unsetenv("OLZA_COM2");
}

// A fake as the proxy loaded it; reached without taking a reference of our own.
class Fake {
public:
    explicit Fake(const WCHAR* library) : m_module(GetModuleHandleW(library)) {}

    bool loaded() const { return m_module != nullptr; }

    void reset(FakeResults results) const { fn<FakeResetFn>("tslinkfake_reset")(results); }
    int call_count() const { return fn<FakeCallCountFn>("tslinkfake_call_count")(); }
    FakeCall last_call() const { return fn<FakeLastCallFn>("tslinkfake_last_call")(); }
    int ports_free_at_init() const { return fn<FakePortsFreeFn>("tslinkfake_ports_free_at_init")(); }
    void observe(FakeObserverFn observer) const { fn<FakeObserveFn>("tslinkfake_observe")(observer); }

private:
    template <typename F>
    F fn(const char* name) const {
        FARPROC address = GetProcAddressA(m_module, name);
        if (address == nullptr)
            throw std::runtime_error(std::string("fake control function missing: ") + name);
        return reinterpret_cast<F>(address);
    }

    HMODULE m_module;
};

// Any window will do: the proxy and the fakes only pass it on.
inline HWND some_window() {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x00450010));
}

// The proxy unbound and set to load the fakes while this lives, on any device fixture; at the
// end it is unbound with the default names back, and no fake may stay loaded.
class FakesInUse {
public:
    FakesInUse() {
        unset_port_variables();
        olza_tslink_unload_for_tests();
        use_libraries(k_fake_t, k_fake_a);
    }
    ~FakesInUse() {
        olza_tslink_unload_for_tests();
        olza_tslink_set_library_names_for_tests(nullptr, nullptr);
        unset_port_variables();
        for (const WCHAR* fake : {k_fake_t, k_fake_a, k_fake_partial, k_fake_no_init, k_fake_empty})
            EXPECT_FALSE(is_loaded(fake)) << "a fake stayed loaded after the proxy let it go";
    }
    FakesInUse(const FakesInUse&) = delete;
    FakesInUse& operator=(const FakesInUse&) = delete;

    static void use_libraries(const WCHAR* library_t, const WCHAR* library_a) {
        olza_tslink_set_library_names_for_tests(library_t, library_a);
    }
};

class ProxyTest : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        m_fakes.emplace();
        // The boxes the proxy shows, answered OK.
        olza::message_box_set_hook([this](const olza::MessageBoxRequest& box) {
            m_boxes.push_back(box.caption + u"|" + box.text);
            return IDOK;
        });
    }

    void TearDown() override {
        olza::message_box_set_hook(nullptr);
        m_fakes.reset();
        DeviceTest::TearDown();
    }

    std::vector<std::u16string> m_boxes;

    static void use_libraries(const WCHAR* library_t, const WCHAR* library_a) {
        FakesInUse::use_libraries(library_t, library_a);
    }

private:
    std::optional<FakesInUse> m_fakes;
};

} // namespace tslink_test
