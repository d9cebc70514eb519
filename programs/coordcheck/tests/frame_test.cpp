// The program frame headless: entry points, the work menu and its header save, the station
// set-up with its checks and stamp, the results with the CSV output, and the calculation screen
// in its three modes.

#include "programs/coordcheck/tests/screens_fixture.h"

#include "common/program_contract.h"
#include "common/records/vertical_zero.h"
#include "libs/filepick/filepick_resource.h"
#include "platform/files/file_ops.h"
#include "platform/kernel/clock.h"
#include "platform/user/controls/edit.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace olza::coordcheck {
namespace {

using Frame = CheckScreens;

// Taps with every box on the way answered by the given buttons in turn; what they said.
std::vector<Box> TapAnswering(HWND control, std::vector<int> buttons) {
    // Each queued handler holds its own reference to the vector, so none can be left writing to a
    // dead local.
    auto seen = std::make_shared<std::vector<Box>>();
    for (int button : buttons)
        testkit::on_next_modal([seen, button](HWND box) {
            seen->push_back({without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT))), text_of(box), 0});
            tap(GetDlgItem(box, button));
            end_if_open(box);
        });
    tap(control);
    // Answers that met no box are dropped here, so they cannot answer a box of a later step. The
    // size of the result therefore tells how many of the expected boxes really opened.
    testkit::forget_pending_answers();
    return *seen;
}

// The first box a tap opened, answered with the button (none: an empty box).
Box TapFirst(HWND control, int button) {
    // Only one answer is queued, so this fits steps that open a single box. An empty Box makes the
    // caller's text comparison fail instead of indexing an empty vector.
    const std::vector<Box> seen = TapAnswering(control, {button});
    return seen.empty() ? Box{} : seen[0];
}

// An event must return 0 both before the menu exists and after m_exit(). Ending from the menu
// without choosing any work must leave the record count at 0.
TEST_F(Frame, EventsBeforeAnyScreenAndAnEndAtOnceStoreNothing) {
    EXPECT_EQ(m_event(12, 0), 0);
    ASSERT_NO_FATAL_FAILURE(Start(35));
    EXPECT_EQ(text_of(Item(IDC_CHECK_TITLE)), u"座標点検計測");
    save_screenshot("coordcheck_menu");
    tap(Item(IDC_CHECK_BUTTON1));
    EXPECT_TRUE(EndRequested());
    EXPECT_EQ(JDbPart0cnt(), 0);
    EXPECT_EQ(m_exit(), 0);
    // m_exit() has already been called by hand above, so the fixture's flag is cleared to match.
    m_started = false;
    EXPECT_EQ(m_event(12, 0), 0); // the screen is gone
}

TEST_F(Frame, NoFreeNumberRefusesTheWorkWithTheWriteErrorBox) {
    // Takes every number from 1 to 999, so the work menu finds none free for its new record.
    for (int n = 1; n <= 999; ++n)
        ASSERT_EQ(JDbPart0add(0, n, u"OTHER", 31, u"平面観測", 1), 0);
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::vector<Box> seen = TapAnswering(Item(IDC_CHECK_OBSERVE), {IDC_TMB_OK});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, u"データを書き込む事ができませんでした。本機のメモリ残量を確認してください。");
    EXPECT_EQ(seen[0].caption, u"書き込みエラー");
    EXPECT_NE(Item(IDC_CHECK_REGISTER), nullptr); // still the menu
    WCHAR name[64] = {}, title[64] = {};
    int program = 0, value = 0;
    // Record 1 still carries its old name, so the refused work did not overwrite an existing
    // record.
    ASSERT_EQ(JDbPart0inf(1, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"OTHER");
}

