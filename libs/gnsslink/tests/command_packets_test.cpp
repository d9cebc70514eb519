/*
 * Pins the exact bytes that numbered command steps send to the receiver. The packet tests take a
 * context from modern_receiver(), change the fields under test, pass it with a step number to
 * BuildCommandPacket and compare outcome, type and data, where the data leaves out the surrounding
 * frame. The expected bytes are literals, so a change of layout has to be made here too. The last
 * tests cover the model and baud lookups and the Zbex payload builders, which return bare byte
 * vectors.
 */
#include "libs/gnsslink/protocol/command_packets.h"
#include "platform/testkit/hex_bytes.h"

#include <gtest/gtest.h>

namespace olza::gnss {
namespace {

using testkit::hex;

// The base context passes the port checks: radio port 3 is below the port count 4 and differs from
// collector port 1. Each test changes its own copy.
PacketContext modern_receiver() {
    PacketContext c;
    c.model = M10;
    c.collector_port = 1;
    c.port_count = 4;
    c.radio_port = 3;
    c.radio.baud = 38400;
    return c;
}

TEST(CommandPackets, PortSetUpFor38400) {
    PacketContext c = modern_receiver();
    PacketBuild b = BuildCommandPacket(99, c);
    ASSERT_EQ(b.outcome, PacketOutcome::send);
    EXPECT_EQ(b.type, 0x48);
    // The baud rate follows the port number in bytes 1 to 4, high byte first: 38400 is 0x9600, so
    // 00 00 96 00.
    EXPECT_EQ(b.data, hex("03 00 00 96 00 08 00 01 00 00"));
}

TEST(CommandPackets, CollectorPortRowByModel) {
    struct Case {
        ModelCode model;
        int32_t current_baud;
        int32_t row;
    } cases[] = {{M06, 9600, 0},  {M17, 9600, 0}, {M01, 9600, 3}, {M03, 38400, 2},
                 {M04, 38400, 1}, {M02, 9600, 1}, {M05, 38400, 0}};
    // The row is expected by number, while baud and parity come from kLineTable itself. This
    // catches a wrong choice of row or a packet that disagrees with its row, but not a changed
    // value in the table.
    for (const Case& k : cases) {
        PacketContext c = modern_receiver();
        c.model = k.model;
        c.current_baud = k.current_baud;
        PacketBuild b = BuildCommandPacket(19, c);
        EXPECT_EQ(b.line_row, k.row) << k.model;
        const LineRow& row = kLineTable[k.row];
        ASSERT_GE(b.data.size(), 8u);
        EXPECT_EQ(b.data[0], 1);
        EXPECT_EQ((b.data[1] << 24) | (b.data[2] << 16) | (b.data[3] << 8) | b.data[4], row.baud);
        EXPECT_EQ(b.data[6], row.parity);
        // The oldest model takes the short form.
        EXPECT_EQ(b.data.size(), k.model == M01 ? 8u : 10u);
    }
}

TEST(CommandPackets, BaseRecordBytes) {
    PacketContext c = modern_receiver();
    c.base_height = 1.0;
    PacketBuild b = BuildCommandPacket(197, c);
    ASSERT_EQ(b.type, 0x42);
    // 2 leading bytes, 8 of name, 50 of text, 1 more byte, two coordinates of 8 and a height of 8
    // make 85.
    ASSERT_EQ(b.data.size(), 85u);
    std::vector<uint8_t> want = hex("01 1D");
    for (char ch : std::string("base    "))
        want.push_back(static_cast<uint8_t>(ch));
    // The text block is padded with spaces, not zeros, and its parts sit at the fixed offsets 0,
    // 22, 39 and 42.
    std::vector<uint8_t> text(50, 0x20);
    text[0] = 0x40;
    text[1] = 'A', text[2] = 'b', text[3] = 'a', text[4] = 's', text[5] = 'e';
    text[22] = 'B';
    text[39] = 'D', text[40] = 'A', text[41] = 'N';
    text[42] = 0x40;
    want.insert(want.end(), text.begin(), text.end());
    want.push_back(1);
    want.insert(want.end(), 16, 0); // latitude and longitude 0.0
    std::vector<uint8_t> one = hex("3F F0 00 00 00 00 00 00");
    want.insert(want.end(), one.begin(), one.end());
    EXPECT_EQ(b.data, want);
    EXPECT_EQ(BuildCommandPacket(199, c).data[1], 31);
}

TEST(CommandPackets, AntennaTypeAbove255TakesLongForm) {
    PacketContext c = modern_receiver();
    c.antenna_type = 300;
    c.antenna_height = 1.5f;
    c.correction_format = kRtcm30;
    PacketBuild b = BuildCommandPacket(203, c);
    ASSERT_EQ(b.type, 0x52);
    // 300 does not fit one byte, so the packet ends with 00 00 01 2C (0x012C = 300) and has 22
    // bytes, four more than for type 12 below. 3F C0 00 00 is the height 1.5 as a float.
    EXPECT_EQ(b.data, hex("00 03 1D 01 3F C0 00 00 00 00 00 00 00 00 00 00 FF 00 00 00 01 2C"));
    c.antenna_type = 12;
    EXPECT_EQ(BuildCommandPacket(203, c).data.size(), 18u);
}

TEST(CommandPackets, NmeaSentencesSixBytesEach) {
    PacketContext c = modern_receiver();
    c.nmea_output = true;
    c.nmea_port = 2;
    c.nmea_sentences = {{1, 1}, {4, 2}, {11, 14}};
    PacketBuild b = BuildCommandPacket(140, c);
    ASSERT_EQ(b.type, 0x64);
    // Seven leading bytes, then 07 04 and four more bytes for each of the three sentences: 7 + 3 *
    // 6 = 25.
    EXPECT_EQ(b.data, hex("00 00 00 03 00 01 00  07 04 06 01 0D 00  07 04 0C 01 01 00  07 04 06 01 03 00"));
    EXPECT_EQ(b.data.size(), 25u);
    c.nmea_output = false;
    EXPECT_EQ(BuildCommandPacket(140, c).outcome, PacketOutcome::nothing);
}

TEST(CommandPackets, PortChecksRefuse) {
    PacketContext c = modern_receiver();
    c.nmea_output = true;
    c.nmea_port = c.collector_port;
    PacketBuild b = BuildCommandPacket(136, c);
    EXPECT_EQ(b.outcome, PacketOutcome::port_refused);
    EXPECT_EQ(b.message, kNmeaPortMessage);

    c = modern_receiver();
    c.radio_port = 4; // not below the number of ports
    EXPECT_EQ(BuildCommandPacket(99, c).outcome, PacketOutcome::port_refused);
    // With network input the same port 4 is no longer refused; the step simply has nothing to
    // send.
    c.correction_flags = kNetworkInput;
    EXPECT_EQ(BuildCommandPacket(99, c).outcome, PacketOutcome::nothing);
    c = modern_receiver();
    c.model = M02; // old models are not checked
    // Port 1 is also the collector's port, yet the packet still goes out for this model.
    c.radio_port = 1;
    EXPECT_EQ(BuildCommandPacket(99, c).outcome, PacketOutcome::send);
}

TEST(CommandPackets, FlowControlByModelAndPort) {
    PacketContext c = modern_receiver();
    c.radio.cts = 1;
    c.radio_port = 2;
    EXPECT_EQ(BuildCommandPacket(201, c).data[8], 3);
    EXPECT_EQ(BuildCommandPacket(99, c).data[8], 0); // only step 201 asks for it
    c.model = M05;
    c.radio_port = 3;
    EXPECT_EQ(BuildCommandPacket(201, c).data[8], 0);
}

TEST(CommandPackets, SignalSelection) {
    PacketContext c = modern_receiver();
    c.signal_class = 2;
    c.options_byte = 0x80;
    c.ext_flags1 = 1u << 21;
    c.ext_flags2 = 1;
    c.correction_flags = kL2cTracking | kGlonassTracking;
    EXPECT_EQ(BuildCommandPacket(81, c).data, hex("9E 03 00"));
    // The options and extension flags stay set, so the difference comes from the correction flags
    // alone: the first byte loses 0x90 (9E to 0E) and the second loses 03.
    c.correction_flags = 0;
    EXPECT_EQ(BuildCommandPacket(81, c).data, hex("0E 00 00"));
    c.signal_class = 1;
    EXPECT_EQ(BuildCommandPacket(81, c).data, hex("02 00 00"));
}

TEST(CommandPackets, SmallPackets) {
    PacketContext c = modern_receiver();
    c.options_byte = 0x80;
    c.elevation_mask = 15;
    c.fix_dimension = 3;
    EXPECT_EQ(BuildCommandPacket(71, c).data, hex("01"));
    EXPECT_EQ(BuildCommandPacket(69, c).data, hex("12 04"));
    EXPECT_EQ(BuildCommandPacket(120, c).data, hex("01 03"));
    EXPECT_EQ(BuildCommandPacket(83, c).data, hex("00 0A 0F 03 30 FF 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_EQ(BuildCommandPacket(113, c).data, hex("03 01 17 00 01 00"));
    EXPECT_EQ(BuildCommandPacket(15, c).data, hex("01"));
    EXPECT_EQ(BuildCommandPacket(125, c).data, hex("01 03"));
    // Only the model changes, and the step that was just sent is now not served, an outcome
    // distinct from nothing and port_refused.
    c.model = M03;
    EXPECT_EQ(BuildCommandPacket(125, c).outcome, PacketOutcome::not_served);
    EXPECT_EQ(BuildCommandPacket(2, c).outcome, PacketOutcome::not_served);
}

TEST(ReceiverModel, CodesAndBauds) {
    EXPECT_EQ(ModelCodeFromByte(3), M01);
    EXPECT_EQ(ModelCodeFromByte(19), M01);
    EXPECT_EQ(ModelCodeFromByte(0x72), M11);
    EXPECT_EQ(ModelCodeFromByte('G'), M16);
    EXPECT_EQ(ModelCodeFromByte('E'), M06);
    EXPECT_EQ(ModelCodeFromByte(0), M06);
    EXPECT_LT(M01, M17);
    EXPECT_EQ(BaudFromCode(5), 38400);
    EXPECT_EQ(BaudFromCode(7), 115200);
    EXPECT_EQ(BaudFromCode(8), 9600);
    EXPECT_EQ(BaudFromCode(-1), 9600);
}

} // namespace
} // namespace olza::gnss

#include "libs/gnsslink/protocol/zbex_commands.h"

namespace olza::gnss {
namespace {

TEST(ZbexCommands, SumsOfTheSetUpPayloads) {
    // 0x89: 89 00 01, 2400.0 (45 16 00 00) at 17, the sum 0x89 + 1 + 0x45 + 0x16 = 0x00E5 at 27.
    std::vector<uint8_t> want(29, 0);
    want[0] = 0x89, want[2] = 0x01, want[17] = 0x45, want[18] = 0x16, want[27] = 0x00, want[28] = 0xE5;
    EXPECT_EQ(ZbexSubCommand89(0), want);
    // Argument 2 puts 4 where argument 0 puts 1, and the sum at the end grows by the same 3: 0xE5
    // becomes 0xE8.
    EXPECT_EQ(ZbexSubCommand89(2)[2], 4);
    EXPECT_EQ(ZbexSubCommand89(2)[28], 0xE8);

    // Port configuration of the correction port from a reported configuration of all 0x01 bytes.
    std::vector<uint8_t> reported(157, 0x01);
    LineSetting line;
    line.baud = 9600;
    line.parity = 1;
    line.data_bits = 8;
    line.stop_bits = 0;
    std::vector<uint8_t> p = ZbexPortConfiguration(38, reported, line);
    ASSERT_EQ(p.size(), 131u);
    EXPECT_EQ(p[0], 0x7C);
    EXPECT_EQ(p[41], 4);
    // Byte 42 has no check of its own; its value 3 enters through the sums below.
    EXPECT_EQ(p[43], 7);
    EXPECT_EQ(p[44], 7);
    EXPECT_EQ(p[45], 1);
    EXPECT_EQ(p[46], 3);
    EXPECT_EQ(p[47], 0);
    // Bytes 1..126: 119 ones plus 4 + 3 + 7 + 7 + 1 + 3 + 0 = 144 → negated 0xFF70.
    EXPECT_EQ(p[127], 0xFF);
    EXPECT_EQ(p[128], 0x70);
    // Sum of 0..128: 0x7C + 144 + 0xFF + 0x70 = 0x027B.
    EXPECT_EQ(p[129], 0x02);
    EXPECT_EQ(p[130], 0x7B);
    // With 30 in place of 38, byte 41 keeps the reported 01 and byte 50 changes instead.
    std::vector<uint8_t> p30 = ZbexPortConfiguration(30, reported, line);
    EXPECT_EQ(p30[49], 1);
    EXPECT_EQ(p30[50], 2);
    EXPECT_EQ(p30[41], 1);

    EXPECT_EQ(ZbexFixDimension(2), std::vector<uint8_t>{3});
    EXPECT_EQ(ZbexFixDimension(3), std::vector<uint8_t>{4});
    std::vector<uint8_t> op = ZbexOperatingParameters(0);
    // After five zero bytes come three big-endian floats: BF 80 00 00 is -1.0 and 41 40 00 00 is
    // 12.0.
    EXPECT_EQ(op, hex("00 00 00 00 00 BF 80 00 00 41 40 00 00 BF 80 00 00"));
    EXPECT_EQ(BaudCode(4800), 6);
    EXPECT_EQ(BaudCode(57600), 6);
    EXPECT_EQ(BaudCode(38400), 9);
}

} // namespace
} // namespace olza::gnss
