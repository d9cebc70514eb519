/*
 * Checks the path from a raw position frame to the judgement of a fix. position_frame() builds the
 * bytes, ReadPositionFrame() decodes them, and the fixture's epoch() hands the result to the
 * judge, whose notifications, sounds and status lines land in a recorder. The judge remembers
 * earlier epochs, so the order of epoch() calls within a test matters.
 */
#include "libs/gnsslink/engine/fix_judge.h"
#include "libs/gnsslink/protocol/frames.h"

#include "libs/gnsslink/tests/fake_events.h"

#include <gtest/gtest.h>

#include <bit>

namespace olza::gnss {
namespace {

// The data of a type-49 position frame, field by field as the receiver lays it out.
struct Frame49 {
    std::vector<uint8_t> data;
    void u8(uint32_t v) { data.push_back(static_cast<uint8_t>(v)); }
    // The wider writers are built on u8 and put the high byte first.
    void u16(uint32_t v) { u8(v >> 8), u8(v); }
    void u32(uint32_t v) { u16(v >> 16), u16(v); }
    void f32(float v) { u32(std::bit_cast<uint32_t>(v)); }
    void f64(double v) {
        uint64_t b = std::bit_cast<uint64_t>(v);
        u32(static_cast<uint32_t>(b >> 32)), u32(static_cast<uint32_t>(b));
    }
};

// The data takes 57 bytes plus 2 per satellite, and 32 more with the statistics block. It must
// stay within 255, as BuildStxFrame returns an empty frame above that and the patching at the end
// needs a whole one.
std::vector<uint8_t> position_frame(uint8_t flags4, uint8_t satellites, uint8_t block_flags = 0) {
    Frame49 f;
    f.u8(0x01), f.u8(5), f.u8(0), f.u8(flags4), f.u8(0);                // flag bytes (data 0..4)
    f.f64(35.5), f.f64(139.25), f.f64(40.0);                            // position
    // The time is sent 18 s ahead; the reader is given 18 and returns 3,600,000 ms.
    f.u32(3600 * 1000 + 18000), f.u16(2400);                            // time of week, week
    f.f32(1.5f), f.f32(0.75f), f.f32(1.25f), f.f32(0.02f), f.f32(1.0f); // DOPs, scale, age
    f.u8(satellites), f.u8(block_flags);
    if (block_flags & 0x0A) {
        for (uint32_t i = 0; i < 6; ++i)
            f.u32(100 + i);
        f.u16(7), f.u16(0);
        f.u32(0);
    }
    for (uint8_t i = 0; i < satellites; ++i) {
        // The first two satellites get numbers 60 and 61, the others 3 and up, so six satellites
        // count as 2 GLONASS and 4 GPS.
        f.u8(i < 2 ? 60 + i : 1 + i);
        f.u8(0);
    }
    std::vector<uint8_t> frame = BuildStxFrame(49, f.data);
    frame[1] = 0x00; // status byte: battery fine
    // The sum covers the status byte to the last data byte, leaving out STX, the sum itself and
    // ETX, hence size - 3. It has to be renewed after the status byte is set.
    frame[frame.size() - 2] = FrameChecksum(frame.data() + 1, static_cast<int>(frame.size() - 3));
    return frame;
}

TEST(PositionFrame, FieldsAndSatelliteCounts) {
    PositionFrame p = ReadPositionFrame(position_frame(0x48, 6, 0x0A), 18);
    EXPECT_EQ(p.latitude, 35.5);
    EXPECT_EQ(p.longitude, 139.25);
    EXPECT_EQ(p.height, 40.0);
    EXPECT_EQ(p.time_of_week_ms, 3600u * 1000);
    EXPECT_EQ(p.week, 2400);
    EXPECT_FLOAT_EQ(p.hdop, 0.75f);
    EXPECT_EQ(p.satellites, 6);
    EXPECT_EQ(p.glonass_satellites, 2);
    EXPECT_EQ(p.gps_satellites, 4);
    EXPECT_TRUE(p.statistics_valid());
    EXPECT_EQ(p.statistics[5], 105u);
    EXPECT_EQ(p.statistics_epochs, 7);
    // 0.75 * 0.02 = 0.015; without the 0x80 option the result is three times as large.
    EXPECT_NEAR(Precision(p, p.hdop, 0x80), 0.015, 1e-7);
    EXPECT_NEAR(Precision(p, p.hdop, 0x00), 0.045, 1e-7);
    // A frame cut short reads zeros, not what lies beyond it.
    std::vector<uint8_t> shorter = BuildStxFrame(49, std::vector<uint8_t>(10, 0xFF));
    PositionFrame s = ReadPositionFrame(shorter, 0);
    EXPECT_EQ(s.satellites, 0);
    EXPECT_EQ(s.week, 0);
}

using Events = test::RecordingFixEvents;

class FixJudgeTest : public ::testing::Test {
protected:
    int epoch(uint8_t flags4, uint8_t satellites = 8) {
        m_frame = ReadPositionFrame(position_frame(flags4, satellites), 18);
        FixEpoch e{m_frame, m_rtk};
        e.horizontal_precision = Precision(m_frame, m_frame.hdop, 0x80);
        e.vertical_precision = Precision(m_frame, m_frame.vdop, 0x80);
        // The log holds one epoch at a time, while the judge keeps its state.
        events.log.clear();
        return judge.process(e, events);
    }
    CollectorFixJudge judge{FixLimits{3, 5, 2}};
    Events events;
    PositionFrame m_frame;
    RtkStatus m_rtk;
};

TEST_F(FixJudgeTest, FirstFixThenLossOncePerLoss) {
    // 0x4C gives a float solution and 0x48 a fix. With no fix to lose yet, there is no 302, loss
    // sound or stop.
    EXPECT_EQ(epoch(0x4C), 0);
    EXPECT_EQ(events.log, (std::vector<std::string>{"N11", "B0"}));
    EXPECT_EQ(events.line1, u"初期化中\n");

    EXPECT_EQ(epoch(0x48), 1);
    EXPECT_EQ(events.log, (std::vector<std::string>{"CLOCK", "S483", "N301", "N303", "N12", "B1"}));
    EXPECT_EQ(events.line1, u"PDOP=1.5\nRTK=FIX");
    EXPECT_EQ(events.line2, u"H=0.015m V=0.025m\nRTK=FIX");

    EXPECT_EQ(epoch(0x48), 1);
    EXPECT_EQ(events.log, (std::vector<std::string>{"N303", "N12", "B1"}));

    // The stop and the sound come only on the change from usable to lost; 302 is repeated in the
    // next lost epoch.
    EXPECT_EQ(epoch(0x4C), 0);
    EXPECT_EQ(events.log, (std::vector<std::string>{"STOP", "S482", "N302", "N11", "B0"}));
    EXPECT_EQ(events.line2, u"H=0.0m V=0.0m\nRTK=FLOAT");
    EXPECT_EQ(epoch(0x4C), 0);
    EXPECT_EQ(events.log, (std::vector<std::string>{"N302", "N11", "B0"}));

    // Usable again: 301 and the sound, but the clock only on the very first fix.
    EXPECT_EQ(epoch(0x48), 1);
    EXPECT_EQ(events.log, (std::vector<std::string>{"S483", "N301", "N303", "N12", "B1"}));
}

TEST_F(FixJudgeTest, QualityChecksRefuse) {
    EXPECT_EQ(epoch(0x48, 5), 1); // the minimum passes
    // The flags still report a fix, but 4 satellites are below the limit of 5, so the epoch counts
    // as a loss and the second line gives the reason.
    EXPECT_EQ(epoch(0x48, 4), 0);
    EXPECT_EQ(events.line2, u"H=0.0m V=0.0m\n衛星数が不足");
    EXPECT_EQ(std::count(events.log.begin(), events.log.end(), "N302"), 1);
}

TEST(FixedText, Decimals) {
    // The half is not rounded up to 0.016.
    EXPECT_EQ(FixedText(0.0155, 3), u"0.015");
    EXPECT_EQ(FixedText(3.0, 1), u"3.0");
}

} // namespace
} // namespace olza::gnss
