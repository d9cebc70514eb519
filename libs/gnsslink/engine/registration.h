#pragma once
// Registration of positions for the calling program: after a start delay or at a clock time, the
// receiver averages a number of epochs, the precision is held against its limits, and the caller
// is told (notification 321); in the interval and distance modes it goes on registering. When the
// receiver gives no statistics the epochs and the deviation cannot be held against their
// conditions: the surveyor is asked, once per recording, whether to register without them, and
// the registration waits otherwise.

#include "libs/gnsslink/engine/fix_judge.h"
#include "libs/gnsslink/protocol/link_port.h"

#include <array>
#include <cstdint>
#include <string>

namespace olza::gnss {

inline constexpr int kNotifyRegistered = 321;
inline constexpr int kNotifyRegistrationStopped = 323;
inline constexpr int kSoundEpochTick = 485;
inline constexpr int kSoundCountdown = 486;
inline constexpr int kSoundDeviation = 487;
inline constexpr int kSoundRegistered = 488;

// Condition flags.
inline constexpr uint32_t kEpochCondition = 0x01;
inline constexpr uint32_t kDeviationCondition = 0x02;
inline constexpr uint32_t kClockCondition = 0x04;
inline constexpr uint32_t kSilentRegistration = 0x10;

struct RegistrationConditions {
    int mode = 0;        // 0 single, 1 interval, 2 distance
    int delay = 0;       // seconds, mode 0
    int interval = 0;    // seconds, mode 1
    double distance = 0; // metres, mode 2
    uint32_t flags = kSilentRegistration;
    int32_t epochs = 0;
    double h_limit = 0, v_limit = 0; // metres
    int start_hour = 0, start_minute = 0, start_second = 0;
    bool report_float = false; // "SaveFloat"
};

// From the settings under Data\Joken\Common; the DGPS keys for a DGPS job.
RegistrationConditions LoadRegistrationConditions(bool dgps);

// The solution of the epoch as the registration reads it.
struct RegistrationFix {
    int protocol_kind = 0;
    bool rtk = true; // positioning kind 0
    double pdop = 0, hdop = 0;
    double h_precision = 0, v_precision = 0;
    bool statistics_valid = false;
    int statistics_epochs = 0;
    int64_t week = 0, seconds_of_week = 0;
    std::array<double, 3> ecef{};
};

class Registration {
public:
    Registration(StepHost& host, FixEvents& events) : m_host(&host), m_events(&events) {}

    void set_conditions(const RegistrationConditions& c) { m_conditions = c; }
    const RegistrationConditions& conditions() const { return m_conditions; }
    bool registering() const { return m_registering; }

    // Recording on: local seconds of the day for the clock-time condition.
    int Start(const RegistrationFix& fix, int local_seconds_of_day);
    // After every position: 0 when nothing runs or a position was registered, 1 while waiting.
    int Step(const RegistrationFix& fix);
    // Recording off; kind 0 receivers stop their own averaging.
    void Stop(int protocol_kind);

    const std::u16string& line1() const { return m_line1; }
    const std::u16string& line2() const { return m_line2; }
    int64_t week() const { return m_week; }
    int64_t first_seconds() const { return m_first; }
    int64_t last_seconds() const { return m_last; }

private:
    void show(std::u16string line1, std::u16string line2);
    // Whether the epoch and deviation conditions set need the receiver's statistics.
    bool needs_statistics(const RegistrationFix& f) const;
    // Without the statistics: true when the surveyor chose to register without the checks;
    // false while the registration waits (asked now, refused, or the box still open).
    bool unchecked_allowed(const RegistrationFix& f);

    StepHost* m_host;
    FixEvents* m_events;
    RegistrationConditions m_conditions;
    bool m_registering = false;
    uint32_t m_wait_end = 0;
    uint32_t m_next_beep = 0;
    int32_t m_counter = -1;
    bool m_failure_beep = true;
    bool m_first_epoch = true;
    int64_t m_week = 0, m_first = 0, m_last = 0;
    bool m_reference_set = false;
    // The surveyor's answer, once per recording, to registering without the statistics.
    enum class Unchecked { NotAsked, Asking, Allowed, Refused };
    Unchecked m_unchecked = Unchecked::NotAsked;
    std::array<double, 3> m_reference{};
    std::u16string m_line1, m_line2;
};

// GRS80 geocentric coordinates of a position (degrees, metres).
std::array<double, 3> GeodeticToEcef(double latitude, double longitude, double height);

} // namespace olza::gnss
