// The main program's start: single instance, device set-up, the warnings, the splash, the
// taskbar, the data set-up, and the frame with its tabs and the program menu.

#include "shell/tests/shell_fixture.h"

#include "shell/prg_dialog.h"
#include "shell/resource.h"
#include "shell/startup.h"

#include "platform/core/handles.h"
#include "platform/core/utf.h"
#include "platform/device/sip.h"
#include "platform/device/standins.h"
#include "platform/device/taskbar.h"
#include "platform/files/disk.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/sync.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <fstream>

namespace olza::shell::test {
namespace {

// Starts the main program on a device set up by the fixture and checks what the start leaves
// behind: registry values, data files, windows, and the reason given when it ends early. The
// registry helpers read the state back afterwards, while the cases prepare a mutex, a key, a
// backup file, the clock or the free space beforehand, because the start acts on them as it runs.
// Dialogs that come up during a start are answered by handlers registered before it. Cases that
// start more than once stop the program between the runs.
bool key_exists(HKEY root, const char16_t* path) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, path, 0, 0, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Gives an empty text when the key or the value cannot be read, so a missing value fails a
// comparison instead of stopping the test. The size passed is one character short of the zeroed
// buffer, which keeps the text terminated. A null name reads the key's default value.
std::u16string text_value(HKEY root, const char16_t* path, const char16_t* name) {
    HKEY key = nullptr;
    std::u16string out;
    if (RegOpenKeyEx(root, path, 0, 0, &key) != ERROR_SUCCESS)
        return out;
    WCHAR value[260] = {};
    DWORD size = sizeof value - sizeof(WCHAR);
    DWORD type = 0;
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS)
        out = value;
    RegCloseKey(key);
    return out;
}

// The fallback differs from the values the tests expect (0, 1 and 5), so a key that is not there
// cannot pass for one that was set, not even where 0 is expected.
DWORD dword_value(HKEY root, const char16_t* path, const char16_t* name, DWORD fallback = 0xFFFF) {
    HKEY key = nullptr;
    DWORD value = fallback;
    if (RegOpenKeyEx(root, path, 0, 0, &key) != ERROR_SUCCESS)
        return value;
    DWORD size = sizeof value;
    DWORD type = 0;
    RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return value;
}

using StartupTest = ShellTest;

TEST_F(StartupTest, StartsWithTabsAndTheFirstMenuPage) {
    // The taskbar has to run before the start, which changes its settings; they are read back
    // below, before it is stopped.
    start_taskbar();
    ASSERT_TRUE(start());
    EXPECT_EQ(testkit::text_of(frame()->m_hWnd), u"olza");
    ASSERT_NE(view(), nullptr);
    const char16_t* labels[] = {u"プログラム選択", u"  作業記録  ", u"   ＵＴＬ   ", u"    ＴＳ    "};
    // The view takes the tab control's messages itself, so the labels are read straight from it.
    // They are compared with their padding spaces.
    ASSERT_EQ(view()->SendMessage(TCM_GETITEMCOUNT, 0, 0), 4);
    for (int i = 0; i < 4; ++i) {
        WCHAR label[32] = {};
        TCITEM tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = label;
        tab.cchTextMax = 32;
        view()->SendMessage(TCM_GETITEM, i, reinterpret_cast<LPARAM>(&tab));
        EXPECT_EQ(std::u16string(label), labels[i]);
    }
    EXPECT_EQ(view()->current_tab(), 0);
    // The kind of page is settled first, since the button and text ids below are looked up on
    // whichever page is current.
    ASSERT_TRUE(page()->IsKindOf(RUNTIME_CLASS(PrgDialog)));
    const char16_t* titles[] = {u"平面観測", u"平面観測(公共)", u"境界点間観測",
                                u"測設",     u"平面データ送信", u"器械座標算出"};
    // Relies on the six button ids being consecutive from the first one; renumbering them in the
    // resources breaks this loop.
    for (int b = 0; b < 6; ++b)
        EXPECT_EQ(text(IDC_PRG_BUTTON1 + b), titles[b]);
    EXPECT_EQ(text(IDC_PAGE_TEXT), u"頁: 1/13");

    // The device set-up and the taskbar the user would have set.
    EXPECT_EQ(text_value(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\FontLink\\SystemLink", u"Tahoma"),
              u"\\Windows\\msgothic.ttf,MS Gothic");
    EXPECT_EQ(dword_value(HKEY_LOCAL_MACHINE, u"SYSTEM\\GDI", u"FontLinkMethods"), 1u);
    EXPECT_EQ(text_value(HKEY_CURRENT_USER, u"ControlPanel\\Desktop", u"WallPaper"),
              u"\\Disk\\Program Files\\olza\\Morvane.bmp");
    EXPECT_EQ(dword_value(HKEY_CURRENT_USER, u"ControlPanel\\Desktop", u"Tile"), 0u);
    EXPECT_TRUE(taskbar_settings().always_on_top);
    EXPECT_TRUE(taskbar_settings().auto_hide);
    EXPECT_EQ(taskbar_properties_dialog(), nullptr);
    // The settings store's defaults and the site's backups are there.
    EXPECT_TRUE(key_exists(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza\\Data\\System"));
    EXPECT_FALSE(soft_reset_requested());
    testkit::save_screenshot("shell_program_menu");
    stop_taskbar();
}

TEST_F(StartupTest, SecondInstanceEndsTouchingNothing) {
    // The handle stays open until the checks are done: a named mutex goes away with its last
    // handle, and the start would then find itself the first instance.
    HANDLE first = CreateMutex(nullptr, FALSE, u"olza");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(start());
    EXPECT_EQ(m_app->start_end(), COlzaApp::StartEnd::other_instance);
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    // The font link, the settings store and the data folder are all things a full start writes, so
    // their absence shows that the lock is tested ahead of them.
    EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\FontLink\\SystemLink"));
    EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza"));
    EXPECT_FALSE(std::filesystem::exists(root() / "Disk/olzadata/INP"));
    CloseHandle(first);
}

TEST_F(StartupTest, ClearTypeKeyShowsTheNoticeResetsAndEnds) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"SYSTEM\\GDI\\ClearType", 0, nullptr, 0, 0, nullptr, &key,
                             &disposition),
              ERROR_SUCCESS);
    // The key's existence is enough to trigger the notice; no value is written under it.
    RegCloseKey(key);
    m_panels = {u"\\Disk\\Program Files\\olza\\shelltestpanel.Dll"};
    // Clears earlier requests, so that the reset seen below can only come from this start.
    device_requests_reset_for_tests();
    std::u16string caption;
    // Registered before the start, because the notice is modal and the start does not return until
    // it is closed.
    testkit::on_next_modal([&](HWND notice) {
        caption = testkit::text_of(notice);
        testkit::save_screenshot("shell_soft_reset_notice");
        // Its caption's OK closes it.
        SendMessage(notice, WM_COMMAND, IDOK, 0);
    });
    EXPECT_FALSE(start());
    EXPECT_EQ(caption, u"Soft Reset");
    EXPECT_TRUE(soft_reset_requested());
    // The key is removed along with the reset request, so the next start does not find it and ask
    // again.
    EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, u"SYSTEM\\GDI\\ClearType"));
    // Everything before the notice was written.
    EXPECT_EQ(dword_value(HKEY_LOCAL_MACHINE, u"Software\\ShellTest", u"PanelRegistered"), 1u);
    EXPECT_EQ(dword_value(HKEY_CURRENT_USER, u"ControlPanel\\Desktop", u"Tile"), 0u);
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
}

