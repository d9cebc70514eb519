// RTK観測 as a surveyor runs it in the main program, with the real GNSS link and the simulated
// receiver (data-collector protocol behind a pseudo-terminal, at 36.103 N 140.087 E): the menu's
// start waits for the receiver, the antenna height goes in, the 600 m base asks and "No" stays,
// the 120 m base opens session 1, the same choice again that day is continued without a new
// session, データ確認 deletes the ID and its base with it, reopening rebuilds the same indexes and
// the safety log holds the copies in writing order. The program killed (SIGKILL) once session 1
// is stored keeps it: the work record continued from the work-record tab offers to continue it.

#include "programs/kinobs/tests/e2e/rover_e2e.h"

namespace olza::kinobs {
namespace {

using testkit::find_control;
using testkit::tap;

using e2e::RoverE2E;
using e2e::RoverNtripE2E;

TEST_F(RoverE2E, BasesSessionsContinuationAndDeletion) {
    ASSERT_NO_FATAL_FAILURE(StartOlza(true));
    testkit::on_next_modal([&](HWND) {
        EXPECT_FALSE(IsWindowEnabled(Ctrl(IDC_MENU_START))) << "no receiver yet";
        testkit::save_screenshot("kinobs_e2e_menu_waiting");
        ASSERT_NO_FATAL_FAILURE(ToBasePage(1, u"E2E"));
        testkit::save_screenshot("kinobs_e2e_base_point");
        EXPECT_EQ(TapAnswering(Ctrl(IDC_PAGE_NEXT), {IDNO}),
                  std::vector<std::u16string>{
                      u"指示された基準局データと\n現在地は500m以上離れています。\n作業を続けますか？"});
        ASSERT_NE(Ctrl(IDC_BP_LIST), nullptr) << "No stays";
        Select(IDC_BP_LIST, 0);
        EXPECT_EQ(TapAnswering(Ctrl(IDC_PAGE_NEXT)), std::vector<std::u16string>{});
        EXPECT_EQ(Ctrl(IDC_BP_LIST), nullptr) << "session 1 opened";
        tap(Ctrl(IDC_OBS_B1)); // the observation screen's "終了", back to the menu

        ASSERT_NO_FATAL_FAILURE(ToBasePage(0));
        EXPECT_EQ(TapAnswering(Ctrl(IDC_PAGE_NEXT), {IDYES}),
                  std::vector<std::u16string>{u"直前の観測作業を引き継ぎますか？"});
        tap(Ctrl(IDC_OBS_B1));
        ASSERT_TRUE(RunUntil([] { return IsWindowEnabled(Ctrl(IDC_MENU_START)) != FALSE; }));
        testkit::save_screenshot("kinobs_e2e_menu_ready");

        // データ確認: ID 1 deleted, and base 1 with it.
        testkit::on_next_modal([&](HWND dialog) {
            tap(find_control(dialog, IDC_REG_BY_ID));
            HWND ids = find_control(dialog, IDC_REG_IDS);
            EXPECT_EQ(SendMessage(ids, LVM_GETITEMCOUNT, 0, 0), 1) << "continuing added no session";
            LVITEM item{};
            item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessage(ids, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
            testkit::save_screenshot("kinobs_e2e_registered_data");
            TapAnswering(find_control(dialog, IDC_REG_DELETE), {IDYES});
            EXPECT_EQ(SendMessage(find_control(dialog, IDC_REG_BASES), LVM_GETITEMCOUNT, 0, 0), 0);
            tap(find_control(dialog, IDOK));
        });
        tap(Ctrl(IDC_MENU_DATA_CHECK));
        tap(Ctrl(IDC_PAGE_END));
    });
    tap(item(IDC_PRG_BUTTON1));
    ASSERT_EQ(Frame(), nullptr) << "the program ended";

    EXPECT_EQ(GetIntJkn(u"RovAntenaHigt"), 1565);
    ASSERT_NO_FATAL_FAILURE(Reopen(RoverPart()));
    EXPECT_EQ(Work().BaseUseCount(), 0);
    EXPECT_EQ(Work().SessionCount(), 0);
    Work().FreeLists();
    // Base 1's base-use record, session 1, then base 1's base-use record rewritten in place by
    // the continuation; the refused base wrote none.
    EXPECT_EQ(SafetyCopies(), (std::vector<std::pair<int, int32_t>>{{0, 1}, {1, 1}, {0, 1}}));
}

// GPS-REC as a surveyor records with it: once the rover fixes, the GNSS window's recording icon
// is enabled; each tap records the point in the edit (1001 to 1003), the next number follows;
// UNDO takes the last observation back. 検測 on 1001 shows its differences against the
// observation before it is stored (the settings screen's "差の表示" on, limits 20/30 mm). The store
// then holds 1001 and 1002, rounded into the coordinate list, and the check of 1001; 1003 stays in
// the coordinate list.
TEST_F(RoverE2E, RecordingFromTheGnssWindowAndUndo) {
    ASSERT_NO_FATAL_FAILURE(StartOlza(true));
    UseCheckFunction(u"KakusaFlg");
    testkit::on_next_modal([&](HWND) {
        HWND icon = nullptr;
        ASSERT_NO_FATAL_FAILURE(ToObservationScreen(u"REC", &icon));
        ASSERT_TRUE(RunUntil([&] { return IsWindowEnabled(icon) != FALSE; }))
            << "the fix never enabled the icon";
        SetWindowText(Ctrl(IDC_OBS_NO), u"1001");
        for (int point = 1001; point <= 1003; ++point) {
            EXPECT_EQ(TapAnswering(icon), std::vector<std::u16string>{}) << point;
            const std::u16string next = format(u"%d", point + 1);
            ASSERT_TRUE(RunUntil([&] { return testkit::text_of(Ctrl(IDC_OBS_NO)) == next; }))
                << "point " << point << " was not recorded";
            ASSERT_TRUE(RunUntil([&] { return IsWindowEnabled(icon) != FALSE; }));
        }
        testkit::save_screenshot("kinobs_e2e_recorded");
        ASSERT_TRUE(IsWindowEnabled(Ctrl(IDC_OBS_UNDO)));
        EXPECT_EQ(TapAnswering(Ctrl(IDC_OBS_UNDO), {IDYES}),
                  std::vector<std::u16string>{u"UNDOを行います。\n\nよろしいですか？"});
        EXPECT_EQ(testkit::text_of(Ctrl(IDC_OBS_NO)), u"1003") << "the number back to the undone point";

        // 検測 on 1001: the differences against its observation, within the limits, then stored.
        Select(IDC_OBS_TYPE, 1);
        const std::u16string item1001 = ComboItem(IDC_OBS_POINTS, 0);
        ASSERT_EQ(item1001.substr(0, 7), u"　  1001") << "1001 offered first";
        ASSERT_EQ(testkit::text_of(Ctrl(IDC_OBS_POINTS)), item1001);
        ASSERT_TRUE(RunUntil([&] { return IsWindowEnabled(icon) != FALSE; }));
        std::vector<std::u16string> shown;
        ASSERT_TRUE(RecordAnswering(
            icon,
            [&](HWND dialog) {
                HWND with = find_control(dialog, IDC_DIFF_WITH);
                shown.push_back(testkit::text_of(with));
                HWND list = find_control(dialog, IDC_DIFF_LIST);
                for (int row : {1, 2, 3})
                    shown.push_back(formkit::screen_test::cell(list, row, 2));
                testkit::save_screenshot("kinobs_e2e_check_differences");
                SendMessage(dialog, WM_COMMAND, IDOK, 0);
            },
            [&] { return ComboItem(IDC_OBS_POINTS, 0) != item1001; }))
            << "the check of 1001 was not recorded";
        EXPECT_EQ(shown, (std::vector<std::u16string>{u"観測", u"OK", u"OK", u"OK"}));
        EXPECT_EQ(ComboItem(IDC_OBS_POINTS, 0), u"○" + item1001.substr(1)) << "1001 checked";
        EXPECT_EQ(testkit::text_of(Ctrl(IDC_OBS_POINTS)), ComboItem(IDC_OBS_POINTS, 1)) << "1002 next";
        ASSERT_NO_FATAL_FAILURE(LeaveProgram());
    });
    tap(item(IDC_PRG_BUTTON1));
    ASSERT_EQ(Frame(), nullptr) << "the program ended";

    ASSERT_NO_FATAL_FAILURE(Reopen(RoverPart()));
    ASSERT_EQ(Work().BaseUseCount(), 1);
    Work().LoadObservations(1);
    ASSERT_EQ(Work().ObservationCount(), 3);
    records::RtkObsRec check;
    ASSERT_EQ(Work().GetObservation(2, &check), 0);
    EXPECT_EQ(check.point, 1001);
    EXPECT_EQ(check.kind, 1) << "検測";
    EXPECT_EQ(check.inPointList, 0);
    for (int i = 0; i < 2; ++i) {
        records::RtkObsRec r;
        ASSERT_EQ(Work().GetObservation(i, &r), 0);
        EXPECT_EQ(r.point, 1001 + i);
        EXPECT_EQ(r.kind, 0);
        EXPECT_EQ(r.antennaHeight, 1.565);
        double x = 0, y = 0, h = 0, lx = 0, ly = 0;
        ASSERT_EQ(gc_GnssToPlane(0, 9, r.latitude, r.longitude, r.height, &x, &y, &h), 0);
        const int at = JZaSearchNo(r.point);
        ASSERT_GE(at, 0);
        ASSERT_EQ(JZaGetXY(at, &lx, &ly), 0);
        EXPECT_NEAR(lx, x, 0.0005 + 1e-9) << "rounded to the millimetre";
        EXPECT_NEAR(ly, y, 0.0005 + 1e-9);
        EXPECT_DOUBLE_EQ(lx * 1000, std::round(lx * 1000));
    }
    EXPECT_GE(JZaSearchNo(1003), 0) << "UNDO keeps the coordinate list";
    Work().FreeLists();
}

// The antenna height changed in the GNSS window's antenna dialog during the observation is the one
// the next point is stored with and reduced by, and the one the antenna page offers next time.
TEST_F(RoverE2E, TheAntennaChangedInTheGnssWindowIsTheOneStored) {
    ASSERT_NO_FATAL_FAILURE(StartOlza(true));
    testkit::on_next_modal([&](HWND) {
        HWND icon = nullptr;
        ASSERT_NO_FATAL_FAILURE(ToObservationScreen(u"ANT", &icon));
        ASSERT_NO_FATAL_FAILURE(RecordHere(icon, 1001));
        HWND antenna = find_control(Frame(), IDC_ANTENNA_ICON);
        ASSERT_NE(antenna, nullptr);
        ASSERT_TRUE(RunUntil([&] { return IsWindowEnabled(antenna) != FALSE; }));
        tap(antenna);
        HWND dialog = testkit::find_window_by_text(u"アンテナ情報");
        ASSERT_NE(dialog, nullptr) << "the antenna dialog is shown";
        EXPECT_EQ(testkit::text_of(GetDlgItem(dialog, IDC_AN_PHASE)), u"1.565");
        SetWindowText(GetDlgItem(dialog, IDC_AN_PHASE), u"1.700");
        testkit::save_screenshot("kinobs_e2e_gnss_antenna");
        tap(GetDlgItem(dialog, IDOK));
        EXPECT_FALSE(IsWindowVisible(dialog));
        ASSERT_NO_FATAL_FAILURE(RecordHere(icon, 1002));
        tap(Ctrl(IDC_OBS_B1));
        ASSERT_TRUE(RunUntil([] { return Ctrl(IDC_MENU_START) != nullptr; }));
        tap(Ctrl(IDC_MENU_START));
        ASSERT_NE(Ctrl(IDC_ANT_HEIGHT), nullptr);
        EXPECT_EQ(testkit::text_of(Ctrl(IDC_ANT_HEIGHT)), u"1.700") << "the antenna page offers it";
        testkit::save_screenshot("kinobs_e2e_antenna_after_gnss_window");
        tap(Ctrl(IDC_PAGE_END));
        ASSERT_TRUE(RunUntil([] { return Ctrl(IDC_MENU_START) != nullptr; }));
        tap(Ctrl(IDC_PAGE_END));
    });
    ASSERT_NO_FATAL_FAILURE(RunAndReopen());
    ASSERT_EQ(Work().ObservationCount(), 2);
    for (const auto& [index, antenna] : {std::pair{0, 1.565}, std::pair{1, 1.7}}) {
        SCOPED_TRACE(index);
        records::RtkObsRec r;
        ASSERT_EQ(Work().GetObservation(index, &r), 0);
        EXPECT_EQ(r.antennaHeight, antenna);
        EXPECT_NEAR(r.height, 65.2 - antenna, 1e-6) << "the mark below the antenna stored";
    }
    Work().FreeLists();
}

// The receiver falls silent while a point averages its epochs: the link's reply timeout ends the
// recording at once and says so, nothing is stored, GPS-REC stays off until the rover fixes again
// after the link is back, and recording then stores the point once.
TEST_F(RoverE2E, ARecordingTheReceiverFallsSilentInIsSaidAndStoredOnceAfter) {
    ASSERT_NO_FATAL_FAILURE(StartOlza(true));
    SetIntJkn(u"SaveEpocFlg", 1);
    SetIntJkn(u"SaveEpoc", 20);
    gnsssim::CollectorResponder& receiver = *m_receiver.sim->responder();
    testkit::on_next_modal([&](HWND) {
        HWND icon = nullptr;
        ASSERT_NO_FATAL_FAILURE(ToObservationScreen(u"SILENT", &icon));
        ASSERT_TRUE(RunUntil([&] { return IsWindowEnabled(icon) != FALSE; }));
        SetWindowText(Ctrl(IDC_OBS_NO), u"1001");
        EXPECT_EQ(TapAnswering(icon), std::vector<std::u16string>{});
        ASSERT_TRUE(RunUntil([&] { return receiver.averaged_epochs() >= 3; })) << "averaging";

        std::u16string told;
        testkit::on_next_modal([&](HWND box) {
            told = testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT));
            testkit::save_screenshot("kinobs_e2e_recording_interrupted");
            tap(GetDlgItem(box, IDC_TMB_OK));
        });
        receiver.fall_silent(true);
        ASSERT_TRUE(RunUntil([&] { return !told.empty(); })) << "the surveyor was told";
        std::erase(told, u'\n');
        EXPECT_EQ(told, u"受信機との通信が途切れたため記録を中止しました。");
        EXPECT_EQ(testkit::text_of(Ctrl(IDC_OBS_NO)), u"1001") << "nothing recorded";
        ASSERT_TRUE(RunUntil([&] { return IsWindowEnabled(icon) == FALSE; }))
            << "no recording while the link is down";

        receiver.fall_silent(false);
        ASSERT_TRUE(RunUntil([&] { return IsWindowEnabled(icon) != FALSE; })) << "fixed again";
        EXPECT_EQ(testkit::text_of(Ctrl(IDC_OBS_NO)), u"1001") << "nothing recorded on its own";
        EXPECT_EQ(TapAnswering(icon), std::vector<std::u16string>{});
        ASSERT_TRUE(RunUntil([&] { return testkit::text_of(Ctrl(IDC_OBS_NO)) == u"1002"; }))
            << "1001 recorded";
        ASSERT_TRUE(Settled());
        ASSERT_TRUE(Settled());
        EXPECT_EQ(testkit::text_of(Ctrl(IDC_OBS_NO)), u"1002") << "and only once";
        ASSERT_NO_FATAL_FAILURE(LeaveProgram());
    });
    ASSERT_NO_FATAL_FAILURE(RunAndReopen());
    ASSERT_EQ(Work().ObservationCount(), 1);
    records::RtkObsRec r;
    ASSERT_EQ(Work().GetObservation(0, &r), 0);
    EXPECT_EQ(r.point, 1001);
    Work().FreeLists();
}

// The initialisation check as a surveyor runs it (the settings screen's "初期化チェック" on): once
// the rover fixes, GPS-REC on 1001 records the first of the pair, which only beeps and restarts the
// rover; the fix after the restart arms the second, which is compared with the first and stored.
// The number then moves on, and a pair cannot be undone.
TEST_F(RoverE2E, InitialisationCheckPair) {
    ASSERT_NO_FATAL_FAILURE(StartOlza(true));
    UseCheckFunction(u"InitChkFlg");
    testkit::on_next_modal([&](HWND) {
        HWND icon = nullptr;
        ASSERT_NO_FATAL_FAILURE(ToObservationScreen(u"CHK", &icon));
        std::vector<std::u16string> titles;
        ASSERT_NO_FATAL_FAILURE(RecordCheckPair(icon, 1001, [&](HWND dialog) {
            titles.push_back(testkit::text_of(dialog));
            testkit::save_screenshot(titles.size() == 1 ? "kinobs_e2e_init_check_first"
                                                        : "kinobs_e2e_init_check_second");
            if (titles.size() == 2) {
                HWND list = find_control(dialog, IDC_DIFF_LIST);
                for (int row : {1, 2, 3})
                    titles.push_back(formkit::screen_test::cell(list, row, 2));
            }
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        }));
        EXPECT_EQ(titles, (std::vector<std::u16string>{u"初期化チェック(１回目)", u"初期化１回目との較差",
                                                       u"OK", u"OK", u"OK"}));
        EXPECT_FALSE(IsWindowEnabled(Ctrl(IDC_OBS_UNDO))) << "a pair is not undone";
        EXPECT_FALSE(IsWindowVisible(Ctrl(IDC_OBS_CHECK_STEP))) << "the pair is complete";
        ASSERT_NO_FATAL_FAILURE(LeaveProgram());
    });
    ASSERT_NO_FATAL_FAILURE(RunAndReopen());
    ASSERT_EQ(Work().ObservationCount(), 2);
    for (int i = 0; i < 2; ++i) {
        records::RtkObsRec r;
        ASSERT_EQ(Work().GetObservation(i, &r), 0);
        EXPECT_EQ(r.point, 1001);
        EXPECT_EQ(r.kind, 0);
        EXPECT_EQ(r.checkStage, i + 1);
        EXPECT_EQ(r.secondOfPair, i);
    }
    EXPECT_GE(JZaSearchNo(1001), 0) << "the second of the pair goes into the coordinate list";
    Work().FreeLists();
}

// The survey line and the guidance as a surveyor walks them: 1001, 1002 100 m north of it and
// 1003 recorded on the way; the line 1001→1002 with 0.1 m each side shows the rover's distance
// from it and along it, with the system beep outside the width and the tracking sound inside;
// guidance to 1003 switches the line off, leads the rover there and says "ＯＫ" on the point.
TEST_F(RoverE2E, SurveyLineAndGuidanceAsTheRoverWalks) {
    ASSERT_NO_FATAL_FAILURE(StartOlza(true));
    testkit::on_next_modal([&](HWND) {
        HWND icon = nullptr;
        ASSERT_NO_FATAL_FAILURE(ToObservationScreen(u"LINE", &icon));
        ASSERT_NO_FATAL_FAILURE(RecordHere(icon, 1001));
        WalkTo(100, 0);
        ASSERT_NO_FATAL_FAILURE(RecordHere(icon, 1002));
        WalkTo(40, 30);
        ASSERT_NO_FATAL_FAILURE(RecordHere(icon, 1003));
        // The stored (rounded) points the screen works from.
        std::array<std::pair<double, double>, 3> at{};
        for (int i = 0; i < 3; ++i) {
            const int index = JZaSearchNo(1001 + i);
            ASSERT_GE(index, 0) << 1001 + i;
            ASSERT_EQ(JZaGetXY(index, &at[i].first, &at[i].second), 0);
        }
        // Where the rover stood in the simulator's world, to the millimetre of rounding.
        EXPECT_NEAR(at[1].first - at[0].first, 100, 0.001);
        EXPECT_NEAR(at[1].second - at[0].second, 0, 0.001);
        EXPECT_NEAR(at[2].first - at[0].first, 40, 0.001);
        EXPECT_NEAR(at[2].second - at[0].second, 30, 0.001);

        tap(Ctrl(IDC_OBS_PAGE));
        tap(Ctrl(IDC_OBS_B5)); // 測線設定
        HWND line = DialogWith({IDC_LINE_ON, IDC_LINE_LEFT, IDC_LINE_RIGHT});
        ASSERT_NE(line, nullptr) << "the survey-line screen is shown";
        CheckDlgButton(line, IDC_LINE_ON, BST_CHECKED);
        SetWindowText(GetDlgItem(line, IDC_LINE_START_NO), u"1001");
        SetWindowText(GetDlgItem(line, IDC_LINE_END_NO), u"1002");
        SetWindowText(GetDlgItem(line, IDC_LINE_LEFT), u"0.1");
        SetWindowText(GetDlgItem(line, IDC_LINE_RIGHT), u"0.1");
        testkit::pump();
        testkit::save_screenshot("kinobs_e2e_survey_line");
        EXPECT_EQ(TapAnswering(GetDlgItem(line, IDOK)), std::vector<std::u16string>{});
        EXPECT_FALSE(IsWindowVisible(line));
        EXPECT_EQ(testkit::text_of(Ctrl(IDC_OBS_DIST1_LABEL)), u"測線からの距離");
        EXPECT_EQ(testkit::text_of(Ctrl(IDC_OBS_DIST2_LABEL)), u"始点からの距離");

        // 10 m along the line, 0.15 m left of it, then 0.05 m: the line runs from the stored
        // 1001 to the stored 1002 (north within the millimetre of rounding).
        const double length = std::hypot(at[1].first - at[0].first, at[1].second - at[0].second);
        const double ux = (at[1].first - at[0].first) / length, uy = (at[1].second - at[0].second) / length;
        // Left of the direction (ux, uy), X north and Y east, is (uy, -ux).
        auto onLine = [&](double left) {
            WalkToPlane(at[0].first + 10 * ux + left * uy, at[0].second + 10 * uy - left * ux);
        };
        sound_log_clear();
        onLine(0.15);
        ASSERT_TRUE(RunUntil([&] { return testkit::text_of(Ctrl(IDC_OBS_DIST1)) == u"-0.150"; }))
            << to_utf8(testkit::text_of(Ctrl(IDC_OBS_DIST1)));
        EXPECT_EQ(testkit::text_of(Ctrl(IDC_OBS_DIST2)), u"10.000");
        ASSERT_FALSE(sound_log().empty());
        EXPECT_EQ(sound_log().back().kind, SoundEvent::Kind::MessageBeep) << "outside the width";
        onLine(0.05);
        ASSERT_TRUE(RunUntil([&] { return testkit::text_of(Ctrl(IDC_OBS_DIST1)) == u"-0.050"; }));
        ASSERT_TRUE(Settled());
        EXPECT_EQ(sound_log().back().kind, SoundEvent::Kind::NumberedBeep) << "inside: the tracking sound";
        testkit::save_screenshot("kinobs_e2e_on_the_line");

        // 測点誘導 (page 1) asks to switch the line off; guidance to 1003.
        tap(Ctrl(IDC_OBS_PAGE));
        EXPECT_EQ(TapAnswering(Ctrl(IDC_OBS_B5), {IDYES}),
                  std::vector<std::u16string>{u"測線機能をOFFにします。\nよろしいですか？"});
        HWND guide = DialogWith({IDC_GUIDE_WORD, IDC_GUIDE_REST, IDC_GUIDE_X});
        ASSERT_NE(guide, nullptr) << "the guidance screen is shown";
        EXPECT_EQ(testkit::text_of(Ctrl(IDC_OBS_DIST1_LABEL)), u"基準局点間距離") << "the line is off";
        SetWindowText(GetDlgItem(guide, IDC_GUIDE_NO), u"1003");
        SendMessage(GetDlgItem(guide, IDC_GUIDE_NO), WM_KILLFOCUS, 0, 0);
        EXPECT_EQ(testkit::text_of(GetDlgItem(guide, IDC_GUIDE_X)), format(u"%.3f", at[2].first));
        EXPECT_EQ(testkit::text_of(GetDlgItem(guide, IDC_GUIDE_Y)), format(u"%.3f", at[2].second));
        EXPECT_EQ(TapAnswering(GetDlgItem(guide, IDOK)), std::vector<std::u16string>{});
        EXPECT_EQ(testkit::text_of(GetDlgItem(guide, IDOK)), u"誘導完了");
        // 3 m south and 4 m east of 1003: 5 m to go north-west.
        WalkToPlane(at[2].first - 3, at[2].second + 4);
        ASSERT_TRUE(RunUntil([&] {
            return testkit::text_of(GetDlgItem(guide, IDC_GUIDE_REST)) == u"5.000m";
        })) << to_utf8(testkit::text_of(GetDlgItem(guide, IDC_GUIDE_REST)));
        EXPECT_EQ(testkit::text_of(GetDlgItem(guide, IDC_GUIDE_WORD)), u"北西");
        EXPECT_EQ(testkit::text_of(Ctrl(IDC_OBS_DIST1)), u"-3.000");
        EXPECT_EQ(testkit::text_of(Ctrl(IDC_OBS_DIST2)), u"4.000");
        testkit::save_screenshot("kinobs_e2e_guidance");
        // On the point.
        WalkToPlane(at[2].first, at[2].second);
        ASSERT_TRUE(RunUntil([&] { return testkit::text_of(GetDlgItem(guide, IDC_GUIDE_WORD)) == u"ＯＫ"; }))
            << to_utf8(testkit::text_of(GetDlgItem(guide, IDC_GUIDE_WORD))) << " "
            << to_utf8(testkit::text_of(GetDlgItem(guide, IDC_GUIDE_DX))) << " "
            << to_utf8(testkit::text_of(GetDlgItem(guide, IDC_GUIDE_DY)));
        EXPECT_EQ(testkit::text_of(GetDlgItem(guide, IDC_GUIDE_REST)), u"0.000m");
        testkit::save_screenshot("kinobs_e2e_guidance_there");
        tap(GetDlgItem(guide, IDOK));
        EXPECT_EQ(testkit::text_of(GetDlgItem(guide, IDOK)), u"誘導開始");
        tap(GetDlgItem(guide, IDCANCEL));
        EXPECT_FALSE(IsWindowVisible(guide));
        ASSERT_NO_FATAL_FAILURE(LeaveProgram());
    });
    tap(item(IDC_PRG_BUTTON1));
    ASSERT_EQ(Frame(), nullptr) << "the program ended";
}

// A new VRS work record with 準同時 baselines on a registered base: the outbound baseline
// 1001 → 1002 (50 m east of it), 1001 refused as its end ("始点と同一点Noです。"), then the
// return run from 1002 back to 1001; the store holds the quasi-simultaneous run, the four
// observations with their starts and the one outbound baseline, 50 m long in the world.
TEST_F(RoverE2E, QuasiSimultaneousBaselinesInANewRecord) {
    ASSERT_NO_FATAL_FAILURE(StartVrsOlza());
    testkit::on_next_modal([&](HWND) {
        ASSERT_TRUE(RunUntil([] { return IsWindowEnabled(Ctrl(IDC_MENU_START)) != FALSE; }))
            << "the receiver never came up";
        ASSERT_TRUE(IsWindowVisible(Ctrl(IDC_MENU_METHOD)));
        Select(IDC_MENU_METHOD, 1); // 準同時
        Select(IDC_MENU_BASE, 1);   // 既知点に設置
        HWND icon = nullptr;
        ASSERT_NO_FATAL_FAILURE(ToObservationScreen(u"QS", &icon));
        EXPECT_EQ(testkit::text_of(Ctrl(IDC_OBS_START_END)), u"始点観測");
        EXPECT_EQ(ComboItem(IDC_OBS_TYPE, 0), u"往路(→)");
        auto startEnd = [&] { return testkit::text_of(Ctrl(IDC_OBS_START_END)); };

        ASSERT_NO_FATAL_FAILURE(RecordHere(icon, 1001));
        EXPECT_EQ(startEnd(), u"終点観測");
        WalkTo(0, 50);
        ASSERT_TRUE(Settled());
        SetWindowText(Ctrl(IDC_OBS_NO), u"1001");
        EXPECT_EQ(TapAnswering(icon), std::vector<std::u16string>{u"始点と同一点Noです。"});
        SetWindowText(Ctrl(IDC_OBS_NO), u"1002");
        EXPECT_EQ(TapAnswering(icon), std::vector<std::u16string>{});
        ASSERT_TRUE(RunUntil([&] { return startEnd() == u"始点観測"; })) << "the end was not recorded";
        EXPECT_EQ(testkit::text_of(Ctrl(IDC_OBS_NO)), u"1002") << "the end starts the next baseline";

        // The return run, from the end back to the start.
        Select(IDC_OBS_TYPE, 1);
        ASSERT_EQ(SendMessage(Ctrl(IDC_OBS_POINTS), CB_GETCOUNT, 0, 0), 1);
        EXPECT_EQ(ComboItem(IDC_OBS_POINTS, 0), u"　 1002: → 1001: ");
        ASSERT_TRUE(RunUntil([&] { return IsWindowEnabled(icon) != FALSE; }));
        EXPECT_EQ(TapAnswering(icon), std::vector<std::u16string>{});
        ASSERT_TRUE(RunUntil([&] { return startEnd() == u"終点観測"; }))
            << "the return start was not recorded";
        WalkTo(0, 0);
        ASSERT_TRUE(Settled());
        ASSERT_TRUE(RunUntil([&] { return IsWindowEnabled(icon) != FALSE; }));
        EXPECT_EQ(TapAnswering(icon), std::vector<std::u16string>{});
        ASSERT_TRUE(RunUntil([&] { return ComboItem(IDC_OBS_POINTS, 0) == u"○ 1002: → 1001: "; }))
            << "the return run was not recorded";
        testkit::save_screenshot("kinobs_e2e_baselines");
        ASSERT_NO_FATAL_FAILURE(LeaveProgram());
    });
    tap(item(IDC_PRG_BUTTON1));
    ASSERT_EQ(Frame(), nullptr) << "the program ended";

    ASSERT_NO_FATAL_FAILURE(Reopen(RoverPart(kProgramVrs), kProgramVrs));
    ASSERT_EQ(Work().SessionCount(), 1);
    records::ObsRunRec run;
    ASSERT_EQ(Work().GetSession(0, &run), 0);
    EXPECT_EQ(run.method, 3) << "quasi-simultaneous";
    EXPECT_EQ(run.baseNumber, 1);
    Work().LoadObservations(1);
    ASSERT_EQ(Work().ObservationCount(), 4);
    const int32_t points[] = {1001, 1002, 1002, 1001};
    const int kinds[] = {0, 0, 1, 1};
    const int starts[] = {1, 0, 1, 0};
    std::array<std::pair<double, double>, 4> at{};
    for (int i = 0; i < 4; ++i) {
        records::RtkObsRec r;
        ASSERT_EQ(Work().GetObservation(i, &r), 0);
        EXPECT_EQ(r.point, points[i]) << i;
        EXPECT_EQ(r.kind, kinds[i]) << i;
        EXPECT_EQ(r.baselineStart, starts[i]) << i;
        double h = 0;
        ASSERT_EQ(gc_GnssToPlane(0, 9, r.latitude, r.longitude, r.height, &at[i].first, &at[i].second, &h),
                  0);
    }
    EXPECT_NEAR(at[1].second - at[0].second, 50, 0.001) << "1002 stood 50 m east";
    EXPECT_NEAR(at[1].first - at[0].first, 0, 0.001);
    EXPECT_NEAR(at[2].second - at[3].second, 50, 0.001);
    Work().RebuildBaselines();
    EXPECT_EQ(Work().Lines().OutboundCount(), 1);
    EXPECT_FALSE(Work().Lines().Pending());
    Work().FreeLists();
}

// The 500th observation as a surveyor meets it: a work record of 499 (1001 recorded through the
// program, the rest put in the store beside it) continued the same day; GPS-REC on 1002 stores
// the 500th, says so and ends the observation screen; back on it, the next GPS-REC is refused
// and ends it again. The store holds 500 and the last is 1002 where the rover stands.
TEST_F(RoverE2E, TheFiveHundredthObservationEndsTheScreen) {
    ASSERT_NO_FATAL_FAILURE(StartOlza(true));
    ASSERT_NO_FATAL_FAILURE(RecordAndReopen(u"MAX", {{0.0, 0.0}}));
    ASSERT_EQ(Work().ObservationCount(), 1);
    records::RtkObsRec first;
    ASSERT_EQ(Work().GetObservation(0, &first), 0);
    for (int i = 0; i < 498; ++i) {
        records::RtkObsRec r = first;
        r.point = 2000 + i;
        ASSERT_EQ(Work().AddObservation(r), 0);
    }
    ASSERT_EQ(Work().ObservationCount(), 499);
    Work().FreeLists();

    std::vector<std::u16string> said;
    int boxes = 0;
    auto answer = [&](HWND box) {
        said.push_back(testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT)));
        testkit::save_screenshot(++boxes == 1 ? "kinobs_e2e_limit_reached" : "kinobs_e2e_limit_refused");
        tap(GetDlgItem(box, IDC_TMB_OK));
        formkit::screen_test::end_if_open(box);
    };
    testkit::on_next_modal([&](HWND) {
        ASSERT_NO_FATAL_FAILURE(ToBasePage(0));
        EXPECT_EQ(TapAnswering(Ctrl(IDC_PAGE_NEXT), {IDYES}),
                  std::vector<std::u16string>{u"直前の観測作業を引き継ぎますか？"});
        HWND icon = find_control(Frame(), IDC_RECORDING_ICON);
        ASSERT_TRUE(Settled());
        ASSERT_TRUE(RunUntil([&] { return IsWindowEnabled(icon) != FALSE; }));
        SetWindowText(Ctrl(IDC_OBS_NO), u"1002");
        ASSERT_TRUE(RecordAnswering(icon, answer, [] { return Ctrl(IDC_MENU_START) != nullptr; }))
            << "the 500th did not end the screen";
        EXPECT_EQ(said, std::vector<std::u16string>{u"制限登録点数まで登録しました。\n観測を終了します。"});
        // Once more to the screen: the next request is refused and ends it.
        ASSERT_NO_FATAL_FAILURE(ToBasePage(0));
        EXPECT_EQ(TapAnswering(Ctrl(IDC_PAGE_NEXT), {IDYES}),
                  std::vector<std::u16string>{u"直前の観測作業を引き継ぎますか？"});
        ASSERT_NE(Ctrl(IDC_OBS_NO), nullptr) << "on the observation screen";
        ASSERT_TRUE(RunUntil([&] { return IsWindowEnabled(icon) != FALSE; }));
        SetWindowText(Ctrl(IDC_OBS_NO), u"1003");
        said.clear();
        testkit::on_next_modal(answer);
        tap(icon);
        testkit::pump();
        testkit::forget_pending_answers();
        ASSERT_EQ(said.size(), 1u);
        std::erase(said[0], u'\n'); // the box wraps the long line
        EXPECT_EQ(said[0], u"制限登録点数を超えるため登録できません。");
        ASSERT_TRUE(RunUntil([] { return Ctrl(IDC_MENU_START) != nullptr; }))
            << "the refusal ended the screen";
        testkit::save_screenshot("kinobs_e2e_limit_menu");
        tap(Ctrl(IDC_PAGE_END));
    });
    ASSERT_NO_FATAL_FAILURE(ContinueFromWorkRecords(u"MAX"));
    ASSERT_EQ(Frame(), nullptr) << "the program ended";

    ASSERT_NO_FATAL_FAILURE(Reopen(RoverPart()));
    Work().LoadObservations(1);
    ASSERT_EQ(Work().ObservationCount(), 500);
    records::RtkObsRec last;
    ASSERT_EQ(Work().GetObservation(499, &last), 0);
    EXPECT_EQ(last.point, 1002);
    EXPECT_NEAR(last.latitude, 36.103, 1e-9) << "where the rover stands";
    EXPECT_NEAR(last.longitude, 140.087, 1e-9);
    EXPECT_LT(JZaSearchNo(1003), 0) << "the refused point stored nowhere";
    Work().FreeLists();
}

