// The program's screens headless, as the main program drives them without an instrument: the
// set-up checks and confirmations, keyed-in sightings on the observation screen, the search and
// the recalculation of a work record.

#include "programs/coordgrab/coordgrab_resource.h"
#include "programs/coordgrab/grab_reduce.h"
#include "programs/coordgrab/grab_work.h"
#include "programs/coordgrab/recalc_dialog.h"
#include "programs/coordgrab/search_dialog.h"

#include "common/program_contract.h"
#include "common/records/vertical_zero.h"
#include "common/shell_messages.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/program_host.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "outside/resultwin/resultwin.h"
#include "platform/files/file_ops.h"
#include "platform/kernel/module.h"
#include "platform/testkit/screen_layout.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <cmath>

namespace olza::coordgrab {
namespace {

using namespace formkit::screen_test;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

void Point(int no, const char16_t* name, double x, double y, double z = NAN) {
    int i = JZaSearchNo(no);
    if (i < 0)
        i = JZaAppendNoName(no, name);
    if (!std::isnan(x))
        JZaPutXY(i, x, y);
    if (!std::isnan(z))
        JZaPutZ(i, z);
}

void OpenStores() {
    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
    ASSERT_EQ(JDbInit(), 0);
    SetIntJkn(u"ZhyChk", 0);
}

class StoresTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenStores());
    }
};

// The library loaded over the opened stores; the host window comes from the shared fixture.
class ProgramScreens : public ProgramHostTest {
protected:
    void SetUp() override {
        ProgramHostTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenStores());
        ASSERT_NO_FATAL_FAILURE(Load(u"coordgrab"));
    }
    void Start(int work = 0) { Begin(113, u"座標コレクタ", work); }
    static bool Ended() { return EndRequested(); }
    // Taps and notes the box it opens, answered with the button; empty when none opened.
    static Box TapBox(int id, int button, const std::string& shot = {}) {
        Box seen;
        testkit::on_next_modal([&](HWND box) {
            seen = {without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT))), text_of(box), 0};
            if (!shot.empty())
                save_screenshot(shot);
            tap(GetDlgItem(box, button));
            end_if_open(box);
        });
        tap(Item(id));
        testkit::forget_pending_answers();
        return seen;
    }
    static void SetUpStation(const char16_t* station, const char16_t* backsight, bool measure3D) {
        enter_text(Item(IDC_GRAB_STATION_NO), station);
        enter_text(Item(IDC_GRAB_BACKSIGHT_NO), backsight);
        if (checked(GetParent(Item(IDC_GRAB_3D)), IDC_GRAB_3D) != measure3D)
            tap(Item(IDC_GRAB_3D));
    }
};

TEST_F(ProgramScreens, SetUpChecksInOrderThenTheThreeConfirmations) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_TRUE(checked(GetParent(Item(IDC_GRAB_3D)), IDC_GRAB_3D)); // first start: 3-D on
    save_screenshot("coordgrab_setup");
    type_into(Item(IDC_GRAB_IH), u"");
    EXPECT_EQ(TapBox(IDC_GRAB_BUTTON5, IDC_TMB_OK).text, u"器械高を入力してください。");
    enter_text(Item(IDC_GRAB_IH), u"1.5");
    EXPECT_EQ(TapBox(IDC_GRAB_BUTTON5, IDC_TMB_OK).text, u"器械点を指示してください。");
    enter_text(Item(IDC_GRAB_STATION_NO), u"1");
    const Box backsight = TapBox(IDC_GRAB_BUTTON5, IDC_TMB_OK);
    EXPECT_EQ(backsight.text, u"後視点を指示してください。");
    EXPECT_EQ(backsight.caption, u"入力エラー");

    // Without 3-D, neither point listed.
    SetUpStation(u"1", u"2", false);
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_GRAB_IH)));
    Box b = TapBox(IDC_GRAB_BUTTON5, IDC_TMB_OC_CANCEL, "coordgrab_setup_confirm_2d");
    EXPECT_EQ(b.text, u"器械点もしくは後視点の座標が未登録です。器械点座標を  X=0.000,Y=0.000後視点座標を  "
                      u"X=10.000,Y=0.000として作業を進めますか？");
    EXPECT_EQ(b.caption, u"確認");
    // 3-D, station with XY but no Z, backsight with XY: Z only.
    Point(1, u"ST", 0, 0);
    Point(2, u"BS", 100, 0);
    SetUpStation(u"1", u"2", true);
    enter_text(Item(IDC_GRAB_IH), u"1.5");
    b = TapBox(IDC_GRAB_BUTTON5, IDC_TMB_OC_CANCEL, "coordgrab_setup_confirm_z");
    EXPECT_EQ(b.text, u"器械点のZ座標が未登録です。器械点のZ座標をZ=0.000として作業を進めますか？");
    // 3-D, station without XY: the full text; OK goes on to the observation screen.
    SetUpStation(u"3", u"2", true);
    b = TapBox(IDC_GRAB_BUTTON5, IDC_TMB_OC_OK, "coordgrab_setup_confirm_3d");
    EXPECT_EQ(b.text,
              u"器械点もしくは後視点の座標が未登録です。器械点座標を  X=0.000,Y=0.000,Z=0.000後視点座標を  "
              u"X=10.000,Y=0.000として作業を進めますか？");
    ASSERT_NE(Item(IDC_GRAB_POSITION), nullptr);
    EXPECT_EQ(text_of(Item(IDC_GRAB_POSITION)), u"[  1/  0]");
}

