// The settings record on disk, the settings by code, the atmospheric formula and the model table.

#include "libs/tslinkT/tests/cnf_default_bytes.h"
#include "libs/tslinkT/tests/core/core_fixture.h"
#include "protocols/tswire/testing/test_bytes.h"

#include "libs/tslink/tslink.h"

#include <cmath>
#include <string>

namespace tscore_test {
namespace {

using tslink_test::hex;

class Settings : public CoreTest {
protected:
    std::filesystem::path cfg() const { return root() / "Disk" / "olzadata" / "tslink.cfg"; }
    // Keeps zero bytes, so a whole binary record can be compared with what read_host returns.
    static std::string text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }
};

TEST_F(Settings, DefaultsSaveAsTheDocumentedBytes) {
    std::filesystem::create_directories(cfg().parent_path());
    ASSERT_TRUE(CnfSave());
    EXPECT_EQ(read_host(cfg()), text(hex(tslink_test::k_default_cnf)));
}

TEST_F(Settings, LoadReadsOverTheDefaultsAndClearsPpmAndFace2Light) {
    // A short file replaces only its own bytes.
    std::vector<uint8_t> first(100, 0x11);
    write_host(cfg(), text(first));
    CnfLoad();
    std::vector<uint8_t> expect = hex(tslink_test::k_default_cnf);
    // The 100 bytes end before the deviation limit at offset 120, so that keeps its default here;
    // the ppm at 24 to 31 lies inside them and is cleared all the same.
    for (size_t i = 0; i < 100; ++i)
        expect[i] = 0x11;
    for (size_t i = 24; i < 32; ++i)
        expect[i] = 0; // the ppm
    // Saving again is how the test sees the loaded record byte by byte.
    ASSERT_TRUE(CnfSave());
    EXPECT_EQ(read_host(cfg()), text(expect));

    // A whole file of 0x22 keeps everything but the ppm, the face-2 light and its deviation
    // limit (6.4e-145 m, below the least the screen takes).
    write_host(cfg(), std::string(256, '\x22'));
    CnfLoad();
    expect.assign(256, 0x22);
    for (size_t i = 24; i < 32; ++i)
        expect[i] = 0;
    // The face-2 light takes four bytes at offset 168, and they load as 0 whatever the file holds.
    for (size_t i = 168; i < 172; ++i)
        expect[i] = 0;
    const std::vector<uint8_t> limit = hex("FA 7E 6A BC 74 93 68 3F"); // 0.003
    std::copy(limit.begin(), limit.end(), expect.begin() + 120);
    ASSERT_TRUE(CnfSave());
    EXPECT_EQ(read_host(cfg()), text(expect));
}

// The deviation limit goes to the instrument at every connect: one outside what its screen
// takes (1 to 999 mm) loads as the default, 3 mm.
TEST_F(Settings, DeviationLimitOutsideItsRangeLoadsAsTheDefault) {
    struct Case {
        const char* bytes; // the double at offset 120
        double loaded;
    } cases[] = {
        {"00 00 00 00 00 00 F8 7F", 0.003}, // NaN
        {"00 00 00 00 00 00 F0 7F", 0.003}, // infinity
        {"00 00 00 00 00 4C DD 40", 0.003}, // 30,000 m
        {"00 00 00 00 00 00 00 00", 0.003}, // 0
        {"FA 7E 6A BC 74 93 68 BF", 0.003}, // -3 mm
        {"00 00 00 00 00 00 F0 3F", 0.003}, // 1 m
        {"FC A9 F1 D2 4D 62 50 3F", 0.001}, // 1 mm
        {"2B 87 16 D9 CE F7 EF 3F", 0.999}, // 999 mm
        {"7B 14 AE 47 E1 7A 84 3F", 0.01},  // 10 mm
    };
    // Each file is the default record with only the eight bytes at offset 120 replaced, so a wrong
    // result can come from the limit alone. Both ends of the range, 0.001 and 0.999, must load
    // unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::vector<uint8_t> file = hex(tslink_test::k_default_cnf);
        const std::vector<uint8_t> limit = hex(c.bytes);
        std::copy(limit.begin(), limit.end(), file.begin() + 120);
        write_host(cfg(), text(file));
        CnfLoad();
        EXPECT_EQ(CnfSnapshot().np_deviation_limit, c.loaded);
    }
}

TEST_F(Settings, MissingFileKeepsTheDefaults) {
    // The 33.0 makes the reset visible: factor 0 must read 20.0 again, and a load that finds no
    // file must leave it there.
    CnfUpdate([](TsCnfRecord& r) { r.temperature = 33.0; });
    CnfResetToDefaults();
    CnfLoad();
    EXPECT_EQ(TSLINKGetCnfFactor(0), 20.0);
    EXPECT_EQ(TSLINKGetCnfMode(92), 3);
}

