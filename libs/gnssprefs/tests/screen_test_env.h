#pragma once
// Headless tests of the screens: a fresh device and screen, the settings store initialised, a
// stand-in instrument library that keeps the reports hold, and a file chooser the test answers.
// Screens are driven from inside their modal loops (on_next_modal), message boxes likewise.

#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/gnssprefs/bluetooth_manager.h"
#include "libs/gnssprefs/conditions.h"
#include "libs/gnssprefs/gnssprefs.h"
#include "libs/gnssprefs/gnssprefs_resource.h"
#include "libs/gnssprefs/tel_file_chooser.h"
#include "libs/gnssprefs/tests/gnssprefs_test_env.h"
#include "libs/tslink/tslink.h"
#include "libs/tslink/tslink_testing.h"
#include "platform/core/utf.h"
#include "platform/device/standins.h"
#include "platform/kernel/module.h"
#include "platform/kernel/process.h"
#include "platform/user/controls/listbox.h"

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

// The screen-driving helpers shared with the other screen tests.
using namespace formkit::screen_test;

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
        auto state = static_cast<UINT>(
            SendMessage(list_view, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK));
        rows.push_back(((state >> 12) == 2 ? u"*" : u"") + cell(list_view, row, 0) + u"," +
                       cell(list_view, row, 1));
    }
    return rows;
}

inline RECT row_rect(HWND list_view, int row, int part) {
    RECT r{};
    r.left = part;
    SendMessage(list_view, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    return r;
}

// A tap on the row's check box (the state image left of the icon).
inline void tap_tick(HWND list_view, int row) {
    RECT r = row_rect(list_view, row, LVIR_ICON);
    tap_client(list_view, POINT{r.left - 8, (r.top + r.bottom) / 2});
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
