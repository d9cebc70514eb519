// The result, residual and search screens opened on their own over a work record made in the
// test: what they show for each kind of result, the registration of the station, and the σ
// clamp as shown.

#include "programs/stationcalc/residual_dialog.h"
#include "programs/stationcalc/result_dialog.h"
#include "programs/stationcalc/search_dialog.h"
#include "programs/stationcalc/stationcalc_resource.h"
#include "programs/stationcalc/tests/screens_fixture.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/formkit/write_error_box.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/screen_layout.h"
#include "platform/testkit/ui.h"

namespace olza::stationcalc::screen_test {
namespace {

using namespace formkit::screen_test;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

// Drives the screens by script over a work record in a test store. Result() saves the sightings,
// resects them into the shared `result` and opens the result screen; Open() shows whatever `work`
// and `result` hold, so a test can reopen the screen or fill the result by hand. The script runs
// while the dialog is up, and the dialog's return value is compared after it: 1 for a finished
// registration or choice, 2 for going back, kLeftOpen when the script leaves it open. The stored
// outcome is then read back through the point list and a fresh Load().
class ViewScreens : public StationScreens {
protected:
    // Stores the sightings, resects them and opens the result screen with the script.
    int Result(std::initializer_list<int> distance, std::initializer_list<int> angleOnly, int elevationPoint,
               std::function<void(HWND)> script) {
        EXPECT_EQ(work.Create(u"STA"), 0);
        for (int no : distance) {
            // An index equal to count() is one past the end, so SaveKnownPoint appends instead of
            // rewriting an entry. Sightings with a distance go in first, which fixes the row order
            // that the residual test relies on.
            work.current = work.count();
            // The elevation flag goes to the one point whose number matches. The tests number
            // their points from 1, so passing 0 marks none.
            EXPECT_TRUE(work.SaveKnownPoint(Sighting(no, true, no == elevationPoint)));
        }
        for (int no : angleOnly) {
            work.current = work.count();
            EXPECT_TRUE(work.SaveKnownPoint(Sighting(no, false, false)));
        }
        std::u16string message;
        EXPECT_EQ(ComputeResection(work, &result, &message), 0) << to_utf8(message);
        return Open(std::move(script));
    }
    int Open(std::function<void(HWND)> script) {
        StationResultDialog dialog(nullptr, work, result);
        return with_screen([&] { return int(dialog.DoModal()); }, std::move(script));
    }
    static bool StillOpen(HWND screen) {
        // FromHandlePermanent finds only windows that already have an MFC object, so an unknown
        // handle gives null here, not a temporary wrapper. ContinueModal turns false once
        // EndDialog has been called, even before the window is gone.
        auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(screen));
        return dialog != nullptr && dialog->ContinueModal();
    }
    static std::string to_utf8(const std::u16string& s) { return std::string(s.begin(), s.end()); }
    // The field must hold a number: std::stod throws on an empty text, so blank fields are
    // compared through text_of instead.
    static double Number(HWND field) {
        const std::u16string t = text_of(field);
        return std::stod(std::string(t.begin(), t.end()));
    }