TEST_F(ProgramScreens, KeyedSightingsWithoutThreeDRecordXYOnly) {
    Point(1, u"ST", 100, 200, 10);
    Point(2, u"BS", 100, 300);
    ASSERT_NO_FATAL_FAILURE(Start());
    SetUpStation(u"1", u"2", false);
    EXPECT_EQ(TapBox(IDC_GRAB_BUTTON5, IDC_TMB_OK).text, u""); // station and backsight complete
    ASSERT_NE(Item(IDC_GRAB_Z), nullptr);
    EXPECT_EQ(text_of(Item(IDC_GRAB_Z)), u"*************");
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_GRAB_MODE)));
    enter_text(Item(IDC_GRAB_POINT_NO), u"5");
    EXPECT_EQ(TapBox(IDC_GRAB_BUTTON5, IDC_TMB_OK).text, u"水平角を入力してください。");
    enter_text(Item(IDC_GRAB_HA), u"90.0000");
    enter_text(Item(IDC_GRAB_VA), u"90.0000");
    EXPECT_EQ(TapBox(IDC_GRAB_BUTTON5, IDC_TMB_OK).text, u"斜距離を入力してください。");
    enter_text(Item(IDC_GRAB_SD), u"50");
    focus(Item(IDC_GRAB_HA));                               // the surveyor taps another field
    EXPECT_EQ(text_of(Item(IDC_GRAB_X)), u"       50.000"); // backsight east, 90° on: south
    EXPECT_EQ(text_of(Item(IDC_GRAB_Z)), u"*************");
    save_screenshot("coordgrab_observe_keyed");
    EXPECT_EQ(TapBox(IDC_GRAB_BUTTON5, IDC_TMB_OK).text, u"");
    EXPECT_EQ(text_of(Item(IDC_GRAB_POSITION)), u"[  2/  1]");
    const int i = JZaSearchNo(5);
    ASSERT_GE(i, 0);
    double x = 0, y = 0;
    ASSERT_EQ(JZaGetXY(i, &x, &y), 0);
    EXPECT_NEAR(x, 50.0, 1e-9);
    EXPECT_NEAR(y, 200.0, 1e-9);
    EXPECT_NE(JZaHasZ(i), 0); // no Z without 3-D
    // The end stamps the work record and asks the host to end.
    tap(Item(IDC_GRAB_BUTTON0));
    EXPECT_TRUE(Ended());
}

