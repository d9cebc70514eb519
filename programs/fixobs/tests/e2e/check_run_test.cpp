// Reference data from the coordinate list checked as a surveyor runs it, in the main program on
// the simulated robotic instrument: 基準座標取込 of check points 3 to 6 (point 4's coordinates
// 5 mm south of its mark, point 6's prism gone from the world), 定点観測作業へ on that data with
// station and backsight, 開始 全自動; the program killed (SIGKILL) during the run and restarted on
// its work record, where 開始 finishes the rest. Then 点検結果(CSV) writes the file, compared
// byte for byte, and 観測座標登録 puts the observed coordinates into the coordinate list.

#include "programs/fixobs/tests/e2e/surveyor_fixture.h"

#include "libs/filepick/filepick_resource.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace olza::fixobs {
namespace {

using formkit::screen_test::enter_text;
using formkit::screen_test::tap_caption_ok;
using shell::test::run_until;

constexpr double kOwnPrism = -0.030; // the instrument's own prism constant, in metres

class CheckRunSurveyor : public FixObsSurveyor {
protected:
    void SetUp() override {
        FixObsSurveyor::SetUp();
        m_instrument->control("hide 6"); // its mark stays, its prism is gone
    }
    // The check run's screens carry the mode title.
    static HWND Obs(int id) { return Find(u"定点観測", id); }

    // The coordinate list: station 1, backsight 2 and the marks of check points 3 to 6 (the
    // world's prism centres less the target height), point 4 put 5 mm south of its mark.
    void PutPoints() {
        const auto put = [](int no, const char16_t* name, double x, double y, double z) {
            const int record = JZaAppendNoName(no, name);
            ASSERT_GE(record, 0);
            ASSERT_EQ(JZaPutXY(record, x, y), 0);
            ASSERT_EQ(JZaPutZ(record, z), 0);
        };
        ASSERT_NO_FATAL_FAILURE(put(1, u"ST1", 0.0, 0.0, 10.0));
        ASSERT_NO_FATAL_FAILURE(put(2, u"BS2", 100.0, 0.0, 10.0));
        for (int no = 3; no <= 6; ++no) {
            const tssim::Target* t = m_world.target(no);
            ASSERT_NE(t, nullptr);
            const std::u16string name = u"P" + std::u16string(1, static_cast<char16_t>(u'0' + no));
            ASSERT_NO_FATAL_FAILURE(
                put(no, name.c_str(), no == 4 ? t->x - 0.005 : t->x, t->y, t->z - kTargetHeight));
        }
    }

    // 基準座標取込: points 3 to 6 with target height 1.3, stored as reference data 1.
    void ImportReference() {
        ASSERT_NO_FATAL_FAILURE(PutPoints());
        RunSettings();
        testkit::tap(item(IDC_PRG_BUTTON1));
        ASSERT_TRUE(run_until([] { return Menu(1008) != nullptr; }, 60000));
        testkit::tap(Menu(1008));
        const auto at = [](int id) { return Captioned(u"点検点登録", id); };
        ASSERT_TRUE(run_until([&] { return at(IDC_FIX_REGISTER_LIST) != nullptr; }, 60000));
        enter_text(at(IDC_FIX_FROM), u"3");
        enter_text(at(IDC_FIX_TO), u"6");
        testkit::tap(at(IDC_FIX_ADD_RANGE));
        EXPECT_EQ(testkit::text_of(at(IDC_FIX_POSITION)), u"登録：4点");
        formkit::screen_test::tap_row(at(IDC_FIX_REGISTER_LIST), 0);
        testkit::on_next_modal([](HWND d) {
            enter_text(GetDlgItem(d, IDC_FIX_TARGET_H), u"1.3");
            testkit::tap(GetDlgItem(d, IDC_FIX_TO_THE_END));
            tap_caption_ok(d);
        });
        testkit::tap(at(IDC_FIX_SET_TARGET));
        testkit::forget_pending_answers();
        testkit::save_screenshot("fixobs_e2e_check_register");
        tap_caption_ok(GetParent(at(IDC_FIX_REGISTER_LIST)));
        ASSERT_TRUE(run_until([] { return Menu(1009) != nullptr; }, 60000));
    }

    // A work-menu button and the first data the selection offers.
    static void ChooseData(int button) {
        testkit::tap(Menu(button));
        const auto list = [] { return Captioned(u"データ選択", IDC_FIX_SEARCH_LIST); };
        ASSERT_TRUE(run_until([&] { return list() != nullptr; }, 60000));
        ASSERT_GE(SendMessage(list(), LVM_GETITEMCOUNT, 0, 0), 1);
        formkit::screen_test::tap_row(list(), 0);
        tap_caption_ok(GetParent(list()));
    }

