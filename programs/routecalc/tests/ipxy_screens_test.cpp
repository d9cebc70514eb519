// The IP method by coordinates: the start screen's checks and bounds, and the element input
// pattern on its IP input screen (counter, pre-fill, bend points, the full list, insertion,
// the pending test before a calculation, a failed calculation).

#include "programs/routecalc/ipang_screens.h"
#include "programs/routecalc/ipxy_screens.h"
#include "programs/routecalc/tests/screen_fixture.h"

#include "platform/core/constants.h"
#include "platform/kernel/utf.h"

namespace olza::routecalc {
namespace {

// Operates the start screen and the IP input screen as modal dialogs: a script is queued with
// next_screen, DoModal opens the dialog, and the script types, taps and reads the controls by id.
// The fixture's route and the coordinate list are the state that tests and screens share, so a
// test fills them before the dialog opens and afterwards reads the route back to see what was
// stored. A script or answer for a box or further screen must be queued before the tap that opens
// it. Counters read as position/stored count, so [2/1] is the new position after one stored IP.
class IpXyScreens : public ScreenTest {
protected:
    // The script is queued first because DoModal does not return until the dialog has ended. A new
    // dialog is built per call, so a second run in the same test shows what the route and the
    // settings hold, not what the earlier dialog had in its fields.
    int RunElem(std::function<void(HWND)> script) {
        IpXyElemDialog screen(route);
        next_screen(std::move(script));
        return static_cast<int>(screen.DoModal());
    }
    int RunStart(std::function<void(HWND)> script) {
        IpXyStartDialog screen(route);
        next_screen(std::move(script));
        return static_cast<int>(screen.DoModal());
    }
    // Puts an IP into the route without the screen, with A1 and A2 left at 0. The ASSERT leaves
    // only this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the test as
    // well.
    void StoreIp(int index, int no, double r = 0) {
        IpRecord ip{};
        ip.ipNo = no;
        ip.radius = r;
        // kListFilled also counts as stored: it reports that the list has become full, not that
        // the record was refused.
        const int result = route.PutIp(index, &ip);
        ASSERT_TRUE(result == 0 || result == kListFilled) << result;
    }
    IpRecord StoredIp(int index) {
        IpRecord ip{};
        // EXPECT rather than ASSERT, since gtest's fatal assertions cannot be used in a function
        // that returns a value.
        EXPECT_EQ(route.ReadIpXy(index, &ip), 0);
        return ip;
    }
    // Writes the four fields together, so that nothing pre-filled or left from the previous
    // element gets into the record under test.
    static void EnterIp(HWND s, std::u16string_view no, std::u16string_view a1, std::u16string_view r,
                        std::u16string_view a2) {
        Enter(s, IDC_POINT_NO, no);
        Enter(s, IDC_A1, a1);
        Enter(s, IDC_RADIUS, r);
        Enter(s, IDC_A2, a2);
    }
};

TEST_F(IpXyScreens, AnEmptyListShowsOneOfNothing) {
    NewRoute(records::kMethodIpXy);
    RunElem([&](HWND s) {
        EXPECT_EQ(Text(s, IDC_COUNTER), u"[1/0]");
        for (int id : {IDC_POINT_NO, IDC_POINT_NAME, IDC_A1, IDC_RADIUS, IDC_A2})
            EXPECT_EQ(Text(s, id), u"") << id;
        EXPECT_EQ(Text(s, IDC_CMD1), u"P2→");
        save_screenshot("routecalc_ipxy_elem_empty");
        // CMD1 switches between two pages of commands that share the same button ids. On the first
        // page CMD6 registers and advances and CMD5 goes back; on the second they are 削除 and 挿入. A
        // script must therefore know which page is showing before it taps either one.
        Tap(s, IDC_CMD1);
        EXPECT_EQ(Text(s, IDC_CMD1), u"P1→");
        EXPECT_EQ(Text(s, IDC_CMD5), u"挿入");
        EXPECT_FALSE(Enabled(s, IDC_CMD5));
        EXPECT_EQ(Text(s, IDC_CMD6), u"削除");
        EXPECT_FALSE(Enabled(s, IDC_CMD6));
        save_screenshot("routecalc_ipxy_elem_page2");
    });
}

TEST_F(IpXyScreens, RegistrationStoresZerosForEmptyValuesAndPrefillsTheNextPoint) {
    NewRoute(records::kMethodIpXy);
    // The points exist before the screen opens. Only 13 has a name, which lets the pre-fill check
    // below prove that the name is fetched along with the number.
    for (int no = 10; no <= 13; ++no)
        AddPoint(no, no * 10.0, no * 20.0, no == 13 ? u"IP-13" : u"");
    RunElem([&](HWND s) {
        // R alone.
        EnterIp(s, u"10", u"", u"150", u"");
        Tap(s, IDC_CMD6);
        EXPECT_EQ(Text(s, IDC_COUNTER), u"[2/1]");
        // All empty: a bend point once confirmed; No stores nothing.
        EnterIp(s, u"11", u"", u"", u"");
        Box box = TapForBox(s, IDC_CMD6, IDC_TMB_YN_NO);
        EXPECT_EQ(box.text, u"折れ点として登録します。");
        EXPECT_EQ(box.caption, u"登録確認");
        EXPECT_EQ(GetFocus(), item(s, IDC_A1));
        EXPECT_EQ(route.IpCount(), 1);
        // The refused registration left 11 in the fields, so the same tap is repeated and only the
        // answer differs.
        TapForBox(s, IDC_CMD6, IDC_TMB_YN_YES);
        EnterIp(s, u"12", u"60", u"150", u"80");
        Tap(s, IDC_CMD6);
        EXPECT_EQ(Text(s, IDC_COUNTER), u"[4/3]");
        // The last registered number plus one: 12 + 1 = 13.
        EXPECT_EQ(Text(s, IDC_POINT_NO), u"13");
        EXPECT_EQ(Text(s, IDC_POINT_NAME), u"IP-13");
        EXPECT_EQ(GetFocus(), item(s, IDC_POINT_NO));
        save_screenshot("routecalc_ipxy_elem_prefilled");
    });
    ASSERT_EQ(route.IpCount(), 3);
    const IpRecord a = StoredIp(0), b = StoredIp(1), c = StoredIp(2);
    EXPECT_EQ(a.ipNo, 10);
    EXPECT_EQ(a.a1, 0);
    EXPECT_EQ(a.radius, 150);
    EXPECT_EQ(a.a2, 0);
    EXPECT_EQ(b.ipNo, 11);
    EXPECT_EQ(b.a1 + b.radius + b.a2, 0);
    EXPECT_EQ(c.a1, 60);
    EXPECT_EQ(c.a2, 80);

    // Counting down by two: 12 - 2.
    SetIntJkn(u"NoCount", 1);
    SetIntJkn(u"NoMov", 2);
    RunElem([&](HWND s) {
        // The reopened screen starts at the first IP, so three taps pass the three stored ones and
        // reach position 4. The number offered there, 10, already belongs to the first IP: use by
        // another IP does not rule a number out.
        for (int i = 0; i < 3; ++i)
            Tap(s, IDC_CMD6);
        EXPECT_EQ(Text(s, IDC_COUNTER), u"[4/3]");
        EXPECT_EQ(Text(s, IDC_POINT_NO), u"10");
    });
}

// The next number is never the route's own start or end point: after IPs 801 and 802 of a route
// from BP 800 to EP 803 the new IP is offered 804, not the end point (by angle and distance too,
// and counting down past BP or EP); a next number that is neither is offered as before.
TEST_F(IpXyScreens, TheNextIpSkipsTheRoutesOwnPoints) {
    // Counting up from 802, 803 is the EP, so 804 is offered; down from 801, 800 is the BP, so
    // 799; down from 804, 803 is passed over for 802. The name moves one step even where the
    // number moves two: IP2 at 802 gives IP3 at 804. Row order matters, because the fourth row
    // adds point 804 under the name IP2, while the first two expect 804 to be offered as IP3.
    struct Case {
        int method;
        std::vector<int> ips;
        bool countDown;
        const char16_t* offered;
        const char16_t* name;
    } cases[] = {
        {records::kMethodIpXy, {801, 802}, false, u"804", u"IP3"},
        {records::kMethodIpAng, {801, 802}, false, u"804", u"IP3"},
        {records::kMethodIpXy, {802, 801}, true, u"799", u"IP0"},
        {records::kMethodIpXy, {801, 804}, true, u"802", u"IP2"},
        {records::kMethodIpXy, {801}, false, u"802", u"IP2"},
    };
    AddPoint(800, 0, 0, u"BP");
    AddPoint(803, 300, 0, u"EP");
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.offered));
        route.Free();
        NewRoute(c.method);
        if (c.method == records::kMethodIpXy)
            ASSERT_EQ(route.SaveStartXy(0, 800, 803, 1001), 0);
        else
            ASSERT_EQ(route.SaveStartAng(0, 800, 803, 0, 100, 1001), 0);
        // Set in each round, since the countdown of one row would otherwise carry over into the
        // next.
        SetIntJkn(u"NoCount", c.countDown ? 1 : 0);
        for (size_t i = 0; i < c.ips.size(); ++i) {
            IpRecord ip{};
            ip.ipNo = c.ips[i];
            ASSERT_EQ(route.PutIp(static_cast<int>(i), &ip), 0);
            const std::u16string name = u"IP" + std::u16string(1, static_cast<char16_t>(u'1' + i));
            // The coordinate list outlives route.Free(), so a number keeps the name from the row
            // that first added it. In the {802, 801} row, 801 is therefore still IP1, and counting
            // down from it gives IP0.
            if (JZaSearchNo(c.ips[i]) < 0)
                AddPoint(c.ips[i], 100.0 * (i + 1), 50, name);
        }
        auto check = [&](HWND s) {
            // Queued before CMD3 opens the search screen; its new-data button then jumps straight
            // to the position after the last IP, whatever the number of stored ones.
            next_screen([](HWND search) { tap(item(search, IDC_SEARCH_NEW)); });
            Tap(s, IDC_CMD3);
            EXPECT_EQ(Text(s, IDC_POINT_NO), c.offered);
            EXPECT_EQ(Text(s, IDC_POINT_NAME), c.name);
        };
        if (c.method == records::kMethodIpXy) {
            RunElem(check);
        } else {
            // The angle method has its own dialog class, so RunElem cannot serve here. The same
            // check works on it because the control ids are shared.
            IpAngElemDialog screen(route);
            next_screen(check);
            screen.DoModal();
        }
    }
}

