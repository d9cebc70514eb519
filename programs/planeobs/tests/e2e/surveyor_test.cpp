// The plane observation program as a surveyor runs it (see surveyor_fixture.h): two sets of
// station 1 observed by hand. The store, the safety log and the instrument's serial port are
// read afterwards as other readers would; a writer killed in the middle of set 2 loses nothing.

#include "programs/planeobs/tests/e2e/surveyor_fixture.h"

#include "programs/planeobs/views_resource.h"

#include "outside/VIGILANC/vigilanc.h"
#include "platform/kernel/time.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/controls/edit.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace olza::planeobs {
namespace {

using shell::test::run_until;

class Surveyor : public SurveyorFixture {
protected:
    void ShapeWorld(tssim::World& world) override { world.serial = tssim::SerialPeerKind::Pty; }

    void TearDown() override {
        if (m_serial >= 0)
            ::close(m_serial);
        SurveyorFixture::TearDown();
    }

    // What the external display received since the last read.
    std::string ReadSerial() {
        run_until([] { return false; }, 100);
        std::string out;
        char buffer[512];
        for (ssize_t n; m_serial >= 0 && (n = ::read(m_serial, buffer, sizeof buffer)) > 0;)
            out.append(buffer, static_cast<size_t>(n));
        return out;
    }

    // The safety log holds the station, then copies of the stored records in their order.
    static void ExpectSafetyLog(const std::vector<ObservationRecord>& stored) {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        ASSERT_EQ(VigilancyReadInit(2000, 1, 1, 0, 0, static_cast<uint16_t>(now.wYear + 1), 1, 1, 0, 0, 31),
                  0);
        std::vector<std::vector<uint8_t>> safety;
        uint16_t y = 0;
        uint8_t mo = 0, d = 0, h = 0, mi = 0;
        uint8_t buffer[256];
        for (int size; (size = VigilancyRead(&y, &mo, &d, &h, &mi, buffer)) > 0;)
            safety.emplace_back(buffer, buffer + size);
        ASSERT_EQ(safety.size(), stored.size() + 1);
        EXPECT_EQ(safety[0][0], kKindStation);
        for (size_t i = 0; i < stored.size(); ++i) {
            ASSERT_EQ(safety[i + 1].size(), static_cast<size_t>(kRecordSize));
            EXPECT_EQ(std::memcmp(safety[i + 1].data(), &stored[i], 80), 0) << "record " << i;
            EXPECT_EQ(std::count(safety[i + 1].begin() + 80, safety[i + 1].end(), 0), 16)
                << "reserved, " << i;
        }
    }