    // 定点観測作業へ on data 1: station and backsight, then the check run's screen.
    void ToCheckRun() {
        ASSERT_NO_FATAL_FAILURE(ChooseData(1009));
        ASSERT_NO_FATAL_FAILURE(StationAndBacksight(u"定点観測", "fixobs_e2e_check_backsight", [] {
            return Obs(IDC_FIX_SEARCH_LIST) != nullptr && Obs(IDC_FIX_PROGRESS_BAR) != nullptr;
        }));
    }

    // 開始, with the instrument's own prism constant and setting 90 (a narrow search) in place.
    void Go() {
        TSLINKSetCnfFactor(20, kOwnPrism);
        TSLINKSetCnfMode(90, 1);
        answer_boxes_affirmatively(m_boxes);
        testkit::tap(Obs(IDC_FIX_BUTTON5));
        testkit::forget_pending_answers();
        EXPECT_EQ(testkit::text_of(Obs(IDC_FIX_BUTTON5)), u"停止");
    }
};

// The writer half of the next test: killed once points 3 and 4 are stored on face left, while the
// run goes on.
TEST_F(CheckRunSurveyor, CHILD_WriterKilledDuringTheRun) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_TRUE(start_connected());
    ASSERT_NO_FATAL_FAILURE(ImportReference());
    ASSERT_NO_FATAL_FAILURE(ToCheckRun());
    ASSERT_NO_FATAL_FAILURE(Go());
    ASSERT_TRUE(Serve([] { return StoredWith(4, records::kFixStatusLeft, 2) == 1; }, 180000));
    say("three and four stored\n");
    Serve([] { return false; }, 300000);
}