    Resection result;
};

// Only point 1 gives a height. The empty instrument height is refused first and the missing point
// number second, so the two messages also pin the order of the checks.
TEST_F(ViewScreens, WithAnElevationPointZAndInstrumentHeightRegistered) {
    const int answer = Result({1, 2, 4}, {3}, 1, [](HWND screen) {
        EXPECT_NEAR(Number(GetDlgItem(screen, IDC_STATION_X)), kStationX, 0.001);
        EXPECT_NEAR(Number(GetDlgItem(screen, IDC_STATION_Y)), kStationY, 0.001);
        // One elevation point gives a spread of 0.000, not a blank; the blank stands for having no
        // height at all, as the next test shows.
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_STATION_SZ)), u"0.000");
        EXPECT_FALSE(text_of(GetDlgItem(screen, IDC_STATION_SX)).empty());
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(screen, IDC_STATION_IH)));
        type_into(GetDlgItem(screen, IDC_STATION_IH), u"");
        Box seen;
        // The answer is set up before the tap, because the box opens and waits inside it.
        answer_box(IDC_TMB_OK, &seen);
        tap(GetDlgItem(screen, IDC_STATION_NEXT));
        EXPECT_EQ(seen.text, u"器械高を入力してください。");
        enter_text(GetDlgItem(screen, IDC_STATION_IH), u"1.500");
        // The height shown is that of the ground point, the axis height less the instrument
        // height. The stored Z is checked against the same difference, kAxisZ - 1.5.
        EXPECT_NEAR(Number(GetDlgItem(screen, IDC_STATION_Z_SHOWN)), 50.0, 0.002);
        answer_box(IDC_TMB_OK, &seen);
        tap(GetDlgItem(screen, IDC_STATION_NEXT));
        EXPECT_EQ(seen.text, u"登録点を指示してください。");
        enter_text(GetDlgItem(screen, IDC_STATION_REG_NO), u"50");
        save_screenshot("stationcalc_result_with_z");
        tap(GetDlgItem(screen, IDC_STATION_NEXT));
    });
    EXPECT_EQ(answer, 1);
    const int at = JZaSearchNo(50);
    ASSERT_GE(at, 0);
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(JZaGetXY(at, &x, &y), 0);
    ASSERT_EQ(JZaGetZ(at, &z), 0);
    EXPECT_NEAR(x, kStationX, 0.001);
    EXPECT_NEAR(y, kStationY, 0.001);
    EXPECT_NEAR(z, kAxisZ - 1.5, 0.002);
    // Loading the same work number again reads the registration back from the store, so the checks
    // below do not just see what the screen left in memory.
    work.Load(records::kStationProgram, u"", work.part().workNo);
    EXPECT_EQ(work.registration().instrumentHeight, 1.5);
    EXPECT_EQ(work.registration().pointNo, 50);
}

TEST_F(ViewScreens, WithoutAnElevationPointXYOnlyAndHeightZero) {
    const int answer = Result({1, 2, 3, 4}, {}, 0, [](HWND screen) {
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_STATION_Z_SHOWN)), u"");
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_STATION_SZ)), u"");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(screen, IDC_STATION_IH)));
        // The residuals: angle residuals only, the distances came without Z.
        next_screen([](HWND details) {
            HWND list = GetDlgItem(details, IDC_STATION_RESIDUAL_LIST);
            EXPECT_EQ(row_count(list), 4);
            // The point number is right-aligned in five places: four blanks and the 1.
            EXPECT_EQ(cell(list, 0, 0), u"    1");
            EXPECT_EQ(cell(list, 0, 1), u"K1");
            EXPECT_EQ(cell(list, 0, 2).size(), 8u);
            EXPECT_EQ(cell(list, 0, 3), u"");
            EXPECT_EQ(cell(list, 0, 4), u"");
            save_screenshot("stationcalc_residuals");
        });
        // On the result screen the button with this id opens the residuals, so the script for that
        // screen has to be set up before the tap.
        tap(GetDlgItem(screen, IDC_STATION_DELETE));
        enter_text(GetDlgItem(screen, IDC_STATION_REG_NO), u"51");
        tap(GetDlgItem(screen, IDC_STATION_NEXT));
    });
    EXPECT_EQ(answer, 1);
    const int at = JZaSearchNo(51);
    ASSERT_GE(at, 0);
    // These two calls answer 0 when the value is held, so 0 for XY and non-zero for Z together
    // mean a point with XY only.
    EXPECT_EQ(JZaHasXY(at), 0);
    EXPECT_NE(JZaHasZ(at), 0);
    work.Load(records::kStationProgram, u"", work.part().workNo);
    EXPECT_EQ(work.registration().instrumentHeight, 0.0);
}

