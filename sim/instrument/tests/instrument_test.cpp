// The simulated instrument at the message level, under the manual clock: what it answers, what
// it reports and when.

#include "sim/instrument/control_server.h"
#include "sim/instrument/instrument.h"
#include "sim/instrument/render.h"
#include "sim/instrument/tests/instrument_link.h"
#include "sim/instrument/tests/jpeg_probe.h"

#include "protocols/tswire/camera_receiver.h"
#include "protocols/tswire/im_auth.h"
#include "protocols/tswire/link_notices.h"
#include "protocols/tswire/link_units.h"

#include "platform/kernel/clock.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using sim_test::InstrumentLink;
using sim_test::Received;
using namespace tssim;

namespace {

constexpr double k_arcsec = kPi / 648000.0;

class SimInstrument : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        world = DefaultWorld();
    }

    // A connected instrument that has accepted the authentication.
    void connect() {
        instrument = std::make_unique<Instrument>(world);
        link = std::make_unique<InstrumentLink>(*instrument);
        ASSERT_EQ(ImAuthenticate(*link, kDefaultAuthKey), kImSuccess);
        link->clear();
    }

    void TearDown() override {
        link.reset();
        instrument.reset();
        DeviceTest::TearDown();
    }

    // Moves the manual clock on, with the inbox emptied of everything sent before: the
    // instrument's thread first catches up with the clock, so that nothing it still owed for the
    // earlier time arrives afterwards.
    void advance(uint64_t ms) {
        const uint64_t now = olza::clock_now_ms();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (instrument->caught_up_to() < now && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_GE(instrument->caught_up_to(), now) << "the instrument did not catch up with the clock";
        link->clear();
        olza::clock_advance(ms);
    }

    // Moves the manual clock and returns the next angle report after it.
    AngleReport report_after(uint64_t ms) {
        advance(ms);
        AngleReport r;
        const auto m = link->wait_notice(kNoticeAngles);
        EXPECT_TRUE(m);
        if (m) {
            LinkMessage msg;
            msg.Assign(m->bytes.data(), static_cast<int>(m->bytes.size()));
            EXPECT_TRUE(ImDecodeAngleReport(msg, r));
        }
        return r;
    }

    // The next angle report that carries a distance with its angles.
    bool distance_report(AngleReport& r) {
        const auto m = link->wait([](const Received& d) {
            return d.id() == kNoticeAngles && d.bytes.size() == 61 && (d.bytes[16] & 0x0D) == 0x0D;
        });
        if (!m)
            return false;
        LinkMessage msg;
        msg.Assign(m->bytes.data(), static_cast<int>(m->bytes.size()));
        return ImDecodeAngleReport(msg, r);
    }

    void expected_readings(int target, double& ha, double& va, double& slope) const {
        const Target* t = world.target(target);
        const Sighting s =
            sight({world.station_x, world.station_y, world.station_z + world.instrument_height},
                  {t->x, t->y, t->z});
        readings(s, deg(world.zero_azimuth_deg), false, ha, va);
        slope = s.slope;
    }

    World world;
    std::unique_ptr<Instrument> instrument;
    std::unique_ptr<InstrumentLink> link;
};

double angle_gap(double a, double b) {
    return std::fabs(wrap_half(a - b));
}

} // namespace

TEST_F(SimInstrument, AuthenticationComesFirst) {
    instrument = std::make_unique<Instrument>(world);
    link = std::make_unique<InstrumentLink>(*instrument);
    EXPECT_EQ(ImStopMeasurement(*link), 0x20000019); // not yet
    const ImAuthKey wrong{1, 2, 3};
    EXPECT_EQ(ImAuthenticate(*link, wrong), 0x20000019);
    EXPECT_FALSE(instrument->state().authenticated);
    EXPECT_EQ(ImAuthenticate(*link, kDefaultAuthKey), kImSuccess); // the library's key is the world's
    EXPECT_TRUE(instrument->state().authenticated);
    EXPECT_EQ(ImStopMeasurement(*link), kImSuccess);

    // A new session asks again.
    link.reset();
    link = std::make_unique<InstrumentLink>(*instrument);
    EXPECT_EQ(ImStopMeasurement(*link), 0x20000019);
}