TEST_F(IpXyScreens, TheHundredthIpFillsTheList) {
    NewRoute(records::kMethodIpXy);
    AddPoint(500, 0, 0);
    // The 99 records share point 500: the list accepts repeated IP numbers, so one registered
    // point is enough to fill it.
    for (int i = 0; i < 99; ++i)
        ASSERT_NO_FATAL_FAILURE(StoreIp(i, 500, 100));
    RunElem([&](HWND s) {
        // Search, then "新規データへ" moves to the new position.
        next_screen([](HWND search) { tap(item(search, IDC_SEARCH_NEW)); });
        Tap(s, IDC_CMD3);
        EXPECT_EQ(Text(s, IDC_COUNTER), u"[100/99]");
        EnterIp(s, u"500", u"", u"200", u"");
        // This box reports a success. The 100th IP is stored, and the position still moves on to
        // 101, where nothing more can be added.
        const Box filled = TapForBox(s, IDC_CMD6);
        EXPECT_EQ(filled.text, u"最大IPデータ数まで登録しました。");
        EXPECT_EQ(filled.caption, u"登録確認");
        EXPECT_EQ(Text(s, IDC_COUNTER), u"[101/100]");
        Tap(s, IDC_CMD5); // "<前へ"
        // Position 100 holds a stored IP, so it is the full list that disables 挿入 here. The second
        // CMD1 tap brings back the first page, where CMD6 advances again.
        Tap(s, IDC_CMD1);
        EXPECT_FALSE(Enabled(s, IDC_CMD5)) << "挿入 in a full list";
        Tap(s, IDC_CMD1);
        Tap(s, IDC_CMD6); // back to [101/100]
        EnterIp(s, u"500", u"", u"300", u"");
        const Box full = TapForBox(s, IDC_CMD6);
        EXPECT_EQ(full.text, u"新規にIPデータを登録できません。");
        EXPECT_EQ(full.caption, u"登録エラー");
        EXPECT_EQ(Text(s, IDC_COUNTER), u"[101/100]");
    });
    // Still 100: the attempt with R 300 at position 101 added nothing.
    EXPECT_EQ(route.IpCount(), 100);
}

