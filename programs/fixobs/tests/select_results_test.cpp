// Data selection (145) in each mode, the check results (149) with their CSV file, and the
// registration progress (150) recomputing and registering on the manual clock.

#include "programs/fixobs/tests/data_fixture.h"

#include "libs/filepick/filepick_resource.h"
#include "platform/files/file_ops.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace olza::fixobs {
namespace {

using formkit::screen_test::cell;
using formkit::screen_test::enter_text;
using formkit::screen_test::row_count;
using formkit::screen_test::tap_caption_ok;
using testkit::advance;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;
using V = std::vector<std::u16string>;

constexpr uint8_t kNone = records::kFixStatusNone;
constexpr uint8_t kLeft = records::kFixStatusLeft;
constexpr uint8_t kDone = records::kFixStatusComplete;

class SelectTest : public DataScreensTest {
protected:
    static HWND Screen() { return GetParent(Item(IDC_FIX_SEARCH_LIST)); }
    static V Offered() {
        V out = Column(Item(IDC_FIX_SEARCH_LIST), 0);
        for (auto& n : out)
            n.erase(0, n.find_first_not_of(u' '));
        return out;
    }
};

TEST_F(SelectTest, EachModeOffersItsData) {
    const int w1 = Data(1, {Check(3, kNone)}, 0, false);            // reference data from the list
    const int w2 = Data(1, {}, 0, false);                           // empty reference data
    const int w3 = Data(0, {Check(3, kDone)});                      // observed reference data
    const int w4 = Data(2, {Check(3, kDone), Check(4, kLeft)}, w3); // check data, one point 正
    const int w5 = Data(2, {Check(3, kDone), Check(4, kDone)}, w3); // check data, complete
    ASSERT_EQ(std::vector<int>({w1, w2, w3, w4, w5}), std::vector<int>({1, 2, 3, 4, 5}));
    ASSERT_NO_FATAL_FAILURE(Start());
    struct Case {
        int button;
        const char16_t* prompt;
        V offered;
        const char* shot;
    };
    const Case cases[] = {
        {1009, u"点検を行うデータを選択してください。", {u"1", u"3", u"5"}, "fixobs_select_observe"},
        {1010, u"点検結果を表示するデータを選択してください。", {u"4", u"5"}, "fixobs_select_results"},
        {1011,
         u"観測座標を再計算するデータを選択してください。",
         {u"3", u"4", u"5"},
         "fixobs_select_recompute"},
        {1012, u"観測座標を登録するデータを選択してください。", {u"3", u"4", u"5"}, "fixobs_select_register"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        tap(Item(c.button));
        ASSERT_NE(Item(IDC_FIX_SEARCH_LIST), nullptr);
        EXPECT_EQ(text_of(Item(IDC_FIX_PROMPT)), c.prompt);
        EXPECT_EQ(Offered(), c.offered);
        save_screenshot(c.shot);
        TapClose(Screen());
        ASSERT_NE(Item(1009), nullptr) << "Cancel goes back to the work menu";
    }
    // The data type and the reference data of check data.
    tap(Item(1010));
    EXPECT_EQ(cell(Item(IDC_FIX_SEARCH_LIST), 0, 2), u"定点観測");
    EXPECT_EQ(cell(Item(IDC_FIX_SEARCH_LIST), 0, 3), u"    3");
    // OK without a row.
    Box seen;
    formkit::screen_test::answer_box(IDC_TMB_OK, &seen);
    tap_caption_ok(Screen());
    testkit::forget_pending_answers();
    EXPECT_EQ(seen.text, u"データを選択してください。");
    EXPECT_NE(Item(IDC_FIX_SEARCH_LIST), nullptr);
}

TEST_F(SelectTest, ReferenceDataFromTheListGoesToTheStationWithoutAQuestion) {
    ASSERT_NO_FATAL_FAILURE(Point(3, 10, 10, 1));
    Data(1, {Check(3, kNone)}, 0, false);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(ChooseData(1009, 1));
    Box seen;
    formkit::screen_test::answer_box(IDC_TMB_OK, &seen);
    tap_caption_ok(Screen());
    testkit::forget_pending_answers();
    EXPECT_EQ(seen.text, u"");
    EXPECT_NE(Item(IDC_FIX_STATION_NO), nullptr) << "the station screen did not open";
}

// Observed reference data chosen for a new check (a double tap on its row): はい takes its set-up
// over and goes to the automatic run; with fewer faces stored than the conditions now ask, the
// backsight is observed again; いいえ offers its station on the station screen.
TEST_F(SelectTest, ObservedDataTakenOverOrOffered) {
    ASSERT_NO_FATAL_FAILURE(Point(1, 0, 0, 10));
    ASSERT_NO_FATAL_FAILURE(Point(2, 100, 0, 10));
    ASSERT_NO_FATAL_FAILURE(Point(3, 0, 10, 10.2));
    SetAppJkn(360, u"AngCnt", u"0"); // the data are observed on one face
    const int w = Data(0, {Check(3, kDone, 0, 10, 10.2)});
    SetAppJkn(360, u"AngCnt", u"1");
    ASSERT_NO_FATAL_FAILURE(Start());
    struct Case {
        int answer;
        const char16_t* then; // the second box, if any
        int screenControl;
    };
    const Case cases[] = {
        {IDC_TMB_YN_YES,
         u"選択されたデータの観測条件が、現在設定されている観測条件より少ない為、そのまま利用できません。後視"
         u"点観測を行ってください。",
         IDC_FIX_BS_NO},
        {IDC_TMB_YN_NO, nullptr, IDC_FIX_STATION_NO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_NO_FATAL_FAILURE(ChooseData(1009, w));
        Box asked, then;
        formkit::screen_test::answer_box(c.answer, &asked);
        if (c.then != nullptr)
            formkit::screen_test::answer_box(IDC_TMB_OK, &then);
        DoubleTapRow(Item(IDC_FIX_SEARCH_LIST), 0);
        testkit::forget_pending_answers();
        testkit::pump();
        EXPECT_EQ(asked.text, u"選択されたデータの器械設置情報をそのまま利用しますか？");
        if (c.then != nullptr) {
            EXPECT_EQ(then.text, c.then);
        }
        ASSERT_NE(Item(c.screenControl), nullptr);
        if (c.screenControl == IDC_FIX_STATION_NO) {
            EXPECT_EQ(text_of(Item(IDC_FIX_STATION_NO)), u"1") << "the data's station offered";
        }
        ASSERT_NO_FATAL_FAILURE(Restart());
    }
    // With the conditions the data were observed under, はい goes straight to the automatic run.
    SetAppJkn(360, u"AngCnt", u"0");
    ASSERT_NO_FATAL_FAILURE(ChooseData(1009, w));
    formkit::screen_test::answer_box(IDC_TMB_YN_YES);
    DoubleTapRow(Item(IDC_FIX_SEARCH_LIST), 0);
    testkit::forget_pending_answers();
    testkit::pump();
    EXPECT_EQ(Item(IDC_FIX_BS_NO), nullptr);
    EXPECT_EQ(text_of(Item(IDC_FIX_BUTTON5)), u"開始") << "the automatic run";
}

class ResultsTest : public SelectTest {
protected:
    // Check data 2 of two points: 3 complete, 4 not observed.
    void OpenResults() {
        ASSERT_NO_FATAL_FAILURE(Point(1, 0, 0, 10, u"ST"));
        ASSERT_NO_FATAL_FAILURE(Point(2, 100, 0, 0, u"BS"));
        ASSERT_NO_FATAL_FAILURE(Point(3, 0, 10, 10.2, u"P3"));
        ASSERT_NO_FATAL_FAILURE(Point(4, 10, 0, 10.2, u"P4"));
        Data(1, {Check(3, kNone, 0, 10, 10.2), Check(4, kNone, 10, 0, 10.2)}, 0, false);
        records::FixPointRecord p3 = Check(3, kDone, 0, 10, 10.2);
        p3.observed = {1, {}, 0.005, 10, 10.196};
        p3.dx = -0.005;
        p3.dz = 0.004;
        p3.difference3d = 0.006;
        p3.meanHorizontal = 90;
        p3.meanVertical = 90;
        p3.meanSlope = 10;
        p3.face[0] = {1, {}, 90, 90, 10, 10, 9, 1, 2, 1, {}};
        p3.face[1] = {1, {}, 270, 270, 10, 10, 9, 3, 4, 1, {}};
        ASSERT_EQ(Data(2, {p3, Check(4, kNone, 10, 0, 10.2)}, 1), 2);
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_NO_FATAL_FAILURE(ChooseData(1010, 2));
        tap_caption_ok(Screen());
        ASSERT_EQ(text_of(GetParent(Item(IDC_FIX_SEARCH_LIST))), u"点検結果");
    }
    // CSV出力 with the chooser given the name (or cancelled with nullptr); the box that follows.
    Box WriteCsv(const char16_t* name) {
        Box seen;
        testkit::on_next_modal([name](HWND chooser) {
            if (name == nullptr) {
                tap(GetDlgItem(chooser, IDCANCEL));
                return;
            }
            enter_text(GetDlgItem(chooser, IDC_FILE_NAME), name);
            tap(GetDlgItem(chooser, IDOK));
        });
        tap(Item(IDC_FIX_BUTTON0));
        formkit::screen_test::answer_box(IDC_TMB_OK, &seen);
        advance(5);
        testkit::forget_pending_answers();
        return seen;
    }
    std::filesystem::path Docs() { return root() / "My Documents"; }
};

TEST_F(ResultsTest, ListAndCsvFile) {
    std::filesystem::create_directories(Docs());
    ASSERT_NO_FATAL_FAILURE(OpenResults());
    HWND list = Item(IDC_FIX_SEARCH_LIST);
    EXPECT_EQ(text_of(Item(IDC_FIX_POSITION)), u"1/2点");
    ASSERT_EQ(row_count(list), 2);
    EXPECT_EQ(cell(list, 0, 0), u"済");
    EXPECT_EQ(cell(list, 0, 2), u"3");
    EXPECT_EQ(cell(list, 0, 3), u"P3");
    EXPECT_EQ(cell(list, 0, 14), u"09:01:02");
    EXPECT_EQ(cell(list, 0, 15), u"09:03:04");
    EXPECT_EQ(cell(list, 0, 16), u"全自動");
    EXPECT_EQ(cell(list, 1, 0), u"未");
    for (int c : {1, 5, 8, 11, 14, 15, 16})
        EXPECT_EQ(cell(list, 1, c), u"") << c;
    save_screenshot("fixobs_results");

    // Cancelled: no file, no box.
    EXPECT_EQ(WriteCsv(nullptr).text, u"");
    EXPECT_TRUE(std::filesystem::is_empty(Docs()));

    const Box done = WriteCsv(u"out.csv");
    EXPECT_EQ(done.text, u"出力を完了しました。");
    EXPECT_EQ(done.caption, u"確認");
    const std::string csv = read_host(Docs() / "out.csv");
    EXPECT_EQ(csv.substr(0, 5), "\x8f\xf3\x8b\xb5,");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5);
    EXPECT_NE(csv.find("\r\n\x8d\xcf,"), std::string::npos) << "point 3's line";
}

// Fault mended: a file that cannot be written was reported as written. Now the failure is shown
// and no half file is left.
TEST_F(ResultsTest, AFileThatCannotBeWrittenIsReported) {
    std::filesystem::create_directories(Docs());
    ASSERT_NO_FATAL_FAILURE(OpenResults());
    file_ops::inject({FileOp::rename, 1, ENOSPC, 0});
    const Box failed = WriteCsv(u"half.csv");
    file_ops::reset();
    EXPECT_EQ(failed.caption, u"書き込みエラー");
    EXPECT_NE(failed.text.find(u"CSVファイルを出力できませんでした。"), std::u16string::npos);
    for (const auto& e : std::filesystem::directory_iterator(Docs()))
        ADD_FAILURE() << "left behind: " << e.path();
}

class RegistrationRunTest : public ResultsTest {
protected:
    // From the work menu's button, data 2 chosen and confirmed; the script runs in 150.
    void Run(int button, std::function<void(HWND)> script, int work = 2) {
        ASSERT_NO_FATAL_FAILURE(ChooseData(button, work));
        formkit::screen_test::answer_box(IDC_TMB_YN_YES);
        formkit::screen_test::next_screen(std::move(script));
        tap_caption_ok(Screen());
        testkit::forget_pending_answers();
    }
    static records::FixPointRecord Observed(int no, double x, double y, double z) {
        records::FixPointRecord p = Check(no, kDone, x, y, z);
        p.observed.valid = 1;
        p.meanHorizontal = 90;
        p.meanVertical = 90;
        p.meanSlope = 10;
        p.face[0].observed = p.face[1].observed = 1;
        return p;
    }
};

// Station 1 lowered by 4 mm: point 3, sighted at its reference position before, is now 4 mm low
// in the same plan position; point 4, never observed, is left as it was.
TEST_F(RegistrationRunTest, RecomputeMovesObservedPointsAndKeepsTheRest) {
    ASSERT_NO_FATAL_FAILURE(Point(1, 0, 0, 9.996));
    ASSERT_NO_FATAL_FAILURE(Point(2, 100, 0));
    ASSERT_NO_FATAL_FAILURE(Point(3, 0, 10, 10.2));
    Data(1, {}, 0, false);
    records::FixPointRecord untouched = Check(4, kNone, 10, 0, 10.2);
    untouched.meanSlope = 3; // would give coordinates if it were recomputed
    ASSERT_EQ(Data(2, {Observed(3, 0, 10, 10.2), untouched}, 1), 2);
    ASSERT_NO_FATAL_FAILURE(Start());
    Run(1011, [](HWND d) {
        EXPECT_EQ(text_of(d), u"座標を再計算中...");
        save_screenshot("fixobs_registration_run");
        advance(499);
        advance(1); // the load at 500 ms, nothing shown yet
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_FIX_RUN_NO)), u"");
        advance(499);
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_FIX_RUN_NO)), u"");
        advance(1);
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_FIX_RUN_NO)), u"3");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_FIX_Z)), u"10.196");
        tap(GetDlgItem(d, IDC_FIX_BUTTON0)); // スピードアップ
        advance(49);
        EXPECT_TRUE(IsWindow(d));
        advance(1); // point 4, untouched, 50 ms later
        Box finished;
        formkit::screen_test::answer_box(IDC_TMB_OK, &finished);
        advance(50);
        EXPECT_EQ(finished.text, u"再計算が完了しました");
    });
    EXPECT_NE(Item(1009), nullptr) << "back to the work menu";
    const auto stored = Stored(2);
    ASSERT_EQ(stored.size(), 2u);
    const records::FixPointRecord& p = stored[0];
    EXPECT_NEAR(p.observed.x, 0, 1e-9);
    EXPECT_NEAR(p.observed.y, 10, 1e-9);
    EXPECT_NEAR(p.observed.z, 10.196, 1e-9);
    EXPECT_NEAR(p.dx, 0, 1e-9);
    EXPECT_NEAR(p.dy, 0, 1e-9);
    EXPECT_NEAR(p.dz, 0.004, 1e-9);
    EXPECT_NEAR(p.difference3d, 0.004, 1e-9);
    EXPECT_DOUBLE_EQ(p.reference.z, 10.2);
    EXPECT_EQ(p.status, kDone);
    EXPECT_EQ(std::memcmp(&stored[1], &untouched, sizeof untouched), 0);
}

