// The detail screens of the data inspection screen and its redraw of the confirmation figure, on
// the fix positions of fix_points.h (expected values from cs2cs).

#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/tests/fix_points.h"
#include "programs/kinobs/tests/screens_fixture.h"

#include "outside/resultwin/resultwin.h"
#include "platform/core/format.h"
#include "platform/testkit/screen_layout.h"

#include <gtest/gtest.h>

#include <bit>

namespace olza::kinobs {
namespace {

using testkit::find_control;
using testkit::tap;
using testkit::text_of;

using test::At;
using test::kA;
using test::kB;
using test::kBNorth;

// Checks the detail dialogs opened from the data inspection screen and that screen's redraw of the
// confirmation figure. A test stores records made by At on the fixed positions kA, kB and kBNorth,
// then Detail opens the dialog for one row of the first list and hands it to the test's function,
// which reads the rows through ExpectRows and checks their layout with ExpectValuesInSight. The
// redraw tests work on the inspection dialog itself and ask KakWin_GetPntCrd which points the
// figure holds. The expected coordinates depend on those positions, so a change to one alters many
// rows at once.
class DataScreens : public test::Screens {
protected:
    // The base SetUp runs first so that nothing it assigns to rx can replace the position of kA
    // set here.
    void SetUp() override {
        Screens::SetUp();
        rx.lat = kA.lat;
        rx.lon = kA.lon;
        rx.h = kA.h;
    }
    // Holds bare pointers, so a string made at run time, such as today.c_str(), must outlive the
    // ExpectRows call; the tests keep it in a local outside the handler.
    struct RowText {
        int row;
        const char16_t *label, *value;
    };
    // The label and the value of each row given.
    static void ExpectRows(HWND d, std::initializer_list<RowText> rows) {
        for (const RowText& r : rows) {
            EXPECT_EQ(Cell(d, IDC_DATA_LIST, r.row, 0), r.label) << r.row;
            EXPECT_EQ(Cell(d, IDC_DATA_LIST, r.row, 1), r.value) << r.row;
        }
    }
    // The values the screen exists for stand whole beside their labels, without scrolling sideways.
    static void ExpectValuesInSight(HWND d) {
        HWND list = find_control(d, IDC_DATA_LIST);
        const std::vector<olza::ListColumnNeed> needs = olza::list_column_needs(list, false, 100);
        // Asserted, since both columns are indexed below.
        ASSERT_EQ(needs.size(), 2u);
        RECT client{};
        GetClientRect(list, &client);
        // Two separate conditions: the value column is at least as wide as its longest need, and
        // both columns together end inside the client area. A wide enough column could still lie
        // beyond the right edge.
        EXPECT_GE(needs[1].width, needs[1].need) << "the values are cut";
        EXPECT_LE(needs[0].width + needs[1].width, client.right) << "the values lie past the list's edge";
    }
    static void Store(const records::RtkObsRec& r) { ASSERT_EQ(Work().AddObservation(r), 0); }
    static int Count(HWND dialog, int id) {
        return static_cast<int>(SendMessage(find_control(dialog, id), CB_GETCOUNT, 0, 0));
    }
    // Takes the day from the last session and not from the clock, so a run across midnight still
    // agrees with the dialog. The date is one number with the day in its last two digits and the
    // month in the two before; the % 100 on the year drops the century.
    static std::u16string Today() {
        records::ObsRunRec run;
        EXPECT_EQ(Work().GetSession(Work().LastSessionIndex(), &run), 0);
        return format(u"%02d/%02d/%02d", run.date / 10000 % 100, run.date / 100 % 100, run.date % 100);
    }
    // Opens the detail of row `row` of the inspection screen's first list and runs fn on it.
    void Detail(HWND frame, int row, const std::function<void(HWND)>& fn) {
        // Two handlers are nested, one for each dialog. The inner one is armed from inside the
        // outer, after the inspection screen has opened, or it would be used up by that screen
        // instead of the detail.
        testkit::on_next_modal([&](HWND inspect) {
            SelectRow(inspect, IDC_INSP_LIST0, row);
            testkit::on_next_modal([&](HWND detail) {
                fn(detail);
                // Detail closes both dialogs itself, the inner before the outer, so fn must not
                // close the one it is given.
                SendMessage(detail, WM_COMMAND, IDOK, 0);
            });
            tap(find_control(inspect, IDC_INSP_DETAIL));
            SendMessage(inspect, WM_COMMAND, IDOK, 0);
        });
        tap(find_control(frame, IDC_OBS_B3));
    }
    static void End(HWND frame) {
        tap(find_control(frame, IDC_OBS_B1));
        tap(find_control(frame, IDC_PAGE_END));
    }
};

TEST_F(DataScreens, ObservationDataShowsOneRecordAndComparesTwo) {
    AddRtkBase(1, 120.0, 0.0);
    ASSERT_GE(JZaAppendNoName(1001, u"杭"), 0);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        records::RtkObsRec first = At(1001, kB, 0);
        // Gives the elevation expected in row 11: 72.000 - 36.478 = 35.522.
        first.geoid = 36.478;
        // Hours, minutes and seconds in one number: 93015 is shown as " 9:30:15", with a blank for
        // the missing digit.
        first.start = 93015;
        first.satellites = 7;
        first.averaged1 = 0.012;
        first.pdop = 1.5f;
        first.solution = 1;
        // The statistics are kept as the bits of a float in an integer, so the value is stored by
        // bit_cast; a plain conversion of 1.25e-5 would give 0.
        first.statistics[0] = std::bit_cast<uint32_t>(1.25e-5f);
        Store(first);
        records::RtkObsRec pending = At(1001, kA, 0);
        pending.checkStage = 1; // the first of an initialisation check: never offered
        Store(pending);
        Store(At(1001, kBNorth, 1)); // no geoid height
        Store(At(1001, kB, 2, 2));
        Store(At(1001, kB, 2, 7));
        // One record more than the combo takes, to reach its limit of 50.
        for (int i = 0; i < 51; ++i)
            Store(At(1002, kA, 0));
        const std::u16string today = Today();

        Detail(frame, 0, [&](HWND d) {
            EXPECT_EQ(text_of(d), u"観測データ表示 [ 1001:杭]");
            // Five records of 1001 are stored and the pending one is left out, so both combos
            // offer four.
            ASSERT_EQ(Count(d, IDC_DATA_FIRST), 4);
            ASSERT_EQ(Count(d, IDC_DATA_SECOND), 4);
            const std::u16string labels[] = {u"観測", u"検測", u"再測2", u"???"};
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(ComboText(d, IDC_DATA_FIRST, i), labels[i]);
            // Rows 0 to 30; the six statistics from XX to ZZ fill rows 25 to 30.
            ASSERT_EQ(Rows(d, IDC_DATA_LIST), 31);
            ExpectRows(d, {
                              {0, u"観測日", today.c_str()},
                              {1, u"観測時刻", u" 9:30:15"},
                              {2, u"", u""},
                              {3, u"GRS-80", u""},
                              {6, u"楕円体高", u"72.000"},
                              {9, u"X", u"-92959.865"},
                              {10, u"Y", u"-19904.654"},
                              {11, u"標高", u"35.522"},
                              {14, u"X", u"-3976231.102"},
                              {15, u"Y", u"3382262.661"},
                              {16, u"Z", u"3652604.748"},
                              {18, u"取得衛星数", u" 7"},
                              {19, u"RMS", u"0.012"},
                              {20, u"PDOP", u"1.500"},
                              {21, u"属性", u""},
                              {22, u"解の種類", u"FIX解"},
                              {25, u"XX", u"+1.2500000E-005"},
                              {30, u"ZZ", u"+0.0000000E+000"},
                          });
            testkit::save_screenshot("kinobs_obs_data");
            ExpectValuesInSight(d);

            // The observation against the check: the heights compared are both ellipsoidal, since
            // the check has no geoid height; north, east and up at the base point.
            Select(d, IDC_DATA_SECOND, 1);
            ASSERT_EQ(Rows(d, IDC_DATA_LIST), 13);
            // The differences are the first record minus the second. The height difference is
            // 72.000 - 72.000; taking the elevation 35.522 for the observation would have shown
            // the geoid height as a difference.
            ExpectRows(d, {{0, u"平面直角座標", u""},
                           {3, u"標高差", u"0.000"},
                           {6, u"DX", u"0.009"},
                           {7, u"DY", u"-0.007"},
                           {8, u"DZ", u"0.016"},
                           {10, u"DN", u"0.020"}});
            testkit::save_screenshot("kinobs_obs_data_compare");
            ExpectValuesInSight(d);

            // The same entry in both shows that record again; the first combo leads the second.
            Select(d, IDC_DATA_SECOND, 0);
            EXPECT_EQ(Rows(d, IDC_DATA_LIST), 31);
            // Moving the first combo takes the second with it, so a single record is on view
            // again, now the check; a difference needs the second combo changed afterwards.
            Select(d, IDC_DATA_FIRST, 1);
            EXPECT_EQ(SendMessage(find_control(d, IDC_DATA_SECOND), CB_GETCURSEL, 0, 0), 1);
            EXPECT_EQ(Cell(d, IDC_DATA_LIST, 11, 1), u"72.000") << "no geoid height: the height itself";
        });
        Detail(frame, 1, [&](HWND d) { EXPECT_EQ(Count(d, IDC_DATA_FIRST), 50) << "the first 50 only"; });
        End(frame);
    });
}

