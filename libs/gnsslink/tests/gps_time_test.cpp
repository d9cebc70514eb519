// The device clock from the receiver's time frames: the time answer's leap seconds, the position
// frame's week and time of week, and the clock's window, each checked against a civil date worked
// out apart from the link's conversion.

#include "libs/gnsslink/engine/position_frame.h"
#include "libs/gnsslink/protocol/gps_clock.h"
#include "libs/gnsslink/tests/gps_time_frames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace olza::gnss {
namespace {

using test::CivilTime;
using test::FrameCivilTime;
using test::PositionFrameAt;
using test::TimeAnswer;

CivilTime civil_of(const SYSTEMTIME& t) {
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

class DeviceClock : public ::testing::Test {
protected:
    void SetUp() override {
        SetClockSetter([this](const SYSTEMTIME& t) {
            m_set = t;
            return true;
        });
    }
    void TearDown() override { SetClockSetter(nullptr); }

    // The time the clock was set to from the two frames, the setting `elapsed_ms` after the
    // position frame arrived; nullopt when it was not set.
    std::optional<CivilTime> clock_from(const std::vector<uint8_t>& time_answer,
                                        const std::vector<uint8_t>& position, uint32_t elapsed_ms = 0) {
        m_set.reset();
        const PositionFrame f = ReadPositionFrame(position, ReadLeapSeconds(time_answer));
        const bool set = SetClockFromGps(GpsFixTime{f.week, f.time_of_week_ms, 1000}, 1000 + elapsed_ms);
        EXPECT_EQ(set, m_set.has_value());
        if (!m_set)
            return std::nullopt;
        return civil_of(*m_set);
    }

    std::optional<SYSTEMTIME> m_set;
};

// Every week boundary of the clock's window (and the weeks either side of it) at every leap-second
// count the time answer's two characters carry: the times of week around the boundary and around
// the leap seconds, as the civil calendar has them.
TEST_F(DeviceClock, EveryWeekBoundaryAtEveryLeapSecondCount) {
    int checked = 0, set = 0, wrong = 0;
    for (int leap = 0; leap <= 99; ++leap) {
        char text[3];
        std::snprintf(text, sizeof text, "%2d", leap);
        const std::vector<uint8_t> answer = TimeAnswer(text);
        ASSERT_EQ(ReadLeapSeconds(answer), leap);
        const uint32_t leap_ms = static_cast<uint32_t>(leap) * 1000;
        const uint32_t times[] = {
            0, 1, 999, 1000, leap_ms > 0 ? leap_ms - 1 : 0, leap_ms, leap_ms + 1, leap_ms + 999, 604799999};
        for (int week = 2398; week <= 3073; ++week) {
            for (uint32_t tow : times) {
                const auto w = static_cast<uint16_t>(week);
                const CivilTime expected = FrameCivilTime(w, tow, leap, 0);
                const bool inside = expected >= test::kClockFrom && expected < test::kClockBefore;
                const std::optional<CivilTime> got = clock_from(answer, PositionFrameAt(tow, w));
                ++checked;
                set += got.has_value();
                if (inside ? got == expected : !got)
                    continue;
                // The first few say it; thousands alike would bury them.
                if (++wrong <= 5)
                    ADD_FAILURE() << "week " << week << ", time of week " << tow << " ms, " << leap
                                  << " leap seconds: " << (inside ? "expected " : "outside the window: ")
                                  << expected << ", the clock " << (got ? "was set to " : "was not set")
                                  << (got ? *got : CivilTime{});
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(checked, 100 * 676 * 9);
    EXPECT_GT(set, 100 * 670 * 9); // all but the weeks either side of the window
}

// The first seconds of a week, less the leap seconds, are the end of the week before: the frame's
// week goes back with them (2026-01-03, not a week later), and the time arrived since carries on.
TEST_F(DeviceClock, TheFirstSecondsOfAWeekAreTheEndOfTheWeekBefore) {
    const std::vector<uint8_t> answer = TimeAnswer("18");
    PositionFrame f = ReadPositionFrame(PositionFrameAt(5000, 2400), 18);
    EXPECT_EQ(f.week, 2399);
    EXPECT_EQ(f.time_of_week_ms, 604787000u);
    EXPECT_EQ(clock_from(answer, PositionFrameAt(5000, 2400)), (CivilTime{2026, 1, 3, 23, 59, 47}));
    EXPECT_EQ(clock_from(answer, PositionFrameAt(5000, 2400), 13500), (CivilTime{2026, 1, 4, 0, 0, 0}));
    EXPECT_EQ(clock_from(answer, PositionFrameAt(17999, 2400)), (CivilTime{2026, 1, 3, 23, 59, 59}));
    EXPECT_EQ(clock_from(answer, PositionFrameAt(18000, 2400)), (CivilTime{2026, 1, 4, 0, 0, 0}));
    // Week 0 has no week before it: a time before the receivers' epoch, never the clock's.
    f = ReadPositionFrame(PositionFrameAt(5000, 0), 18);
    EXPECT_EQ(f.week, 0);
    EXPECT_EQ(clock_from(answer, PositionFrameAt(5000, 0)), std::nullopt);
    // A time of week of a week or more is no time: not taken for a time of the week that follows.
    f = ReadPositionFrame(PositionFrameAt(604800000 + 5000, 2399), 18);
    EXPECT_GE(f.time_of_week_ms, kWeekMs);
    EXPECT_EQ(clock_from(answer, PositionFrameAt(604800000 + 5000, 2399)), std::nullopt);
    EXPECT_EQ(clock_from(answer, PositionFrameAt(0xFFFFFFFF, 2400)), std::nullopt);
}

// The clock takes a time from 2026-01-01 00:00:00 UTC and before 2038-11-21 00:00:00 UTC (the next
// rollover of the receivers' ten-bit week); a time outside sets nothing.
TEST_F(DeviceClock, OnlyTimesInsideTheWindowAreSet) {
    struct Case {
        const char* what;
        int64_t week;
        int64_t time_of_week_ms; // leap seconds removed
        uint32_t elapsed_ms;
        std::optional<CivilTime> set;
    } cases[] = {
        {"the last second before the window", 2399, 345599000, 0, std::nullopt},
        {"its last millisecond", 2399, 345599999, 0, std::nullopt},
        {"the window's first second", 2399, 345600000, 0, CivilTime{2026, 1, 1, 0, 0, 0}},
        {"carried into the window by the time since", 2399, 345599500, 500, CivilTime{2026, 1, 1, 0, 0, 0}},
        {"the window's last second", 3071, 604799000, 0, CivilTime{2038, 11, 20, 23, 59, 59}},
        {"its last millisecond", 3071, 604799999, 0, CivilTime{2038, 11, 20, 23, 59, 59}},
        {"the rollover", 3072, 0, 0, std::nullopt},
        {"carried past the rollover by the time since", 3071, 604799999, 1, std::nullopt},
        {"2099", 6209, 0, 0, std::nullopt},
        {"week 65535", 65535, 0, 0, std::nullopt},
        {"week 65535, the week's end", 65535, 604799999, 0, std::nullopt},
        {"a rollover ahead of the window's first day", 2399 + 1024, 345600000, 0, std::nullopt},
        {"a rollover behind its last", 3071 - 1024, 604799000, 0, std::nullopt},
        {"1999", 1000, 0, 0, std::nullopt},
        {"1980", 0, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_set.reset();
        EXPECT_EQ(SetClockFromGps(GpsFixTime{c.week, c.time_of_week_ms, 7}, 7 + c.elapsed_ms),
                  c.set.has_value());
        EXPECT_EQ(m_set ? std::optional(civil_of(*m_set)) : std::nullopt, c.set);
        // The hand-written civil times agree with the conversion apart.
        if (c.set) {
            EXPECT_EQ(FrameCivilTime(static_cast<uint16_t>(c.week), static_cast<uint32_t>(c.time_of_week_ms),
                                     0, c.elapsed_ms),
                      *c.set);
        }
    }
    // 6209 is in 2099; the civil arithmetic says so, and the hand table pins the arithmetic.
    EXPECT_EQ(test::GpsCivilTime(int64_t{6209} * 604800).year, 2099);
    EXPECT_EQ(test::GpsCivilTime(0), (CivilTime{1980, 1, 6, 0, 0, 0}));
    EXPECT_EQ(test::GpsCivilTime(int64_t{2400} * 604800 - 1), (CivilTime{2026, 1, 3, 23, 59, 59}));
    EXPECT_EQ(test::GpsCivilTime(int64_t{1024} * 604800), (CivilTime{1999, 8, 22, 0, 0, 0}));
    EXPECT_EQ(test::GpsCivilTime(int64_t{2048} * 604800), (CivilTime{2019, 4, 7, 0, 0, 0}));
    EXPECT_EQ(test::GpsCivilTime(int64_t{3072} * 604800), (CivilTime{2038, 11, 21, 0, 0, 0}));
    EXPECT_EQ(test::GpsCivilTime(int64_t{65535} * 604800 + 604799), (CivilTime{3236, 1, 12, 23, 59, 59}));
}

} // namespace
} // namespace olza::gnss
