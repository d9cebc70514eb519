#pragma once
// The compiled-in GNSS receiver and antenna model tables.

#include <cstdint>
#include <span>
#include <string_view>

namespace olza::gnssprefs {

struct GpsRcvEntry {
    int32_t code;
    std::u16string_view name;
};

struct GpsAntEntry {
    int32_t code;
    std::u16string_view name;
    std::u16string_view short_code;
    double offset; // phase-centre height offset, metres
};

std::span<const GpsRcvEntry> receiver_models();
std::span<const GpsAntEntry> antenna_models();

} // namespace olza::gnssprefs