TEST_F(StartupTest, InputPanelsRegisteredOnceEachAndMissingOnesSkipped) {
    // The one library that exists sits between two missing ones, so a failed load must neither end
    // the list early nor fail the start.
    m_panels = {u"\\Disk\\Program Files\\olza\\kanaboard-missing.Dll",
                u"\\Disk\\Program Files\\olza\\shelltestpanel.Dll",
                u"\\Disk\\Program Files\\olza\\numboard-missing.Dll"};
    ASSERT_TRUE(start());
    EXPECT_EQ(dword_value(HKEY_LOCAL_MACHINE, u"Software\\ShellTest", u"PanelRegistered"), 1u);
}

TEST_F(StartupTest, TheThreeInputPanelsAreListedAfterTheStart) {
    // The fixture's program folder holds only the test modules, so the real panel libraries are
    // linked in before the start looks for them.
    for (const char* module : {"libkanaboard.so", "libromanboard.so", "libnumboard.so"})
        std::filesystem::create_symlink(std::filesystem::path(testkit::bin_dir()) / module, bin() / module);
    m_panels = default_input_panels();
    ASSERT_TRUE(start());
    const struct {
        const char16_t* clsid;
        const char16_t* name;
        const char16_t* server;
    } panels[] = {
        {u"{6E69E007-C588-11d4-8262-00A024F092AF}", u"olza KeyPad(Kana)", u"kanaboard.dll"},
        {u"{6A716420-047C-4cc0-B8C0-5997107F7A22}", u"olza KeyPad(Roman)", u"romanboard.dll"},
        {u"{965B0B85-C998-11d4-8266-00A024F092AF}", u"olza KeyPad(T-)", u"numboard.dll"},
    };
    // With no callback, the call just returns the number of input methods.
    EXPECT_EQ(SipEnumIM(nullptr), 3);
    for (const auto& p : panels) {
        // The class key's default value holds the panel's display name, and its server subkey
        // holds the full path of the library.
        const std::u16string key = std::u16string(u"CLSID\\") + p.clsid;
        EXPECT_EQ(text_value(HKEY_CLASSES_ROOT, key.c_str(), nullptr), p.name);
        EXPECT_EQ(text_value(HKEY_CLASSES_ROOT, (key + u"\\InProcServer32").c_str(), nullptr),
                  std::u16string(u"\\Disk\\Program Files\\olza\\") + p.server);
    }
}

