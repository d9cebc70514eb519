// The standard send over the block protocol against a computer that answers as the protocol
// wants: the exchange of an empty list, records as they travel, five refusals of a point ending
// the points phase with the end frames still sent, points numbered beyond 16 bits left out, a
// refused version frame and a cancel.

#include "utilities/filexfer/block_send.h"

#include "platform/kernel/clock.h"
#include "utilities/filexfer/tests/scripted_port.h"
#include "utilities/filexfer/tests/store_fixture.h"

#include <map>

namespace olza::filexfer {
namespace {

Wire Text(int kind) {
    return *TextFrame(kind);
}

// The record of a point as the store pads its name to 16 characters, cut to 10 bytes.
Wire SentRecord(int type, int number, std::string name, double x, double y, double z) {
    name.resize(10, ' ');
    const auto r = RecordFrame({type, number, name, x, y, z});
    return Wire(r->begin(), r->end());
}

class BlockSend : public StoreTest {
protected:
    // Ticks the run, answering each frame it sends: ACK to the texts (then ENQ after the data
    // class and the start frame), the planned answers to each record (ACK unless planned) with
    // ENQ after an ACK. Records seen are kept.
    StepResult Run(BlockSendRun& run) {
        StepResult r = StepResult::kMore;
        size_t read = 0;
        BlockBuffer seen;
        for (int guard = 0; guard < 10000 && r == StepResult::kMore; ++guard) {
            ShownLines shown;
            r = run.Step(&shown);
            if (!shown.point.empty())
                lines.push_back(shown.point + shown.what);
            for (; read < port.sent.size(); ++read)
                seen.Append(port.sent[read]);
            int kind = 0;
            BlockPoint p;
            while (ParseBlockFrame(seen, &kind, &p) == kFrameTaken) {
                if (kind == 'V' || kind == 'E')
                    port.Put({answerToTexts});
                else if (kind == 'M' || kind == 'A')
                    port.Put({answerToTexts, kEnq});
                else if (kind == 29 || kind == 37) {
                    records.push_back(p);
                    auto& plan = answers[p.number];
                    const uint8_t a = plan.empty() ? kAck : plan.front();
                    if (!plan.empty())
                        plan.erase(plan.begin());
                    port.Put(a == kAck ? Wire{kAck, kEnq} : Wire{a});
                }
            }
        }
        return r;
    }
    ScriptedPort port;
    uint8_t answerToTexts = kAck;
    std::map<int, Wire> answers;
    std::vector<BlockPoint> records;
    std::vector<std::u16string> lines;
};

TEST_F(BlockSend, AnEmptyListGoesAsTheProtocolsFramesAlone) {
    Point(1, u"NOXY");
    BlockSendRun run(false, port);
    EXPECT_EQ(Run(run), StepResult::kDone);
    EXPECT_EQ(port.sent, Joined({Text('V'), Text('M'), Text('A'), Text('E'), {kEtb}}));
}

TEST_F(BlockSend, PointsTravelAsRecordsInStoreOrder) {
    Point(300, u"P1", 100.0, 200.0, 5.0);
    Point(2, u"ZED", 1.00005, 2.0, 3.00004);
    Point(3, u"NOXY");
    BlockSendRun run(true, port);
    EXPECT_EQ(Run(run), StepResult::kDone);
    ASSERT_EQ(records.size(), 2u);
    // The records' bytes are checked by hand with the frames; here what goes in them.
    EXPECT_EQ(port.sent, Joined({Text('V'),
                                 Text('M'),
                                 Text('A'),
                                 SentRecord(kRecordXYZ, 300, "P1", 100.0, 200.0, 5.0),
                                 SentRecord(kRecordXYZ, 2, "ZED", 1.0001, 2.0, 3.0),
                                 Text('E'),
                                 {kEtb}}));
    EXPECT_EQ(lines.front(), u"  300:P1              を送信中です.....");
    EXPECT_EQ(run.percent(), 100);
}

// A list written before the store kept one record per number still goes out whole, record by
// record.
TEST_F(BlockSend, AListWithANumberHeldTwiceStillGoes) {
    Point(2, u"K2", 10.0, 20.0, 1.0);
    Point(3, u"K2", 10.0, 20.0, 1.0);
    NumberTwice(1, 2);
    BlockSendRun run(true, port);
    EXPECT_EQ(Run(run), StepResult::kDone);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].number, 2);
    EXPECT_EQ(records[1].number, 2);
}

