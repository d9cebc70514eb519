#pragma once
// Satellites as the receiver reports them: the type-23 satellite answer, GSV sentences, and the
// list the satellite displays draw.

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <vector>

namespace olza::gnss {

enum SatelliteSystem : int32_t { kGps = 0, kGlonass = 1, kSbas = 2 };

struct SatelliteRecord {
    int32_t id = 0;
    int32_t system = kGps;
    int32_t number = 0;
    int32_t channel = 0; // GLONASS frequency channel
    int32_t azimuth = 0; // whole degrees
    int32_t elevation = 0;
    std::array<double, 4> signal{};
    int32_t flag = 0;
};

using SatelliteMap = std::map<int32_t, SatelliteRecord>;

// One satellite of the receiver's tracked-satellite list as the detail dialog shows it.
struct TrackedSatellite {
    int32_t id = 0; // GPS n: n; GLONASS slot n: 51 + n
    int32_t system = kGps;
    int32_t number = 0;
    int32_t channel = 0;
    std::array<uint8_t, 10> flags{}; // 0 used, 2 disabled, 3 unhealthy, 4 L1, 5 L2, 8 L2C, 9 L5/L1P
};

// Type-23 answer (the whole STX frame): the map is replaced by the answer's satellites.
void ReadSatelliteAnswer(std::span<const uint8_t> frame, SatelliteMap& map);

// Type-85 answer (the whole STX frame) of kind 0, 4 or 5: the tracked satellites from its masks,
// and the satellite list from the map's records of those in use (a disabled one as a blank
// record); false for another kind, which changes nothing.
bool ReadSatelliteUsage(std::span<const uint8_t> frame, const SatelliteMap& map, uint8_t options_byte,
                        std::vector<TrackedSatellite>& tracked, std::vector<SatelliteRecord>& list);

// One GSV sentence (the checked body "GPGSV,..."); false for a sentence that is not GSV or ends
// before its announced satellites (none of its records is taken). Sentence 1 empties the list;
// complete is set when the last sentence of the cycle arrived.
bool ReadGsvSentence(std::string_view body, std::vector<SatelliteRecord>& list, bool& complete);

} // namespace olza::gnss
