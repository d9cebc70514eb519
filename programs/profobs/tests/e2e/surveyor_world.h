#pragma once
// The world of the profile surveyor's runs: the simulator's targets, the stations the instrument
// is carried to, and what a sighting of the world gives (the instrument's circle readings, the
// slope distance) to check the stored records against, to 1" and 1 mm.

#include "common/records/prof_records.h"
#include "outside/VIGILANC/vigilanc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace olza::profobs::test {

struct Mark {
    const char* name;
    double x, y, z; // X north, Y east, Z up; a prism at the mark, the target height 0
};
struct Station {
    double x, y, z, height; // the circle reads 0 due north
    double Axis() const { return z + height; }
};

inline double DmsDegrees(double dms) {
    const double d = std::floor(dms + 1e-9);
    const double m = std::floor((dms - d) * 100 + 1e-7);
    return d + m / 60 + ((dms - d) * 100 - m) * 100 / 3600;
}

inline void ExpectSighted(const records::ProfObsRecord& r, const Station& s, const Mark& t) {
    SCOPED_TRACE(t.name);
    constexpr double kRho = 180.0 / std::numbers::pi;
    const double dx = t.x - s.x, dy = t.y - s.y, dz = t.z - s.Axis();
    const double hd = std::hypot(dx, dy);
    EXPECT_NEAR(std::remainder(DmsDegrees(r.horizontal) - std::atan2(dy, dx) * kRho, 360.0), 0, 1.0 / 3600);
    EXPECT_NEAR(DmsDegrees(r.vertical), std::atan2(hd, dz) * kRho, 1.0 / 3600);
    EXPECT_NEAR(r.slope, std::hypot(hd, dz), 0.001);
}

inline double Horizontal(const Station& s, const Mark& t) {
    return std::hypot(t.x - s.x, t.y - s.y);
}

inline void WriteStation(std::ostream& out, const Station& s) {
    out << "station " << s.x << ' ' << s.y << ' ' << s.z << ' ' << s.height << " 0\n";
}

// The safety log of the profile program's work record as VigilancyRead hands it out, in writing
// order.
inline std::vector<std::vector<uint8_t>> SafetyLog(int part) {
    std::vector<std::vector<uint8_t>> copies;
    if (VigilancyStt(nullptr, records::kProfProgram, u"縦断観測", part) != 0)
        return copies;
    VigilancyReadInit(2000, 1, 1, 0, 0, 2099, 12, 31, 23, 59, records::kProfProgram);
    uint8_t buf[300];
    for (int n; (n = VigilancyRead(nullptr, nullptr, nullptr, nullptr, nullptr, buf)) > 0;)
        copies.emplace_back(buf, buf + n);
    VigilancyEnd();
    return copies;
}

} // namespace olza::profobs::test
