#include "libs/gnsslink/protocol/frames.h"
#include "libs/gnsslink/protocol/gps_clock.h"
#include "libs/gnsslink/protocol/gps_pos_rec.h"
#include "libs/gnsslink/replies/receiver_texts.h"
#include "libs/gnsslink/replies/satellite_data.h"
#include "platform/testkit/hex_bytes.h"

#include <gtest/gtest.h>

namespace olza::gnss {
namespace {

using testkit::hex;

TEST(SatelliteAnswer, ByteCodedEntries) {
    // Two satellites, flags: signal levels 1 and 2. GPS 5 at azimuth 0x2C + 256 = 300, elevation
    // 0x1E = 30; GLONASS id 60 (slot 9) with channel byte 0xFE.
    std::vector<uint8_t> frame = BuildStxFrame(23, hex("30 32 03  05 2C 9E 28 30  3C FE 10 05 20 24"));
    SatelliteMap map;
    map[99] = SatelliteRecord{};
    ReadSatelliteAnswer(frame, map);
    ASSERT_EQ(map.size(), 2u);
    const SatelliteRecord& gps = map.at(5);
    EXPECT_EQ(gps.system, kGps);
    EXPECT_EQ(gps.azimuth, 300);
    EXPECT_EQ(gps.elevation, 30);
    EXPECT_DOUBLE_EQ(gps.signal[0], 10.0);
    EXPECT_DOUBLE_EQ(gps.signal[1], 12.0);
    const SatelliteRecord& glo = map.at(60);
    EXPECT_EQ(glo.system, kGlonass);
    EXPECT_EQ(glo.number, 9);
    EXPECT_EQ(glo.channel, 0xFE);
    EXPECT_EQ(glo.azimuth, 16);
    EXPECT_EQ(glo.elevation, 5);
}

TEST(SatelliteAnswer, ShortAnswerReadsOnlyWhatCame) {
    // Announces 9 satellites and carries one.
    std::vector<uint8_t> frame = BuildStxFrame(23, hex("30 39 00  21 10 20"));
    SatelliteMap map;
    ReadSatelliteAnswer(frame, map);
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at(0x21).system, kSbas);
    EXPECT_EQ(map.at(0x21).number, 0x21 + 87);
}

TEST(SatelliteUsage, MasksGiveTheTrackedSatellitesAndTheList) {
    // Kind 0; g0 (used) PRN 5; g1 (tracked) PRN 5, 12, 20; g2 (disabled) PRN 20; g4 (L1) PRN 5;
    // g9 PRN 5; r1 (tracked) GLONASS slot 3.
    const std::vector<uint8_t> frame =
        hex("02 00 55 47 00 00"
            " 00000010 00080810 00080000 00000000 00000010 00000000 00000000 00000000 00000000"
            " 0000 0000 00000010 00000000"
            " 000000 000004 000000 000000 000000 000000 000000"
            " 00 03");
    ASSERT_EQ(frame.size(), 77u);
    SatelliteMap map;
    map[5] = SatelliteRecord{5, kGps, 5, 0, 40, 62, {45.0, 38.0, 0, 0}, 0};
    map[12] = SatelliteRecord{12, kGps, 12, 0, 130, 35, {40.0, 0, 0, 0}, 1};
    map[54] = SatelliteRecord{54, kGlonass, 3, -2, 300, 48, {44.0, 0, 0, 0}, 1};
    std::vector<TrackedSatellite> tracked;
    std::vector<SatelliteRecord> list;
    ASSERT_TRUE(ReadSatelliteUsage(frame, map, 0x08, tracked, list));

    ASSERT_EQ(tracked.size(), 4u);
    using F = std::array<uint8_t, 10>;
    EXPECT_EQ(tracked[0].id, 5);
    EXPECT_EQ(tracked[0].flags, (F{1, 1, 0, 0, 1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(tracked[1].flags, (F{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(tracked[2].flags, (F{0, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(tracked[3].id, 54);
    EXPECT_EQ(tracked[3].system, kGlonass);
    EXPECT_EQ(tracked[3].number, 3);
    EXPECT_EQ(tracked[3].channel, -2);

    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].flag, 1); // in use
    // An older receiver's second level moves to the fourth.
    EXPECT_EQ(list[0].signal, (std::array<double, 4>{45.0, 0, 0, 38.0}));
    EXPECT_EQ(list[1].flag, 0);
    EXPECT_EQ(list[1].azimuth, 130);
    // Disabled: a blank row.
    EXPECT_EQ(list[2].id, 20);
    EXPECT_EQ(list[2].azimuth, 0);
    EXPECT_EQ(list[2].flag, 0);
    EXPECT_EQ(list[3].id, 54);
    EXPECT_EQ(list[3].flag, 0);

    // Another kind is ignored.
    std::vector<uint8_t> other = frame;
    other[4] = 3;
    EXPECT_FALSE(ReadSatelliteUsage(other, map, 0x08, tracked, list));
    EXPECT_EQ(list.size(), 4u);
}

TEST(GsvSentences, ElevenSatellitesInThreeSentences) {
    std::vector<SatelliteRecord> list;
    bool complete = false;
    const char* bodies[] = {
        "GPGSV,3,1,11,01,10,100,40,02,20,110,41,03,30,120,42,04,40,130,43",
        "GPGSV,3,2,11,05,50,140,44,06,60,150,45,07,70,160,46,08,80,170,47",
        "GPGSV,3,3,11,09,15,180,30,10,25,190,31,11,35,200,32",
    };
    std::vector<size_t> sizes;
    for (const char* b : bodies) {
        EXPECT_TRUE(ReadGsvSentence(b, list, complete));
        sizes.push_back(list.size());
        EXPECT_EQ(complete, b == bodies[2]);
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{4, 8, 11}));
    EXPECT_EQ(list[10].azimuth, 200);
    EXPECT_EQ(list[10].flag, 1);
    // A sentence cut short is dropped whole.
    complete = false;
    EXPECT_FALSE(ReadGsvSentence("GPGSV,3,3,11,09,15,180,30,10,25,190,31", list, complete));
    EXPECT_EQ(list.size(), 11u);
    EXPECT_FALSE(ReadGsvSentence("GPGGA,1", list, complete));
    // Numbers no receiver sends are refused before any arithmetic on them.
    for (const char* b : {"GPGSV,999999999,999999999,12,01,10,100,40", "GPGSV,100,100,12,01,10,100,40",
                          "GPGSV,2,1,-2147483647,01,10,100,40", "GPGSV,1,1,1000,01,10,100,40"}) {
        SCOPED_TRACE(b);
        EXPECT_FALSE(ReadGsvSentence(b, list, complete));
        EXPECT_EQ(list.size(), 11u);
    }
}

TEST(ReceiverTexts, IdentityAndModemAnswers) {
    std::vector<uint8_t> data(152, ' ');
    std::string serial = "SN123456", model = "RX-9";
    std::copy(serial.begin(), serial.end(), data.begin());
    std::copy(model.begin(), model.end(), data.begin() + 8);
    IdentityTexts t = ReadIdentityAnswer(BuildStxFrame(7, data));
    EXPECT_EQ(t[0], u"SN123456");
    EXPECT_EQ(t[1], u"RX-9");
    EXPECT_EQ(t[12], u"");
    // A short identity answer gives short texts, never bytes past the frame.
    IdentityTexts s = ReadIdentityAnswer(BuildStxFrame(7, hex("41 42")));
    EXPECT_EQ(s[0], u"AB");

    std::u16string answer;
    EXPECT_TRUE(AppendModemText(BuildStxFrame(133, hex("00 00 00 00 4F 4B")), answer));
    EXPECT_EQ(answer, u"OK");
    EXPECT_FALSE(AppendModemText(BuildStxFrame(133, hex("00 00 00")), answer));
    EXPECT_EQ(answer, u"OK");
    std::vector<uint8_t> long_text(4, 0);
    long_text.insert(long_text.end(), 251, 'x');
    for (int i = 0; i < 3; ++i)
        AppendModemText(BuildStxFrame(133, long_text), answer);
    EXPECT_EQ(answer.size(), kMaxModemAnswer);

    char16_t out[4];
    EXPECT_EQ(CopyBounded(u"ABCDEFG", out, 4), 0);
    EXPECT_EQ(std::u16string(out), u"ABC");
    EXPECT_EQ(CopyBounded(u"A", nullptr, 4), -1);
}

TEST(GpsClock, SixtyFourBitsCheckedAndInjected) {
    std::vector<SYSTEMTIME> set;
    SetClockSetter([&](const SYSTEMTIME& t) {
        set.push_back(t);
        return true;
    });
    // Week 2400 (2026-01-04) at 3 s, the frame 1500 ms old: 4 s (integer division).
    GpsFixTime fix{2400, 3000, 1000};
    ASSERT_TRUE(SetClockFromGps(fix, 2500));
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].wYear, 2026);
    EXPECT_EQ(set[0].wMonth, 1);
    EXPECT_EQ(set[0].wDay, 4);
    EXPECT_EQ(set[0].wSecond, 4);
    // Past 2038-01-19 (beyond 32 bits) in 64 bits: week 3050 is 2038-06-20.
    EXPECT_EQ(GpsFixUnixSeconds({3050, 0, 0}, 0), int64_t{3050} * 604800 + 315964800);
    // A receiver without a time yet (week 0), a week roll-over (1024 weeks back) and nonsense.
    EXPECT_FALSE(SetClockFromGps({0, 0, 0}, 0));
    EXPECT_FALSE(SetClockFromGps({2400 - 1024, 0, 0}, 0));
    EXPECT_FALSE(SetClockFromGps({2400, -5, 0}, 0));
    EXPECT_FALSE(SetClockFromGps({2400, 604800000, 0}, 0));
    EXPECT_EQ(set.size(), 1u);
    // The tick counter wraps between arrival and now.
    EXPECT_EQ(GpsFixUnixSeconds({2400, 0, 0xFFFFFC18u}, 1000), GpsToUnixSeconds(2400, 2));
    // A clock that refuses the time is not reported set.
    SetClockSetter([](const SYSTEMTIME&) { return false; });
    EXPECT_FALSE(SetClockFromGps(fix, 2500));
    SetClockSetter(nullptr);
}

} // namespace
} // namespace olza::gnss
