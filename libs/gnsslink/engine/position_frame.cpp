/*
 * Decodes the position, time and RTK status frames into the engine's structs, by byte offsets
 * counted from the start of the whole frame. The result of ReadLeapSeconds goes into
 * ReadPositionFrame, which uses it to correct the time of week.
 */
#include "libs/gnsslink/engine/position_frame.h"

#include "libs/gnsslink/replies/field_reader.h"

namespace olza::gnss {

PositionFrame ReadPositionFrame(std::span<const uint8_t> frame, int leap_seconds) {
    FieldReader f(frame);
    PositionFrame p;
    p.status = f.byte(1);
    for (size_t i = 0; i < 5; ++i)
        p.flags[i] = f.byte(4 + i);
    p.latitude = f.float64(9);
    p.longitude = f.float64(17);
    p.height = f.float64(25);
    const auto raw_tow = static_cast<uint32_t>(f.number(33, 4));
    p.week = static_cast<uint16_t>(f.number(37, 2));
    if (raw_tow >= kWeekMs) {
        // Not a time of week (a corrupt frame): kept out of range so that nothing takes it for a time.
        p.time_of_week_ms = raw_tow;
    } else {
        // Signed, so that the difference can fall below zero. A raw time of 5000 ms with 18 leap
        // seconds gives -13000, which becomes 604787000 in the week before.
        int64_t tow = int64_t{raw_tow} - int64_t{leap_seconds} * 1000;
        // Less the leap seconds, the first seconds of a week are the last of the week before.
        if (tow < 0) {
            tow += kWeekMs;
            // Week 0 stays 0, as the unsigned field would wrap to 65535.
            if (p.week > 0)
                --p.week;
        }
        p.time_of_week_ms = static_cast<uint32_t>(tow);
    }
    p.pdop = f.float32(39);
    p.hdop = f.float32(43);
    p.vdop = f.float32(47);
    p.error_scale = f.float32(51);
    p.correction_age = f.float32(55);
    p.satellites = f.byte(59);
    p.block_flags = f.byte(60);
    size_t at = 61;
    // Bit 0x02 tells that a 28-byte block is present, and 0x08 beside it that the block holds
    // statistics instead of seven values.
    uint8_t block = p.block_flags & 0x0A;
    if (block == 0x02) {
        for (size_t i = 0; i < 7; ++i)
            p.values[i] = static_cast<uint32_t>(f.number(at + 4 * i, 4));
        at += 28;
    } else if (block == 0x0A) {
        for (size_t i = 0; i < 6; ++i)
            p.statistics[i] = static_cast<uint32_t>(f.number(at + 4 * i, 4));
        p.statistics_epochs = static_cast<uint16_t>(f.number(at + 24, 2));
        at += 28;
    }
    // Four more bytes come before the satellite list if either bit is set; after a 28-byte block
    // the list starts at 93.
    if (block != 0)
        at += 4;
    // Stops at the end of the frame even if the satellite count promises more. An entry takes 2 to
    // 10 bytes, depending on bits 0x01 and 0x04.
    for (int i = 0; i < p.satellites && at + 2 < f.size(); ++i) {
        uint8_t id = f.byte(at);
        at += 2 + ((p.block_flags & 0x01) ? 2 : 0) + ((p.block_flags & 0x04) ? 6 : 0);
        if (id >= 52 && id <= 75)
            ++p.glonass_satellites;
        else
            ++p.gps_satellites;
    }
    return p;
}

int ReadLeapSeconds(std::span<const uint8_t> frame) {
    return FieldReader(frame).decimal(15, 2);
}

RtkStatus ReadRtkStatus(std::span<const uint8_t> frame) {
    FieldReader f(frame);
    RtkStatus s;
    s.kind = f.byte(4);
    if (s.kind != 3)
        return s;
    s.sub_kind = f.byte(5);
    s.state = f.byte(21);
    // The sub-kind decides how the bytes from 22 on are read: byte 22 begins the remaining time in
    // sub-kind 2 and is a satellite count in 4.
    switch (s.sub_kind) {
    case 2:
        // The cast restores the sign: 65535 becomes -1, for which no remaining time is shown.
        s.seconds_left = static_cast<int16_t>(f.number(22, 2));
        break;
    case 3:
        s.searched = f.byte(23);
        break;
    case 4:
        s.initialised = f.byte(22);
        s.estimated_seconds = static_cast<uint16_t>(f.number(25, 2));
        break;
    case 5:
        for (size_t i = 0; i < 3; ++i)
            s.averaged[i] = f.float64(24 + 8 * i);
        break;
    default:
        break;
    }
    return s;
}

} // namespace olza::gnss