TEST_F(SimInstrument, IdentityAndCapabilities) {
    connect();
    ImIdentity id{};
    ASSERT_EQ(ImGetIdentity(*link, &id), kImSuccess); // checks the 233 bytes
    EXPECT_EQ(id.model_code, world.model_code);
    EXPECT_EQ(id.identity_word1, world.serial_number);
    EXPECT_STREQ(id.texts[1], "QRN-SIM 1");
    EXPECT_STREQ(id.versions[0], "R1.2.0");
    ImCapabilities caps;
    ClearCapabilityRecord(caps);
    ASSERT_EQ(ImGetCapabilities(*link, &caps), kImSuccess); // the whole extension
    EXPECT_TRUE(caps.flags[0]);
    EXPECT_TRUE(caps.flags[11]);
    EXPECT_EQ(caps.words[0], world.capability_words[0]);
    EXPECT_EQ(ImCapFlag0(caps), 1); // turns carry the extension words
    EXPECT_DOUBLE_EQ(caps.value_b, world.prism_range_m);
    bool compensator = false;
    EXPECT_EQ(ImGetOption159(*link, &compensator), kImSuccess);
    EXPECT_TRUE(compensator);
    double value = 0;
    EXPECT_EQ(ImGetValue162(*link, &value), kImSuccess);
    EXPECT_EQ(value, world.battery_percent);
    EXPECT_EQ(ImSetOption104(*link, 4), kImSuccess);
    EXPECT_EQ(ImSetRadio(*link, 3, 20), kImSuccess);
    EXPECT_EQ(ImFocusAt(*link, 25.0), kImSuccess);
}

// The automatic blink is the guide light's mode 4; one without it refuses it as out of range.
TEST_F(SimInstrument, GuideLightTakesTheBlinkModesItHas) {
    for (const int blinks : {3, 2}) {
        SCOPED_TRACE(blinks);
        world.guide_blinks = blinks;
        connect();
        EXPECT_EQ(ImSetOption151(*link, 3), kImSuccess);
        EXPECT_EQ(instrument->state().guide_light, 3);
        EXPECT_EQ(ImSetOption151(*link, 4), blinks == 3 ? kImSuccess : kImOutOfRange);
        EXPECT_EQ(instrument->state().guide_light, blinks == 3 ? 4 : 3);
        link.reset();
    }
}

TEST_F(SimInstrument, ReportsComeAtTheChosenRate) {
    connect();
    const AngleReport r = report_after(100);
    double ha = 0, va = 0, sd = 0;
    expected_readings(1, ha, va, sd);
    EXPECT_LT(angle_gap(r.idle_ha, ha), 5 * k_arcsec);
    EXPECT_LT(angle_gap(r.idle_va, va), 5 * k_arcsec);
    EXPECT_TRUE(r.flags[1]);
    EXPECT_FALSE(r.flags[0]);
    EXPECT_EQ(r.instrument_state, 2);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.bytes[5], world.battery_percent);
    EXPECT_EQ(r.compensator_state, 0);
    EXPECT_NEAR(r.tenths[0], 15.0, 1e-9);
    EXPECT_NEAR(r.tenths[1], 1013.3, 1e-9);

    ASSERT_EQ(ImSetOption104(*link, 1), kImSuccess); // one a second
    report_after(100);                               // the one already due
    olza::clock_advance(400);
    // Nothing is due yet: the next one comes a second after the last.
    EXPECT_FALSE(link->wait([](const Received& m) { return m.id() == kNoticeAngles; }, 200));
    report_after(1000);
}

TEST_F(SimInstrument, TurnTakesTimeAndEndsOnItsAngles) {
    world.angle_noise_sec = 0;
    connect();
    double ha = 0, va = 0, sd = 0;
    expected_readings(2, ha, va, sd);
    ASSERT_EQ(ImTurnToAngles(*link, ha, va, true), kImSuccess);
    const AngleReport moving = report_after(300);
    EXPECT_EQ(moving.status, 0x10000018); // in progress
    EXPECT_EQ(moving.instrument_state, 3);
    EXPECT_GT(angle_gap(moving.idle_ha, ha), deg(10));
    const AngleReport done = report_after(1500);
    EXPECT_EQ(done.status, 0);
    EXPECT_EQ(done.instrument_state, 2);
    EXPECT_LT(angle_gap(done.idle_ha, ha), 1 * k_arcsec);
    EXPECT_LT(angle_gap(done.idle_va, va), 1 * k_arcsec);

    ASSERT_EQ(ImChangeFace(*link), kImSuccess);
    const AngleReport face2 = report_after(3000);
    EXPECT_LT(angle_gap(face2.idle_ha, ha + kPi), 1 * k_arcsec);
    EXPECT_LT(angle_gap(face2.idle_va, tssim::kTwoPi - va), 1 * k_arcsec);
}

