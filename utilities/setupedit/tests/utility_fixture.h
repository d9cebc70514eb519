#pragma once
// The settings utility loaded as the main program loads it ("SETUPEDIT.DLL"), a host window and
// fresh settings; its items run through UtlMain with a script driving the screen.

#include "common/program_contract.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/prefstore/prefstore.h"
#include "platform/kernel/module.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace olza::setupedit {

using formkit::screen_test::next_screen;

class Utility : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The data root, where the GNSS settings file and the geoid files live.
        std::filesystem::create_directories(root() / "Disk" / "olzadata");
        JKJknInit();
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = u"SetupeditTestHost";
        RegisterClass(&wc);
        m_host = CreateWindowEx(0, u"SetupeditTestHost", u"host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
        m_module = LoadLibrary(u"SETUPEDIT.DLL");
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
    static std::u16string Text(const char16_t* key) {
        WCHAR text[261] = {};
        GetStrJkn(key, text);
        return text;
    }

    HWND m_host = nullptr;
    HMODULE m_module = nullptr;
    UtlMainFn m_main = nullptr;
};

// A selector's choice as the user makes it.
inline void Choose(HWND screen, int id, int index) {
    HWND combo = GetDlgItem(screen, id);
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessage(screen, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    testkit::pump();
}

inline int Selected(HWND screen, int id) {
    return static_cast<int>(SendMessage(GetDlgItem(screen, id), CB_GETCURSEL, 0, 0));
}

inline bool Visible(HWND screen, int id) {
    return IsWindowVisible(GetDlgItem(screen, id)) != FALSE;
}

} // namespace olza::setupedit