// Reference data keeps its observed points in the reference block: recomputing rewrites them
// from the stored observations. はい to the cancel question ends the run at once, and data
// without a check point ends with its own box.
TEST_F(RegistrationRunTest, ReferenceDataCancelAndNoCheckPoint) {
    ASSERT_NO_FATAL_FAILURE(Point(1, 0, 0, 9.996));
    ASSERT_NO_FATAL_FAILURE(Point(2, 100, 0));
    ASSERT_NO_FATAL_FAILURE(Point(3, 0, 10, 10.2));
    ASSERT_EQ(Data(1, {}, 0, false), 1);
    ASSERT_EQ(Data(0, {Observed(3, 0, 10, 10.2)}, 0), 2);
    ASSERT_EQ(Data(0, {}, 0), 3);
    ASSERT_NO_FATAL_FAILURE(Start());

    Run(1011, [](HWND d) {
        Box asked;
        formkit::screen_test::answer_box(IDC_TMB_YN_YES, &asked);
        tap(GetDlgItem(d, IDCANCEL));
        EXPECT_EQ(asked.text, u"処理を中止しますか？");
        advance(1000);
    });
    EXPECT_NE(Item(1009), nullptr) << "back to the work menu";
    EXPECT_DOUBLE_EQ(Stored(2)[0].reference.z, 10.2) << "stopped before any record";

    Run(1011, [](HWND d) {
        advance(500); // load
        advance(500); // point 3
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_FIX_Z)), u"10.196");
        Box finished;
        formkit::screen_test::answer_box(IDC_TMB_OK, &finished);
        advance(500);
        EXPECT_EQ(finished.text, u"再計算が完了しました");
    });
    const records::FixPointRecord p = Stored(2)[0];
    EXPECT_NEAR(p.reference.x, 0, 1e-9);
    EXPECT_NEAR(p.reference.y, 10, 1e-9);
    EXPECT_NEAR(p.reference.z, 10.196, 1e-9);

    Run(
        1012,
        [](HWND) {
            Box finished;
            formkit::screen_test::answer_box(IDC_TMB_OK, &finished);
            advance(500); // load
            EXPECT_EQ(finished.text, u"観測点が存在しないため終了します。");
            EXPECT_EQ(finished.caption, u"確認");
        },
        3);
    EXPECT_NE(Item(1009), nullptr) << "back to the work menu";
}

