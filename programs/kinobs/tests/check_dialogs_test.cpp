// The check dialogs headless: check-function settings (131) with the difference limits (132),
// the indirect-baseline limits (145), the differences of a repeated observation (144) and both
// stages of the initialisation check (143).

#include "programs/kinobs/check_settings_dialog.h"
#include "programs/kinobs/differences_dialog.h"
#include "programs/kinobs/init_check_dialog.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/limits_dialog.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/tests/registered_base.h"
#include "programs/kinobs/work_record.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <bit>

namespace olza::kinobs {
namespace {

using testkit::find_control;
using testkit::tap;
using testkit::text_of;

// Runs the dialogs against real preference, point and work-record stores. A test hands
// on_next_modal a function that works the dialog while DoModal blocks, so it has to be registered
// before the call or tap that opens the dialog.
class CheckDialogs : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        SetIntJkn(u"ZahyoKei", 9);
        // The program must be started before LoadGeneralSettings, which reads keys under its
        // number. Settings() outlives a single test, so both loads are needed to replace values an
        // earlier test left there.
        StartProgram(kProgramRtk, u"RTK観測");
        LoadGeneralSettings();
        LoadCheckSettings();
        // A box that no test expects fails the test, and the IDOK answer lets the code under it go
        // on instead of waiting for a tap.
        MessageBoxHook() = [](HWND, const std::u16string& text, const std::u16string& title, UINT) {
            ADD_FAILURE() << "unexpected box: " << std::string(title.begin(), title.end()).size() << " "
                          << text.size();
            return IDOK;
        };
    }
    void TearDown() override {
        // The hook is shared by the whole process and is taken out so that it does not reach into
        // later tests.
        MessageBoxHook() = nullptr;
        VigilancyEnd();
        ScreenTest::TearDown();
    }

    // A spin's upper arrow tapped once.
    static void SpinUp(HWND dialog, int spin) {
        // Aims at the middle of the width, two pixels below the top edge, which falls in the upper
        // half of the control.
        RECT r{};
        GetWindowRect(find_control(dialog, spin), &r);
        testkit::tap_at((r.left + r.right) / 2, r.top + 2);
        testkit::pump();
    }
    static void SetText(HWND dialog, int id, const char16_t* text) {
        SetWindowText(find_control(dialog, id), text);
    }
    static bool Shown(HWND dialog, int id) { return IsWindowVisible(find_control(dialog, id)) != FALSE; }
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(find_control(dialog, id)) != FALSE; }
    // The row travels in WPARAM and the column in the item. SendMessage returns only when the text
    // is filled in, so the local buffer is enough.
    static std::u16string Cell(HWND dialog, int row, int column) {
        WCHAR text[260] = {};
        LVITEM item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 260;
        SendMessage(find_control(dialog, IDC_DIFF_LIST), LVM_GETITEMTEXT, static_cast<WPARAM>(row),
                    reinterpret_cast<LPARAM>(&item));
        return text;
    }
    static int Rows(HWND dialog) {
        return static_cast<int>(SendMessage(find_control(dialog, IDC_DIFF_LIST), LVM_GETITEMCOUNT, 0, 0));
    }

    // An observation of point 7 moved north, east and up from 36.103 N 140.087 E.
    static records::RtkObsRec Observation(double north, double east, double up,
                                          double geoid = records::kNoGeoid) {
        // Goes to plane coordinates, shifts there in metres and converts back, so a shift of 0.013
        // shows up as 0.013 in the dialogs' plane differences. Datum 0 and zone 9 must match the
        // settings used by the test.
        double x = 0, y = 0, h = 0;
        EXPECT_EQ(gc_GnssToPlane(0, 9, 36.103, 140.087, 65.2, &x, &y, &h), 0);
        records::RtkObsRec r;
        r.point = 7;
        EXPECT_EQ(gc_PlaneToGnss(0, 9, x + north, y + east, h + up, &r.latitude, &r.longitude, &r.height), 0);
        r.geoid = geoid;
        r.pdop = 1.5f;
        r.averaged1 = 0.004;
        // The record keeps the bit patterns of the floats. The second term is a power of two, held
        // exactly, so its printed digits are certain.
        const float terms[] = {1.25e-5f, -0x1p-19f, 2.0e-6f, 1.5e-5f, -1.0e-6f, 4.0e-5f};
        for (size_t i = 0; i < 6; ++i)
            r.statistics[i] = std::bit_cast<uint32_t>(terms[i]);
        return r;
    }

    // A work record with a registered base at the point (chosen for the job) and the given
    // observations stored under it.
    static void StoreWork(const std::vector<records::RtkObsRec>& observations) {
        // The base stands on the very position Observation() starts from, so up at the base and a
        // height difference at the point agree in the tests.
        records::BaseStationRec b;
        b.number = 1;
        b.kind = records::kPosGnss;
        b.a = 36.103;
        b.b = 140.087;
        b.c = 65.2;
        // ASSERT macros only leave the function they stand in; the wrapper here, and around
        // StoreWork in the tests, makes a failure stop the caller too.
        ASSERT_NO_FATAL_FAILURE(test::RegisterBase(b, u"base"));
        ASSERT_EQ(VigilancyStt(nullptr, kProgramRtk, u"RTK観測", 0), 0);
        Work().LoadBaseList();
        ASSERT_EQ(Work().Open(nullptr, 0), 0);
        Work().SetName(u"CHK");
        ASSERT_EQ(Work().SaveHeader(), 0);
        Work().job.chosenBase = 0;
        ASSERT_EQ(Work().PutBaseUse(records::BaseUseOf(b)), 0);
        records::ObsRunRec run;
        // The run with ID 1 comes before its observations: LoadObservations(1) selects it, and
        // every record added below carries the same ID.
        run.id = 1;
        run.baseNumber = 1;
        run.date = 20241015;
        ASSERT_EQ(Work().AddSession(run), 0);
        Work().LoadObservations(1);
        // Taken by value, because the ID is set on the copy while the caller's list is const.
        for (records::RtkObsRec r : observations) {
            r.id = 1;
            ASSERT_EQ(Work().AddObservation(r), 0);
        }
    }
};

