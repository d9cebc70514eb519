#pragma once
// The fixed-point program inside the main program on the simulated instrument (noise off) and
// the manual clock, on 2024-10-15: station 1 at the origin (ground 10 m, instrument 1.5 m above
// it), benchmark 9, backsight 2 due north and check points 3 to 7 around it, every prism 1.3 m
// above its mark. Screens found by their titles, boxes answered with their affirmative button.

#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/program_state.h"
#include "programs/fixobs/tests/stored_points.h"
#include "programs/fixobs/work_record.h"

#include "shell/tests/e2e/program_survey.h"

#include "common/records/fix_records.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/prefstore/prefstore.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/time.h"
#include "platform/kernel/utf.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace olza::fixobs {

inline constexpr double kBenchmark = 8.0;
inline constexpr double kTargetHeight = 1.3;

class FixObsSurveyor : public shell::test::ProgramSurveyTest {
protected:
    void SetUp() override {
        ProgramSurveyTest::SetUp();
        install_program("libfixobs.so", "01-01=360\r\n");
        SYSTEMTIME day{};
        day.wYear = 2024;
        day.wMonth = 10;
        day.wDay = 15;
        day.wHour = 12;
        clock_set_wall(day);
        tssim::World world = m_world;
        world.station_x = 0;
        world.station_y = 0;
        world.station_z = 10.0;
        world.instrument_height = 1.5;
        world.zero_azimuth_deg = 0;
        const double h = kTargetHeight;
        world.targets = {{9, "BM", 30.0, 40.0, kBenchmark + h, tssim::Target::Prism, 0, 0},
                         {2, "BS", 100.0, 0.0, 10.0 + h, tssim::Target::Prism, 0, 0},
                         {3, "P3", 50.0, 50.0, 10.5 + h, tssim::Target::Prism, 0, 0},
                         {4, "P4", -30.0, 60.0, 9.8 + h, tssim::Target::Prism, 0, 0},
                         {5, "P5", 60.0, -40.0, 10.2 + h, tssim::Target::Prism, 0, 0},
                         {6, "P6", -50.0, -50.0, 11.0 + h, tssim::Target::Prism, 0, 0},
                         {7, "P7", -80.0, 10.0, 10.0 + h, tssim::Target::Prism, 0, 0}};
        world.aim = 9;
        use_world(world);
    }

