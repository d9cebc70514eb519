// The external device on the simulated instrument's serial connector during a stakeout: a target
// it sends by angle and distance opens the turning page, or refreshes the page that is open; its
// queries read the guidance the pages publish, checked against the guidance worked out here from
// the instrument's readings, and read zeros once the guidance page has closed.

#include "shell/tstab/functions/stakeout_tests/stakeout_fixture.h"

#include "shell/tstab/functions/stake_guidance.h"

#include "sim/extdevice/ext_device.h"
#include "sim/extdevice/pty_port.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace olza::shell::test {
namespace {

constexpr long kFullCircle = 1296000;
constexpr double kRadPerSec = 4.84813681109536e-06;

// Whole arc-seconds as the integer dddmmss; the sign stays in front.
long dms(long seconds) {
    const long s = std::labs(seconds);
    const long v = s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60;
    return seconds < 0 ? -v : v;
}

double round3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

std::string format(const char* pattern, long a, long b, long c) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

// The integers of a reply's fixed-width fields.
std::vector<long> fields(const std::string& text, std::initializer_list<std::pair<size_t, size_t>> at) {
    std::vector<long> out;
    for (auto [pos, width] : at)
        out.push_back(std::strtol(text.substr(pos, width).c_str(), nullptr, 10));
    return out;
}

// A stakeout target beside target 1: the direction, horizontal distance and height difference
// from the station, in whole seconds and millimetres.
struct Target {
    long seconds;
    long distance_mm;
    long height_mm;
};

// What the pages should publish, worked out from the instrument's readings.
struct Expected {
    long dha = 0;     // remaining angle, seconds
    long signed_ = 0; // signed remaining angle, seconds
    double dlr = 0, dfb = 0, dud = 0, dvd = 0, dhd = 0;
};

class StakeoutDeviceTest : public StakeoutTest {
protected:
    // The same world with the device on the instrument's serial connector.
    void SetUp() override {
        StakeoutTest::SetUp();
        m_world.serial = tssim::SerialPeerKind::Pty;
        m_instrument = std::make_shared<tssim::Instrument>(m_world);
        g_instrument = m_instrument.get();
        linkhost::set_local_instrument(m_instrument);
    }

    bool start_with_device(int protocol) {
        tstab::SetProtocol(protocol);
        if (!start_on_tab())
            return false;
        m_port = std::make_unique<extdev::PtyPort>(m_instrument->serial_device());
        m_device =
            std::make_unique<extdev::ExtDevice>(protocol, [this](const std::string& b) { m_port->write(b); });
        return m_port->ok() && run_until([] { return TSLINKGetStatus(4) != 0; });
    }

    // Serves the program and the device until a text starting with prefix arrived; that text.
    std::string received(const std::string& prefix) {
        std::string found;
        run_until([&] {
            m_device->on_bytes(m_port->read(0));
            for (const std::string& t : m_device->received())
                if (t.starts_with(prefix))
                    found = t;
            return !found.empty();
        });
        return found;
    }
    // A query and the device's reply to it.
    std::string ask(const std::string& query, const std::string& prefix) {
        m_device->received().clear();
        EXPECT_TRUE(m_device->send(query));
        return received(prefix);
    }
    // A command, then served until done holds.
    bool command_until(const std::string& text, const std::function<bool()>& done) {
        m_device->received().clear();
        return m_device->send(text) && run_until([&] {
                   m_device->on_bytes(m_port->read(0));
                   return done();
               });
    }

    // Target 1's direction turned by extra seconds, its distance shortened by short_mm, its
    // height difference (the prism at its foot) less low_mm.
    Target beside_one(long extra, long short_mm, long low_mm) const {
        const tssim::Target* p1 = m_world.target(1);
        return {std::lround(azimuth_to(p1->x, p1->y)) + extra,
                std::lround(distance_to(p1->x, p1->y) * 1000.0) - short_mm,
                std::lround((p1->z - m_world.station_z) * 1000.0) - low_mm};
    }

