// The rover's recording conditions as a surveyor meets them in the main program, with the real
// GNSS link and the simulated receiver: a receiver that gives no position statistics cannot show
// that a point met its epochs and its deviation, and the point is recorded only if the surveyor
// chooses to.

#include "programs/kinobs/tests/e2e/rover_e2e.h"

namespace olza::kinobs {
namespace {

using testkit::tap;

constexpr char16_t kQuestion[] =
    u"受信機から統計情報が得られないため、エポック数と偏差を確認できません。確認せずに登録しますか？";

// The recording asks for 5 epochs and a deviation within 20 mm across and 30 mm in height; the
// receiver withholds its statistics. GPS-REC asks: No records nothing (the GNSS window says why)
// and asks no more until the recording is switched off; on the next GPS-REC Yes records the point.
// With the statistics back the next point is recorded after its epochs without a question.
TEST_F(RoverE2E, WithoutTheReceiversStatisticsAPointIsRecordedOnlyByChoice) {
    ASSERT_NO_FATAL_FAILURE(StartOlza(true));
    SetIntJkn(u"SaveEpocFlg", 1);
    SetIntJkn(u"SaveEpoc", 5);
    SetIntJkn(u"SaveHensaFlg", 1);
    SetIntJkn(u"SaveHensaH", 20);
    SetIntJkn(u"SaveHensaV", 30);
    gnsssim::CollectorResponder& receiver = *m_receiver.sim->responder();
    receiver.withhold_statistics(true);
    testkit::on_next_modal([&](HWND) {
        HWND icon = nullptr;
        ASSERT_NO_FATAL_FAILURE(ToObservationScreen(u"NOSTATS", &icon));
        ASSERT_TRUE(RunUntil([&] { return IsWindowEnabled(icon) != FALSE; }));
        SetWindowText(Ctrl(IDC_OBS_NO), u"1001");
        // GPS-REC and the question it brings, answered Yes or No; the texts of the boxes.
        const auto asked = [&](bool yes) {
            std::vector<std::u16string> seen;
            testkit::on_next_modal([&](HWND box) {
                std::u16string text = testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT));
                std::erase(text, u'\n');
                seen.push_back(text);
                testkit::save_screenshot(yes ? "kinobs_e2e_no_statistics_yes"
                                             : "kinobs_e2e_no_statistics_no");
                tap(GetDlgItem(box, yes ? IDC_TMB_YN_YES : IDC_TMB_YN_NO));
                formkit::screen_test::end_if_open(box);
            });
            tap(icon);
            EXPECT_TRUE(RunUntil([&] { return !seen.empty(); })) << "the surveyor was not asked";
            testkit::forget_pending_answers();
            return seen;
        };

        EXPECT_EQ(asked(false), std::vector<std::u16string>{kQuestion});
        ASSERT_TRUE(Settled());
        ASSERT_TRUE(Settled());
        EXPECT_EQ(testkit::text_of(Ctrl(IDC_OBS_NO)), u"1001") << "nothing recorded";
        HWND status = GetDlgItem(GetParent(icon), IDC_STATUS_LINE1);
        EXPECT_NE(testkit::text_of(status).find(u"統計情報なし"), std::u16string::npos)
            << "the GNSS window says why it waits";
        testkit::save_screenshot("kinobs_e2e_no_statistics_waiting");
        tap(icon); // recording off

        EXPECT_EQ(asked(true), std::vector<std::u16string>{kQuestion}) << "asked again";
        ASSERT_TRUE(RunUntil([&] { return testkit::text_of(Ctrl(IDC_OBS_NO)) == u"1002"; }))
            << "1001 recorded by choice";

        receiver.withhold_statistics(false);
        ASSERT_NO_FATAL_FAILURE(RecordHere(icon, 1002));
        ASSERT_NO_FATAL_FAILURE(LeaveProgram());
    });
    ASSERT_NO_FATAL_FAILURE(RunAndReopen());
    ASSERT_EQ(Work().ObservationCount(), 2);
    records::RtkObsRec r;
    ASSERT_EQ(Work().GetObservation(0, &r), 0);
    EXPECT_EQ(r.point, 1001);
    ASSERT_EQ(Work().GetObservation(1, &r), 0);
    EXPECT_EQ(r.point, 1002);
    Work().FreeLists();
}

} // namespace
} // namespace olza::kinobs