TEST_F(Frame, SetUpChecksInOrderAndStampsOnce) {
    ASSERT_NO_FATAL_FAILURE(Start());
    type_into(Item(IDC_CHECK_WORK_NAME), u"SITE A");
    tap(Item(IDC_CHECK_OBSERVE));
    ASSERT_NE(Item(IDC_CHECK_IH), nullptr);
    save_screenshot("coordcheck_setup");
    // Each tap below meets the first check that still fails: instrument height, then station, then
    // backsight, and last whether the points are in the coordinate list. Filling in one field at a
    // time moves the test on to the next check, so the order of these steps matters.
    type_into(Item(IDC_CHECK_IH), u"");
    EXPECT_EQ(TapFirst(Item(IDC_CHECK_BUTTON6), IDC_TMB_OK).text, u"器械高を入力してください。");
    enter_text(Item(IDC_CHECK_IH), u"1.55");
    const Box station = TapFirst(Item(IDC_CHECK_BUTTON6), IDC_TMB_OK);
    EXPECT_EQ(station.text, u"器械点を指示してください。");
    EXPECT_EQ(station.caption, u"入力エラー");
    enter_text(Item(IDC_CHECK_STATION_NO), u"1");
    EXPECT_EQ(TapFirst(Item(IDC_CHECK_BUTTON6), IDC_TMB_OK).text, u"後視点を指示してください。");
    enter_text(Item(IDC_CHECK_BACKSIGHT_NO), u"2");
    // Neither listed: the default station, declined.
    Box b = TapFirst(Item(IDC_CHECK_BUTTON6), IDC_TMB_OC_CANCEL);
    // The coordinates run straight into the next label because TapAnswering strips the line feeds
    // from the box text.
    EXPECT_EQ(b.text,
              u"器械点もしくは後視点の座標が未登録です。器械点座標を  X=0.000,Y=0.000,Z=0.000後視点座標を  "
              u"X=10.000,Y=0.000として作業を進めますか？");
    // The station without Z: asked, accepted; the empty list opens the registration, left
    // without registering: the set-up stays.
    Point(1, u"ST", 0, 0);
    // Both points are listed from here on, but the station has no fifth argument and so no Z. That
    // leaves only the question about the height.
    Point(2, u"BS", 100, 0);
    bool registration = false;
    // Both answers are queued before the tap: first the box about the missing Z, then the
    // registration screen that opens once it is accepted.
    answer_box(IDC_TMB_OC_OK, &b);
    next_screen([&](HWND d) { registration = text_of(d) == u"点検点登録"; });
    tap(Item(IDC_CHECK_BUTTON6));
    testkit::forget_pending_answers();
    EXPECT_EQ(b.text, u"器械点のZ座標が未登録です。器械点のZ座標をZ=0.000として作業を進めますか？");
    EXPECT_TRUE(registration);
    ASSERT_NE(Item(IDC_CHECK_IH), nullptr);
    const CheckWork first = Stored(1);
    EXPECT_EQ(first.header().name, u"SITE A");
    EXPECT_EQ(first.setup().instrumentHeight, 1.55);
    EXPECT_EQ(first.setup().stationNo, 1);
    EXPECT_EQ(first.setup().backsightNo, 2);
    // A new record has zero in all three parts, so one nonzero part is enough to show that the
    // stamp was written.
    EXPECT_TRUE(first.setup().setupHour != 0 || first.setup().setupMinute != 0 ||
                first.setup().setupSecond != 0);
    // Again an hour later: the stamp stays.
    clock_advance(3600000 + 61000);
    Point(1, u"ST", 0, 0, 5);
    next_screen([](HWND) {});
    // The station now has Z 5, so no box is expected and no answer is queued. Only the
    // registration screen opens again.
    TapAnswering(Item(IDC_CHECK_BUTTON6), {});
    const CheckWork second = Stored(1);
    EXPECT_EQ(second.setup().setupHour, first.setup().setupHour);
    EXPECT_EQ(second.setup().setupMinute, first.setup().setupMinute);
    EXPECT_EQ(second.setup().setupSecond, first.setup().setupSecond);
    tap(Item(IDC_CHECK_BUTTON5)); // <前へ
    EXPECT_NE(Item(IDC_CHECK_REGISTER), nullptr);
}

// Binary mode keeps the CR LF pairs that the CSV comparison relies on. A file that cannot be
// opened gives an empty string.
std::string FileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(Frame, ResultsCountAndWriteTheCsv) {
    Point(1, u"ST", 0, 0, 0);
    Point(2, u"BS", 100, 0);
    Point(5, u"P5", 100, 200, 10);
    Point(7, u"P7", 1, 1, 1);
    // The stored point 5 is (100, 200, 10), so the differences are 0.004, 0.003 and 0.012. Their
    // 3D length is the root of 0.000169, which is the 0.013 expected in the list and in the CSV.
    CheckPointRecord m = Check(5, 1.5);
    m.state = records::kCheckMeasured;
    m.horizontalAngle = 45.3015;
    m.verticalAngle = 89.5959;
    m.slopeDistance = 12.345;
    m.x = 100.004;
    m.y = 200.003;
    m.z = 10.012;
    // Point 7 stays unmeasured. It counts in the total of 2 but not among the done, and its CSV
    // row ends in empty columns after the target height.
    const int work = StoredWork(36, {m, Check(7)});
    std::filesystem::create_directories(root() / "My Documents"); // where the chooser starts
    ASSERT_NO_FATAL_FAILURE(Start(36, work));
    std::u16string done, diff;
    std::vector<Box> boxes;
    next_screen([&](HWND d) {
        done = text_of(item(d, IDC_CHECK_DONE));
        diff = cell(item(d, IDC_CHECK_RESULT_LIST), 0, 1);
        save_screenshot("coordcheck_results");
        next_screen([](HWND chooser) {
            HWND field = item(chooser, IDC_FILE_NAME);
            focus(field);
            // Selects whatever name the chooser proposes so that the backspace clears it;
            // otherwise the typed name would be added to it.
            SendMessage(field, EM_SETSEL, 0, -1);
            testkit::press(VK_BACK);
            testkit::type(u"check.csv");
            tap(item(chooser, IDOK));
        });
        boxes = TapAnswering(item(d, IDC_CHECK_CSV), {IDC_TMB_OC_OK, IDC_TMB_OK});
    });
    tap(Item(IDC_CHECK_RESULTS));
    testkit::forget_pending_answers();
    EXPECT_EQ(done, u"  1/  2点");
    EXPECT_EQ(diff, u" 0.013");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, u"出力を開始します。よろしいですか？");
    EXPECT_EQ(boxes[1].text, u"CSV出力を終了しました。");
    std::filesystem::path written;
    // The whole test root is searched, so the check does not depend on the folder the chooser
    // saved into.
    for (const auto& e : std::filesystem::recursive_directory_iterator(root()))
        if (e.path().filename() == "check.csv")
            written = e.path();
    ASSERT_FALSE(written.empty());
    const std::string csv = FileBytes(written);
    // The first line is skipped; only the two point rows after it are compared, including their
    // padding and closing commas.
    EXPECT_EQ(
        csv.substr(csv.find("\r\n") + 2),
        " 0.013,    5,P5              , 1.500, 0.004, 0.003, 0.012,45.3015,89.5959,12.345,100.004,200.003,"
        "10.012,\r\n,    7,P7              , 0.000,,,,,,,,,,\r\n");
}

