// A network rover whose caster stalls inside a correction frame, on the manual clock: a frame whose
// bytes stop part way and come on more than 5 s later (after a stall, a byte a second, or a stall
// then a flood) never reaches the receiver, the status strip says corrections were dropped, and
// the frames after it come through. A frame cut by a short stall is still relayed.
#include "libs/gnsslink/tests/sim/collector_world.h"
#include "protocols/rtcmrelay/testing/rtcm_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace gnsssim::test {
namespace {

// A frame of message `message` (1005 to 1007) with `size` bytes of data.
std::vector<uint8_t> Frame(int message, size_t size = 30) {
    std::vector<uint8_t> payload(size, 0x55);
    payload[0] = static_cast<uint8_t>(message >> 4);
    payload[1] = static_cast<uint8_t>((message & 0x0F) << 4);
    return olza::gnss::test::rtcm3_frame(payload);
}

std::vector<uint8_t> Tail(const std::vector<uint8_t>& bytes, size_t from) {
    return {bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end()};
}

class CasterStallTest : public ::testing::Test {
protected:
    void SetUp() override { olza::clock_set_manual(true); }
    void TearDown() override { olza::clock_reset_for_tests(); }

    // The rover relaying: a frame a second until the receiver has one.
    static void Relaying(CollectorWorld& w, HeldCaster& caster) {
        w.receiver.set_caster(&caster);
        w.start();
        for (int s = 0; s < 60 && w.sim.good_correction_frames() == 0; ++s) {
            caster.held = Frame(1005);
            w.run_for(1000);
        }
        ASSERT_GT(w.sim.good_correction_frames(), 0) << "the rover never relayed";
    }
    // Hands the caster's bytes to the rover and runs until a relay step has taken them.
    static void Sent(CollectorWorld& w, HeldCaster& caster, std::vector<uint8_t> bytes) {
        caster.held = std::move(bytes);
        ASSERT_TRUE(w.run_until([&] { return caster.held.empty(); }, 2000));
    }
    // Whether the receiver was sent the frame, in its packet.
    static bool Relayed(const CollectorWorld& w, const std::vector<uint8_t>& frame) {
        return std::any_of(
            w.port.writes.begin(), w.port.writes.end(), [&](const std::vector<uint8_t>& write) {
                return std::search(write.begin(), write.end(), frame.begin(), frame.end()) != write.end();
            });
    }
    // What the rover has done so far: its writes are forgotten, the strip's lines and the frames
    // the receiver took are counted.
    struct Mark {
        size_t lines;
        int good;
    };
    static Mark From(CollectorWorld& w) {
        w.port.writes.clear();
        return {w.events.first_lines.size(), w.sim.good_correction_frames()};
    }
    // Whether the strip said corrections were dropped since the mark.
    static bool Noticed(const CollectorWorld& w, const Mark& mark) {
        return std::find(w.events.first_lines.begin() + static_cast<std::ptrdiff_t>(mark.lines),
                         w.events.first_lines.end(),
                         u"補正遅延\n転送できない補正データを破棄") != w.events.first_lines.end();
    }
    // Runs until the frame of message 1007 after the stalled one has reached the receiver, and a
    // second on.
    static void NextCame(CollectorWorld& w) {
        ASSERT_TRUE(w.run_until([&] { return w.sim.last_good_message() == 1007; }, 3000));
        w.run_for(1000);
    }
};

TEST_F(CasterStallTest, AFrameCutByAStallAtAnyOffsetIsRelayedOnlyWhenWholeWithinFiveSeconds) {
    CollectorWorld w(CollectorScenario{}, Line{38400, 0, 8, 1}, NetworkRoverSettings());
    HeldCaster caster;
    ASSERT_NO_FATAL_FAILURE(Relaying(w, caster));
    const std::vector<uint8_t> cut = Frame(1006), next = Frame(1007);
    const struct {
        uint32_t stall_ms;
        bool relayed;
    } stalls[] = {{12000, false}, {3000, true}};
    for (const auto& stall : stalls) {
        for (size_t at = 1; at < cut.size(); ++at) {
            SCOPED_TRACE("stall " + std::to_string(stall.stall_ms) + " ms after byte " + std::to_string(at));
            const Mark mark = From(w);
            ASSERT_NO_FATAL_FAILURE(
                Sent(w, caster, {cut.begin(), cut.begin() + static_cast<std::ptrdiff_t>(at)}));
            w.run_for(stall.stall_ms);
            std::vector<uint8_t> rest = Tail(cut, at);
            rest.insert(rest.end(), next.begin(), next.end());
            ASSERT_NO_FATAL_FAILURE(Sent(w, caster, rest));
            ASSERT_NO_FATAL_FAILURE(NextCame(w));
            EXPECT_EQ(Relayed(w, cut), stall.relayed);
            EXPECT_EQ(w.sim.good_correction_frames(), mark.good + (stall.relayed ? 2 : 1));
            EXPECT_EQ(Noticed(w, mark), !stall.relayed) << "the strip's notice of dropped corrections";
        }
    }
    EXPECT_EQ(w.sim.bad_correction_frames(), 0);
    EXPECT_TRUE(w.host.errors.empty());
}

TEST_F(CasterStallTest, AFrameDrippedAByteASecondNeverReachesTheReceiver) {
    CollectorWorld w(CollectorScenario{}, Line{38400, 0, 8, 1}, NetworkRoverSettings());
    HeldCaster caster;
    ASSERT_NO_FATAL_FAILURE(Relaying(w, caster));
    const Mark mark = From(w);
    const std::vector<uint8_t> dripped = Frame(1006), next = Frame(1007);
    for (uint8_t byte : dripped) {
        caster.held.push_back(byte);
        w.run_for(1000);
    }
    ASSERT_NO_FATAL_FAILURE(Sent(w, caster, next));
    ASSERT_NO_FATAL_FAILURE(NextCame(w));
    EXPECT_FALSE(Relayed(w, dripped));
    EXPECT_EQ(w.sim.good_correction_frames(), mark.good + 1);
    EXPECT_TRUE(Noticed(w, mark)) << "the strip never said corrections were dropped";
}

// A frame's first bytes, 12 s of nothing, then its rest in a flood: within what a step relays (the
// stalled frame dropped, the flood's frames relayed), and past it (the oldest dropped by amount).
// Either way the stalled frame never reaches the receiver, the strip says so, and the frame after
// the flood comes through.
TEST_F(CasterStallTest, AStallThenAFloodNeverRelaysTheStalledFrame) {
    const struct {
        size_t flood_bytes;
        bool all_relayed; // every frame of the flood reaches the receiver
    } floods[] = {{3000, true}, {32 * 1024, false}};
    for (const auto& flood : floods) {
        SCOPED_TRACE("a flood of " + std::to_string(flood.flood_bytes) + " bytes");
        CollectorWorld w(CollectorScenario{}, Line{38400, 0, 8, 1}, NetworkRoverSettings());
        HeldCaster caster;
        ASSERT_NO_FATAL_FAILURE(Relaying(w, caster));
        const Mark mark = From(w);
        const std::vector<uint8_t> stalled = Frame(1006, 200);
        ASSERT_NO_FATAL_FAILURE(Sent(w, caster, {stalled.begin(), stalled.begin() + 100}));
        w.run_for(12000);
        std::vector<uint8_t> bytes = Tail(stalled, 100);
        int frames = 0;
        for (const std::vector<uint8_t> frame = Frame(1005); bytes.size() + frame.size() <= flood.flood_bytes;
             ++frames)
            bytes.insert(bytes.end(), frame.begin(), frame.end());
        ASSERT_NO_FATAL_FAILURE(Sent(w, caster, bytes));
        ASSERT_NO_FATAL_FAILURE(Sent(w, caster, Frame(1007)));
        ASSERT_NO_FATAL_FAILURE(NextCame(w));
        EXPECT_FALSE(Relayed(w, stalled));
        EXPECT_TRUE(Noticed(w, mark)) << "the strip never said corrections were dropped";
        if (flood.all_relayed)
            EXPECT_EQ(w.sim.good_correction_frames(), mark.good + frames + 1);
        else
            EXPECT_GT(w.sim.good_correction_frames(), mark.good + 1);
        EXPECT_EQ(w.sim.bad_correction_frames(), 0);
    }
}

} // namespace
} // namespace gnsssim::test