// The writer half of the next test, run in a process of its own on the device root it is given.
TEST_F(RoverE2E, CHILD_WriterKilledAfterSessionOne) {
    const std::string shared = shell::test::shared_root_for_writer("OLZA_KINOBS_SHARED_ROOT", outside());
    ASSERT_FALSE(shared.empty());
    set_device_root(shared);
    ASSERT_NO_FATAL_FAILURE(StartOlza(true));
    testkit::on_next_modal([&](HWND) {
        ASSERT_NO_FATAL_FAILURE(ToBasePage(0, u"KILL"));
        EXPECT_EQ(TapAnswering(Ctrl(IDC_PAGE_NEXT)), std::vector<std::u16string>{});
        std::printf("session stored\n");
        std::fflush(stdout);
        RunUntil([] { return false; });
        ::pause();
    });
    tap(item(IDC_PRG_BUTTON1));
}

// The writer half above run in its own process and killed once session 1 is stored.
void KilledAfterSessionOne(const std::filesystem::path& root, const std::filesystem::path& outside) {
    const std::string said =
        shell::test::run_killed_writer("OLZA_KINOBS_SHARED_ROOT", root, outside,
                                       "RoverE2E.CHILD_WriterKilledAfterSessionOne", "session stored\n");
    ASSERT_NE(said.find("session stored\n"), std::string::npos) << said;
}