// A deletion the store refuses is said; the observation stays, on the screen, in the work record
// and in the figure.
TEST_F(ProgramScreens, ARefusedDeletionKeepsTheObservationAndItsPoint) {
    Point(1, u"ST", 100, 200, 10);
    Point(2, u"BS", 100, 300);
    ASSERT_NO_FATAL_FAILURE(Start());
    SetUpStation(u"1", u"2", false);
    EXPECT_EQ(TapBox(IDC_GRAB_BUTTON5, IDC_TMB_OK).text, u"");
    ASSERT_NE(Item(IDC_GRAB_POSITION), nullptr);
    enter_text(Item(IDC_GRAB_POINT_NO), u"5");
    enter_text(Item(IDC_GRAB_HA), u"90.0000");
    enter_text(Item(IDC_GRAB_VA), u"90.0000");
    enter_text(Item(IDC_GRAB_SD), u"50");
    EXPECT_EQ(TapBox(IDC_GRAB_BUTTON5, IDC_TMB_OK).text, u"");
    tap(Item(IDC_GRAB_BUTTON4)); // <前へ: the stored one
    ASSERT_EQ(text_of(Item(IDC_GRAB_POSITION)), u"[  1/  1]");
    double x = 0, y = 0;
    ASSERT_EQ(KakWin_GetPntCrd(5, &x, &y), 0);
    EXPECT_EQ(delete_refused_by_store(Item(IDC_GRAB_BUTTON3)).caption, u"書き込みエラー");
    EXPECT_EQ(text_of(Item(IDC_GRAB_POSITION)), u"[  1/  1]");
    EXPECT_EQ(text_of(Item(IDC_GRAB_POINT_NO)), u"5");
    EXPECT_EQ(KakWin_GetPntCrd(5, &x, &y), 0) << "still in the figure";
}

// The figure: 確認図 shows it, Enter leaves it, × and Esc hide it; a deleted observation's point
// leaves it at once while the other stays.
TEST_F(ProgramScreens, TheFigureShowsHidesAndLosesADeletedPoint) {
    Point(1, u"ST", 100, 200, 10);
    Point(2, u"BS", 100, 300);
    ASSERT_NO_FATAL_FAILURE(Start());
    SetUpStation(u"1", u"2", false);
    EXPECT_EQ(TapBox(IDC_GRAB_BUTTON5, IDC_TMB_OK).text, u"");
    for (const char16_t* no : {u"5", u"6"}) {
        enter_text(Item(IDC_GRAB_POINT_NO), no);
        enter_text(Item(IDC_GRAB_HA), no[0] == u'5' ? u"90.0000" : u"45.0000");
        enter_text(Item(IDC_GRAB_VA), u"90.0000");
        enter_text(Item(IDC_GRAB_SD), u"50");
        EXPECT_EQ(TapBox(IDC_GRAB_BUTTON5, IDC_TMB_OK).text, u"");
    }
    HWND observe = GetParent(Item(IDC_GRAB_POSITION));
    tap(Item(IDC_GRAB_BUTTON2));
    HWND figure = testkit::find_control(nullptr, IDC_GRAB_FIGURE_AREA);
    ASSERT_NE(figure, nullptr);
    figure = GetParent(figure);
    EXPECT_TRUE(IsWindowVisible(figure));
    for (int tick = 0; tick < 10; ++tick)
        testkit::advance(10); // the fill, a point a tick
    save_screenshot("coordgrab_figure_two_points");
    SendMessage(figure, WM_COMMAND, IDOK, 0);
    testkit::pump();
    EXPECT_TRUE(IsWindowVisible(figure)) << "Enter does nothing";
    tap(GetDlgItem(figure, IDCANCEL));
    EXPECT_FALSE(IsWindowVisible(figure)) << "×";
    tap(Item(IDC_GRAB_BUTTON2));
    EXPECT_TRUE(IsWindowVisible(figure));
    SendMessage(figure, WM_COMMAND, IDCANCEL, 0);
    testkit::pump();
    EXPECT_FALSE(IsWindowVisible(figure)) << "Esc";
    EXPECT_TRUE(IsWindow(observe));

    double x = 0, y = 0;
    tap(Item(IDC_GRAB_BUTTON4)); // <前へ: point 6
    tap(Item(IDC_GRAB_BUTTON4)); // point 5
    ASSERT_EQ(text_of(Item(IDC_GRAB_POINT_NO)), u"5");
    ASSERT_EQ(KakWin_GetPntCrd(5, &x, &y), 0);
    EXPECT_EQ(TapBox(IDC_GRAB_BUTTON3, IDC_TMB_OC_OK).caption, u"確認");
    EXPECT_NE(KakWin_GetPntCrd(5, &x, &y), 0) << "gone from the figure";
    EXPECT_EQ(KakWin_GetPntCrd(6, &x, &y), 0) << "the other stays";
}

