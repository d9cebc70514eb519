// The program as the main program starts it, headless: the menu's name field, the work record
// created only when a method is chosen, the method buttons at 500 calculations and the write
// error that keeps the menu open. Screenshots are saved.

#include "programs/crosscalc/crosscalc_resource.h"
#include "programs/crosscalc/tests/program_fixture.h"

#include "libs/formkit/formkit_resource.h"
#include "platform/kernel/thread.h"
#include "platform/screen/script.h"
#include "platform/testkit/ui.h"
#include "platform/user/queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

namespace olza::crosscalc {
namespace {

using namespace formkit::screen_test;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

class CrossMenu : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Load());
    }
    // Runs the program from work record `part`; each script drives one opening of the menu.
    void Run(int part, std::initializer_list<std::function<void(HWND)>> menus) {
        for (const auto& script : menus)
            next_screen(script);
        EXPECT_EQ(m_init(m_host, kProgramNo, kTitle, part), 0);
        testkit::forget_pending_answers();
        EXPECT_TRUE(EndRequested());
    }
    static std::u16string PartName(int part) {
        WCHAR name[15] = {}, title[21] = {};
        int program = 0, value = 0;
        if (JDbPart0inf(part, name, &program, title, &value) != 0)
            return u"(none)";
        EXPECT_EQ(program, kProgramNo);
        return name;
    }
};

TEST_F(CrossMenu, EndingAtOnceCreatesNoWorkRecordAndEnterAndEscDoNothing) {
    bool shown = false;
    Run(0, {[&](HWND menu) {
            shown = true;
            EXPECT_EQ(text_of(item(menu, IDC_MENU_TITLE)), kTitle);
            EXPECT_EQ(text_of(item(menu, IDC_MENU_NAME)), u"");
            save_screenshot("crosscalc_menu");
            testkit::press(VK_RETURN);
            testkit::press(VK_ESCAPE);
            EXPECT_TRUE(IsWindowVisible(menu)) << "Enter and Esc leave the menu open";
            tap(item(menu, IDC_MENU_END));
        }});
    EXPECT_TRUE(shown);
    EXPECT_EQ(JDbPart0cnt(), 0);
    EXPECT_EQ(m_event(41, 0), 0);
    EXPECT_EQ(m_exit(), 0);
}

TEST_F(CrossMenu, AMethodCreatesTheWorkRecordWithTheTypedNameOfTwelveCharacters) {
    int partSeen = -1;
    Run(0, {[](HWND menu) {
                enter_text(item(menu, IDC_MENU_NAME), u"ABCDEFGHIJKLMNO");
                EXPECT_EQ(text_of(item(menu, IDC_MENU_NAME)), u"ABCDEFGHIJKL");
                tap(item(menu, IDC_METHOD2));
            },
            // The method's screen opens on a new calculation; its 終了 opens the menu again on the
            // saved work record.
            [](HWND method) {
                EXPECT_EQ(text_of(item(method, IDC_M_TITLE)), u"２円交点");
                tap(item(method, IDC_M_END));
            },
            [&](HWND menu) {
                EXPECT_EQ(JDbPart0cnt(), 1);
                JDbPart0first(&partSeen, kProgramNo);
                EXPECT_EQ(PartName(partSeen), u"ABCDEFGHIJKL") << "created before the method's screen";
                EXPECT_EQ(text_of(item(menu, IDC_MENU_NAME)), u"ABCDEFGHIJKL");
                enter_text(item(menu, IDC_MENU_NAME), u"RENAMED");
                tap(item(menu, IDC_METHOD6));
            },
            [](HWND method) { tap(item(method, IDC_M_END)); },
            [](HWND menu) { tap(item(menu, IDC_MENU_END)); }});
    EXPECT_EQ(JDbPart0cnt(), 1) << "the second save renames the same work record";
    EXPECT_EQ(PartName(partSeen), u"RENAMED");

    // An existing work record shows its own name and title.
    Run(partSeen, {[](HWND menu) {
            EXPECT_EQ(text_of(item(menu, IDC_MENU_NAME)), u"RENAMED");
            EXPECT_EQ(text_of(item(menu, IDC_MENU_TITLE)), kTitle);
            tap(item(menu, IDC_MENU_END));
        }});
}

