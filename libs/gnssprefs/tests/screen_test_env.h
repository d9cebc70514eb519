#pragma once
// Headless tests of the screens: a fresh device and screen, the settings store initialised, a
// stand-in instrument library that keeps the reports hold, and a file chooser the test answers.
// Screens are driven from inside their modal loops (on_next_modal), message boxes likewise.

#include "libs/formkit/formkit_resource.h"
#include "libs/gnssprefs/bluetooth_manager.h"
#include "libs/gnssprefs/conditions.h"
#include "libs/gnssprefs/gnssprefs.h"
#include "libs/gnssprefs/gnssprefs_resource.h"
#include "libs/gnssprefs/tel_file_chooser.h"
#include "libs/gnssprefs/tests/gnssprefs_test_env.h"
#include "libs/tslink/tslink.h"
#include "libs/tslink/tslink_testing.h"
#include "platform/core/constants.h"
#include "platform/core/utf.h"
#include "platform/device/standins.h"
#include "platform/kernel/module.h"
#include "platform/kernel/process.h"
#include "platform/mfc/dialog.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/listbox.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace olza::gnssprefs::test {

using testkit::on_next_modal;
using testkit::press;
using testkit::pump;
using testkit::tap;
using testkit::tap_at;
using testkit::text_of;
using testkit::type;

// What a script leaves open is ended with this result.
inline constexpr int kLeftOpen = -77;

inline void end_if_open(HWND window) {
    if (!IsWindow(window))
        return;
    if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(window));
        dialog && dialog->ContinueModal())
        dialog->EndDialog(kLeftOpen);
}

// Calls an export that opens a screen; script drives the screen from inside its loop.
inline int with_screen(const std::function<int()>& call, std::function<void(HWND)> script) {
    on_next_modal([script = std::move(script)](HWND screen) {
        script(screen);
        end_if_open(screen);
    });
    return call();
}

// Calls an export that must not open a screen; a screen it opens anyway fails and is closed.
inline int without_screen(const std::function<int()>& call) {
    bool opened = false;
    on_next_modal([&opened](HWND screen) {
        opened = true;
        end_if_open(screen);
    });
    int result = call();
    EXPECT_FALSE(opened) << "a screen was shown";
    testkit::forget_pending_answers();
    return result;
}

struct Box {
    std::u16string text; // without line feeds: the box breaks long lines itself
    std::u16string caption;
};

inline std::u16string without_line_feeds(std::u16string text) {
    std::erase(text, u'\n');
    return text;
}

// The next message box is answered with the button (IDC_TMB_*), after noting what it said.
inline void answer_box(int button, Box* seen = nullptr) {
    on_next_modal([button, seen](HWND box) {
        if (seen)
            *seen = {without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT))), text_of(box)};
        tap(GetDlgItem(box, button));
        end_if_open(box);
    });
}

inline HWND item(HWND dialog, int id) {
    return GetDlgItem(dialog, id);
}

inline void focus(HWND control) {
    SendMessage(GetParent(control), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    pump();
}

// Replaces a field's text as the user does, and leaves it with Tab.
inline void enter_text(HWND field, std::u16string_view text) {
    focus(field);
    press(VK_BACK);
    type(text);
    press(VK_TAB);
}

inline bool checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// Taps a point given in a window's client coordinates.
inline void tap_client(HWND window, POINT point) {
    ClientToScreen(window, &point);
    tap_at(point.x, point.y);
}

// The caption's OK button, left of its close button.
inline void tap_caption_ok(HWND dialog) {
    RECT r{};
    GetWindowRect(dialog, &r);
    int frame = GetSystemMetrics(SM_CXDLGFRAME);
    int caption = GetSystemMetrics(SM_CYCAPTION);
    bool close = (GetWindowLong(dialog, GWL_STYLE) & WS_SYSMENU) != 0;
    tap_at(r.right - frame - caption * (close ? 3 : 1) / 2, r.top + frame + caption / 2);
}

inline void tap_list_item(HWND list, int index) {
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    tap_client(list, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

inline std::vector<std::u16string> list_items(HWND list) {
    std::vector<std::u16string> items;
    for (int i = 0, n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)); i < n; ++i) {
        WCHAR text[260] = {};
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
    }
    return items;
}

// Phone book rows as "name,number" with "*" in front of the ticked one.
inline std::vector<std::u16string> rows_of(HWND list_view) {
    std::vector<std::u16string> rows;
    for (int row = 0, n = static_cast<int>(SendMessage(list_view, LVM_GETITEMCOUNT, 0, 0)); row < n; ++row) {
        std::u16string texts[2];
        for (int column = 0; column < 2; ++column) {
            WCHAR buffer[260] = {};
            LVITEMW lv{};
            lv.iSubItem = column;
            lv.pszText = buffer;
            lv.cchTextMax = 260;
            SendMessage(list_view, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&lv));
            texts[column] = buffer;
        }
        auto state = static_cast<UINT>(
            SendMessage(list_view, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK));
        rows.push_back(((state >> 12) == 2 ? u"*" : u"") + texts[0] + u"," + texts[1]);
    }
    return rows;
}

