// 図根点観測's route accuracy inspection from the menu, headless: a three-station route with its
// points in the coordinate list walked tick by tick to the closures and marks; the route's
// missing definition and a route point without coordinates refused with their boxes; a route
// that stops at a missing link shown as an error; a matching station that sighted no control
// point shown found while the walk searches past it. Screenshot: ctrlobs_route_accuracy.

#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/tests/program_fixture.h"

#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/station_table.h"
#include "programs/setobs-common/work_record.h"

#include "libs/formkit/formkit_resource.h"

#include <vector>

namespace olza::setobs {
namespace {

using testkit::text_of;

// Route writes a route to the store, Start opens the program on it, and Inspect or Refusal taps
// the menu item and returns what appeared.
class SetObsRouteAccuracyScreen : public ProgramTest {
protected:
    // The route 1 (backsight 2) → 3 → 5 (attach 6) written through this process's own context,
    // the stations listed (a foresight below 0: the station sighted none); its work-record number.
    static int Route(bool withDefinition,
                     const std::vector<std::tuple<int, int, int, double, double>>& stations) {
        // The store is opened here and closed by VigilancyEnd below; the writes lie in between.
        // The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(VigilancyStt(nullptr, 350, u"図根点観測", 0), 0);
        EXPECT_EQ(LoadWorkRecord(350, u"図根点観測", 0), 0);
        EXPECT_EQ(EnsureWorkRecord(u"R1"), 0);
        EXPECT_TRUE(WriteRouteConditions(RouteConditionsRecord{}));
        // Without it the work record has conditions but no route.
        if (withDefinition) {
            RouteDefinitionRecord d;
            d.startPoint = 1;
            d.backsightPoint = 2;
            d.arrivalPoint = 5;
            d.attachPoint = 6;
            EXPECT_TRUE(WriteRouteDefinition(d));
        }
        int slot = 0;
        for (auto [point, back, fore, h, dist] : stations) {
            StationRecord s;
            // Fills the record for the slot first, so that only the point number is changed before
            // it is written back.
            ReadStationRecord(slot, &s);
            s.stationPoint = point;
            EXPECT_GT(WriteStationRecord(slot, s), 0);
            // The station has to be current and its observations loaded before the first store,
            // since Table().count gives the position to append at.
            Ctx().currentStation = slot;
            LoadStationObservations(slot);
            for (int set = 0; set < 2; ++set)
                for (int kind : {3, 4}) {
                    if (kind == 4 && fore < 0)
                        continue;
                    ObservationRecord r;
                    r.kind = kind;
                    r.setIndex = static_cast<uint8_t>(set);
                    r.pointNo = kind == 3 ? back : fore;
                    // The second half-set is turned by 180° and brought back below 360: 270.0005
                    // becomes 90.0005. Adding whole degrees leaves the minutes and seconds of
                    // ddd.mmss alone.
                    r.ha = (kind == 3 ? 0 : h) + (set == 1 ? 180 : 0);
                    if (r.ha >= 360)
                        r.ha -= 360;
                    // Both are level sights, 90 on face left and 270 on face right, so the slope
                    // distance is also the horizontal one.
                    r.va = set == 1 ? 270 : 90;
                    // Backsights carry no distance and so no flag. A foresight given distance 0 is
                    // stored the same way.
                    r.sd1 = r.sd2 = kind == 4 ? dist : 0;
                    r.distanceFlag = r.sd1 > 0 ? 1 : 0;
                    const int count = Table().count;
                    // Storing at index count appends, and the return value is the new count.
                    EXPECT_EQ(StoreObservation(slot, count, r), count + 1);
                }
            ++slot;
        }
        VigilancyEnd();
        return Ctx().workRecord;
    }
    static void Known(int point, const char16_t* name, double x, double y) {
        const int record = JZaAppendNoName(point, name);
        ASSERT_GE(record, 0);
        ASSERT_EQ(JZaPutXY(record, x, y), 0);
    }
    static bool Open(HWND screen) {
        // True while the window exists, has a permanent CDialog and its modal loop still runs. The
        // loop in Inspect asks before each advance, as the screen may close by itself.
        auto* d = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(screen));
        return IsWindow(screen) && d != nullptr && d->ContinueModal();
    }
    // Opens the inspection from the menu and lets it walk; what it shows at the end.
    std::vector<std::u16string> Inspect(const char* screenshot = nullptr) {
        std::vector<std::u16string> shown;
        // Has to be registered before the tap that opens the screen. It fills shown by reference,
        // and shown stays empty if the screen has closed by the time the walk ends.
        formkit::screen_test::next_screen([&](HWND d) {
            // At most 40 advances, so a walk that never ends cannot hang the test.
            for (int n = 0; n < 40 && Open(d); ++n)
                testkit::advance(60);
            if (!Open(d))
                return;
            // The caption comes first, then the controls in the order of the list below; the
            // expected texts are matched by position.
            shown.push_back(text_of(d));
            for (int id : {IDC_RA_LINE1, IDC_RA_LINE2, IDC_RA_LINE3, IDC_RA_N, IDC_RA_ANGLE,
                           IDC_RA_ANGLE_MARK, IDC_RA_ANGLE_LIMIT, IDC_RA_X, IDC_RA_X_MARK, IDC_RA_Y,
                           IDC_RA_Y_MARK, IDC_RA_X_LIMIT, IDC_RA_LINEAR, IDC_RA_LENGTH, IDC_RA_KIND,
                           IDC_RA_GRADE, IDC_RA_ANGLE_FORMULA, IDC_RA_COORD_FORMULA})
                shown.push_back(IsWindowVisible(GetDlgItem(d, id)) ? text_of(GetDlgItem(d, id))
                                                                   : u"(hidden)");
            if (screenshot != nullptr)
                testkit::save_screenshot(screenshot);
        });
        testkit::tap(Item(IDC_MENU3));
        // Drops a callback that was not used, so it cannot answer a screen of a later test.
        testkit::forget_pending_answers();
        return shown;
    }
    // Opens the inspection expecting it to refuse with a box before it walks; the box's text.
    static formkit::screen_test::Box Refusal() {
        formkit::screen_test::Box box;
        // The answer is queued before the tap, because the box appears while the tap is being
        // handled.
        formkit::screen_test::answer_box(IDC_TMB_OK, &box);
        testkit::tap(Item(IDC_MENU3));
        testkit::forget_pending_answers();
        return box;
    }
    // The route runs 100 along y from 1 to 3, then 100 along x to 5; the attach point lies a
    // further 100 along y.
    void Points() {
        Known(1, u"START", 0, 0);
        Known(2, u"BACK", 100, 0);
        Known(3, u"T3", 0, 100);
        Known(5, u"END", 100, 100);
        Known(6, u"ATTACH", 100, 200);
    }
};

TEST_F(SetObsRouteAccuracyScreen, RouteWalkedToItsClosures) {
    ASSERT_NO_FATAL_FAILURE(Points());
    // The errors are put in by hand: 4 mm on the second leg and 5" at the arrival station.
    const int part = Route(true, {{1, 2, 3, 90, 100}, {3, 1, 5, 90, 100.004}, {5, 3, 6, 270.0005, 0}});
    ASSERT_NO_FATAL_FAILURE(Start(350, part));
    const std::vector<std::u16string> shown = Inspect("ctrlobs_route_accuracy");
    // With n = 2 the angle limit is 10 + 15·√2 = 31.2, shown as 31”; with 200.004 m the coordinate
    // limit is 20 + 4·√200.004 = 76.6, shown as 77mm.
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"路線精度検査結果", u"(hidden)", u"(hidden)", u"(hidden)",
                                                  u"2点", u"  0-00-05", u"○", u"31”", u"  0.004", u"○",
                                                  u"  0.000", u"○", u"77mm", u"  0.004", u"  200.004",
                                                  u" 図根多角", u" 甲一", u" 10秒+15秒√n", u" 20mm+4mm√s"}));
}

