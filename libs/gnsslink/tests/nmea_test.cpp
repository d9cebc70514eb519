/*
 * Checks the NMEA text functions on fixed inputs: framing and checksums, parsing of GGA and GSV,
 * and the sentences built for a reference point and a rover solution. The functions hold no state
 * that the tests rely on, so each case stands alone. Expected sentences are partly built with
 * NmeaSentence itself, which is why its checksum and framing are pinned first.
 */
#include "libs/gnsslink/nmea/nmea_sentence.h"

#include <gtest/gtest.h>

namespace olza::gnss {
namespace {

TEST(Nmea, ChecksumAndSentence) {
    // The checksum is the XOR of the characters between `$` and `*`, so a single 'A' gives its own
    // code, 0x41.
    EXPECT_EQ(NmeaChecksum("A"), 0x41);
    EXPECT_EQ(NmeaSentence("A"), "$A*41\r\n");
    EXPECT_EQ(NmeaSentence("GPGGA,"),
              "$GPGGA,*" + std::string(1, "0123456789ABCDEF"[NmeaChecksum("GPGGA,") >> 4]) +
                  std::string(1, "0123456789ABCDEF"[NmeaChecksum("GPGGA,") & 15]) + "\r\n");
}

TEST(Nmea, CheckedBodyDropsBadSumsAndReadsGnAsGp) {
    EXPECT_EQ(NmeaCheckedBody("$A*41\r\n"), "A");
    EXPECT_EQ(NmeaCheckedBody("$A*41"), "A");
    EXPECT_EQ(NmeaCheckedBody("$A*42"), std::nullopt);
    EXPECT_EQ(NmeaCheckedBody("$A"), std::nullopt);
    EXPECT_EQ(NmeaCheckedBody("$A*4"), std::nullopt);
    // The sum covers the text as sent, with GN, so it has to be checked before the talker is
    // rewritten to GP.
    std::string gn = NmeaSentence("GNGGA,1");
    EXPECT_EQ(NmeaCheckedBody(gn), "GPGGA,1");
}

TEST(Nmea, GgaKeepsHemispheres) {
    auto fix = ParseGga("GPGGA,003956.00,4552.65403,S,17030.00668,W,4,12,0.64,14.2,M,1.8,M,2.5,0000");
    ASSERT_TRUE(fix);
    // The field holds degrees times 100 plus minutes: 4552.65403 is 45 degrees and 52.65403
    // minutes, about 45.87757, negative for S.
    EXPECT_NEAR(fix->latitude, -(45 + 52.65403 / 60), 1e-12);
    EXPECT_NEAR(fix->longitude, -(170 + 30.00668 / 60), 1e-12);
    EXPECT_EQ(fix->quality, 4);
    EXPECT_EQ(fix->satellites, 12);
    EXPECT_DOUBLE_EQ(fix->hdop, 0.64);
    EXPECT_DOUBLE_EQ(fix->height(), 16.0);
    EXPECT_DOUBLE_EQ(fix->correction_age, 2.5);
    EXPECT_EQ(fix->hours, 0);
    EXPECT_EQ(fix->minutes, 39);
    // Empty fields still make a valid GGA, of quality 0; only another sentence type gives no
    // result.
    auto empty = ParseGga("GPGGA,,,,,,,,,,,,,,");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->quality, 0);
    EXPECT_EQ(empty->latitude, 0.0);
    EXPECT_FALSE(ParseGga("GPRMC,1"));
}

TEST(Nmea, GsvCycleOfElevenSatellites) {
    // Four satellites go in a sentence, rounded up and never below one sentence: 11 gives 3, 12
    // gives 3, 0 gives 1.
    EXPECT_EQ(GsvSentenceCount(11), 3);
    EXPECT_EQ(GsvSentenceCount(12), 3);
    EXPECT_EQ(GsvSentenceCount(0), 1);
    // The last of three sentences for 11 satellites holds the remaining 11 - 8 = 3. The empty
    // signal field of satellite 22 reads as 0.
    auto part = ParseGsv("GPGSV,3,3,11,21,45,300,40,22,10,030,,23,05,120,33");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->sentences, 3);
    EXPECT_EQ(part->number, 3);
    EXPECT_EQ(part->in_view, 11);
    ASSERT_EQ(part->satellites.size(), 3u);
    EXPECT_EQ(part->satellites[0].azimuth, 300);
    EXPECT_EQ(part->satellites[1].snr, 0);
    // Sentence number 4 of 3 is refused.
    EXPECT_FALSE(ParseGsv("GPGSV,3,4,11"));
}