TEST_F(SimInstrument, DistancesFollowTheGeometry) {
    world.seed = 7;
    connect();
    const double ppm = atmospheric_ppm(world.temperature_c, world.pressure_hpa);
    struct Case {
        const char* name;
        int target;
        int code; // 2 prism, 1 reflectorless
        double constant;
        int32_t start;
    } cases[] = {
        {"prism", 1, 2, 0.0, kImSuccess},
        {"prism with its constant", 2, 2, -0.030, kImSuccess},
        {"wall without prism", 3, 1, 0.0, kImSuccess},
        {"wall in prism mode", 3, 2, 0.0, kImNoTarget},
        {"prism in reflectorless mode", 1, 1, 0.0, kImSuccess},
        {"distant wall", 5, 1, 0.0, kImSuccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(instrument->aim_at(c.target));
        ASSERT_EQ(ImStartMeasurement(*link, 1, 3, c.code, 1), kImSuccess);
        EXPECT_EQ(ImSetOption105(*link, 1), c.start);
        if (c.start != kImSuccess)
            continue;
        advance(1600);
        AngleReport r;
        ASSERT_TRUE(distance_report(r));
        double ha = 0, va = 0, sd = 0;
        expected_readings(c.target, ha, va, sd);
        const double raw = (sd + c.constant) / (1 + ppm * 1e-6);
        EXPECT_NEAR(r.distance[0], raw, 0.015);
        EXPECT_GT(r.distance[1], 0.0); // its standard deviation
        // The library's correction recovers the true distance.
        EXPECT_NEAR(r.distance[0] * (1 + ppm * 1e-6) - c.constant, sd, 0.015);
        EXPECT_TRUE(link->wait_notice(kNoticeMeasureDistance));
        ASSERT_EQ(ImStopMeasurement(*link), kImSuccess);
        EXPECT_FALSE(instrument->state().measuring);
    }
}

// "noise A D P" turns the noise down from then on: a script that waits for exact readings gets
// them in a world that has noise.
TEST_F(SimInstrument, NoiseControlLineMakesTheReadingsExact) {
    world.seed = 7;
    connect();
    for (const char* bad :
         {"noise", "noise 1 2", "noise -1 0 0", "noise 0 x 0", "noise 0 0 0 0", "noise 0 inf 0"})
        EXPECT_EQ(instrument->control(bad).rfind("error:", 0), 0u) << bad;
    ASSERT_EQ(instrument->control("noise 0 0 0"), "ok");
    const double ppm = atmospheric_ppm(world.temperature_c, world.pressure_hpa);
    for (int target : {1, 2}) {
        SCOPED_TRACE(target);
        double ha = 0, va = 0, sd = 0;
        expected_readings(target, ha, va, sd);
        ASSERT_TRUE(instrument->aim_at(target));
        ASSERT_EQ(ImStartMeasurement(*link, 1, 3, 2, 1), kImSuccess);
        ASSERT_EQ(ImSetOption105(*link, 1), kImSuccess);
        advance(1600);
        AngleReport r;
        ASSERT_TRUE(distance_report(r));
        // To the wire's own steps: a count of 10 µm, and one of (π/2)·10⁻⁶ rad (0.32").
        const double constant = world.target(target)->constant_mm / 1000;
        const double count = kPi / 2 * 1e-6;
        EXPECT_NEAR(r.distance[0], (sd + constant) / (1 + ppm * 1e-6), 1e-5);
        EXPECT_LT(angle_gap(r.ha, ha), count);
        EXPECT_LT(angle_gap(r.va, va), count);
        ASSERT_EQ(ImStopMeasurement(*link), kImSuccess);
    }
}

TEST_F(SimInstrument, MeasurementWithoutATargetSaysSo) {
    connect();
    EXPECT_EQ(instrument->control("look 200 80"), "ok"); // empty sky
    ASSERT_EQ(ImStartMeasurement(*link, 1, 3, 2, 1), kImSuccess);
    EXPECT_EQ(ImSetOption105(*link, 1), kImNoTarget);

    // Turned away while measuring: a new distance cycle without a distance, and it stops.
    ASSERT_TRUE(instrument->aim_at(1));
    ASSERT_EQ(ImSetOption105(*link, 1), kImSuccess);
    EXPECT_EQ(instrument->control("look 200 80"), "ok");
    advance(1600);
    const auto m =
        link->wait([](const Received& r) { return r.id() == kNoticeAngles && (r.bytes[16] & 0x08); });
    ASSERT_TRUE(m);
    EXPECT_EQ(m->bytes[16] & 0x01, 0);
    EXPECT_FALSE(instrument->state().measuring);
}

// A running measurement repeats at the pace a control line sets; the first result keeps its time.
TEST_F(SimInstrument, RepeatedDistancesComeAtTheSetPace) {
    connect();
    EXPECT_EQ(instrument->control("edm-repeat -1"), "error: edm-repeat MS");
    ASSERT_EQ(instrument->control("edm-repeat 60000"), "ok");
    ASSERT_TRUE(instrument->aim_at(1));
    ASSERT_EQ(ImStartMeasurement(*link, 1, 3, 2, 1), kImSuccess);
    ASSERT_EQ(ImSetOption105(*link, 1), kImSuccess);
    const auto distance = [&](int timeout_ms) {
        return link->wait([](const Received& r) { return r.id() == kNoticeMeasureDistance; }, timeout_ms)
            .has_value();
    };
    advance(1600); // acquisition and the standard cycle
    EXPECT_TRUE(distance(2000));
    advance(58000); // the standard cycle would have given 48 more by now
    const uint64_t now = olza::clock_now_ms();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (instrument->caught_up_to() < now && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(distance(100));
    // Back to the mode's cycle: the result already due keeps its time, the next follows 1.2 s on.
    ASSERT_EQ(instrument->control("edm-repeat 0"), "ok");
    advance(2000);
    EXPECT_TRUE(distance(2000));
    advance(1200);
    EXPECT_TRUE(distance(2000));
    ASSERT_EQ(ImStopMeasurement(*link), kImSuccess);
}

TEST_F(SimInstrument, FacesAreMeasuredWhereTheSightMeetsThem) {
    world.station_x = world.station_y = world.station_z = world.instrument_height = 0;
    world.zero_azimuth_deg = 0;
    world.distance_noise_mm = world.distance_noise_ppm = 0;
    world.targets.clear();
    world.aim = 0;
    // A wall 10 m north, 10 m wide, from 3 m below the eye to 5 m above it; a second one behind.
    world.faces.push_back(Face{{10, -5, -3}, {10, 5, -3}, {10, -5, 5}});
    world.faces.push_back(Face{{30, -50, -50}, {30, 50, -50}, {30, -50, 50}});
    connect();
    const double ppm = atmospheric_ppm(world.temperature_c, world.pressure_hpa);
    const double a = deg(20), z = deg(80);
    struct Case {
        const char* look;
        double sd; // 0: the beam meets nothing
        int code;
    } cases[] = {
        {"look 0 90", 10.0, 1},
        {"look 20 80", 10.0 / (std::sin(z) * std::cos(a)), 1},
        {"look 40 90", 30.0 / std::cos(deg(40)), 1}, // past the first wall's edge: the one behind
        {"look 0 90", 0.0, 2},                       // prism mode sees no face
        {"look 180 90", 0.0, 1},                     // behind the instrument
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        EXPECT_EQ(instrument->control(c.look), "ok");
        ASSERT_EQ(ImStartMeasurement(*link, 1, 3, c.code, 1), kImSuccess);
        if (c.sd == 0) {
            EXPECT_EQ(ImSetOption105(*link, 1), kImNoTarget);
            continue;
        }
        ASSERT_EQ(ImSetOption105(*link, 1), kImSuccess);
        advance(1600);
        AngleReport r;
        ASSERT_TRUE(distance_report(r));
        EXPECT_NEAR(r.distance[0] * (1 + ppm * 1e-6), c.sd, 0.0001);
        ASSERT_EQ(ImStopMeasurement(*link), kImSuccess);
    }
}

TEST_F(SimInstrument, SearchFindsAndLocksThePrismInTheWindow) {
    connect();
    double ha = 0, va = 0, sd = 0;
    expected_readings(4, ha, va, sd);
    ASSERT_EQ(ImSearch(*link, va - deg(5), va + deg(5), ha - deg(10), ha + deg(10)), kImSuccess);
    ASSERT_EQ(ImSetTrackMode(*link, 2, 2, 1, true), kImSuccess);
    EXPECT_EQ(instrument->state().tracking, 1);
    const AngleReport searching = report_after(100);
    EXPECT_EQ(searching.status, 0x10000018);
    EXPECT_EQ(searching.value1, 1);
    const AngleReport locked = report_after(4000);
    EXPECT_EQ(locked.status, 0);
    EXPECT_EQ(locked.value1, 3); // locked
    EXPECT_EQ(locked.value2, 3); // the prism's identity
    EXPECT_LT(angle_gap(locked.idle_ha, ha), 5 * k_arcsec);
    EXPECT_EQ(instrument->state().locked_target, 4);

    // Turned away by hand, the tracker loses it.
    EXPECT_EQ(instrument->control("look 0 90"), "ok");
    EXPECT_EQ(report_after(100).value1, 2);

    // A window without a prism: the search ends without a target.
    ASSERT_EQ(ImSearch(*link, deg(10), deg(20), deg(0), deg(1)), kImSuccess);
    ASSERT_EQ(ImSetTrackMode(*link, 2, 2, 1, true), kImSuccess);
    const AngleReport none = report_after(3000);
    EXPECT_EQ(none.status, kImNoTarget);
    EXPECT_EQ(none.value1, 2);
}

// A target taken out of the world is neither found nor kept; put back, it is found again.
TEST_F(SimInstrument, HiddenTargetIsNotFoundUntilShown) {
    connect();
    EXPECT_EQ(instrument->control("hide 9").rfind("error:", 0), 0u);
    EXPECT_EQ(instrument->control("show").rfind("error:", 0), 0u);
    double ha = 0, va = 0, sd = 0;
    expected_readings(4, ha, va, sd);
    ASSERT_EQ(ImSearch(*link, va - deg(5), va + deg(5), ha - deg(10), ha + deg(10)), kImSuccess);
    ASSERT_EQ(ImSetTrackMode(*link, 2, 2, 1, true), kImSuccess);
    ASSERT_EQ(report_after(4000).value1, 3);
    ASSERT_EQ(instrument->state().locked_target, 4);

    ASSERT_EQ(instrument->control("hide 4"), "ok");
    EXPECT_EQ(instrument->state().locked_target, 0) << "the lock goes with it";
    ASSERT_EQ(ImSearch(*link, va - deg(5), va + deg(5), ha - deg(10), ha + deg(10)), kImSuccess);
    ASSERT_EQ(ImSetTrackMode(*link, 2, 2, 1, true), kImSuccess);
    const AngleReport none = report_after(4000);
    EXPECT_EQ(none.status, kImNoTarget);
    EXPECT_EQ(none.value1, 2);

    ASSERT_EQ(instrument->control("show 4"), "ok");
    ASSERT_EQ(ImSearch(*link, va - deg(5), va + deg(5), ha - deg(10), ha + deg(10)), kImSuccess);
    ASSERT_EQ(ImSetTrackMode(*link, 2, 2, 1, true), kImSuccess);
    EXPECT_EQ(report_after(4000).value1, 3);
    EXPECT_EQ(instrument->state().locked_target, 4);
}

// A prism carried elsewhere is sighted and measured where it now stands.
TEST_F(SimInstrument, PlacedTargetIsMeasuredWhereItStands) {
    connect();
    EXPECT_EQ(instrument->control("place 9 1 2 3").rfind("error:", 0), 0u);
    EXPECT_EQ(instrument->control("place 4 1 2").rfind("error:", 0), 0u);
    double ha = 0, va = 0, sd = 0;
    expected_readings(4, ha, va, sd);
    ASSERT_EQ(instrument->control("aim 4"), "ok");
    EXPECT_LT(angle_gap(report_after(100).idle_ha, ha), 5 * k_arcsec);
    // Carried 1 m across the line of sight (about 750 m long): some 275" to the side.
    const Target before = *instrument->world().target(4);
    const std::string to = "place 4 " + std::to_string(before.x - 0.6) + " " +
                           std::to_string(before.y + 0.8) + " " + std::to_string(before.z);
    ASSERT_EQ(instrument->control(to), "ok");
    EXPECT_NEAR(instrument->world().target(4)->y, before.y + 0.8, 1e-6);
    ASSERT_EQ(instrument->control("aim 4"), "ok");
    const double moved = angle_gap(report_after(100).idle_ha, ha);
    EXPECT_GT(moved, 200 * k_arcsec);
    EXPECT_LT(moved, 350 * k_arcsec);
}

TEST_F(SimInstrument, SerialPortLoopsBack) {
    connect();
    LinkMessage set;
    set.SetClass(kLinkRequest);
    set.SetMessageId(102);
    set.AppendU32(9600);
    set.AppendU8(2);
    set.AppendU8(0);
    auto reply = link->request(kFiSerialPort, kFiSerialTunnel, set, 102);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->bytes, std::vector<uint8_t>({102, 0x80, 0}));
    LinkMessage send;
    send.SetClass(kLinkRequest);
    send.SetMessageId(103);
    send.AppendU16(3);
    const uint8_t abc[] = {'a', 'b', 'c'};
    send.AppendBytes(abc, 3);
    reply = link->request(kFiSerialPort, kFiSerialTunnel, send, 103);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->bytes.back(), 0);
    const auto echo = link->wait([](const Received& r) { return r.cls() == 3 && r.id() == 20; });
    ASSERT_TRUE(echo);
    EXPECT_EQ(echo->destination, kFiSerialTunnel);
    EXPECT_EQ(echo->bytes, std::vector<uint8_t>({20, 0xC0, 3, 0, 0, 0, 'a', 'b', 'c'}));
}