TEST_F(CheckDialogs, CheckSettingsExplainEnableAndStoreTheirValues) {
    // The warning starts switched on, to show that the dialog opens with the differences
    // explanation all the same.
    Settings().check.distWarn = 1;
    Settings().check.distLimit = 800;
    testkit::on_next_modal([&](HWND dialog) {
        // The differences explanation first, the test button hidden although the warning is on.
        EXPECT_EQ(text_of(find_control(dialog, IDC_CHK_TITLE)), u"較差表示");
        EXPECT_FALSE(Shown(dialog, IDC_CHK_BEEP_TEST));
        EXPECT_TRUE(Enabled(dialog, IDC_CHK_LIMIT));
        // Neither the difference display nor the initialisation check is on yet, so the limits
        // have nothing to serve.
        EXPECT_FALSE(Enabled(dialog, IDC_CHK_DIFF_LIMITS));
        testkit::save_screenshot("kinobs_check_settings");
        tap(find_control(dialog, IDC_CHK_DISTANCE)); // off
        EXPECT_FALSE(Enabled(dialog, IDC_CHK_LIMIT));
        tap(find_control(dialog, IDC_CHK_DISTANCE)); // on again: its explanation and test button
        EXPECT_EQ(text_of(find_control(dialog, IDC_CHK_TITLE)), u"観測距離の超過音");
        EXPECT_TRUE(Shown(dialog, IDC_CHK_BEEP_TEST));
        EXPECT_EQ(GetFocus(), find_control(dialog, IDC_CHK_LIMIT));
        testkit::save_screenshot("kinobs_check_settings_distance");
        // Only the initialisation check on: the limits stay reachable.
        tap(find_control(dialog, IDC_CHK_INIT_CHECK));
        // The initialisation check alone is enough to enable the limits, and its explanation
        // replaces the distance one, which takes the test button away.
        EXPECT_TRUE(Enabled(dialog, IDC_CHK_DIFF_LIMITS));
        EXPECT_FALSE(Shown(dialog, IDC_CHK_BEEP_TEST));
        // The limits dialog (132): a step at 999 keeps 999, an empty edit keeps the limit.
        testkit::on_next_modal([&](HWND limits) {
            EXPECT_EQ(text_of(limits), u"較差制限設定");
            SetText(limits, IDC_LIM_XY, u"999");
            SpinUp(limits, IDC_LIM_XY_SPIN);
            EXPECT_EQ(text_of(find_control(limits, IDC_LIM_XY)), u"999");
            // An ordinary step from 14 to 15, so the value stored at the end comes from the spin
            // and not from the typed text.
            SetText(limits, IDC_LIM_XY, u"14");
            SpinUp(limits, IDC_LIM_XY_SPIN);
            EXPECT_EQ(text_of(find_control(limits, IDC_LIM_XY)), u"15");
            SetText(limits, IDC_LIM_Z, u"");
            testkit::save_screenshot("kinobs_diff_limits");
            tap(find_control(limits, IDOK));
        });
        tap(find_control(dialog, IDC_CHK_DIFF_LIMITS));
        // An empty distance keeps the stored one.
        SetText(dialog, IDC_CHK_LIMIT, u"");
        tap(find_control(dialog, IDOK));
    });
    CheckSettingsDialog dialog;
    // Set before DoModal; the height edit emptied in the limits dialog must leave this 25 in
    // place.
    Settings().check.diffZ = 25;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The working copy is wiped and read again, so the values below can only come from the store.
    // The distance of 800 shows that the emptied edit kept it, and 15 is the result of the spin
    // step.
    Settings().check = CheckSettings{};
    LoadCheckSettings();
    const CheckSettings& c = Settings().check;
    EXPECT_EQ(c.distLimit, 800);
    EXPECT_EQ(c.distWarn, 1);
    EXPECT_EQ(c.initCheck, 1);
    EXPECT_EQ(c.showDiff, 0);
    EXPECT_EQ(c.diffXY, 15);
    EXPECT_EQ(c.diffZ, 25);
}

