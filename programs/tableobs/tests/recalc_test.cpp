// The recalculation of observed coordinates from the running program's menu: the set-up list,
// all stations or one set-up, Z only, sightings before the first set-up, the closing box that
// says what could not be recomputed, stopping, and the GNSS run with another zone.

#include "programs/tableobs/tests/map_power_cut.h"
#include "programs/tableobs/tests/table_program_test.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/fake_instrument/fake_instrument.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/geopane/geopane.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tablestore/tablestore.h"
#include "platform/files/object_store.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/combobox.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace olza::tableobs {
namespace {

using formkit::screen_test::answer_box;
using formkit::screen_test::Box;
using formkit::screen_test::item;
using formkit::screen_test::next_screen;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

class RecalcTest : public testing::TableProgramTest {
protected:
    static void PutPoint(int number, double x, double y, double z) {
        MapPntRec p{};
        p.number = number;
        p.x = x;
        p.y = y;
        p.z = z;
        p.zKnown = 1;
        int32_t id = -1;
        ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
    }
    static MapPntRec Point(int number) {
        int32_t id = 0;
        MapPntRec p{};
        EXPECT_EQ(MapdbPnt_GetId(number, &id), 0) << number;
        EXPECT_EQ(MapdbPnt_Get(id, &p), 0) << number;
        return p;
    }
    static void Move(int number, double dx, double dz = 0.0) {
        int32_t id = 0;
        ASSERT_EQ(MapdbPnt_GetId(number, &id), 0);
        MapPntRec p = Point(number);
        p.x += dx;
        p.z += dz;
        ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
    }
    // Station 101 with its backsight 100 due north, so that moving the station along X keeps
    // the orientation; sightings of 1 and 2. Then a set-up of 102 on 101 with a sighting of 3.
    static void SurveyDay() {
        PutPoint(100, 1100.0, 1000.0, 50.0);
        PutPoint(101, 1000.0, 1000.0, 50.0);
        ASSERT_EQ(HeiDbPutTs(0, 0, 101, 100, 0, 1.5, 0, 1, 0, 0.0, 90.0, 100.0, 0), 0);
        ASSERT_EQ(HeiDbPutTs(0, 1, 101, 0, 1, 1.5, 1.6, 1, 0, 45.0, 88.0, 30.0, 0), 0);
        ASSERT_EQ(HeiDbPutTs(0, 1, 101, 0, 2, 1.5, 1.6, 1, 0, 120.3015, 91.1, 55.5, 0), 0);
        PutPoint(102, 900.0, 1000.0, 49.0);
        ASSERT_EQ(HeiDbPutTs(0, 0, 102, 101, 0, 1.4, 0, 1, 0, 0.0, 90.0, 100.0, 0), 0);
        ASSERT_EQ(HeiDbPutTs(0, 1, 102, 0, 3, 1.4, 1.6, 1, 0, 200.0, 89.0, 40.0, 0), 0);
    }
    // Runs the field-book recalculation: choose drives the setting screen up to its start
    // button; the progress window runs to its end, its closing box noted (and atBox run while
    // it shows).
    static void RunBook(const std::function<void(HWND)>& choose, Box* finish, int menu = ID_TABLE_RECALC_BOOK,
                        std::function<void()> atBox = nullptr) {
        next_screen([choose, finish, atBox](HWND d) {
            choose(d);
            answer_box(IDC_TMB_OC_OK); // "開始します。"
            next_screen([finish, atBox](HWND run) {
                testkit::on_next_modal([finish, atBox](HWND box) {
                    if (atBox)
                        atBox();
                    *finish = {formkit::screen_test::without_line_feeds(text_of(item(box, IDC_TMB_TEXT))),
                               text_of(box)};
                    tap(item(box, IDC_TMB_OK));
                    formkit::screen_test::end_if_open(box);
                });
                for (int i = 0; i < 2000 && IsWindow(run) && IsWindowVisible(run); ++i)
                    testkit::advance(1);
            });
            tap(item(d, IDOK));
        });
        Command(menu);
    }
};

TEST_F(RecalcTest, SetUpListAndAMovedStationMovesItsSightings) {
    SurveyDay();
    // A second set-up of 101 on 100 later in the book, and one whose backsight is not on the map.
    ASSERT_EQ(HeiDbPutTs(0, 0, 101, 100, 0, 1.5, 0, 1, 0, 0.0, 90.0, 100.0, 0), 0);
    ASSERT_EQ(HeiDbPutTs(0, 1, 101, 0, 4, 1.5, 1.6, 1, 0, 300.0, 90.0, 20.0, 0), 0);
    HvdRec orphan{};
    orphan.kind = 0;
    orphan.instrumentPoint = 103;
    orphan.targetPoint = 104; // not on the map
    ASSERT_EQ(MapdbHvd_Put(-1, orphan), 0);
    HvdRec lost{};
    lost.kind = 1;
    lost.instrumentPoint = 103;
    lost.targetPoint = 5;
    lost.hasDistance = 1;
    lost.distance = 10.0;
    lost.vertical = 90.0;
    ASSERT_EQ(MapdbHvd_Put(-1, lost), 0);
    PutPoint(5, 7.0, 8.0, 9.0);

    std::array<MapPntRec, 5> before{};
    for (int n = 1; n <= 4; ++n)
        before[n] = Point(n);
    Move(101, 1.0);
    Box finish;
    RunBook(
        [](HWND d) {
            EXPECT_EQ(text_of(d), u"観測座標再計算(野帳データ)");
            HWND setups = item(d, IDC_TABLE_RECALC_SETUPS);
            EXPECT_FALSE(IsWindowEnabled(setups));
            ASSERT_EQ(SendMessage(setups, CB_GETCOUNT, 0, 0), 3) << "each set-up once";
            std::array<WCHAR, 64> text{};
            SendMessage(setups, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text.data()));
            EXPECT_EQ(std::u16string(text.data()), u"器械点:  101  後視点:  100");
            SendMessage(setups, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text.data()));
            EXPECT_EQ(std::u16string(text.data()), u"器械点:  102  後視点:  101");
            save_screenshot("tableobs_recalc_book");
        },
        &finish);
    EXPECT_EQ(finish.text, u"観測座標の再計算を終了しました。再計算できなかったデータ：1件");
    EXPECT_EQ(finish.caption, u"確認");
    for (int n : {1, 2, 4}) {
        const MapPntRec p = Point(n);
        EXPECT_NEAR(p.x - before[n].x, 1.0, 1e-9) << n;
        EXPECT_NEAR(p.y, before[n].y, 1e-9) << n;
        EXPECT_NEAR(p.z, before[n].z, 1e-9) << n;
    }
    // 102 stayed and its backsight 101 is still due north: point 3 stays where it was.
    EXPECT_NEAR(Point(3).x, before[3].x, 1e-9);
    EXPECT_NEAR(Point(3).y, before[3].y, 1e-9);
    const MapPntRec untouched = Point(5);
    EXPECT_EQ(untouched.x, 7.0);
    EXPECT_EQ(untouched.y, 8.0);
}

