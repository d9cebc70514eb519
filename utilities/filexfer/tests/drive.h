#pragma once
// Driving the utility's screens headless: a combo's choice as the user makes it, a run screen's
// timer let tick until the screen has closed itself, and an edit screen's until it takes input
// again.

#include "utilities/filexfer/filexfer_resource.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/listbox.h"

#include <string>
#include <vector>

namespace olza::filexfer::drive {

inline void Choose(HWND screen, int id, int index) {
    HWND combo = GetDlgItem(screen, id);
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessage(screen, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    testkit::pump();
}

// The list display's lines.
inline std::vector<std::u16string> Lines(HWND view) {
    HWND list = GetDlgItem(view, IDC_VIEW_LINES);
    std::vector<std::u16string> out;
    const int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        WCHAR text[128] = {};
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out.emplace_back(text);
    }
    return out;
}

inline bool Open(HWND window) {
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(window));
    return IsWindow(window) && dialog != nullptr && dialog->ContinueModal();
}

inline void RunToEnd(HWND run) {
    for (int i = 0; i < 200000 && Open(run); ++i)
        testkit::advance(1);
}

// Ticks until the screen is enabled again (its run has ended and the end box was answered).
inline void RunUntilIdle(HWND screen) {
    for (int i = 0; i < 100000 && !IsWindowEnabled(screen); ++i)
        testkit::advance(1);
}

} // namespace olza::filexfer::drive