TEST_F(DataScreens, BaselineDataTurnsTheReverseReturnAndShowsTheDifference) {
    AddRtkBase(1, 120.0, 0.0, 999.0, kVrsBaseProgram);
    ASSERT_GE(JZaAppendNoName(1002, u"杭"), 0);
    Run(kProgramVrs, [&](HWND frame) {
        Select(frame, IDC_MENU_METHOD, 1);
        Select(frame, IDC_MENU_BASE, 1);
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        // Marks a record as the start of a line; the next record stored in each pair below is its
        // end.
        auto start = [](records::RtkObsRec r) {
            r.baselineStart = 1;
            return r;
        };
        records::RtkObsRec a = start(At(1001, kA, 0));
        a.start = 101500;
        Store(a);
        records::RtkObsRec b = At(1002, kB, 0);
        b.geoid = 36.478;
        Store(b);
        // Stored from 1002 to 1001, against the outbound direction, so the dialog has to swap the
        // ends before the two can be compared.
        Store(start(At(1002, kBNorth, 1))); // the return, observed from the end
        Store(At(1001, kA, 1));
        // Needed after the bare Store calls: the dialog works on the lines, which are rebuilt from
        // the records here.
        Work().RebuildBaselines();
        ASSERT_EQ(Work().Lines().OutboundCount(), 1);
        const std::u16string today = Today();

        Detail(frame, 0, [&](HWND d) {
            EXPECT_EQ(text_of(d), u"基線データ [1001: → 1002:杭]");
            ASSERT_EQ(Count(d, IDC_DATA_FIRST), 2);
            EXPECT_EQ(ComboText(d, IDC_DATA_FIRST, 0), u"往路(→)");
            EXPECT_EQ(ComboText(d, IDC_DATA_FIRST, 1), u"(←)復路");
            EXPECT_EQ(SendMessage(find_control(d, IDC_DATA_FIRST), CB_GETITEMDATA, 1, 0), 1);
            ASSERT_EQ(Rows(d, IDC_DATA_LIST), 52);
            // The components are end minus start: for DX, -3976231.102 - (-3976219.660) = -11.442.
            // The block of the end point stands 23 rows below that of the start, so the elevation
            // is in row 19 for the start and row 42 for the end. The end has a geoid height and
            // gives 72.000 - 36.478 = 35.522.
            ExpectRows(d, {
                              {0, u"観測日", today.c_str()},
                              {2, u"間接基線", u""},
                              {3, u"DX", u"-11.442"},
                              {4, u"DY", u"-109.880"},
                              {5, u"DZ", u"91.696"},
                              {7, u"*** 始点情報 ***", u""},
                              {9, u"観測時刻", u"10:15:00"},
                              {11, u"GRS-80", u""},
                              {17, u"X", u"-93070.597"},
                              {22, u"X", u"-3976219.660"},
                              {19, u"標高", u"70.273"}, // 999.0: the ellipsoidal height
                              {30, u"*** 終点情報 ***", u""},
                              {37, u"楕円体高", u"72.000"},
                              {42, u"標高", u"35.522"},
                              {47, u"Z", u"3652604.748"},
                              {51, u"解の種類", u"FLOAT解"},
                          });
            testkit::save_screenshot("kinobs_baseline_data");
            ExpectValuesInSight(d);

            // The reverse return turned round: from 1001 to the moved end.
            Select(d, IDC_DATA_FIRST, 1);
            // Left unturned, the components would carry the opposite signs, as the return runs
            // from 1002 to 1001. The values differ by millimetres from the outbound ones because
            // the return used kBNorth for the end.
            EXPECT_EQ(Cell(d, IDC_DATA_LIST, 3, 1), u"-11.451");
            EXPECT_EQ(Cell(d, IDC_DATA_LIST, 4, 1), u"-109.873");
            EXPECT_EQ(Cell(d, IDC_DATA_LIST, 5, 1), u"91.680");
            EXPECT_EQ(Cell(d, IDC_DATA_LIST, 22, 1), u"-3976219.660") << "the start is the outbound start";

            // Return minus outbound, north, east and up at the outbound end.
            Select(d, IDC_DATA_SECOND, 0);
            ASSERT_EQ(Rows(d, IDC_DATA_LIST), 8);
            // The return less the outbound line: -11.451 - (-11.442) = -0.009 for DX and 91.680 -
            // 91.696 = -0.016 for DZ.
            ExpectRows(d, {{0, u"間接基線較差", u""},
                           {1, u"DX", u"-0.009"},
                           {2, u"DY", u"0.007"},
                           {3, u"DZ", u"-0.016"},
                           {4, u"", u""},
                           {5, u"DN", u"-0.020"}});
            testkit::save_screenshot("kinobs_baseline_difference");
            ExpectValuesInSight(d);
        });

        // The redraw puts the base and both ends with their line on the figure.
        testkit::on_next_modal([&](HWND inspect) {
            answers = {IDYES};
            tap(find_control(inspect, IDC_INSP_REDRAW));
            double x = 0, y = 0;
            EXPECT_EQ(KakWin_GetPntCrd(1, &x, &y), 0) << "the base point";
            ASSERT_EQ(KakWin_GetPntCrd(1001, &x, &y), 0);
            // The same plane X as row 17 of the detail; half a millimetre of tolerance means
            // agreement to the three decimals shown there.
            EXPECT_NEAR(x, -93070.597, 5e-4);
            EXPECT_NEAR(y, -19995.998, 5e-4);
            EXPECT_EQ(KakWin_GetPntCrd(1002, &x, &y), 0);
            SendMessage(inspect, WM_COMMAND, IDOK, 0);
        });
        tap(find_control(frame, IDC_OBS_B3));
        End(frame);
    });
}