TEST_F(SimInstrument, SerialPortOnAPseudoTerminal) {
    world.serial = SerialPeerKind::Pty;
    connect();
    const std::string device = instrument->serial_device();
    ASSERT_FALSE(device.empty());
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    LinkMessage send;
    send.SetClass(kLinkRequest);
    send.SetMessageId(103);
    send.AppendU16(2);
    const uint8_t ok[] = {'O', 'K'};
    send.AppendBytes(ok, 2);
    ASSERT_TRUE(link->request(kFiSerialPort, kFiSerialTunnel, send, 103));
    char got[2] = {};
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 2000), 1);
    EXPECT_EQ(::read(fd, got, 2), 2);
    EXPECT_EQ(std::string(got, 2), "OK");
    ASSERT_EQ(::write(fd, "xyz", 3), 3);
    const auto in = link->wait([](const Received& r) { return r.cls() == 3 && r.id() == 20; });
    ASSERT_TRUE(in);
    EXPECT_EQ(std::string(in->bytes.begin() + 6, in->bytes.end()), "xyz");
    ::close(fd);
}

TEST_F(SimInstrument, NoSerialPlugAnswersNotConnected) {
    world.serial = SerialPeerKind::None;
    connect();
    LinkMessage send;
    send.SetClass(kLinkRequest);
    send.SetMessageId(103);
    send.AppendU16(1);
    send.AppendU8('x');
    const auto reply = link->request(kFiSerialPort, kFiSerialTunnel, send, 103);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->bytes.back(), 'O');
}