TEST_F(CheckDialogs, CancelDiscardsTheLimitsToo) {
    testkit::on_next_modal([&](HWND dialog) {
        // Switching the difference display on enables the limits button tapped further down.
        tap(find_control(dialog, IDC_CHK_DIFF));
        testkit::on_next_modal([&](HWND limits) {
            SetText(limits, IDC_LIM_XY, u"40");
            // OK in the inner dialog hands the 40 only to the outer one, whose cancel then drops
            // it together with the tapped check.
            tap(find_control(limits, IDOK));
        });
        tap(find_control(dialog, IDC_CHK_DIFF_LIMITS));
        tap(find_control(dialog, IDCANCEL));
    });
    CheckSettingsDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(Settings().check.diffXY, 0);
    EXPECT_EQ(Settings().check.showDiff, 0);
}

TEST_F(CheckDialogs, BaselineLimits) {
    // The limits live in plain variables passed by address, so the result can be read without
    // going through the settings.
    int ne = 20, u = 30;
    testkit::on_next_modal([&](HWND dialog) {
        EXPECT_EQ(text_of(dialog), u"間接基線較差点検");
        EXPECT_EQ(text_of(find_control(dialog, IDC_LIM_NE)), u"20");
        // Accepted as typed: this range reaches beyond the 999 at which the difference limits
        // stop.
        SetText(dialog, IDC_LIM_NE, u"1500");
        SetText(dialog, IDC_LIM_U, u"0"); // below the range: the limit stays
        testkit::save_screenshot("kinobs_baseline_limits");
        tap(find_control(dialog, IDOK));
    });
    LimitsDialog dialog = LimitsDialog::Baselines(&ne, &u);
    dialog.DoModal();
    EXPECT_EQ(ne, 1500);
    EXPECT_EQ(u, 30);
}

