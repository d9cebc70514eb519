#pragma once
// What the surveyor's end-to-end tests of both programs share: the main program connected to the
// simulated instrument (noise off) over a world of prism marks, the instrument set up on a mark,
// readings in degrees, the stored readings and their safety-log copies read back, and a reading
// recorded with the boxes on the way answered; the wait screens and the kill-and-restart steps
// are KillRestartTest's.

#include "common/records/setobs_records.h"
#include "shell/tests/e2e/program_survey.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "outside/linkhost/delivery_wait.h"
#include "platform/kernel/utf.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace olza::setobs {

struct SurveyMark {
    int no;
    double x, y, z;
};

// The mark numbered `no` among `marks` (the first when none is).
inline const SurveyMark& MarkIn(std::span<const SurveyMark> marks, int no) {
    for (const SurveyMark& m : marks)
        if (m.no == no)
            return m;
    return marks.front();
}

class SurveyTest : public shell::test::ProgramSurveyTest {
protected:
    static constexpr double kRho = 180.0 / std::numbers::pi;
    static constexpr double kHeight = 1.5;

    // The program library linked into the device, the menu written, the marks (prisms kHeight
    // above them) in the world and the instrument on mark `at`, aimed at `aim`.
    void SetUpSurvey(const char* library, const char* menu, std::span<const SurveyMark> marks,
                     const SurveyMark& at, int aim) {
        install_program(library, menu);
        tssim::World world = m_world;
        world.targets.clear();
        for (const SurveyMark& m : marks)
            world.targets.push_back(
                {m.no, "M" + std::to_string(m.no), m.x, m.y, m.z + kHeight, tssim::Target::Prism, 0, 0});
        world.aim = aim;
        SetStation(world, at);
        use_world(world);
    }
    static void SetStation(tssim::World& w, const SurveyMark& m) {
        w.station_x = m.x;
        w.station_y = m.y;
        w.station_z = m.z;
        w.instrument_height = kHeight;
        w.zero_azimuth_deg = 0;
    }
    // The instrument carried to the mark and set up there.
    void CarryTo(const SurveyMark& m) {
        SetStation(m_world, m);
        const std::string said = shell::test::g_instrument->control(
            "station " + std::to_string(m.x) + " " + std::to_string(m.y) + " " + std::to_string(m.z) + " " +
            std::to_string(kHeight) + " 0");
        ASSERT_EQ(said, "ok");
        shell::test::run_for(200);
    }
    static double Azimuth(const SurveyMark& from, const SurveyMark& to) {
        return std::atan2(to.y - from.y, to.x - from.x) * kRho;
    }
    static double DmsDegrees(double dms) {
        const double d = std::floor(dms + 1e-9);
        const double m = std::floor((dms - d) * 100 + 1e-7);
        return d + m / 60 + ((dms - d) * 100 - m) * 100 / 3600;
    }

    static std::string Said(const std::vector<std::u16string>& boxes) {
        std::string out;
        for (const std::u16string& b : boxes)
            out += to_utf8(b) + "\n";
        return out;
    }

    // Notes a box's text (a screen without one: its title) and taps the first of `buttons` it
    // shows; whatever is left open is ended.
    static void AnswerWith(HWND box, std::vector<std::u16string>* seen, std::initializer_list<int> buttons) {
        HWND text = GetDlgItem(box, IDC_TMB_TEXT);
        seen->push_back(text != nullptr ? formkit::screen_test::without_line_feeds(testkit::text_of(text))
                                        : testkit::text_of(box));
        for (int id : buttons)
            if (HWND b = GetDlgItem(box, id); b != nullptr && IsWindowVisible(b)) {
                testkit::tap(b);
                break;
            }
        formkit::screen_test::end_if_open(box);
    }