// Registration writes the observed coordinates of check data; a point whose observed block has
// no values never reaches the coordinate list; いいえ to the cancel question goes on.
TEST_F(RegistrationRunTest, RegisterWritesObservedCoordinatesOnly) {
    ASSERT_NO_FATAL_FAILURE(Point(3, 0, 10, 10.2, u"P3"));
    ASSERT_NO_FATAL_FAILURE(Point(4, 10, 0, 10.2, u"P4"));
    Data(1, {}, 0, false);
    records::FixPointRecord p3 = Observed(3, 0, 10, 10.2);
    p3.observed = {1, {}, 0.005, 10.001, 10.199};
    ASSERT_EQ(Data(2, {p3, Check(4, kNone, 10, 0, 10.2)}, 1), 2);
    ASSERT_NO_FATAL_FAILURE(Start());
    Run(1012, [](HWND d) {
        EXPECT_EQ(text_of(d), u"座標領域へ観測座標を登録中...");
        Box asked;
        formkit::screen_test::answer_box(IDC_TMB_YN_NO, &asked);
        tap(GetDlgItem(d, IDCANCEL));
        EXPECT_EQ(asked.text, u"処理を中止しますか？");
        advance(500); // load
        advance(500); // point 3
        advance(500); // point 4: no observed coordinates
        Box finished;
        formkit::screen_test::answer_box(IDC_TMB_OK, &finished);
        advance(500);
        EXPECT_EQ(finished.text, u"登録が完了しました。");
    });
    double x = 0, y = 0, z = 0;
    const int i3 = JZaSearchNo(3), i4 = JZaSearchNo(4);
    ASSERT_EQ(JZaGetXY(i3, &x, &y), 0);
    ASSERT_EQ(JZaGetZ(i3, &z), 0);
    EXPECT_DOUBLE_EQ(x, 0.005);
    EXPECT_DOUBLE_EQ(y, 10.001);
    EXPECT_DOUBLE_EQ(z, 10.199);
    ASSERT_EQ(JZaGetXY(i4, &x, &y), 0);
    EXPECT_DOUBLE_EQ(x, 10);
    EXPECT_DOUBLE_EQ(y, 0);
}

