// The set-up (129): the 3D switch, the validation with its questions, the backsight check by a
// distance, the registration opened on a fresh start, and the way on to the selection.

#include "programs/stakerun/tests/screen_fixture.h"

#include "libs/pointstore/tests/records_per_number.h"

#include "libs/pointstore/pointstore_resource.h"
#include "platform/files/file_ops.h"

#include <cerrno>
#include <map>

namespace olza::stakerun {
namespace {

using formkit::screen_test::kLeftOpen;

// Drives the set-up screen through its window: fields are typed, buttons tapped and instrument
// messages sent as WM_USER + 100, then texts, stake state, stored records and recorded instrument
// calls are compared. Open puts the screen up, and Points fills the two numbers that 次へ and the
// backsight check work from. A box or a further screen is answered inside the tap or message that
// raises it, so answer_box and next_screen have to come before that step. Tests that need their
// own work or conditions set them before Open.
class SetupScreenTest : public StakeScreenTest {
protected:
    // Pumps after the switch so that queued messages are handled before the handle is taken. The
    // handle stands for the screen current at that moment; once 次へ has moved on, a test has to
    // call Open again.
    HWND Open() {
        StakeSwitchScreen(IDD_STAKE_SETUP);
        pump();
        return Screen();
    }
    // Replaces both numbers, so an empty string clears what an earlier case left in the field.
    static void Points(HWND s, const char16_t* station, const char16_t* backsight) {
        enter_text(item(s, IDC_SETUP_STATION_NO), station);
        enter_text(item(s, IDC_SETUP_BACKSIGHT_NO), backsight);
    }
};

TEST_F(SetupScreenTest, ThreeDimensionalOffShowsZeroDisabled) {
    SetAppJkn(112, u"ModeD3", u"0");
    StakeLoadWork(112, u"測設", 0);
    HWND s = Open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(text_of(item(s, IDC_STAKE_TITLE)), u"測設");
    bool instructed = false; // what the surveyor does before 0ｾｯﾄ
    // The instruction is found by its text among the direct children, not by a control id.
    for (HWND c = GetWindow(s, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
        instructed = instructed || text_of(c) == u"後視点を視準後、\n水平角を0度にセットしてください。";
    EXPECT_TRUE(instructed);
    EXPECT_FALSE(checked(s, IDC_SETUP_3D));
    EXPECT_EQ(text_of(item(s, IDC_SETUP_HEIGHT)), u"0.000");
    EXPECT_FALSE(IsWindowEnabled(item(s, IDC_SETUP_HEIGHT)));
    save_screenshot("stakerun_setup_2d");
    tap(item(s, IDC_SETUP_3D));
    EXPECT_TRUE(IsWindowEnabled(item(s, IDC_SETUP_HEIGHT)));
    EXPECT_EQ(text_of(item(s, IDC_SETUP_HEIGHT)), u"0.000");
    // Off again, so that 次へ is pressed in 2D; left on, the StakeIs3D check below would not hold.
    tap(item(s, IDC_SETUP_3D));
    Points(s, u"1", u"2");
    tap(item(s, IDC_SETUP_NEXT));
    // Saved as 2D, and the selection opened.
    EXPECT_FALSE(StakeIs3D());
    // The work was loaded with number 0, so a non-zero number shows that 次へ made a record.
    EXPECT_NE(StakeStateOf().entry.number, 0);
    EXPECT_NE(find_control(nullptr, IDC_SEL_START), nullptr);
    EXPECT_EQ(find_control(nullptr, IDC_SETUP_3D), nullptr);
}

TEST_F(SetupScreenTest, ValidationStopsAtTheFirstFault) {
    HWND s = Open();
    // Each case gets just past the fault before it. Two empty fields stop at the station, 8 has a
    // record but no XY, and the good station 1 is needed before either fault of the backsight can
    // show.
    const struct {
        const char16_t *station, *backsight;
        const char16_t* text;
    } cases[] = {
        {u"", u"", u"器械点を指示してください。"},
        {u"8", u"", u"器械点座標が未登録です。"},
        {u"1", u"", u"後視点を指示してください。"},
        {u"1", u"8", u"後視点座標が未登録です。"},
    };
    for (const auto& c : cases) {
        Points(s, c.station, c.backsight);
        Box box;
        answer_box(IDC_TMB_OK, &box);
        tap(item(s, IDC_SETUP_NEXT));
        EXPECT_EQ(box.text, formkit::screen_test::without_line_feeds(c.text));
    }
    // 3D at a station without Z asks; Cancel writes nothing.
    PutPoint(9, 5, 5);
    // Point 9 was put with X and Y alone, so the station passes the coordinate check and the
    // question about Z is reached.
    Points(s, u"9", u"2");
    Box box;
    answer_box(IDC_TMB_OC_CANCEL, &box);
    tap(item(s, IDC_SETUP_NEXT));
    EXPECT_EQ(box.text, u"器械点のＺ座標が未登録です。よろしいですか？");
    EXPECT_EQ(box.caption, u"確認");
    EXPECT_EQ(StakeStateOf().entry.number, 0);
    EXPECT_EQ(JDbPart0cnt(), 0);
    // An empty height in 3D.
    Points(s, u"1", u"2");
    // Points 1 and 2 pass the earlier checks, which leaves the emptied height as the first fault.
    enter_text(item(s, IDC_SETUP_HEIGHT), u"");
    answer_box(IDC_TMB_OK, &box);
    tap(item(s, IDC_SETUP_NEXT));
    EXPECT_EQ(box.text, u"器械高を入力してください。");
}

TEST_F(SetupScreenTest, BacksightCheckShowsBothDistancesAndTheirDifference) {
    HWND s = Open();
    // An empty field: the measurement stops and nothing shows.
    instrument->Set("dist5", 99.99);
    SendMessage(s, WM_USER + 100, 22, 0);
    pump();
    EXPECT_EQ(instrument->Calls("StopDist").size(), 1u);
    Points(s, u"1", u"2");
    // The difference is the coordinate distance less the measured one: 100.000 - 99.990 = 0.010
    // and 100.000 - 100.021 = -0.021, each padded to eight characters.
    const struct {
        double measured;
        const char16_t* difference;
    } cases[] = {{99.99, u"   0.010"}, {100.021, u"  -0.021"}};
    for (const auto& c : cases) {
        instrument->Set("dist5", c.measured);
        Box box;
        answer_box(IDC_TMB_OK, &box);
        SendMessage(s, WM_USER + 100, 20, 0);
        pump();
        EXPECT_EQ(box.caption, u"後視点間検査");
        EXPECT_NE(box.text.find(u"座標点間距離： 100.000m"), std::u16string::npos)
            << std::string(box.text.begin(), box.text.end());
        EXPECT_NE(box.text.find(std::u16string(u"点間距離差　：") + c.difference + u"m"),
                  std::u16string::npos);
    }
    SendMessage(s, WM_USER + 100, 40, 0);
    // One start in total: message 40 asks for a distance, while 22 and 20 above started none.
    EXPECT_EQ(instrument->Calls("StartDist").size(), 1u);
}

TEST_F(SetupScreenTest, RegistrationOnAFreshStartCreatesTheWorkRecord) {
    HWND s = Open();
    Points(s, u"1", u"2");
    enter_text(item(s, IDC_SETUP_NAME), u"現場A");
    enter_text(item(s, IDC_SETUP_HEIGHT), u"1.5");
    std::u16string title;
    // Runs inside the tap on the register button, and closing the window lets that tap return. The
    // registration is closed without a confirmation, yet the work record must exist afterwards.
    next_screen([&](HWND reg) {
        title = text_of(reg);
        save_screenshot("stakerun_register_empty");
        SendMessage(reg, WM_CLOSE, 0, 0);
    });
    tap(item(s, IDC_SETUP_REGISTER));
    EXPECT_EQ(title, u"測設点登録");
    const int part = StakeStateOf().entry.number;
    ASSERT_NE(part, 0);
    WCHAR name[260] = {}, text[260] = {};
    int owner = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(part, name, &owner, text, &value), 0);
    EXPECT_EQ(std::u16string(name), u"現場A");
    EXPECT_EQ(value, 2);
    // Loaded again by its number, so the values compared are the stored ones and not what the
    // screen left in memory.
    StakeLoadWork(112, u"測設", part);
    EXPECT_EQ(StakeStateOf().setup.instrumentHeight, 1.5);
    EXPECT_EQ(StakeStateOf().setup.instrumentPoint, 1);
    EXPECT_EQ(StakeStateOf().setup.backsightPoint, 2);
}

// The backsight's number typed and its distance measured for the check with the focus still in
// the field (the check reads both numbers), then 次へ: the known points keep one record each.
TEST_F(SetupScreenTest, KnownPointsTypedAndCheckedAtOnceKeepOneRecordEach) {
    HWND s = Open();
    enter_text(item(s, IDC_SETUP_HEIGHT), u"1.5");
    enter_text(item(s, IDC_SETUP_STATION_NO), u"1");
    formkit::screen_test::type_into(item(s, IDC_SETUP_BACKSIGHT_NO), u"2");
    instrument->Set("dist5", 100.0);
    Box check, unexpected;
    answer_box(IDC_TMB_OK, &check);
    // A trap: the check uses up the first answer, so a further box would take this one and leave
    // its text here. Empty text later means that no second box came up.
    answer_box(IDC_TMB_OK, &unexpected);
    SendMessage(s, WM_USER + 100, 20, 0);
    pump();
    EXPECT_EQ(check.caption, u"後視点間検査");
    tap(item(s, IDC_SETUP_NEXT));
    // The trap's answer is normally still queued, and it would otherwise be given to some later
    // box.
    testkit::forget_pending_answers();
    EXPECT_EQ(unexpected.text, u"");
    EXPECT_NE(find_control(nullptr, IDC_SEL_START), nullptr);
    EXPECT_EQ(StakeStateOf().setup.backsightPoint, 2);
    EXPECT_EQ(JZaGetCnt(), 8);
    // The count of 8 alone could hide a doubled number that made up for a lost one; the map shows
    // one record for each number from 1 to 8.
    EXPECT_EQ(pointstore::test::records_per_number(),
              (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}}));
}

TEST_F(SetupScreenTest, ZeroSetAndEnd) {
    HWND s = Open();
    Box box;
    answer_box(IDC_TMB_OC_OK, &box);
    tap(item(s, IDC_SETUP_ZERO));
    EXPECT_EQ(box.text, u"水平角を０度に設定します。よろしいですか？");
    EXPECT_EQ(instrument->Calls("InputHAngle"), (std::vector<std::string>{"InputHAngle 0"}));
    EXPECT_FALSE(Ended());
    tap(item(s, IDC_SETUP_END));
    EXPECT_TRUE(Ended());
    // Leaving by the end button without 次へ must not create a work record.
    EXPECT_EQ(JDbPart0cnt(), 0);
    (void)kLeftOpen;
}

// The two coordinate buttons: an empty point is asked for; a point gets its coordinates typed on
// the coordinate list's screen, with its height in 3D only, and the set-up then takes it.
TEST_F(SetupScreenTest, CoordinateButtonsAskAndFillThePoint) {
    HWND s = Open();
    for (const auto& [button, text] : {std::pair{IDC_SETUP_STATION_XY, u"器械点を入力してください。"},
                                       std::pair{IDC_SETUP_BACKSIGHT_XY, u"後視点を入力してください。"}}) {
        Box box;
        answer_box(IDC_TMB_OK, &box);
        tap(item(s, button));
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.caption, u"確認");
    }
    // The height field of the coordinate screen depends on 3D, so the rest of the test means
    // nothing with the switch off.
    ASSERT_TRUE(checked(s, IDC_SETUP_3D));
    enter_text(item(s, IDC_SETUP_HEIGHT), u"1.5");
    PutPoint(9, 5, 5); // no Z
    Points(s, u"9", u"2");
    // Starts as true so that the check below fails if the second script never runs.
    bool heightShown = true;
    next_screen([&](HWND d) {
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_ZA_Z))) << "3D: the height is typed too";
        enter_text(GetDlgItem(d, IDC_ZA_Z), u"12.5");
        formkit::screen_test::tap_caption_ok(d);
    });
    tap(item(s, IDC_SETUP_STATION_XY));
    // A new script for the second opening. It cancels, so the backsight keeps the coordinates it
    // had.
    next_screen([&](HWND d) {
        heightShown = IsWindowVisible(GetDlgItem(d, IDC_ZA_Z)) != FALSE;
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    tap(item(s, IDC_SETUP_BACKSIGHT_XY));
    EXPECT_FALSE(heightShown) << "the backsight's height is never asked";
    double z = 0;
    // Read back from the point store by number, which shows that the typed height was stored with
    // the point and not just shown.
    ASSERT_EQ(JZaGetZ(JZaSearchNo(9), &z), 0);
    EXPECT_DOUBLE_EQ(z, 12.5);
    tap(item(s, IDC_SETUP_NEXT)); // no question about a missing height now
    pump();
    EXPECT_NE(find_control(Screen(), IDC_SEL_START), nullptr);
}

// 次へ> switches the guide light on only under condition 0; a set-up the store refuses is said
// and keeps the screen; 条件 opens the conditions over the screen.
TEST_F(SetupScreenTest, GuideLightConditionsAndARefusedSetup) {
    for (DWORD beacon : {0u, 1u}) {
        SetCondition(0, beacon);
        HWND s = Open();
        Points(s, u"1", u"2");
        // The instrument keeps its calls across both passes, so the test compares growth: none for
        // beacon 0, one call for beacon 1.
        const size_t before = instrument->Calls("GuideBeacon").size();
        tap(item(s, IDC_SETUP_NEXT));
        pump();
        const std::vector<std::string> calls = instrument->Calls("GuideBeacon");
        // Has to stop the test on a wrong count, because back() on an empty list is undefined.
        ASSERT_EQ(calls.size(), before + beacon) << beacon;
        if (beacon) {
            EXPECT_EQ(calls.back(), "GuideBeacon 1");
        }
    }
    HWND s = Open();
    HWND owner = nullptr;
    next_screen([&](HWND d) { owner = GetParent(d); });
    tap(item(s, IDC_SETUP_CONDITIONS));
    EXPECT_EQ(owner, s) << "the conditions open over the set-up";

    // The passes above stored a set-up; loading number 0 starts again without one.
    StakeLoadWork(112, u"測設", 0);
    s = Open();
    Points(s, u"1", u"2");
    Box box;
    answer_box(IDC_TMB_OK, &box);
    // Injected after the screen is open and filled, so that the disk-full error meets the save
    // behind 次へ and not an earlier file access.
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    tap(item(s, IDC_SETUP_NEXT));
    pump();
    // Without the reset the fault could reach the second 次へ, which has to succeed with the same
    // fields.
    file_ops::reset();
    EXPECT_EQ(box.caption, u"書き込みエラー");
    EXPECT_EQ(Screen(), s) << "the set-up stays";
    EXPECT_EQ(text_of(item(s, IDC_SETUP_STATION_NO)), u"1");
    tap(item(s, IDC_SETUP_NEXT));
    pump();
    EXPECT_NE(find_control(Screen(), IDC_SEL_START), nullptr) << "stored on the next try";
}

} // namespace
} // namespace olza::stakerun