namespace {

LinkMessage camera_request(int id, std::initializer_list<uint32_t> bytes_and_words,
                           std::initializer_list<int> sizes) {
    LinkMessage m;
    m.SetClass(kLinkRequest);
    m.SetMessageId(id);
    auto size = sizes.begin();
    for (uint32_t v : bytes_and_words) {
        if (*size == 1)
            m.AppendU8(static_cast<uint8_t>(v));
        else
            m.AppendU16(static_cast<uint16_t>(v));
        ++size;
    }
    return m;
}

} // namespace

TEST_F(SimInstrument, CameraAnswersAndStreams) {
    connect();
    auto reply = link->request(kFiCamera, kFiCameraDriver, camera_request(99, {99}, {2}), 99);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->bytes, std::vector<uint8_t>({99, 0x80, 0, 0, 99, 0, 4, 0, 50, 1, 0, 0}));
    reply = link->request(kFiCamera, kFiCameraDriver, camera_request(99, {100}, {2}), 99);
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->bytes.size(), 8u + 128u); // status, byte, selector, count, then the block
    EXPECT_EQ(calibration_block(world), std::vector<uint8_t>(reply->bytes.begin() + 8, reply->bytes.end()));

    // A live picture of 256 x 192, every second, in chunks.
    reply = link->request(
        kFiCamera, kFiCameraDriver,
        camera_request(101, {1, 2, 4, 0, 0, 256, 192, 2, 50, 0}, {1, 1, 1, 2, 2, 2, 2, 1, 1, 1}), 101);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->bytes.back(), 0);
    reply = link->request(kFiCamera, kFiCameraDriver,
                          camera_request(115, {1, 2, 16, 250, 1000}, {1, 1, 1, 2, 2}), 115);
    ASSERT_TRUE(reply);
    const auto first = link->wait_notice(101);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->destination, kFiCameraDriver);
    EXPECT_EQ(first->bytes[3], 0);     // the first of several chunks
    EXPECT_EQ(first->bytes[6 + 4], 2); // a live frame

    // An out-of-bounds crop is refused.
    reply = link->request(
        kFiCamera, kFiCameraDriver,
        camera_request(101, {1, 1, 4, 200, 0, 256, 192, 2, 50, 0}, {1, 1, 1, 2, 2, 2, 2, 1, 1, 1}), 101);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->bytes.back(), '`');

    // Stop.
    reply = link->request(kFiCamera, kFiCameraDriver, camera_request(116, {1}, {1}), 116);
    ASSERT_TRUE(reply);
    advance(3000);
    link->wait_notice(kNoticeAngles);
    EXPECT_EQ(link->count_notices(101), 0u);
}

