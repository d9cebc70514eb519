// The measured values: what the getters answer closed and open, and how reports, distance results
// and a mean change them.

#include "libs/tslinkT/tests/core/core_fixture.h"
#include "protocols/tswire/testing/test_bytes.h"

#include "libs/tslink/tslink.h"

#include <cmath>
#include <cstring>

namespace tscore_test {
namespace {

// Feeds angle, distance and status reports straight into the measuring object and reads the
// results back through the library's public getters. A report passes through the current settings
// (offset, least step, ppm, prism constant, target kind) before a getter shows it, so the tests
// change settings first and report afterwards. The host object records the event codes each report
// raises, and clearing that list separates one step from the next. A distance is reduced with the
// angles last reported, so angles and BeginMeasurement come before it. Angles here are whole arc
// seconds, distances metres.
constexpr double k_rad = kRadPerArcsec;

class Values : public CoreTest {
protected:
    // Fetched anew on each call, so the helpers hold no reference to the measuring object.
    TsMeasure& m() { return m_core->Measure(); }
    // Takes arc seconds because the getters answer in them; the measuring object wants radians.
    // The settings snapshot is taken at the call, so a setting changed just before is already in
    // force.
    void angles(int ha, int va) { m().OnAngles(ha * k_rad, va * k_rad, CnfSnapshot(), &host); }
    // d is the raw reading, before ppm and prism constant are applied.
    void distance(double d, int reflector = 0) { m().OnDistance(d, reflector, 0, CnfSnapshot(), &host); }
};

TEST_F(Values, ClosedLibraryAnswersFixedValues) {
    for (int item : {1, 2, 3, 17, 19, 28, 0})
        EXPECT_EQ(TSLINKGetAngleData(item), -1) << item;
    // 1e-37 marks a missing distance, which leaves 0 free as a real value; a missing angle is -1.
    for (int item : {4, 5, 16, 29, 7})
        EXPECT_EQ(TSLINKGetDistData(item), 1e-37) << item;
    EXPECT_EQ(TSLINKGetPercentData(7), 1e-37);
    for (int item : {0, 4, 5})
        EXPECT_EQ(TSLINKGetStatus(item), 0);
    EXPECT_EQ(TSLINKGetMsrMode(4), 0);
    EXPECT_EQ(TSLINKGetDistStatus(3), 0);
    EXPECT_EQ(TSLINKGetAngleFace(), 0);
    EXPECT_EQ(TSLINKGetBattery(), -1);
    EXPECT_EQ(TSLINKGetCompensatorSw(), 0);
    EXPECT_EQ(TSLINKGetCompensatorCheck(), 0);
}

TEST_F(Values, OpenLibraryStartsWithoutValues) {
    open_library();
    EXPECT_EQ(TSLINKGetAngleData(1), -1);
    // A missing item 17 is 1296000, a full circle, and not -1, because this item can be negative:
    // a later test reads -307 from it.
    EXPECT_EQ(TSLINKGetAngleData(17), 1296000);
    EXPECT_EQ(TSLINKGetDistData(4), 1e-37);
    EXPECT_EQ(TSLINKGetDistData(8), 1e-37);
    EXPECT_EQ(TSLINKGetDistData(7), 1e-37);
    EXPECT_EQ(TSLINKGetPercentData(8), 1e-37);
    EXPECT_EQ(TSLINKGetMsrMode(4), 1);
    EXPECT_EQ(TSLINKGetBattery(), 1001);
}

TEST_F(Values, AnglesWithOffsetLeftCountAndFace) {
    open_library();
    CnfUpdate([](TsCnfRecord& r) { r.ha_offset = 10 * k_rad; });
    angles(1295990, 300000);
    // 1295990 plus the offset of 10 makes 1296000, a full circle, which has to wrap to 0.
    EXPECT_EQ(TSLINKGetAngleData(1), 0);
    EXPECT_EQ(TSLINKGetAngleData(2), 0); // 1296000 normalised
    EXPECT_EQ(TSLINKGetAngleData(3), 300000);
    EXPECT_EQ(TSLINKGetAngleFace(), 0);
    EXPECT_EQ(host.event_codes(), std::vector<int>{10});
    host.events.clear();
    angles(100, 648000);
    // 100 + 10 = 110 counted right, so the left count is 1296000 - 110 = 1295890.
    EXPECT_EQ(TSLINKGetAngleData(2), 1296000 - 110);
    EXPECT_EQ(TSLINKGetAngleFace(), 1);
    // The vertical angle went from 300000 to 648000 and the face from 0 to 1, so event 11 follows
    // event 10. The first report left the face at 0 and raised event 10 alone.
    EXPECT_EQ(host.event_codes(), (std::vector<int>{10, 11}));
    // Items 14 and 15 give the same two angles in radians, the horizontal one with its offset.
    EXPECT_DOUBLE_EQ(TSLINKGetDistData(14), 110 * k_rad);
    EXPECT_DOUBLE_EQ(TSLINKGetDistData(15), 648000 * k_rad);

    // Rounded to the least step.
    TSLINKSetCnfMode(11, 2);
    angles(1233, 324007);
    // The offset still applies and comes before the rounding: 1233 + 10 = 1243, which goes to 1240
    // with a step of 10 seconds. 324007 goes up to 324010.
    EXPECT_EQ(TSLINKGetAngleData(1), 1240);
    EXPECT_EQ(TSLINKGetAngleData(3), 324010);
}

TEST_F(Values, AStoredLeastStepOutsideTheThreeRoundsToOneSecond) {
    // Byte 76 of the settings file holds the least-step index; the file is not checked.
    const std::filesystem::path cfg = root() / "Disk" / "olzadata" / "tslink.cfg";
    std::filesystem::create_directories(cfg.parent_path());
    ASSERT_TRUE(CnfSave());
    std::string file = read_host(cfg);
    // The file must have its full length before byte 76 is overwritten, or the test would not
    // reach the least-step index.
    ASSERT_EQ(file.size(), 256u);
    file[76] = 7;
    write_host(cfg, file);
    // Only loading brings the edited byte into the settings in memory.
    CnfLoad();
    open_library();
    angles(1233, 324007);
    // No offset is set in this test, so a step of one second gives the reported number back
    // unchanged.
    EXPECT_EQ(TSLINKGetAngleData(1), 1233);
    EXPECT_EQ(TSLINKGetAngleData(3), 324007);
    EXPECT_EQ(TSLINKRoundAngle(1233, TSLINKGetCnfMode(11)), 1233);
}

TEST_F(Values, OneDistanceDerivesEveryItem) {
    open_library();
    connect(3);
    CnfUpdate([](TsCnfRecord& r) {
        r.ppm = 10.0;
        r.prism_constant = -0.03;
    });
    m().BeginMeasurement(1);
    angles(162000, 300000); // 45 degrees, zenith 83d20m
    host.events.clear();
    distance(100.0);
    EXPECT_EQ(host.event_codes(), std::vector<int>{20});
    // 100 m with 10 ppm is 100.001; subtracting the constant of -0.03 adds 0.03, giving 100.031.
    // Item 16 keeps this unrounded, item 4 rounds it to the millimetre.
    const double s = 100.0 * (1 + 10e-6) + 0.03;
    EXPECT_DOUBLE_EQ(TSLINKGetDistData(16), s);
    EXPECT_EQ(TSLINKGetDistData(4), 100.031);
    const double z = 300000 * k_rad;
    // The horizontal distance starts from the rounded 100.031, not from s. It comes to about
    // 99.355 m, the height difference to about 11.613 m and the slope to about 11.69 percent.
    const double hd = std::fabs(100.031 * std::sin(z));
    EXPECT_DOUBLE_EQ(TSLINKGetDistData(22), hd);
    EXPECT_EQ(TSLINKGetDistData(5), std::round(hd * 1000) / 1000);
    const double vd = hd / std::tan(z);
    EXPECT_DOUBLE_EQ(TSLINKGetDistData(23), vd);
    EXPECT_NEAR(TSLINKGetDistData(6), vd, 0.0005);
    EXPECT_NEAR(TSLINKGetPercentData(7), 100 / std::tan(z), 0.005);
    // X and Y are derived from the horizontal distance already rounded to the millimetre, so the
    // expected values need item 5 and not hd.
    const double h5 = TSLINKGetDistData(5);
    EXPECT_DOUBLE_EQ(TSLINKGetDistData(25), h5 * std::cos(162000 * k_rad));
    EXPECT_DOUBLE_EQ(TSLINKGetDistData(26), h5 * std::sin(162000 * k_rad));
    EXPECT_EQ(TSLINKGetDistData(10), TSLINKGetDistData(6));
    // With no target kind chosen in this test, items 29 and 28 repeat the slope distance and the
    // zenith angle.
    EXPECT_EQ(TSLINKGetDistData(29), TSLINKGetDistData(4));
    EXPECT_EQ(TSLINKGetAngleData(28), 300000);
    EXPECT_EQ(TSLINKGetDistStatus(3), 1);

    // A later vertical angle keeps the horizontal distance and recomputes the vertical one.
    angles(162000, 324000);
    EXPECT_EQ(TSLINKGetDistData(5), h5);
    EXPECT_EQ(TSLINKGetPercentData(7), 0.0);
    // 324000 is 90 degrees, whose tangent in floating point is huge but finite, so the height
    // difference is only nearly zero.
    EXPECT_NEAR(TSLINKGetDistData(6), 0.0, 1e-9);
    // Repeated measuring reports every result as event 22.
    m().BeginMeasurement(0);
    host.events.clear();
    distance(50.0);
    distance(50.0);
    EXPECT_EQ(host.event_codes(), (std::vector<int>{22, 22}));
    // The status tells the modes apart: 1 after the single measurement above, 3 while repeating.
    EXPECT_EQ(TSLINKGetDistStatus(3), 3);
}

TEST_F(Values, TheSimulatedInstrumentsDistancesComeBackTrue) {
    // The simulator shortens a true distance D to a prism of constant c by its air's correction
    // (model 3, 15 degrees, 1013.25 hPa); the library's formula for model 3 undoes it.
    open_library();
    connect(3);
    TSLINKSetCnfFactor(0, 15.0);
    TSLINKSetCnfFactor(1, 1013.25);
    TSLINKSetCnfFactor(20, 0.03);
    // Water vapour pressure at 60 percent humidity, about 10.2 hPa; 252.3 is 237.3 + 15.
    const double e = 0.6 * 6.1078 * std::exp(17.269 * 15 / 252.3);
    // 288.15 is 15 degrees in kelvin. The result is about -4.86 ppm, or 6 mm over this distance,
    // so the tolerance of 0.1 mm below would not hide a missing correction.
    const double ppm = 273.13 - 79.17 * 1013.25 / 288.15 + 11.27 * e / 288.15;
    const double true_distance = 1234.5678;
    angles(0, 324000);
    m().BeginMeasurement(1);
    // The inverse of the library's steps: it multiplies by the ppm factor first and subtracts the
    // prism constant last.
    distance((true_distance + 0.03) / (1 + ppm * 1e-6));
    EXPECT_NEAR(TSLINKGetDistData(16), true_distance, 0.0001);
}

TEST_F(Values, MeanOfThreeIsTheRoundedMeanOfTheRoundedShots) {
    open_library();
    // A horizontal sight makes the horizontal distance equal the slope distance, so item 5 can be
    // checked against the same mean.
    angles(0, 324000);
    m().BeginMeasurement(3);
    host.events.clear();
    std::vector<double> after_each;
    for (double d : {10.0004, 10.0014, 10.0016}) {
        distance(d);
        // Read after the whole report was handled. The third reading is therefore already the
        // mean, 10.001, and not the last shot, 10.002.
        after_each.push_back(TSLINKGetDistData(4));
    }
    // Shots round to 10.000, 10.001, 10.002; their mean 10.001.
    EXPECT_EQ(after_each, (std::vector<double>{10.0, 10.001, 10.001}));
    // The last shot raises its own event 21 and then event 20 for the mean, both within one call.
    EXPECT_EQ(host.event_codes(), (std::vector<int>{21, 21, 21, 20}));
    // The mean of the raw shots would be about 10.00113, so this tells whether the shots were
    // rounded before averaging.
    EXPECT_DOUBLE_EQ(TSLINKGetDistData(16), (10.0 + 10.001 + 10.002) / 3);
    EXPECT_EQ(TSLINKGetDistData(5), 10.001);
    EXPECT_EQ(TSLINKGetDistStatus(3), 1);
}

TEST_F(Values, EachReportChangesItsItemsBeforeItsEvent) {
    open_library();
    std::vector<std::pair<int, double>> seen; // each event with the item it announces, as it came
    // The getters are called from inside the event, because a host reads the values there; reading
    // after the report returned would not show the order.
    host.on_event = [&](int code) {
        if (code == 10)
            seen.emplace_back(code, TSLINKGetAngleData(1));
        if (code == 20 || code == 21)
            seen.emplace_back(code, TSLINKGetDistData(4));
    };
    angles(3600, 324000);
    EXPECT_EQ(TSLINKGetDistData(25), 1e-37) << "no distance yet: X stays missing";
    m().BeginMeasurement(2);
    distance(10.0004);
    distance(10.0016);
    // A later horizontal angle turns X and Y with the horizontal distance kept.
    angles(324000, 324000);
    // Shots of 10.0004 and 10.0016 appear as 10.000 and 10.002 at their events 21, and their mean
    // 10.001 only at event 20.
    EXPECT_EQ(seen, (std::vector<std::pair<int, double>>{
                        {10, 3600}, {21, 10.0}, {21, 10.002}, {20, 10.001}, {10, 324000}}));
    // At 90 degrees all of the 10.001 m lies in Y and X is left with a rounding remainder.
    EXPECT_NEAR(TSLINKGetDistData(25), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(TSLINKGetDistData(26), 10.001);
}

TEST_F(Values, BothFacesOfOneSightingGiveOneHorizontalDistance) {
    open_library();
    TSLINKSetCnfMode(3, 2); // curvature and refraction with K = 0.2
    const int zenith = 88 * 3600;
    angles(0, zenith);
    m().BeginMeasurement(1);
    distance(1000.0);
    const double face1 = TSLINKGetDistData(22);
    // The second face turns the horizontal angle by 180 degrees and reads 360 - 88 = 272 degrees
    // vertically. The sine is negative there, so the sign must not reach the distance.
    angles(648000, 1296000 - zenith);
    distance(1000.0);
    EXPECT_DOUBLE_EQ(TSLINKGetDistData(22), face1);
    // The term is about 5 mm here: it really was applied.
    EXPECT_NEAR(std::fabs(1000.0 * std::sin(zenith * k_rad)) - face1, 0.0049, 0.0005);
}

TEST_F(Values, TargetKindsCorrectThePrismDistance) {
    open_library();
    TSLINKSetCnfMode(93, 21);
    CnfUpdate([](TsCnfRecord& r) { r.prism_constant = 0.02; });
    angles(0, 300000);
    m().BeginMeasurement(1);
    distance(100.0);
    // Computed from the raw reading and the prism constant, so the test checks that the library
    // hands over these inputs, not the correction formula itself.
    const TargetKindResult t = TargetKindCorrection(100.0, 0.02, 300000, 0);
    EXPECT_EQ(TSLINKGetDistData(29), std::round(t.distance * 1000) / 1000);
    EXPECT_EQ(TSLINKGetAngleData(28), t.zenith);
    // Item 4 stays the plain prism distance, 100 - 0.02, whatever the target kind adds to item 29.
    EXPECT_EQ(TSLINKGetDistData(4), 99.98);
}

TEST_F(Values, StatusWordsBatteryAndTilt) {
    open_library();
    // Fixed while both tables run, so that only the settings vary.
    m().capability1 = 0x400 | 0x8000;
    m().capability2 = 0x2;
    struct Case {
        // Kind 1 shows that the id counts too: 0 and -1 give status 0, and 1 gives 2.
        int kind, id, expect;
    } kinds[] = {{1, 0, 0}, {1, -1, 0}, {1, 1, 2}, {11, 1, 2}, {3, 1, 1}, {22, 1, 1}, {21, 1, 4}, {5, 1, 1}};
    for (const Case& c : kinds) {
        CnfUpdate([&](TsCnfRecord& r) {
            r.target_kind = c.kind;
            r.target_id = c.id;
        });
        EXPECT_EQ(TSLINKGetStatus(6), c.expect) << c.kind << " " << c.id;
    }
    for (auto [aim, expect] : {std::pair{0, 0}, {1, 0}, {2, 2}, {3, 0}}) {
        TSLINKSetCnfMode(90, aim);
        EXPECT_EQ(TSLINKGetStatus(7), expect) << aim;
    }
    m().capability1 = 0xFFFF;
    m().capability2 = 0xFFFF;
    EXPECT_EQ(TSLINKGetStatus(1), 0) << "whatever the instrument reports";
    // The cases fit tens rounded down (94 gives 9, 9 gives 0), except that 95 already counts as
    // the full 10; a negative percentage gives 0.
    for (auto [p, level] : {std::pair{95, 10}, {94, 9}, {10, 1}, {9, 0}, {0, 0}, {-5, 0}})
        EXPECT_EQ(BatteryLevel(p, false), level) << p;
    EXPECT_EQ(BatteryLevel(50, true), 1000);

    m().OnStatus(true, -307 * k_rad, 3725 * k_rad, 1, 23.456, 1013.256);
    EXPECT_EQ(TSLINKGetAngleData(17), -307);
    EXPECT_EQ(TSLINKGetAngleData(18), 3725);
    EXPECT_EQ(TSLINKGetDistData(12), 23.5);
    EXPECT_EQ(TSLINKGetDistData(13), 1013.26);
    // With the first argument false the zeros passed are not taken as a reading: item 17 returns
    // to its missing mark.
    m().OnStatus(false, 0, 0, 4, 0, 0);
    EXPECT_EQ(TSLINKGetAngleData(17), 1296000);
}

TEST_F(Values, InstrumentInformationRecordBytes) {
    unsigned char out[108];
    // A pattern other than zero shows any byte the call leaves unwritten.
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(TSLINKGetInstInfo(out), out);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 108), std::vector<unsigned char>(108, 0));

    // The model name is longer than its field and is cut to 16 characters, keeping room for the
    // terminator: 17 UTF-16 units are 34 bytes, where the next text starts. The third text ends at
    // 68 + 34 = 102, and two bytes of padding put the number at 104.
    SetInstInfo("QRN-SIM 1 LONG MODEL NAME", "2.10.4", 1234567, 3);
    TSLINKGetInstInfo(out);
    // "QRN-SIM 1 LONG M" (16) at 0, "2.10.4" at 34, "1234567" at 68, 3 at 104.
    const std::vector<uint8_t> expect = tslink_test::hex("51 00 52 00 4E 00 2D 00 53 00 49 00 4D 00 20 00 31 "
                                                         "00 20 00 4C 00 4F 00 4E 00 47 00 20 00 4D 00 00 00 "
                                                         "32 00 2E 00 31 00 30 00 2E 00 34 00 00 00 00 00 00 "
                                                         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                                         "31 00 32 00 33 00 34 00 35 00 36 00 37 00 00 00 00 "
                                                         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                                         "00 00 03 00 00 00");
    EXPECT_EQ(std::vector<uint8_t>(out, out + 108), expect);
}

} // namespace
} // namespace tscore_test
