#pragma once
// The command packets the link sends to a receiver of the data-collector protocol: each sending
// step of the set-up sequence maps to one packet type whose data come from the link settings and
// the receiver's options record. Numbers are big-endian, doubles and floats IEEE big-endian.

#include "libs/gnsslink/protocol/receiver_model.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace olza::gnss {

struct LineSetting {
    int32_t baud = 9600;
    uint8_t parity = 0; // 0 none, 1 odd, 2 even
    uint8_t data_bits = 8;
    uint8_t stop_bits = 0; // 0 one, 2 two
    uint8_t cts = 0;
};

struct LineRow {
    int32_t baud;
    uint8_t parity;
    uint8_t data_bits;
    uint8_t stop_bits;
};

// The probing order of the link's own line; the port set-up uses rows 0 to 3.
inline constexpr LineRow kLineTable[12] = {
    {38400, 0, 8, 1}, {9600, 0, 8, 1},  {9600, 1, 8, 1},  {38400, 1, 8, 1},
    {38400, 0, 8, 1}, {38400, 1, 8, 1}, {38400, 2, 8, 1}, {19200, 0, 8, 1},
    {19200, 1, 8, 1}, {19200, 2, 8, 1}, {9600, 0, 8, 1},  {9600, 1, 8, 1},
};

// Correction input flags.
inline constexpr uint8_t kNetworkInput = 0x01;
inline constexpr uint8_t kCasterInput = 0x02;
inline constexpr uint8_t kL2cTracking = 0x10;
inline constexpr uint8_t kGlonassTracking = 0x40;

enum CorrectionFormat : uint8_t { kCmr = 0, kCmrPlus = 1, kRtcm23 = 2, kRtcm30 = 3 };

struct PacketContext {
    uint8_t protocol_kind = 0;
    uint8_t correction_flags = 0;
    uint8_t correction_format = kCmr;
    uint16_t antenna_type = 0;
    float antenna_height = 0.0f;
    uint8_t elevation_mask = 0;
    uint8_t fix_dimension = 0;
    char mode_char = '0';
    uint8_t radio_port = 0;
    LineSetting radio;
    bool nmea_output = false;
    uint8_t nmea_port = 0;
    LineSetting nmea;
    // Sentence and rate settings (1-based codes of the settings) of each configured sentence.
    std::vector<std::pair<int, int>> nmea_sentences;
    int32_t vrs_point_kind = 0;
    int32_t current_baud = 9600;
    // From the receiver's options record.
    uint8_t collector_port = 0;
    uint8_t port_count = 0;
    uint8_t signal_class = 0;
    uint8_t options_byte = 0;
    uint8_t options2 = 0;
    uint32_t ext_flags1 = 0;
    uint32_t ext_flags2 = 0;
    ModelCode model = M06;
    double base_latitude = 0.0, base_longitude = 0.0, base_height = 0.0;
    uint8_t satellite_action = 0, satellite_number = 0;
};

enum class PacketOutcome {
    send,         // the packet goes out
    nothing,      // the step sends nothing and succeeds
    port_refused, // a port check failed; the message says which
    not_served,   // 99: not a packet step
};

struct PacketBuild {
    PacketOutcome outcome = PacketOutcome::not_served;
    uint8_t type = 0;
    std::vector<uint8_t> data;
    std::u16string_view message; // for port_refused
    int32_t line_row = -1;       // step 19: the row of the line table chosen for the link
};

PacketBuild BuildCommandPacket(int step, const PacketContext& context);

bool RadioPortUsable(const PacketContext& context);
bool NmeaPortUsable(const PacketContext& context);

inline constexpr std::u16string_view kRadioPortMessage =
    u"指定されている無線接続ポートは使用できません。\n設定を確認してください。";
inline constexpr std::u16string_view kNmeaPortMessage =
    u"指定されているNMEA出力ポートは使用できません。\n設定を確認してください。";

} // namespace olza::gnss