TEST_F(RoverE2E, KilledAfterSessionOneTheWorkRecordContinues) {
    ASSERT_NO_FATAL_FAILURE(KilledAfterSessionOne(root(), outside()));
    ASSERT_NO_FATAL_FAILURE(StartOlza(false));
    ASSERT_NO_FATAL_FAILURE(Reopen(RoverPart()));
    EXPECT_EQ(Work().BaseUseCount(), 1);
    EXPECT_EQ(Work().SessionCount(), 1);
    EXPECT_EQ(Work().LastId(), 1);
    Work().FreeLists();
    EXPECT_EQ(SafetyCopies(), (std::vector<std::pair<int, int32_t>>{{0, 1}, {1, 1}}));

    // Continued from the work-record tab: the same base that day offers to continue session 1.
    select_tab(1);
    HWND records = item(IDC_DAT_RECORDS);
    int rover = -1;
    for (int i = 0; i < SendMessage(records, LVM_GETITEMCOUNT, 0, 0); ++i)
        if (formkit::screen_test::cell(records, i, 1) == u"KILL")
            rover = i;
    ASSERT_GE(rover, 0) << "the two bases and the rover's work record are listed";
    testkit::save_screenshot("kinobs_e2e_work_records_after_kill");
    LVITEM row{};
    row.stateMask = row.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(records, LVM_SETITEMSTATE, static_cast<WPARAM>(rover), reinterpret_cast<LPARAM>(&row));
    testkit::on_next_modal([&](HWND) {
        EXPECT_EQ(testkit::text_of(Ctrl(IDC_MENU_NAME)), u"KILL");
        ASSERT_NO_FATAL_FAILURE(ToBasePage(0));
        EXPECT_EQ(TapAnswering(Ctrl(IDC_PAGE_NEXT), {IDYES}),
                  std::vector<std::u16string>{u"直前の観測作業を引き継ぎますか？"});
        testkit::save_screenshot("kinobs_e2e_after_restart");
        ASSERT_NO_FATAL_FAILURE(LeaveProgram());
    });
    tap(item(IDC_DAT_CORRECT));
    ASSERT_EQ(Frame(), nullptr) << "the program ended";
    ASSERT_NO_FATAL_FAILURE(Reopen(RoverPart()));
    EXPECT_EQ(Work().SessionCount(), 1) << "continuing adds nothing";
    Work().FreeLists();
}