TEST_F(CheckDialogs, DifferencesOfARepeatedObservation) {
    // With 12 mm in plan, 0.013 m fails and 0.003 m passes; a height limit of 0 means no verdict
    // is given.
    Settings().check.diffXY = 12;
    Settings().check.diffZ = 0;
    // The first observation of point 7, the first of an initialisation-check pair (not offered),
    // a check, then 50 more: only 50 are offered.
    std::vector<records::RtkObsRec> stored;
    stored.push_back(Observation(0, 0, 0));
    records::RtkObsRec pairFirst = Observation(5, 5, 0);
    // Stage 1 marks the first of a pair. Its 5 m shift would stand out in the differences if it
    // were compared.
    pairFirst.checkStage = 1;
    stored.push_back(pairFirst);
    records::RtkObsRec check = Observation(0.010, 0, 0);
    check.kind = 1;
    stored.push_back(check);
    records::RtkObsRec other = Observation(0, 0, 0);
    // Belongs to another point and must not be offered for point 7.
    other.point = 8;
    stored.push_back(other);
    // Together with the first observation and the check this makes 52 candidates, two more than
    // the list takes.
    for (int i = 0; i < 50; ++i) {
        records::RtkObsRec r = Observation(0, 0, 0);
        r.kind = 2;
        r.remeasure = 1;
        stored.push_back(r);
    }
    ASSERT_NO_FATAL_FAILURE(StoreWork(stored));
    const records::RtkObsRec examined = Observation(0.013, 0.013, 0.005);
    testkit::on_next_modal([&](HWND dialog) {
        HWND with = find_control(dialog, IDC_DIFF_WITH);
        EXPECT_EQ(SendMessage(with, CB_GETCOUNT, 0, 0), 50) << "the 51st earlier observation is not offered";
        EXPECT_EQ(text_of(with), u"観測");
        ASSERT_EQ(Rows(dialog), 13);
        EXPECT_EQ(Cell(dialog, 1, 0), u"DX");
        // The examined observation lies 13 mm north of the first one, which is chosen when the
        // dialog opens.
        EXPECT_EQ(Cell(dialog, 1, 1), u"0.013");
        EXPECT_EQ(Cell(dialog, 1, 2), u"NG");
        EXPECT_EQ(Cell(dialog, 3, 1), u"0.005");
        EXPECT_EQ(Cell(dialog, 3, 2), u"") << "no height limit";
        EXPECT_EQ(Cell(dialog, 12, 0), u"DU");
        EXPECT_EQ(Cell(dialog, 12, 1), u"0.005");
        testkit::save_screenshot("kinobs_differences");
        // Against the check 10 mm further north: DX 0.003.
        SendMessage(with, CB_SETCURSEL, 1, 0);
        // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand to make
        // the dialog recompute.
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_DIFF_WITH, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(with));
        testkit::pump();
        EXPECT_EQ(text_of(with), u"検測");
        EXPECT_EQ(Cell(dialog, 1, 1), u"0.003");
        EXPECT_EQ(Cell(dialog, 1, 2), u"OK");
        SendMessage(dialog, WM_COMMAND, IDOK, 0); // the caption's OK
    });
    DifferencesDialog dialog(examined);
    dialog.DoModal();
    // The work record is shared between tests, so its lists are released before the next one.
    Work().FreeLists();
}

TEST_F(CheckDialogs, DifferencesWithoutEarlierObservationsOrBase) {
    ASSERT_NO_FATAL_FAILURE(StoreWork({}));
    Work().job.chosenBase = 5; // no such base: the local frame stays empty
    testkit::on_next_modal([&](HWND dialog) {
        // With nothing to compare, the list still has its 13 rows and headings, and the value
        // cells stay empty.
        EXPECT_EQ(SendMessage(find_control(dialog, IDC_DIFF_WITH), CB_GETCOUNT, 0, 0), 0);
        ASSERT_EQ(Rows(dialog), 13);
        EXPECT_EQ(Cell(dialog, 0, 0), u"平面直角");
        EXPECT_EQ(Cell(dialog, 1, 1), u"");
        SendMessage(dialog, WM_COMMAND, IDOK, 0); // the caption's OK
    });
    DifferencesDialog dialog(Observation(0, 0, 0));
    dialog.DoModal();
    Work().FreeLists();
}