    // A control of the program's screen titled `title` in its 1006.
    static HWND Find(const char16_t* title, int id) {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowVisible(w) && testkit::text_of(w) == u"定点観測")
                if (HWND t = testkit::find_control(w, IDC_FIX_TITLE);
                    t != nullptr && testkit::text_of(t) == title)
                    return testkit::find_control(w, id);
        return nullptr;
    }
    // A control of the visible screen with this caption.
    static HWND Captioned(const char16_t* caption, int id) {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowVisible(w) && testkit::text_of(w) == caption)
                if (HWND c = testkit::find_control(w, id); c != nullptr)
                    return c;
        return nullptr;
    }
    static HWND Menu(int id) { return Find(u"定点観測", id); }
    static HWND Station(int id) { return Find(u"基準座標観測", id); }
    static HWND Benchmark(int id) { return Find(u"ベンチマーク観測", id); }

    // Served until done holds, the boxes on the way answered affirmatively (noted in m_boxes)
    // and the instrument's wait screens run their course.
    bool Serve(const std::function<bool()>& done, int limitMs = 60000) {
        answer_boxes_affirmatively(m_boxes);
        const bool ok = shell::test::run_until(done, limitMs);
        testkit::forget_pending_answers();
        return ok;
    }
    // Simulated time passing, served so.
    void Pass(uint64_t ms) {
        const uint64_t end = clock_now_ms() + ms;
        Serve([end] { return clock_now_ms() >= end; });
    }
    // The record key, then served until done holds.
    bool RecordKeyUntil(const std::function<bool()>& done) {
        answer_boxes_affirmatively(m_boxes);
        testkit::tap(strip_control(shell::test::kRecordKey));
        return Serve(done);
    }
    std::shared_ptr<std::vector<std::u16string>> m_boxes = std::make_shared<std::vector<std::u16string>>();

    // The stored check points of a work record, in index order.
    static std::vector<records::FixPointRecord> Stored(int work = 1) { return FixStoredPoints(work); }
    static int StoredWith(int pointNo, uint8_t status, int work = 1) {
        int n = 0;
        for (const records::FixPointRecord& r : Stored(work))
            n += r.pointNo == pointNo && r.status == status ? 1 : 0;
        return n;
    }

    // The settings of the runs: backsight set to 0 without the face-right question, face right
    // turned to automatically, 正正反反.. over all points in one cycle.
    static void RunSettings() {
        SetAppJkn(360, u"BackSet", u"0");
        SetAppJkn(360, u"HangawaMsgFlg", u"0");
        SetAppJkn(360, u"HangawaAutoMode", u"0");
        SetAppJkn(360, u"AutoTejun", u"1");
        SetAppJkn(360, u"AutoJunban", u"0");
    }

    // On the station screen of the mode titled `title`: instrument 1.5 m over station 1, 次へ>;
    // backsight 2 (target 1.3) set to 0 and measured with the record key, face left by the
    // surveyor and face right by the program; served until done holds. The backsight screen
    // saved as `screenshot` before the record key.
    void StationAndBacksight(const char16_t* title, const char* screenshot,
                             const std::function<bool()>& done) {
        using formkit::screen_test::enter_text;
        const auto at = [title](int id) { return Find(title, id); };
        ASSERT_TRUE(shell::test::run_until([&] { return at(IDC_FIX_HEIGHT) != nullptr; }, 60000));
        enter_text(at(IDC_FIX_HEIGHT), u"1.5");
        enter_text(at(IDC_FIX_STATION_NO), u"1");
        for (const std::u16string& b : TapNoting(at(IDC_FIX_BUTTON5)))
            ADD_FAILURE() << to_utf8(b);
        ASSERT_TRUE(shell::test::run_until([&] { return at(IDC_FIX_BS_CHECK) != nullptr; }, 60000));
        enter_text(at(IDC_FIX_TARGET_H), u"1.3");
        enter_text(at(IDC_FIX_BS_NO), u"2");
        // Distances measured; the distance check (its box) is the screen tests'.
        if (IsDlgButtonChecked(GetParent(at(IDC_FIX_MEASURE)), IDC_FIX_MEASURE) != BST_CHECKED)
            testkit::tap(at(IDC_FIX_MEASURE));
        if (IsDlgButtonChecked(GetParent(at(IDC_FIX_BS_CHECK)), IDC_FIX_BS_CHECK) == BST_CHECKED)
            testkit::tap(at(IDC_FIX_BS_CHECK));
        ASSERT_TRUE(m_instrument->aim_at(2));
        Pass(500);
        const std::vector<std::u16string> set = TapNoting(at(IDC_FIX_BUTTON3));
        ASSERT_EQ(set.size(), 1u);
        EXPECT_EQ(formkit::screen_test::without_line_feeds(set[0]),
                  u"水平角を0度に設定します。よろしいですか？");
        Pass(500);
        testkit::save_screenshot(screenshot);
        ASSERT_TRUE(RecordKeyUntil(done)) << "the backsight did not lead on";
    }

    // Taps and answers every box on the way with its affirmative button; their texts.
    static std::vector<std::u16string> TapNoting(HWND control) {
        auto seen = std::make_shared<std::vector<std::u16string>>();
        for (int i = 0; i < 3; ++i)
            testkit::on_next_modal(shell::test::answer_affirmative(seen));
        testkit::tap(control);
        shell::test::run_until([] { return false; }, 30);
        testkit::forget_pending_answers();
        return *seen;
    }
};

} // namespace olza::fixobs