TEST_F(BlockSend, AnswersToAPoint) {
    struct Case {
        const char* what;
        Wire answers; // to point 1, before an ACK
        StepResult result;
        size_t records;
    } cases[] = {
        {"four refusals, then taken: the run goes on", Wire(4, kNak), StepResult::kDone, 6},
        {"the fifth refusal ends the points phase", Wire(5, kNak), StepResult::kFailed, 5},
        {"an unexpected answer ends the points phase", Wire{kEnq}, StepResult::kFailed, 1},
    };
    Point(1, u"A", 1, 2);
    Point(2, u"B", 3, 4);
    for (const Case& c : cases) {
        port = {};
        records.clear();
        answers = {{1, c.answers}};
        BlockSendRun run(false, port);
        EXPECT_EQ(Run(run), c.result) << c.what;
        EXPECT_EQ(records.size(), c.records) << c.what;
        EXPECT_EQ(run.allSent(), c.result == StepResult::kDone) << c.what;
        const Wire tail = Joined({Text('E'), {kEtb}});
        EXPECT_TRUE(std::equal(tail.rbegin(), tail.rend(), port.sent.rbegin()))
            << c.what << ": the end frames go";
    }
}

TEST_F(BlockSend, NumbersBeyondSixteenBitsAreLeftOutNeverRenumbered) {
    Point(70000, u"FAR", 1, 2);
    Point(4464, u"NEAR", 3, 4); // 70000 - 65536: where the far point would land
    Point(65535, u"TOP", 5, 6);
    BlockSendRun run(false, port);
    EXPECT_EQ(Run(run), StepResult::kFailed);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].number, 4464);
    EXPECT_EQ(records[0].name, "NEAR      ");
    EXPECT_EQ(records[1].number, 65535);
    EXPECT_FALSE(run.allSent());
}

TEST_F(BlockSend, RangesGoNumberByNumberPassingMissingOnes) {
    for (int n : {5, 7, 8, 20})
        Point(n, u"R", n, n);
    Point(6, u"NOXY");
    BlockSendRun run(false, port, {{5, 8}, {20, 20}});
    EXPECT_EQ(Run(run), StepResult::kDone);
    std::vector<int> numbers;
    for (const BlockPoint& p : records)
        numbers.push_back(p.number);
    EXPECT_EQ(numbers, (std::vector<int>{5, 7, 8, 20}));
}

// A computer that stops answering: the run waits out the stated silence, not for ever, and says
// why it ended; an answer inside the silence keeps it going.
TEST_F(BlockSend, AComputerThatFallsSilentEndsTheRunAfterTheSilence) {
    Point(1, u"A", 1, 2);
    BlockSendRun run(false, port);
    ShownLines shown;
    EXPECT_EQ(run.Step(&shown), StepResult::kMore); // the version frame
    clock_advance(kPeerSilenceMs - 1);
    EXPECT_EQ(run.Step(&shown), StepResult::kMore);
    port.Put({kAck});
    EXPECT_EQ(run.Step(&shown), StepResult::kMore); // heard: the wait starts again
    EXPECT_EQ(run.Step(&shown), StepResult::kMore); // the data class frame
    clock_advance(kPeerSilenceMs - 1);
    EXPECT_EQ(run.Step(&shown), StepResult::kMore);
    EXPECT_FALSE(run.silent());
    clock_advance(1);
    EXPECT_EQ(run.Step(&shown), StepResult::kFailed);
    EXPECT_TRUE(run.silent());
}

TEST_F(BlockSend, ARefusedVersionFrameEndsTheRun) {
    answerToTexts = kNak;
    BlockSendRun run(false, port);
    EXPECT_EQ(Run(run), StepResult::kFailed);
    EXPECT_EQ(port.sent, Text('V'));
}

TEST_F(BlockSend, CancellingSendsEtbAndTheNextStepEnds) {
    Point(1, u"A", 1, 2);
    BlockSendRun run(false, port);
    ShownLines shown;
    EXPECT_EQ(run.Step(&shown), StepResult::kMore);
    run.Cancel();
    // Cancelled again by the screen's close before that step (the program ending): ETB goes once.
    run.Cancel();
    EXPECT_EQ(port.sent, Joined({Text('V'), {kEtb}}));
    EXPECT_EQ(run.Step(&shown), StepResult::kFailed);
}

} // namespace
} // namespace olza::filexfer