TEST_F(SimInstrument, StillBlocksAreSentAgainUntilAcknowledged) {
    connect();
    ASSERT_TRUE(link->request(
        kFiCamera, kFiCameraDriver,
        camera_request(101, {1, 1, 3, 0, 0, 512, 384, 2, 60, 1}, {1, 1, 1, 2, 2, 2, 2, 1, 1, 1}), 101));
    ASSERT_TRUE(link->request(kFiCamera, kFiCameraDriver,
                              camera_request(121, {1, 4, 2000, 2000}, {1, 1, 2, 2}), 121));
    // Four blocks are out, none acknowledged yet.
    std::vector<int> blocks;
    while (auto b = link->wait([](const Received& r) { return r.cls() == 3 && r.id() == 102; })) {
        blocks.push_back(b->bytes[2] | (b->bytes[3] << 8));
        if (blocks.size() == 4)
            break;
    }
    EXPECT_EQ(blocks, std::vector<int>({0, 1, 2, 3}));
    olza::clock_advance(1600); // unacknowledged: the same four again
    blocks.clear();
    while (auto b = link->wait([](const Received& r) { return r.cls() == 3 && r.id() == 102; })) {
        blocks.push_back(b->bytes[2] | (b->bytes[3] << 8));
        if (blocks.size() == 4)
            break;
    }
    EXPECT_EQ(blocks, std::vector<int>({0, 1, 2, 3}));
    // An acknowledgement lets the next block go.
    LinkMessage ack;
    ack.SetClass(kLinkNotice);
    ack.SetMessageId(103);
    ack.AppendU16(0);
    instrument->receive(kFiCamera, kFiCameraDriver, ack.Bytes(), static_cast<size_t>(ack.Length()));
    const auto next = link->wait([](const Received& r) { return r.cls() == 3 && r.id() == 102; });
    ASSERT_TRUE(next);
    EXPECT_EQ(next->bytes[2], 4);
}

