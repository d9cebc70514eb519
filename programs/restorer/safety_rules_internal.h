#pragma once
// What the rules of the different kinds share: a record zero-padded to the longest safety
// record, so that a short record never reads past what the log gave.

#include "programs/restorer/safety_rules.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace olza::restorer::rules {

struct Record {
    std::array<uint8_t, 256> bytes{};
    Record(const uint8_t* data, int size) {
        std::memcpy(bytes.data(), data, static_cast<size_t>(std::clamp(size, 0, 256)));
    }
    const uint8_t* at(size_t offset) const { return bytes.data() + offset; }
    int32_t i32(size_t offset) const {
        int32_t v;
        std::memcpy(&v, at(offset), 4);
        return v;
    }
    int16_t i16(size_t offset) const {
        int16_t v;
        std::memcpy(&v, at(offset), 2);
        return v;
    }
    double f64(size_t offset) const {
        double v;
        std::memcpy(&v, at(offset), 8);
        return v;
    }
    // A UTF-16 text of at most `units` units.
    std::u16string text(size_t offset, size_t units) const {
        std::u16string t;
        for (size_t i = 0; i < units; ++i) {
            const char16_t c =
                static_cast<char16_t>(bytes[offset + 2 * i] | (bytes[offset + 2 * i + 1] << 8));
            if (c == 0)
                break;
            t.push_back(c);
        }
        return t;
    }
};

// Observations counted since the last station and the minute of the last one.
struct StationCount {
    int count = 0;
    int hour = 0, minute = 0;
    void Add(const RecoveryDateTime& at) {
        ++count;
        hour = at.hour;
        minute = at.minute;
    }
};

std::unique_ptr<SafetyRules> MakeStationRules(int kind, RecoveryView& view);
std::unique_ptr<SafetyRules> MakeRunRules(int kind, RecoveryView& view);

} // namespace olza::restorer::rules