// With the overwrite check on, a sighting recorded to a held number: いいえ keeps the point,
// the screen says it was not stored, and the sighting itself is recorded.
TEST_F(ProgramScreens, ADeclinedOverwriteOfTheSightedPointIsSaid) {
    Point(1, u"ST", 100, 200, 10);
    Point(2, u"BS", 100, 300);
    Point(5, u"KEEP", 7, 8);
    SetIntJkn(u"ZhyChk", 1);
    ASSERT_NO_FATAL_FAILURE(Start());
    SetUpStation(u"1", u"2", false);
    EXPECT_EQ(TapBox(IDC_GRAB_BUTTON5, IDC_TMB_OK).text, u"");
    enter_text(Item(IDC_GRAB_POINT_NO), u"5");
    enter_text(Item(IDC_GRAB_HA), u"90.0000");
    enter_text(Item(IDC_GRAB_VA), u"90.0000");
    enter_text(Item(IDC_GRAB_SD), u"50");
    std::u16string question;
    answer_screen(IDCANCEL, &question);
    Box told;
    answer_box(IDC_TMB_OK, &told);
    tap(Item(IDC_GRAB_BUTTON5));
    testkit::forget_pending_answers();
    EXPECT_EQ(question.substr(0, 5), u"上書き確認");
    EXPECT_EQ(told.text, u"点番号 5 は登録しませんでした。登録済みの座標はそのままです。");
    EXPECT_EQ(text_of(Item(IDC_GRAB_POSITION)), u"[  2/  1]") << "the sighting is recorded";
    double x = 0, y = 0;
    ASSERT_EQ(JZaGetXY(JZaSearchNo(5), &x, &y), 0);
    EXPECT_EQ(x, 7.0);
    EXPECT_EQ(y, 8.0);
}

// A full work record of 900 sightings reopened: the 900th chosen in the search and recorded again
// has no next slot, so the maximum is reported and the program ends, as after the 900th itself.
TEST_F(ProgramScreens, RecordingTheLastOfAFullRecordAgainEndsAtTheMaximum) {
    Point(1, u"ST", 0, 0, 10);
    Point(2, u"BS", 100, 0);
    int workNo = 0;
    {
        GrabWork full;
        full.onWriteError = [] { ADD_FAILURE() << "write error"; };
        full.Load(113, u"座標コレクタ", 0);
        GrabHeader h;
        h.stationNo = 1;
        h.backsightNo = 2;
        h.instrumentHeight = 1.5;
        h.measure3D = 1;
        ASSERT_EQ(full.SaveHeader(h, u"FULL"), 0);
        for (int i = 0; i < 900; ++i) {
            GrabObservation o;
            o.pointNo = 100 + i;
            o.horizontalAngle = 45.0;
            o.verticalAngle = 90.0;
            o.slopeDistance = 10.0;
            ASSERT_EQ(full.WriteObservation(i, o, u""), i < 899 ? i + 1 : -1);
        }
        workNo = full.workNo();
    }
    ASSERT_NO_FATAL_FAILURE(Start(workNo));
    EXPECT_EQ(TapBox(IDC_GRAB_BUTTON5, IDC_TMB_OK).text, u""); // station and backsight complete
    ASSERT_NE(Item(IDC_GRAB_POSITION), nullptr);
    next_screen([](HWND search) {
        HWND list = GetDlgItem(search, IDC_GRAB_SEARCH_LIST);
        SendMessage(list, LVM_ENSUREVISIBLE, 899, FALSE);
        tap_row(list, 899);
        tap(GetDlgItem(search, IDOK));
    });
    HWND screen = GetParent(Item(IDC_GRAB_POSITION));
    // By its text: the target-height combo's own edit has the same id as 検索.
    tap(testkit::find_window_by_text(u"検索", screen));
    ASSERT_EQ(text_of(Item(IDC_GRAB_POSITION)), u"[900/900]");
    EXPECT_EQ(text_of(Item(IDC_GRAB_POINT_NO)), u"999");
    Box max;
    answer_box(IDC_TMB_OK, &max);
    tap(testkit::find_control(screen, IDC_GRAB_BUTTON5)); // 次へ>
    EXPECT_EQ(max.text, u"最大観測点数まで登録しました。");
    EXPECT_EQ(max.caption, u"確認");
    EXPECT_TRUE(Ended());
}

