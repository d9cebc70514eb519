#pragma once
// A receiver of the packet protocol ZBEX (protocol kind 1, DGPS jobs): its step sequence from the
// switch to the packet protocol through set-up and the polling loop, its answers, and whether a
// rover's solution is usable.

#include "libs/gnsslink/engine/collector_receiver.h"

#include <array>
#include <functional>
#include <vector>

namespace olza::gnss {

struct ZbexSettings {
    int engine_mode = 2;      // 0 link only, 1 base station, 2 rover
    int positioning_kind = 1; // 1 DGPS, 2 DGPS or autonomous
    int vrs_point_kind = 0;
    uint8_t fix_dimension = 0;
    uint8_t elevation_mask = 10;
    FixLimits limits;
    bool notify_positions = false;
    LineSetting correction_line; // the receiver's correction port
};

// What the receiver reported.
struct ZbexSolution {
    uint8_t health = 0xFF;
    uint8_t satellite_byte = 0; // high four bits: satellites used
    float pdop = 0, hdop = 0, vdop = 0;
    uint8_t differential_mode = 0;
    double x = 0, y = 0, z = 0;
    double latitude = 0, longitude = 0, height = 0;
    std::array<float, 8> analog{};
    uint8_t dynamics = 0;
    int elevation_mask = 0; // whole degrees, as the operating parameters report it
    int used() const { return satellite_byte >> 4; }
    // The fifth analog reading is the battery's.
    bool battery_low() const { return analog[4] < 1.0f; }
};

class ZbexReceiver : public ReceiverProtocol {
public:
    // line: the line the engine's probing chose for this attempt.
    ZbexReceiver(LinkPort& port, StepHost& host, LineControl& control, FixEvents& events,
                 ZbexSettings settings, std::function<LineSetting()> line)
        : ReceiverProtocol(port, host), m_control(&control), m_events(&events), m_settings(settings),
          m_line(std::move(line)) {}

    int ZbexSequence(int step);
    const ZbexSolution& solution() const { return m_solution; }
    const std::vector<SatelliteRecord>& satellites() const { return m_satellites; }
    bool previous_usable() const { return m_previous_usable; }
    void set_resend() { m_resend = true; }

protected:
    void AfterSend(int step) override;
    void OnDlePacket(int step) override;
    int OnDone(int step) override;

private:
    int process_fix();
    void queue(int step) { host().step_message(kAppendMain, step); }

    LineControl* m_control;
    FixEvents* m_events;
    ZbexSettings m_settings;
    std::function<LineSetting()> m_line;
    int m_retries = 0;
    int m_cycle = 0;
    bool m_resend = false;
    bool m_fix_reported = false;
    bool m_previous_usable = false;
    std::vector<uint8_t> m_port_configuration; // 157 bytes of the 0x8F-0x7B answer
    ZbexSolution m_solution;
    std::vector<uint8_t> m_tracked; // PRNs to ask about, one a step 239
    size_t m_track_index = 0;
    std::vector<SatelliteRecord> m_satellites;
};

// GRS80 latitude, longitude (degrees) and height of geocentric coordinates.
std::array<double, 3> EcefToGeodetic(double x, double y, double z);

} // namespace olza::gnss
