// The connection port screens: when GpsPortGet asks, the device list, the choices stored, and
// the Bluetooth manager started from the screen.

#include "libs/gnssprefs/port_choice.h"
#include "libs/gnssprefs/tests/screen_test_env.h"
#include "platform/files/file_ops.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/process.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/wait.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace olza::gnssprefs::test {
namespace {

class PortScreen : public GnssScreenTest {
protected:
    static int port_get(std::u16string* address) {
        WCHAR buffer[260] = u"untouched";
        int port = GpsPortGet(buffer);
        *address = buffer;
        return port;
    }

    // A manager window as the device's control-panel host would show it.
    HWND open_manager_window() {
        m_manager = CreateWindowEx(0, u"Static", u"Bluetooth Manager", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200,
                                   nullptr, nullptr, nullptr, nullptr);
        set_window_image_lookup([this](HWND window) {
            return window == m_manager ? u"\\WINDOWS\\CTLPNL.EXE" : u"\\Disk\\Program Files\\olza\\olza.exe";
        });
        return m_manager;
    }

    HWND m_manager = nullptr;
};

TEST_F(PortScreen, GpsPortGetAsksOnlyWhenItMust) {
    pair(u"modem", u"AA:BB", u"Rover");
    // The stored setting as its three values: a table of settings holding strings makes gcc 12 at -O3
    // warn of an uninitialised string where there is none.
    struct Case {
        const char* what;
        int storedPort;
        const char16_t* storedAddress;
        int storedAsk;
        bool asks;
        int port;
        std::u16string address;
    } cases[] = {
        {"9-pin cable, not asked for", 2, u"", 0, false, 2, u""},
        {"paired device, not asked for", 4, u"AA:BB", 0, false, 4, u"AA:BB"},
        {"asked for every time: cancelled", 2, u"", 1, true, 0, u""},
        {"none chosen: cancelled", 0, u"", 0, true, 0, u""},
        {"device no longer paired: cancelled", 4, u"CC:DD", 0, true, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PortSetting stored{c.storedPort, c.storedAddress, c.storedAsk};
        store_port_setting(stored);
        std::u16string address;
        auto call = [&address] { return port_get(&address); };
        int port = c.asks ? with_screen(call,
                                        [](HWND screen) {
                                            EXPECT_EQ(text_of(screen), u"接続開始");
                                            press(VK_ESCAPE);
                                        })
                          : without_screen(call);
        EXPECT_EQ(port, c.port);
        EXPECT_EQ(address, c.address);
        EXPECT_EQ(load_port_setting(), stored); // nothing stored
    }
}

TEST_F(PortScreen, StartScreenListsDevicesByNameAndStoresTheChoice) {
    pair(u"modem", u"AA:BB", u"Rover(12)");
    pair(u"OBEX", u"CC:DD:EE:FF:00:11:22:33:44", u"Base");
    store_port_setting({4, u"AA:BB", 1});
    std::u16string address;
    int port = with_screen(
        [&address] { return port_get(&address); },
        [](HWND screen) {
            HWND devices = item(screen, IDC_BT_DEVICES);
            EXPECT_EQ(list_items(devices), (std::vector<std::u16string>{u"Rover", u"Base"}));
            EXPECT_EQ(SendMessage(devices, LB_GETCURSEL, 0, 0), 0);
            EXPECT_TRUE(checked(screen, IDC_USE_BLUETOOTH) && checked(screen, IDC_ASK_EVERY_TIME));
            EXPECT_EQ(list_items(item(screen, IDC_CABLES)),
                      (std::vector<std::u16string>{u"LEMOコネクタケーブル", u"9Pinコネクタケーブル"}));
            tap_list_item(item(screen, IDC_CABLES), 0);
            EXPECT_TRUE(checked(screen, IDC_USE_CABLE) && !checked(screen, IDC_USE_BLUETOOTH));
            tap_list_item(devices, 1);
            EXPECT_TRUE(checked(screen, IDC_USE_BLUETOOTH));
            tap(item(screen, IDC_ASK_EVERY_TIME));
            tap(item(screen, IDOK));
        });
    EXPECT_EQ(port, 4);
    EXPECT_EQ(address, u"CC:DD:EE:FF:00:11:22"); // a stored address holds 20 characters
    EXPECT_EQ(load_port_setting(), (PortSetting{4, u"CC:DD:EE:FF:00:11:22", 0}));
}

TEST_F(PortScreen, WithoutPairedDevicesOnlyACableCanBeChosen) {
    store_port_setting({4, u"AA:BB", 1});
    int result = with_screen(GpsPortSet, [](HWND screen) {
        EXPECT_EQ(text_of(screen), u"接続ポート設定");
        // The port choice and nothing else.
        std::vector<int> controls;
        for (HWND c = GetWindow(screen, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
            controls.push_back(GetDlgCtrlID(c));
        EXPECT_EQ(controls, (std::vector<int>{IDC_USE_BLUETOOTH, IDC_BT_DEVICES, IDC_BT_SETTINGS,
                                              IDC_USE_CABLE, IDC_CABLES, IDC_ASK_EVERY_TIME}));
        EXPECT_TRUE(checked(screen, IDC_USE_CABLE));
        EXPECT_FALSE(IsWindowEnabled(item(screen, IDC_USE_BLUETOOTH)));
        EXPECT_FALSE(IsWindowEnabled(item(screen, IDC_BT_DEVICES)));
        EXPECT_EQ(SendMessage(item(screen, IDC_CABLES), LB_GETCURSEL, 0, 0), LB_ERR);
        tap_caption_ok(screen); // no cable chosen: nothing happens
        EXPECT_TRUE(IsWindowVisible(screen));
        tap_list_item(item(screen, IDC_CABLES), 1);
        testkit::save_screenshot("gnssprefs_port_settings");
        tap_caption_ok(screen);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(load_port_setting(), (PortSetting{2, u"", 1}));
}

// A choice the settings file refuses is not taken as made: the write error is shown, the screen
// stays with the choice, and a second OK stores it. The start screen of a connection then gives
// the choice, not the port stored before.
TEST_F(PortScreen, ARefusedChoiceKeepsTheScreenOpen) {
    pair(u"modem", u"AA:BB", u"Rover");
    struct Case {
        const char* what;
        std::function<int()> open;
        int confirmed; // GpsPortSet's 0, or the port GpsPortGet gives
    } cases[] = {
        {"port settings", [] { return GpsPortSet(); }, 0},
        {"start of a connection",
         [] {
             std::u16string address;
             return port_get(&address);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store_port_setting({4, u"AA:BB", 1});
        int result = with_screen(c.open, [](HWND screen) {
            tap_list_item(item(screen, IDC_CABLES), 1);
            tap(item(screen, IDC_ASK_EVERY_TIME));
            file_ops::inject({FileOp::write, 1, ENOSPC, 0});
            Box box;
            answer_box(IDC_TMB_OK, &box);
            SendMessage(screen, WM_COMMAND, IDOK, 0);
            file_ops::reset();
            EXPECT_EQ(box.caption, u"書き込みエラー");
            EXPECT_TRUE(IsWindowVisible(screen)) << "the refused choice was taken as made";
            EXPECT_TRUE(checked(screen, IDC_USE_CABLE));
            EXPECT_NE(load_port_setting(), (PortSetting{2, u"", 0}));
            SendMessage(screen, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(result, c.confirmed);
        EXPECT_EQ(load_port_setting(), (PortSetting{2, u"", 0}));
    }
}

TEST_F(PortScreen, DevicePairedInTheManagerIsListedOnceItCloses) {
    int holds_while_open = -1;
    register_process_standin(u"\\Windows\\ctlpnl.exe", [&](std::u16string) {
        holds_while_open = report_holds();
        pair(u"modem", u"CC:DD", u"New(1)");
        // The user closes the manager later; the screen's wait has to dispatch that.
        PostMessage(open_manager_window(), WM_CLOSE, 0, 0);
        return DWORD{0};
    });
    store_port_setting({2, u"", 0});
    int result = with_screen(GpsPortSet, [&](HWND screen) {
        EXPECT_TRUE(list_items(item(screen, IDC_BT_DEVICES)).empty());
        tap(item(screen, IDC_BT_SETTINGS));
        EXPECT_FALSE(IsWindow(m_manager));
        EXPECT_EQ(list_items(item(screen, IDC_BT_DEVICES)), std::vector<std::u16string>{u"New"});
        EXPECT_TRUE(IsWindowEnabled(item(screen, IDC_USE_BLUETOOTH)));
        EXPECT_TRUE(IsWindowEnabled(screen));
        press(VK_ESCAPE);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(holds_while_open, 1);
    EXPECT_EQ(report_holds(), 0);
    std::vector<ProcessStandinCall> calls = process_standin_log();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].command_line, u" \\Windows\\bthpnl.cpl,0");
}

// Stands for a manager that shows its window only once the screen dispatches again, and that
// the user closes after pairing a receiver, once the screen has found the window and waits for
// its end.
struct LateManager {
    static inline std::function<void(HWND helper)> appear;
    static inline std::function<void()> close;
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == WM_APP) {
            appear(window);
            return 0;
        }
        if (message == WM_APP + 1) {
            close();
            DestroyWindow(window);
            return 0;
        }
        return DefWindowProc(window, message, wparam, lparam);
    }
};

TEST_F(PortScreen, ManagerThatShowsItsWindowLateIsWaitedFor) {
    WNDCLASS window_class{};
    window_class.lpfnWndProc = LateManager::proc;
    window_class.lpszClassName = u"LateManagerTest";
    RegisterClass(&window_class);
    LateManager::appear = [&](HWND helper) {
        HWND manager = open_manager_window();
        // The screen looks at the window once when it appears and again in its wait for the end:
        // the user closes it from that second look on.
        auto looks = std::make_shared<int>(0);
        set_window_image_lookup([manager, helper, looks](HWND window) -> std::u16string {
            if (window != manager)
                return u"\\Disk\\Program Files\\olza\\olza.exe";
            if (++*looks == 2)
                PostMessage(helper, WM_APP + 1, 0, 0);
            return u"\\WINDOWS\\CTLPNL.EXE";
        });
    };
    LateManager::close = [&] {
        pair(u"modem", u"CC:DD", u"Late(1)");
        DestroyWindow(m_manager);
    };
    register_process_standin(u"\\Windows\\ctlpnl.exe", [&](std::u16string) {
        HWND helper = CreateWindowEx(0, u"LateManagerTest", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                     nullptr, nullptr);
        EXPECT_NE(helper, nullptr);
        PostMessage(helper, WM_APP, 0, 0);
        return DWORD{0};
    });
    store_port_setting({2, u"", 0});
    with_screen(GpsPortSet, [&](HWND screen) {
        tap(item(screen, IDC_BT_SETTINGS));
        EXPECT_FALSE(IsWindow(m_manager));
        EXPECT_EQ(list_items(item(screen, IDC_BT_DEVICES)), std::vector<std::u16string>{u"Late"});
        EXPECT_TRUE(IsWindowEnabled(screen));
        press(VK_ESCAPE);
    });
    LateManager::appear = nullptr;
    LateManager::close = nullptr;
}

TEST_F(PortScreen, WaitForAManagerThatStaysOpenHasAnEnd) {
    HWND manager = open_manager_window();
    std::atomic<bool> done{false};
    std::atomic<HWND> screen_window{nullptr};
    // Time passes while the screen waits for the manager (its window disabled, its thread blocked
    // in the wait): a minute at each look, until the wait has ended (30 s of real time at most).
    const DWORD waiting_thread = GetCurrentThreadId();
    std::thread clock([&] {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done && std::chrono::steady_clock::now() < give_up) {
            HWND screen = screen_window.load();
            if (screen != nullptr && !IsWindowEnabled(screen) && thread_is_waiting(waiting_thread))
                clock_advance(60 * 1000);
            else
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    uint64_t before = clock_now_ms();
    with_screen(GpsPortSet, [&](HWND screen) {
        screen_window = screen;
        tap(item(screen, IDC_BT_SETTINGS));
        done = true;
        EXPECT_TRUE(IsWindowEnabled(screen));
        press(VK_ESCAPE);
    });
    done = true;
    clock.join();
    EXPECT_GE(clock_now_ms() - before, kManagerWaitLimitMs);
    EXPECT_TRUE(process_standin_log().empty()); // an open manager is not started again
    EXPECT_EQ(report_holds(), 0);
    DestroyWindow(manager);
}

} // namespace
} // namespace olza::gnssprefs::test
