#pragma once
// The main program with the coordinate utility on its utility tab ("座標管理"), the fake
// instrument, and the utility's items tapped as a surveyor taps them.

#include "utilities/filexfer/filexfer_resource.h"
#include "utilities/filexfer/tests/drive.h"
#include "utilities/filexfer/tests/e2e/kept_points.h"
#include "utilities/filexfer/tests/points.h"
#include "utilities/filexfer/xfer_settings.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/user/controls/listbox.h"
#include "shell/resource.h"
#include "shell/tests/shell_fixture.h"
#include "sim/pcpeer/peer_thread.h"

#include <functional>
#include <string>
#include <vector>

namespace olza::filexfer {

using namespace formkit::screen_test;

inline constexpr int kSendItem = 1;
inline constexpr int kReceiveItem = 2;
inline constexpr int kResetItem = 7;

class UtilityTab : public shell::test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        std::filesystem::create_symlink(std::filesystem::path(testkit::bin_dir()) / "libfilexfer.so",
                                        bin() / "libfilexfer.so");
        ASSERT_NE(use_fake_instrument(), nullptr);
        ASSERT_TRUE(start());
        HKEY key = nullptr;
        DWORD disposition = 0;
        DWORD category = 2; // 座標管理
        RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza\\Data\\System\\Utl", 0, nullptr, 0, 0,
                       nullptr, &key, &disposition);
        RegSetValueEx(key, u"Def", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&category), sizeof category);
        RegCloseKey(key);
        select_tab(2);
    }
    // COM2 is the computer's pseudo-terminal; 9600 bps, 8 bit, no parity, 1 stop bit.
    void Connect(const std::string& pty) {
        write_host(root() / "ports.conf", "COM2=" + pty + "\n");
        SetRsPara(0, 1, 2, 0);
    }
    // The run screen's timer, each tick once the computer has answered what the one before sent.
    // A shot of the run screen when named.
    static void Pace(HWND run, pcpeer::PtyThread& computer, const char* shot = nullptr) {
        for (int i = 0; i < 60000 && drive::Open(run); ++i) {
            computer.settle();
            testkit::advance(20);
            if (shot != nullptr && i == 200)
                testkit::save_screenshot(shot);
        }
    }
    // Taps the item's row on the utility page.
    void TapItem(int row) {
        HWND items = item(IDC_UTL_ITEMS);
        RECT r{};
        SendMessage(items, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        POINT pt{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(items, &pt);
        testkit::tap_at(pt.x, pt.y);
    }
    // "座標領域初期化", confirmed.
    void Wipe() {
        answer_box(IDC_TMB_OC_OK);
        Box wiped;
        answer_box(IDC_TMB_OK, &wiped);
        TapItem(kResetItem);
        ASSERT_EQ(wiped.text, u"初期化を終了しました。");
        ASSERT_EQ(JZaGetCnt(), 0);
    }
    // One run on the send or receive screen: a file (the path) or RS-232C (no path), format, mode;
    // the run screen driven by `run`; the boxes answered.
    void Transfer(int row, int format, int mode, const std::u16string& path, Box* end,
                  std::function<void(HWND)> run = drive::RunToEnd) {
        const bool send = row == kSendItem;
        const int device = path.empty() ? kSerial : kFile;
        next_screen([=](HWND s) {
            drive::Choose(s, send ? IDC_SEND_DEVICE : IDC_RECV_DEVICE, device);
            drive::Choose(s, send ? IDC_SEND_FORMAT : IDC_RECV_FORMAT, format);
            drive::Choose(s, send ? IDC_SEND_MODE : IDC_RECV_MODE, mode);
            if (send)
                testkit::tap(GetDlgItem(s, IDC_SEND_ALL));
            if (device == kFile)
                enter_text(GetDlgItem(s, send ? IDC_SEND_PATH : IDC_RECV_PATH), path);
            answer_box(IDC_TMB_OC_OK);
            testkit::on_next_modal(run);
            answer_box(IDC_TMB_OK, end);
            testkit::tap(GetDlgItem(s, send ? IDC_SEND_START : IDC_RECV_START));
        });
        TapItem(row);
        testkit::forget_pending_answers();
    }
};

} // namespace olza::filexfer
