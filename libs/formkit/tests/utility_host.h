#pragma once
// A utility library loaded as the main program loads it (by its module name) beside a host
// window, with fresh settings; its items run through UtlMain with a script driving the screen.
// Shared by the utilities' screen tests; each prepares what its library reads as it loads.

#include "common/program_contract.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/prefstore/prefstore.h"
#include "platform/kernel/module.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace olza::formkit::screen_test {

class UtilityHostTest : public testkit::ScreenTest {
protected:
    explicit UtilityHostTest(const char16_t* module) : m_name(module) {}

    // What the library reads as it loads (stores, settings), after the settings are fresh.
    virtual void BeforeLoad() {}

    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        BeforeLoad();
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = u"UtilityTestHost";
        RegisterClass(&wc);
        m_host = CreateWindowEx(0, u"UtilityTestHost", u"host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
        m_module = LoadLibrary(m_name);
        ASSERT_NE(m_module, nullptr);
        m_main = reinterpret_cast<UtlMainFn>(GetProcAddress(m_module, u"UtlMain"));
        ASSERT_NE(m_main, nullptr);
    }
    void TearDown() override {
        if (m_module)
            FreeLibrary(m_module);
        DestroyWindow(m_host);
        ScreenTest::TearDown();
    }
    int Run(int item) { return m_main(m_host, item); }
    // Runs the item with the script driving its screen.
    void RunWith(int item, std::function<void(HWND)> script) {
        next_screen(std::move(script));
        EXPECT_EQ(Run(item), 0);
    }

    HWND m_host = nullptr;
    HMODULE m_module = nullptr;
    UtlMainFn m_main = nullptr;

private:
    const char16_t* m_name;
};

} // namespace olza::formkit::screen_test