TEST_F(SetObsRouteAccuracyScreen, MissingLinkIsAnError) {
    ASSERT_NO_FATAL_FAILURE(Points());
    // Station 3 takes its backsight on 9 instead of 1, so nothing continues the leg from 1 to 3.
    const int part = Route(true, {{1, 2, 3, 90, 100}, {3, 9, 5, 90, 100}, {5, 3, 6, 270, 0}});
    ASSERT_NO_FATAL_FAILURE(Start(350, part));
    const std::vector<std::u16string> shown = Inspect();
    // Stops here if the screen closed early, as the indexes below would then run past the end.
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown[1], u"ERROR：");
    EXPECT_EQ(shown[2], u"路線が正しく構成できていません。\n観測データを確認して下さい。");
}

TEST_F(SetObsRouteAccuracyScreen, StationWithoutControlPointSearchedPast) {
    ASSERT_NO_FATAL_FAILURE(Points());
    // The -1 leaves station 1 with backsight readings only.
    const int part = Route(true, {{1, 2, -1, 0, 0}, {3, 1, 5, 90, 100}});
    ASSERT_NO_FATAL_FAILURE(Start(350, part));
    std::u16string station, point;
    formkit::screen_test::next_screen([&](HWND d) {
        // A single advance: the texts have to be read while the walk is still at station 1.
        testkit::advance(60);
        station = text_of(GetDlgItem(d, IDC_RA_LINE2));
        point = text_of(GetDlgItem(d, IDC_RA_LINE3));
    });
    testkit::tap(Item(IDC_MENU3));
    testkit::forget_pending_answers();
    EXPECT_EQ(station, u"器械点(    1:START)\n後視点(    2:BACK)\nが見つかりました。");
    EXPECT_EQ(point, u"図根点を検索中です。");
}

TEST_F(SetObsRouteAccuracyScreen, MissingRouteOrCoordinatesRefused) {
    // Conditions are written, but neither a route nor stations.
    const int part = Route(false, {});
    ASSERT_NO_FATAL_FAILURE(Start(350, part));
    const formkit::screen_test::Box box = Refusal();
    EXPECT_EQ(box.text, u"路線データが未登録です。");
    EXPECT_EQ(box.caption, u"エラー");
}

TEST_F(SetObsRouteAccuracyScreen, AttachPointWithoutCoordinatesRefused) {
    // The start, backsight and arrival points are listed so that only the attach point, 6, can
    // cause the refusal. Point 3 is not listed either, and the box still names the attach point.
    Known(1, u"START", 0, 0);
    Known(2, u"BACK", 100, 0);
    Known(5, u"END", 100, 100);
    const int part = Route(true, {{1, 2, 3, 90, 100}});
    ASSERT_NO_FATAL_FAILURE(Start(350, part));
    EXPECT_EQ(Refusal().text, u"取付点の座標を入力してください。");
}

} // namespace
} // namespace olza::setobs