TEST_F(RecalcTest, OneSetUpZOnlyAndSightingsBeforeTheFirstStationStay) {
    PutPoint(9, 1.0, 2.0, 3.0);
    HvdRec early{};
    early.kind = 1;
    early.instrumentPoint = 101;
    early.targetPoint = 9;
    early.hasDistance = 1;
    early.distance = 10.0;
    early.vertical = 90.0;
    early.instrumentHeight = 1.5;
    ASSERT_EQ(MapdbHvd_Put(-1, early), 0);
    SurveyDay();
    const MapPntRec one = Point(1), three = Point(3);
    Move(101, 5.0, 2.0);
    Move(102, 0.0, 1.0);
    Box finish;
    RunBook(
        [](HWND d) {
            tap(item(d, IDC_TABLE_RECALC_Z));
            // "器械点を指示" with no set-up chosen: an error, the screen stays.
            tap(item(d, IDC_TABLE_RECALC_ONE));
            HWND setups = item(d, IDC_TABLE_RECALC_SETUPS);
            EXPECT_TRUE(IsWindowEnabled(setups));
            SendMessage(setups, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            Box none;
            answer_box(IDC_TMB_OK, &none);
            tap(item(d, IDOK));
            EXPECT_EQ(none.text, u"器械点を指示してください。");
            EXPECT_EQ(none.caption, u"エラー");
            EXPECT_TRUE(IsWindowVisible(d));
            SendMessage(setups, CB_SETCURSEL, 1, 0); // 102 on 101
        },
        &finish);
    EXPECT_EQ(finish.text, u"観測座標の再計算を終了しました。");
    EXPECT_EQ(Point(9).x, 1.0) << "before the first station record";
    EXPECT_EQ(Point(9).z, 3.0);
    const MapPntRec one2 = Point(1), three2 = Point(3);
    EXPECT_EQ(one2.x, one.x) << "another set-up";
    EXPECT_EQ(one2.z, one.z);
    EXPECT_EQ(three2.x, three.x) << "Z only";
    EXPECT_EQ(three2.y, three.y);
    EXPECT_NEAR(three2.z, three.z + 1.0, 1e-9);
}

// One chosen set-up takes every station record that matches it, further down the book too.
TEST_F(RecalcTest, AChosenSetUpTakesEveryMatchingStationRecord) {
    SurveyDay();
    ASSERT_EQ(HeiDbPutTs(0, 0, 101, 100, 0, 1.5, 0, 1, 0, 0.0, 90.0, 100.0, 0), 0);
    ASSERT_EQ(HeiDbPutTs(0, 1, 101, 0, 4, 1.5, 1.6, 1, 0, 300.0, 90.0, 20.0, 0), 0);
    std::array<MapPntRec, 5> before{};
    for (int n = 1; n <= 4; ++n)
        before[n] = Point(n);
    Move(101, 1.0);
    Move(102, 3.0);
    Box finish;
    RunBook(
        [](HWND d) {
            tap(item(d, IDC_TABLE_RECALC_ONE));
            SendMessage(item(d, IDC_TABLE_RECALC_SETUPS), CB_SETCURSEL, 0, 0); // 101 on 100
        },
        &finish);
    EXPECT_EQ(finish.text, u"観測座標の再計算を終了しました。");
    for (int n : {1, 2, 4})
        EXPECT_NEAR(Point(n).x - before[n].x, 1.0, 1e-9) << n;
    EXPECT_EQ(Point(3).x, before[3].x) << "sighted from 102";
}

// A new chain is started at every selected station record of the field book, and once for the
// whole GNSS run. HeiDbInit is the only reader of the instrument's settings in this process, so
// the fake instrument counts its calls.
TEST_F(RecalcTest, EachSelectedStationAndTheGnssRunStartAChain) {
    SurveyDay(); // 101 on 100, 102 on 101
    ASSERT_EQ(HeiDbPutTs(0, 0, 101, 100, 0, 1.5, 0, 1, 0, 0.0, 90.0, 100.0, 0), 0);
    ASSERT_EQ(HeiDbPutTs(0, 1, 101, 0, 4, 1.5, 1.6, 1, 0, 300.0, 90.0, 20.0, 0), 0);
    records::GnssObservation o{};
    o.solution = 1;
    o.latitude = 36.1;
    o.longitude = 139.9;
    for (int n : {601, 602, 603}) {
        o.pointNo = n;
        ASSERT_EQ(HeiDbPutGps(0, o), 0);
    }
    formkit_test::FakeInstrument instrument;
    struct Case {
        int menu;
        int setup; // -1 every station, else the set-up's place in the list
        int chains;
    };
    const Case cases[] = {
        {ID_TABLE_RECALC_BOOK, -1, 3},
        {ID_TABLE_RECALC_BOOK, 0, 2}, // 101 on 100, twice in the book
        {ID_TABLE_RECALC_BOOK, 1, 1}, // 102 on 101
        {ID_TABLE_RECALC_GNSS, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.menu << " " << c.setup);
        const int before = instrument.call_count("TSLINKGetCnfMode");
        Box finish;
        RunBook(
            [&c](HWND d) {
                if (c.setup < 0)
                    return;
                tap(item(d, IDC_TABLE_RECALC_ONE));
                SendMessage(item(d, IDC_TABLE_RECALC_SETUPS), CB_SETCURSEL, static_cast<WPARAM>(c.setup), 0);
            },
            &finish, c.menu);
        EXPECT_EQ(finish.text, u"観測座標の再計算を終了しました。");
        EXPECT_EQ(instrument.call_count("TSLINKGetCnfMode") - before, c.chains);
    }
}

// Both setting screens are shown maximised and use the screen above the instrument status bar:
// the start button in the bottom-right corner, the set-up list across the screen.
TEST_F(RecalcTest, SettingScreensFillTheScreen) {
    SurveyDay();
    using formkit::screen_test::screen_share;
    for (int menu : {ID_TABLE_RECALC_BOOK, ID_TABLE_RECALC_GNSS}) {
        SCOPED_TRACE(menu);
        next_screen([menu](HWND d) {
            RECT r{};
            GetWindowRect(d, &r);
            EXPECT_EQ(r.right - r.left, 480);
            EXPECT_EQ(r.bottom - r.top, 640);
            HWND start = item(d, IDOK);
            EXPECT_GT(screen_share(start).right, 0.95);
            EXPECT_GT(screen_share(start).bottom, 0.8);
            EXPECT_LE(screen_share(start).bottom, 560.0 / 640) << "above the status bar";
            if (menu == ID_TABLE_RECALC_BOOK) {
                EXPECT_GT(screen_share(item(d, IDC_TABLE_RECALC_SETUPS)).right, 0.9);
                save_screenshot("tableobs_recalc_book_screen");
            } else {
                EXPECT_GT(screen_share(item(d, IDC_TABLE_RECALC_GPS_Z)).right, 0.8);
                save_screenshot("tableobs_recalc_gnss_screen");
            }
            SendMessage(d, WM_COMMAND, IDCANCEL, 0);
        });
        Command(menu);
    }
}

TEST_F(RecalcTest, EmptyBookEndsWithoutARunAndStopKeepsWhatWasDone) {
    // Nothing stored: the start button closes the screen, no progress window.
    bool progress = false;
    next_screen([&](HWND d) {
        answer_box(IDC_TMB_OC_OK);
        next_screen([&](HWND) { progress = true; });
        tap(item(d, IDOK));
    });
    Command(ID_TABLE_RECALC_BOOK);
    EXPECT_FALSE(progress);
    testkit::forget_pending_answers();

    SurveyDay();
    Move(101, 1.0);
    const double x1 = Point(1).x, x2 = Point(2).x;
    next_screen([](HWND d) {
        answer_box(IDC_TMB_OC_OK);
        next_screen([](HWND run) {
            testkit::advance(1); // start
            testkit::advance(1); // the station record
            testkit::advance(1); // the sighting of point 1
            save_screenshot("tableobs_recalc_progress");
            tap(item(run, IDC_TABLE_RECALC_STOP));
        });
        tap(item(d, IDOK));
    });
    Command(ID_TABLE_RECALC_BOOK);
    EXPECT_NEAR(Point(1).x, x1 + 1.0, 1e-9);
    EXPECT_EQ(Point(2).x, x2) << "stopped before it";
}

TEST_F(RecalcTest, GnssRunConvertsWithTheCurrentZone) {
    SetIntJkn(u"SokuchiKei", 0);
    SetIntJkn(u"GeoHosei", 0);
    records::GnssObservation o{};
    o.solution = 1;
    o.pointNo = 601;
    o.latitude = 36.1;
    o.longitude = 139.9;
    o.height = 80.0;
    o.antennaHeight = 1.5;
    ASSERT_EQ(HeiDbPutGps(0, o), 0);
    const MapPntRec before = Point(601);
    int32_t id = 0;
    ASSERT_EQ(MapdbPnt_GetId(601, &id), 0);
    MapPntRec raised = before;
    raised.z += 10.0;
    ASSERT_EQ(MapdbPnt_Put(&id, raised), 0);
    SetIntJkn(u"ZahyoKei", 10);
    Box finish;
    RunBook(
        [](HWND d) {
            EXPECT_EQ(text_of(d), u"観測座標再計算(GPSデータ)");
            EXPECT_EQ(text_of(item(d, IDC_TABLE_GPS_DATUM)), u"世界測地系:10系");
            tap(item(d, IDC_TABLE_RECALC_GPS_XY));
            save_screenshot("tableobs_recalc_gnss");
        },
        &finish, ID_TABLE_RECALC_GNSS);
    EXPECT_EQ(finish.text, u"観測座標の再計算を終了しました。");
    const MapPntRec after = Point(601);
    EXPECT_GT(std::abs(after.y - before.y), 1000.0) << "another zone's origin";
    EXPECT_EQ(after.z, raised.z) << "XY only";
}

// The question for the coordinate system cancelled (no system chosen): the GNSS run cannot put a
// position into plane coordinates, leaves its point where it was and says so in its closing box.
TEST_F(RecalcTest, GnssRunWithoutACoordinateSystemLeavesThePointsWhereTheyAre) {
    SetIntJkn(u"SokuchiKei", 0);
    SetIntJkn(u"GeoHosei", 0);
    records::GnssObservation o{};
    o.solution = 1;
    o.pointNo = 603;
    o.latitude = 35.7;
    o.longitude = 139.6;
    o.height = 60.0;
    ASSERT_EQ(HeiDbPutGps(0, o), 0);
    const MapPntRec before = Point(603);
    SetIntJkn(u"ZahyoKei", 0);
    const auto cancelSystem = [](HWND question) {
        EXPECT_EQ(text_of(question), u"座標系設定");
        testkit::press(VK_ESCAPE);
    };
    Box finish;
    testkit::on_next_modal(cancelSystem); // asked for the screen's datum label
    testkit::on_next_modal([&](HWND d) {
        EXPECT_EQ(text_of(d), u"観測座標再計算(GPSデータ)");
        answer_box(IDC_TMB_OC_OK); // "開始します。"
        next_screen([&](HWND run) {
            testkit::on_next_modal(cancelSystem); // asked again as the run starts
            testkit::on_next_modal([&](HWND box) {
                finish = {formkit::screen_test::without_line_feeds(text_of(item(box, IDC_TMB_TEXT))),
                          text_of(box)};
                tap(item(box, IDC_TMB_OK));
                formkit::screen_test::end_if_open(box);
            });
            for (int i = 0; i < 2000 && IsWindow(run) && IsWindowVisible(run); ++i)
                testkit::advance(1);
        });
        tap(item(d, IDOK));
    });
    Command(ID_TABLE_RECALC_GNSS);
    EXPECT_EQ(finish.text, u"観測座標の再計算を終了しました。再計算できなかったデータ：1件");
    const MapPntRec after = Point(603);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.z, before.z);
}