    int m_serial = -1;
};

TEST_F(Surveyor, TwoSetsFromTheProgramMenu) {
    // The serial port's other end is read as the external display would.
    m_serial = ::open(m_instrument->serial_device().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(m_serial, 0);
    termios raw{};
    ::tcgetattr(m_serial, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(m_serial, TCSANOW, &raw);
    ASSERT_NO_FATAL_FAILURE(StoreStationAndSetOne());
    const std::string serial = ReadSerial();
    ASSERT_TRUE(Observe(3));
    ASSERT_NO_FATAL_FAILURE(FinishSetTwo());

    const std::vector<ObservationRecord> stored = Stored();
    ExpectSequence(stored, 12);
    ExpectWorldGeometry(stored);
    EXPECT_DOUBLE_EQ(stored[6].ha, kStart2L) << "the 2L backsight reads the start angle";
    ExpectSafetyLog(stored);

    // The external display got the station first, then the observations.
    const size_t station = serial.find("\x01\x02M");
    const size_t observation = serial.find("\x01\x02S");
    ASSERT_NE(station, std::string::npos) << serial;
    ASSERT_NE(observation, std::string::npos) << serial;
    EXPECT_LT(station, observation);
}

TEST_F(Surveyor, WaitScreenOutlastsAStarvedLinkThread) {
    // The instrument's turn to the direct face for 2r answers while the link's callback thread
    // does not run; the wait screen's steps of the clock wait for that answer instead of letting
    // its time-out run out, and set 2 ends as on an idle machine.
    ASSERT_NO_FATAL_FAILURE(StoreStationAndSetOne());
    ASSERT_TRUE(Observe(3));
    s_starveLinkAtWaitScreen = true;
    ASSERT_NO_FATAL_FAILURE(FinishSetTwo());
    s_starveLinkAtWaitScreen = false;
    EXPECT_GT(s_starvedWaitScreens, 0) << "the turn opened its wait screen";
    ExpectSequence(Stored(), 12);
}

// Targets recorded as the screen proposes them, the numbering of 多角点 set to 3 "T3": each comes
// with its name beside its number, is stored under it in the coordinate list and proposes the next.
TEST_F(Surveyor, ProposedTargetsCarryTheirNames) {
    ASSERT_TRUE(start_connected_patiently());
    ASSERT_NO_FATAL_FAILURE(shell::test::add_known_points({{1, 0.0, 0.0, 10.0}, {2, 100.0, 0.0, 11.5}}));
    SetIntJkn(u"SttNo0", 3);
    SetStrJkn(u"SttNm0", u"T3");
    ASSERT_NO_FATAL_FAILURE(OpenStationScreen());
    ASSERT_NO_FATAL_FAILURE(StoreStation(u"1", u"1.5"));
    ASSERT_TRUE(Observe(2, u"2"));
    for (int target : {3, 4}) {
        const std::u16string name = u"T" + Number(target);
        EXPECT_EQ(testkit::text_of(Find(IDC_POINT_NO)), Number(target));
        EXPECT_EQ(testkit::text_of(Find(IDC_POINT_NAME)), name);
        testkit::save_screenshot(("planeobs_e2e_proposed_" + std::to_string(target)).c_str());
        ASSERT_TRUE(Observe(target, nullptr, true));
        EXPECT_EQ(PointName(target), name);
    }
    EXPECT_EQ(testkit::text_of(Find(IDC_POINT_NAME)), u"T5") << "the next proposal";
}

// The writer half of the next test, run in a process of its own on the device root it is given:
// it prints each stored observation's count and is killed in the middle of set 2.
TEST_F(Surveyor, CHILD_WriterKilledMidSetTwo) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_NO_FATAL_FAILURE(StoreStationAndSetOne());
    ASSERT_TRUE(Observe(3));
    say(("stored " + std::to_string(Stored().size()) + "\n").c_str());
    run_until([] { return false; }, 120000);
}

TEST_F(Surveyor, KilledMidSetTwoLosesNothingStored) {
    // The writer: this test program again, on this test's device root.
    const std::string said = run_killed_writer("Surveyor.CHILD_WriterKilledMidSetTwo", "stored 8\n");
    ASSERT_NE(said.find("stored 8\n"), std::string::npos) << "the writer stopped before set 2:\n" << said;

    // Nothing stored before the kill is lost, in the store or in the safety log.
    const std::vector<ObservationRecord> before = Stored();
    ExpectSequence(before, 8);
    ExpectWorldGeometry(before);
    ASSERT_EQ(VigilancyStt(nullptr, 31, u"", 0), 0);
    ExpectSafetyLog(before);
    VigilancyEnd();

    // The program again, on the work record chosen from the work-record tab as a surveyor
    // continues one: its name is back, and the station screen offers a new station after
    // station 1, though station 1 has no end time. Station 1's list is what
    // the observation screen would load, record for record, and the safety log still holds it.
    ASSERT_TRUE(start_connected_patiently());
    ASSERT_NO_FATAL_FAILURE(continue_work_record(0, 1));
    ASSERT_TRUE(run_until([] { return Find(IDC_WORK_NAME) != nullptr; }, 60000));
    EXPECT_EQ(testkit::text_of(Find(IDC_WORK_NAME)), u"E2E");
    for (const std::u16string& b : TapAnswering(Find(IDC_TO_OBSERVATION)))
        ADD_FAILURE() << olza::to_utf8(b);
    ASSERT_TRUE(run_until([] { return Find(IDC_STATION_NO) != nullptr; }, 60000));
    testkit::save_screenshot("planeobs_e2e_work_reopened");
    EXPECT_EQ(testkit::text_of(Find(IDC_STATION_NO)), u"") << "a new station after the last";
    const std::vector<ObservationRecord> reopened = Stored();
    ASSERT_EQ(reopened.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(std::memcmp(&reopened[i], &before[i], 80), 0) << i;
    ExpectSafetyLog(before);

    // Station 1 again through the station search, the observations from the first empty entry
    // through the observation search's new observation in 2L, and set 2 finished on screen.
    auto rows = std::make_shared<int>(-1);
    auto boxText = std::make_shared<std::u16string>();
    testkit::on_next_modal([rows, boxText](HWND search) {
        HWND list = GetDlgItem(search, IDC_SEARCH_LIST);
        *rows = formkit::screen_test::row_count(list);
        LVITEM first{};
        first.stateMask = first.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessage(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&first));
        testkit::on_next_modal([boxText](HWND box) {
            *boxText = testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT));
            formkit::screen_test::end_if_open(box);
        });
        testkit::tap(GetDlgItem(search, IDOK));
        formkit::screen_test::end_if_open(search);
    });
    testkit::tap(Find(IDC_BUTTON1));
    run_until([] { return false; }, 30);
    testkit::forget_pending_answers();
    EXPECT_EQ(*boxText, u"");
    EXPECT_EQ(*rows, 1);
    ASSERT_EQ(testkit::text_of(Find(IDC_STATION_NO)), u"1") << "station 1 chosen in the search";
    // The observation opens on its first free reading and turns the instrument to its face (the
    // instrument's wait screen, no box).
    for (const std::u16string& b : TapAnswering(Find(IDC_BUTTON5)))
        if (!b.empty())
            ADD_FAILURE() << olza::to_utf8(b);
    ASSERT_TRUE(run_until([] { return Find(IDC_HA) != nullptr; }, 60000));