    // The guidance for target t from the current readings (HD and VD only after a distance).
    Expected expected(const Target& t, bool with_distance) const {
        Expected e;
        e.dha = ((t.seconds - TSLINKGetAngleData(1)) % kFullCircle + kFullCircle) % kFullCircle;
        e.signed_ = e.dha <= kFullCircle / 2 ? -e.dha : kFullCircle - e.dha;
        if (!with_distance)
            return e;
        const double target_hd = t.distance_mm * 0.001;
        // Target height 0: the prism's expected height below the instrument's axis.
        const double target_vd = t.height_mm * 0.001 - m_world.instrument_height;
        const double hd = TSLINKGetDistData(5);
        const double vd = TSLINKGetDistData(6);
        const double r = e.dha * kRadPerSec;
        e.dhd = round3(hd - target_hd);
        e.dvd = round3(vd - target_vd);
        e.dlr = round3(target_hd * std::sin(r));
        e.dfb = round3(hd - target_hd * std::cos(r));
        e.dud = e.dvd;
        return e;
    }

    bool current(const CWnd& page) const { return page.m_hWnd != nullptr && sub() == page.m_hWnd; }
    // The input page closed too: the tab itself serves the device again.
    void end_stakeout() {
        tap_sub(1049);
        ASSERT_EQ(sub(), pages().stake_input.m_hWnd);
        tap_sub(1049);
        ASSERT_EQ(pages().stake_input.m_hWnd, nullptr);
    }
    // Measured from the turning page; true once the guidance page is current.
    bool measure_to_guidance() {
        return measure_until(
            [&] { return current(pages().stake_guide) && tstab::ReadStakeGuidance().valid; });
    }

