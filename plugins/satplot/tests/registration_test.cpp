// Registrations on the observation panel: the point stored through the reduction with its GNSS
// row, the area question (No drops the result and stops the registration), nothing stored
// without the rover's solution, and ＵＮＤＯ removing what the last successful registration stored.

#include "plugins/satplot/tests/map_points.h"
#include "plugins/satplot/tests/satplot_fixture.h"

#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/tableprefs.h"
#include "platform/core/format.h"
#include "platform/testkit/menu_ui.h"
#include "platform/user/menu.h"

namespace olza::satplot::testing {
namespace {

class RegistrationTest : public MapTest {
protected:
    static int32_t Points() {
        int32_t n = 0;
        MapdbPnt_GetCnt(&n);
        return n;
    }
    static int32_t Rows() {
        int32_t n = 0;
        MapdbGps_GetCnt(&n);
        return n;
    }
    static void Undo() {
        testkit::on_next_menu([](HMENU menu) { testkit::choose_menu_item(menu, u"ＵＮＤＯ"); });
        Tap(IDD_GS_OBSERVE, IDC_GS_FUNCTIONS);
    }
    void Observe() {
        Start(3);
        Event(14);
        ASSERT_TRUE(Shown(IDD_GS_OBSERVE));
    }
};

TEST_F(RegistrationTest, AResultIsStoredAsTheNextGnssPointWithItsRow) {
    Observe();
    int number = 0;
    WCHAR name[64]{};
    JknGetGpsNoNm(&number, name);
    SetWindowText(Item(IDD_GS_OBSERVE, IDC_GS_KNOWN), u"12");
    Notify(321);
    EXPECT_EQ(Points(), 1);
    EXPECT_EQ(Rows(), 1);
    int32_t id = 0;
    EXPECT_EQ(MapdbPnt_GetId(number, &id), 0);
    EXPECT_EQ(text_of(Dialog(IDD_GS_OBSERVE)), u"RTK観測(2点目)");
    EXPECT_EQ(text_of(Item(IDD_GS_OBSERVE, IDC_GS_KNOWN)), u"");
}

TEST_F(RegistrationTest, TheRowCarriesMethodFloatAntennaAndAttribute) {
    struct Case {
        uint32_t statisticsValid;
        int32_t fixState;
    };
    Observe();
    link.antHeight = 1.75f;
    int32_t row = 0;
    for (const Case c : {Case{1, 0}, Case{0, 1}}) { // no statistics: a float solution
        link.statisticsValid = c.statisticsValid;
        SetWindowText(Item(IDD_GS_OBSERVE, IDC_GS_KNOWN), u"345");
        Notify(321);
        GpsRec rec{};
        MapTimeRec time{};
        ASSERT_EQ(MapdbGps_Get(row++, &rec, &time), 0);
        EXPECT_EQ(rec.method, 1); // RTK
        EXPECT_EQ(rec.fixState, c.fixState);
        EXPECT_EQ(rec.position[0], link.lat);
        EXPECT_EQ(rec.antennaHeight, 1.75);
        EXPECT_EQ(rec.attribute, 345);
    }
}

TEST_F(RegistrationTest, NothingIsStoredWithoutTheRoverSolution) {
    Observe();
    link.posRecResult = -1;
    Notify(321);
    EXPECT_EQ(Points(), 0);
    EXPECT_EQ(Rows(), 0);
}

TEST_F(RegistrationTest, OutsideTheAreaNoDropsTheResultAndStopsTheRegistration) {
    JknPutKansokuArea(1, 0, 0, 0.0, 0.0, 10, 10); // far from the receiver
    Observe();
    Box seen;
    answer_box(IDC_TMB_YN_NO, &seen);
    Notify(321);
    EXPECT_EQ(seen.text, u"観測領域を超えたデータです。データを登録しますか？");
    EXPECT_EQ(Points(), 0);
    EXPECT_EQ(link.recOffs, 1);
    answer_box(IDC_TMB_YN_YES);
    Notify(321);
    EXPECT_EQ(Points(), 1);
}

// The question for the coordinate system cancelled at the command's start: a result has no plane
// coordinates, so nothing is stored (no point at 0, 0), the surveyor is told and the registration
// stops.
TEST_F(RegistrationTest, WithoutACoordinateSystemNothingIsStoredAndTheSurveyorIsTold) {
    SetIntJkn(u"ZahyoKei", 0);
    int asked = 0;
    Box seen;
    for (int i = 0; i < 8; ++i)
        testkit::on_next_modal([&](HWND w) {
            if (text_of(w) == u"座標系設定") {
                ++asked;
                testkit::press(VK_ESCAPE);
                return;
            }
            seen = {formkit::screen_test::without_line_feeds(text_of(GetDlgItem(w, IDC_TMB_TEXT))),
                    text_of(w)};
            testkit::save_screenshot("satplot_registration_without_coordinate_system");
            testkit::tap(GetDlgItem(w, IDC_TMB_OK));
            formkit::screen_test::end_if_open(w);
        });
    Observe();
    EXPECT_GT(asked, 0);
    Notify(321);
    EXPECT_EQ(seen.text, u"平面直角座標に変換できません。座標系を確認してください。");
    EXPECT_EQ(seen.caption, u"エラー");
    EXPECT_EQ(Points(), 0);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(link.recOffs, 1);
    testkit::forget_pending_answers();
}

TEST_F(RegistrationTest, UndoRemovesThePointAndRowOfTheLastSuccessfulRegistration) {
    Observe();
    Notify(321);
    Notify(321);
    ASSERT_EQ(Points(), 2);
    ASSERT_EQ(Rows(), 2);
    link.posRecResult = -1; // a registration that stores nothing
    Notify(321);
    Box seen;
    answer_box(IDC_TMB_OC_OK, &seen);
    Undo();
    EXPECT_EQ(seen.caption, u"確認");
    EXPECT_EQ(Points(), 1);
    EXPECT_EQ(Rows(), 1);
    // Nothing more to undo: the item is greyed.
    UINT state = 0;
    testkit::on_next_menu([&state](HMENU menu) {
        state = GetMenuState(menu, ID_GS_UNDO, MF_BYCOMMAND);
        testkit::close_menu();
    });
    Tap(IDD_GS_OBSERVE, IDC_GS_FUNCTIONS);
    EXPECT_TRUE(state & MF_GRAYED);
    EXPECT_EQ(Points(), 1);
}

// The next GNSS number is already a map point (a known point): the reduction stores the new point
// under the next free number, and ＵＮＤＯ offers and removes that one, never the known point.
TEST_F(RegistrationTest, UndoAfterANumberTakenByAKnownPointRemovesTheNewPoint) {
    int number = 0;
    WCHAR name[64]{};
    JknGetGpsNoNm(&number, name);
    PutMapPoint(number, 5.0, 5.0);
    Observe();
    Notify(321);
    ASSERT_EQ(Points(), 2);
    int32_t known = 0, added = 0;
    ASSERT_EQ(MapdbPnt_GetId(number, &known), 0);
    GpsRec row{};
    MapTimeRec time{};
    ASSERT_EQ(MapdbGps_Get(0, &row, &time), 0);
    ASSERT_NE(row.point, number) << "stored under a higher number";
    ASSERT_EQ(MapdbPnt_GetId(row.point, &added), 0);
    MapPntRec p{};
    ASSERT_EQ(MapdbPnt_Get(added, &p), 0);
    Box seen;
    answer_box(IDC_TMB_OC_OK, &seen);
    Undo();
    EXPECT_EQ(seen.text, format(u"前に記録した点(%d:%s)を削除します。よろしいですか？", row.point, p.name));
    EXPECT_EQ(Points(), 1);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(MapdbPnt_GetId(number, &known), 0) << "the known point stays";
    EXPECT_NE(MapdbPnt_GetId(row.point, &added), 0);
}

// A safety log that refuses the copies: the points are stored all the same, the surveyor is told
// once that the log no longer follows, and ＵＮＤＯ still takes the last one.
TEST_F(RegistrationTest, ARefusedSafetyCopyIsToldOnceAndThePointCanBeUndone) {
    Observe();
    VigilancyEnd();
    Box first, second;
    answer_box(IDC_TMB_OK, &first);
    Notify(321);
    testkit::forget_pending_answers();
    answer_box(IDC_TMB_OK, &second);
    Notify(321);
    testkit::forget_pending_answers();
    ASSERT_EQ(first.caption, u"セーフティーデータエラー");
    EXPECT_EQ(first.text, u"セーフティーデータでエラーが発生しました。");
    EXPECT_EQ(second.caption, u"") << "told once";
    ASSERT_EQ(Points(), 2);
    ASSERT_EQ(Rows(), 2);
    answer_box(IDC_TMB_OC_OK);
    Undo();
    testkit::forget_pending_answers();
    EXPECT_EQ(Points(), 1);
    EXPECT_EQ(Rows(), 1);
}

TEST_F(RegistrationTest, TheNetworkBaseIsOfferedWithItsDistanceAndCancelStopsTheObservation) {
    SetVrsService(1);
    Start(1);
    Event(14);
    ASSERT_TRUE(Shown(IDD_GS_OBSERVE));
    Notify(311); // no base received: no question
    link.haveBase = true;
    link.baseLat = link.lat;
    link.baseLon = link.lon;
    link.baseH = link.h + 1234.4; // straight above: 1234 m
    Box seen;
    answer_box(IDC_TMB_OC_OK, &seen);
    Notify(311);
    EXPECT_EQ(seen.text, u"現在位置から電子基準点まで約1234m離れています。利用しますか？");
    EXPECT_TRUE(Shown(IDD_GS_OBSERVE));
    answer_box(IDC_TMB_OC_CANCEL);
    Notify(311);
    EXPECT_FALSE(Shown(IDD_GS_OBSERVE));
    EXPECT_TRUE(Shown(IDD_GS_VRS_SETUP));
    EXPECT_EQ(plugin().observing, 0);
}

} // namespace
} // namespace olza::satplot::testing
