#pragma once
// The settings utility loaded as the main program loads it ("SETUPEDIT.DLL"), a host window and
// fresh settings; its items run through UtlMain with a script driving the screen.

#include "common/program_contract.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/formkit/tests/utility_host.h"
#include "libs/prefstore/prefstore.h"
#include "platform/kernel/module.h"
#include "platform/mfc/dialog.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace olza::setupedit {

using formkit::screen_test::next_screen;

class Utility : public formkit::screen_test::UtilityHostTest {
protected:
    Utility() : UtilityHostTest(u"SETUPEDIT.DLL") {}
    // The data root, where the GNSS settings file and the geoid files live.
    void BeforeLoad() override { std::filesystem::create_directories(root() / "Disk" / "olzadata"); }
    static std::u16string Text(const char16_t* key) {
        WCHAR text[261] = {};
        GetStrJkn(key, text);
        return text;
    }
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

// Whether a screen is still up in its modal loop.
inline bool StillOpen(HWND screen) {
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(screen));
    return IsWindow(screen) && dialog != nullptr && dialog->ContinueModal();
}

// Taps the middle of a tab control's tab.
inline void TapTab(HWND screen, int id, int tab) {
    RECT r{};
    HWND tabs = GetDlgItem(screen, id);
    SendMessage(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&r));
    formkit::screen_test::tap_client(tabs, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

} // namespace olza::setupedit