TEST_F(Settings, ModeCodesReadAndWriteTheirFields) {
    // The rows run in order on one record and depend on each other. A refused set reads back what
    // an earlier row stored, as {11, 3} still reads 2, and {94, 0} is refused because the row
    // before it set code 93 to 21.
    struct Case {
        int code;
        int value;
        int result; // of the set
        int read;   // by the get afterwards
    } cases[] = {
        {0, 0, 0, 0},      {3, 2, 0, 2},     {10, 1, 0, 1},  {11, 2, 0, 2}, {11, 3, -1, 2},
        {11, -1, -1, 2},   {20, 4, 0, 4},    {90, 1, 0, 1},  {91, 1, 0, 1}, {92, 1000, 0, 1000},
        {92, 0, -1, 1000}, {93, 21, 0, 21},  {94, 0, -1, 0}, {94, 5, 0, 5}, {95, 7, 0, 7},
        {96, 9, 0, 9},     {101, 77, 0, 77}, {1, 1, -1, 0},  {2, 1, -1, 0}, {4, 1, -1, 0},
        {102, 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " value " << c.value);
        EXPECT_EQ(TSLINKSetCnfMode(c.code, c.value), c.result);
        EXPECT_EQ(TSLINKGetCnfMode(c.code), c.read);
    }
    EXPECT_EQ(TSLINKGetCnfFactor(6), 0.0);
}

TEST_F(Settings, TargetIdZeroIsRefusedOnlyForTargetKinds20To22) {
    for (int kind : {0, 1, 19, 20, 21, 22, 23}) {
        SCOPED_TRACE(kind);
        TSLINKSetCnfMode(93, kind);
        // Stores a 3 first, so that a refused 0 still reads 3 and an accepted one reads 0. The
        // kinds 19 and 23 check both edges of the refused range.
        TSLINKSetCnfMode(94, 3);
        const bool refused = kind >= 20 && kind <= 22;
        EXPECT_EQ(TSLINKSetCnfMode(94, 0), refused ? -1 : 0);
        EXPECT_EQ(TSLINKGetCnfMode(94), refused ? 3 : 0);
    }
}

TEST_F(Settings, TrackingTimeQueuesItsCommandOnlyWithAnInstrument) {
    open_library();
    // Without an instrument the value is still accepted; only the command is left out.
    EXPECT_EQ(TSLINKSetCnfMode(92, 2), 0);
    EXPECT_TRUE(host.commands.empty());
    connect(3);
    EXPECT_EQ(TSLINKSetCnfMode(92, 1), 0);
    EXPECT_EQ(host.commands, std::vector<int>{37});
    EXPECT_EQ(TSLINKSetCnfMode(92, 0), -1);
    // The refused 0 queued nothing, so command 37 from the set before it is still the only one.
    EXPECT_EQ(host.commands.size(), 1u);

    // A changed blink speed restarts the light; the same one does not.
    TSLINKSetCnfMode(20, 3);
    TSLINKSetCnfMode(20, 3);
    EXPECT_EQ(host.guide_notices, 1);
    TSLINKSetCnfFactor(20, 0.03);
    TSLINKSetCnfFactor(21, -0.01);
    // One notice for each of the two factors just set.
    EXPECT_EQ(host.reflector_notices, 2);
    EXPECT_EQ(TSLINKGetCnfFactor(20), 0.03);
    EXPECT_EQ(TSLINKGetCnfFactor(21), -0.01);
}

TEST_F(Settings, FactorCodes) {
    EXPECT_EQ(TSLINKSetCnfFactor(2, 75.0), 0);
    EXPECT_EQ(TSLINKGetCnfFactor(2), 75.0);
    EXPECT_EQ(TSLINKSetCnfFactor(3, 12.5), 0);
    EXPECT_EQ(TSLINKGetCnfFactor(3), 12.5);
    // Code 120 keeps a whole number and cuts the fraction off: 5.9 reads back as 5.0, not 6.0.
    EXPECT_EQ(TSLINKSetCnfFactor(120, 5.9), 0);
    EXPECT_EQ(TSLINKGetCnfFactor(120), 5.0);
    // 1e12 does not fit an int, and converting such a double directly is undefined in C++, so the
    // value has to be limited to 2147483647 first.
    EXPECT_EQ(TSLINKSetCnfFactor(121, 1e12), 0); // kept inside an int
    EXPECT_EQ(TSLINKGetCnfFactor(121), 2147483647.0);
    for (int code : {4, 5, 6, 22, 112})
        EXPECT_EQ(TSLINKSetCnfFactor(code, 1.0), -1) << code;
    // Code 4 can be read although setting it is refused.
    EXPECT_EQ(TSLINKGetCnfFactor(4), 1.0);
}