// The site's settings backup as UTF-16LE text with line feeds.
std::string backup_text(std::string_view ascii) {
    // Each character becomes itself and a zero byte, so "A" gives 41 00 in hex. This holds for
    // ASCII only, and no byte order mark is put in front.
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

TEST_F(StartupTest, DataSetUpRestoresTheSiteBackupsThenCompletesAndWritesThem) {
    const std::filesystem::path backup = root() / "Disk/olzadata/00/JKNREG.JKN";
    // The last field of a value line is the data: "&,ZhyKeta,4,5" comes back from the registry as
    // 5. ZhyHoho is left out on purpose, so that its default has to fill the gap.
    write_host(backup, backup_text("#,Software\\Morvane\\olza\\Data\\Joken,\n"
                                   "#,Software\\Morvane\\olza\\Data\\Joken\\Common,\n"
                                   "&,ZhyKeta,4,5\n"));
    ASSERT_TRUE(start());
    const char16_t* common = u"Software\\Morvane\\olza\\Data\\Joken\\Common";
    EXPECT_EQ(dword_value(HKEY_LOCAL_MACHINE, common, u"ZhyKeta"), 5u) << "restored, not defaulted";
    EXPECT_EQ(dword_value(HKEY_LOCAL_MACHINE, common, u"ZhyHoho"), 1u) << "a missing value gets its default";
    // Written back after the defaults: the restored value and the completed one.
    const std::string written = read_host(backup);
    // Searches for single lines rather than comparing the whole file, so further defaults can be
    // added without touching this test.
    EXPECT_NE(written.find(backup_text("&,ZhyKeta,4,5\n")), std::string::npos);
    EXPECT_NE(written.find(backup_text("&,ZhyHoho,4,1\n")), std::string::npos);
    for (const char* file : {"00/SYSREG.JKN", "00/PSTREG.JKN", "00/POPREG.JKN", "00/MAN/ZDAT.DAT",
                             "00/TRV/YINF.DAT", "00/INP/PART.DAT"})
        EXPECT_TRUE(std::filesystem::exists(root() / "Disk/olzadata" / file)) << file;
}

TEST_F(StartupTest, FreeSpaceAndClockWarnings) {
    struct Case {
        uint64_t free_bytes;
        WORD year, month, day;
        bool asked;
        int answer; // the button of the warning
        bool started;
    };
    // The rows sit on both sides of each limit: 999999 bytes free warns and 1000000 does not; the
    // last day of 2010 warns and the first of 2011 does not. Yes ends the start, No lets it go on.
    const Case cases[] = {
        {999999, 2020, 6, 1, true, IDC_TMB_YN_YES, false},
        {999999, 2020, 6, 1, true, IDC_TMB_YN_NO, true},
        {1000000, 2020, 6, 1, false, 0, true},
        {5000000, 2010, 12, 31, true, IDC_TMB_YN_YES, false},
        {5000000, 2011, 1, 1, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free_bytes);
        SCOPED_TRACE(c.year);
        set_free_space_override(c.free_bytes);
        SYSTEMTIME wall{};
        wall.wYear = c.year;
        wall.wMonth = c.month;
        wall.wDay = c.day;
        wall.wHour = 9;
        ASSERT_TRUE(clock_set_wall(wall));
        Box seen;
        bool asked = false;
        // Registered for the rows without a warning too, so that an unexpected box is noticed and
        // not just left open.
        testkit::on_next_modal([&](HWND box) {
            asked = true;
            seen.caption = testkit::text_of(box);
            seen.text = testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT));
            if (c.answer == IDC_TMB_YN_YES)
                testkit::save_screenshot(c.year < 2011 ? "shell_clock_warning" : "shell_free_space_warning");
            testkit::tap(GetDlgItem(box, c.answer));
        });
        EXPECT_EQ(start(), c.started);
        EXPECT_EQ(asked, c.asked);
        if (asked) {
            EXPECT_EQ(seen.caption, u"警告");
            if (c.year < 2011) {
                // The warning quotes the device's clock as set above, with the hour and minute
                // padded to two digits: 9 o'clock reads 09時00分.
                EXPECT_NE(seen.text.find(u"[2010年12月31日 09時00分]"), std::u16string::npos)
                    << to_utf8(seen.text);
            }
        }
        // A row without a warning leaves its handler unused; it refers to this pass's locals and
        // must not answer a box in the next one.
        testkit::forget_pending_answers();
        stop();
    }
}