TEST_F(CheckRunSurveyor, KilledRestartedThenCsvAndRegistration) {
    const std::string said =
        run_killed_writer("CheckRunSurveyor.CHILD_WriterKilledDuringTheRun", "three and four stored\n");
    ASSERT_NE(said.find("three and four stored\n"), std::string::npos) << said;
    JDbInit(); // the store read afresh, as after a restart: this process knew it before the writer
    const std::vector<records::FixPointRecord> killed = Stored(2);
    ASSERT_EQ(killed.size(), 4u) << "the check points copied from data 1";
    EXPECT_EQ(killed[0].status, records::kFixStatusLeft);
    EXPECT_EQ(killed[1].status, records::kFixStatusLeft);
    for (const records::FixPointRecord& r : killed)
        EXPECT_NE(r.status, records::kFixStatusComplete) << r.pointNo;

    // Restarted on the work record: the station stored, the backsight taken as stored.
    ASSERT_TRUE(start_connected());
    ASSERT_NO_FATAL_FAILURE(continue_work_record(1, 2));
    ASSERT_TRUE(run_until([] { return Obs(IDC_FIX_STATION_NO) != nullptr; }, 60000));
    EXPECT_EQ(testkit::text_of(Obs(IDC_FIX_STATION_NO)), u"1");
    testkit::save_screenshot("fixobs_e2e_check_restarted");
    for (const std::u16string& b : TapNoting(Obs(IDC_FIX_BUTTON5)))
        ADD_FAILURE() << to_utf8(b);
    ASSERT_TRUE(run_until([] { return Obs(IDC_FIX_BS_CHECK) != nullptr; }, 60000));
    if (IsDlgButtonChecked(GetParent(Obs(IDC_FIX_BS_CHECK)), IDC_FIX_BS_CHECK) == BST_CHECKED)
        testkit::tap(Obs(IDC_FIX_BS_CHECK));
    for (int face = 0; face < 2 && Obs(IDC_FIX_PROGRESS_BAR) == nullptr; ++face) {
        answer_boxes_affirmatively(m_boxes);
        testkit::tap(Obs(IDC_FIX_BUTTON5));
        testkit::forget_pending_answers();
        Pass(500);
    }
    ASSERT_TRUE(Serve([] { return Obs(IDC_FIX_PROGRESS_BAR) != nullptr; })) << "140 did not open";
    EXPECT_EQ(testkit::text_of(GetDlgItem(GetParent(Obs(IDC_FIX_SEARCH_LIST)), IDC_FIX_TITLE)), u"定点観測");

    // 開始 again: points 3 and 4 on face right, 5 on both, 6 searched again with setting 90 off and
    // failed.
    ASSERT_NO_FATAL_FAILURE(Go());
    ASSERT_TRUE(Serve([] { return TSLINKGetCnfMode(90) == 0; }, 180000)) << "no second search for point 6";
    testkit::save_screenshot("fixobs_e2e_check_running");
    ASSERT_TRUE(Serve([] { return testkit::text_of(Obs(IDC_FIX_PHASE)).starts_with(u"観測完了"); }, 180000))
        << to_utf8(testkit::text_of(Obs(IDC_FIX_PHASE)));
    EXPECT_EQ(testkit::text_of(Obs(IDC_FIX_PHASE)), u"観測完了：  3/  4点");
    testkit::save_screenshot("fixobs_e2e_check_done");
    EXPECT_EQ(TSLINKGetCnfMode(90), 1) << "setting 90 put back";
    EXPECT_NEAR(TSLINKGetCnfFactor(20), kOwnPrism, 1e-9) << "the instrument's own prism constant put back";
    for (const std::u16string& b : *m_boxes)
        ADD_FAILURE() << "unexpected box: " << to_utf8(b);

    const std::vector<records::FixPointRecord> done = Stored(2);
    ASSERT_EQ(done.size(), 4u);
    for (const records::FixPointRecord& r : done) {
        SCOPED_TRACE("point " + std::to_string(r.pointNo));
        if (r.pointNo == 6) {
            EXPECT_EQ(r.status, records::kFixStatusFailed);
            EXPECT_EQ(r.observed.valid, 0);
            continue;
        }
        EXPECT_EQ(r.status, records::kFixStatusComplete);
        EXPECT_EQ(r.face[0].observed, 1);
        EXPECT_EQ(r.face[1].observed, 1);
        EXPECT_EQ(r.method, 0);
        // Within a millimetre (the means are rounded to it).
        EXPECT_NEAR(r.dx, r.pointNo == 4 ? -0.005 : 0.0, 0.0015);
        EXPECT_NEAR(r.dy, 0, 0.0015);
        EXPECT_NEAR(r.dz, 0, 0.0015);
        EXPECT_NEAR(r.difference3d, r.pointNo == 4 ? 0.005 : 0.0, 0.0015);
    }
    for (size_t i = 0; i < 2; ++i) // face left as stored before the kill
        EXPECT_EQ(std::memcmp(&done[i].face[0], &killed[i].face[0], sizeof killed[i].face[0]), 0) << i;

    testkit::tap(Obs(IDC_FIX_BUTTON0)); // 終了: the program ends
    ASSERT_TRUE(run_until([] { return Obs(IDC_FIX_SEARCH_LIST) == nullptr; }, 60000));

    // 点検結果(CSV): the results of data 2, written to a file the surveyor names.
    select_tab(0);
    testkit::tap(item(IDC_PRG_BUTTON1));
    ASSERT_TRUE(run_until([] { return Menu(1010) != nullptr; }, 60000));
    ASSERT_NO_FATAL_FAILURE(ChooseData(1010));
    const auto results = [](int id) { return Captioned(u"点検結果", id); };
    ASSERT_TRUE(run_until([&] { return results(IDC_FIX_SEARCH_LIST) != nullptr; }, 60000));
    EXPECT_EQ(testkit::text_of(results(IDC_FIX_POSITION)), u"3/4点");
    testkit::save_screenshot("fixobs_e2e_check_results");
    std::filesystem::create_directories(root() / "My Documents");
    testkit::on_next_modal([](HWND chooser) {
        enter_text(GetDlgItem(chooser, IDC_FILE_NAME), u"check.csv");
        testkit::tap(GetDlgItem(chooser, IDOK));
    });
    testkit::tap(results(IDC_FIX_BUTTON0));
    ASSERT_TRUE(Serve([&] { return !m_boxes->empty(); })) << "no box after the file was written";
    EXPECT_EQ(formkit::screen_test::without_line_feeds(m_boxes->front()), u"出力を完了しました。");
    m_boxes->clear();
    // Shift-JIS written out by hand; the observation times are the records' own.
    const auto times = [](const records::FixPointRecord& r) {
        std::string out;
        for (const records::FixFaceBlock& f : r.face) {
            char t[16];
            std::snprintf(t, sizeof t, "%02d:%02d:%02d,", f.hour, f.minute, f.second);
            out += t;
        }
        return out;
    };
    const std::string done3 = "\x8d\xcf", failed = "\x81\x7e", full = "\x91\x53\x8e\xa9\x93\xae";
    const std::string expected =
        "\x8f\xf3\x8b\xb5,3D\x8a\x72\x8d\xb7,No,\x96\xbc\x8f\xcc,\x96\xda\x95\x57\x8d\x82,dX,dY,dZ,"
        "\x90\x85\x95\xbd\x8a\x70,\x89\x94\x92\xbc\x8a\x70,\x8e\xce\x8b\x97\x97\xa3,X,Y,Z,"
        "\x8a\xcf\x91\xaa\x8e\x9e\x8d\x8f(\x90\xb3),\x8a\xcf\x91\xaa\x8e\x9e\x8d\x8f(\x94\xbd),"
        "\x8a\xcf\x91\xaa,\x8a\xee\x8f\x80X,\x8a\xee\x8f\x80Y,\x8a\xee\x8f\x80Z,\r\n"
        "\x8a\xed\x8a\x42\x93\x5f,,1,ST1,1.500,,,,,,,0.000,0.000,10.000,,,,\r\n"
        "\x8c\xe3\x8e\x8b\x93\x5f,,2,BS2,1.300,,,,  0.0000, 90.0652,100.001,100.000,0.000,,,,\r\n" +
        done3 + ",0.000,3,P3,1.300,0.000,0.000,0.000, 45.0000, 89.4525,70.712,50.000,50.000,10.500," +
        times(done[0]) + full + ",50.000,50.000,10.500,\r\n" + done3 +
        ",0.005,4,P4,1.300,-0.005,-0.001,0.000,116.3354, 90.2030,67.084,-30.000,60.001,9.800," +
        times(done[1]) + full + ",-30.005,60.000,9.800,\r\n" + done3 +
        ",0.000,5,P5,1.300,0.000,0.000,0.000,326.1836, 90.0000,72.111,60.000,-40.000,10.200," +
        times(done[2]) + full + ",60.000,-40.000,10.200,\r\n" + failed + ",,6,P6,1.300,,,,,,,,,,,," + full +
        ",-50.000,-50.000,11.000,\r\n";
    EXPECT_EQ(read_host(root() / "My Documents/check.csv"), expected);
    SendMessage(GetParent(results(IDC_FIX_SEARCH_LIST)), WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(run_until([] { return Menu(1012) != nullptr; }, 60000));

    // 観測座標登録: the observed coordinates of 3 to 5 into the coordinate list; point 6, never
    // observed, keeps its own.
    auto seen = std::make_shared<std::vector<std::u16string>>();
    testkit::on_next_modal(shell::test::answer_affirmative(seen));
    formkit::screen_test::next_screen([seen](HWND d) {
        EXPECT_TRUE(
            run_until([d] { return !testkit::text_of(GetDlgItem(d, IDC_FIX_RUN_NO)).empty(); }, 60000));
        testkit::save_screenshot("fixobs_e2e_check_registration");
        testkit::on_next_modal(shell::test::answer_affirmative(seen));
        EXPECT_TRUE(run_until([seen] { return seen->size() >= 2; }, 120000))
            << "the registration did not end";
    });
    ASSERT_NO_FATAL_FAILURE(ChooseData(1012));
    testkit::forget_pending_answers();
    ASSERT_EQ(seen->size(), 2u);
    EXPECT_EQ(formkit::screen_test::without_line_feeds((*seen)[0]),
              u"観測座標を座標データ領域に登録します。よろしいですか？");
    EXPECT_EQ((*seen)[1], u"登録が完了しました。");
    ASSERT_TRUE(run_until([] { return Menu(1012) != nullptr; }, 60000));
    for (int i = 0; i < 4; ++i) {
        const records::FixPointRecord& r = done[static_cast<size_t>(i)];
        SCOPED_TRACE("point " + std::to_string(r.pointNo));
        double x = 0, y = 0, z = 0;
        const int at = JZaSearchNo(r.pointNo);
        ASSERT_GE(at, 0);
        ASSERT_EQ(JZaGetXY(at, &x, &y), 0);
        ASSERT_EQ(JZaGetZ(at, &z), 0);
        const records::FixCoordBlock& expect = r.pointNo == 6 ? r.reference : r.observed;
        EXPECT_DOUBLE_EQ(x, expect.x);
        EXPECT_DOUBLE_EQ(y, expect.y);
        EXPECT_DOUBLE_EQ(z, expect.z);
        const tssim::Target* t = m_world.target(r.pointNo);
        EXPECT_NEAR(x, t->x, 0.0015) << "on the mark in the world";
        EXPECT_NEAR(y, t->y, 0.0015);
        EXPECT_NEAR(z, t->z - kTargetHeight, 0.0015);
    }
}

} // namespace
} // namespace olza::fixobs
