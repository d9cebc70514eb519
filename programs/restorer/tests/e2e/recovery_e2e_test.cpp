// The surveyor's day gone wrong: 平面観測 in the main program against the simulated instrument,
// killed in the middle of set 2, the store's work records deleted; 平面データ復旧 from the program
// menu rebuilds every stored observation from the safety log, and the plane program reads the
// rebuilt work record back with the world's geometry. Once more with the work record sent to a
// file by 平面データ送信 before it was lost: the safety log's list shows the killed run, and the
// recovery from the sent file rebuilds the same observations.

#include "programs/restorer/restorer_resource.h"

#include "programs/planeobs/tests/e2e/surveyor_fixture.h"
#include "programs/planesend/tests/e2e/send_visit.h"

#include <cstring>

namespace olza::planeobs {
namespace {

// The file chooser's list of entries (its resource header's names clash with the plane
// program's).
constexpr int kChooserEntries = 1000;

class Recovery : public SurveyorFixture {
protected:
    void SetUp() override {
        SurveyorFixture::SetUp();
        std::filesystem::create_symlink(std::filesystem::path(testkit::bin_dir()) / "librestorer.so",
                                        bin() / "librestorer.so");
        std::filesystem::create_symlink(std::filesystem::path(testkit::bin_dir()) / "libplanesend.so",
                                        bin() / "libplanesend.so");
        write_host(root() / "Disk/olzadata/olza.ini",
                   "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=31\r\n01-02=37\r\n01-03=33\r\n");
        std::filesystem::create_directories(root() / "My Documents");
    }
    // The question answered Yes, the recovery screen ticked to its end, the end box closed;
    // boxes gets the two boxes' texts.
    void AnswerRecovery(std::shared_ptr<std::vector<std::u16string>> boxes, bool* recovered) {
        testkit::on_next_modal([boxes](HWND question) {
            boxes->push_back(testkit::text_of(GetDlgItem(question, IDC_TMB_TEXT)));
            testkit::tap(GetDlgItem(question, IDC_TMB_YN_YES));
        });
        testkit::on_next_modal([recovered](HWND screen) {
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (modal_open(screen) && std::chrono::steady_clock::now() < give_up)
                testkit::advance(60);
            *recovered = !modal_open(screen);
        });
        testkit::on_next_modal([boxes](HWND end) {
            boxes->push_back(testkit::text_of(GetDlgItem(end, IDC_TMB_TEXT)));
            testkit::tap(GetDlgItem(end, IDC_TMB_OK));
        });
    }
};

// The writer half, in a process of its own: killed in set 2 after eight stored observations.
TEST_F(Recovery, CHILD_WriterKilledMidSetTwo) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_NO_FATAL_FAILURE(StoreStationAndSetOne());
    ASSERT_TRUE(Observe(3));
    say(("stored " + std::to_string(Stored().size()) + "\n").c_str());
    shell::test::run_until([] { return false; }, 120000);
}

TEST_F(Recovery, KilledMidSetTwoThenRebuiltFromTheSafetyLog) {
    const std::string said = run_killed_writer("Recovery.CHILD_WriterKilledMidSetTwo", "stored 8\n");
    ASSERT_NE(said.find("stored 8\n"), std::string::npos) << "the writer stopped before set 2:\n" << said;
    const std::vector<ObservationRecord> before = Stored();
    ASSERT_EQ(before.size(), 8u);
    // The work records are lost.
    ASSERT_EQ(JDbInit(), 0);
    ASSERT_EQ(JDbReset(), 0);
    ASSERT_TRUE(StoredObservations().empty());

    ASSERT_TRUE(start_connected_patiently());
    auto boxes = std::make_shared<std::vector<std::u16string>>();
    bool recovered = false;
    testkit::on_next_modal([&](HWND main) {
        testkit::save_screenshot("restorer_e2e_main");
        // The range screen: the end far ahead, whatever the writer's clock said.
        testkit::on_next_modal([](HWND range) {
            SetWindowText(GetDlgItem(range, IDC_REC_END_YEAR), u"2099");
            SendMessage(range, WM_COMMAND, IDOK, 0);
        });
        AnswerRecovery(boxes, &recovered);
        testkit::tap(GetDlgItem(main, IDC_REC_NEXT));
        testkit::tap(GetDlgItem(main, IDC_REC_END));
        formkit::screen_test::end_if_open(main);
    });
    testkit::tap(item(IDC_PRG_BUTTON1 + 1));
    shell::test::run_until([] { return false; }, 100);
    testkit::forget_pending_answers();
    EXPECT_TRUE(recovered);
    ASSERT_EQ(boxes->size(), 2u);
    EXPECT_EQ(formkit::screen_test::without_line_feeds((*boxes)[0]),
              u"データの復旧を開始します。よろしいですか？");
    EXPECT_EQ((*boxes)[1], u"データ復旧を終了しました。");

    // One work record for the one station, read back by the plane program.
    EXPECT_EQ(JDbPart0cnt(), 1);
    const std::vector<ObservationRecord> rebuilt = StoredObservations();
    ASSERT_EQ(rebuilt.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(std::memcmp(&rebuilt[i], &before[i], 80), 0) << i;
    ExpectWorldGeometry(rebuilt);
}

TEST_F(Recovery, KilledMidSetTwoThenRebuiltFromTheSentFile) {
    const std::string said = run_killed_writer("Recovery.CHILD_WriterKilledMidSetTwo", "stored 8\n");
    ASSERT_NE(said.find("stored 8\n"), std::string::npos) << "the writer stopped before set 2:\n" << said;
    const std::vector<ObservationRecord> before = Stored();
    ASSERT_EQ(before.size(), 8u);

    ASSERT_TRUE(start_connected_patiently());
    // 平面データ送信 to "\My Documents\e2e.35", then the work records are lost.
    formkit::screen_test::Box sent;
    planesend::test::SendFromMenu(item(IDC_PRG_BUTTON1 + 2), 1, &sent);
    EXPECT_EQ(sent.text, u"送信が終了しました。");
    ASSERT_TRUE(std::filesystem::exists(root() / "My Documents/e2e.35"));
    ASSERT_EQ(JDbReset(), 0);
    ASSERT_TRUE(StoredObservations().empty());

    int listed = -1, stations = 0;
    auto boxes = std::make_shared<std::vector<std::u16string>>();
    bool recovered = false;
    testkit::on_next_modal([&](HWND main) {
        // The safety log's list of the killed run, over the whole log.
        SendMessage(GetDlgItem(main, IDC_REC_PROCESS), CB_SETCURSEL, 1, 0);
        testkit::on_next_modal([](HWND range) {
            SetWindowText(GetDlgItem(range, IDC_REC_START_YEAR), u"2000");
            SetWindowText(GetDlgItem(range, IDC_REC_END_YEAR), u"2099");
            SendMessage(range, WM_COMMAND, IDOK, 0);
        });
        testkit::on_next_modal([&](HWND list) {
            HWND rows = GetDlgItem(list, IDC_REC_LIST);
            testkit::advance(60);
            listed = formkit::screen_test::row_count(rows);
            for (int r = 0; r < listed; ++r)
                stations += formkit::screen_test::cell(rows, r, 2) == u"----";
            testkit::save_screenshot("restorer_e2e_list");
            SendMessage(list, WM_COMMAND, IDOK, 0);
        });
        testkit::tap(GetDlgItem(main, IDC_REC_NEXT));

        // The recovery from the sent file.
        SendMessage(GetDlgItem(main, IDC_REC_PROCESS), CB_SETCURSEL, 0, 0);
        SendMessage(GetDlgItem(main, IDC_REC_SOURCE), CB_SETCURSEL, 1, 0);
        testkit::on_next_modal([](HWND chooser) {
            // The sent file, tapped in the chooser's list.
            HWND entries = GetDlgItem(chooser, kChooserEntries);
            EXPECT_EQ(formkit::screen_test::cell(entries, 0, 0), u"e2e.35");
            formkit::screen_test::tap_row(entries, 0);
            testkit::save_screenshot("restorer_e2e_file_chosen");
            testkit::tap(GetDlgItem(chooser, IDOK));
        });
        AnswerRecovery(boxes, &recovered);
        testkit::tap(GetDlgItem(main, IDC_REC_NEXT));
        testkit::tap(GetDlgItem(main, IDC_REC_END));
        formkit::screen_test::end_if_open(main);
    });
    testkit::tap(item(IDC_PRG_BUTTON1 + 1));
    shell::test::run_until([] { return false; }, 100);
    testkit::forget_pending_answers();
    // The station and its eight observations, each a row (the program's settings and route too).
    EXPECT_GE(listed, 9);
    EXPECT_EQ(stations, 1);
    EXPECT_TRUE(recovered);
    ASSERT_EQ(boxes->size(), 2u);
    EXPECT_EQ((*boxes)[1], u"データ復旧を終了しました。");
    EXPECT_EQ(JDbPart0cnt(), 1);
    const std::vector<ObservationRecord> rebuilt = StoredObservations();
    ASSERT_EQ(rebuilt.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(std::memcmp(&rebuilt[i], &before[i], 80), 0) << i;
    ExpectWorldGeometry(rebuilt);
}

} // namespace
} // namespace olza::planeobs