// A work record renamed on the set-up screen while the store refuses the part table's write: a
// failed save like any other (the write-error box, and the program ends), the old name kept.
TEST_F(ProgramScreens, ARefusedRenameIsAFailedSave) {
    Point(1, u"ST", 0, 0, 10);
    Point(2, u"BS", 100, 0);
    int workNo = 0;
    {
        GrabWork w;
        w.Load(113, u"座標コレクタ", 0);
        GrabHeader h;
        h.stationNo = 1;
        h.backsightNo = 2;
        h.instrumentHeight = 1.5;
        h.measure3D = 1;
        ASSERT_EQ(w.SaveHeader(h, u"OLD"), 0);
        workNo = w.workNo();
    }
    ASSERT_NO_FATAL_FAILURE(Start(workNo));
    enter_text(Item(IDC_GRAB_WORK_NAME), u"NEW");
    Box refused;
    answer_box(IDC_TMB_OK, &refused);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    tap(Item(IDC_GRAB_BUTTON5));
    file_ops::reset();
    testkit::forget_pending_answers();
    EXPECT_EQ(refused.caption, u"書き込みエラー");
    EXPECT_TRUE(Ended());
    WCHAR name[64] = {}, title[64] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(workNo, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"OLD");
}

class ViewScreens : public StoresTest {
protected:
    void SetUp() override {
        StoresTest::SetUp();
        VigilancyStt(nullptr, 113, u"座標コレクタ", 0);
        w.onWriteError = [] { ADD_FAILURE() << "write error"; };
        w.Load(113, u"座標コレクタ", 0);
    }
    void TearDown() override {
        VigilancyEnd();
        StoresTest::TearDown();
    }
    void NewWork(int station, int backsight, int measure3D = 1) {
        GrabHeader h;
        h.stationNo = station;
        h.backsightNo = backsight;
        h.instrumentHeight = 1.5;
        h.measure3D = static_cast<uint8_t>(measure3D);
        ASSERT_EQ(w.SaveHeader(h, u"W1"), 0);
    }
    void Observe(int no, const char16_t* name, double ha, int mode = 0) {
        GrabObservation o;
        o.pointNo = no;
        o.horizontalAngle = ha;
        o.verticalAngle = 90.0;
        o.slopeDistance = 10.0;
        o.recordMode = mode;
        ASSERT_GT(w.WriteObservation(w.count(), o, name), 0);
    }
    GrabWork w;
};

std::vector<std::u16string> Column(HWND list, int column) {
    std::vector<std::u16string> out;
    for (int r = 0; r < row_count(list); ++r)
        out.push_back(cell(list, r, column));
    return out;
}

