// The installer's windows headless against a collector served per case: the boxes of the
// errors with their texts and captions, the main window staying after a failed run, the title
// at 100 % and the done box, cancel, and the cancel that lands during a progress report.
#include "pcsetup/desktop_screen.h"
#include "pcsetup/inst_cab_dlg.h"
#include "pcsetup/olza_setup_dlg.h"
#include "pcsetup/tests/device_service.h"
#include "platform/core/constants.h"
#include "platform/core/utf.h"
#include "platform/gdi/gdi_settings.h"
#include "platform/kernel/module.h"
#include "platform/kernel/wait.h"
#include "platform/screen/screen.h"
#include "platform/testkit/screen_layout.h"
#include "platform/testkit/ui.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/dlgtemplate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

namespace fs = std::filesystem;
using namespace olza;
using namespace olza::pcsetup;
using olza::pcsetup::testsupport::DeviceSetup;

namespace {

class InstallerWindows : public testkit::ScreenTest {
protected:
    void SetUp() override {
        testkit::ScreenTest::SetUp();
        service.emplace(root());
    }
    void TearDown() override {
        service.reset();
        unsetenv("OLZA_REMOTE_DEVICE");
        testkit::ScreenTest::TearDown();
    }
    PackageSource packages(size_t size) {
        package.assign(size, 0x5A);
        return [this](const char16_t*) -> std::optional<std::span<const uint8_t>> {
            return std::span<const uint8_t>(package);
        };
    }
    std::optional<testsupport::DeviceService> service;
    std::vector<uint8_t> package;
};

TEST_F(InstallerWindows, ErrorsShowTheirBoxAndEndWithTwo) {
    struct Case {
        const char* what;
        DeviceSetup setup;
        std::u16string text;
        std::u16string caption;
    } cases[] = {
        {"not the model",
         {.model = u"qrv"},
         u"接続しているモバイルデバイスがQRVではありません。",
         u"デバイス接続"},
        {"OS 7",
         {.os_major = 7},
         u"接続しているQRVはサポート対象外OSのため\nインストールできません。",
         u"デバイス接続"},
        {"not installed",
         {.version_file = std::nullopt},
         u"olzaがインストールされていません。",
         u"バージョンチェック"},
        {"too old",
         {.version_file = "Version 1.2.9.0\r\n"},
         u"インストールされているバージョンは[Version 1.2.9.0]です。\n\nリビジョンアップを行うには、[Version "
         u"1.3.0.0]"
         u"以降が必要です。",
         u"バージョンチェック"},
        {"write fails",
         {.faults = {.fail_writes_after = 10}},
         u"データ転送中にエラーが発生しました。",
         u"データ転送"},
        {"no installer", {.installer = false}, u"インストーラーを起動できませんでした。", u"データ転送"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        service->serve(c.setup);
        std::u16string text, caption;
        testkit::answer_next_message_box(IDOK, &text, &caption);
        InstCabDlg dlg(nullptr, packages(1000));
        EXPECT_EQ(dlg.DoModal(), 2);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(caption, c.caption);
    }
}

// On the desktop's 640 x 480 screen the main window and both its buttons show whole.
TEST_F(InstallerWindows, MainWindowFitsTheDesktopScreen) {
    pcsetup::use_desktop_screen();
    RECT window{}, start{}, exit{};
    testkit::on_next_modal([&](HWND main) {
        GetWindowRect(main, &window);
        GetWindowRect(testkit::find_control(main, IDOK), &start);
        GetWindowRect(testkit::find_control(main, IDCANCEL), &exit);
        testkit::save_screenshot("pcsetup_main_window");
        testkit::tap(testkit::find_control(main, IDCANCEL));
    });
    COlzaSetupDlg main(nullptr, packages(16));
    main.DoModal();
    set_screen_caps(ScreenCaps{});
    EXPECT_LE(window.right - window.left, 640);
    EXPECT_LE(window.bottom - window.top, 480);
    for (const RECT& r : {window, start, exit}) {
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, 640);
        EXPECT_LE(r.bottom, 480);
    }
}

// The group box around the two notes stands on the background picture: its frame shows, and
// the notes inside it too.
TEST_F(InstallerWindows, TheGroupBoxShowsOnThePictureAroundTheNotes) {
    pcsetup::use_desktop_screen();
    int frame = 0, note = 0;
    testkit::on_next_modal([&](HWND main) {
        testkit::save_screenshot("pcsetup_main_window_group"); // paints what is pending
        HWND group = nullptr;
        for (HWND c = GetWindow(main, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
            WCHAR name[32] = {};
            GetClassName(c, name, 32);
            if (std::u16string_view(name) == u"Button" && (GetWindowLong(c, GWL_STYLE) & 0xF) == BS_GROUPBOX)
                group = c;
        }
        ASSERT_NE(group, nullptr);
        RECT r{};
        GetWindowRect(group, &r);
        // The composed screen, as the surveyor sees it.
        const POINT corner{r.left, r.top};
        const int width = r.right - r.left, height = r.bottom - r.top;
        const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
        // The frame's left and right lines, down the middle half of the box.
        for (int y = corner.y + height / 4; y < corner.y + 3 * height / 4; ++y)
            frame +=
                (screen_pixel(corner.x, y) == shadow) + (screen_pixel(corner.x + width - 1, y) == shadow);
        // Dark text of the notes inside the frame.
        for (int y = corner.y + 4; y < corner.y + height - 4; ++y)
            for (int x = corner.x + 4; x < corner.x + width - 4; ++x) {
                const COLORREF c = screen_pixel(x, y);
                note += GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80;
            }
        testkit::tap(testkit::find_control(main, IDCANCEL));
    });
    COlzaSetupDlg main(nullptr, packages(16));
    main.DoModal();
    set_screen_caps(ScreenCaps{});
    EXPECT_GT(frame, 20) << "the frame's lines";
    EXPECT_GT(note, 100) << "the notes' text";
}

// On the desktop's screen, its own, every window of the installer's templates reads whole.
TEST_F(InstallerWindows, EveryTemplateReadsWholeOnTheDesktopScreen) {
    pcsetup::use_desktop_screen();
    static const int in_this_program = 0;
    const std::vector<const DialogTemplate*> templates =
        all_dialog_templates(module_from_address(&in_this_program));
    EXPECT_EQ(templates.size(), 2u);
    for (const DialogTemplate* t : templates) {
        SCOPED_TRACE(to_utf8(t->caption));
        HWND window = CreateDialogIndirectParam(
            nullptr, t, nullptr,
            [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_INITDIALOG; }, 0);
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOW);
        testkit::pump();
        for (const std::string& problem :
             testkit::screen_layout_problems(window, testkit::Placement::not_known))
            ADD_FAILURE() << problem;
        DestroyWindow(window);
    }
    set_screen_caps(ScreenCaps{});
}

TEST_F(InstallerWindows, NewerVersionAsksYesOrNo) {
    service->serve({.version_file = "Version 1.3.12.0\r\n"});
    std::u16string text;
    testkit::answer_next_message_box(IDNO, &text);
    InstCabDlg no(nullptr, packages(1000));
    EXPECT_EQ(no.DoModal(), 2);
    EXPECT_EQ(
        text,
        u"インストールされているバージョンは[Version 1.3.12.0]です。\n\nリビジョンアップを行いますか？");
    EXPECT_FALSE(fs::exists(service->package_on_device()));

    testkit::answer_next_message_box(IDYES);
    testkit::answer_next_message_box(IDOK); // the done box
    InstCabDlg yes(nullptr, packages(1000));
    EXPECT_EQ(yes.DoModal(), 1);
    EXPECT_TRUE(fs::exists(service->package_on_device()));
}

TEST_F(InstallerWindows, MainWindowStaysAfterAFailedRunAndClosesAfterSuccess) {
    service->serve({.os_major = 4});
    bool failed_run_seen = false;
    std::u16string title, done_text, done_caption;
    testkit::on_next_modal([&](HWND main) {
        EXPECT_EQ(testkit::text_of(main), u"olza+ for QRV");
        // First the device's OS is refused: the box, and the main window is still there.
        testkit::answer_next_message_box(IDOK);
        testkit::tap(testkit::find_control(main, IDOK));
        failed_run_seen = IsWindowVisible(main);
        service->serve({});
        // The done box: read the progress window's title under it, then close it.
        testkit::on_next_modal([&](HWND) {});
        testkit::on_next_modal([&](HWND box) {
            HWND progress = testkit::find_window_by_text(u"デバイスにデータを転送中 (100%)");
            title = progress ? testkit::text_of(progress) : u"";
            done_caption = testkit::text_of(box);
            done_text = testkit::text_of(testkit::find_window_by_text(
                u"インストールの完了に必要な追加手順がないか、モバイル デバイスの画面を確認してください。",
                box));
            testkit::press(VK_RETURN);
        });
        testkit::tap(testkit::find_control(main, IDOK));
    });
    COlzaSetupDlg main(nullptr, packages(150000));
    EXPECT_EQ(main.DoModal(), IDOK);
    EXPECT_TRUE(failed_run_seen);
    EXPECT_EQ(title, u"デバイスにデータを転送中 (100%)");
    EXPECT_EQ(done_caption, u"データ転送が完了しました");
    EXPECT_EQ(done_text,
              u"インストールの完了に必要な追加手順がないか、モバイル デバイスの画面を確認してください。");
    EXPECT_EQ(fs::file_size(service->package_on_device()), 150000u);
}

// The worker is blocked in a progress report the window has not handled yet when the cancel
// lands: the window's wait must serve that report, or both threads stall. Repeated with a
// watchdog, since a stall shows only as a hang.
TEST_F(InstallerWindows, CancelDuringAProgressReportEndsBothThreads) {
    service->serve({});
    std::mutex lock;
    std::condition_variable changed;
    int done = 0;
    bool over = false;
    std::thread watchdog([&] {
        std::unique_lock g(lock);
        int seen = -1;
        while (!over) {
            if (!changed.wait_for(g, std::chrono::seconds(60), [&] { return over || done != seen; })) {
                std::fprintf(stderr, "cancel race: stalled after %d runs\n", done);
                std::abort();
            }
            seen = done;
        }
    });
    // Enough chunks that the window's first report is never the last.
    PackageSource source = packages(12 * 65535);
    int cancelled = 0;
    for (int run = 0; run < 1000; ++run) {
        testkit::on_next_modal([&](HWND dlg) {
            HWND cancel = testkit::find_control(dlg, IDCANCEL);
            // Until the first progress report enabled the button; from then on the window does
            // not serve, so the worker's next report waits in its send.
            // On a loaded machine the pumping may serve every report up to the last one (100 %,
            // cancel disabled again, the done box answered and the dialog ended, though it stays
            // shown until this loop lets its modal loop go on): that run's cancel comes too late,
            // as below.
            auto last_report = [&] { return testkit::text_of(dlg) == u"デバイスにデータを転送中 (100%)"; };
            // Each wait is bounded by a time-out only a broken run reaches (and the watchdog's
            // minute takes both).
            constexpr auto kBound = std::chrono::seconds(20);
            const auto report_until = std::chrono::steady_clock::now() + kBound;
            while (!IsWindowEnabled(cancel) && IsWindowVisible(dlg) && !last_report() &&
                   std::chrono::steady_clock::now() < report_until) {
                testkit::pump();
                std::this_thread::yield();
            }
            if (!IsWindowVisible(dlg))
                return; // the run ended before its transfer (the result says how)
            const bool lastReport = last_report();
            EXPECT_TRUE(IsWindowEnabled(cancel) || lastReport)
                << to_utf8(testkit::text_of(dlg)) << " / "
                << to_utf8(testkit::text_of(testkit::find_control(dlg, 1001)));
            // The worker's next report, which nothing serves now, holds it in its send.
            if (!lastReport) {
                const auto send_until = std::chrono::steady_clock::now() + kBound;
                while (waiting_thread_count() == 0 && std::chrono::steady_clock::now() < send_until)
                    std::this_thread::yield();
                EXPECT_GT(waiting_thread_count(), 0u) << "the worker never sent its next report";
            }
            // The click, handled at once without serving the pending report first.
            SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        });
        // A cancel that lands in the report after the last byte is too late: the run ends as
        // handed over, with its done box.
        std::u16string box;
        testkit::answer_next_message_box(IDOK, &box);
        InstCabDlg dlg(nullptr, source);
        int result = dlg.DoModal();
        testkit::forget_pending_answers();
        if (result == IDCANCEL) {
            ++cancelled;
            ASSERT_FALSE(fs::exists(service->package_on_device())) << "run " << run;
        } else {
            ASSERT_EQ(result, 1) << "run " << run << ": " << to_utf8(box);
            ASSERT_TRUE(fs::remove(service->package_on_device())) << "run " << run;
        }
        std::lock_guard g(lock);
        ++done;
        changed.notify_all();
    }
    {
        std::lock_guard g(lock);
        over = true;
        changed.notify_all();
    }
    watchdog.join();
    // Many cancels land with bytes still to go: on an idle machine nearly all, on a loaded one
    // (where the worker may outrun the window's first pumping) fewer, but the race still runs
    // hundreds of times.
    EXPECT_GT(cancelled, 250);
    std::printf("cancel race: %d of 1000 runs cancelled, the rest too late\n", cancelled);
}

} // namespace
