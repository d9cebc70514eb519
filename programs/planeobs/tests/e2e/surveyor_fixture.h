#pragma once
// The plane observation program as a surveyor runs it: the main program connected to the
// simulated robotic instrument (noise off) on the manual clock, 平面観測 started from the program
// menu, a station stored and its sets observed by aiming the instrument and pressing its record
// key. Station 1 stands at the origin with backsight 2 due north and targets 3 and 4 east and
// south-east; a test reshapes that world before the instrument is made.

#include "programs/planeobs/planeobs_resource.h"
#include "programs/planeobs/sets_resource.h"
#include "programs/planeobs/settings.h"
#include "programs/planeobs/tests/stored_records.h"
#include "programs/planeobs/work_record.h"

#include "shell/tests/e2e/program_survey.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/linkhost/linkhost.h"
#include "platform/kernel/utf.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace olza::planeobs {

// What the accuracy check showed: its marks and whether "2対回再測" could be pressed.
struct CheckSeen {
    std::vector<std::u16string> marks;
    bool remeasureTwo = false;
    int opened = 0;
};

class SurveyorFixture : public shell::test::ProgramSurveyTest {
protected:
    static constexpr double kRho = 180.0 / std::numbers::pi;
    static constexpr double kStart2L = 270.1230; // 270°12'30"

    void SetUp() override {
        ProgramSurveyTest::SetUp();
        s_starveLinkAtWaitScreen = false;
        s_starvedWaitScreens = 0;
        install_program("libplaneobs.so", "01-01=31\r\n");
        tssim::World world = station_one_world(m_world, 0,
                                               {
                                                   {3, "T3", 0.0, 80.0, 12.0, tssim::Target::Prism, 0, 0},
                                                   {4, "T4", -50.0, 60.0, 9.0, tssim::Target::Prism, 0, 0},
                                               });
        ShapeWorld(world);
        use_world(world);
    }

    // A test's own targets, serial plug or station.
    virtual void ShapeWorld(tssim::World&) {}

    // A control of the program's live screen (the main program's own windows use the same ids).
    static HWND Find(int id) { return shell::test::program_control(u"平面観測", id); }
    // Types into a field of the program's screen, which the strip may have left inactive.
    static void Type(int id, std::u16string_view text) { formkit::screen_test::enter_text(Find(id), text); }

    static std::u16string Number(int n) {
        const std::string s = std::to_string(n);
        return std::u16string(s.begin(), s.end());
    }
    static std::string Narrow(const std::u16string& text) { return to_utf8(text); }

    // Notes a box's text and answers it with its OK; the instrument's wait screen runs its
    // course on the clock; another screen (no box text) is closed with its OK unnoted; whatever
    // is left open is ended.
    static std::function<void(HWND)> Answer(std::shared_ptr<std::u16string> seen) {
        return [seen](HWND box) {
            if (testkit::text_of(box) == u"お待ちください") {
                if (s_starveLinkAtWaitScreen) {
                    linkhost::hold_callbacks(3000);
                    ++s_starvedWaitScreens;
                }
                TickUntilClosed(box, 5);
                formkit::screen_test::end_if_open(box);
                return;
            }
            HWND text = GetDlgItem(box, IDC_TMB_TEXT);
            if (text != nullptr)
                *seen = formkit::screen_test::without_line_feeds(testkit::text_of(text));
            const std::vector<int> oks = text != nullptr
                                             ? std::vector<int>{IDC_TMB_OK, IDC_TMB_OC_OK, IDC_TMB_YN_YES}
                                             : std::vector<int>{IDOK};
            for (int id : oks)
                if (HWND button = GetDlgItem(box, id); button != nullptr && IsWindowVisible(button)) {
                    testkit::tap(button);
                    break;
                }
            formkit::screen_test::end_if_open(box);
        };
    }

