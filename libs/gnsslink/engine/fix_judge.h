#pragma once
// Whether a rover's solution from the data-collector protocol is usable, epoch by epoch, and
// what the caller, the window and the user are told about it.

#include "libs/gnsslink/engine/position_frame.h"

#include <string>

namespace olza::gnss {

// Notification codes.
enum GnssNotify : int {
    kNotifyLinkDown = 1,
    kNotifyLinkUp = 2,
    kNotifyPosition = 11,
    kNotifyUsablePosition = 12,
    kNotifyFixAgain = 301,
    kNotifyFixLost = 302,
    kNotifyFixUsable = 303,
};
inline constexpr int kSoundFixObtained = 483;
inline constexpr int kSoundFixLost = 482;

class FixEvents {
public:
    virtual ~FixEvents() = default;
    virtual void notify(int code) = 0;
    virtual void play_sound(int resource) = 0;
    virtual void record_button(bool enabled) = 0;
    virtual void status_lines(const std::u16string& line1, const std::u16string& line2) = 0;
    virtual void set_clock_from_gps() = 0;
    // The registration step of the epoch: nonzero when it took over the status lines.
    virtual int registration_step() = 0;
    virtual void stop_registration() = 0;
    // "SaveFloat": float solutions may be registered.
    virtual bool save_float() const = 0;
};

struct FixLimits {
    uint8_t dop_limit = 0;
    uint8_t min_satellites = 0;
    uint32_t age_limit = 0;
};

struct FixEpoch {
    const PositionFrame& frame;
    const RtkStatus& rtk;
    int positioning_kind = 0; // 0 RTK, 1 DGPS, 2 DGPS or autonomous
    int base_state = 0;       // nonzero while the base station's position is awaited
    double horizontal_precision = 0;
    double vertical_precision = 0;
};

class CollectorFixJudge {
public:
    explicit CollectorFixJudge(const FixLimits& limits) : m_limits(limits) {}
    // After steps 48, 119 and 124: the next usable epoch is a first fix again.
    void restart() { m_fix_reported = false; }
    bool fix_reported() const { return m_fix_reported; }
    bool previous_usable() const { return m_previous_usable; }
    // 1 when the epoch is usable.
    int process(const FixEpoch& epoch, FixEvents& events);

private:
    FixLimits m_limits;
    bool m_fix_reported = false;
    bool m_previous_usable = false;
};

// The end of a DGPS judgement of the packet and NMEA receivers: the caller, the window and the
// user are told what the epoch's fix class (0 corrected, 1 autonomous, 2 refused, 3 not usable)
// means. dop_text is "PDOP=x.x" or "HDOP=x.x", text the reason for a class above 1. 1 when usable;
// the caller keeps that as its previous-epoch flag.
int ReportDgpsEpoch(FixEvents& events, bool& fix_reported, bool previous_usable, int fix_class,
                    const std::u16string& dop_text, const std::u16string& text);

// "%.Nf" as a wide text.
std::u16string FixedText(double value, int decimals);
// "%2d" as a wide text.
std::u16string TwoDigits(int value);

} // namespace olza::gnss