inline RECT row_rect(HWND list_view, int row, int part) {
    RECT r{};
    r.left = part;
    SendMessage(list_view, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    return r;
}

// A tap on the row's label, and on its check box (the state image left of the icon).
inline void tap_row(HWND list_view, int row) {
    RECT r = row_rect(list_view, row, LVIR_LABEL);
    tap_client(list_view, POINT{r.left + 4, (r.top + r.bottom) / 2});
}

inline void tap_tick(HWND list_view, int row) {
    RECT r = row_rect(list_view, row, LVIR_ICON);
    tap_client(list_view, POINT{r.left - 8, (r.top + r.bottom) / 2});
}

// A tap on the middle of a column's head as far as it is in view (above the first row, away
// from the dividers that resize the columns).
inline void tap_header(HWND list_view, int column) {
    int left = 0;
    for (int c = 0; c < column; ++c)
        left += static_cast<int>(SendMessage(list_view, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0));
    int right =
        left + static_cast<int>(SendMessage(list_view, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
    RECT client{};
    GetClientRect(list_view, &client);
    RECT first = row_rect(list_view, 0, LVIR_BOUNDS);
    tap_client(list_view, POINT{(left + std::min<int>(right, client.right)) / 2, first.top / 2});
}

class GnssScreenTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        init_settings(root());
        device_requests_reset_for_tests();
        process_logs_reset_for_tests();
        set_tel_file_chooser([this](bool save, std::u16string& folder, std::u16string& name) {
            m_chooser_calls.push_back({save, folder, name});
            if (!m_chooser_answer)
                return false;
            folder = m_chooser_answer->folder;
            name = m_chooser_answer->name;
            return true;
        });
        olza_tslink_set_library_names_for_tests(kFakeLink, kFakeLink);
        ASSERT_EQ(TSLINKInit(nullptr), 0);
        m_link = GetModuleHandle(kFakeLink);
        ASSERT_NE(m_link, nullptr);
    }

    void TearDown() override {
        set_tel_file_chooser({});
        set_window_image_lookup({});
        device_register_standins();
        olza_tslink_unload_for_tests();
        olza_tslink_set_library_names_for_tests(nullptr, nullptr);
        jkn::reset_phone_book();
        ScreenTest::TearDown();
    }

    int report_holds() const { return link_fn("fakelink_report_holds")(); }
    int process_enable_calls() const { return link_fn("fakelink_process_enable_calls")(); }

    struct ChooserCall {
        bool save;
        std::u16string folder;
        std::u16string name;
    };
    struct ChooserAnswer {
        std::u16string folder;
        std::u16string name;
    };
    std::vector<ChooserCall> m_chooser_calls;
    std::optional<ChooserAnswer> m_chooser_answer; // nullopt: the user cancels

private:
    static constexpr const WCHAR* kFakeLink = u"gnssprefs_fake_link";

    using Counter = int (*)();
    Counter link_fn(const char* name) const {
        return reinterpret_cast<Counter>(GetProcAddressA(m_link, name));
    }

    HMODULE m_link = nullptr;
};

} // namespace olza::gnssprefs::test