// A script that ends (or fails) while a method screen is open leaves the program as a surveyor
// would, through the method screen's 終了 and then the menu's, though neither screen takes
// Enter or the cancel action; the main program can then end.
TEST_F(CrossMenu, AScriptEndingInAMethodScreenLeavesThroughItsEnd) {
    std::istringstream lines("tap-id 1007\ntype 現場\ntap-id 1009\nwait-for ２円交点 2000\n");
    // Should the screens stay, the run is broken off, so that the test fails instead of hanging.
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool stuck = false;
    const DWORD gui = GetCurrentThreadId();
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!ended.wait_for(lock, std::chrono::seconds(20), [&] { return done; })) {
            stuck = true;
            PostThreadMessage(gui, WM_QUIT, 0, 0);
        }
    });
    ScriptResult result;
    {
        Script script(lines, {});
        EXPECT_EQ(m_init(m_host, kProgramNo, kTitle, 0), 0);
        result = script.run();
    }
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    ended.notify_one();
    watchdog.join();
    EXPECT_FALSE(stuck) << "the screens the script left open stayed open";
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(EndRequested());
    ASSERT_EQ(JDbPart0cnt(), 1);
    int part = -1;
    JDbPart0first(&part, kProgramNo);
    EXPECT_EQ(PartName(part), u"現場");
    EntryList list;
    list.LoadEntries(kProgramNo, kTitle, part);
    EXPECT_EQ(list.GetEntryCount(), 0) << "leaving stores no calculation";
}

TEST_F(CrossMenu, FiveHundredCalculationsDisableTheMethodsButNotTheSearch) {
    EntryList list;
    list.LoadEntries(kProgramNo, kTitle, WorkRecord(u"FULL", {}));
    for (int i = 0; i < kMaxEntries; ++i)
        ASSERT_EQ(list.AppendEntry(TwoCircles(1, 5, 2, 5, 0, u"", 0, u"")), 0);
    bool searched = false;
    Run(list.GetWorkHeader().part, {[&](HWND menu) {
            for (int id = IDC_METHOD1; id <= IDC_METHOD6; ++id)
                EXPECT_FALSE(IsWindowEnabled(item(menu, id))) << id;
            EXPECT_TRUE(IsWindowEnabled(item(menu, IDC_MENU_SEARCH)));
            save_screenshot("crosscalc_menu_full");
            // The search: no new calculation at 500; a double tap picks the last
            // entry.
            next_screen([&](HWND search) {
                searched = true;
                EXPECT_FALSE(IsWindowEnabled(item(search, IDC_SEARCH_NEW)));
                HWND rows = item(search, IDC_SEARCH_LIST);
                EXPECT_EQ(row_count(rows), kMaxEntries);
                EXPECT_EQ(text_of(item(search, IDC_SEARCH_COUNT)), u"[  1/500]");
                SendMessage(rows, LVM_ENSUREVISIBLE, kMaxEntries - 1, FALSE);
                testkit::pump();
                tap_row(rows, kMaxEntries - 1);
                tap_row(rows, kMaxEntries - 1);
            });
            // The picked entry opens in its method's screen; 終了 there, then the menu again.
            next_screen([](HWND method) {
                EXPECT_EQ(text_of(item(method, IDC_M_COUNTER)), u"[500/500]");
                tap(item(method, IDC_M_END));
            });
            next_screen([](HWND again) { tap(item(again, IDC_MENU_END)); });
            tap(item(menu, IDC_MENU_SEARCH));
        }});
    EXPECT_TRUE(searched);
}

TEST_F(CrossMenu, ARefusedPartTableWriteKeepsTheMenu) {
    for (int n = 1; n <= 999; ++n)
        ASSERT_EQ(JDbPart0add(0, n, u"other", 40, u"x", 0), 0);
    Box seen;
    bool stayed = false;
    Run(0, {[&](HWND menu) {
            enter_text(item(menu, IDC_MENU_NAME), u"K1");
            answer_box(IDC_TMB_OK, &seen);
            tap(item(menu, IDC_METHOD1));
            stayed = IsWindowVisible(menu) != FALSE;
            tap(item(menu, IDC_MENU_END));
        }});
    EXPECT_EQ(seen.text, u"データを書き込む事ができませんでした。本機のメモリ残量を確認してください。");
    EXPECT_EQ(seen.caption, u"書き込みエラー");
    EXPECT_TRUE(stayed);
    for (int n : {1, 999}) {
        WCHAR name[15] = {}, title[21] = {};
        int program = 0, value = 0;
        ASSERT_EQ(JDbPart0inf(n, name, &program, title, &value), 0);
        EXPECT_EQ(program, 40) << "work record " << n << " is not taken over";
    }
}

} // namespace
} // namespace olza::crosscalc