    std::unique_ptr<extdev::PtyPort> m_port;
    std::unique_ptr<extdev::ExtDevice> m_device;
};

// "!SOD": height (9 digits, 0.1 mm), angle (8 digits, dddmmss as 0.0001), distance (9 digits).
std::string sod(const Target& t) {
    return format("!SOD%09ld %08ld %09ld", t.height_mm * 10, dms(t.seconds), t.distance_mm * 10);
}

// The fields of a " SV:%09.0f SA:%08.0f SH:%09.0f" reply.
std::vector<long> sod_fields(const std::string& reply) {
    EXPECT_EQ(reply.size(), 38u) << reply;
    return reply.size() == 38 ? fields(reply, {{4, 9}, {17, 8}, {29, 9}}) : std::vector<long>{0, 0, 0};
}

TEST_F(StakeoutDeviceTest, FirstProtocolTargetOpensAndRefreshesTheTurnAndReadsTheGuidance) {
    ASSERT_TRUE(start_with_device(1));
    ASSERT_EQ(sub(), nullptr);
    EXPECT_EQ(ask("?SOD", " SV:"), " SV:000000000 SA:00000000 SH:000000000") << "nothing published yet";

    // The telescope stands on target 1; the target lies 90" to its right.
    const Target first = beside_one(90, 250, 150);
    ASSERT_TRUE(command_until(sod(first), [&] { return current(pages().stake_turn); }))
        << "!SOD opens the turning page";
    tstab::StakeTarget kept{};
    tstab::GetStakeTarget(&kept);
    EXPECT_EQ(kept.mode, 1);
    EXPECT_DOUBLE_EQ(kept.angle, dms(first.seconds) * 0.0001);
    EXPECT_DOUBLE_EQ(kept.distance, first.distance_mm * 0.001);
    EXPECT_DOUBLE_EQ(kept.height, first.height_mm * 0.001);
    const double a = first.seconds * kRadPerSec;
    EXPECT_NEAR(kept.x, m_world.station_x + kept.distance * std::cos(a), 0.0011);
    EXPECT_NEAR(kept.y, m_world.station_y + kept.distance * std::sin(a), 0.0011);

    // On the turning page only the remaining angle is published.
    Expected e = expected(first, false);
    ASSERT_EQ(e.dha, 90) << TSLINKGetAngleData(1);
    EXPECT_EQ(ask("?SOD", " SV:"), format(" SV:%09ld SA:%08ld SH:%09ld", 0, dms(e.signed_), 0));

    // A second target while the page is open: the same page, turned to the new direction.
    const HWND turn = sub();
    const Target second = beside_one(-150, 250, 150);
    ASSERT_TRUE(command_until(sod(second), [&] {
        tstab::StakeTarget t{};
        tstab::GetStakeTarget(&t);
        return t.angle == dms(second.seconds) * 0.0001;
    }));
    run_until([] { return false; }, 50);
    EXPECT_EQ(sub(), turn) << "refreshed, not opened anew";
    EXPECT_NE(narrow(pages().stake_turn.angle_line()).find("0-02-30"), std::string::npos)
        << narrow(pages().stake_turn.angle_line());
    e = expected(second, false);
    EXPECT_EQ(sod_fields(ask("?SOD", " SV:"))[1], dms(e.signed_));
    testkit::save_screenshot("stakeout_device_turning");

    // The first distance: the guidance page publishes all seven values.
    ASSERT_TRUE(measure_to_guidance());
    run_until([] { return false; }, 50);
    e = expected(second, true);
    const std::vector<long> got = sod_fields(ask("?SOD", " SV:"));
    EXPECT_NEAR(got[0], e.dvd * 10000, 1) << "SV: the vertical-distance difference";
    EXPECT_EQ(got[1], dms(e.signed_)) << "SA: the signed remaining angle";
    EXPECT_NEAR(got[2], e.dhd * 10000, 1) << "SH: the horizontal-distance difference";
    EXPECT_NE(got[0], 0);
    EXPECT_NE(got[2], 0);
    testkit::save_screenshot("stakeout_device_guidance");

    // "終了" closes the guidance page and withdraws the guidance: zeros.
    end_stakeout();
    EXPECT_EQ(ask("?SOD", " SV:"), " SV:000000000 SA:00000000 SH:000000000");
}

// "@!S-O": optional angle (7 digits dddmmss), distance and height (7 digits, millimetres).
std::string stake_robotic(const Target& t) {
    return format("!S-O%07ld%07ld%07ld", dms(t.seconds), t.distance_mm, t.height_mm);
}

// The fields of an "@_MOV%07.0f%07.0f%07.0f%07.0f" reply: left/right, forward/back and up/down
// in millimetres, the remaining angle as dddmmss.
std::vector<long> mov_fields(const std::string& reply) {
    EXPECT_EQ(reply.size(), 33u) << reply;
    return reply.size() == 33 ? fields(reply, {{5, 7}, {12, 7}, {19, 7}, {26, 7}})
                              : std::vector<long>{0, 0, 0, 0};
}

TEST_F(StakeoutDeviceTest, RoboticGuidanceReadsTheOffsetsAndATargetOnTheGuidancePageTurnsAgain) {
    ASSERT_TRUE(start_with_device(2));
    ASSERT_FALSE(received("NEGOTIATED").empty());

    const Target first = beside_one(200, 400, 120);
    ASSERT_TRUE(command_until(stake_robotic(first), [&] { return current(pages().stake_turn); }));
    ASSERT_TRUE(measure_to_guidance());
    run_until([] { return false; }, 50);
    const Expected e = expected(first, true);
    const std::vector<long> got = mov_fields(ask("?MOV", "@_MOV"));
    EXPECT_NEAR(got[0], e.dlr * 1000, 1) << "left/right";
    EXPECT_NEAR(got[1], e.dfb * 1000, 1) << "forward/back";
    EXPECT_NEAR(got[2], e.dud * 1000, 1) << "up/down";
    EXPECT_EQ(got[3], dms(e.dha)) << "the remaining angle";
    EXPECT_NE(got[0], 0);
    EXPECT_NE(got[1], 0);
    EXPECT_NE(got[2], 0);
    // The page shows the same offsets.
    const auto& view1 = pages().stake_guide.guide().view[1];
    char metres[16];
    std::snprintf(metres, sizeof metres, "%.3fm", std::abs(e.dlr));
    EXPECT_NE(narrow(view1[0].text).find(metres), std::string::npos) << narrow(view1[0].text);

    // A new target while the guidance page is open: back to the turning page, which publishes
    // the new remaining angle alone.
    const Target second = beside_one(-60, 400, 120);
    ASSERT_TRUE(command_until(stake_robotic(second), [&] { return current(pages().stake_turn); }));
    run_until([] { return false; }, 50);
    const Expected turn = expected(second, false);
    EXPECT_EQ(mov_fields(ask("?MOV", "@_MOV")), (std::vector<long>{0, 0, 0, dms(turn.dha)}));

    // Measured again, then "終了" on the guidance page: zeros.
    ASSERT_TRUE(measure_to_guidance());
    end_stakeout();
    EXPECT_EQ(ask("?MOV", "@_MOV"), "@_MOV0000000000000000000000000000");
}

} // namespace
} // namespace olza::shell::test
