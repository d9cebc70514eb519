// The main screen and the order of screens: method buttons by the route's method, the pitch
// check, the work record made before a method's first screen, a refused store, Enter and Esc,
// and "終了" on a method screen unwinding every screen.

#include "programs/routecalc/main_dialog.h"
#include "programs/routecalc/tests/screen_fixture.h"

#include "platform/core/constants.h"

namespace olza::routecalc {
namespace {

// Scripts the main screen from inside its own modal loop, then checks the result code and what was
// left in the record store. A script is queued with next_screen before the modal call, because
// that call returns only once the screen has ended. The same holds one level down: a tap that
// opens another screen does not come back until that screen closes, so its script is queued first,
// inside the outer script. Assertions placed after a tap therefore see the state after the inner
// screen is gone.
class MainScreen : public ScreenTest {
protected:
    // Runs the main screen on a work record with the script; its result.
    static int RunMain(int workRecord, std::function<void(HWND)> script) {
        RouteMainDialog screen(101, u"路線設置計算", workRecord);
        next_screen(std::move(script));
        return static_cast<int>(screen.DoModal());
    }
};

TEST_F(MainScreen, MethodButtonsFollowTheRoutesMethod) {
    struct Case {
        int method;
        bool ipxy, ipang, kata;
    } cases[] = {{0, true, true, true},
                 {records::kMethodIpXy, true, false, false},
                 {records::kMethodIpAng, false, true, false},
                 {records::kMethodKata, false, false, true},
                 {records::kMethodElem, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        int workRecord = 0;
        // Method 0 stands for a new route: the screen opens on work record 0 with nothing stored.
        // The other rows open on the record just created.
        if (c.method != 0) {
            NewRoute(c.method);
            if (c.method == records::kMethodElem) {
                MainPoint mp{};
                mp.pointNo = 1;
                ASSERT_EQ(route.PutMainPoint(0, mp), 0);
            }
            workRecord = route.WorkRecord();
        }
        RunMain(workRecord, [&](HWND s) {
            EXPECT_EQ(Text(s, IDC_TITLE), u"路線設置計算");
            EXPECT_EQ(Enabled(s, IDC_METHOD_IPXY), c.ipxy);
            EXPECT_EQ(Enabled(s, IDC_METHOD_IPANG), c.ipang);
            EXPECT_EQ(Enabled(s, IDC_METHOD_KATA), c.kata);
            // The element button stays outside the table because it is enabled in each row, even
            // on a route of another method.
            EXPECT_TRUE(Enabled(s, IDC_METHOD_YOSO));
            if (c.method == records::kMethodKata) {
                EXPECT_EQ(Text(s, IDC_ROUTE_NAME), u"R1");
                EXPECT_EQ(Text(s, IDC_PITCH), u"20");
                save_screenshot("routecalc_main_one_sided");
            }
            if (c.method == 0)
                save_screenshot("routecalc_main_new");
        });
        // The route is a fixture member shared by the passes, so it is released before the next
        // NewRoute.
        route.Free();
    }
}

TEST_F(MainScreen, EmptyPitchStopsBeforeAnythingIsStored) {
    const int result = RunMain(0, [&](HWND s) {
        Enter(s, IDC_PITCH, u"");
        const Box box = TapForBox(s, IDC_METHOD_IPXY);
        EXPECT_EQ(box.text, u"ｽﾃｰｼｮﾝﾋﾟｯﾁを入力してください。");
        EXPECT_EQ(box.caption, u"入力エラー");
        // The refused tap leaves the focus on the empty pitch field and the screen open, so the
        // user can type at once.
        EXPECT_EQ(GetFocus(), item(s, IDC_PITCH));
        EXPECT_TRUE(Open(s));
        Tap(s, IDC_CMD1);
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(JDbPart0cnt(), 0);
}

TEST_F(MainScreen, AMethodButtonStoresNameAndPitchBeforeItsScreenOpens) {
    const int result = RunMain(0, [&](HWND s) {
        Enter(s, IDC_ROUTE_NAME, u"ROUTE7");
        Enter(s, IDC_PITCH, u"25");
        next_screen([&](HWND start) {
            EXPECT_EQ(Text(start, IDC_TITLE), u"IP法設置(座標)");
            // Counted while the start screen is still open, which proves that the record is made
            // before that screen and not when it closes.
            ASSERT_EQ(JDbPart0cnt(), 1);
            WCHAR name[16] = {}, title[24] = {};
            int program = 0, value = 0;
            ASSERT_EQ(JDbPart0inf(1, name, &program, title, &value), 0);
            EXPECT_EQ(std::u16string(name), u"ROUTE7");
            EXPECT_EQ(program, 101);
            RouteState stored;
            // A second RouteState reads the record back from the store, so the pitch of 25 is
            // checked as written, not as held in the screen's memory.
            stored.Load(101, u"", 1);
            EXPECT_EQ(stored.GetHeader().pitch, 25);
            EXPECT_EQ(stored.GetHeader().method, 0) << "no method before a start record";
            stored.Free();
            save_screenshot("routecalc_ipxy_start_new");
            Tap(start, IDC_CMD5); // "<前へ": back to the main screen
        });
        Tap(s, IDC_METHOD_IPXY);
        EXPECT_TRUE(Open(s)) << "result 1 keeps the main screen";
        Tap(s, IDC_CMD1);
    });
    EXPECT_EQ(result, 2);
}

TEST_F(MainScreen, ConfirmedNameConditionsGiveTheNextDefaultIpName) {
    RouteMainDialog* shown = nullptr;
    // The screen is built here and not through RunMain because the script needs its Route() while
    // the modal loop is running.
    RouteMainDialog screen(101, u"路線設置計算", 0);
    shown = &screen;
    next_screen([&](HWND s) {
        EXPECT_EQ(shown->Route().GetDefaultIpName(), u"IP");
        next_screen([](HWND d) {
            EXPECT_EQ(text_of(d), u"点名条件");
            enter_text(GetDlgItem(d, 7501), u"KP");
            tap(GetDlgItem(d, IDOK));
        });
        Tap(s, IDC_CMD3);
        EXPECT_EQ(shown->Route().GetDefaultIpName(), u"KP");
        Tap(s, IDC_CMD1);
    });
    EXPECT_EQ(screen.DoModal(), 2);
}

TEST_F(MainScreen, StartedWithNothingAndEndedStoresNothing) {
    EXPECT_EQ(RunMain(0, [](HWND s) { Tap(s, IDC_CMD1); }), 2);
    EXPECT_EQ(JDbPart0cnt(), 0);
}

TEST_F(MainScreen, ARefusedHeaderIsReportedAndNoMethodScreenOpens) {
    RunMain(0, [&](HWND s) {
        // ENOSPC is the disk-full error. It is set just before the tap and reset right after, so
        // the failure hits the store made by the method button and not the later steps.
        file_ops::inject({FileOp::any, 1, ENOSPC, 0});
        // The write-error box is the next modal loop, and no method screen follows it.
        std::u16string caption;
        // Whatever opens next has its caption recorded and is then closed. Had a method screen
        // opened instead of the error box, its title would fail the comparison below.
        next_screen([&](HWND screen) {
            caption = text_of(screen);
            formkit::screen_test::end_if_open(screen);
        });
        Tap(s, IDC_METHOD_IPXY);
        file_ops::reset();
        EXPECT_EQ(caption, u"書き込みエラー");
        EXPECT_TRUE(Open(s));
        Tap(s, IDC_CMD1);
    });
}

TEST_F(MainScreen, EnterAndEscCloseNoScreenAndEndUnwindsEveryScreen) {
    AddPoint(1, 0, 0);
    AddPoint(2, 0, 500);
    // Checks inside a script that never runs would pass silently, so this flag proves that the
    // third screen was reached.
    bool elemSeen = false;
    const int result = RunMain(0, [&](HWND s) {
        testkit::press(VK_RETURN);
        testkit::press(VK_ESCAPE);
        EXPECT_TRUE(Open(s));
        next_screen([&](HWND start) {
            testkit::press(VK_RETURN);
            testkit::press(VK_ESCAPE);
            EXPECT_TRUE(Open(start));
            Enter(start, IDC_BP_NO, u"1");
            Enter(start, IDC_EP_NO, u"2");
            Enter(start, IDC_FIRST_STAKE, u"1001");
            next_screen([&](HWND elem) {
                elemSeen = true;
                testkit::press(VK_ESCAPE);
                testkit::press(VK_RETURN);
                EXPECT_TRUE(Open(elem));
                Tap(elem, IDC_CMD2); // "終了"
            });
            Tap(start, IDC_CMD6);
            // The tap returns after the element screen has ended, and by then the start screen
            // must have closed without a tap of its own.
            EXPECT_FALSE(Open(start));
        });
        Tap(s, IDC_METHOD_IPXY);
        EXPECT_FALSE(Open(s)) << "the main screen ends with the method screens";
    });
    EXPECT_TRUE(elemSeen);
    EXPECT_EQ(result, 2);
}

} // namespace
} // namespace olza::routecalc