TEST_F(SimInstrument, PicturesShowTheTargetsWhereTheCameraSeesThem) {
    CameraView view;
    double ha = 0, va = 0, sd = 0;
    expected_readings(1, ha, va, sd);
    view.ha = ha;
    view.va = va;
    double col = 0, row = 0;
    ASSERT_TRUE(project(world, view, ha, va, col, row));
    EXPECT_NEAR(col, 128, 1e-6); // the line of sight is the picture's centre
    EXPECT_NEAR(row, 96, 1e-6);
    ASSERT_TRUE(project(world, view, ha + deg(1), va - deg(1), col, row));
    EXPECT_GT(col, 128);                                        // further clockwise: to the right
    EXPECT_LT(row, 96);                                         // higher: nearer the top
    EXPECT_FALSE(project(world, view, ha + kPi, va, col, row)); // behind the camera

    const auto jpeg = render_jpeg(world, view, 50);
    const auto size = jpeg_probe::decode(jpeg.data(), jpeg.size());
    EXPECT_EQ(size.width, 256);
    EXPECT_EQ(size.height, 192);
    view.size_code = 9;
    EXPECT_TRUE(render_jpeg(world, view, 50).empty());
}

// A camera 8 cm below the line of sight sees a near point on that line above the picture's
// centre, by the focal length times 0.08 over the distance, and a far one all but at it; its
// calibration says where the lens is.
TEST_F(SimInstrument, CameraBelowTheLineOfSightSeesNearPointsHigher) {
    world.camera_below_m = 0.08;
    CameraView view;
    view.ha = deg(37.5);
    view.va = deg(84.0);
    const double f = 128 / std::tan(deg(world.camera_fov_deg) / 2); // pixels of the 256-wide picture
    double col = 0, row = 0;
    for (const double d : {8.0, 25.0}) {
        ASSERT_TRUE(project_point(world, view, view.ha, view.va, d, col, row));
        EXPECT_NEAR(col, 128, 1e-6) << d;
        EXPECT_NEAR(row, 96 - f * 0.08 / d, 0.01) << d;
    }
    ASSERT_TRUE(project_point(world, view, view.ha, view.va, 1e7, col, row));
    EXPECT_NEAR(row, 96, 0.01);
    ASSERT_TRUE(project(world, view, view.ha, view.va, col, row));
    EXPECT_NEAR(row, 96, 1e-6) << "a direction alone is seen as from afar";

    const std::vector<uint8_t> block = calibration_block(world);
    double centre = 0, offset = 0;
    std::memcpy(&centre, &block[56], 8);
    std::memcpy(&offset, &block[72], 8);
    EXPECT_EQ(centre, 0.08);
    EXPECT_EQ(offset, kPi / 2);
}

TEST_F(SimInstrument, ControlLines) {
    connect();
    EXPECT_EQ(instrument->control("aim 9"), "error: no target 9");
    EXPECT_EQ(instrument->control("aim 2"), "ok");
    EXPECT_EQ(instrument->control("battery 30"), "ok");
    EXPECT_EQ(report_after(100).bytes[5], 30);
    EXPECT_EQ(instrument->control("power on"), "ok");
    EXPECT_EQ(report_after(100).bytes[4], 1);
    EXPECT_EQ(instrument->control("tilt 400 0"), "ok");
    EXPECT_EQ(report_after(100).compensator_state, 2); // beyond the compensator's range
    EXPECT_EQ(instrument->control("notify 140 01 60"), "ok");
    const auto key = link->wait_notice(kNoticeState);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->bytes, std::vector<uint8_t>({0x8C, 0xC0, 0x01, 0x60}));
    EXPECT_EQ(instrument->control("lock"), "ok");
    EXPECT_EQ(ImStopMeasurement(*link), 0x2000001E);
    EXPECT_EQ(instrument->control("unlock"), "ok");
    EXPECT_EQ(ImStopMeasurement(*link), kImSuccess);
    // A refused setting is answered "out of range" and not taken; once accepted again it is.
    EXPECT_EQ(instrument->control("refuse 116"), "ok");
    EXPECT_EQ(ImSetValue116(*link, 0.004), 0x2000000F);
    EXPECT_EQ(instrument->state().deviation_limit, -1);
    EXPECT_EQ(ImStopMeasurement(*link), kImSuccess);
    EXPECT_EQ(instrument->control("accept 116"), "ok");
    EXPECT_EQ(ImSetValue116(*link, 0.004), kImSuccess);
    EXPECT_EQ(instrument->state().deviation_limit, 0.004);
    EXPECT_EQ(instrument->control("refuse"), "error: refuse ID");
    EXPECT_EQ(instrument->control("accept 2048"), "error: accept ID");
    EXPECT_EQ(instrument->control("fly away").rfind("error:", 0), 0u);
    EXPECT_EQ(instrument->control("serial"), "loopback");
    // This link has no end that can cut it; unattached there is nothing to drop.
    EXPECT_EQ(instrument->control("drop"), "error: this link cannot be dropped");
    EXPECT_TRUE(instrument->attached());
    instrument->detach();
    EXPECT_EQ(instrument->control("drop"), "error: not connected");
}

