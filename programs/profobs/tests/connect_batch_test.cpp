// The line-connection batch over a work record of the real store with the real service: the
// results stored, the surplus trimmed, a stop and a refused write never leaving a mix.

#include "programs/profobs/connect_batch.h"
#include "programs/profobs/tests/store_fixture.h"

namespace olza::profobs {
namespace {

using namespace records;

class ConnectBatchTest : public ProfStoreTest {
protected:
    // BM1 (10.000), a total-station TP: axis 10 + 1.5 = 11.5; each point 1.6 below it (9.900).
    void SetUp() override {
        ProfStoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(NewWithTp());
        ASSERT_EQ(ProfWriteRecord(c, 1, Obs(kProfStation, u"No.0", 0.0)), 0);
        ASSERT_EQ(ProfWriteRecord(c, 2, Obs(kProfStation, u"No.1", 20.0)), 0);
        ASSERT_EQ(ProfWriteRecord(c, 3, Obs(kProfChange, u"CP", 27.5)), 0);
        ASSERT_EQ(ProfWriteRecord(c, 4, Obs(kProfPole, u"P", 2.0)), 0); // no result of its own
    }
    // Runs the batch to its end; the number of steps taken.
    int RunToEnd(ProfConnectBatch::State* end) {
        ProfConnectBatch batch(c);
        int steps = 0;
        ProfConnectBatch::State s;
        while ((s = batch.Step()) == ProfConnectBatch::State::Running && steps < 10000)
            ++steps;
        *end = s;
        return steps;
    }
    void StoreOld(int n) {
        for (int i = 0; i < n; ++i) {
            ProfConnPoint p;
            ProfPutText(p.name, u"OLD");
            p.added = 1000.0 + i;
            ASSERT_EQ(ProfPutConnPoint(c, i, p), 0);
        }
    }
    std::vector<std::u16string> StoredNames() {
        std::vector<std::u16string> out;
        for (int i = 0; i < static_cast<int>(c.results.size()); ++i) {
            ProfConnPoint p;
            EXPECT_EQ(ProfGetConnPoint(c, i, &p), 0);
            out.push_back(ProfText(p.name));
        }
        return out;
    }
};

TEST_F(ConnectBatchTest, BothPassesThenOneResultAStep) {
    StoreOld(5);
    ProfConnectBatch::State end;
    const int steps = RunToEnd(&end);
    EXPECT_EQ(end, ProfConnectBatch::State::Done);
    // Outbound: open, 5 records (the TP's loaded with its first), next TP, close; return: open,
    // close; field book; results; three results stored; the end.
    EXPECT_EQ(steps, 8 + 2 + 1 + 1 + 3);
    EXPECT_EQ(c.run, kReturn) << "the walk leaves the return run current";
    ASSERT_EQ(StoredNames(), (std::vector<std::u16string>{u"No.0", u"No.1", u"CP"})) << "the surplus deleted";
    struct Want {
        double added;
        uint8_t kind;
    } want[] = {{0.0, 0}, {20.0, 0}, {27.5, 1}};
    for (int i = 0; i < 3; ++i) {
        ProfConnPoint p;
        ASSERT_EQ(ProfGetConnPoint(c, i, &p), 0);
        EXPECT_DOUBLE_EQ(p.added, want[i].added);
        EXPECT_NEAR(p.ground, 9.9, 1e-9);
        EXPECT_NEAR(p.pileHeight, 9.9, 1e-9);
        EXPECT_EQ(p.kind, want[i].kind);
    }
    // Loaded again, the store holds the same three.
    ProfObsContext again;
    ProfLoadWork(again, 302, u"縦断観測", c.workNo);
    EXPECT_EQ(again.results.size(), 3u);

    // Fewer before: the new results are appended.
    ProfTrimConnPoints(c, 0);
    ASSERT_EQ(c.results.size(), 1u);
    RunToEnd(&end);
    EXPECT_EQ(StoredNames(), (std::vector<std::u16string>{u"No.0", u"No.1", u"CP"}));
}

TEST_F(ConnectBatchTest, AStopKeepsNoMixOfNewAndOld) {
    StoreOld(5);
    {
        // Stopped while collecting: the stored results are untouched.
        ProfConnectBatch batch(c);
        batch.Step();
        batch.Stop();
    }
    EXPECT_EQ(StoredNames().size(), 5u);
    {
        // Stopped after the first new result: only it remains.
        ProfConnectBatch batch(c);
        while (batch.Phase() < 3)
            batch.Step();
        ASSERT_EQ(batch.Step(), ProfConnectBatch::State::Running);
        batch.Stop();
    }
    EXPECT_EQ(StoredNames(), (std::vector<std::u16string>{u"No.0"}));
}

TEST_F(ConnectBatchTest, ARefusedWriteStopsWithTheWriteError) {
    StoreOld(5);
    ProfConnectBatch batch(c);
    while (batch.Phase() < 3)
        batch.Step();
    ASSERT_EQ(batch.Step(), ProfConnectBatch::State::Running);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    EXPECT_EQ(batch.Step(), ProfConnectBatch::State::Failed);
    file_ops::reset();
    EXPECT_EQ(writeErrors, 1);
    // The second old result (never rewritten) and those after it are gone.
    EXPECT_EQ(StoredNames(), (std::vector<std::u16string>{u"No.0"}));
}

} // namespace
} // namespace olza::profobs