// Each of the GNSS run's update choices, tapped: a map point moved by hand in X, Y and Z gets back
// only the coordinates the choice names.
TEST_F(RecalcTest, GnssRunRewritesOnlyWhatItsChoiceNames) {
    SetIntJkn(u"SokuchiKei", 0);
    SetIntJkn(u"GeoHosei", 0);
    records::GnssObservation o{};
    o.solution = 1;
    o.pointNo = 602;
    o.latitude = 35.7;
    o.longitude = 139.6;
    o.height = 60.0;
    o.antennaHeight = 1.5;
    ASSERT_EQ(HeiDbPutGps(0, o), 0);
    const MapPntRec computed = Point(602);
    struct Case {
        const char* what;
        int radio;
        bool xy, z; // back to the computed values
    };
    const Case cases[] = {
        {"XYZ", IDC_TABLE_RECALC_GPS_XYZ, true, true},
        {"XY", IDC_TABLE_RECALC_GPS_XY, true, false},
        {"Z", IDC_TABLE_RECALC_GPS_Z, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t id = 0;
        ASSERT_EQ(MapdbPnt_GetId(602, &id), 0);
        MapPntRec moved = computed;
        moved.x += 5.0;
        moved.y -= 7.0;
        moved.z += 10.0;
        ASSERT_EQ(MapdbPnt_Put(&id, moved), 0);
        Box finish;
        RunBook([&c](HWND d) { tap(item(d, c.radio)); }, &finish, ID_TABLE_RECALC_GNSS);
        EXPECT_EQ(finish.text, u"観測座標の再計算を終了しました。");
        const MapPntRec after = Point(602);
        EXPECT_DOUBLE_EQ(after.x, c.xy ? computed.x : moved.x);
        EXPECT_DOUBLE_EQ(after.y, c.xy ? computed.y : moved.y);
        EXPECT_DOUBLE_EQ(after.z, c.z ? computed.z : moved.z);
    }
}

// The closing box says the recalculation is done: a power cut while it shows, or at any moment
// after it, leaves the map as the recalculation made it.
using RecalcPowerCutTest = testing::MapPowerCut<RecalcTest>;

TEST_F(RecalcPowerCutTest, TheClosingBoxComesOnceTheRecalculatedPointsAreOnTheDisk) {
    m_cut->call([] {
        SurveyDay();
        Move(101, 1.0);
        ASSERT_TRUE(CeFlushDBVol(nullptr));
    });
    Box finish;
    ExpectTheMapAtTheBoxOnTheDisk([&](const std::function<void()>& atBox) {
        RunBook([](HWND) {}, &finish, ID_TABLE_RECALC_BOOK, atBox);
    });
    EXPECT_EQ(finish.text, u"観測座標の再計算を終了しました。");
}

} // namespace
} // namespace olza::tableobs
