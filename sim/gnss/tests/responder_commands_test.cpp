// The simulated receiver's checks of the set-up commands it takes, on frames written out by hand.
#include "sim/gnss/collector_responder.h"
#include "sim/gnss/zbex_responder.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <utility>

namespace gnsssim {
namespace {

TEST(ResponderCommands, MaskAndSatelliteCommandsAreCheckedAndKept) {
    CollectorResponder sim(CollectorScenario{}, Line{});
    // 0x4F: 00 0A, mask 20, 2D fix, mode '0', FF, 0, 0, eight zeros.
    const std::vector<uint8_t> mask = {0x02, 0x00, 0x4F, 0x10, 0x00, 0x0A, 0x14, 0x00, 0x30, 0xFF, 0x00,
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xAC, 0x03};
    EXPECT_EQ(sim.feed(mask), std::vector<uint8_t>{0x06});
    EXPECT_EQ(sim.elevation_mask(), 20);
    // The same with a mask of 91 (checksum fixed up): refused.
    std::vector<uint8_t> steep = mask;
    steep[6] = 91;
    steep[20] = static_cast<uint8_t>(0xAC - 0x14 + 91);
    EXPECT_EQ(sim.feed(steep), std::vector<uint8_t>{0x15});
    EXPECT_EQ(sim.elevation_mask(), 20);

    // 0x54: disable (4) satellite 7, newer form; answered with the usage frame (type 0x55).
    const std::vector<uint8_t> disable = {0x02, 0x00, 0x54, 0x03, 0x04, 0x07, 0x01, 0x63, 0x03};
    std::vector<uint8_t> answer = sim.feed(disable);
    ASSERT_GE(answer.size(), 3u);
    EXPECT_EQ(answer[2], 0x55);
    EXPECT_EQ(sim.satellite_commands(), (std::vector<std::pair<int, int>>{{4, 7}}));
    // Action 9 is no action.
    const std::vector<uint8_t> unknown = {0x02, 0x00, 0x54, 0x03, 0x09, 0x07, 0x01, 0x68, 0x03};
    EXPECT_EQ(sim.feed(unknown), std::vector<uint8_t>{0x15});
    EXPECT_EQ(sim.satellite_commands().size(), 1u);
}

// An STX frame: status 0, type, length, data, the sum of status to data, ETX.
std::vector<uint8_t> Frame(uint8_t type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> f = {0x02, 0x00, type, static_cast<uint8_t>(data.size())};
    unsigned sum = type + static_cast<unsigned>(data.size());
    for (uint8_t b : data) {
        f.push_back(b);
        sum += b;
    }
    f.push_back(static_cast<uint8_t>(sum));
    f.push_back(0x03);
    return f;
}

// A reference-point text passed through to the correction link (kind 4).
std::vector<uint8_t> LinkText(const std::string& text) {
    std::vector<uint8_t> data = {0, 1, 4, 0};
    data.insert(data.end(), text.begin(), text.end());
    return Frame(0x85, data);
}

// The geocentric X of the base answer (type 53, big-endian double at data byte 76).
double BaseAnswerX(CollectorResponder& sim) {
    const std::vector<uint8_t> answer = sim.feed(Frame(52, {}));
    EXPECT_GE(answer.size(), 4u + 100u);
    EXPECT_EQ(answer[2], 53);
    uint64_t bits = 0;
    for (size_t i = 0; i < 8; ++i)
        bits = bits << 8 | answer[4 + 76 + i];
    return std::bit_cast<double>(bits);
}

double GeocentricX(double lat, double lon, double h) {
    constexpr double a = 6378137.0, f = 1.0 / 298.257222101, e2 = f * (2 - f);
    const double phi = lat * M_PI / 180, n = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    return (n + h) * std::cos(phi) * std::cos(lon * M_PI / 180);
}

TEST(ResponderCommands, AVrsMoveMovesTheBaseTheReceiverReports) {
    // A base that stays where it is, whatever the link tells.
    CollectorResponder fixed(CollectorScenario{}, Line{});
    fixed.feed(LinkText("$GPMOV\r\n"));
    EXPECT_NEAR(BaseAnswerX(fixed), GeocentricX(36.1, 140.08, 60.0), 1e-6);

    CollectorScenario service;
    service.follow_reference_point = true;
    CollectorResponder sim(service, Line{});
    EXPECT_NEAR(BaseAnswerX(sim), GeocentricX(36.1, 140.08, 60.0), 1e-6);
    // The point given, as the link writes it: 35°30.6' N, 139°45.3' E, 42.5 m.
    EXPECT_EQ(sim.feed(LinkText("$GPVPT,,3530.600000000,N,13945.300000000,E,,,,42.500000,M,0.00,M,,\r\n")),
              std::vector<uint8_t>{0x06});
    EXPECT_NEAR(sim.base_point()[0], 35.51, 1e-9);
    EXPECT_NEAR(sim.base_point()[1], 139.755, 1e-9);
    EXPECT_NEAR(sim.base_point()[2], 42.5, 1e-9);
    EXPECT_NEAR(BaseAnswerX(sim), GeocentricX(35.51, 139.755, 42.5), 1e-6);
    // A move without a point: the rover's own position.
    sim.feed(LinkText("$GPMOV\r\n"));
    EXPECT_NEAR(BaseAnswerX(sim), GeocentricX(36.103, 140.087, 65.2), 1e-6);
    // Other texts, and a point without its fields, leave it.
    sim.feed(LinkText("$GPVPT,,,N,,E,,,,,M,0.00,M,,\r\n"));
    sim.feed(LinkText("$GPGGA,000000.00,3530.6,N,13945.3,E,1,5,0.0,1.0,M,0.0,M,,*00\r\n"));
    EXPECT_NEAR(BaseAnswerX(sim), GeocentricX(36.103, 140.087, 65.2), 1e-6);
}

// A base record (type 0x42) as the link writes it: 1, 31, "base    ", 50 empty text bytes, 1, and
// the point as big-endian doubles.
std::vector<uint8_t> BaseRecord(double lat, double lon, double h, const char* name = "base    ") {
    std::vector<uint8_t> data = {1, 31};
    data.insert(data.end(), name, name + 8);
    data.resize(60, 0);
    data.push_back(1);
    for (double v : {lat, lon, h})
        for (int i = 7; i >= 0; --i)
            data.push_back(static_cast<uint8_t>(std::bit_cast<uint64_t>(v) >> (8 * i)));
    return Frame(0x42, data);
}

TEST(ResponderCommands, ABaseRecordMovesTheReportedBaseOnlyWhereOneReceiverIsBoth) {
    // The base set up: 36°06'10.8" N 140°05'13.2" E, 63.154 m.
    const double lat = 36.103, lon = 140.087, h = 63.154;
    CollectorResponder apart(CollectorScenario{}, Line{});
    EXPECT_EQ(apart.feed(BaseRecord(lat, lon, h)), std::vector<uint8_t>{0x06});
    EXPECT_EQ(apart.base_records().size(), 1u);
    EXPECT_NEAR(BaseAnswerX(apart), GeocentricX(36.1, 140.08, 60.0), 1e-6);

    CollectorScenario both;
    both.base_from_record = true;
    CollectorResponder sim(both, Line{});
    EXPECT_EQ(sim.feed(BaseRecord(lat, lon, h)), std::vector<uint8_t>{0x06});
    EXPECT_EQ(sim.base_point(), (std::array<double, 3>{lat, lon, h}));
    EXPECT_NEAR(BaseAnswerX(sim), GeocentricX(lat, lon, h), 1e-6);
    // A record refused (another name) leaves it.
    EXPECT_EQ(sim.feed(BaseRecord(35.0, 139.0, 10.0, "rover   ")), std::vector<uint8_t>{0x15});
    EXPECT_NEAR(BaseAnswerX(sim), GeocentricX(lat, lon, h), 1e-6);
}

// The big-endian double at `at` of a frame's data.
double DataDouble(const std::vector<uint8_t>& answer, size_t at) {
    uint64_t bits = 0;
    for (size_t i = 0; i < 8; ++i)
        bits = bits << 8 | answer[4 + at + i];
    return std::bit_cast<double>(bits);
}

TEST(ResponderCommands, TheRoverWalksToAnotherPoint) {
    CollectorScenario service;
    service.follow_reference_point = true;
    CollectorResponder sim(service, Line{});
    std::vector<uint8_t> position = sim.feed(Frame(48, {}));
    ASSERT_GE(position.size(), 4u + 29u);
    EXPECT_EQ(position[2], 49);
    EXPECT_EQ(DataDouble(position, 5), 36.103);
    sim.move_to(36.104, 140.0885, 70.25);
    position = sim.feed(Frame(48, {}));
    ASSERT_GE(position.size(), 4u + 29u);
    // Latitude, longitude and height after the five flag bytes, as given.
    EXPECT_EQ(DataDouble(position, 5), 36.104);
    EXPECT_EQ(DataDouble(position, 13), 140.0885);
    EXPECT_EQ(DataDouble(position, 21), 70.25);
    EXPECT_EQ(sim.position_requests(), 2);
    // A VRS move then puts the base where the rover stands now.
    sim.feed(LinkText("$GPMOV\r\n"));
    EXPECT_NEAR(BaseAnswerX(sim), GeocentricX(36.104, 140.0885, 70.25), 1e-6);
}

} // namespace
TEST(ResponderCommands, TheSkyChangesTheSatellitesCounted) {
    CollectorResponder sim(CollectorScenario{}, Line{});
    // The position answer's satellite count follows its 55 bytes of flags, position, time,
    // precisions and correction age, with 0x0A after it.
    auto counted = [&sim] {
        const std::vector<uint8_t> position = sim.feed(Frame(48, {}));
        EXPECT_GE(position.size(), 4u + 57u);
        EXPECT_EQ(position[4 + 56], 0x0A);
        return position.size() < 4u + 57u ? -1 : static_cast<int>(position[4 + 55]);
    };
    EXPECT_EQ(counted(), 8);
    sim.see_satellites(4);
    EXPECT_EQ(counted(), 4);
    sim.see_satellites(5);
    EXPECT_EQ(counted(), 5);
}

TEST(ResponderCommands, WithheldStatisticsLeaveTheBlockOutUntilGivenAgain) {
    CollectorResponder sim(CollectorScenario{}, Line{});
    // After the satellite count the block flags: 0x0A and the 32 bytes of statistics (six values,
    // the epochs averaged, six zeros), then two bytes a satellite; 0x00 and the satellites at once.
    auto position = [&sim] { return sim.feed(Frame(48, {})); };
    const std::vector<uint8_t> with = position();
    ASSERT_GE(with.size(), 4u + 57u + 32u);
    EXPECT_EQ(with[4 + 56], 0x0A);
    EXPECT_EQ(with[4 + 57 + 3], 11) << "the first value";
    EXPECT_EQ(with[4 + 57 + 25], 1) << "one epoch averaged";
    sim.withhold_statistics(true);
    const std::vector<uint8_t> without = position();
    ASSERT_EQ(without.size(), with.size() - 32u);
    EXPECT_EQ(without[4 + 56], 0x00);
    EXPECT_EQ(without[4 + 57], 1) << "the first satellite follows at once";
    sim.withhold_statistics(false);
    const std::vector<uint8_t> again = position();
    ASSERT_EQ(again.size(), with.size());
    EXPECT_EQ(again[4 + 56], 0x0A);
    EXPECT_EQ(again[4 + 57 + 25], 3) << "the averaging went on meanwhile";
}

TEST(ResponderCommands, ALostFixReportsFloatUntilItIsGivenBack) {
    // With corrections needed for a fix: float before they come, whatever the command says.
    CollectorScenario relayed;
    relayed.fix_after_frames = 1;
    for (const CollectorScenario& scenario : {CollectorScenario{}, relayed}) {
        CollectorResponder sim(scenario, Line{});
        // The fourth flag byte of the position answer: 0x48 RTK fixed, 0x4C float, 0 neither.
        auto flags = [&sim] {
            const std::vector<uint8_t> position = sim.feed(Frame(48, {}));
            EXPECT_GE(position.size(), 4u + 5u);
            EXPECT_EQ(position[2], 49);
            return position.size() < 4u + 5u ? -1 : static_cast<int>(position[4 + 3]);
        };
        const int fixed = scenario.fix_after_frames == 0 ? 0x48 : 0x00;
        EXPECT_EQ(flags(), fixed);
        sim.lose_fix(true);
        EXPECT_EQ(flags(), fixed == 0x48 ? 0x4C : 0x00);
        EXPECT_EQ(flags(), fixed == 0x48 ? 0x4C : 0x00) << "it stays lost";
        sim.lose_fix(false);
        EXPECT_EQ(flags(), fixed);
    }
}

TEST(ResponderCommands, ARoverTimesItsCorrectionsByItsOwnClockAndLosesThemAfterItsTimeOut) {
    uint64_t now = 50000;
    CollectorScenario relayed;
    relayed.fix_after_frames = 2;
    relayed.correction_timeout_ms = 10000;
    relayed.clock = [&now] { return now; };
    CollectorResponder sim(relayed, Line{});
    // The empty RTCM 3 frame (its CRC-24Q 47 EA 4B) in the relay packet 0x99 with 06 03.
    const std::vector<uint8_t> correction = Frame(0x99, {0x06, 0x03, 0xD3, 0x00, 0x00, 0x47, 0xEA, 0x4B});
    struct Report {
        int status = -1, flags1 = -1, flags4 = -1;
        float age = -1;
        int link_sub_kind = -1, link_state = -1;
    };
    const auto report = [&] {
        Report r;
        const std::vector<uint8_t> position = sim.feed(Frame(48, {}));
        EXPECT_GE(position.size(), 4u + 55u);
        if (position.size() < 4u + 55u)
            return r;
        r.status = position[1];
        r.flags1 = position[4];
        r.flags4 = position[7];
        r.age = std::bit_cast<float>(static_cast<uint32_t>(position[55] << 24 | position[56] << 16 |
                                                           position[57] << 8 | position[58]));
        // The RTK status: kind at byte 4, sub-kind at 5, the link state at 21.
        const std::vector<uint8_t> rtk = sim.feed(Frame(50, {3, 0}));
        EXPECT_GE(rtk.size(), 22u);
        if (rtk.size() >= 22u && rtk[4] == 3) {
            r.link_sub_kind = rtk[5];
            r.link_state = rtk[21];
        }
        return r;
    };

    // None yet: autonomous, the link down, no corrections said to arrive.
    Report r = report();
    EXPECT_EQ(r.status & 0x40, 0);
    EXPECT_EQ(r.flags1 & 0x01, 0);
    EXPECT_EQ(r.flags4, 0x00);
    EXPECT_EQ(r.link_sub_kind, 1);
    EXPECT_EQ(r.link_state, 0);

    EXPECT_TRUE(sim.feed(correction).empty());
    now += 1500;
    r = report();
    EXPECT_EQ(r.status & 0x40, 0x40);
    EXPECT_EQ(r.flags1 & 0x01, 0x01) << "differential: the age is valid";
    EXPECT_EQ(r.flags4, 0x4C) << "float until two frames came";
    EXPECT_FLOAT_EQ(r.age, 1.5f);
    EXPECT_EQ(r.link_sub_kind, 0);

    sim.feed(correction);
    now += 10000; // exactly the time-out since the last frame: still held
    r = report();
    EXPECT_EQ(r.flags4, 0x48);
    EXPECT_FLOAT_EQ(r.age, 10.0f);
    now += 1; // past it: lost
    r = report();
    EXPECT_EQ(r.status & 0x40, 0);
    EXPECT_EQ(r.flags1 & 0x01, 0);
    EXPECT_EQ(r.flags4, 0x00);
    EXPECT_FLOAT_EQ(r.age, 0.0f);
    EXPECT_EQ(r.link_sub_kind, 1);
    EXPECT_EQ(r.link_state, 0);

    // They come again: fixed at once, their age from the new frame.
    sim.feed(correction);
    now += 349;
    r = report();
    EXPECT_EQ(r.flags4, 0x48);
    EXPECT_FLOAT_EQ(r.age, 0.3f);
    EXPECT_EQ(r.link_sub_kind, 0);
    EXPECT_EQ(sim.good_correction_frames(), 3);
    EXPECT_EQ(sim.bad_correction_frames(), 0);
}

// The message number of the last good frame: what a test in another process waits on to know
// that all it sent before has come. A spoilt frame leaves it; the empty message has none.
TEST(ResponderCommands, TheLastGoodFrameNamesItsMessage) {
    CollectorScenario relayed;
    relayed.fix_after_frames = 1;
    CollectorResponder sim(relayed, Line{});
    EXPECT_EQ(sim.last_good_message(), 0);
    // Message 1006 (3E E0: its first 12 bits), CRC-24Q 6D 7F 60.
    sim.feed(Frame(0x99, {0x06, 0x03, 0xD3, 0x00, 0x02, 0x3E, 0xE0, 0x6D, 0x7F, 0x60}));
    EXPECT_EQ(sim.last_good_message(), 1006);
    sim.feed(Frame(0x99, {0x06, 0x03, 0xD3, 0x00, 0x02, 0x3E, 0xD0, 0x6D, 0x7F, 0x60}));
    EXPECT_EQ(sim.last_good_message(), 1006) << "a frame with a wrong CRC";
    sim.feed(Frame(0x99, {0x06, 0x03, 0xD3, 0x00, 0x00, 0x47, 0xEA, 0x4B}));
    EXPECT_EQ(sim.last_good_message(), 0);
    EXPECT_EQ(sim.good_correction_frames(), 2);
    EXPECT_EQ(sim.bad_correction_frames(), 1);
}

TEST(ResponderCommands, ASilentReceiverAnswersNothingUntilItSpeaksAgain) {
    CollectorResponder sim(CollectorScenario{}, Line{});
    const std::vector<uint8_t> request = Frame(48, {});
    // Half a request, then silence: the half is lost with the rest of what came meanwhile.
    EXPECT_TRUE(sim.feed(std::span(request).first(3)).empty());
    sim.fall_silent(true);
    EXPECT_TRUE(sim.silent());
    EXPECT_TRUE(sim.feed(std::span(request).subspan(3)).empty());
    EXPECT_TRUE(sim.feed(std::vector<uint8_t>{0x05}).empty());
    EXPECT_TRUE(sim.feed(request).empty());
    EXPECT_EQ(sim.position_requests(), 0);
    sim.fall_silent(false);
    EXPECT_EQ(sim.feed(std::vector<uint8_t>{0x05}), std::vector<uint8_t>{0x06});
    const std::vector<uint8_t> position = sim.feed(request);
    ASSERT_GE(position.size(), 4u);
    EXPECT_EQ(position[2], 49);
    EXPECT_EQ(sim.position_requests(), 1);
}

// The position answer's time is GPS time, the leap seconds ahead of the scenario's: 23:59:50 UTC on
// the last day of week 2399 is sent as 8 s into week 2400.
TEST(ResponderCommands, TheTimeRunsIntoTheNextWeekAsGpsTime) {
    CollectorScenario scenario;
    scenario.week = 2399;
    scenario.time_of_week_ms = 604790000;
    scenario.leap_seconds = 18;
    CollectorResponder sim(scenario, Line{});
    auto time_of = [&sim] {
        const std::vector<uint8_t> position = sim.feed(Frame(48, {}));
        EXPECT_GE(position.size(), 4u + 35u);
        if (position.size() < 4u + 35u)
            return std::pair<uint32_t, uint32_t>{};
        uint32_t tow = 0;
        for (size_t i = 0; i < 4; ++i)
            tow = tow << 8 | position[4 + 29 + i];
        return std::pair<uint32_t, uint32_t>{tow, uint32_t{position[4 + 33]} << 8 | position[4 + 34]};
    };
    EXPECT_EQ(time_of(), (std::pair<uint32_t, uint32_t>{8000, 2400}));
    EXPECT_EQ(time_of(), (std::pair<uint32_t, uint32_t>{9000, 2400})) << "one second an epoch";
}

// The ZBEX receiver's operating parameters: a set (0x2C) is answered (0x4C) with the mask it took,
// no lower than its own lowest.
TEST(ResponderCommands, AZbexReceiverAnswersItsOperatingParametersWithTheMaskItTook) {
    ZbexScenario scenario;
    scenario.lowest_mask_degrees = 10.0f;
    ZbexResponder sim(scenario, Line{9600, 0, 8, 1});
    const std::string text = "PLAIN ZBEX GATEWAY MOD\r\n";
    sim.feed(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    // 15 degrees (0x3E860A91), then 5 degrees (0x3DB2B8C2); the other floats -1, 12, -1.
    const struct {
        std::array<uint8_t, 4> mask;
        std::array<uint8_t, 4> answered;
    } cases[] = {{{0x3E, 0x86, 0x0A, 0x91}, {0x3E, 0x86, 0x0A, 0x91}},
                 {{0x3D, 0xB2, 0xB8, 0xC2}, {0x3E, 0x32, 0xB8, 0xC2}}};
    for (const auto& c : cases) {
        std::vector<uint8_t> frame = {0x10, 0x2C, 0x00};
        frame.insert(frame.end(), c.mask.begin(), c.mask.end());
        for (uint8_t b : {0xBF, 0x80, 0x00, 0x00, 0x41, 0x40, 0x00, 0x00, 0xBF, 0x80, 0x00, 0x00})
            frame.push_back(b);
        frame.insert(frame.end(), {0x10, 0x03});
        std::vector<uint8_t> want = {0x10, 0x4C, 0x00};
        want.insert(want.end(), c.answered.begin(), c.answered.end());
        want.insert(want.end(), frame.begin() + 7, frame.end());
        EXPECT_EQ(sim.feed(frame), want);
    }
    EXPECT_NEAR(sim.elevation_mask() * 57.29578f, 10.0f, 1e-4f);
}

} // namespace gnsssim