// The control lines over TCP (olza-tssim --control): each answer's lines, then an empty line;
// a second connection after the first one ended is served too.
TEST_F(SimInstrument, ControlLinesOverTcp) {
    connect();
    ControlServer server(*instrument);
    std::string error;
    ASSERT_TRUE(server.listen("127.0.0.1", 0, &error)) << error;
    server.start();
    auto talk = [&](const std::string& lines, size_t answers) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(server.port());
        ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
        std::string got;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::send(fd, lines.data(), lines.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(lines.size())) {
            char buffer[4096];
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            auto blank_lines = [&] {
                size_t n = 0;
                for (size_t at = got.find("\n\n"); at != std::string::npos; at = got.find("\n\n", at + 2))
                    ++n;
                return n;
            };
            while (blank_lines() < answers && std::chrono::steady_clock::now() < end) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 100) == 1) {
                    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                    if (n <= 0)
                        break;
                    got.append(buffer, static_cast<size_t>(n));
                }
            }
        }
        ::close(fd);
        return got;
    };
    EXPECT_EQ(talk("aim 9\r\naim 2\n", 2), "error: no target 9\n\nok\n\n");
    const std::string targets = talk("targets\n", 1);
    EXPECT_EQ(targets.rfind("1 P1 ha ", 0), 0u) << targets;
    EXPECT_EQ(std::count(targets.begin(), targets.end(), '\n'), 6) << targets; // five targets, then the end
    EXPECT_EQ(control_answer_text(""), "\n");
    server.stop();
}

// Carried to another mark: readings and distances are taken from there, the lock is gone.
TEST_F(SimInstrument, StationMovesTheInstrument) {
    world.angle_noise_sec = 0;
    world.distance_noise_mm = world.distance_noise_ppm = 0;
    connect();
    for (const char* bad :
         {"station", "station 1 2 3", "station 1 2 3 -1", "station 1 2 x 1.5", "station 1 2 3 1 5 6"})
        EXPECT_EQ(instrument->control(bad).rfind("error:", 0), 0u) << bad;
    ASSERT_TRUE(instrument->aim_at(1));
    report_after(500);
    ASSERT_EQ(instrument->control("station 1100 2050 51.2 1.6 30"), "ok"); // onto target 1's mark
    EXPECT_EQ(instrument->state().locked_target, 0);
    world.station_x = 1100;
    world.station_y = 2050;
    world.station_z = 51.2;
    world.instrument_height = 1.6;
    world.zero_azimuth_deg = 30;
    EXPECT_EQ(instrument->world().zero_azimuth_deg, 30);
    double ha = 0, va = 0, sd = 0;
    expected_readings(2, ha, va, sd);
    ASSERT_TRUE(instrument->aim_at(2));
    const AngleReport r = report_after(100);
    EXPECT_LT(angle_gap(r.ha, ha), 0.5 * k_arcsec);
    EXPECT_LT(angle_gap(r.va, va), 0.5 * k_arcsec);
    ASSERT_EQ(ImStartMeasurement(*link, 1, 3, 2, 1), kImSuccess);
    ASSERT_EQ(ImSetOption105(*link, 1), kImSuccess);
    advance(1600);
    AngleReport d;
    ASSERT_TRUE(distance_report(d));
    // Target 2's prism reads 30 mm short; the library's correction gives the distance from here.
    const double ppm = atmospheric_ppm(world.temperature_c, world.pressure_hpa);
    EXPECT_NEAR(d.distance[0] * (1 + ppm * 1e-6) + 0.030, sd, 0.0005);
}

// A reading error put on one target and one face shows there only.
TEST_F(SimInstrument, BiasOffsetsOneTargetOnOneFace) {
    world.angle_noise_sec = 0;
    connect();
    EXPECT_EQ(instrument->control("bias 9 2 40").rfind("error:", 0), 0u);
    EXPECT_EQ(instrument->control("bias 1 3 40").rfind("error:", 0), 0u);
    ASSERT_EQ(instrument->control("bias 1 2 40"), "ok");
    double ha = 0, va = 0, sd = 0;
    expected_readings(1, ha, va, sd);
    ASSERT_TRUE(instrument->aim_at(1));
    EXPECT_LT(angle_gap(report_after(100).ha, ha), 0.5 * k_arcsec); // face 1 untouched
    ASSERT_EQ(ImChangeFace(*link), kImSuccess);
    advance(3000);
    ASSERT_TRUE(instrument->aim_at(1));
    EXPECT_NEAR(wrap_half(report_after(100).ha - (ha + kPi)) / k_arcsec, 40.0, 0.5);
    ASSERT_TRUE(instrument->aim_at(2));
    double ha2 = 0;
    expected_readings(2, ha2, va, sd);
    EXPECT_LT(angle_gap(report_after(100).ha, ha2 + kPi), 0.5 * k_arcsec); // another target
}