TEST_F(DataScreens, RedrawEntersTheRegisteredPointsOnly) {
    AddRtkBase(1, 120.0, 0.0);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        Store(At(1001, kA, 0));
        records::RtkObsRec r = At(1002, kB, 0);
        r.checkStage = 1;
        Store(r); // the first of a check pair
        // r is reused, so 1003 keeps the position of 1002 and differs in its number and in being
        // the second half of the check pair.
        r.checkStage = 2;
        r.secondOfPair = 1;
        r.point = 1003;
        Store(r);
        // The whole record is replaced, which drops the check stage and pair mark set above. This
        // one is a check, entered because inPointList is set.
        r = At(1004, kBNorth, 1);
        r.inPointList = 1;
        Store(r);
        Store(At(1005, kBNorth, 3)); // not in the coordinate list
        testkit::on_next_modal([&](HWND inspect) {
            double x = 0, y = 0;
            // No comes first: it also shows that 1001 was not on the figure beforehand, so its
            // presence after Yes is the work of the redraw.
            answers = {IDNO};
            tap(find_control(inspect, IDC_INSP_REDRAW));
            EXPECT_EQ(KakWin_GetPntCrd(1001, &x, &y), -1) << "No changes nothing";
            boxes.clear();
            answers = {IDYES};
            tap(find_control(inspect, IDC_INSP_REDRAW));
            EXPECT_EQ(boxes, std::vector<std::u16string>{
                                 u"確認|すべての登録点を確認図へ再登録します。\n\nよろしいですか？"});
            // Point 1 is the base, which has no record here and is entered all the same. Of the
            // check pair the second half, 1003, is entered and the first, 1002, is not.
            const struct {
                int id;
                bool entered;
            } points[] = {{1, true}, {1001, true}, {1002, false}, {1003, true}, {1004, true}, {1005, false}};
            // EXPECT and not ASSERT, with the number printed, so one run reports each point that
            // is wrong.
            for (const auto& p : points)
                EXPECT_EQ(KakWin_GetPntCrd(p.id, &x, &y) == 0, p.entered) << p.id;
            SendMessage(inspect, WM_COMMAND, IDOK, 0);
        });
        tap(find_control(frame, IDC_OBS_B3));
        End(frame);
    });
}

} // namespace
} // namespace olza::kinobs
