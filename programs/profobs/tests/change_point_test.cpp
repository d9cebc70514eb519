// The added distance of a total-station change point observed without one: which earlier point
// anchors it, in which direction, and when nothing can.

#include "programs/profobs/observation_walk.h"
#include "programs/profobs/tests/store_fixture.h"

#include "outside/profserv/profserv.h"

#include <set>

namespace olza::profobs {
namespace {

using namespace records;

// A service answering 12.5 for sightings whose first horizontal angle it accepts; the calls made.
struct FakeService {
    static inline std::set<double> accepted;
    static inline std::vector<std::vector<double>> calls;
    static int Calc(double ha1, double va1, double sd1, double ha2, double va2, double sd2, double* dist) {
        calls.push_back({ha1, va1, sd1, ha2, va2, sd2});
        if (!accepted.count(ha1))
            return 1;
        *dist = 12.5;
        return 0;
    }
};

class ChangePointTest : public ProfStoreTest {
protected:
    void SetUp() override {
        ProfStoreTest::SetUp();
        FakeService::accepted = {20.0, 10.0};
        FakeService::calls.clear();
    }
    static ProfObsRecord Sighted(uint8_t type, const std::u16string& name, double added, double ha,
                                 double sd) {
        ProfObsRecord r = Obs(type, name, added);
        r.horizontal = ha;
        r.vertical = 90.0;
        r.slope = sd;
        return r;
    }
    double Added(int position, int s) {
        return ProfChangePointAdded(c, position, 30.0, 90.0, 22.5, s, &FakeService::Calc);
    }
};

TEST_F(ChangePointTest, AfterAStationBothRunsAndTheServiceSeesBothSightings) {
    ASSERT_NO_FATAL_FAILURE(NewWithTp());
    ASSERT_EQ(ProfWriteRecord(c, 1, Sighted(kProfStation, u"No.12", 240.0, 20.0, 10.0)), 0);
    EXPECT_DOUBLE_EQ(Added(2, 1), 252.5);
    EXPECT_DOUBLE_EQ(Added(2, -1), 227.5);
    EXPECT_EQ(FakeService::calls[0], (std::vector<double>{20.0, 90.0, 10.0, 30.0, 90.0, 22.5}));

    // The real service: the same line of sight 10 m and 22.5 m out.
    ASSERT_EQ(ProfWriteRecord(c, 1, Sighted(kProfStation, u"No.12", 240.0, 30.0, 10.0)), 0);
    EXPECT_NEAR(ProfChangePointAdded(c, 2, 30.0, 90.0, 22.5, 1, &Jdn_CalKyori), 252.5, 1e-9);
}

TEST_F(ChangePointTest, WalkSkipsPolesRefusalsAndPointsWithoutAddedDistance) {
    ASSERT_NO_FATAL_FAILURE(NewWithTp());
    ASSERT_EQ(ProfWriteRecord(c, 1, Sighted(kProfStation, u"No.12", 240.0, 20.0, 10.0)), 0);
    ASSERT_EQ(ProfWriteRecord(c, 2, Sighted(kProfChange, u"CP", 260.0, 99.0, 10.0)), 0); // refused
    ASSERT_EQ(ProfWriteRecord(c, 3, Sighted(kProfPole, u"P", 3.0, 20.0, 10.0)), 0);
    ASSERT_EQ(ProfWriteRecord(c, 4, Sighted(kProfChange, u"X", kProfNoValue, 20.0, 10.0)), 0);
    ProfInsertSlot(c, 5);
    EXPECT_DOUBLE_EQ(Added(6, 1), 252.5);
    // Only the refused change point and the station were offered.
    ASSERT_EQ(FakeService::calls.size(), 2u);
    EXPECT_EQ(FakeService::calls[0][0], 99.0);
}

TEST_F(ChangePointTest, TheTpRecordAnchorsOnlyATpPointBacksightWithAnAddedDistance) {
    ASSERT_NO_FATAL_FAILURE(NewWithTp());
    // Right after the backsight of a BM nothing gives an added distance.
    EXPECT_FALSE(ProfHasValue(Added(1, 1)));
    EXPECT_TRUE(FakeService::calls.empty());

    // A TP-point backsight at 100.0 (its horizontal angle 10) does, in both runs.
    ASSERT_EQ(ProfWriteRecord(c, 0, Tp(kProfBackTp, u"T1", 100.0)), 0);
    ASSERT_EQ(ProfWriteRecord(c, 1, Sighted(kProfStation, u"No.5", 100.0, 99.0, 10.0)), 0);
    EXPECT_DOUBLE_EQ(Added(2, 1), 112.5);
    EXPECT_DOUBLE_EQ(Added(2, -1), 87.5);

    // Refused for the TP record too, or the TP record without added distance: no value.
    FakeService::accepted.clear();
    EXPECT_FALSE(ProfHasValue(Added(2, 1)));
    FakeService::accepted = {10.0};
    ASSERT_EQ(ProfWriteRecord(c, 0, Tp(kProfBackTp, u"T1", kProfNoValue)), 0);
    EXPECT_FALSE(ProfHasValue(Added(2, 1)));
}

} // namespace
} // namespace olza::profobs
