// The connection batch over the real service and a work record built in the store, writing to
// a list that stands for the work record's connection points (and can refuse a write).

#include "programs/xsecobs/connect_batch.h"

#include "outside/xsecserv/tests/work_builder.h"
#include "libs/pointstore/pointstore.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace olza::xsecobs {
namespace {

using records::XsecConnPoint;
using namespace xsecserv::testing;

// Stands in for the store behind the batch and lets a test make a chosen write, or the deletion,
// fail.
struct ListWriter : ConnPointWriter {
    std::vector<XsecConnPoint> points;
    // Index whose write is refused; -1 matches no index, so nothing is refused by default.
    int refuseAt = -1;
    // An index inside the list overwrites, the index just past the end appends, and a larger one
    // is refused because it would leave a gap.
    bool Write(int index, const XsecConnPoint& p) override {
        if (index == refuseAt || index > static_cast<int>(points.size()))
            return false;
        if (index == static_cast<int>(points.size()))
            points.push_back(p);
        else
            points[static_cast<size_t>(index)] = p;
        return true;
    }
    bool refuseDelete = false;
    bool DeleteFrom(int index) override {
        // Deleting from the end or beyond succeeds even with refuseDelete set, as there is nothing
        // to remove.
        if (refuseDelete && index < static_cast<int>(points.size()))
            return false;
        if (index < static_cast<int>(points.size()))
            points.resize(static_cast<size_t>(index));
        return true;
    }
    std::vector<double> Cross() const {
        std::vector<double> out;
        for (const XsecConnPoint& p : points)
            out.push_back(p.crossDistance);
        return out;
    }
};

// Seven older points, all at 99 m.
ListWriter Earlier(int n = 7) {
    ListWriter w;
    for (int i = 0; i < n; ++i) {
        XsecConnPoint p;
        p.crossDistance = 99.0;
        w.points.push_back(p);
    }
    return w;
}

class XsecConnectBatchTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_EQ(JDbInit(), 0);
        m_built.emplace();
        WorkBuilder& m_work = *m_built;
        // 3 main (CL and two observed) and 2 auxiliary.
        ASSERT_TRUE(m_work.Add(Known(u"CL", 0, 0.0, 10.0, 10.0)));
        ASSERT_TRUE(m_work.Add(Instrument(kXsecTsDirect, u"CL", 1.5)));
        // The sight is level and both heights are 1.5, so the whole distance counts across: 90
        // degrees gives 5.0, and 270 degrees gives -5.0.
        ASSERT_TRUE(m_work.Add(Ts(1, 1.5, 90.0, 90.0, 5.0)));
        ASSERT_TRUE(m_work.Add(Auxiliary(Ts(1, 1.5, 90.0, 90.0, 2.0))));
        ASSERT_TRUE(m_work.Add(Ts(0, 1.5, 270.0, 90.0, 5.0)));
        ASSERT_TRUE(m_work.Add(Auxiliary(Ts(0, 1.5, 270.0, 90.0, 3.0))));
    }
    // Counts the steps that leave the batch running; the step that ends it is not counted.
    static int Run(ConnectBatch& b) {
        int steps = 0;
        while (b.Step() == ConnectBatch::State::Running)
            ++steps;
        return steps;
    }
    int Work() const { return m_built->number(); }
    // Optional so that the work record is built in SetUp, after JDbInit has opened the store.
    std::optional<WorkBuilder> m_built;
};

TEST_F(XsecConnectBatchTest, NewPointsReplaceTheOlderListInDeliveredOrder) {
    ListWriter w = Earlier();
    ConnectBatch b(Work(), w);
    EXPECT_EQ(Run(b), 7); // compute, 3 main, the end of the main section, 2 auxiliary; the 8th ends it
    EXPECT_EQ(b.state(), ConnectBatch::State::Done);
    // Each section is ordered by cross distance, main before auxiliary. Five new points replace
    // seven, so the last two older ones must also go.
    EXPECT_EQ(w.Cross(), (std::vector<double>{-5.0, 0.0, 5.0, -3.0, 2.0}));
    EXPECT_EQ(w.points[3].section, 1);
}

TEST_F(XsecConnectBatchTest, StoppedAfterTwoPointsLeavesNone) {
    ListWriter w = Earlier();
    ConnectBatch b(Work(), w);
    b.Step(); // compute
    b.Step();
    b.Step();
    // Three steps give two points, because the first step computes and writes none.
    ASSERT_EQ(b.written(), 2);
    EXPECT_EQ(b.Stop(), ConnectBatch::State::NotDone);
    EXPECT_TRUE(w.points.empty());
    EXPECT_EQ(b.Step(), ConnectBatch::State::NotDone); // a late tick does nothing
    EXPECT_TRUE(w.points.empty());
}

// Unlike a stop halfway, a failed computation comes before any write, so the seven stored points
// remain.
TEST_F(XsecConnectBatchTest, NoComputationIsNotDoneAndKeepsTheStoredPoints) {
    ListWriter w = Earlier();
    ConnectBatch b(Work() + 1, w); // no such work record
    EXPECT_EQ(b.Step(), ConnectBatch::State::NotDone);
    EXPECT_EQ(w.points.size(), 7u);
}

TEST_F(XsecConnectBatchTest, ARefusedWriteKeepsOnlyTheNewPointsBeforeIt) {
    ListWriter w = Earlier();
    // Index 3 is the first auxiliary point. The three main points are already written, and the
    // four older points from there on are removed.
    w.refuseAt = 3;
    ConnectBatch b(Work(), w);
    Run(b);
    EXPECT_EQ(b.state(), ConnectBatch::State::NotDone);
    EXPECT_EQ(w.Cross(), (std::vector<double>{-5.0, 0.0, 5.0})); // no older point after them
}

TEST_F(XsecConnectBatchTest, OlderPointsTheStoreWillNotDeleteMakeItNotDone) {
    ListWriter w = Earlier();
    w.refuseDelete = true;
    ConnectBatch b(Work(), w);
    Run(b);
    EXPECT_EQ(b.state(), ConnectBatch::State::NotDone);
    // All five new points overwrite the first five older ones; the two left at 99 show why the
    // result cannot count as done.
    EXPECT_EQ(w.Cross(), (std::vector<double>{-5.0, 0.0, 5.0, -3.0, 2.0, 99.0, 99.0}));
}

} // namespace
} // namespace olza::xsecobs
