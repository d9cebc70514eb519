#pragma once
// The rover's end-to-end runs inside the main program: RTK観測 (or VRS観測) on the menu's first
// button, the real GNSS link and the simulated collector receiver on COM2, registered bases in
// the simulator's world, and the helpers a surveyor's steps need (pages, boxes answered in turn,
// GPS-REC, the store read back).

#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/tests/registered_base.h"
#include "programs/kinobs/work_record.h"

#include "common/records/rtk_records.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/gnsslink/face/gnss_resource.h"
#include "libs/gnsslink/gnsslink.h"
#include "libs/gnssprefs/gnssprefs.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "outside/castlink/tests/str2str_caster.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/core/format.h"
#include "platform/core/utf.h"
#include "platform/device/sound.h"
#include "platform/kernel/utf.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/combobox.h"
#include "programs/gnss-common/tests/receiver_e2e.h"
#include "shell/resource.h"
#include "shell/tests/e2e/killed_writer.h"
#include "shell/tests/shell_fixture.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace olza::kinobs::e2e {

using testkit::find_control;
using testkit::tap;

class RoverE2E : public shell::test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        std::filesystem::create_symlink(std::filesystem::path(testkit::bin_dir()) / "libkinobs.so",
                                        bin() / "libkinobs.so");
        write_host(root() / "Disk/olzadata/olza.ini", "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=320\r\n");
        ASSERT_NO_FATAL_FAILURE(Serve(gnsssim::CollectorScenario{}));
    }
    void TearDown() override {
        ShellTest::TearDown();
        m_receiver.Stop();
    }
    // The simulated collector receiver on COM2, answered on a thread of its own.
    void Serve(const gnsssim::CollectorScenario& collector) { ASSERT_TRUE(m_receiver.Serve(collector)); }

    // olza started; the rover's settings (world datum zone 9, the menu first, the receiver on
    // COM2, a radio that needs no call) and, on a fresh device, the two RTK bases.
    void StartOlza(bool bases) {
        ASSERT_TRUE(start());
        SetIntJkn(u"ZahyoKei", 9);
        SetIntJkn(u"DisplayMode", 1);
        SetGpsPortJkn(2, u"", 0);
        SetGpsRadio(0, 2);
        if (bases) {
            ASSERT_NO_FATAL_FAILURE(AddRtkBase(1, u"近い基準点", 120.0, 0.0));
            ASSERT_NO_FATAL_FAILURE(AddRtkBase(2, u"遠い基準点", 0.0, 600.0));
        }
    }
    // The VRS rover on the menu's first button instead, its corrections over a radio that needs
    // no call from a service that sets its virtual base where the rover asks, and a registered
    // VRS base 120 m north.
    void StartVrsOlza() {
        gnsssim::CollectorScenario service;
        service.follow_reference_point = true;
        ASSERT_NO_FATAL_FAILURE(Serve(service));
        write_host(root() / "Disk/olzadata/olza.ini", "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=330\r\n");
        ASSERT_TRUE(start());
        SetIntJkn(u"ZahyoKei", 9);
        SetIntJkn(u"DisplayMode", 1);
        SetGpsPortJkn(2, u"", 0);
        SetGpsRadio(1, 2);
        ASSERT_NO_FATAL_FAILURE(AddRtkBase(1, u"近い基準点", 120.0, 0.0, kVrsBaseProgram));
    }

    // Latitude and longitude `north` and `east` metres (plane, zone 9) from the simulator's start.
    static std::pair<double, double> FromStart(double north, double east) {
        double x = 0, y = 0, h = 0, lat = 0, lon = 0, hh = 0;
        gc_GnssToPlane(0, 9, 36.103, 140.087, 65.2, &x, &y, &h);
        gc_PlaneToGnss(0, 9, x + north, y + east, 65.2, &lat, &lon, &hh);
        return {lat, lon};
    }
    // A registered RTK base (program 341) north and east of the simulator's position.
    static void AddRtkBase(int32_t number, const char16_t* name, double north, double east,
                           int program = kRtkBaseProgram, double geoid = records::kNoGeoid) {
        const auto [lat, lon] = FromStart(north, east);
        records::BaseStationRec b;
        b.number = number;
        b.kind = records::kPosGnss;
        b.a = lat;
        b.b = lon;
        b.c = 65.2;
        b.geoid = geoid;
        ASSERT_NO_FATAL_FAILURE(test::RegisterBase(b, name, program));
        ASSERT_GE(JZaAppendNoName(number, name), 0);
    }

    // The rover's frame, and in it the current page.
    static HWND Frame() { return gnsscommon::test::FrameTitled({u"RTK観測", u"VRS観測"}); }
    static HWND Page() { return gnsscommon::test::PageOf(Frame()); }
    static HWND Ctrl(int id) { return find_control(Page(), id); }

    static bool RunUntil(const std::function<bool()>& done) { return gnsscommon::test::RunUntil(done); }
    static std::u16string ComboItem(int id, int index) {
        HWND combo = Ctrl(id);
        const auto n = SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        std::u16string text(static_cast<size_t>(n < 0 ? 0 : n), u'\0');
        SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
        return text;
    }
    static void Select(int id, int index) {
        HWND combo = Ctrl(id);
        SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessage(GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(combo));
        testkit::pump();
    }

    // Taps and answers the boxes that open in turn (Yes, No or OK as given), noting their texts.
    std::vector<std::u16string> TapAnswering(HWND control, std::vector<int> answers = {}) {
        auto seen = std::make_shared<std::vector<std::u16string>>();
        gnsscommon::test::AnswerBoxes(seen, std::move(answers), 3);
        tap(control);
        testkit::pump();
        testkit::forget_pending_answers();
        return *seen;
    }

    // GPS-REC with a dialog of the recording to answer: the recording ends in the link's 321,
    // after the tap has returned, so the answer is queued before the tap and dropped only once
    // `recorded` holds.
    bool RecordAnswering(HWND icon, std::function<void(HWND)> answer, const std::function<bool()>& recorded) {
        testkit::on_next_modal(std::move(answer));
        tap(icon);
        const bool done = RunUntil(recorded);
        testkit::forget_pending_answers();
        return done;
    }

    // The menu once the receiver is up, the antenna page (1.565 m), the base-point page with the
    // base of `row` chosen once the link has read a position.
    void ToBasePage(int row, const char16_t* name = nullptr) {
        ASSERT_TRUE(RunUntil([] { return IsWindowEnabled(Ctrl(IDC_MENU_START)) != FALSE; }))
            << "the receiver never came up";
        if (name != nullptr)
            SetWindowText(Ctrl(IDC_MENU_NAME), name);
        tap(Ctrl(IDC_MENU_START));
        ASSERT_NE(Ctrl(IDC_ANT_HEIGHT), nullptr);
        SetWindowText(Ctrl(IDC_ANT_HEIGHT), u"1.565");
        tap(Ctrl(IDC_PAGE_NEXT));
        ASSERT_NE(Ctrl(IDC_BP_LIST), nullptr);
        // The link reads positions outside the observation screen without notifying them.
        const int asked = m_receiver.sim->responder()->position_requests();
        ASSERT_TRUE(RunUntil([&] { return m_receiver.sim->responder()->position_requests() > asked + 1; }))
            << "the link asked for no position";
        Select(IDC_BP_LIST, row);
    }

    // The settings screen's check function `flag` on, with limits of 20 mm across and 30 mm in
    // height; the program reads them as it starts.
    static void UseCheckFunction(const char16_t* flag) {
        PutAppInt(kCheckProgram, flag, 1);
        PutAppInt(kCheckProgram, u"KakusaXY", 20);
        PutAppInt(kCheckProgram, u"KakusaZ", 30);
    }

    // An initialisation-check pair on `point` (the check on): once the fix arms the check, GPS-REC
    // records the first half, which stops on the number and restarts the rover; the fix after the
    // restart arms the second, which GPS-REC records and the number moves on. `answer` answers
    // each half's dialog.
    void RecordCheckPair(HWND icon, int point, const std::function<void(HWND)>& answer) {
        ASSERT_TRUE(RunUntil([&] {
            return IsWindowEnabled(icon) != FALSE && IsWindowEnabled(Ctrl(IDC_OBS_CHECK_STOP)) != FALSE;
        })) << "the fix never armed the check";
        EXPECT_EQ(testkit::text_of(Ctrl(IDC_OBS_CHECK_STEP)), u"1/2");
        const std::u16string number = format(u"%d", point);
        SetWindowText(Ctrl(IDC_OBS_NO), number.c_str());
        int answered = 0;
        const auto counted = [&](HWND dialog) {
            ++answered;
            answer(dialog);
        };
        ASSERT_TRUE(RecordAnswering(icon, counted, [&] {
            return answered == 1 && testkit::text_of(Ctrl(IDC_OBS_CHECK_STEP)) == u"2/2";
        })) << "the first of the pair was not taken";
        EXPECT_EQ(testkit::text_of(Ctrl(IDC_OBS_NO)), number) << "the first stops there";
        EXPECT_FALSE(IsWindowEnabled(Ctrl(IDC_OBS_UNDO)));
        ASSERT_TRUE(RunUntil([&] { return IsWindowEnabled(icon) == FALSE; }))
            << "the rover was not restarted";
        ASSERT_TRUE(RunUntil([&] { return IsWindowEnabled(icon) != FALSE; })) << "no fix after the restart";
        const std::u16string next = format(u"%d", point + 1);
        ASSERT_TRUE(RecordAnswering(icon, counted, [&] {
            return testkit::text_of(Ctrl(IDC_OBS_NO)) == next;
        })) << "the second of the pair was not stored";
    }

    // The observation screen on base 1 in a new work record named `name`, and the GNSS window's
    // recording icon.
    void ToObservationScreen(const char16_t* name, HWND* icon) {
        ASSERT_NO_FATAL_FAILURE(ToBasePage(0, name));
        EXPECT_EQ(TapAnswering(Ctrl(IDC_PAGE_NEXT)), std::vector<std::u16string>{});
        ASSERT_NE(Ctrl(IDC_OBS_TYPE), nullptr) << "on the observation screen";
        *icon = find_control(Frame(), IDC_RECORDING_ICON);
        ASSERT_NE(*icon, nullptr);
    }

    // The observation screen's "終了", back to the menu, and the menu's end.
    static void LeaveProgram() {
        tap(Ctrl(IDC_OBS_B1));
        ASSERT_TRUE(RunUntil([] { return Ctrl(IDC_MENU_START) != nullptr; }));
        tap(Ctrl(IDC_PAGE_END));
    }

    // The program's work record in the store, its indexes rebuilt as the program opens it.
    static void Reopen(int part, int program = kProgramRtk) {
        ASSERT_GT(part, 0) << "no work record of the rover";
        StartProgram(program, program == kProgramVrs ? u"VRS観測" : u"RTK観測");
        LoadGeneralSettings();
        Work().LoadBaseList();
        ASSERT_EQ(Work().Open(nullptr, part), 0);
    }

    // The work-record tab's row named `name` given the list-view state (selected, or ticked); the
    // tab is chosen first unless it is already shown (choosing it again rebuilds its list).
    void MarkWorkRecord(const char16_t* name, UINT mask, UINT state, bool chooseTab = true) {
        if (chooseTab)
            select_tab(1);
        HWND records = item(IDC_DAT_RECORDS);
        int row = -1;
        for (int i = 0; i < SendMessage(records, LVM_GETITEMCOUNT, 0, 0); ++i)
            if (formkit::screen_test::cell(records, i, 1) == name)
                row = i;
        ASSERT_GE(row, 0) << "the work record is listed";
        LVITEM item{};
        item.stateMask = mask;
        item.state = state;
        SendMessage(records, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        testkit::pump();
    }

    // The work record named `name` continued from the work-record tab.
    void ContinueFromWorkRecords(const char16_t* name) {
        ASSERT_NO_FATAL_FAILURE(
            MarkWorkRecord(name, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
        tap(item(IDC_DAT_CORRECT));
    }

    // A new work record `name` on base 1: points 1001 on recorded where the rover walks in
    // turn, the program left; then the work record reopened with base 1's observations loaded.
    void RecordAndReopen(const char16_t* name, const std::vector<std::pair<double, double>>& walk) {
        testkit::on_next_modal([&](HWND) {
            HWND icon = nullptr;
            ASSERT_NO_FATAL_FAILURE(ToObservationScreen(name, &icon));
            for (size_t i = 0; i < walk.size(); ++i) {
                WalkTo(walk[i].first, walk[i].second);
                ASSERT_NO_FATAL_FAILURE(RecordHere(icon, 1001 + static_cast<int>(i)));
            }
            ASSERT_NO_FATAL_FAILURE(LeaveProgram());
        });
        ASSERT_NO_FATAL_FAILURE(RunAndReopen());
    }

    // The program run from the menu's first button (the test's answer on its frame queued first);
    // once it ended, its work record reopened with base 1's observations loaded.
    void RunAndReopen() {
        tap(item(IDC_PRG_BUTTON1));
        ASSERT_EQ(Frame(), nullptr) << "the program ended";
        ASSERT_NO_FATAL_FAILURE(Reopen(RoverPart()));
        Work().LoadObservations(1);
    }

    // The safety copies of program 320 in writing order: kind and registration number or ID.
    static std::vector<std::pair<int, int32_t>> SafetyCopies() {
        std::vector<std::pair<int, int32_t>> copies;
        EXPECT_EQ(VigilancyStt(nullptr, kProgramRtk, u"", 0), 0);
        VigilancyReadInit(2000, 1, 1, 0, 0, 2099, 12, 31, 23, 59, kProgramRtk);
        std::array<uint8_t, 250> buf{};
        while (VigilancyRead(nullptr, nullptr, nullptr, nullptr, nullptr, buf.data()) == 216) {
            int32_t number = 0;
            const int kind = buf[0] | buf[1] << 8;
            if (kind == 0)
                std::memcpy(&number, buf.data() + 8, 4);
            else
                number = static_cast<int16_t>(buf[8] | buf[9] << 8);
            copies.emplace_back(kind, number);
        }
        VigilancyEnd();
        return copies;
    }

    // The part holding the rover's work record (the bases take the first two).
    static int RoverPart(int rover = kProgramRtk) {
        for (int part = 1; part <= JDbPart0cnt() + 2; ++part) {
            WCHAR name[260] = {}, title[260] = {};
            int program = 0, value = 0;
            if (JDbPart0inf(part, name, &program, title, &value) == 0 && program == rover)
                return part;
        }
        return 0;
    }

    // The visible dialog among the frame's windows that holds all of `ids` (the screen's hidden
    // children reuse each other's control ids).
    static HWND DialogWith(std::initializer_list<int> ids, HWND under = nullptr) {
        if (under == nullptr)
            under = Frame();
        for (HWND c = GetWindow(under, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
            if (!IsWindowVisible(c))
                continue;
            bool all = true;
            for (int id : ids)
                all = all && GetDlgItem(c, id) != nullptr;
            if (all)
                return c;
            if (HWND inner = DialogWith(ids, c))
                return inner;
        }
        return nullptr;
    }

    // The rover walks `north` and `east` metres (plane, zone 9) from the simulator's start; the
    // plane point it stands on.
    std::pair<double, double> WalkTo(double north, double east) {
        double x = 0, y = 0, h = 0;
        gc_GnssToPlane(0, 9, 36.103, 140.087, 65.2, &x, &y, &h);
        return WalkToPlane(x + north, y + east);
    }
    std::pair<double, double> WalkToPlane(double x, double y) {
        double lat = 0, lon = 0, hh = 0;
        gc_PlaneToGnss(0, 9, x, y, 65.2, &lat, &lon, &hh);
        m_receiver.sim->responder()->move_to(lat, lon, 65.2);
        return {x, y};
    }
    // Two positions asked for since now: the link has one from where the rover stands.
    bool Settled() {
        const int asked = m_receiver.sim->responder()->position_requests();
        return RunUntil([&] { return m_receiver.sim->responder()->position_requests() > asked + 1; });
    }
    // GPS-REC on `point` where the rover stands; the number edit moves on when it is recorded.
    void RecordHere(HWND icon, int point) {
        ASSERT_TRUE(Settled());
        ASSERT_TRUE(RunUntil([&] { return IsWindowEnabled(icon) != FALSE; }));
        SetWindowText(Ctrl(IDC_OBS_NO), format(u"%d", point).c_str());
        EXPECT_EQ(TapAnswering(icon), std::vector<std::u16string>{}) << point;
        const std::u16string next = format(u"%d", point + 1);
        ASSERT_TRUE(RunUntil([&] { return testkit::text_of(Ctrl(IDC_OBS_NO)) == next; }))
            << "point " << point << " was not recorded";
    }

    gnsscommon::test::ServedReceiver m_receiver;
};

// The rover's runs over a network caster: RTKLIB str2str as the caster on loopback, in a
// private network namespace (CTest runs this suite under `unshare -rn`; elsewhere it skips), its
// base streaming the GMSD7 recording live from the start to the end of the run.
class RoverNtripE2E : public RoverE2E {
protected:
    void SetUp() override {
        RoverE2E::SetUp();
        if (std::string reason = castlink::test::CasterSkipReason(); !reason.empty())
            GTEST_SKIP() << reason;
        m_caster = std::make_unique<castlink::test::Str2str>();
        ASSERT_TRUE(m_caster->ready()) << "str2str did not start as a caster";
        m_feed = castlink::test::LiveFeed();
    }
    void TearDown() override {
        m_feed.reset();
        RoverE2E::TearDown();
        m_caster.reset();
    }
    // A button that connects to or disconnects from the caster: the link's question, then its
    // wait dialog with the closing box; their texts.
    static std::vector<std::u16string> CasterJob(HWND button) {
        auto seen = std::make_shared<std::vector<std::u16string>>();
        const auto ok = [seen](HWND box) {
            seen->push_back(testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT)));
            for (int id : {IDC_TMB_OC_OK, IDC_TMB_OK})
                if (HWND b = GetDlgItem(box, id); b != nullptr && IsWindowVisible(b)) {
                    tap(b);
                    break;
                }
        };
        testkit::on_next_modal(ok);
        testkit::on_next_modal([ok](HWND) {
            testkit::on_next_modal(ok);
            testkit::advance(1); // the wait dialog works from its timer
        });
        tap(button);
        testkit::forget_pending_answers();
        return *seen;
    }
    std::unique_ptr<castlink::test::Str2str> m_caster;
    std::unique_ptr<rtcmfeed::PacedFeed> m_feed;
};

} // namespace olza::kinobs::e2e