TEST_F(CheckDialogs, InitialisationCheckBothStages) {
    ASSERT_NO_FATAL_FAILURE(StoreWork({}));
    Settings().check.diffXY = 20;
    Settings().check.diffZ = 20;
    // The geoid height of 40.2 under the ellipsoidal 65.2 gives the elevation of 25.000 expected
    // in row 8.
    const records::RtkObsRec first = Observation(0, 0, 0, 40.2);
    testkit::on_next_modal([&](HWND dialog) {
        EXPECT_EQ(text_of(dialog), u"初期化チェック(１回目)");
        ASSERT_EQ(Rows(dialog), 25);
        EXPECT_EQ(Cell(dialog, 0, 0), u"GRS-80");
        EXPECT_EQ(Cell(dialog, 1, 0), u"北緯");
        // 36.103 degrees: 0.103 × 60 = 6.18 minutes, and 0.18 × 60 = 10.8 seconds.
        EXPECT_EQ(Cell(dialog, 1, 1), u" 36-06-10.80000");
        EXPECT_EQ(Cell(dialog, 8, 0), u"標高");
        EXPECT_EQ(Cell(dialog, 8, 1), u"25.000");
        // Rows 15 and 16 show pdop and averaged1 as set by Observation().
        EXPECT_EQ(Cell(dialog, 15, 1), u"1.500");
        EXPECT_EQ(Cell(dialog, 16, 1), u"0.004");
        EXPECT_EQ(Cell(dialog, 19, 0), u"XX");
        // The exponent has three digits and the sign is written for positive values too.
        EXPECT_EQ(Cell(dialog, 19, 1), u"+1.2500000E-005");
        EXPECT_EQ(Cell(dialog, 20, 1), u"-1.9073486E-006");
        testkit::save_screenshot("kinobs_init_check_first");
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    InitCheckDialog firstStage(false, first, first);
    EXPECT_EQ(firstStage.DoModal(), IDOK);

    // The second 0.020 m north, 0.021 m west, 0.030 m lower, without a geoid height: the first
    // minus the second, heights both ellipsoidal.
    const records::RtkObsRec second = Observation(-0.020, 0.021, 0.030);
    // The second observation is shifted by -0.020 north, +0.021 east and +0.030 up, so first minus
    // second gives 0.020, -0.021 and -0.030.
    testkit::on_next_modal([&](HWND dialog) {
        EXPECT_EQ(text_of(dialog), u"初期化１回目との較差");
        ASSERT_EQ(Rows(dialog), 13);
        EXPECT_EQ(Cell(dialog, 1, 1), u"0.020");
        // Exactly the limit of 20 mm still passes, while 21 mm in the next row fails; the sign
        // plays no part in the verdict.
        EXPECT_EQ(Cell(dialog, 1, 2), u"OK");
        EXPECT_EQ(Cell(dialog, 2, 1), u"-0.021");
        EXPECT_EQ(Cell(dialog, 2, 2), u"NG");
        // Only the first observation has a geoid height. Comparing its elevation of 25.000 with
        // the other's ellipsoidal height would give some 40 m instead of 30 mm.
        EXPECT_EQ(Cell(dialog, 3, 1), u"-0.030");
        EXPECT_EQ(Cell(dialog, 3, 2), u"NG");
        EXPECT_EQ(Cell(dialog, 12, 1), u"-0.030") << "up at the base, which stands on the point";
        testkit::save_screenshot("kinobs_init_check_second");
        // Cancelling the second stage has to reach the caller as DoModal's result, just as IDOK
        // does in the first stage.
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    InitCheckDialog secondStage(true, first, second);
    EXPECT_EQ(secondStage.DoModal(), IDCANCEL);
    Work().FreeLists();
}

} // namespace
} // namespace olza::kinobs
