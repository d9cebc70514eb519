/*
 * Checks how world descriptions are read and what the geometry makes of them. Accepted text is
 * parsed and read back field by field, while refused text must give no World, the right line
 * number and a message. The built-in world is sighted from its station and compared with angles
 * worked out in the test, and the atmospheric correction with its formula written out. The last
 * test loads world files from the source tree, so it needs that tree at run time, and it ties
 * site.world to DefaultWorld.
 */
#include "sim/instrument/geometry.h"
#include "sim/instrument/world.h"

#include "platform/testkit/build_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

using namespace tssim;

// All the directives stand in one text, so that one which disturbs another's fields shows up. The
// remark after the station's numbers and the quoted names also exercise the splitting into words.
TEST(World, ParsesEveryDirective) {
    const char* text = "# a survey site\n"
                       "instrument \"QRN SIM 2\" 7654321 5\n"
                       "station 100 200 30.5 1.6 90   # zero azimuth east\n"
                       "atmosphere 25 990\n"
                       "noise 0.5 1 1.5\n"
                       "tilt 12 -7\n"
                       "battery 40 external\n"
                       "seed 99\n"
                       "auth 11111111:00000003:0000000A\n"
                       "serial pty\n"
                       "camera on 20 0.08\n"
                       "speed 45\n"
                       "range 2000 300\n"
                       "capabilities 1 2 3 4\n"
                       "guide 2\n"
                       "target 1 A 150 200 31 prism -30 id 5\n"
                       "target 2 \"north wall\" 200 200 35 surface\n"
                       "face 10 -5 -3 10 5 -3 10 -5 5.5\n"
                       "aim 2\n";
    WorldError error;
    auto w = ParseWorld(text, &error);
    // ASSERT rather than EXPECT, because the checks below dereference w.
    ASSERT_TRUE(w) << error.line << ": " << error.message;
    EXPECT_EQ(w->instrument_name, "QRN SIM 2");
    EXPECT_EQ(w->serial_number, 7654321u);
    EXPECT_EQ(w->model_code, 5);
    EXPECT_EQ(w->station_z, 30.5);
    EXPECT_EQ(w->zero_azimuth_deg, 90.0);
    EXPECT_EQ(w->pressure_hpa, 990.0);
    EXPECT_EQ(w->distance_noise_ppm, 1.5);
    EXPECT_EQ(w->tilt_y_sec, -7.0);
    EXPECT_EQ(w->battery_percent, 40);
    EXPECT_TRUE(w->external_power);
    EXPECT_EQ(w->seed, 99u);
    EXPECT_EQ(w->auth[1], 3u);
    EXPECT_EQ(w->serial, SerialPeerKind::Pty);
    EXPECT_EQ(w->camera_fov_deg, 20.0);
    EXPECT_EQ(w->camera_below_m, 0.08);
    EXPECT_EQ(w->reflectorless_range_m, 300.0);
    EXPECT_EQ(w->capability_words[3], 4u);
    EXPECT_EQ(w->guide_blinks, 2);
    ASSERT_EQ(w->targets.size(), 2u);
    // Targets keep the order of their lines, so index 0 is target 1 and index 1 is target 2.
    EXPECT_EQ(w->targets[0].constant_mm, -30.0);
    EXPECT_EQ(w->targets[0].id, 5);
    EXPECT_EQ(w->targets[1].name, "north wall");
    EXPECT_EQ(w->targets[1].surface, Target::Reflectorless);
    EXPECT_EQ(w->aim, 2);
    ASSERT_EQ(w->faces.size(), 1u);
    // The nine numbers fill a, b and c in turn: b[1] is the fifth, 5, and c[2] the ninth, 5.5.
    EXPECT_EQ(w->faces[0].b[1], 5.0);
    EXPECT_EQ(w->faces[0].c[2], 5.5);
}

