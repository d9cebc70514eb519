// The set-up (129): the route list, the checks of 次へ in their order, the points stored, the
// backsight check by a distance, and the way on to the selection.

#include "programs/alignstake/tests/screen_fixture.h"

namespace olza::align {
namespace {

class SetupScreenTest : public AlignScreenTest {
protected:
    static void Points(HWND s, const char16_t* station, const char16_t* backsight) {
        enter_text(item(s, IDC_ASET_STATION_NO), station);
        enter_text(item(s, IDC_ASET_BACKSIGHT_NO), backsight);
    }
    static std::u16string Route(HWND s, int i) {
        WCHAR text[64] = {};
        SendMessage(item(s, IDC_ASET_ROUTES), CB_GETLBTEXT, static_cast<WPARAM>(i),
                    reinterpret_cast<LPARAM>(text));
        return text;
    }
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
    ASSERT_EQ(JDbPart0add(0, 4, u"OTHER", 112, u"測設", 1), 0);
    ASSERT_NO_FATAL_FAILURE(FourStations());
    s = Open(IDD_ALIGN_SETUP);
    ASSERT_EQ(SendMessage(item(s, IDC_ASET_ROUTES), CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(Route(s, 0), u"  3:EMPTY");
    EXPECT_EQ(Route(s, 1), u"  5:R1");
    EXPECT_EQ(Chosen(s), 0) << "nothing loaded: the first";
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
    EXPECT_EQ(text_of(item(sel, IDC_ASEL_LABEL)).substr(0, 10), u"主要点(   10:");

    // Back: the loaded route is the one chosen, the points those stored.
    tap(item(sel, IDC_ASEL_BACK));
    s = Screen();
    EXPECT_EQ(Chosen(s), 1);
    EXPECT_EQ(text_of(item(s, IDC_ASET_STATION_NO)), u"1");
    EXPECT_EQ(text_of(item(s, IDC_ASET_BACKSIGHT_NO)), u"2");
    tap(item(s, IDC_ASET_END));
    EXPECT_TRUE(Ended());
}

TEST_F(SetupScreenTest, StoredPointsAndTheBacksightCheck) {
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
    EXPECT_EQ(box.text, u"座標点間距離： 100.000m観測点間距離：  99.995m点間距離差　：   0.005m");
    EXPECT_EQ(instrument->Calls("StopDist").size(), 1u);
    // 0ｾｯﾄ asks first.
    answer_box(IDC_TMB_OC_OK, &box);
    tap(item(s, IDC_ASET_ZERO));
    EXPECT_EQ(box.text, u"水平角を０度に設定します。よろしいですか？");
    EXPECT_EQ(instrument->Calls("InputHAngle"), (std::vector<std::string>{"InputHAngle 0"}));
}

} // namespace
} // namespace olza::align