TEST_F(ViewScreens, SearchSortsNumbersAndHyphenatedNames) {
    ASSERT_NO_FATAL_FAILURE(NewWork(1, 2));
    Observe(12, u"12-10", 10);
    Observe(7, u"12-3-1", 20, 2);
    Observe(30, u"12-3", 30, 1);
    int slot = 1;
    SearchDialog search(w, &slot);
    std::vector<std::u16string> numbers, numbersDown, names, modes;
    bool newEnabled = false;
    next_screen([&](HWND d) {
        HWND list = GetDlgItem(d, IDC_GRAB_SEARCH_LIST);
        modes = Column(list, 3);
        newEnabled = IsWindowEnabled(GetDlgItem(d, IDC_GRAB_SEARCH_NEW)) != FALSE;
        tap_header(list, 1);
        numbers = Column(list, 1);
        tap_header(list, 1);
        numbersDown = Column(list, 1);
        tap_header(list, 2);
        names = Column(list, 2);
        save_screenshot("coordgrab_search");
        testkit::expect_reads_whole(d);
        tap_row(list, 0); // 12-3, the third observation
        tap(GetDlgItem(d, IDOK));
    });
    EXPECT_EQ(search.DoModal(), 1);
    EXPECT_EQ(modes, (std::vector<std::u16string>{u"XYZ", u"Z", u"XY"}));
    EXPECT_TRUE(newEnabled);
    EXPECT_EQ(numbers, (std::vector<std::u16string>{u"    7", u"   12", u"   30"}));
    EXPECT_EQ(numbersDown, (std::vector<std::u16string>{u"   30", u"   12", u"    7"}));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"12-3", u"12-3-1", u"12-10"}));
    EXPECT_EQ(slot, 2);
}

// The search's other ways out: OK without a row says so and stays, a tap shows the row's place,
// a double tap answers its slot, and ｷｬﾝｾﾙ answers 2 with the slot as it was.
TEST_F(ViewScreens, SearchOkWithoutARowDoubleTapAndCancel) {
    ASSERT_NO_FATAL_FAILURE(NewWork(1, 2));
    Observe(12, u"A", 10);
    Observe(7, u"B", 20);
    Observe(30, u"C", 30);
    int slot = 5; // no row of its own: none selected
    Box told;
    std::u16string position;
    bool stayed = false;
    {
        SearchDialog search(w, &slot);
        next_screen([&](HWND d) {
            answer_box(IDC_TMB_OK, &told);
            tap(GetDlgItem(d, IDOK));
            stayed = IsWindowVisible(d) != FALSE;
            HWND list = GetDlgItem(d, IDC_GRAB_SEARCH_LIST);
            tap_header(list, 1); // 7, 12, 30: the row of 7 is the second slot
            tap_row(list, 0);
            position = text_of(GetDlgItem(d, IDC_GRAB_POSITION));
            tap_row(list, 0);
        });
        EXPECT_EQ(search.DoModal(), 1);
    }
    EXPECT_EQ(told.text, u"データを選択してください。");
    EXPECT_EQ(told.caption, u"選択エラー");
    EXPECT_TRUE(stayed);
    EXPECT_EQ(position, u"  2/  3");
    EXPECT_EQ(slot, 1);
    SearchDialog again(w, &slot);
    next_screen([](HWND d) { tap(GetDlgItem(d, IDCANCEL)); });
    EXPECT_EQ(again.DoModal(), 2);
    EXPECT_EQ(slot, 1);
}

TEST_F(ViewScreens, SearchOffersNoNewObservationAtNineHundred) {
    ASSERT_NO_FATAL_FAILURE(NewWork(1, 2));
    for (int i = 0; i < 899; ++i)
        Observe(i + 1, u"", 1);
    auto newEnabled = [&] {
        int slot = 0;
        bool enabled = false;
        SearchDialog search(w, &slot);
        next_screen([&](HWND d) {
            enabled = IsWindowEnabled(GetDlgItem(d, IDC_GRAB_SEARCH_NEW)) != FALSE;
            tap(GetDlgItem(d, IDC_GRAB_SEARCH_NEW));
        });
        const int result = search.DoModal();
        if (enabled) { // the first free slot
            EXPECT_EQ(result, 1);
            EXPECT_EQ(slot, w.count());
        }
        return enabled;
    };
    EXPECT_TRUE(newEnabled());
    GrabObservation o;
    o.pointNo = 900;
    EXPECT_EQ(w.WriteObservation(899, o, u""), -1);
    EXPECT_FALSE(newEnabled());
}