TEST(Nmea, AnglesWrittenAsDegreesAndMinutes) {
    // 35.5 degrees is 35 * 100 + 0.5 * 60 = 3530. The sign is dropped here, so it has to be
    // carried by the hemisphere letter; zero counts as east.
    EXPECT_EQ(NmeaAngle(35.5), "3530.000000000");
    EXPECT_EQ(NmeaAngle(139.25), "13915.000000000");
    EXPECT_EQ(NmeaAngle(-35.5), "3530.000000000");
    EXPECT_EQ(NmeaLatitudeLetter(-35.5), 'S');
    EXPECT_EQ(NmeaLongitudeLetter(-0.1), 'W');
    EXPECT_EQ(NmeaLongitudeLetter(0.0), 'E');
}

TEST(Nmea, ReferencePointTexts) {
    EXPECT_EQ(ReferencePointGga(35.5, 139.25, 12.5),
              NmeaSentence("GPGGA,000000.00,3530.000000000,N,13915.000000000,E,1,5,0.0,12.500,M,0.0,M,,"));
    // The VPT and MOV texts end without `*` and a checksum, unlike the GGA.
    EXPECT_EQ(ReferencePointVpt(35.5, 139.25, 12.5),
              "$GPVPT,,3530.000000000,N,13915.000000000,E,,,,12.500000,M,0.00,M,,\r\n");
    EXPECT_EQ(ReferencePointVpt(-35.5, -139.25, 0),
              "$GPVPT,,3530.000000000,S,13915.000000000,W,,,,0.000000,M,0.00,M,,\r\n");
    EXPECT_EQ(ReferencePointMove(), "$GPMOV\r\n");
}

TEST(Nmea, RoverGgaTimeAndQuality) {
    RoverSolution s;
    s.latitude = 35.5;
    s.longitude = 139.25;
    s.height = 40.0;
    s.satellites = 9;
    s.hdop = 0.84;
    // The last millisecond of a day: the fraction is cut, not rounded up to 240000, and one
    // millisecond more wraps to 000000.
    s.time_of_week_ms = 86'399'999;
    s.flags4 = 0x48;
    EXPECT_EQ(RoverGga(s),
              NmeaSentence("GPGGA,235959.00,3530.000000000,N,13915.000000000,E,4,9,0.8,40.000,M,0.0,M,,"));
    s.time_of_week_ms = 86'400'000;
    EXPECT_TRUE(RoverGga(s).starts_with("$GPGGA,000000.00,"));

    // 0x48 with bit 0x04 clear is an RTK fix, and bit 0x80 does not change that (0xC8). With 0x04
    // set, flags1 decides between 2 and 5, and with flags1 at 0, flags2 of 5 gives 1. 0x40 without
    // 0x08 is no fix.
    struct Case {
        uint8_t flags1, flags2, flags4;
        int quality;
    } cases[] = {{0, 0, 0x48, 4}, {1, 0, 0x4C, 2}, {5, 0, 0x4C, 5}, {1, 0, 0x08, 2},
                 {0, 5, 0x4C, 1}, {0, 4, 0x00, 0}, {0, 0, 0xC8, 4}, {0, 0, 0x40, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(RoverGgaQuality(c.flags1, c.flags2, c.flags4), c.quality) << int{c.flags4};
    EXPECT_TRUE(IsRtkFixed(0x48));
    EXPECT_FALSE(IsRtkFixed(0x4C));
}

} // namespace
} // namespace olza::gnss