    // One step of the manual clock inside a modal screen, once what the instrument sent has been
    // delivered (the fixture's step of testkit::advance).
    static void Tick(uint64_t ms) { testkit::advance(ms); }
    // Steps the clock until the modal screen has ended (at most a minute of real time).
    static void TickUntilClosed(HWND screen, uint64_t ms) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (modal_open(screen) && std::chrono::steady_clock::now() < give_up)
            Tick(ms);
    }

    // Serves the program until done holds (at most limit_ms of real time); an instrument's wait
    // screen that opens meanwhile runs its course, a box is answered with OK and fails the test.
    static bool Settle(const std::function<bool()>& done, int limit_ms = 60000) {
        auto seen = std::make_shared<std::u16string>();
        for (int i = 0; i < 3; ++i)
            testkit::on_next_modal(Answer(seen));
        const bool held = shell::test::run_until(done, limit_ms);
        testkit::forget_pending_answers();
        EXPECT_EQ(*seen, u"");
        return held;
    }

    // Taps and answers every box on the way with OK, keeping their texts.
    std::vector<std::u16string> TapAnswering(HWND control, int boxes = 3) {
        auto seen = std::make_shared<std::vector<std::u16string>>();
        for (int i = 0; i < boxes; ++i)
            testkit::on_next_modal([seen](HWND box) {
                auto text = std::make_shared<std::u16string>();
                Answer(text)(box);
                seen->push_back(*text);
            });
        testkit::tap(control);
        shell::test::run_until([] { return false; }, 30);
        testkit::forget_pending_answers();
        return *seen;
    }

    // The stored records of the station the surveyor is at (its index in the work record).
    std::vector<ObservationRecord> Stored() const { return StoredObservations(m_stationIndex); }

    // Aims at the target on the current face and presses the strip's record key; true once the
    // observation is stored. The screens that open on the way go to `answers`, in turn.
    bool ObserveAnswering(int target, const char16_t* typedNo, bool distance,
                          std::vector<std::function<void(HWND)>> answers) {
        const size_t before = Stored().size();
        if (typedNo != nullptr)
            Type(IDC_POINT_NO, typedNo);
        HWND measure = Find(IDC_MEASURE_DISTANCE);
        if (measure != nullptr && IsWindowVisible(measure) &&
            (IsDlgButtonChecked(GetParent(measure), IDC_MEASURE_DISTANCE) == BST_CHECKED) != distance)
            testkit::tap(measure);
        if (!shell::test::g_instrument->aim_at(target))
            return false;
        // Half a second of simulated time for the reports of the new direction, whatever the
        // machine's load; a wait screen a late turn report opens is served meanwhile.
        const uint64_t reports_in = clock_now_ms() + 500;
        Settle([&] { return clock_now_ms() >= reports_in; });
        for (auto& answer : answers)
            testkit::on_next_modal(std::move(answer));
        testkit::tap(strip_control(shell::test::kRecordKey));
        const bool stored = shell::test::run_until([&] { return Stored().size() > before; }, 60000);
        testkit::forget_pending_answers();
        return stored;
    }
    // As above; a box on the way is answered with OK and fails the test.
    bool Observe(int target, const char16_t* typedNo = nullptr, bool distance = false) {
        auto seen = std::make_shared<std::u16string>();
        const bool stored =
            ObserveAnswering(target, typedNo, distance, {Answer(seen), Answer(seen), Answer(seen)});
        EXPECT_EQ(*seen, u"") << "target " << target << " " << shell::test::g_instrument->control("where");
        return stored;
    }
    // With the target's number typed.
    bool Observe(int target, bool distance) {
        const bool stored = Observe(target, Number(target).c_str(), distance);
        EXPECT_TRUE(stored) << target;
        return stored;
    }

    // Turns the telescope over to the other face.
    static void Transit(bool toReverse) {
        shell::test::g_instrument->control(toReverse ? "look 180 270" : "look 0 90");
        Settle([] { return false; }, 100);
    }

    // Waits until the instrument has stopped turning and points in the given face.
    static bool InFace(bool reverse) {
        return Settle(
            [reverse] {
                const tssim::Instrument::State st = shell::test::g_instrument->state();
                return !st.moving && (st.va > std::numbers::pi) == reverse;
            },
            60000);
    }

    static double DmsDegrees(double dms) {
        const double d = std::floor(dms + 1e-9);
        const double m = std::floor((dms - d) * 100 + 1e-7);
        return d + m / 60 + ((dms - d) * 100 - m) * 100 / 3600;
    }

    // 平面観測 from the program menu onto the station screen of the named work record.
    void OpenStationScreen(const char16_t* work = u"E2E") {
        testkit::tap(item(IDC_PRG_BUTTON1));
        ASSERT_TRUE(shell::test::run_until([] { return Find(IDC_WORK_NAME) != nullptr; }, 60000));
        Type(IDC_WORK_NAME, work);
        for (const std::u16string& b : TapAnswering(Find(IDC_TO_OBSERVATION)))
            ADD_FAILURE() << Narrow(b);
        ASSERT_TRUE(shell::test::run_until([] { return Find(IDC_STATION_NO) != nullptr; }, 60000));
    }

    // The station screen filled in for station `no` and left for its observation screen.
    void StoreStation(const char16_t* no, const char16_t* height, const char* screenshot = nullptr) {
        Type(IDC_SCALE, u"1.0");
        Type(IDC_STATION_NO, no);
        Type(IDC_INSTRUMENT_HEIGHT, height);
        if (IsWindowEnabled(Find(IDC_TEMPERATURE))) {
            Type(IDC_TEMPERATURE, u"15.0");
            Type(IDC_PRESSURE, u"1013.25");
        }
        if (screenshot != nullptr)
            testkit::save_screenshot(screenshot);
        for (const std::u16string& b : TapAnswering(Find(IDC_BUTTON5)))
            ADD_FAILURE() << Narrow(b);
        ASSERT_TRUE(Settle([] { return Find(IDC_HA) != nullptr; }));
    }

    // Station 1 with backsight 2, both known, and set 1: 1r on the backsight and the targets
    // with distances, 1L back by their angles; set 2 then starts on the backsight in the
    // reverse face, with the circle set to its start angle.
    void StoreStationAndSetOne() {
        ASSERT_TRUE(start_connected_patiently());
        ASSERT_NO_FATAL_FAILURE(shell::test::add_known_points({{1, 0.0, 0.0, 10.0}, {2, 100.0, 0.0, 11.5}}));
        SaveSetEndCondition({1, kStart2L, 120});
        ASSERT_NO_FATAL_FAILURE(OpenStationScreen());
        testkit::save_screenshot("planeobs_e2e_work");
        ASSERT_NO_FATAL_FAILURE(StoreStation(u"1", u"1.5", "planeobs_e2e_station"));
        testkit::save_screenshot("planeobs_e2e_observation");

        ASSERT_TRUE(Observe(2, u"2"));
        ASSERT_TRUE(Observe(3, u"3", true));
        ASSERT_TRUE(Observe(4, u"4", true));
        testkit::save_screenshot("planeobs_e2e_set1_direct");
        Transit(true);
        ASSERT_TRUE(Observe(4, nullptr, true));
        ASSERT_TRUE(Observe(3, nullptr, true));
        ASSERT_TRUE(Observe(2));
        testkit::save_screenshot("planeobs_e2e_set2_start");
        EXPECT_EQ(testkit::text_of(Find(IDC_FACE_LABEL)), u"2L");
        ASSERT_TRUE(Observe(2));
    }

    // Set 2 from its second target in the reverse face up to its closing backsight: the screen
    // itself turns the instrument to the direct face for 2r.
    void SetTwoUpToItsLastBacksight() {
        ASSERT_TRUE(Observe(4));
        ASSERT_TRUE(InFace(false)) << "the screen turns to the direct face for 2r";
        ASSERT_TRUE(Observe(4));
        ASSERT_TRUE(Observe(3));
    }

    // The rest of set 2; the closing backsight ends the station (the accuracy check answered OK).
    void FinishSetTwo() {
        ASSERT_NO_FATAL_FAILURE(SetTwoUpToItsLastBacksight());
        ASSERT_TRUE(Observe(2));
        ASSERT_TRUE(Settle([] { return Find(IDC_HA) == nullptr && Find(IDC_STATION_NO) != nullptr; }))
            << "the last set done leads back to the station screen";
        testkit::save_screenshot("planeobs_e2e_station_done");
    }

    // Every stored record against the world (1", 1 mm): directions and the vertical angle of
    // its face, set 2 on the circle set to its start angle at the 2L backsight.
    void ExpectWorldGeometry(const std::vector<ObservationRecord>& stored) const {
        for (size_t i = 0; i < stored.size(); ++i) {
            const ObservationRecord& r = stored[i];
            const tssim::Target* t = m_world.target(r.pointNo);
            ASSERT_NE(t, nullptr) << i;
            const double dx = t->x - m_world.station_x, dy = t->y - m_world.station_y;
            const double dz = t->z - (m_world.station_z + m_world.instrument_height);
            const double hd = std::hypot(dx, dy);
            const bool reverse = r.faceStep == 1 || r.faceStep == 2 || r.faceStep == 5;
            const double circle = r.faceStep >= 2 ? DmsDegrees(kStart2L) - 180 : 0;
            const double ha = std::atan2(dy, dx) * kRho + (reverse ? 180 : 0) + circle;
            const double zenith = std::atan2(hd, dz) * kRho;
            const double va = reverse ? 360 - zenith : zenith;
            EXPECT_NEAR(std::remainder(DmsDegrees(r.ha) - ha, 360.0), 0, 1.0 / 3600) << i;
            EXPECT_NEAR(DmsDegrees(r.va), va, 1.0 / 3600) << i;
            if (r.distanceFlag) {
                EXPECT_NEAR(r.sd1, std::hypot(hd, dz), 0.001) << i;
            }
        }
    }

    // Face steps and point numbers of station 1's two sets as the surveyor observed them; kinds
    // follow from the numbers (the backsight's are kind 3) and serials from the order.
    static void ExpectSequence(const std::vector<ObservationRecord>& stored, size_t count) {
        constexpr int kFaces[12] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
        constexpr int kNumbers[12] = {2, 3, 4, 4, 3, 2, 2, 3, 4, 4, 3, 2};
        ASSERT_EQ(stored.size(), count);
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(stored[i].faceStep, kFaces[i]) << i;
            EXPECT_EQ(stored[i].pointNo, kNumbers[i]) << i;
            EXPECT_EQ(stored[i].kind, kNumbers[i] == 2 ? kKindBacksight : kKindTarget) << i;
            EXPECT_EQ(stored[i].serial, static_cast<int>(i + 1)) << i;
        }
    }

    // Reads the accuracy check once it has computed, then presses `button`; what opens after it
    // is answered with OK.
    static std::vector<std::function<void(HWND)>> ReadCheckThenPress(CheckSeen* seen, int button,
                                                                     const char* screenshot) {
        return {[seen, button, screenshot](HWND check) {
            ++seen->opened;
            Tick(60);
            HWND list = GetDlgItem(check, IDC_ACCURACY_LIST0);
            seen->marks.clear();
            for (int r = 0; r < formkit::screen_test::row_count(list); ++r)
                seen->marks.push_back(formkit::screen_test::cell(list, r, 0));
            seen->remeasureTwo = IsWindowEnabled(GetDlgItem(check, IDC_REMEASURE2)) != FALSE;
            testkit::save_screenshot(screenshot);
            // The confirmation of a re-measure, then the instrument's turn to the set's face.
            auto ignored = std::make_shared<std::u16string>();
            testkit::on_next_modal(Answer(ignored));
            testkit::on_next_modal(Answer(ignored));
            testkit::tap(GetDlgItem(check, button));
            formkit::screen_test::end_if_open(check);
        }};
    }

    // Station 1 and set 1, set 2 up to its closing backsight, "2対回再測" on the accuracy check
    // (2級 tolerances of 多角点), set 2 observed again and the check then closed with OK: the
    // records of the first set 2 are kept as superseded. `first` and `second` get what the check
    // showed each time, `before` the records stored before the re-measure.
    void ObserveWithSetTwoMeasuredAgain(CheckSeen* first, CheckSeen* second,
                                        std::vector<ObservationRecord>* before) {
        ASSERT_NO_FATAL_FAILURE(StoreStationAndSetOne());
        for (const char16_t* t : {u"KansokuSa0", u"KyoriSa0"})
            SetIntJkn(t, 20);
        SetIntJkn(u"BaikakuSa0", 30);
        ASSERT_TRUE(Observe(3));
        ASSERT_NO_FATAL_FAILURE(SetTwoUpToItsLastBacksight());
        ASSERT_TRUE(ObserveAnswering(
            2, nullptr, false, ReadCheckThenPress(first, IDC_REMEASURE2, "planeobs_e2e_remeasure_check")));
        *before = Stored();
        // Set 2 again as before: 2L on the backsight and the targets, 2r back.
        ASSERT_TRUE(InFace(true)) << "the screen turns to the reverse face for 2L";
        testkit::save_screenshot("planeobs_e2e_remeasure_start");
        for (int target : {2, 3})
            ASSERT_TRUE(Observe(target)) << target;
        ASSERT_NO_FATAL_FAILURE(SetTwoUpToItsLastBacksight());
        ASSERT_TRUE(ObserveAnswering(2, nullptr, false,
                                     ReadCheckThenPress(second, IDOK, "planeobs_e2e_remeasure_done")));
        ASSERT_TRUE(Settle([] { return Find(IDC_HA) == nullptr && Find(IDC_STATION_NO) != nullptr; }));
    }

    int m_stationIndex = 0;
    // The link's callback thread left unscheduled for longer than a reply's time-out on the
    // clock whenever the instrument's wait screen opens, as on a busy machine.
    static inline bool s_starveLinkAtWaitScreen = false;
    static inline int s_starvedWaitScreens = 0;
};

} // namespace olza::planeobs