    // A stored station taken up from the station search (its 検索 button): row `row` (from 0) of
    // the search's list `list`, then OK.
    static void TakeUpStation(HWND search, int list, int row) {
        testkit::on_next_modal([list, row](HWND d) {
            formkit::screen_test::tap_row(GetDlgItem(d, list), row);
            SendMessage(d, WM_COMMAND, IDOK, 0);
            formkit::screen_test::end_if_open(d);
        });
        testkit::tap(search);
    }

    using StationReadings = std::vector<std::vector<records::ObservationRecord>>;
    // The observation records of every station, in store order: those of the station's first
    // node, or with `everyNode` those of every node under it (its set pairs) in turn.
    static StationReadings StoredStations(bool everyNode) {
        StationReadings out;
        JDbNodeLoc root{}, station{};
        if (JDbNode0serch(0, &root, 2, 1, u"") != 0 ||
            JDbNode0top(root.part, root.node, root.slot, &station) != 0)
            return out;
        do {
            out.emplace_back();
            JDbNodeLoc node{};
            if (JDbNode0top(station.part, station.node, station.slot, &node) != 0)
                continue;
            do
                AppendRecords(node, &out.back());
            while (everyNode && JDbNode0next(&node) == 0);
        } while (JDbNode0next(&station) == 0);
        return out;
    }
    static void AppendRecords(const JDbNodeLoc& node, std::vector<records::ObservationRecord>* out) {
        int p = -1;
        records::ObservationRecord r;
        if (JDbData0top(node.part, node.node, node.slot, &p) != 0)
            return;
        while (p >= 0 && JDbData0get(node.part, node.node, node.slot, &p, 104, &r) == 0)
            out->push_back(r);
    }
    static size_t Count(const StationReadings& stations) {
        size_t n = 0;
        for (const auto& s : stations)
            n += s.size();
        return n;
    }
    static std::vector<records::ObservationRecord> Flat(const StationReadings& stations) {
        std::vector<records::ObservationRecord> out;
        for (const auto& s : stations)
            out.insert(out.end(), s.begin(), s.end());
        return out;
    }

    // The strip's record key pressed with the next three screens answered by `answer`; true
    // once `stored` holds (within limit_ms of real time). The boxes go to `boxes`.
    bool RecordAnswering(const shell::test::Answerer& answer, const std::function<bool()>& stored,
                         int limit_ms, std::vector<std::u16string>* boxes) {
        auto seen = std::make_shared<std::vector<std::u16string>>();
        for (int i = 0; i < 3; ++i)
            testkit::on_next_modal(answer(seen));
        testkit::tap(strip_control(shell::test::kRecordKey));
        const bool held = shell::test::run_until(stored, limit_ms);
        shell::test::run_for(100);
        testkit::forget_pending_answers();
        boxes->insert(boxes->end(), seen->begin(), seen->end());
        return held;
    }

    // Every block of the program's safety log, in writing order.
    static void ReadSafetyLog(int program, std::vector<std::vector<uint8_t>>* blocks) {
        ASSERT_EQ(VigilancyStt(nullptr, program, u"", 0), 0);
        ASSERT_EQ(VigilancyReadInit(2000, 1, 1, 0, 0, 2099, 12, 31, 23, 59, program), 0);
        uint8_t buffer[250];
        uint16_t y = 0;
        uint8_t mo = 0, d = 0, h = 0, mi = 0;
        for (int size; (size = VigilancyRead(&y, &mo, &d, &h, &mi, buffer)) > 0;)
            blocks->emplace_back(buffer, buffer + size);
        VigilancyEnd();
    }
    // The readings copied into the safety log (104 bytes each) against the stored ones, in order.
    static void ExpectSameReadings(const std::vector<std::vector<uint8_t>>& readings,
                                   const std::vector<records::ObservationRecord>& stored) {
        ASSERT_EQ(readings.size(), stored.size());
        for (size_t i = 0; i < stored.size(); ++i)
            EXPECT_EQ(std::memcmp(readings[i].data(), &stored[i], 104), 0) << i;
    }
};

} // namespace olza::setobs
