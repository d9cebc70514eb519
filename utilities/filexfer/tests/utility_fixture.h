#pragma once
// The utility loaded as the main program loads it ("FILEXFER.DLL"), a host window, a fresh
// store and settings; its items run through UtlMain with a script driving the screen.

#include "common/program_contract.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/kernel/module.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace olza::filexfer {

using formkit::screen_test::next_screen;

class Utility : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        SetIntJkn(u"ZhyChk", 0);
        SetIntJkn(u"ZhyHoho", 0); // cut off: read as the library loads
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = u"UtilityTestHost";
        RegisterClass(&wc);
        m_host = CreateWindowEx(0, u"UtilityTestHost", u"host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
        m_module = LoadLibrary(u"FILEXFER.DLL");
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
    std::filesystem::path Host(std::u16string_view name) const {
        std::string n;
        for (char16_t c : name)
            n.push_back(static_cast<char>(c));
        return root() / n;
    }

    HWND m_host = nullptr;
    HMODULE m_module = nullptr;
    UtlMainFn m_main = nullptr;
};

} // namespace olza::filexfer