TEST_F(Settings, SearchWindowWidths) {
    EXPECT_EQ(TSLINKGetCnfFactor(110), 30.0);
    EXPECT_EQ(TSLINKGetCnfFactor(111), 10.0);
    EXPECT_EQ(TSLINKSetCnfFactor(110, 30.0), 0);
    TsCnfRecord r = CnfSnapshot();
    EXPECT_EQ(r.search_h_start, 0);
    EXPECT_EQ(r.search_h_end, 108000);
    // The factor is written as degrees, then minutes: 10.3 means 10 degrees 30 minutes, which is
    // 10 * 3600 + 30 * 60 = 37800 seconds, not 10.3 * 3600 = 37080. The centre 54000 stays, so the
    // window becomes 35100 to 72900.
    EXPECT_EQ(TSLINKSetCnfFactor(110, 10.3), 0);
    r = CnfSnapshot();
    EXPECT_EQ(r.search_h_end - r.search_h_start, 37800);
    EXPECT_EQ((r.search_h_start + r.search_h_end) / 2, 54000);
    EXPECT_EQ(TSLINKGetCnfFactor(110), 10.3);
    // Across north: the window 1290000 .. 6000 keeps its centre 0.
    EXPECT_EQ(ResizeSpan({1290000, 6000}, 3600).start, 1294200);
    // Half of 3600 on each side of 0 gives 1800 here, and -1800 wraps at the full circle of
    // 1296000 to 1294200.
    EXPECT_EQ(ResizeSpan({1290000, 6000}, 3600).end, 1800);
    // The width of 108000 is kept, 54000 on each side of 1000: the start is -53000, which wraps to
    // 1243000, and the end is 55000.
    EXPECT_EQ(RecenterSpan({0, 108000}, 1000).start, 1243000);
    EXPECT_EQ(RecenterSpan({0, 108000}, 1000).end, 55000);
}

TEST_F(Settings, AtmosphericCorrectionNeedsAModelWithTheFormula) {
    EXPECT_EQ(TSLINKSetCnfFactor(0, 25.0), 0);
    EXPECT_EQ(TSLINKGetCnfFactor(0), 25.0);
    EXPECT_EQ(TSLINKGetCnfFactor(3), 0.0);
    // With no instrument connected there is no correction, whatever the weather values.
    EXPECT_EQ(TSLINKCalcPPM(20.0, 1013.25), 0.0);

    open_library();
    connect(3); // the simulator's model: pair 1, formula on
    const double e = 0.6 * 6.1078 * std::exp(17.269 * 15 / 252.3);
    // For 15 degrees and 1013.25 this comes to about -4.86, and the library answers in tenths, so
    // -4.9 is expected.
    const double exact = 273.13 - 79.17 * 1013.25 / 288.15 + 11.27 * e / 288.15;
    EXPECT_EQ(TSLINKCalcPPM(15.0, 1013.25), std::round(exact * 10) / 10);
    TSLINKSetCnfFactor(0, 15.0);
    TSLINKSetCnfFactor(1, 1013.25);
    // Factor 3 follows from the stored temperature and pressure once the model has the formula.
    EXPECT_EQ(TSLINKGetCnfFactor(3), TSLINKCalcPPM(15.0, 1013.25));

    connect(99); // not in the table: pair 3 with the formula off
    EXPECT_EQ(TSLINKCalcPPM(15.0, 1013.25), 0.0);
}

TEST_F(Settings, ModelTableText) {
    // Covers a comment line, leading blanks, a tab between the numbers and a comment after them.
    // Pair 5 gives model 8 the same result as model 3, which is not listed: 273.61 with the
    // formula off.
    const char table[] = "# comment\n12 2\n  7\t1   # seven\n8 5\n";
    struct Case {
        int code;
        double a;
        bool formula;
    } cases[] = {{12, 278.27, true}, {7, 273.13, true}, {8, 273.61, false}, {3, 273.61, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const TsModelCoefficients m = ModelCoefficients(table, c.code);
        EXPECT_EQ(m.a, c.a);
        EXPECT_EQ(m.formula, c.formula);
    }
    EXPECT_TRUE(ModelCoefficients(3).formula); // the library's own table
}

} // namespace
} // namespace tscore_test