TEST_F(IpXyScreens, InsertionStoresBeforeThePositionAndDisablesTheOtherCommands) {
    NewRoute(records::kMethodIpXy);
    for (int no : {21, 22, 23, 24, 25, 30})
        AddPoint(no, no, no);
    for (int i = 0; i < 5; ++i)
        ASSERT_NO_FATAL_FAILURE(StoreIp(i, 21 + i, 100));
    RunElem([&](HWND s) {
        // The stored IPs have a radius and are unchanged, so these taps raise no bend question and
        // simply move from position 1 to 3.
        Tap(s, IDC_CMD6);
        Tap(s, IDC_CMD6);
        EXPECT_EQ(Text(s, IDC_COUNTER), u"[3/5]");
        Tap(s, IDC_CMD1);
        Tap(s, IDC_CMD5); // "挿入"
        EXPECT_EQ(Text(s, IDC_CMD5), u"取消");
        EXPECT_TRUE(Enabled(s, IDC_CMD5));
        EXPECT_FALSE(Enabled(s, IDC_CMD6));
        EXPECT_EQ(Text(s, IDC_POINT_NO), u"");
        EXPECT_EQ(Text(s, IDC_RADIUS), u"");
        // "取消" shows the element again.
        Tap(s, IDC_CMD5);
        EXPECT_EQ(Text(s, IDC_POINT_NO), u"23");
        // Insert mode is entered a second time because 取消 has just ended it.
        Tap(s, IDC_CMD5);
        // Insert mode leaves one command of this pair usable per page: CMD5 as 取消 on the second
        // page, CMD6 to register on the first. The script has to change pages before it can store
        // the new IP.
        Tap(s, IDC_CMD1);
        for (int id : {IDC_CMD2, IDC_CMD3, IDC_CMD4, IDC_CMD5})
            EXPECT_FALSE(Enabled(s, id)) << id;
        EXPECT_TRUE(Enabled(s, IDC_CMD6));
        save_screenshot("routecalc_ipxy_elem_inserting");
        EnterIp(s, u"30", u"", u"120", u"");
        Tap(s, IDC_CMD6);
        // The new IP took position 3 and pushed 23 to position 4, which the screen now shows; the
        // total went from 5 to 6.
        EXPECT_EQ(Text(s, IDC_COUNTER), u"[4/6]");
        EXPECT_EQ(Text(s, IDC_POINT_NO), u"23");
        EXPECT_TRUE(Enabled(s, IDC_CMD2)) << "insert mode ended";
    });
    const int order[] = {21, 22, 30, 23, 24, 25};
    ASSERT_EQ(route.IpCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(StoredIp(i).ipNo, order[i]) << i;
}

TEST_F(IpXyScreens, CalculationAsksToRegisterOnlyWhatDiffers) {
    NewRoute(records::kMethodIpXy);
    AddPoint(1, 0, 0);
    AddPoint(2, 400, 400);
    AddPoint(3, 200, 0);
    // The route turns by about 63.4° at point 3, so a plain curve needs a tangent of R × 0.618:
    // about 62 for R 100 and 74 for R 120. Both fit the 200 between BP and IP. Points moved closer
    // together could make the calculation below fail.
    ASSERT_NO_FATAL_FAILURE(StoreIp(0, 3, 100));
    RunElem([&](HWND s) {
        // Equal within 1e-7: only the plain question.
        Enter(s, IDC_RADIUS, u"100.00000001");
        Box plain = TapForBox(s, IDC_CMD4, IDC_TMB_OC_CANCEL);
        EXPECT_EQ(plain.text, u"計算を開始します。よろしいですか？");
        EXPECT_EQ(plain.caption, u"計算確認");
        Enter(s, IDC_RADIUS, u"120");
        // 120 against the stored 100 is a real difference, so the question now mentions
        // registration as well.
        Box first = TapForBox(s, IDC_CMD4, IDC_TMB_OC_CANCEL);
        EXPECT_EQ(first.text, u"表示中のIPデータを登録してから、計算を開始します。よろしいですか？");
        EXPECT_EQ(StoredIp(0).radius, 100) << "Cancel registers nothing";
        // OK registers, calculates and shows the figure.
        std::u16string figureCaption;
        // One tap leads to both the question and the figure, so the answer and the figure's script
        // are queued together beforehand.
        answer_box(IDC_TMB_OC_OK);
        next_screen([&](HWND figure) {
            figureCaption = text_of(figure);
            save_screenshot("routecalc_ipxy_figure_after_calc");
        });
        Tap(s, IDC_CMD4);
        EXPECT_EQ(figureCaption, u"確認図");
        EXPECT_EQ(Text(s, IDC_COUNTER), u"[2/1]");
    });
    EXPECT_EQ(StoredIp(0).radius, 120);
    // BP and EP alone would make two main points; more than two shows that the curve was
    // calculated.
    EXPECT_GT(route.MainPointCount(), 2);
}

TEST_F(IpXyScreens, AFailedCalculationIsReportedAndShowsNoFigure) {
    NewRoute(records::kMethodIpXy); // BP 1 and EP 2 are not in the coordinate list
    AddPoint(3, 200, 0);
    ASSERT_NO_FATAL_FAILURE(StoreIp(0, 3, 100));
    RunElem([&](HWND s) {
        // Two boxes follow the one tap, and the answers are used in the order queued: OK to the
        // question, then the error box, whose text is kept in failure.
        answer_box(IDC_TMB_OC_OK);
        Box failure;
        answer_box(IDC_TMB_OK, &failure);
        std::u16string next;
        next_screen([&](HWND w) { next = text_of(w); });
        Tap(s, IDC_CMD4);
        EXPECT_EQ(failure.text, u"BP点座標が存在しません。");
        EXPECT_EQ(failure.caption, u"座標エラー");
        EXPECT_EQ(next, u"") << "no figure after a failed calculation";
        // The script queued for a figure was never used. Left in place, it would be run by a later
        // screen.
        testkit::forget_pending_answers();
    });
}

TEST_F(IpXyScreens, RefusedWritesAreReportedAndNothingMovesOn) {
    NewRoute(records::kMethodIpXy);
    AddPoint(1, 0, 0);
    AddPoint(2, 0, 500);
    AddPoint(3, 200, 0);
    // The start record: the write error, and no IP input screen.
    RunStart([&](HWND s) {
        Enter(s, IDC_BP_NO, u"1");
        Enter(s, IDC_EP_NO, u"2");
        Enter(s, IDC_FIRST_STAKE, u"1001");
        std::u16string next;
        // Catches whichever window opens first, so its caption tells the write error from an IP
        // input screen opened by mistake.
        next_screen([&](HWND w) { next = text_of(w); });
        // The fault is set after the typing and reset straight after the tap, which limits the
        // failure to what the tap writes.
        file_ops::inject({FileOp::any, 1, ENOSPC, 0});
        Tap(s, IDC_CMD6);
        file_ops::reset();
        EXPECT_EQ(next, u"書き込みエラー");
        EXPECT_TRUE(Open(s));
        testkit::forget_pending_answers();
    });
    // An IP: the write error, and the position stays with the fields.
    RunElem([&](HWND s) {
        EnterIp(s, u"3", u"", u"100", u"");
        Box box;
        answer_box(IDC_TMB_OK, &box);
        file_ops::inject({FileOp::any, 1, ENOSPC, 0});
        Tap(s, IDC_CMD6);
        file_ops::reset();
        EXPECT_EQ(box.caption, u"書き込みエラー");
        EXPECT_EQ(Text(s, IDC_COUNTER), u"[1/0]");
        EXPECT_EQ(Text(s, IDC_POINT_NO), u"3");
    });
    EXPECT_EQ(route.IpCount(), 0);
}

// The coordinate buttons ＢＰ, ＥＰ and ＩＰ open the coordinate entry of their point, and do nothing
// while the number is empty; the empty IP name takes the default name when it gets the focus.
TEST_F(IpXyScreens, CoordinateButtonsAndTheDefaultIpName) {
    NewRoute(0, 20);
    // Returns the title of the screen the button opens, or an empty string if none opens. The
    // entry screen is cancelled, so no coordinates are stored. The unused script must be dropped
    // after a button that did nothing, or the next screen would receive it.
    auto opens = [](HWND s, int button) {
        std::u16string title;
        next_screen([&](HWND entry) {
            title = text_of(entry);
            tap(GetDlgItem(entry, IDCANCEL));
        });
        Tap(s, button);
        testkit::forget_pending_answers();
        return title;
    };
    RunStart([&](HWND s) {
        EXPECT_EQ(opens(s, IDC_BP_BUTTON), u"") << "no BP number";
        EXPECT_EQ(opens(s, IDC_EP_BUTTON), u"") << "no EP number";
        Enter(s, IDC_BP_NO, u"1");
        EXPECT_EQ(opens(s, IDC_BP_BUTTON), u"座標入力");
        Enter(s, IDC_EP_NO, u"2");
        EXPECT_EQ(opens(s, IDC_EP_BUTTON), u"座標入力");
        Tap(s, IDC_CMD1);
    });
    NewRoute(records::kMethodIpXy);
    std::u16string name;
    RunElem([&](HWND s) {
        EXPECT_EQ(opens(s, IDC_POINT_BUTTON), u"") << "no IP number";
        Enter(s, IDC_POINT_NO, u"7");
        SetFocus(item(s, IDC_POINT_NAME));
        // Lets the focus change be processed before the name is read; the default name is filled
        // in as a reaction to it.
        testkit::pump();
        name = Text(s, IDC_POINT_NAME);
        EXPECT_EQ(opens(s, IDC_POINT_BUTTON), u"座標入力");
        Tap(s, IDC_CMD2);
    });
    EXPECT_EQ(name, route.GetDefaultIpName());
    // Without this check, two empty names would pass the comparison above.
    EXPECT_FALSE(name.empty());
}

// The field accepts values from -(1000 × pitch - 0.0001) to 10000 × pitch - 0.0001. For pitch 20
// that is -19999.9999 to 199999.9999. A value beyond a limit is replaced by that limit instead of
// being refused, so -20000 becomes -19999.9999. Each pitch is tried with both limits and with the
// value 0.0001 beyond each.
TEST_F(IpXyScreens, StartAddedDistanceIsBoundByThePitch) {
    struct Case {
        std::u16string_view typed, shown;
    };
    struct PitchCase {
        int pitch;
        std::vector<Case> cases;
    };
    // The smallest, a common and the largest pitch the main screen allows.
    const PitchCase pitches[] = {
        {1,
         {{u"-999.9999", u"-999.9999"},
          {u"-1000", u"-999.9999"},
          {u"9999.9999", u"9999.9999"},
          {u"10000", u"9999.9999"}}},
        {20,
         {{u"-19999.9999", u"-19999.9999"},
          {u"-20000", u"-19999.9999"},
          {u"199999.9999", u"199999.9999"},
          {u"200000", u"199999.9999"}}},
        {100,
         {{u"-99999.9999", u"-99999.9999"},
          {u"-100000", u"-99999.9999"},
          {u"999999.9999", u"999999.9999"},
          {u"1000000", u"999999.9999"}}},
    };
    for (const PitchCase& p : pitches) {
        SCOPED_TRACE(testing::Message() << "pitch " << p.pitch);
        NewRoute(0, p.pitch);
        RunStart([&](HWND s) {
            EXPECT_EQ(Text(s, IDC_START_ADD), u"0.0000");
            for (const Case& c : p.cases) {
                Enter(s, IDC_START_ADD, c.typed);
                EXPECT_EQ(Text(s, IDC_START_ADD), c.shown) << std::string(c.typed.begin(), c.typed.end());
            }
        });
    }
}

TEST_F(IpXyScreens, StartChecksRunInOrderAndNothingIsStoredUntilTheyPass) {
    NewRoute(0, 20);
    AddPoint(1, 0, 0);
    AddPoint(2, 0, 500);
    AddPoint(3, 9, 9);
    // Registers number 4 with a name but no coordinates, which separates a point that lacks
    // coordinates from a number that was not entered.
    JZaAppendNoName(4, u"NOXY");
    // Each row passes the checks of the rows before it and fails the next one. Later faults are
    // left in on purpose: the second row lacks BP, EP and stake number, yet BP is reported, and
    // with point 4 as both BP and EP the BP message comes first. A focus of 0 means that the focus
    // is not checked.
    struct Case {
        std::u16string_view add, bp, ep, stake;
        std::u16string text;
        int focus;
    } cases[] = {
        {u"", u"1", u"2", u"1001", u"開始追加距離を入力してください。", IDC_START_ADD},
        {u"0", u"", u"", u"", u"BP点を指示してください。", IDC_BP_NO},
        {u"0", u"1", u"", u"", u"EP点を指示してください。", IDC_EP_NO},
        {u"0", u"1", u"2", u"", u"役杭登録開始Noを入力してください。", IDC_FIRST_STAKE},
        {u"0", u"4", u"4", u"1001", u"BP点座標が未登録です。", 0},
        {u"0", u"1", u"4", u"1001", u"EP点座標が未登録です。", 0},
    };
    RunStart([&](HWND s) {
        for (const Case& c : cases) {
            Enter(s, IDC_START_ADD, c.add);
            Enter(s, IDC_BP_NO, c.bp);
            Enter(s, IDC_EP_NO, c.ep);
            Enter(s, IDC_FIRST_STAKE, c.stake);
            const Box box = TapForBox(s, IDC_CMD6);
            EXPECT_EQ(box.text, c.text);
            EXPECT_EQ(box.caption, u"入力エラー");
            if (c.focus != 0) {
                EXPECT_EQ(GetFocus(), item(s, c.focus));
            }
            EXPECT_FALSE(route.HasStart());
        }
        // All present: the start record is stored and the IP input opens.
        Enter(s, IDC_START_ADD, u"100");
        Enter(s, IDC_BP_NO, u"1");
        Enter(s, IDC_EP_NO, u"2");
        Enter(s, IDC_FIRST_STAKE, u"1001");
        // The IP input screen opens modally inside the CMD6 tap below, so its script has to close
        // it again for that tap to return.
        next_screen([&](HWND elem) {
            EXPECT_EQ(Text(elem, IDC_COUNTER), u"[1/0]");
            Tap(elem, IDC_CMD5);
        });
        Tap(s, IDC_CMD6);
        EXPECT_TRUE(Open(s)) << "<前へ at position 0 returns to the start screen";
    });
    records::RouteStartXy start{};
    ASSERT_EQ(route.GetStartXy(&start), 0);
    EXPECT_EQ(start.startAddDist, 100);
    EXPECT_EQ(start.bpNo, 1);
    EXPECT_EQ(start.epNo, 2);
    EXPECT_EQ(start.firstStakeNo, 1001);
    // The route was created with method 0, so this shows that storing the start record also sets
    // the method.
    EXPECT_EQ(route.GetHeader().method, records::kMethodIpXy);
    // Opened again, the screen shows the stored start.
    RunStart([&](HWND s) {
        EXPECT_EQ(Text(s, IDC_START_ADD), u"100.0000");
        EXPECT_EQ(Text(s, IDC_BP_NO), u"1");
        EXPECT_EQ(Text(s, IDC_FIRST_STAKE), u"1001");
    });
}

} // namespace
} // namespace olza::routecalc