// The splash's picture beside the program (in the program folder, its name with ".bmp" for
// ".exe"): one pixel.
bool write_splash_picture(const std::filesystem::path& program_folder) {
    WCHAR program[MAX_PATH] = {};
    GetModuleFileName(nullptr, program, MAX_PATH);
    std::string name = to_utf8(program);
    // Keeps what follows the last backslash; with none, rfind gives npos, adding 1 wraps to 0 and
    // the whole name stays.
    name = name.substr(name.rfind('\\') + 1);
    if (!name.ends_with(".exe"))
        return false;
    // Swaps the last four characters, so "a.exe" becomes "a.bmp"; the check above makes sure they
    // are there.
    name.replace(name.size() - 4, 4, ".bmp");
    const uint8_t bmp[58] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
                             1, 0,   24, 0, 0, 0, 0, 0, 4, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                             0, 0,   0,  0, 255, 0};
    std::ofstream out(program_folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bmp), sizeof bmp);
    return out.good();
}

// The splash shows over everything for 2000 ms, with its picture or, without one, empty; then it
// is hidden. Started past it, no splash shows at all.
TEST_F(StartupTest, SplashShowsTwoSecondsWithOrWithoutItsPicture) {
    for (const bool picture : {true, false}) {
        SCOPED_TRACE(picture ? "with its picture" : "without a picture");
        if (picture) {
            ASSERT_TRUE(write_splash_picture(bin()));
        }
        // Asks to keep the splash, as the fixture would otherwise advance the clock 2000 ms and it
        // would be gone already.
        ASSERT_TRUE(start(true));
        HWND splash = m_app->splash().m_hWnd;
        ASSERT_NE(splash, nullptr);
        EXPECT_EQ(m_app->splash().HasPicture(), picture);
        EXPECT_TRUE(IsWindowVisible(splash));
        RECT r{};
        GetWindowRect(splash, &r);
        EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYSCREEN));
        if (!picture)
            testkit::save_screenshot("shell_empty_splash");
        // Stops 1 ms short of the limit and then takes the last step, which pins the time at
        // exactly 2000 ms.
        testkit::advance(1999);
        EXPECT_TRUE(IsWindowVisible(splash));
        testkit::advance(1);
        EXPECT_FALSE(IsWindowVisible(splash));
        EXPECT_TRUE(IsWindow(splash)) << "hidden, not destroyed";
        EXPECT_TRUE(IsWindowVisible(frame()->m_hWnd));
        stop();
        // The picture has to go before the second pass, which expects a splash without one.
        for (const auto& e : std::filesystem::directory_iterator(bin()))
            if (e.path().extension() == ".bmp")
                std::filesystem::remove(e.path());
    }
    // Started past the splash.
    m_app = std::make_unique<COlzaApp>();
    // The fixture's start has no way to turn the splash off, so its steps are repeated here; the
    // flag must be set before the instance is initialised.
    m_app->m_panelLibraries = m_panels;
    m_app->m_showSplash = false;
    ASSERT_TRUE(m_app->InitInstance());
    mfc_pump_until_idle();
    // A null handle means that the window was not made at all, unlike the hidden one above, which
    // still exists.
    EXPECT_EQ(m_app->splash().m_hWnd, nullptr);
    EXPECT_TRUE(IsWindowVisible(frame()->m_hWnd));
}

// The single-instance lock that cannot be made ends the start before anything is touched, and
// says so to the caller, which reports it.
TEST_F(StartupTest, LockThatCannotBeMadeEndsTheStartWithItsReason) {
    // Where the platform keeps its named objects, a file: no lock can be made there.
    write_host(root() / ".olza-named-objects", "");
    EXPECT_FALSE(start());
    // The reason is distinct from another instance running, and only here is a nonzero error code
    // expected with it.
    EXPECT_EQ(m_app->start_end(), COlzaApp::StartEnd::lock_failed);
    EXPECT_NE(m_app->lock_error(), 0u);
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza"));
}

} // namespace
} // namespace olza::shell::test
