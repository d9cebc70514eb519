/*
 * Checks how stored preferences become the settings the link engine runs on. The tests write
 * preference keys through the setters, call LoadLinkSettings for a window mode and compare the
 * fields that come back. All modes read one store, so a mode's result depends on which keys it
 * picks and on what was written before the load. The line code translations are checked apart, as
 * the loaded radio and NMEA lines show the same values.
 */
#include "libs/gnsslink/link/link_settings.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

namespace olza::gnss {
namespace {

class LinkSettingsTest : public testkit::DeviceTest {
protected:
    // The base SetUp goes first, then the data folder is made, then the preferences are
    // initialised. A failed ASSERT here keeps the test body from running on an uninitialised
    // store.
    void SetUp() override {
        DeviceTest::SetUp();
        std::filesystem::create_directories(root() / "Disk" / "olzadata");
        ASSERT_EQ(JKJknInit(), 0);
        SetGpsPortJkn(2, u"", 0); // the 9-pin cable, never asked for
    }
};

TEST_F(LinkSettingsTest, LineCodesTranslate) {
    // Codes outside the table, above it (8) or below it (-1), fall back to 9600 and are not
    // refused.
    const struct {
        int code;
        int32_t baud;
    } bauds[] = {{0, 1200}, {3, 9600}, {5, 38400}, {7, 115200}, {8, 9600}, {-1, 9600}};
    for (auto [code, baud] : bauds)
        EXPECT_EQ(BaudFromCode(code), baud) << code;
    // The stored order runs opposite to the line's parity code: 0, 1, 2 become 2, 1, 0. A value
    // passed through untranslated would swap even and none.
    EXPECT_EQ(ParityFromSetting(0), 2); // even
    EXPECT_EQ(ParityFromSetting(1), 1);
    EXPECT_EQ(ParityFromSetting(2), 0);
    EXPECT_EQ(StopFromSetting(0), 0);
    // Stop setting 1 becomes code 2, and 5 becomes code 1, so the setting cannot be copied across
    // either.
    EXPECT_EQ(StopFromSetting(1), 2);
    EXPECT_EQ(StopFromSetting(5), 1);
}

// The keys are written once and then read under five modes. The antenna types and heights differ
// between base, rover and DGPS keys, so a mode that reads another's key fails on the value.
// Heights are stored in thousandths: 1500 loads as 1.5, 1250 as 1.25.
TEST_F(LinkSettingsTest, EachWindowModeReadsItsOwnKeys) {
    SetIntJkn(u"RovAntenaType", 97);
    SetIntJkn(u"RovAntenaHigt", 1500);
    SetIntJkn(u"BasAntenaType", 12);
    SetIntJkn(u"BasAntenaHigt", 2000);
    SetIntJkn(u"DgpsAntnaHigh", 1250);
    SetIntJkn(u"InitGyokaku", 20);
    SetIntJkn(u"InitPdop", 6);
    SetIntJkn(u"InitEisei", 7);
    SetIntJkn(u"InitAge", 30);
    SetRadioJkn(1, 2, 5, 1, 1); // the RTK rover's radio: port 2, 38400 odd, CTS
    // Both tracking bits show up in the RTK rover's flags alone; the VRS rover's row has only its
    // network and caster bits.
    SetGpsTrack(1, 3);
    SetGpsFormat(0, 2);
    SetGpsFormat(1, 3);
    SetGpsRadio(1, 3); // the VRS rover takes its corrections from the caster
    SetNMEAJkn(1, 3, 9, 1, 0, 1, 0);
    SetNMEACnt(0);
    // With this protocol the DGPS rover's row expects protocol 1 and mode character 'b'; the other
    // modes keep 0 and '0'.
    SetDgpsProtcal(1);
    const struct {
        int mode;
        int requested, protocol, port_number;
        uint16_t antenna;
        float height;
        bool notify;
        uint8_t flags, format;
        char mode_char;
    } cases[] = {
        {kBaseWindow, 1, 0, 2, 12, 2.0f, true, 0, kRtcm23, '0'},
        {kLinkWindow, 0, 0, 2, 12, 2.0f, true, 0, kCmrPlus, '0'},
        {kRtkRover, 0, 0, 2, 97, 1.5f, false, kL2cTracking | kGlonassTracking, kRtcm30, '0'},
        {kVrsRover, 0, 0, 2, 97, 1.5f, false, kNetworkInput | kCasterInput, kCmrPlus, '0'},
        {kDgpsRover, 0, 1, 2, 0, 1.25f, false, 0, kCmrPlus, 'b'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        LinkSettings s = LoadLinkSettings(c.mode);
        const CollectorSettings& e = s.engine;
        // The port is the one set in SetUp and is the same for every mode, as are the mask and the
        // limits below.
        EXPECT_EQ(s.port_number, c.port_number);
        EXPECT_EQ(e.requested_mode, c.requested);
        EXPECT_EQ(e.packets.protocol_kind, c.protocol);
        EXPECT_EQ(e.packets.antenna_type, c.antenna);
        EXPECT_FLOAT_EQ(e.packets.antenna_height, c.height);
        EXPECT_EQ(e.notify_positions, c.notify);
        EXPECT_EQ(e.packets.correction_flags, c.flags);
        EXPECT_EQ(e.packets.correction_format, c.format);
        EXPECT_EQ(e.packets.mode_char, c.mode_char);
        EXPECT_EQ(e.packets.elevation_mask, 20);
        EXPECT_EQ(e.limits.dop_limit, 6);
        EXPECT_EQ(e.limits.min_satellites, 7);
        EXPECT_EQ(e.limits.age_limit, 30u);
    }
    // The RTK rover's radio and NMEA output: speed code 9 runs at 9600, parity 0 is even, and an
    // output without a sentence sends GGA (1) at rate 5.
    LinkSettings rover = LoadLinkSettings(kRtkRover);
    EXPECT_EQ(rover.engine.packets.radio_port, 2);
    EXPECT_EQ(rover.engine.packets.radio.baud, 38400);
    EXPECT_EQ(rover.engine.packets.radio.parity, 1);
    EXPECT_EQ(rover.engine.packets.radio.cts, 1);
    EXPECT_TRUE(rover.engine.packets.nmea_output);
    EXPECT_EQ(rover.engine.packets.nmea.baud, 9600);
    EXPECT_EQ(rover.engine.packets.nmea.parity, 2);
    // Stop code 2 is what StopFromSetting gives for a stored 1, so the NMEA line goes through the
    // same translations as the radio line.
    EXPECT_EQ(rover.engine.packets.nmea.stop_bits, 2);
    EXPECT_EQ(rover.engine.packets.nmea_sentences, (std::vector<std::pair<int, int>>{{1, 5}}));
    // The link-only window has no radio; a ZBEX DGPS rover runs its correction line at 9600 8N1.
    EXPECT_EQ(LoadLinkSettings(kLinkWindow).engine.packets.radio.baud, 0);
    const LineSetting zbex = LoadLinkSettings(kDgpsRover).engine.packets.radio;
    EXPECT_EQ(zbex.baud, 9600);
    EXPECT_EQ(zbex.parity, 0);
    EXPECT_EQ(zbex.data_bits, 8);
    EXPECT_FALSE(LoadLinkSettings(kDgpsRover).engine.packets.nmea_output);
}

// Input 0 alone asks for a virtual point; inputs 1 and 2 switch the format to RTCM 2.3, and input
// 3 goes back to CMR+ without the point.
TEST_F(LinkSettingsTest, DgpsRadioInputDecidesTheVirtualPointAndFormat) {
    SetDgpsProtcal(0);
    SetIntJkn(u"DgpsTandoku", 1);
    SetIntJkn(u"DgpsFixMode", 1);
    const struct {
        int input;
        int vrs_kind;
        uint8_t format;
    } cases[] = {{0, 1, kCmrPlus}, {1, 0, kRtcm23}, {2, 0, kRtcm23}, {3, 0, kCmrPlus}};
    for (auto [input, vrs_kind, format] : cases) {
        // Each round writes the radio keys again before loading, so no case depends on the one
        // before it. The protocol, set to 0 above the loop, stays as it is.
        SetDgpsRadioJkn(1, 3, 2, 0, input);
        LinkSettings s = LoadLinkSettings(kDgpsRover);
        EXPECT_EQ(s.engine.vrs_point_kind, vrs_kind) << input;
        EXPECT_EQ(s.engine.packets.correction_format, format) << input;
        // These do not follow the radio input: they hold at 2 through all four cases.
        EXPECT_EQ(s.engine.positioning_kind, 2);
        EXPECT_EQ(s.engine.packets.fix_dimension, 2);
        EXPECT_EQ(s.engine.packets.radio.baud, 9600);
    }
}

} // namespace
} // namespace olza::gnss
