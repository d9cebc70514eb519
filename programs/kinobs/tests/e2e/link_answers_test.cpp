// What the GNSS link makes of the receiver's answers, as a surveyor meets it in the main program
// with the real link and the simulated receiver: a receiver that gives no position statistics
// cannot show that a point met its epochs and its deviation, and the point is recorded only if
// the surveyor chooses to; a modem that answers the dial only "OK" has made no call; a Bluetooth
// port the device refuses to register is told once.

#include "programs/kinobs/tests/e2e/rover_e2e.h"

#include "libs/gnssprefs/tests/gnssprefs_test_env.h"
#include "platform/device/bluetooth.h"
#include "platform/kernel/clock.h"

namespace olza::kinobs {
namespace {

using testkit::find_control;
using testkit::tap;

using e2e::RoverE2E;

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

// The phone on the receiver's modem, which answers the dial "OK" (the expected answer of the
// modem settings, as they stand by default): the menu's 接続 tells that the call failed, and the
// program ends without asking whether a call was cut.
TEST_F(RoverE2E, ADialAnsweredOnlyOkIsNoCall) {
    gnsssim::CollectorScenario okOnly;
    okOnly.dial_answer = "OK";
    ASSERT_NO_FATAL_FAILURE(Serve(okOnly));
    ASSERT_NO_FATAL_FAILURE(StartOlza(true));
    SetGpsRadio(0, 1);
    JtelInit();
    JtelAdd(u"基地局", u"0298001234", 2);
    JtelSave();
    SetModemJkn(u"ATZ", u"ATDT", u"OK", u"+++", u"ATH", 5, 0);
    testkit::on_next_modal([&](HWND) {
        ASSERT_TRUE(RunUntil([] { return IsWindowEnabled(Ctrl(IDC_MENU_CONNECT)) != FALSE; }))
            << "the receiver never came up";
        auto seen = std::make_shared<std::vector<std::u16string>>();
        gnsscommon::test::AnswerBoxes(seen, {IDYES}, 1, true);
        testkit::on_next_modal([seen](HWND box) {
            std::u16string text = testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT));
            std::erase(text, u'\n');
            seen->push_back(text);
            testkit::save_screenshot("kinobs_e2e_dial_ok_only");
            tap(GetDlgItem(box, IDC_TMB_OK));
            formkit::screen_test::end_if_open(box);
        });
        tap(Ctrl(IDC_MENU_CONNECT));
        EXPECT_TRUE(RunUntil([&] { return seen->size() == 2; })) << "the phone job never ended";
        testkit::forget_pending_answers();
        ASSERT_EQ(seen->size(), 2u);
        EXPECT_EQ((*seen)[1], u"電話が繋がりませんでした。通信状況を確認ください。");
        EXPECT_EQ(m_receiver.sim->responder()->modem_texts().back(), "ATDT0298001234\r\n");
        // The link starts again: the GNSS window no longer says that it dials.
        HWND status = GetDlgItem(GetParent(find_control(Frame(), IDC_RECORDING_ICON)), IDC_STATUS_LINE1);
        EXPECT_TRUE(RunUntil([&] {
            return testkit::text_of(status).find(u"ダイヤル") == std::u16string::npos;
        })) << "the GNSS window still says: "
            << to_utf8(testkit::text_of(status));
        testkit::save_screenshot("kinobs_e2e_dial_ok_only_after");
        EXPECT_EQ(TapAnswering(Ctrl(IDC_PAGE_END)), std::vector<std::u16string>{}) << "no call to cut";
    });
    tap(item(IDC_PRG_BUTTON1));
    EXPECT_EQ(Frame(), nullptr) << "the program ended";
}

// The receiver paired over Bluetooth (port 4) while the device's stack refuses to register its
// port: the surveyor is told once as the program starts, not at every try of the link; once the
// stack registers the port the menu finds the receiver, and the port goes with the program.
TEST_F(RoverE2E, ABluetoothPortRefusedIsToldOnceAndTheReceiverFoundOnceRegistered) {
    ASSERT_NO_FATAL_FAILURE(StartOlza(true));
    ::setenv("OLZA_COM4", m_receiver.sim->device_path().c_str(), 1);
    ASSERT_NO_FATAL_FAILURE(gnssprefs::test::pair(u"modem", u"0006660123AB", u"SIMRX(GNSS)"));
    SetGpsPortJkn(4, u"0006660123AB", 0);
    bluetooth_set_state(BluetoothState::Broken);
    std::vector<std::u16string> told;
    testkit::on_next_modal([&](HWND box) {
        std::u16string text = testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT));
        std::erase(text, u'\n');
        told.push_back(text);
        testkit::save_screenshot("kinobs_e2e_bluetooth_refused");
        tap(GetDlgItem(box, IDC_TMB_OK));
        formkit::screen_test::end_if_open(box);
    });
    testkit::on_next_modal([&](HWND) {
        // The link tries the port again every 5 s.
        const uint64_t later = clock_now_ms() + 20000;
        RunUntil([&] { return clock_now_ms() >= later; });
        EXPECT_EQ(told.size(), 1u) << "told once";
        EXPECT_FALSE(IsWindowEnabled(Ctrl(IDC_MENU_START))) << "no receiver yet";
        bluetooth_set_state(BluetoothState::Up);
        ASSERT_TRUE(RunUntil([] { return IsWindowEnabled(Ctrl(IDC_MENU_START)) != FALSE; }))
            << "the receiver never came up";
        EXPECT_EQ(bluetooth_registrations().size(), 1u);
        testkit::save_screenshot("kinobs_e2e_bluetooth_found");
        tap(Ctrl(IDC_PAGE_END));
    });
    tap(item(IDC_PRG_BUTTON1));
    EXPECT_EQ(Frame(), nullptr) << "the program ended";
    EXPECT_TRUE(bluetooth_registrations().empty()) << "the port goes with the program";
    EXPECT_EQ(told, std::vector<std::u16string>{
                        u"Bluetoothデバイスの初期化に失敗しました。QRVをリセットしてください。"});
    ::unsetenv("OLZA_COM4");
    bluetooth_reset_for_tests();
}

} // namespace
} // namespace olza::kinobs