// With the overwrite check on, a held point typed as the station under another name: いいえ keeps
// the point, name and all, the screen says it was not stored and stays on the number, and no
// station is registered; はい then stores the coordinates and the name.
TEST_F(ViewScreens, ADeclinedOverwriteRegistersNoStation) {
    const int held = JZaAppendNoName(60, u"OLD");
    ASSERT_GE(held, 0);
    ASSERT_EQ(JZaPutXY(held, 1.5, 2.5), 0);
    SetIntJkn(u"ZhyChk", 1);
    Box told;
    bool open = false;
    bool onNumber = false;
    const int answer = Result({1, 2, 3, 4}, {}, 0, [&](HWND screen) {
        enter_text(GetDlgItem(screen, IDC_STATION_REG_NO), u"60");
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_STATION_REG_NAME)), u"OLD");
        enter_text(GetDlgItem(screen, IDC_STATION_REG_NAME), u"STA60");
        // Two windows follow one tap: the overwrite question, where IDCANCEL is いいえ, then the
        // message that nothing was stored. Both answers must be waiting beforehand.
        answer_screen(IDCANCEL);
        answer_box(IDC_TMB_OK, &told);
        tap(GetDlgItem(screen, IDC_STATION_NEXT));
        // Openness and focus are noted inside the script, because the dialog is a local of Open()
        // and its window no longer exists when the call returns.
        open = StillOpen(screen);
        onNumber = GetFocus() == GetDlgItem(screen, IDC_STATION_REG_NO);
    });
    EXPECT_EQ(answer, kLeftOpen);
    EXPECT_TRUE(open);
    EXPECT_TRUE(onNumber);
    EXPECT_EQ(told.text, u"点番号 60 は登録しませんでした。登録済みの座標はそのままです。");
    double x = 0, y = 0;
    ASSERT_EQ(JZaGetXY(held, &x, &y), 0);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, 2.5);
    WCHAR name[17] = {};
    ASSERT_EQ(JZaGetName(held, name), 0);
    // Names come back padded with blanks, so the comparison takes six characters, OLD and three
    // blanks. This also rules out STA60 having been written.
    EXPECT_EQ(std::u16string(name).substr(0, 6), u"OLD   ") << "the name goes with the kept point";
    work.Load(records::kStationProgram, u"", work.part().workNo);
    EXPECT_NE(work.registration().pointNo, 60);

    // The second round reuses the same `result` without a new calculation; only the answer to the
    // overwrite question differs.
    EXPECT_EQ(Open([](HWND screen) {
                  enter_text(GetDlgItem(screen, IDC_STATION_REG_NO), u"60");
                  enter_text(GetDlgItem(screen, IDC_STATION_REG_NAME), u"STA60");
                  answer_screen(IDOK);
                  tap(GetDlgItem(screen, IDC_STATION_NEXT));
              }),
              1);
    ASSERT_EQ(JZaGetXY(held, &x, &y), 0);
    EXPECT_NEAR(x, kStationX, 0.001);
    ASSERT_EQ(JZaGetName(held, name), 0);
    EXPECT_EQ(std::u16string(name).substr(0, 6), u"STA60 ");
    EXPECT_EQ(JZaGetCnt(), 10) << "the nine known points and 60, once";
}

// A write that fails at any step while the station's new point is stored leaves no point by
// name only: the number holds nothing, the screen saying that a write failed and staying, or
// the whole point.
TEST_F(ViewScreens, AFailedWriteLeavesNoPointByNameOnly) {
    ASSERT_EQ(work.Create(u"STA"), 0);
    for (int no : {1, 2, 3, 4}) {
        work.current = work.count();
        ASSERT_TRUE(work.SaveKnownPoint(Sighting(no, true, false)));
    }
    std::u16string message;
    ASSERT_EQ(ComputeResection(work, &result, &message), 0);
    bool reachedEnd = false;
    // Each round lets the nth file operation after the tap fail. If a tap needed 12 operations,
    // rounds 1 to 12 would each break one, and round 13 would count 12, fewer than 13, and end the
    // loop. The limit of 100 stops a loop that never gets there, which the last check then
    // reports.
    for (unsigned n = 1; n < 100 && !reachedEnd; ++n) {
        SCOPED_TRACE(n);
        // A point stored whole in the round before is removed, so that every round registers 61 as
        // a new point and not as an overwrite.
        if (const int at = JZaSearchNo(61); at >= 0) {
            ASSERT_EQ(JZaDelete(at), 0);
        }
        Box told;
        bool open = false;
        Open([&](HWND screen) {
            enter_text(GetDlgItem(screen, IDC_STATION_REG_NO), u"61");
            enter_text(GetDlgItem(screen, IDC_STATION_REG_NAME), u"S61");
            answer_box(IDC_TMB_OK, &told);
            // The fault is armed right before the tap, so typing the number and name does not use
            // up operations of the count.
            olza::file_ops::inject({olza::FileOp::any, n, EIO, 0});
            tap(GetDlgItem(screen, IDC_STATION_NEXT));
            reachedEnd = olza::file_ops::count(olza::FileOp::any) < n;
            olza::file_ops::reset();
            // A round without a write error leaves the prepared box answer unused; kept, it could
            // answer a box of the next round.
            testkit::forget_pending_answers();
            open = StillOpen(screen);
        });
        const int at = JZaSearchNo(61);
        if (at < 0) {
            EXPECT_TRUE(open);
            EXPECT_EQ(told.text, formkit::screen_test::without_line_feeds(formkit::WriteErrorText()));
            continue;
        }
        // Stored whole: the failed step was not one the point needs, or came after it (the work
        // record's, which keeps the screen), or none failed.
        double x = 0, y = 0;
        ASSERT_EQ(JZaGetXY(at, &x, &y), 0) << "no point by name only";
        EXPECT_NEAR(y, kStationY, 0.001);
        WCHAR name[17] = {};
        ASSERT_EQ(JZaGetName(at, name), 0);
        EXPECT_EQ(std::u16string(name).substr(0, 4), u"S61 ");
    }
    EXPECT_TRUE(reachedEnd);
}

