// RTK観測 in guided mode as a surveyor runs it in the main program, with the real GNSS link and
// the simulated receiver whose radio port has a modem behind it. On a fresh device the first page
// cannot be left without a registered base. With the bases registered: the settings check,
// 設定変更 through the environment wizard to the geoid correction (GSIGEO2011, when the shared data
// is there) and a phone (its standard line), the antenna, four
// satellites refused and five taken, the 600 m base asked about and refused, the 120 m base
// taken, the call dialled on the simulator's modem, three points recorded with the GNSS window's
// button as the rover walks (the fix lost and found again after the first, the third after
// midnight), the point list, the call cut and the end.
// The store then holds the day's run and the next day's with the three observations, and their
// points in the coordinate list.

#include "programs/kinobs/obs_rules.h"
#include "programs/kinobs/tests/e2e/rover_e2e.h"

#include "programs/gnss-common/point_helpers.h"
#include "programs/gnss-common/tests/world_geoid.h"

#include "platform/kernel/clock.h"
#include "platform/kernel/time.h"

#include <cstdio>
#include <tuple>

namespace olza::kinobs {
namespace {

using testkit::find_control;
using testkit::tap;

using e2e::RoverNtripE2E;

class GuidedE2E : public e2e::RoverE2E {
protected:
    // olza with the rover in guided mode and its corrections by phone through the receiver's modem.
    void StartGuided(bool bases) {
        ASSERT_NO_FATAL_FAILURE(StartOlza(bases));
        SetIntJkn(u"DisplayMode", 0);
        JtelInit();
        JtelAdd(u"基地局", u"0298001234", 2);
        JtelSave();
        SetModemJkn(u"ATZ", u"ATDT", u"CONNECT", u"+++", u"ATH", 5, 0);
        m_geoid = gnsscommon::test::InstallWorldGeoid(root() / "Disk" / "olzadata");
        if (!m_geoid)
            std::fprintf(stderr,
                         "GSIGEO2011 grid not found beside the checkout (../shared/data/geoid) nor in "
                         "OLZA_SHARED_DATA: the run keeps geoid correction off\n");
    }
    bool m_geoid = false;
    static std::u16string Text(int id) { return testkit::text_of(Ctrl(id)); }
    static bool Enabled(int id) { return IsWindowEnabled(Ctrl(id)) != FALSE; }
    // A list-view cell of the page.
    static std::u16string Cell(int id, int row, int column) {
        return formkit::screen_test::cell(Ctrl(id), row, column);
    }
    // The link's phone job: its question answered Yes and its closing box noted.
    std::vector<std::u16string> PhoneJob(int button) {
        auto seen = std::make_shared<std::vector<std::u16string>>();
        gnsscommon::test::AnswerBoxes(seen, {IDYES}, 2, true);
        tap(Ctrl(button));
        const bool done = RunUntil([&] { return seen->size() == 2; });
        testkit::forget_pending_answers();
        EXPECT_TRUE(done) << "the phone job never ended";
        return *seen;
    }
    // GPS-REC on `point` where the rover stands; the number edit moves on when it is stored.
    void RecordOn(HWND icon, int point) {
        ASSERT_TRUE(Settled());
        ASSERT_TRUE(RunUntil([&] { return IsWindowEnabled(icon) != FALSE; }));
        SetWindowText(Ctrl(IDC_WIZ_NO), format(u"%d", point).c_str());
        EXPECT_EQ(TapAnswering(icon), std::vector<std::u16string>{}) << point;
        const std::u16string next = format(u"%d", point + 1);
        ASSERT_TRUE(RunUntil([&] { return Text(IDC_WIZ_NO) == next; })) << "point " << point << " not stored";
    }
};

TEST_F(GuidedE2E, FromPreparationToHangUp) {
    // A fresh device: no base registered, so the first page only ends.
    ASSERT_NO_FATAL_FAILURE(StartGuided(false));
    testkit::on_next_modal([&](HWND) {
        ASSERT_NE(Ctrl(IDC_WIZ_PREP_TEXT), nullptr) << "the first page";
        EXPECT_FALSE(Enabled(IDC_PAGE_NEXT));
        testkit::save_screenshot("kinobs_e2e_guided_no_base");
        tap(Ctrl(IDC_PAGE_END));
    });
    tap(item(IDC_PRG_BUTTON1));
    ASSERT_EQ(Frame(), nullptr) << "中止 ended the program";

    // Bases set up with the geoid correction the run uses.
    const double baseGeoid = m_geoid ? 40.0 : records::kNoGeoid;
    ASSERT_NO_FATAL_FAILURE(AddRtkBase(1, u"近い基準点", 120.0, 0.0, kRtkBaseProgram, baseGeoid));
    ASSERT_NO_FATAL_FAILURE(AddRtkBase(2, u"遠い基準点", 0.0, 600.0, kRtkBaseProgram, baseGeoid));
    std::vector<std::pair<double, double>> walked;
    testkit::on_next_modal([&](HWND) {
        ASSERT_TRUE(Enabled(IDC_PAGE_NEXT)) << "a base is registered";
        tap(Ctrl(IDC_PAGE_NEXT));

        // The settings check waits for the receiver, then 設定変更: a phone on its standard line.
        ASSERT_NE(Ctrl(IDC_WIZ_SUMMARY), nullptr);
        ASSERT_TRUE(RunUntil([] { return IsWindowEnabled(Ctrl(IDC_PAGE_NEXT)) != FALSE; }))
            << "the receiver never came up";
        EXPECT_EQ(Cell(IDC_WIZ_SUMMARY, 3, 1), u"その他無線機");
        tap(Ctrl(IDC_WIZ_CHANGE));
        ASSERT_NE(Ctrl(IDC_ENV_WORLD), nullptr) << "the environment wizard's datum step";
        tap(Ctrl(IDC_PAGE_NEXT));
        EXPECT_EQ(Text(IDC_ENV_LIST), u"　９系");
        tap(Ctrl(IDC_PAGE_NEXT));
        ASSERT_NE(Ctrl(IDC_ENV_GEOID_ON), nullptr) << "the geoid step";
        if (m_geoid)
            tap(Ctrl(IDC_ENV_GEOID_ON));
        tap(Ctrl(IDC_PAGE_NEXT));
        ASSERT_NE(Ctrl(IDC_ENV_PROVIDER), nullptr) << "the device step";
        Select(IDC_ENV_LIST, 1);
        tap(Ctrl(IDC_PAGE_NEXT));
        tap(Ctrl(IDC_PAGE_NEXT));
        ASSERT_NE(Ctrl(IDC_ENV_STANDARD), nullptr) << "the line step";
        tap(Ctrl(IDC_ENV_STANDARD));
        tap(Ctrl(IDC_PAGE_NEXT));
        ASSERT_NE(Ctrl(IDC_ENV_PUBLIC), nullptr) << "the registration step";
        tap(Ctrl(IDC_PAGE_NEXT));
        ASSERT_NE(Ctrl(IDC_WIZ_SUMMARY), nullptr) << "back on the settings check";
        EXPECT_EQ(Cell(IDC_WIZ_SUMMARY, 2, 1), m_geoid ? u"する" : u"しない");
        EXPECT_EQ(Cell(IDC_WIZ_SUMMARY, 3, 1), u"携帯電話");
        EXPECT_EQ(Cell(IDC_WIZ_SUMMARY, 5, 1), u"19200 bps");
        testkit::save_screenshot("kinobs_e2e_guided_settings");
        ASSERT_TRUE(RunUntil([] { return IsWindowEnabled(Ctrl(IDC_PAGE_NEXT)) != FALSE; }));
        tap(Ctrl(IDC_PAGE_NEXT));

        ASSERT_NE(Ctrl(IDC_WIZ_ANT_HEIGHT), nullptr) << "the antenna step";
        SetWindowText(Ctrl(IDC_WIZ_ANT_HEIGHT), u"1.565");
        tap(Ctrl(IDC_PAGE_NEXT));

        // The base step: four satellites are too few and five enough; the far base asks and No
        // stays; the near one opens the run.
        ASSERT_NE(Ctrl(IDC_WIZ_BASE_LIST), nullptr) << "the base step";
        Select(IDC_WIZ_BASE_LIST, 1);
        testkit::save_screenshot("kinobs_e2e_guided_base");
        m_receiver.sim->responder()->see_satellites(4);
        ASSERT_TRUE(Settled()) << "the link read no position";
        EXPECT_EQ(TapAnswering(Ctrl(IDC_PAGE_NEXT)),
                  std::vector<std::u16string>{u"衛星を5個以上捕捉できる\n場所で作業を行ってください。"});
        m_receiver.sim->responder()->see_satellites(5);
        ASSERT_TRUE(Settled());
        EXPECT_EQ(TapAnswering(Ctrl(IDC_PAGE_NEXT), {IDNO}),
                  std::vector<std::u16string>{
                      u"指示された基準局データと\n現在地は500m以上離れています。\n作業を続けますか？"});
        ASSERT_NE(Ctrl(IDC_WIZ_BASE_LIST), nullptr) << "No stays";
        Select(IDC_WIZ_BASE_LIST, 0);
        EXPECT_EQ(TapAnswering(Ctrl(IDC_PAGE_NEXT)), std::vector<std::u16string>{});

        // The call on the receiver's modem.
        ASSERT_NE(Ctrl(IDC_WIZ_PHONE_BOOK), nullptr) << "the call step";
        ASSERT_TRUE(RunUntil([] { return IsWindowEnabled(Ctrl(IDC_WIZ_PHONE_CALL)) != FALSE; }));
        testkit::save_screenshot("kinobs_e2e_guided_dial");
        const std::vector<std::u16string> dialled = PhoneJob(IDC_WIZ_PHONE_CALL);
        ASSERT_EQ(dialled.size(), 2u);
        EXPECT_EQ(dialled[1], u"電話が繋がりました。");
        EXPECT_EQ(m_receiver.sim->responder()->modem_texts().back(), "ATDT0298001234\r\n");
        EXPECT_EQ(GetFocus(), Ctrl(IDC_PAGE_NEXT)) << "the call up moves on to 次へ";
        tap(Ctrl(IDC_PAGE_NEXT));

        // Observation: the lamp turns blue with the fix, the hint alternates, three points.
        ASSERT_NE(Ctrl(IDC_WIZ_HINT), nullptr) << "the observation step";
        HWND icon = find_control(Frame(), IDC_RECORDING_ICON);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(IsWindowVisible(Ctrl(IDC_WIZ_RED))) << "red until the link tells of a fix";
        ASSERT_TRUE(RunUntil([] { return IsWindowVisible(Ctrl(IDC_WIZ_BLUE)) != FALSE; })) << "no fix";
        EXPECT_FALSE(IsWindowVisible(Ctrl(IDC_WIZ_RED)));
        const std::u16string hint = Text(IDC_WIZ_HINT);
        ASSERT_TRUE(RunUntil([&] { return Text(IDC_WIZ_HINT) != hint; })) << "the hint never changed";
        walked.push_back(WalkTo(0.0, 0.0));
        ASSERT_NO_FATAL_FAILURE(RecordOn(icon, 1001));
        // The fix lost (float again): the lamp turns red and GPS-REC goes off; fixed, blue again.
        m_receiver.sim->responder()->lose_fix(true);
        ASSERT_TRUE(RunUntil([] { return IsWindowVisible(Ctrl(IDC_WIZ_RED)) != FALSE; }))
            << "lost fix not shown";
        EXPECT_FALSE(IsWindowVisible(Ctrl(IDC_WIZ_BLUE)));
        ASSERT_TRUE(RunUntil([&] { return IsWindowEnabled(icon) == FALSE; })) << "GPS-REC without a fix";
        const std::u16string status = testkit::text_of(GetDlgItem(GetParent(icon), IDC_STATUS_LINE1));
        EXPECT_NE(status.find(u"RTK=FLOAT"), std::u16string::npos) << "the link is up, its fix lost";
        testkit::save_screenshot("kinobs_e2e_guided_fix_lost");
        m_receiver.sim->responder()->lose_fix(false);
        ASSERT_TRUE(RunUntil([] { return IsWindowVisible(Ctrl(IDC_WIZ_BLUE)) != FALSE; })) << "no fix again";
        EXPECT_FALSE(IsWindowVisible(Ctrl(IDC_WIZ_RED)));
        walked.push_back(WalkTo(2.0, 0.0));
        ASSERT_NO_FATAL_FAILURE(RecordOn(icon, 1002));
        // Past midnight (the wall clock a day on; the link's ticks go on as they were): the next
        // point opens a new run.
        SYSTEMTIME now{};
        GetSystemTime(&now);
        ++now.wDay;
        ASSERT_TRUE(clock_set_wall(now));
        walked.push_back(WalkTo(2.0, 2.0));
        ASSERT_NO_FATAL_FAILURE(RecordOn(icon, 1003));
        testkit::save_screenshot("kinobs_e2e_guided_observed");
        tap(Ctrl(IDC_WIZ_DIAGRAM));
        HWND diagram = DialogWith({IDC_DIAG_AREA});
        ASSERT_NE(diagram, nullptr) << "the confirmation diagram";
        testkit::pump();
        testkit::save_screenshot("kinobs_e2e_guided_diagram");
        SendMessage(diagram, WM_COMMAND, IDCANCEL, 0);
        testkit::pump();
        int listed = 0;
        testkit::on_next_modal([&](HWND dialog) {
            listed =
                static_cast<int>(SendMessage(find_control(dialog, IDC_INSP_SIMPLE), LVM_GETITEMCOUNT, 0, 0));
            testkit::save_screenshot("kinobs_e2e_guided_point_list");
            SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        tap(Ctrl(IDC_WIZ_POINT_LIST));
        EXPECT_EQ(listed, 3) << "点一覧 lists the three points";
        tap(Ctrl(IDC_PAGE_NEXT));

        // The call cut, and 完了.
        ASSERT_NE(Ctrl(IDC_WIZ_CALL_TEXT), nullptr);
        EXPECT_EQ(Text(IDC_PAGE_NEXT), u"完了");
        const std::vector<std::u16string> cut = PhoneJob(IDC_WIZ_PHONE_CALL);
        ASSERT_EQ(cut.size(), 2u);
        EXPECT_EQ(cut[1], u"通話を切断しました。");
        testkit::save_screenshot("kinobs_e2e_guided_hangup");
        tap(Ctrl(IDC_PAGE_NEXT));
    });
    tap(item(IDC_PRG_BUTTON1));
    ASSERT_EQ(Frame(), nullptr) << "完了 ended the program";

    ASSERT_NO_FATAL_FAILURE(Reopen(RoverPart()));
    ASSERT_EQ(Work().SessionCount(), 2) << "a second run after midnight";
    records::ObsRunRec first, second;
    ASSERT_EQ(Work().GetSession(0, &first), 0);
    ASSERT_EQ(Work().GetSession(1, &second), 0);
    EXPECT_NE(second.date, first.date);
    EXPECT_EQ(second.baseNumber, 1);
    Work().LoadObservations(1);
    ASSERT_EQ(Work().ObservationCount(), 3);
    ASSERT_EQ(walked.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        records::RtkObsRec rec;
        ASSERT_EQ(Work().GetObservation(i, &rec), 0);
        EXPECT_EQ(rec.point, 1001 + i);
        EXPECT_EQ(rec.id, i < 2 ? first.id : second.id);
        EXPECT_EQ(rec.inPointList, 1);
        EXPECT_EQ(rec.antennaHeight, 1.565);
        // Its coordinate-list point is its own position rounded, where the rover stood.
        const PlanePoint p = StoredPlanePoint({0, 9}, false, rec.latitude, rec.longitude, rec.height, 0);
        std::u16string name;
        double x = 0, y = 0;
        ASSERT_EQ(gnsscommon::GetPointXY(rec.point, &name, &x, &y), 0);
        EXPECT_NEAR(x, p.x, 0.0011) << rec.point;
        EXPECT_NEAR(y, p.y, 0.0011) << rec.point;
        EXPECT_NEAR(x, walked[static_cast<size_t>(i)].first, 0.05) << rec.point;
        EXPECT_NEAR(y, walked[static_cast<size_t>(i)].second, 0.05) << rec.point;
        // With the geoid on, the record carries N and the list the height less N.
        const int index = JZaSearchNo(rec.point);
        double z = 0;
        ASSERT_GE(index, 0);
        ASSERT_EQ(JZaGetZ(index, &z), 0);
        if (m_geoid) {
            EXPECT_LT(rec.geoid, 999.0) << rec.point;
            EXPECT_NEAR(z, rec.height - rec.geoid, 0.0011) << rec.point;
        } else {
            EXPECT_EQ(rec.geoid, records::kNoGeoid) << rec.point;
            EXPECT_NEAR(z, rec.height, 0.0011) << rec.point;
        }
    }
    Work().FreeLists();
}

// VRS観測 in guided mode over a network caster (str2str serving the GMSD7 recording on loopback
// in a private network namespace): the caster chosen and set on the environment wizard's
// connection and access steps from the settings check (the password masked), the registered VRS
// base taken, 通話接続 to the caster, its corrections reaching the receiver on the observation
// step, 通話切断 and the end. The run is of VRS on the registered base.
TEST_F(RoverNtripE2E, GuidedThroughTheCasterSteps) {
    gnsssim::CollectorScenario network;
    network.fix_after_frames = 10;
    // The VRS service behind the caster stands its virtual base where the rover asks (the
    // registered VRS base, 120 m north); the link takes no fix against a base elsewhere.
    std::tie(network.base_latitude, network.base_longitude) = FromStart(120.0, 0.0);
    network.base_height = 65.2;
    ASSERT_NO_FATAL_FAILURE(Serve(network));
    write_host(root() / "Disk/olzadata/olza.ini", "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=330\r\n");
    write_host(root() / "Disk/olzadata/castlink.conf", "LAN\r\n");
    ASSERT_TRUE(start());
    SetIntJkn(u"ZahyoKei", 9);
    SetIntJkn(u"DisplayMode", 0);
    SetGpsPortJkn(2, u"", 0);
    SetGpsRadio(1, 3); // corrections from a caster
    SetVrsServer(1);
    // Only the mount point is set beforehand; the wizard sets the rest.
    ASSERT_EQ(GpsCommNtripSetParam(u"", u"", 0, u"", u"", 0, 1, u"GMSD7"), 0);
    ASSERT_NO_FATAL_FAILURE(AddRtkBase(1, u"近い基準点", 120.0, 0.0, kVrsBaseProgram));
    testkit::on_next_modal([&](HWND) {
        tap(Ctrl(IDC_PAGE_NEXT));
        ASSERT_NE(Ctrl(IDC_WIZ_SUMMARY), nullptr) << "the settings check";
        tap(Ctrl(IDC_WIZ_CHANGE));
        for (int i = 0; i < 4; ++i)
            tap(Ctrl(IDC_PAGE_NEXT));
        ASSERT_NE(Ctrl(IDC_ENV_TARGET), nullptr) << "the connection step";
        Select(IDC_ENV_TARGET, 1);
        ASSERT_EQ(testkit::text_of(Ctrl(IDC_ENV_TARGET)), u"LAN");
        Select(IDC_ENV_FORMAT, 1);
        tap(Ctrl(IDC_PAGE_NEXT));
        ASSERT_NE(Ctrl(IDC_ENV_PASSWORD), nullptr) << "the access step";
        SetWindowText(Ctrl(IDC_ENV_ADDRESS), u"127.0.0.1");
        SetWindowText(Ctrl(IDC_ENV_PORT_NO), format(u"%d", castlink::test::kCasterPort).c_str());
        SetWindowText(Ctrl(IDC_ENV_USER), u"rover");
        SetWindowText(Ctrl(IDC_ENV_PASSWORD), u"secret");
        testkit::save_screenshot("kinobs_e2e_guided_ntrip_access");
        tap(Ctrl(IDC_PAGE_NEXT));
        tap(Ctrl(IDC_PAGE_NEXT));
        ASSERT_NE(Ctrl(IDC_WIZ_SUMMARY), nullptr) << "back on the settings check";
        const auto cell = [](int row) { return formkit::screen_test::cell(Ctrl(IDC_WIZ_SUMMARY), row, 1); };
        EXPECT_EQ(cell(5), u"LAN");
        EXPECT_EQ(cell(6), u"RTCM 3.0");
        EXPECT_EQ(cell(7), u"127.0.0.1");
        testkit::save_screenshot("kinobs_e2e_guided_ntrip_settings");
        ASSERT_TRUE(RunUntil([] { return IsWindowEnabled(Ctrl(IDC_PAGE_NEXT)) != FALSE; }))
            << "the receiver never came up";
        tap(Ctrl(IDC_PAGE_NEXT));
        SetWindowText(Ctrl(IDC_WIZ_ANT_HEIGHT), u"1.565");
        tap(Ctrl(IDC_PAGE_NEXT));
        ASSERT_NE(Ctrl(IDC_WIZ_BASE_LIST), nullptr) << "the base step";
        ASSERT_TRUE(Settled()) << "the link read no position";
        ASSERT_EQ(TapAnswering(Ctrl(IDC_PAGE_NEXT)), std::vector<std::u16string>{});

        // 通話接続 to the caster, streaming; the fix enables GPS-REC.
        ASSERT_TRUE(IsWindowVisible(Ctrl(IDC_WIZ_NTRIP_CALL))) << "the call step for a caster";
        EXPECT_EQ(
            CasterJob(Ctrl(IDC_WIZ_NTRIP_CALL)),
            (std::vector<std::u16string>{u"配信サーバーに接続します。", u"配信サーバーに接続しました。"}));
        tap(Ctrl(IDC_PAGE_NEXT));
        ASSERT_NE(Ctrl(IDC_WIZ_HINT), nullptr) << "the observation step";
        // The caster's corrections reach the receiver through the link.
        ASSERT_TRUE(RunUntil([&] { return m_receiver.sim->responder()->good_correction_frames() >= 10; }))
            << m_receiver.sim->responder()->good_correction_frames() << " good frames";
        EXPECT_EQ(m_receiver.sim->responder()->bad_correction_frames(), 0);
        // The fix on the virtual base enables GPS-REC: 1001 is stored.
        HWND icon = find_control(Frame(), IDC_RECORDING_ICON);
        ASSERT_TRUE(RunUntil([&] { return IsWindowEnabled(icon) != FALSE; })) << "no fix on the virtual base";
        SetWindowText(Ctrl(IDC_WIZ_NO), u"1001");
        EXPECT_EQ(TapAnswering(icon), std::vector<std::u16string>{});
        ASSERT_TRUE(RunUntil([&] { return testkit::text_of(Ctrl(IDC_WIZ_NO)) == u"1002"; }))
            << "1001 not stored";
        testkit::save_screenshot("kinobs_e2e_guided_ntrip_observed");
        tap(Ctrl(IDC_PAGE_NEXT));

        // 通話切断 from the caster, then 完了 without a question.
        ASSERT_TRUE(IsWindowVisible(Ctrl(IDC_WIZ_NTRIP_CALL))) << "the hang-up step";
        EXPECT_EQ(CasterJob(Ctrl(IDC_WIZ_NTRIP_CALL)),
                  (std::vector<std::u16string>{u"モデムを切断します。", u"正常に切断完了しました。"}));
        EXPECT_EQ(TapAnswering(Ctrl(IDC_PAGE_NEXT)), std::vector<std::u16string>{});
    });
    tap(item(IDC_PRG_BUTTON1));
    ASSERT_EQ(Frame(), nullptr) << "完了 ended the program";

    ASSERT_NO_FATAL_FAILURE(Reopen(RoverPart(kProgramVrs), kProgramVrs));
    ASSERT_EQ(Work().SessionCount(), 1);
    records::ObsRunRec run;
    ASSERT_EQ(Work().GetSession(0, &run), 0);
    EXPECT_EQ(run.baseNumber, 1);
    EXPECT_EQ(run.method, 1);
    Work().LoadObservations(1);
    ASSERT_EQ(Work().ObservationCount(), 1);
    records::RtkObsRec r;
    ASSERT_EQ(Work().GetObservation(0, &r), 0);
    EXPECT_EQ(r.point, 1001);
    EXPECT_NEAR(r.latitude, 36.103, 1e-9) << "where the rover stands";
    EXPECT_NEAR(r.longitude, 140.087, 1e-9);
    Work().FreeLists();
}

} // namespace
} // namespace olza::kinobs