TEST_F(ViewScreens, RecalculationReportsAMissingStationZ) {
    Point(1, u"ST", 0, 0);
    Point(2, u"BS", 100, 0);
    ASSERT_NO_FATAL_FAILURE(NewWork(1, 2, 0)); // without 3-D all the same
    Observe(5, u"P5", 90);
    // キャンセル stops the host's batch; OK goes on with the next record, this one not done.
    for (const auto& [button, end] :
         {std::pair{IDC_TMB_OC_CANCEL, 2}, {IDC_TMB_OC_OK, RecalcDialog::kNotDone}}) {
        GrabWork calc;
        calc.Load(113, u"座標コレクタ", w.workNo());
        RecalcDialog dialog(calc);
        Box seen;
        answer_box(button, &seen);
        EXPECT_EQ(dialog.DoModal(), end);
        EXPECT_EQ(seen.text, u"器械点にＺ座標が存在しません。");
        EXPECT_EQ(seen.caption, u"  1：W1          ");
    }
    EXPECT_NE(JZaHasXY(JZaSearchNo(5)), 0);
}

// The angles were read under the setting the header notes: under another one they would give
// other coordinates, so the record is left as it was and the batch goes on.
TEST_F(ViewScreens, RecalculationUnderAnotherVerticalZeroIsRefused) {
    Point(1, u"ST", 0, 0, 10);
    Point(2, u"BS", 100, 0);
    static int setting = 0;
    const ReductionCalls kept = Calls();
    Calls().verticalZero = [] { return setting; };
    ASSERT_NO_FATAL_FAILURE(NewWork(1, 2));
    Observe(5, u"P5", 90);
    const auto recalc = [&](const char16_t* expected) {
        GrabWork calc;
        calc.Load(113, u"座標コレクタ", w.workNo());
        GrabHeader h;
        std::u16string name;
        calc.ReadHeader(&h, &name);
        RecalcDialog dialog(calc);
        Box seen;
        answer_box(IDC_TMB_OK, &seen);
        EXPECT_EQ(dialog.DoModal(), RecalcDialog::kNotDone);
        EXPECT_EQ(seen.text, expected);
        EXPECT_EQ(seen.caption, u"  1：W1          ");
        EXPECT_NE(JZaHasXY(JZaSearchNo(5)), 0); // nothing written
        return h.verticalZero;
    };
    setting = 1;
    EXPECT_EQ(recalc(u"観測時の鉛直角設定（天頂０度）が現在の設定（水平０度）と異なります。鉛直角設定を戻して"
                     u"から再計算してください。"),
              records::kVerticalZeroZenith);
    // A sighting under the new setting: the record holds both, under either setting.
    Observe(6, u"P6", 180);
    for (const int now : {1, 0}) {
        setting = now;
        EXPECT_EQ(recalc(u"鉛直角設定を変えながら観測したデータです。再計算できません。"),
                  records::kVerticalZeroMixed);
    }
    Calls() = kept;
}

TEST_F(ViewScreens, RecalculationMovesEveryPointWithItsStation) {
    Point(1, u"ST", 0, 0, 10);
    Point(2, u"BS", 100, 0);
    ASSERT_NO_FATAL_FAILURE(NewWork(1, 2));
    Observe(5, u"P5", 90);
    Observe(6, u"P6", 180, 1);
    Point(1, u"ST", 5, 7, 11);
    Point(2, u"BS", 105, 7);
    GrabWork calc;
    calc.Load(113, u"座標コレクタ", w.workNo());
    RecalcDialog dialog(calc);
    next_screen([](HWND d) {
        save_screenshot("coordgrab_recalc");
        auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(d));
        for (int tick = 0; tick < 100 && dialog != nullptr && dialog->ContinueModal(); ++tick)
            testkit::advance(5);
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(JZaGetXY(JZaSearchNo(5), &x, &y), 0);
    EXPECT_NEAR(x, 5.0, 1e-9);
    EXPECT_NEAR(y, 17.0, 1e-9);
    ASSERT_EQ(JZaGetZ(JZaSearchNo(5), &z), 0);
    EXPECT_NEAR(z, 12.5, 1e-9);
    ASSERT_EQ(JZaGetXY(JZaSearchNo(6), &x, &y), 0);
    EXPECT_NEAR(x, -5.0, 1e-9);
    EXPECT_NE(JZaHasZ(JZaSearchNo(6)), 0); // XY only
}

} // namespace
} // namespace olza::coordgrab