// The batch entry is called directly, without starting the menu. The station is listed without Z,
// so the box comes up before any calculation, captioned with the padded record number and name.
TEST_F(Frame, BatchRecalculationReportsALostStationZ) {
    Point(1, u"ST", 0, 0);
    Point(2, u"BS", 100, 0);
    const int work = StoredWork(36, {Check(5)}, u"NAME");
    // OK goes on with the next record, this one not done; キャンセル stops the batch.
    for (auto [button, result] : {std::pair{IDC_TMB_OC_OK, kCalcNotDone}, std::pair{IDC_TMB_OC_CANCEL, -1}}) {
        Box seen;
        answer_box(button, &seen);
        EXPECT_EQ(m_calc(m_host, 36, u"定点計測", work), result);
        EXPECT_EQ(seen.text, u"器械点にＺ座標が存在しません。");
        EXPECT_EQ(seen.caption, u"  1：NAME        ");
    }
    // 中止 in the batch: -1.
    Point(1, u"ST", 0, 0, 0);
    // With a Z on the station the box no longer appears and the calculation screen itself opens,
    // where the cancel button ends the batch with the same -1 as declining the box.
    next_screen([](HWND d) {
        save_screenshot("coordcheck_calc");
        tap(item(d, IDCANCEL));
    });
    EXPECT_EQ(m_calc(m_host, 36, u"定点計測", work), -1);
}

// A point measured under another vertical-zero setting than the instrument's now (zenith zero
// without an instrument) is not recalculated, nor is any other of its record.
TEST_F(Frame, RecalculationUnderAnotherVerticalZeroIsRefused) {
    Point(1, u"ST", 0, 0, 10);
    Point(2, u"BS", 100, 0);
    CheckPointRecord zenith = Check(5, 1.5);
    zenith.state = records::kCheckMeasured;
    zenith.verticalZero = records::kVerticalZeroZenith;
    zenith.horizontalAngle = 90;
    zenith.verticalAngle = 90;
    zenith.slopeDistance = 20;
    // The same sighting read from the horizon: zenith 90 is elevation 0. The two points differ
    // only in number, setting and reading.
    CheckPointRecord horizon = zenith;
    horizon.pointNo = 6;
    horizon.verticalZero = records::kVerticalZeroHorizon;
    horizon.verticalAngle = 0;
    const int refused = StoredWork(36, {zenith, horizon}, u"NAME");
    Box seen;
    answer_box(IDC_TMB_OK, &seen);
    EXPECT_EQ(m_calc(m_host, 36, u"定点計測", refused), kCalcNotDone);
    EXPECT_EQ(
        seen.text,
        u"観測時の鉛直角設定（水平０度）が現在の設定（天頂０度）と異なります。鉛直角設定を戻してから再計算"
        u"してください。");
    EXPECT_EQ(seen.caption, u"  1：NAME        ");
    CheckWork w = Stored(refused);
    // Point 0 agrees with the present setting and alone would get y = 20. That it still holds 0
    // shows that one mismatched point holds back the whole record.
    EXPECT_EQ(w.point(0).y, 0); // left as stored
    // Read under the setting now, the record is recalculated.
    const int done = StoredWork(36, {zenith}, u"ZENITH");
    // Drives the calculation by hand, advancing the test time while the dialog wants to go on. The
    // limit of 100 rounds keeps a run that never ends from hanging the test.
    next_screen([](HWND d) {
        auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(d));
        for (int tick = 0; tick < 100 && dialog != nullptr && dialog->ContinueModal(); ++tick)
            testkit::advance(5);
    });
    EXPECT_EQ(m_calc(m_host, 36, u"定点計測", done), 0);
    // The backsight lies along +X, so a horizontal angle of 90 points along +Y. At zenith 90 the
    // slope distance of 20 is wholly horizontal, which gives y = 20.
    EXPECT_NEAR(Stored(done).point(0).y, 20, 1e-9);
}