TEST_F(ViewScreens, ResidualsShowDistancesOnlyWithDistanceAndZ) {
    // Point 1 has both a distance and the height, so row 0 fills columns 3 and 4. Points 2 and 3
    // were sighted by angle only and leave them blank, although the station has a Z.
    Result({1}, {2, 3}, 1, [](HWND screen) {
        next_screen([](HWND details) {
            HWND list = GetDlgItem(details, IDC_STATION_RESIDUAL_LIST);
            ASSERT_EQ(row_count(list), 3);
            EXPECT_EQ(cell(list, 0, 3).size(), 8u) << "distance and Z";
            EXPECT_EQ(cell(list, 0, 4).size(), 8u);
            EXPECT_EQ(cell(list, 1, 3), u"") << "no distance";
            EXPECT_EQ(cell(list, 1, 4), u"");
        });
        tap(GetDlgItem(screen, IDC_STATION_DELETE));
        tap(GetDlgItem(screen, IDC_STATION_PREVIOUS));
    });
}

TEST_F(ViewScreens, ASigmaOf1234Point5IsShown999Point999) {
    ASSERT_EQ(work.Create(u"STA"), 0);
    result.count = 4;
    // The station is filled in by hand and ComputeResection is left out, so FinishResult has to be
    // called on it before the screen opens.
    result.station.station = {1000.0, 2000.0, 51.5, 3};
    result.station.sd_x = 1234.5;
    // The negative value checks the other side of the clamp: it too is shown as 999.999, without a
    // sign. The spread of 0.004 lies inside the limit and is shown unchanged.
    result.station.sd_y = -1234.5;
    result.station.height_spread = 0.004;
    FinishResult(formkit::RoundingSettings(), 4, 4, &result.station);
    EXPECT_EQ(Open([](HWND screen) {
                  EXPECT_EQ(text_of(GetDlgItem(screen, IDC_STATION_SX)), u"999.999");
                  EXPECT_EQ(text_of(GetDlgItem(screen, IDC_STATION_SY)), u"999.999");
                  EXPECT_EQ(text_of(GetDlgItem(screen, IDC_STATION_SZ)), u"0.004");
                  tap(GetDlgItem(screen, IDC_STATION_PREVIOUS));
              }),
              2);
}

TEST_F(ViewScreens, SearchAtNineOffersNoNewObservation) {
    ASSERT_EQ(work.Create(u"STA"), 0);
    for (int no = 1; no <= 9; ++no) {
        work.current = work.count();
        // Odd points get a distance and even ones do not, so row 1 (point 2) has a blank distance
        // cell and row 2 (point 3) a filled one.
        ASSERT_TRUE(work.SaveKnownPoint(Sighting(no, no % 2 == 1, false)));
    }
    // Index 9 is one past the last of the nine entries. The screen counts from 1 and therefore
    // shows 10/9; tapping row 4 makes it 5/9, and OK writes 4 back through the pointer.
    int index = 9;
    KnownPointSearchDialog search(nullptr, work, &index);
    const int answer =
        with_screen([&] { return int(search.DoModal()); },
                    [](HWND screen) {
                        HWND list = GetDlgItem(screen, IDC_STATION_SEARCH_LIST);
                        EXPECT_EQ(row_count(list), 9);
                        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(screen, IDC_STATION_SEARCH_NEW)));
                        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_STATION_SEARCH_COUNT)), u"登録観測点：10/9");
                        EXPECT_EQ(cell(list, 1, 6), u"") << "no distance";
                        EXPECT_FALSE(cell(list, 2, 7).empty());
                        save_screenshot("stationcalc_search");
                        testkit::expect_reads_whole(screen);
                        tap_row(list, 4);
                        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_STATION_SEARCH_COUNT)), u"登録観測点：5/9");
                        tap(GetDlgItem(screen, IDOK));
                    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(index, 4);
}

} // namespace
} // namespace olza::stationcalc::screen_test
