#pragma once
// A plain NMEA receiver (protocol kind 2): its step sequence, the GGA position and the GSV
// satellites, and whether a rover's solution is usable.

#include "libs/gnsslink/engine/fix_judge.h"
#include "libs/gnsslink/nmea/nmea_sentence.h"
#include "libs/gnsslink/protocol/receiver_protocol.h"
#include "libs/gnsslink/replies/satellite_data.h"

#include <functional>
#include <optional>
#include <vector>

namespace olza::gnss {

class NmeaReceiver : public ReceiverProtocol {
public:
    struct Settings {
        int engine_mode = 2;      // 0 link only, 1 base station, 2 rover
        int positioning_kind = 1; // 1 DGPS, 2 DGPS or autonomous
        FixLimits limits;
        bool notify_positions = false; // base-station programs
    };
    // set_line: puts the port to the correction-port line settings (step 6).
    NmeaReceiver(LinkPort& port, StepHost& host, FixEvents& events, Settings settings,
                 std::function<bool()> set_line)
        : ReceiverProtocol(port, host), m_events(&events), m_settings(settings),
          m_set_line(std::move(set_line)) {}

    // The step function of the sequence: a step result, 99 for a step it does not know.
    int NmeaSequence(int step);

    const std::optional<GgaFix>& solution() const { return m_fix; }
    const std::vector<SatelliteRecord>& satellites() const { return m_satellites; }
    bool cycle_complete() const { return m_cycle_complete; }
    bool previous_usable() const { return m_previous_usable; }

protected:
    int OnGgaLine(int step, const std::string& line) override;
    int OnGsvLine(int step, const std::string& line) override;

private:
    int process_fix(const GgaFix& fix);

    FixEvents* m_events;
    Settings m_settings;
    std::function<bool()> m_set_line;
    std::optional<GgaFix> m_fix;
    std::vector<SatelliteRecord> m_satellites;
    bool m_cycle_complete = false;
    bool m_fix_reported = false;
    bool m_previous_usable = false;
};

} // namespace olza::gnss
