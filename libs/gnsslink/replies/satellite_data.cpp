/*
 * Turns satellite reports into records for the displays. The satellite answer fills a map by id
 * with positions and signal levels; the usage answer then walks its bit masks and looks those
 * records up, so the map should be filled first. GSV sentences build the same kind of list
 * directly, one sentence at a time, without the map.
 */
#include "libs/gnsslink/replies/satellite_data.h"

#include "libs/gnsslink/nmea/nmea_sentence.h"
#include "libs/gnsslink/replies/field_reader.h"

namespace olza::gnss {

namespace {

void read_text_entries(const FieldReader& f, int count, uint8_t flags, SatelliteMap& map) {
    size_t at = 7;
    size_t length = (flags & 0x02) ? 15 : 10;
    // An entry is taken only if it fits whole before the checksum and ETX.
    for (int i = 0; i < count && at + length + 2 <= f.size(); ++i, at += length) {
        SatelliteRecord r;
        r.id = f.decimal(at, 2);
        r.number = r.id;
        r.azimuth = f.decimal(at + 2, 3);
        r.elevation = f.decimal(at + 5, 2);
        // Signal levels are digits with an implied decimal point: "425" is 42.5 here, and the
        // five-digit second level counts hundredths.
        r.signal[0] = f.decimal(at + 7, 3) * 0.1;
        if (flags & 0x02)
            r.signal[1] = f.decimal(at + 10, 5) * 0.01;
        map[r.id] = r;
    }
}

void read_byte_entries(const FieldReader& f, int count, uint8_t flags, SatelliteMap& map) {
    size_t at = 7;
    for (int i = 0; i < count && at + 2 < f.size(); ++i) {
        SatelliteRecord r;
        r.id = f.byte(at++);
        if (r.id >= 1 && r.id <= 32) {
            r.system = kGps;
            r.number = r.id;
        } else if (r.id >= 52 && r.id <= 75) {
            r.system = kGlonass;
            r.number = r.id - 51;
            // Only GLONASS entries carry this extra byte, so the id must be classified before the
            // position is read. Ids 52 to 75 become slots 1 to 24, and SBAS ids 33 to 51 become
            // 120 to 138.
            r.channel = f.byte(at++);
        } else if (r.id >= 33 && r.id <= 51) {
            r.system = kSbas;
            r.number = r.id + 87;
        } else {
            r.number = r.id;
        }
        uint8_t low = f.byte(at++);
        uint8_t high = f.byte(at++);
        // The azimuth's ninth bit travels in the top bit of the elevation byte: 0x2C and 0x9E give
        // azimuth 44 + 256 = 300 and elevation 30.
        r.azimuth = low + ((high & 0x80) ? 256 : 0);
        r.elevation = high & 0x7F;
        // A level whose flag bit is clear takes no byte in the entry. Levels count quarters: 170
        // is 42.5.
        for (int level = 0; level < 4; ++level)
            if (flags & (1u << level))
                r.signal[static_cast<size_t>(level)] = f.byte(at++) * 0.25;
        map[r.id] = r;
    }
}

} // namespace

void ReadSatelliteAnswer(std::span<const uint8_t> frame, SatelliteMap& map) {
    FieldReader f(frame);
    int count = f.decimal(4, 2);
    uint8_t flags = f.byte(6);
    map.clear();
    if (flags & 0x30)
        read_text_entries(f, count, flags, map);
    else
        read_byte_entries(f, count, flags, map);
}

bool ReadSatelliteUsage(std::span<const uint8_t> frame, const SatelliteMap& map, uint8_t options_byte,
                        std::vector<TrackedSatellite>& tracked, std::vector<SatelliteRecord>& list) {
    FieldReader f(frame);
    const uint8_t kind = f.byte(4);
    // Refused before anything is cleared, so the caller's lists survive another kind.
    if (kind != 0 && kind != 4 && kind != 5)
        return false;
    std::array<uint32_t, 11> g{}; // g0..g8 at 6..38, g9 at 46, g10 at 50
    for (size_t i = 0; i < 9; ++i)
        g[i] = static_cast<uint32_t>(f.number(6 + 4 * i, 4));
    g[9] = static_cast<uint32_t>(f.number(46, 4));
    g[10] = static_cast<uint32_t>(f.number(50, 4));
    std::array<uint32_t, 7> r{};
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<uint32_t>(f.number(54 + 3 * i, 3));
    tracked.clear();
    list.clear();
    // Adds a tracked satellite to the list. A disabled one gets a blank record; one the map does
    // not hold is left out of the list, though it stays in tracked.
    const auto entry = [&](int32_t id, int32_t system, int32_t number, bool disabled, bool used) {
        if (disabled) {
            SatelliteRecord blank;
            blank.id = id;
            blank.system = system;
            blank.number = number;
            list.push_back(blank);
            return;
        }
        auto it = map.find(id);
        if (it == map.end())
            return;
        list.push_back(it->second);
        list.back().flag = used ? 1 : 0;
    };
    for (int n = 1; n <= 32; ++n) {
        // GPS n is bit n - 1, so satellite 1 is the lowest bit and 32 the highest.
        const uint32_t bit = 1u << (n - 1);
        if (!(g[1] & bit))
            continue;
        TrackedSatellite t{n, kGps, n, 0, {}};
        constexpr size_t kMasks[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10};
        for (size_t i = 0; i < t.flags.size(); ++i)
            t.flags[i] = (g[kMasks[i]] & bit) ? 1 : 0;
        tracked.push_back(t);
        // This may append nothing, which is why the test below compares the last record's id with
        // n: otherwise the previous satellite's levels would be moved.
        entry(n, kGps, n, (g[2] & bit) != 0, (g[0] & bit) != 0);
        // A receiver of the older forms reports its L2C level where the list shows the fourth.
        if (!(g[2] & bit) && (g[9] & bit) && options_byte < 128 && !list.empty() && list.back().id == n) {
            list.back().signal[3] = list.back().signal[1];
            list.back().signal[1] = 0;
        }
    }
    for (int id = 52; id <= 75; ++id) {
        const int slot = id - 51;
        const uint32_t bit = 1u << (slot - 1);
        if (!(r[1] & bit))
            continue;
        auto it = map.find(id);
        TrackedSatellite t{id, kGlonass, slot, it != map.end() ? it->second.channel : 0, {}};
        // Flag i comes from mask kMasks[i]; -1 marks a flag without a GLONASS mask, which stays 0.
        constexpr int kMasks[] = {0, 1, 2, 3, 4, 5, -1, -1, -1, 6};
        for (size_t i = 0; i < t.flags.size(); ++i)
            t.flags[i] = kMasks[i] >= 0 && (r[static_cast<size_t>(kMasks[i])] & bit) ? 1 : 0;
        tracked.push_back(t);
        entry(id, kGlonass, slot, (r[2] & bit) != 0, (r[0] & bit) != 0);
    }
    return true;
}

bool ReadGsvSentence(std::string_view body, std::vector<SatelliteRecord>& list, bool& complete) {
    if (!body.starts_with("GPGSV"))
        return false;
    std::optional<GsvPart> part = ParseGsv(body);
    if (!part)
        return false;
    // Four satellites per sentence, fewer in the last: with 10 in view, sentence 3 expects 2.
    // Sentence 4 would expect -2 and is refused.
    int expected = std::min(4, part->in_view - (part->number - 1) * 4);
    if (expected < 0 || static_cast<int>(part->satellites.size()) < expected)
        return false;
    if (part->number == 1)
        list.clear();
    for (int i = 0; i < expected; ++i) {
        const GsvSatellite& s = part->satellites[static_cast<size_t>(i)];
        SatelliteRecord r;
        r.id = s.id;
        r.number = s.id;
        r.azimuth = s.azimuth;
        r.elevation = s.elevation;
        r.flag = 1;
        list.push_back(r);
    }
    // The flag is set here but not cleared, so the caller resets it before the next cycle.
    if (part->number == part->sentences)
        complete = true;
    return true;
}

} // namespace olza::gnss