// With the overwrite check on, いいえ for one point keeps it and the run goes on, and the end box
// says how many points were not registered; a write that fails ends the run with the write
// error instead of the end box.
TEST_F(RegistrationRunTest, ADeclinedOrFailedPointIsNotReportedAsRegistered) {
    ASSERT_NO_FATAL_FAILURE(Point(3, 0, 10, 10.2, u"P3"));
    ASSERT_NO_FATAL_FAILURE(Point(4, 10, 0, 10.2, u"P4"));
    Data(1, {}, 0, false);
    records::FixPointRecord p3 = Observed(3, 0, 10, 10.2);
    p3.observed = {1, {}, 0.005, 10.001, 10.199};
    records::FixPointRecord p4 = Observed(4, 10, 0, 10.2);
    p4.observed = {1, {}, 10.002, 0.003, 10.201};
    ASSERT_EQ(Data(2, {p3, p4}, 1), 2);
    SetIntJkn(u"ZhyChk", 1);
    ASSERT_NO_FATAL_FAILURE(Start());
    Run(1012, [](HWND) {
        advance(500); // load
        formkit::screen_test::answer_screen(IDCANCEL);
        advance(500); // point 3: declined
        formkit::screen_test::answer_screen(IDOK);
        advance(500); // point 4
        Box finished;
        formkit::screen_test::answer_box(IDC_TMB_OK, &finished);
        advance(500);
        EXPECT_EQ(finished.text, u"登録が完了しました。上書きしなかった 1 点は登録していません。");
    });
    double x = 0, y = 0;
    ASSERT_EQ(JZaGetXY(JZaSearchNo(3), &x, &y), 0);
    EXPECT_DOUBLE_EQ(x, 0) << "kept";
    ASSERT_EQ(JZaGetXY(JZaSearchNo(4), &x, &y), 0);
    EXPECT_DOUBLE_EQ(x, 10.002);

    SetIntJkn(u"ZhyChk", 0);
    bool ended = false;
    Run(1012, [&](HWND d) {
        advance(500); // load
        file_ops::inject({FileOp::any, 1, ENOSPC, 0});
        Box failed;
        formkit::screen_test::answer_box(IDC_TMB_OK, &failed);
        advance(500); // point 3: its write fails
        file_ops::reset();
        EXPECT_EQ(failed.caption, u"書き込みエラー");
        auto* run = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(d));
        ended = run == nullptr || !run->ContinueModal();
    });
    EXPECT_TRUE(ended) << "no end box after a failed write";
}

} // namespace
} // namespace olza::fixobs
