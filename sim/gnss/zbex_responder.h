#pragma once
// The receiver's side of the packet protocol ZBEX: after the switch text it takes DLE frames
// (DLE id data DLE ETX, DLE doubled) and answers the link's queries with its scenario.

#include "sim/gnss/collector_responder.h"

#include <string>

namespace gnsssim {

struct ZbexScenario {
    double x = -3961904.9, y = 3348993.5, z = 3698211.6; // near 35.7 N 139.8 E
    uint8_t health = 0;                                  // fixes being made
    std::vector<uint8_t> modes = {1};                    // differential mode per position; repeats its last
    uint8_t used = 6;
    float pdop = 1.8f, hdop = 0.9f, vdop = 1.5f;
    float battery = 12.0f; // the fifth analog reading
    // The receiver takes no elevation mask below this (degrees); its operating parameters report
    // the mask it holds.
    float lowest_mask_degrees = 0.0f;
};

class ZbexResponder : public Responder {
public:
    ZbexResponder(ZbexScenario scenario, Line line) : m_scenario(std::move(scenario)), m_line(line) {}
    const Line& line() const override { return m_line; }
    std::vector<uint8_t> feed(std::span<const uint8_t> bytes) override;

    bool packet_mode() const { return m_packet_mode; }
    // Ids of the frames received, in order.
    const std::vector<uint8_t>& commands() const { return m_commands; }
    int position_requests() const { return m_positions; }
    // The elevation mask the receiver holds, radians.
    float elevation_mask() const { return m_mask; }

private:
    void answer(uint8_t id, const std::vector<uint8_t>& data, std::vector<uint8_t>& out);
    void handle(std::vector<uint8_t>& out);

    ZbexScenario m_scenario;
    Line m_line;
    bool m_packet_mode = false;
    std::string m_text;           // before the switch: the characters of the current line
    std::vector<uint8_t> m_frame; // id and data of the frame being read
    bool m_in_frame = false, m_dle = false;
    std::vector<uint8_t> m_commands;
    int m_positions = 0;
    float m_mask = 0.17453292f; // 10 degrees
};

} // namespace gnsssim