    auto shown = std::make_shared<int>(-1);
    testkit::on_next_modal([shown, boxText](HWND search) {
        HWND tabs = GetDlgItem(search, IDC_OBS_TAB);
        SendMessage(tabs, TCM_SETCURSEL, 2, 0);
        NMHDR changed{tabs, static_cast<UINT_PTR>(IDC_OBS_TAB), static_cast<UINT>(TCN_SELCHANGE)};
        SendMessage(search, WM_NOTIFY, IDC_OBS_TAB, reinterpret_cast<LPARAM>(&changed));
        *shown = formkit::screen_test::row_count(GetDlgItem(search, IDC_OBS_LIST0 + 4));
        testkit::on_next_modal([boxText](HWND box) {
            *boxText = testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT));
            formkit::screen_test::end_if_open(box);
        });
        testkit::tap(GetDlgItem(search, IDC_SEARCH_NEW));
        formkit::screen_test::end_if_open(search);
    });
    testkit::tap(Find(IDC_BUTTON0));
    testkit::tap(Find(IDC_BUTTON3));
    run_until([] { return false; }, 30);
    testkit::forget_pending_answers();
    EXPECT_EQ(*boxText, u"");
    EXPECT_EQ(*shown, 2) << "2L holds the backsight and target 3";
    ASSERT_TRUE(InFace(true)) << "the first empty entry is 2L's";
    testkit::save_screenshot("planeobs_e2e_resumed_set2");
    ASSERT_NO_FATAL_FAILURE(FinishSetTwo());

    const std::vector<ObservationRecord> finished = Stored();
    ExpectSequence(finished, 12);
    ExpectWorldGeometry(finished);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(std::memcmp(&finished[i], &before[i], 80), 0) << i;
}

} // namespace
} // namespace olza::planeobs