TEST_F(Frame, RecalculationAndRegistrationOfMeasuredPoints) {
    Point(1, u"ST", 0, 0, 10);
    Point(2, u"BS", 100, 0);
    CheckPointRecord m = Check(5, 1.5);
    m.state = records::kCheckMeasured;
    m.horizontalAngle = 90;
    m.verticalAngle = 90;
    m.slopeDistance = 20;
    CheckPointRecord open = Check(6);
    open.x = 77; // not measured: left alone
    const int work = StoredWork(36, {m, open});
    ASSERT_NO_FATAL_FAILURE(Start(36, work));
    // Shared by the recalculation and the registration below, which both run on the calculation
    // screen until it ends by itself.
    auto runToEnd = [](HWND d) {
        auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(d));
        for (int tick = 0; tick < 100 && dialog != nullptr && dialog->ContinueModal(); ++tick)
            testkit::advance(5);
    };
    next_screen(runToEnd);
    tap(Item(IDC_CHECK_RECALC));
    CheckWork w = Stored(work);
    EXPECT_NEAR(w.point(0).x, 0, 1e-9);
    EXPECT_NEAR(w.point(0).y, 20, 1e-9);
    EXPECT_NEAR(w.point(0).z, 10, 1e-9); // 10 + 1.5 + 0 - 1.5
    EXPECT_EQ(w.point(1).x, 77);
    // Into the coordinate list: point 5 is not listed, so it is created with an empty name.
    ASSERT_LT(JZaSearchNo(5), 0);
    answer_box(IDC_TMB_OC_OK);
    next_screen(runToEnd);
    tap(Item(IDC_CHECK_STORE));
    testkit::forget_pending_answers();
    const int i = JZaSearchNo(5);
    ASSERT_GE(i, 0);
    WCHAR name[64] = {};
    JZaGetName(i, name);
    // Accepts an empty name as well as one padded with blanks.
    EXPECT_EQ(std::u16string(name).find_first_not_of(u' '), std::u16string::npos);
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(JZaGetXY(i, &x, &y), 0);
    ASSERT_EQ(JZaGetZ(i, &z), 0);
    EXPECT_NEAR(y, 20, 1e-9);
    EXPECT_NEAR(z, 10, 1e-9);
    // Point 6 was never measured, so storing must not create it, although its record holds x = 77.
    EXPECT_LT(JZaSearchNo(6), 0);
}

// A point whose write fails stops the registration with the write error: neither it nor the one
// after it is left in the coordinate list.
TEST_F(Frame, AFailedWriteStopsTheRegistration) {
    Point(1, u"ST", 0, 0, 10);
    Point(2, u"BS", 100, 0);
    std::vector<CheckPointRecord> points;
    // Two measured points, so that the second can show whether the run went on after the first one
    // failed.
    for (const int number : {5, 7}) {
        CheckPointRecord m = Check(number, 1.5);
        m.state = records::kCheckMeasured;
        m.x = number;
        m.y = 20;
        points.push_back(m);
    }
    const int work = StoredWork(36, points);
    ASSERT_NO_FATAL_FAILURE(Start(36, work));
    Box failed;
    answer_box(IDC_TMB_OC_OK);
    next_screen([&](HWND d) {
        answer_box(IDC_TMB_OK, &failed);
        // The disk-full error is set only once the screen is open, so that the record and
        // coordinates written during preparation are not hit. It is lifted again before the
        // callback returns.
        file_ops::inject({FileOp::write, 1, ENOSPC, 0});
        auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(d));
        for (int tick = 0; tick < 100 && dialog != nullptr && dialog->ContinueModal(); ++tick)
            testkit::advance(5);
        file_ops::reset();
    });
    tap(Item(IDC_CHECK_STORE));
    testkit::forget_pending_answers();
    EXPECT_EQ(failed.caption, u"書き込みエラー");
    // Negative means not listed: the point whose write failed must not remain as a half-made
    // entry.
    EXPECT_LT(JZaSearchNo(5), 0);
    EXPECT_LT(JZaSearchNo(7), 0) << "the run stopped at the failed point";
}

} // namespace
} // namespace olza::coordcheck
