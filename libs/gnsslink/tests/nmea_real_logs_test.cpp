// GGA positions of recorded receiver logs against the positions the reference decoder wrote in
// the .chk files beside them.
#include "libs/gnsslink/nmea/nmea_sentence.h"
#include "platform/testkit/shared_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace olza::gnss {
namespace {

struct LatLon {
    double lat, lon;
};

// Takes one JSON object per line. A line that lacks either coordinate is passed over, so records
// without a position do no harm; text that is not a number makes std::stod throw and fails the
// test.
std::vector<LatLon> reference_positions(const std::vector<uint8_t>& chk) {
    std::istringstream lines(std::string(chk.begin(), chk.end()));
    std::string line;
    std::vector<LatLon> out;
    while (std::getline(lines, line)) {
        std::string lat = testkit::json_field(line, "lat"), lon = testkit::json_field(line, "lon");
        if (!lat.empty() && !lon.empty())
            out.push_back({std::stod(lat), std::stod(lon)});
    }
    return out;
}

void check_log(const std::vector<uint8_t>& log, const std::vector<uint8_t>& chk, bool expect_south) {
    std::vector<LatLon> reference = reference_positions(chk);
    // Without references every fix would be reported as unmatched, so the check stops here with
    // one clear failure.
    ASSERT_FALSE(reference.empty());
    std::istringstream lines(std::string(log.begin(), log.end()));
    std::string line;
    int checked = 0, south = 0;
    while (std::getline(lines, line)) {
        auto body = NmeaCheckedBody(line);
        if (!body)
            continue;
        auto fix = ParseGga(*body);
        // A sentence of quality 0 carries no position; its empty fields read as 0.0 and would
        // match nothing.
        if (!fix || fix->quality == 0)
            continue;
        ++checked;
        south += fix->latitude < 0;
        bool found = false;
        // The search goes by position alone, not by time or order, so the two files need not line
        // up. The tolerance of 1e-8 degrees is about 1 mm of latitude.
        for (const LatLon& r : reference)
            found = found ||
                    (std::fabs(r.lat - fix->latitude) < 1e-8 && std::fabs(r.lon - fix->longitude) < 1e-8);
        EXPECT_TRUE(found) << line;
    }
    // Guards against a pass in which nearly every sentence was dropped before it was compared.
    EXPECT_GT(checked, 10);
    EXPECT_EQ(south > 0, expect_south);
}

TEST(NmeaRealLogs, ITrekGivesItsCheckedPositions) {
    OLZA_SHARED_DATA_OR_SKIP(log, "nmea/iTrek.log");
    OLZA_SHARED_DATA_OR_SKIP(chk, "nmea/iTrek.log.chk");
    check_log(log, chk, false);
}

TEST(NmeaRealLogs, ZedF9pSouthernPositionsStaySouth) {
    OLZA_SHARED_DATA_OR_SKIP(log, "nmea/ublox-zed-f9p-nmea.log");
    OLZA_SHARED_DATA_OR_SKIP(chk, "nmea/ublox-zed-f9p-nmea.log.chk");
    check_log(log, chk, true);
}

} // namespace
} // namespace olza::gnss
