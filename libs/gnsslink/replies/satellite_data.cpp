#include "libs/gnsslink/replies/satellite_data.h"

#include "libs/gnsslink/nmea/nmea_sentence.h"
#include "libs/gnsslink/replies/field_reader.h"

namespace olza::gnss {

namespace {

void read_text_entries(const FieldReader& f, int count, uint8_t flags, SatelliteMap& map) {
    size_t at = 7;
    size_t length = (flags & 0x02) ? 15 : 10;
    for (int i = 0; i < count && at + length + 2 <= f.size(); ++i, at += length) {
        SatelliteRecord r;
        r.id = f.decimal(at, 2);
        r.number = r.id;
        r.azimuth = f.decimal(at + 2, 3);
        r.elevation = f.decimal(at + 5, 2);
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
            r.channel = f.byte(at++);
        } else if (r.id >= 33 && r.id <= 51) {
            r.system = kSbas;
            r.number = r.id + 87;
        } else {
            r.number = r.id;
        }
        uint8_t low = f.byte(at++);
        uint8_t high = f.byte(at++);
        r.azimuth = low + ((high & 0x80) ? 256 : 0);
        r.elevation = high & 0x7F;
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

bool ReadGsvSentence(std::string_view body, std::vector<SatelliteRecord>& list, bool& complete) {
    if (!body.starts_with("GPGSV"))
        return false;
    std::optional<GsvPart> part = ParseGsv(body);
    if (!part)
        return false;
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
    if (part->number == part->sentences)
        complete = true;
    return true;
}

} // namespace olza::gnss