TEST(World, RefusesBadLinesWithTheirNumber) {
    struct Case {
        const char* text;
        int line;
    } cases[] = {
        {"station 1 2 3\n", 1},
        {"\n\nbattery 101\n", 3},
        {"serial usb\n", 1},
        {"target 1 A 1 2 3 prism\n", 1},
        {"target 1 A 1 2 3 glass\n", 1},
        {"target 1 A 1 2 3 surface\ntarget 1 B 1 2 3 surface\n", 2},
        {"instrument \"unclosed 1 2\n", 1},
        {"auth 1:2\n", 1},
        {"wobble 3\n", 1},
        {"guide 4\n", 1},
        {"face 1 2 3 4 5 6 7 8\n", 1},
        {"face 1 2 3 4 5 6 7 8 x\n", 1},
        {"aim 4\n", 0}, // no such target
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WorldError error;
        EXPECT_FALSE(ParseWorld(c.text, &error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_FALSE(error.message.empty());
    }
    WorldError error;
    EXPECT_FALSE(LoadWorldFile("/nonexistent/world.txt", &error));
}

// Numbers no simulation could use, and words that are more than their number, are refused
// with their line rather than taken in part or cut down to fit.
TEST(World, RefusesNumbersThatAreNoneOrDoNotFit) {
    // std::string rather than a plain pointer, so that the last two cases can carry a NUL; their
    // explicit lengths, 12 and 19, count it and the final newline. 4294967297 is 2^32 + 1: cut to
    // 32 bits it would become 1, a valid target number.
    const std::string cases[] = {
        "speed nan\n",
        "noise nan 1 1\n",
        "camera on nan\n",
        "camera on 16 -0.1\n",
        "camera on 16 1.5\n",
        "camera on 16 0.1 2\n",
        "atmosphere 15 inf\n",
        "station 1e999 0 0 0\n",
        "tilt 0 -infinity\n",
        "target 1 A nan 0 0 surface\n",
        "target 1 A 1 2 3 prism inf\n",
        "face 0 0 0 1 0 0 0 inf 0\n",
        "range -1 500\n",
        "range 3000 nan\n",
        "target 4294967297 A 1 2 3 surface\n",
        "target 1 A 1 2 3 surface\naim 4294967297\n",
        std::string("battery 5\0x\n", 12),
        std::string("station 1 2 3 4\0 5\n", 19),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        WorldError error;
        EXPECT_FALSE(ParseWorld(text, &error));
        EXPECT_EQ(error.line, text.find('\n') + 1 == text.size() ? 1 : 2);
        EXPECT_FALSE(error.message.empty());
    }
}

TEST(World, DefaultWorldSeenFromTheStation) {
    const World w = DefaultWorld();
    ASSERT_EQ(w.targets.size(), 5u);
    EXPECT_EQ(w.aim, 1);
    const Vec3 eye = {w.station_x, w.station_y, w.station_z + w.instrument_height};
    // P1's position is written out instead of taken from w. The eye is at 50 + 1.5 = 51.5 m, so P1
    // lies 100 along x, 50 along y and 0.3 below.
    const Sighting p1 = sight(eye, {1100.0, 2050.0, 51.2});
    EXPECT_NEAR(p1.horizontal, std::hypot(100.0, 50.0), 1e-9);
    EXPECT_NEAR(p1.azimuth, std::atan2(50.0, 100.0), 1e-12);
    EXPECT_NEAR(p1.zenith, std::atan2(p1.horizontal, -0.3), 1e-12);
    double ha = 0, va = 0;
    readings(p1, deg(90), true, ha, va); // face 2 with the circle's zero towards east
    // The azimuth is about 26.57 degrees, so face 2 reads 26.57 - 90 + 180 = 116.57 on the
    // horizontal circle; the zenith angle of about 90.15 degrees reads 360 - 90.15 = 269.85.
    EXPECT_NEAR(ha, wrap_turn(p1.azimuth - deg(90) + kPi), 1e-12);
    EXPECT_NEAR(va, tssim::kTwoPi - p1.zenith, 1e-12);
}

TEST(Geometry, AtmosphericPpm) {
    // The standard atmosphere's value of the common formula.
    const double e = 0.6 * 6.1078 * std::exp(17.269 * 15 / 252.3);
    // 288.15 is 15 degrees Celsius in kelvin. The result is about -4.86 ppm, small because the
    // pressure term nearly cancels the leading constant.
    EXPECT_NEAR(atmospheric_ppm(15, 1013.25), 273.13 - 79.17 * 1013.25 / 288.15 + 11.27 * e / 288.15, 1e-9);
    EXPECT_GT(atmospheric_ppm(30, 900), atmospheric_ppm(30, 1000)); // thinner air, longer correction
}

// The worlds that ship with the sources load as the README's commands give them; site.world is
// the built-in world written out, so that a script for one runs against the other.
TEST(World, ShippedWorldsLoad) {
    const std::filesystem::path source = olza::testkit::source_dir();
    const std::filesystem::path files[] = {source / "sim/instrument/worlds/site.world",
                                           source / "programs/planeobs/tests/e2e/tcp_day.world",
                                           source / "sim/extdevice/examples/still.world"};
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        WorldError error;
        auto w = LoadWorldFile(file.string(), &error);
        ASSERT_TRUE(w) << error.line << ": " << error.message;
        EXPECT_FALSE(w->targets.empty());
        // ParseWorld accepts an aim of 0 without a target, so loading alone does not prove this.
        EXPECT_NE(w->target(w->aim), nullptr) << "the telescope starts on a target of the world";
    }
    size_t shipped = 0;
    // Each entry of the directory must parse as a world, so a file of another kind put there fails
    // the test.
    for (const auto& e : std::filesystem::directory_iterator(source / "sim/instrument/worlds")) {
        WorldError error;
        EXPECT_TRUE(LoadWorldFile(e.path().string(), &error))
            << e.path() << ":" << error.line << ": " << error.message;
        ++shipped;
    }
    // Without this an empty directory would pass, since the loop would check nothing.
    EXPECT_GE(shipped, 1u);

    WorldError error;
    auto site = LoadWorldFile((source / "sim/instrument/worlds/site.world").string(), &error);
    ASSERT_TRUE(site);
    // Both sides come from decimal numbers rounded to the nearest double, so they are compared
    // exactly, without a tolerance.
    const World built_in = DefaultWorld();
    EXPECT_EQ(site->station_x, built_in.station_x);
    EXPECT_EQ(site->station_y, built_in.station_y);
    EXPECT_EQ(site->station_z, built_in.station_z);
    EXPECT_EQ(site->instrument_height, built_in.instrument_height);
    EXPECT_EQ(site->zero_azimuth_deg, built_in.zero_azimuth_deg);
    EXPECT_EQ(site->angle_noise_sec, built_in.angle_noise_sec);
    EXPECT_EQ(site->distance_noise_mm, built_in.distance_noise_mm);
    EXPECT_EQ(site->aim, built_in.aim);
    // Stops on a different count, because the loop indexes both lists together. Targets are paired
    // by position, so site.world must list them in DefaultWorld's order.
    ASSERT_EQ(site->targets.size(), built_in.targets.size());
    for (size_t i = 0; i < built_in.targets.size(); ++i) {
        const Target &a = site->targets[i], &b = built_in.targets[i];
        EXPECT_EQ(a.number, b.number) << i;
        EXPECT_EQ(a.name, b.name) << i;
        EXPECT_EQ(a.x, b.x) << i;
        EXPECT_EQ(a.y, b.y) << i;
        EXPECT_EQ(a.z, b.z) << i;
        EXPECT_EQ(a.surface, b.surface) << i;
        EXPECT_EQ(a.constant_mm, b.constant_mm) << i;
        EXPECT_EQ(a.id, b.id) << i;
    }
}
