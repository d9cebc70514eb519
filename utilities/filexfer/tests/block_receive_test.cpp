// The standard receive over the block protocol against a scripted computer: the exchange of a
// whole list, a record with a wrong checksum refused and its resend taken, the fifth refusal and a
// bad version frame ending the run, and a port that sends more than the buffer holds.

#include "utilities/filexfer/block_receive.h"

#include "platform/kernel/clock.h"
#include "utilities/filexfer/tests/scripted_port.h"
#include "utilities/filexfer/tests/store_fixture.h"

#include <limits>

namespace olza::filexfer {
namespace {

Wire Record(int type, int number, const std::string& name, double x, double y, double z) {
    const auto r = RecordFrame({type, number, name, x, y, z});
    return Wire(r->begin(), r->end());
}

class BlockReceive : public StoreTest {
protected:
    // Ticks until the run has sent `count` bytes in all or ends; the last result.
    StepResult Until(BlockReceiveRun& run, size_t count) {
        StepResult r = StepResult::kMore;
        for (int guard = 0; guard < 1000 && r == StepResult::kMore && port.sent.size() < count; ++guard)
            r = run.Step(&state);
        return r;
    }
    // Ticks until the run ends.
    StepResult End(BlockReceiveRun& run) { return Until(run, SIZE_MAX); }
    // The version and data class exchange up to the first ENQ.
    void Open(BlockReceiveRun& run) {
        port.Put(*TextFrame('V'));
        ASSERT_EQ(Until(run, 1), StepResult::kMore);
        port.Put(*TextFrame('Z'));
        ASSERT_EQ(Until(run, 3), StepResult::kMore);
        ASSERT_EQ(port.sent, (Wire{kAck, kAck, kEnq}));
        port.sent.clear();
    }
    ScriptedPort port;
    std::u16string state;
};

TEST_F(BlockReceive, AWholeListIsStoredAndEveryFrameAnswered) {
    Point(300, u"OLD", 1, 1, 9);
    BlockReceiveRun run(true, port);
    EXPECT_EQ(run.Step(&state), StepResult::kMore);
    EXPECT_EQ(state, u"ﾊﾞｰｼﾞｮﾝﾃﾞｰﾀ受信中");
    port.Put({kEnq}); // passed over before the version
    port.Put(*TextFrame('V'));
    ASSERT_EQ(Until(run, 1), StepResult::kMore);
    EXPECT_EQ(state, u"応答ｺｰﾄﾞ送信中");
    EXPECT_EQ(run.Step(&state), StepResult::kMore);
    EXPECT_EQ(state, u"区分ﾃﾞｰﾀ受信中");
    port.Put(*TextFrame('M'));
    ASSERT_EQ(Until(run, 3), StepResult::kMore);
    EXPECT_EQ(state, u"座標ﾃﾞｰﾀ受信中(1)");
    const Wire script[] = {*TextFrame('A'), Record(29, 300, "P1        ", 100.0, 200.0, 0.0),
                           Record(38, 7, "Q", 1.00004, 2.00005, 30.0),
                           Record(37, 65535, "", -5.0, -6.0, -7.0), *TextFrame('E')};
    for (const Wire& frame : script) {
        port.Put(frame);
        ASSERT_EQ(Until(run, port.sent.size() + 2), StepResult::kMore);
    }
    EXPECT_EQ(state, u"座標ﾃﾞｰﾀ受信中(4)");
    port.Put({kEtb});
    EXPECT_EQ(End(run), StepResult::kDone);
    EXPECT_EQ(port.sent,
              (Wire{kAck, kAck, kEnq, kAck, kEnq, kAck, kEnq, kAck, kEnq, kAck, kEnq, kAck, kEnq}));
    // Each frame's answer and the poll for the next go in one write: the computer wakes once.
    ASSERT_EQ(port.writes.size(), 8u);
    for (size_t i = 3; i < port.writes.size(); ++i)
        EXPECT_EQ(port.writes[i], (Wire{kAck, kEnq})) << i;
    EXPECT_EQ(run.stored(), 3);
    EXPECT_EQ(NameAt(300), u"P1");
    double x = 0, y = 0, z = 0;
    JZaGetXY(JZaSearchNo(300), &x, &y);
    JZaGetZ(JZaSearchNo(300), &z);
    EXPECT_EQ(std::pair(x, y), std::pair(100.0, 200.0));
    EXPECT_EQ(z, 9.0) << "a type 29 record leaves the Z";
    JZaGetXY(JZaSearchNo(7), &x, &y);
    JZaGetZ(JZaSearchNo(7), &z);
    EXPECT_EQ(std::pair(x, y), std::pair(1.0, 2.0001));
    EXPECT_EQ(z, 30.0);
    EXPECT_GE(JZaSearchNo(65535), 0);
}

// A computer that never starts, or stops between points: the run ends after the stated silence
// and says why, instead of waiting until the surveyor cancels.
TEST_F(BlockReceive, AComputerThatFallsSilentEndsTheRunAfterTheSilence) {
    {
        BlockReceiveRun never(false, port);
        EXPECT_EQ(never.Step(&state), StepResult::kMore);
        clock_advance(kPeerSilenceMs);
        EXPECT_EQ(never.Step(&state), StepResult::kFailed);
        EXPECT_TRUE(never.silent());
    }
    port = {};
    BlockReceiveRun run(false, port);
    ASSERT_NO_FATAL_FAILURE(Open(run));
    port.Put(Record(29, 1, "P1", 1.0, 2.0, 0.0));
    ASSERT_EQ(Until(run, 2), StepResult::kMore);
    clock_advance(kPeerSilenceMs - 1);
    EXPECT_EQ(run.Step(&state), StepResult::kMore);
    clock_advance(1);
    EXPECT_EQ(run.Step(&state), StepResult::kFailed);
    EXPECT_TRUE(run.silent());
    EXPECT_EQ(run.stored(), 1);
}

TEST_F(BlockReceive, InTwoDimensionsNoZIsStored) {
    BlockReceiveRun run(false, port);
    Open(run);
    port.Put(Record(37, 4, "D", 1.0, 2.0, 3.0));
    ASSERT_EQ(Until(run, 2), StepResult::kMore);
    ASSERT_GE(JZaSearchNo(4), 0);
    EXPECT_EQ(JZaHasZ(JZaSearchNo(4)), -1) << "no Z in 2D";
}

TEST_F(BlockReceive, AWrongChecksumIsRefusedRemovedAndTheResendTaken) {
    BlockReceiveRun run(false, port);
    Open(run);
    Wire bad = Record(29, 1, "A", 1.0, 2.0, 0.0);
    bad[41] ^= 0x01;
    port.Put(bad);
    ASSERT_EQ(Until(run, 1), StepResult::kMore);
    EXPECT_EQ(port.sent, Wire{kNak});
    port.Put(Record(29, 1, "A", 1.0, 2.0, 0.0));
    ASSERT_EQ(Until(run, 3), StepResult::kMore);
    EXPECT_EQ(port.sent, (Wire{kNak, kAck, kEnq}));
    EXPECT_EQ(NameAt(1), u"A");
}

TEST_F(BlockReceive, TheFifthRefusalOfOneFrameEndsTheRun) {
    BlockReceiveRun run(false, port);
    Open(run);
    Wire bad = Record(29, 1, "A", 1.0, 2.0, 0.0);
    bad[20] ^= 0x01;
    for (int i = 0; i < 4; ++i) {
        port.Put(bad);
        ASSERT_EQ(Until(run, static_cast<size_t>(i + 1)), StepResult::kMore) << i;
    }
    port.Put(bad);
    EXPECT_EQ(End(run), StepResult::kFailed);
    EXPECT_EQ(port.sent, Wire(5, kNak));
    EXPECT_LT(JZaSearchNo(1), 0);
}

TEST_F(BlockReceive, ARecordWhoseCoordinatesAreNoNumbersEndsTheRunAndStoresNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        Wire record;
    } cases[] = {
        {"X not a number", Record(29, 1, "A", nan, 2.0, 0.0)},
        {"Y infinite", Record(30, 1, "A", 1.0, -inf, 0.0)},
        {"a carried Z not a number", Record(37, 1, "A", 1.0, 2.0, nan)},
    };
    for (const Case& c : cases) {
        ScriptedPort p;
        BlockReceiveRun run(true, p);
        p.Put(Joined({*TextFrame('V'), *TextFrame('Z'), Record(29, 2, "B", 5.0, 6.0, 0.0), c.record}));
        StepResult r = StepResult::kMore;
        for (int guard = 0; guard < 100 && r == StepResult::kMore; ++guard)
            r = run.Step(&state);
        EXPECT_EQ(r, StepResult::kFailed) << c.what;
        EXPECT_EQ(run.stored(), 1) << c.what;
        EXPECT_LT(JZaSearchNo(1), 0) << c.what;
        EXPECT_EQ(NameAt(2), u"B") << c.what;
    }
}

TEST_F(BlockReceive, FrameErrorsBeforeThePointsEndTheRun) {
    struct Case {
        const char* what;
        bool afterVersion;
        Wire frame;
        Wire answers;
    } cases[] = {
        {"a wrong version text", false, {kSoh, 'V', 'E', 'R', '2', kEtx, 0x3F, kEot}, {kNak, kNak}},
        {"no frame at all", false, {'x'}, {kNak, kNak}},
        {"a wrong data class text", true, {kSoh, 'M', 'A', 'I', 'X', kEtx, 0x50, kEot}, {kAck, kNak}},
    };
    for (const Case& c : cases) {
        ScriptedPort p;
        BlockReceiveRun run(false, p);
        if (c.afterVersion)
            p.Put(*TextFrame('V'));
        p.Put(c.frame);
        StepResult r = StepResult::kMore;
        for (int guard = 0; guard < 100 && r == StepResult::kMore; ++guard)
            r = run.Step(&state);
        EXPECT_EQ(r, StepResult::kFailed) << c.what;
        EXPECT_EQ(p.sent, c.answers) << c.what;
    }
}

TEST_F(BlockReceive, APortSendingMoreThanTheBufferHoldsIsReadAsItEmpties) {
    BlockReceiveRun run(false, port);
    Open(run);
    // Two records arrive at once (86 bytes); the second waits at the port until the first is
    // taken.
    port.Put(Record(29, 1, "A", 1.0, 2.0, 0.0));
    port.Put(Record(29, 2, "B", 3.0, 4.0, 0.0));
    ASSERT_EQ(Until(run, 4), StepResult::kMore);
    EXPECT_EQ(port.sent, (Wire{kAck, kEnq, kAck, kEnq}));
    EXPECT_EQ(NameAt(2), u"B");
    // Junk that fills the buffer is no frame: the run ends.
    port.Put(Wire(200, 'x'));
    EXPECT_EQ(End(run), StepResult::kFailed);
}

} // namespace
} // namespace olza::filexfer