// Killed after session 1, the rover started again from the menu as a new run: it goes on in the
// day's work record ("KILL", its session offered to continue) instead of opening a second one.
TEST_F(RoverE2E, KilledAfterSessionOneARestartFromTheMenuGoesOnInTheDaysRecord) {
    ASSERT_NO_FATAL_FAILURE(KilledAfterSessionOne(root(), outside()));
    ASSERT_NO_FATAL_FAILURE(StartOlza(false));
    const int part = RoverPart();
    ASSERT_GT(part, 0);
    testkit::on_next_modal([&](HWND) {
        ASSERT_TRUE(RunUntil([] { return IsWindowEnabled(Ctrl(IDC_MENU_START)) != FALSE; }));
        EXPECT_EQ(testkit::text_of(Ctrl(IDC_MENU_NAME)), u"KILL") << "the day's work record";
        testkit::save_screenshot("kinobs_e2e_restarted_menu");
        ASSERT_NO_FATAL_FAILURE(ToBasePage(0));
        EXPECT_EQ(TapAnswering(Ctrl(IDC_PAGE_NEXT), {IDYES}),
                  std::vector<std::u16string>{u"直前の観測作業を引き継ぎますか？"});
        ASSERT_NO_FATAL_FAILURE(LeaveProgram());
    });
    tap(item(IDC_PRG_BUTTON1));
    ASSERT_EQ(Frame(), nullptr) << "the program ended";
    EXPECT_EQ(test::WorkRecordsOf(kProgramRtk), std::vector<int>{part}) << "no second work record";
    ASSERT_NO_FATAL_FAILURE(Reopen(part));
    EXPECT_EQ(Work().SessionCount(), 1) << "continuing adds nothing";
    Work().FreeLists();
}

