// The set-up (129): the route list, the checks of 次へ in their order, the points stored, the
// backsight check by a distance, and the way on to the selection.

#include "programs/alignstake/tests/screen_fixture.h"

#include "libs/pointstore/pointstore_resource.h"

namespace olza::align {
namespace {

// Drives the set-up screen through its own controls and checks what it answers: message boxes, the
// stored settings, the program's point numbers and the instrument's log of calls. A route is
// chosen by combo row, the points are typed, and 次へ either raises a box and leaves the screen
// where it is or leads on to the selection. An answer has to be armed with answer_box or
// next_screen before the tap or message that raises the box or screen. Whenever the program
// changes screens, the window has to be fetched again, since the earlier handle is no longer the
// current one.
class SetupScreenTest : public AlignScreenTest {
protected:
    // Replaces both numbers each time, so nothing is left over from an earlier case; an empty
    // string means no point is given.
    static void Points(HWND s, const char16_t* station, const char16_t* backsight) {
        enter_text(item(s, IDC_ASET_STATION_NO), station);
        enter_text(item(s, IDC_ASET_BACKSIGHT_NO), backsight);
    }
    // The row counts positions in the combo, not route numbers: row 1 reads "  5:R1". CB_GETLBTEXT
    // takes no buffer length, so the 64 characters must hold the longest entry and its terminator.
    static std::u16string Route(HWND s, int i) {
        WCHAR text[64] = {};
        SendMessage(item(s, IDC_ASET_ROUTES), CB_GETLBTEXT, static_cast<WPARAM>(i),
                    reinterpret_cast<LPARAM>(text));
        return text;
    }
    // CB_ERR (-1) when no row is chosen.
    static int Chosen(HWND s) {
        return static_cast<int>(SendMessage(item(s, IDC_ASET_ROUTES), CB_GETCURSEL, 0, 0));
    }
};

TEST_F(SetupScreenTest, ChecksInOrderThenTheSelection) {
    HWND s = Open(IDD_ALIGN_SETUP);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(text_of(item(s, IDC_ALIGN_TITLE)), u"線形測設");
    Box box;
    answer_box(IDC_TMB_OK, &box);
    tap(item(s, IDC_ASET_NEXT));
    EXPECT_EQ(box.text, u"路線を指示してください。");
    EXPECT_EQ(box.caption, u"入力エラー");

    // An empty route (the header only), a real one, and another program's part in between.
    ASSERT_NO_FATAL_FAILURE(WriteRoute(3, {}, {}, 20, u"EMPTY"));
    // Part 4 lies between the routes 3 and 5 but carries program 112, so the count of 2 below
    // shows that the list is filtered by program.
    ASSERT_EQ(JDbPart0add(0, 4, u"OTHER", 112, u"測設", 1), 0);
    ASSERT_NO_FATAL_FAILURE(FourStations());
    // Opened anew, because the parts were stored after the first set-up had been opened without
    // them.
    s = Open(IDD_ALIGN_SETUP);
    ASSERT_EQ(SendMessage(item(s, IDC_ASET_ROUTES), CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(Route(s, 0), u"  3:EMPTY");
    EXPECT_EQ(Route(s, 1), u"  5:R1");
    EXPECT_EQ(Chosen(s), 0) << "nothing loaded: the first";
    // Each row fails one check later than the row before it. Row 0 has good points but the empty
    // route, and rows 1 and 2 lack the backsight too, yet the station is what gets reported. Point
    // 7 is a number without stored coordinates.
    const struct {
        int route;
        const char16_t *station, *backsight;
        const char16_t *text, *caption;
    } cases[] = {
        {0, u"1", u"2", u"路線にデータがありません。", u"入力エラー"},
        {1, u"", u"", u"器械点を指示してください。", u"入力エラー"},
        {1, u"7", u"", u"器械点座標が未登録です。", u"確認"},
        {1, u"1", u"", u"後視点を指示してください。", u"入力エラー"},
        {1, u"1", u"7", u"後視点座標が未登録です。", u"確認"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(formkit::screen_test::without_line_feeds(c.text).size());
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the screen has to read the route from the combo
        // when 次へ is tapped.
        SendMessage(item(s, IDC_ASET_ROUTES), CB_SETCURSEL, static_cast<WPARAM>(c.route), 0);
        Points(s, c.station, c.backsight);
        answer_box(IDC_TMB_OK, &box);
        tap(item(s, IDC_ASET_NEXT));
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(Screen(), s) << "stays on the set-up";
    }
    EXPECT_TRUE(AlignRouteOf().stationMap.size() == 4) << "the route is loaded before the points are checked";
    WCHAR text[32] = {};
    EXPECT_NE(GetAppJkn(kAlignProgram, u"defKikai", text), 0) << "nothing stored on a refusal";

    Points(s, u"1", u"2");
    save_screenshot("alignstake_setup");
    tap(item(s, IDC_ASET_NEXT));
    ASSERT_EQ(GetAppJkn(kAlignProgram, u"defKikai", text), 0);
    EXPECT_EQ(std::u16string(text), u"1");
    ASSERT_EQ(GetAppJkn(kAlignProgram, u"defKousi", text), 0);
    EXPECT_EQ(std::u16string(text), u"2");
    EXPECT_EQ(AlignProgramOf().instrument, 1);
    EXPECT_EQ(AlignProgramOf().backsight, 2);
    HWND sel = Screen();
    ASSERT_NE(find_control(sel, IDC_ASEL_START), nullptr) << "on to the selection";
    // Ten characters reach just past the point number, which is padded to five places: 3 + 1 + 5 +
    // 1.
    EXPECT_EQ(text_of(item(sel, IDC_ASEL_LABEL)).substr(0, 10), u"主要点(   10:");

    // Back: the loaded route is the one chosen, the points those stored.
    tap(item(sel, IDC_ASEL_BACK));
    s = Screen();
    // Row 1 is route 5, the loaded one; the earlier opening with nothing loaded chose row 0.
    EXPECT_EQ(Chosen(s), 1);
    EXPECT_EQ(text_of(item(s, IDC_ASET_STATION_NO)), u"1");
    EXPECT_EQ(text_of(item(s, IDC_ASET_BACKSIGHT_NO)), u"2");
    tap(item(s, IDC_ASET_END));
    EXPECT_TRUE(Ended());
}

TEST_F(SetupScreenTest, StoredPointsAndTheBacksightCheck) {
    // Both settings are stored before the program starts, so the screen opens with the points
    // already filled in.
    SetAppJkn(kAlignProgram, u"defKikai", u"1");
    SetAppJkn(kAlignProgram, u"defKousi", u"2");
    AlignProgramStart(host, kAlignProgram, u"線形測設");
    HWND s = Open(IDD_ALIGN_SETUP);
    EXPECT_EQ(text_of(item(s, IDC_ASET_STATION_NO)), u"1");
    EXPECT_EQ(text_of(item(s, IDC_ASET_BACKSIGHT_NO)), u"2");
    instrument->Set("dist5", 99.995);
    Box box;
    answer_box(IDC_TMB_OK, &box);
    SendMessage(s, WM_USER + 100, 22, 0);
    pump();
    EXPECT_EQ(box.caption, u"後視点間検査");
    // The difference is the distance from the coordinates less the measured one: 100.000 - 99.995
    // = 0.005.
    EXPECT_EQ(box.text, u"座標点間距離： 100.000m観測点間距離：  99.995m点間距離差　：   0.005m");
    EXPECT_EQ(instrument->Calls("StopDist").size(), 1u);
    // 0ｾｯﾄ asks first.
    answer_box(IDC_TMB_OC_OK, &box);
    tap(item(s, IDC_ASET_ZERO));
    EXPECT_EQ(box.text, u"水平角を０度に設定します。よろしいですか？");
    EXPECT_EQ(instrument->Calls("InputHAngle"), (std::vector<std::string>{"InputHAngle 0"}));
}

// The other ways in: the coordinate buttons (an empty point asked for, a point's X and Y typed
// without a height), 条件 over the screen, every distance result stopping the measuring and the
// measuring key starting it, and the guide light under condition 0.
TEST_F(SetupScreenTest, CoordinateButtonsEventsConditionsAndTheGuideLight) {
    ASSERT_NO_FATAL_FAILURE(FourStations());
    HWND s = Open(IDD_ALIGN_SETUP);
    for (const auto& [button, text] : {std::pair{IDC_ASET_STATION_XY, u"器械点を入力してください。"},
                                       std::pair{IDC_ASET_BACKSIGHT_XY, u"後視点を入力してください。"}}) {
        Box box;
        answer_box(IDC_TMB_OK, &box);
        tap(item(s, button));
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.caption, u"確認");
    }
    Points(s, u"1", u"9"); // 9 is not in the coordinate list yet
    // Starts as true so that the check below also fails if the coordinate screen never opens.
    bool heightShown = true;
    formkit::screen_test::next_screen([&](HWND d) {
        heightShown = IsWindowVisible(GetDlgItem(d, IDC_ZA_Z)) != FALSE;
        enter_text(GetDlgItem(d, IDC_ZA_X), u"50");
        enter_text(GetDlgItem(d, IDC_ZA_Y), u"50");
        formkit::screen_test::tap_caption_ok(d);
    });
    tap(item(s, IDC_ASET_BACKSIGHT_XY));
    EXPECT_FALSE(heightShown) << "plan only: no height";
    double x = 0, y = 0;
    ASSERT_EQ(JZaGetXY(JZaSearchNo(9), &x, &y), 0);
    EXPECT_DOUBLE_EQ(y, 50.0);

    // Stays null, and so differs from s, if no conditions screen opens.
    HWND owner = nullptr;
    formkit::screen_test::next_screen([&](HWND d) { owner = GetParent(d); });
    tap(item(s, IDC_ASET_CONDITIONS));
    EXPECT_EQ(owner, s) << "the conditions open over the set-up";

    for (int code : {20, 21}) {
        // The log of calls keeps growing through the test, so each code is measured against the
        // count just before it.
        const size_t stops = instrument->Calls("StopDist").size();
        Box box;
        answer_box(IDC_TMB_OK, &box);
        SendMessage(s, WM_USER + 100, static_cast<WPARAM>(code), 0);
        pump();
        EXPECT_EQ(instrument->Calls("StopDist").size(), stops + 1) << code;
        EXPECT_EQ(box.caption, u"後視点間検査") << code;
    }
    SendMessage(s, WM_USER + 100, 40, 0);
    // Exactly one start in the whole test: neither distance result above set the measuring going
    // again.
    EXPECT_EQ(instrument->Calls("StartDist").size(), 1u);

    for (DWORD beacon : {0u, 1u}) {
        stake::SetStakeCondition(0, beacon);
        s = Open(IDD_ALIGN_SETUP);
        SendMessage(item(s, IDC_ASET_ROUTES), CB_SETCURSEL, 0, 0);
        Points(s, u"1", u"2");
        const size_t before = instrument->Calls("GuideBeacon").size();
        tap(item(s, IDC_ASET_NEXT));
        pump();
        ASSERT_NE(find_control(Screen(), IDC_ASEL_START), nullptr);
        // The flag doubles as the expected number of new calls: none with 0, one with 1.
        EXPECT_EQ(instrument->Calls("GuideBeacon").size(), before + beacon) << beacon;
    }
}

} // namespace
} // namespace olza::align
