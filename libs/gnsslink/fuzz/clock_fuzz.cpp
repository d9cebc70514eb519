// libFuzzer harness for the device clock from the receiver's time: a time answer (its leap
// seconds) and a position frame (time of week and week) read as the link reads them, then the
// setting of the clock some milliseconds after the frame arrived. The clock is set, and only then,
// when the frames stand for a time inside the clock's window, and to that time: worked out here as
// a civil date from the frames' fields, apart from the link's conversion.
//
// Input: two characters of leap seconds, the time of week (4 bytes, big-endian as the frame holds
// it), the week (2 bytes, big-endian), the tick count at the frame's arrival (4 bytes) and the
// milliseconds from then to the setting (4 bytes); missing bytes read as 0.

#include "libs/gnsslink/engine/position_frame.h"
#include "libs/gnsslink/protocol/gps_clock.h"
#include "libs/gnsslink/tests/gps_time_frames.h"
#include "platform/testkit/fuzz_check.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

using namespace olza::gnss;
using olza::testkit::fuzz_check;

namespace {

std::optional<SYSTEMTIME> g_set;

uint32_t big_endian(const uint8_t* bytes, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::array<uint8_t, 16> in{};
    std::memcpy(in.data(), data, std::min(size, in.size()));
    const std::string_view leap_text(reinterpret_cast<const char*>(in.data()), 2);
    const uint32_t raw_time_of_week = big_endian(&in[2], 4);
    const auto week = static_cast<uint16_t>(big_endian(&in[6], 2));
    uint32_t arrival = 0, elapsed = 0;
    std::memcpy(&arrival, &in[8], 4);
    std::memcpy(&elapsed, &in[12], 4);

    const int leap_seconds = ReadLeapSeconds(test::TimeAnswer(leap_text));
    fuzz_check(leap_seconds >= 0 && leap_seconds <= 99);
    const PositionFrame frame =
        ReadPositionFrame(test::PositionFrameAt(raw_time_of_week, week), leap_seconds);

    SetClockSetter([](const SYSTEMTIME& utc) {
        g_set = utc;
        return true;
    });
    g_set.reset();
    const bool set =
        SetClockFromGps(GpsFixTime{frame.week, frame.time_of_week_ms, arrival}, arrival + elapsed);
    SetClockSetter(nullptr);
    fuzz_check(set == g_set.has_value());

    const test::CivilTime expected = test::FrameCivilTime(week, raw_time_of_week, leap_seconds, elapsed);
    const bool inside =
        raw_time_of_week < kWeekMs && expected >= test::kClockFrom && expected < test::kClockBefore;
    fuzz_check(set == inside);
    if (set) {
        const test::CivilTime got{g_set->wYear, g_set->wMonth,  g_set->wDay,
                                  g_set->wHour, g_set->wMinute, g_set->wSecond};
        fuzz_check(got == expected);
    }
    return 0;
}