// VRS観測 over a network caster as a surveyor runs it: the receiver's corrections come from RTKLIB
// str2str serving the GMSD7 recording as an NTRIP caster on loopback (its own network
// namespace; CTest runs this suite under `unshare -rn`, elsewhere it skips). 通話接続 on the
// menu connects to the recording streamed live, the rover fixes once 10 good frames arrived, and
// the network's virtual base (311) is registered as 1001 with 座標領域へも登録: a base part of
// VRS基準局設置, its use, a run on it and its coordinate-list point; GPS-REC then records on it.
TEST_F(RoverNtripE2E, VirtualBaseOverTheCasterRegisteredAndRecordedOn) {
    gnsssim::CollectorScenario network;
    network.fix_after_frames = 10;
    ASSERT_NO_FATAL_FAILURE(Serve(network));
    write_host(root() / "Disk/olzadata/olza.ini", "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=330\r\n");
    write_host(root() / "Disk/olzadata/castlink.conf", "LAN\r\n");
    ASSERT_TRUE(start());
    SetIntJkn(u"ZahyoKei", 9);
    SetIntJkn(u"DisplayMode", 1);
    SetGpsPortJkn(2, u"", 0);
    SetGpsRadio(1, 3); // corrections from a caster
    SetVrsServer(1);
    SetVrsService(0);
    ASSERT_EQ(GpsCommNtripSetParam(u"LAN", u"127.0.0.1", castlink::test::kCasterPort, u"rover", u"secret", 1,
                                   1, u"GMSD7"),
              0);
    HWND icon = nullptr;
    testkit::on_next_modal([&](HWND) {
        ASSERT_TRUE(RunUntil([] { return IsWindowEnabled(Ctrl(IDC_MENU_START)) != FALSE; }))
            << "the receiver never came up";
        // 通話接続: the question, then the caster's wait dialog with its closing box.
        EXPECT_EQ(
            CasterJob(Ctrl(IDC_MENU_CONNECT)),
            (std::vector<std::u16string>{u"配信サーバーに接続します。", u"配信サーバーに接続しました。"}));

        // 仮想基準点算出: from the antenna page straight to the observation screen.
        Select(IDC_MENU_BASE, 0);
        tap(Ctrl(IDC_MENU_START));
        ASSERT_NE(Ctrl(IDC_ANT_HEIGHT), nullptr);
        SetWindowText(Ctrl(IDC_ANT_HEIGHT), u"1.565");
        tap(Ctrl(IDC_PAGE_NEXT));
        ASSERT_NE(Ctrl(IDC_OBS_TYPE), nullptr) << "on the observation screen";
        icon = find_control(Frame(), IDC_RECORDING_ICON);
        ASSERT_NE(icon, nullptr);

        // The fix brings the network's base (311): registered as 1001 with its coordinates.
        bool asked = false;
        testkit::on_next_modal([&](HWND dialog) {
            asked = true;
            EXPECT_EQ(testkit::text_of(dialog), u"仮想基準点");
            SetWindowText(find_control(dialog, IDC_VRP_NO), u"1001");
            SendMessage(find_control(dialog, IDC_VRP_NO), WM_KILLFOCUS, 0, 0);
            SetWindowText(find_control(dialog, IDC_VRP_NAME), u"VRS1");
            SendMessage(find_control(dialog, IDC_VRP_SAVE_POINT), BM_SETCHECK, BST_CHECKED, 0);
            testkit::pump();
            testkit::save_screenshot("kinobs_e2e_ntrip_virtual_base");
            tap(find_control(dialog, IDOK));
        });
        // (The program's state lives in its library: the screen tells.)
        ASSERT_TRUE(RunUntil([&] { return testkit::text_of(Ctrl(IDC_OBS_BASE)) == u"1001：VRS1"; }))
            << "no virtual base: " << m_receiver.sim->responder()->good_correction_frames()
            << " good frames, asked " << asked;
        testkit::forget_pending_answers();

        // The corrections fix the rover: GPS-REC on the virtual base.
        ASSERT_TRUE(RunUntil([&] { return IsWindowEnabled(icon) != FALSE; }))
            << m_receiver.sim->responder()->good_correction_frames() << " good frames";
        EXPECT_EQ(m_receiver.sim->responder()->bad_correction_frames(), 0);
        EXPECT_GE(m_receiver.sim->responder()->good_correction_frames(), 10);
        ASSERT_NO_FATAL_FAILURE(RecordHere(icon, 1));
        testkit::save_screenshot("kinobs_e2e_ntrip_recorded");

        // Back on the menu, 通話切断 (its question and wait dialog answered), and the end.
        tap(Ctrl(IDC_OBS_B1));
        ASSERT_TRUE(RunUntil([] { return Ctrl(IDC_MENU_START) != nullptr; }));
        EXPECT_EQ(CasterJob(Ctrl(IDC_MENU_DISCONNECT)),
                  (std::vector<std::u16string>{u"モデムを切断します。", u"正常に切断完了しました。"}));
        EXPECT_EQ(TapAnswering(Ctrl(IDC_PAGE_END)), std::vector<std::u16string>{})
            << "no call left to ask about";
    });
    tap(item(IDC_PRG_BUTTON1));
    ASSERT_EQ(Frame(), nullptr) << "the program ended";

    // The store: the virtual base as a part of VRS基準局設置 "1001:VRS1", one use,
    // one run on it holding point 1, and 1001 in the coordinate list.
    ASSERT_NO_FATAL_FAILURE(Reopen(RoverPart(kProgramVrs), kProgramVrs));
    EXPECT_EQ(Work().BaseUseCount(), 1);
    ASSERT_EQ(Work().SessionCount(), 1);
    records::ObsRunRec run;
    ASSERT_EQ(Work().GetSession(0, &run), 0);
    EXPECT_EQ(run.baseNumber, 1001);
    const int basePart = RoverPart(kVrsBaseProgram);
    ASSERT_GT(basePart, 0) << "a part of VRS基準局設置";
    WCHAR name[260] = {}, title[260] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(basePart, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"1001:VRS1");
    Work().LoadObservations(1001);
    ASSERT_EQ(Work().ObservationCount(), 1);
    records::RtkObsRec r;
    ASSERT_EQ(Work().GetObservation(0, &r), 0);
    EXPECT_EQ(r.point, 1);
    EXPECT_GE(JZaSearchNo(1001), 0) << "座標領域へも登録";
    Work().FreeLists();
}

} // namespace
} // namespace olza::kinobs
