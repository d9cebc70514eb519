// The face and its grid: counts of a pitch, extents of the sighted corners kept or reset, the
// last row and column on the second corner, the slope face's third corner made square, and
// corners that give no face.

#include "programs/sweepobs/face_grid.h"
#include "programs/sweepobs/tests/store_fixture.h"

namespace olza::sweepobs {
namespace {

TEST(GridCount, RowsOfAnExtentAndAPitch) {
    const struct {
        double extent, pitch;
        int count;
    } cases[] = {
        {10.0, 3.0, 5}, // 0 3 6 9 10
        {10.0, 3.5, 4}, // 0 3.5 7 10
        {9.10, 3.0, 4}, // 0 3 6 9.10: 0.1 left is no row of its own
        {10.0, records::kFaceNone, 1},
        {6.0, 2.0, 4}, // exact: no extra row
        {0.0, 0.01, 1},
        {99.98, 0.01, 9999}, // the most
        {99.99, 0.01, 0},    // one more: dropped
        {1000.0, 0.01, 0},
        {-5.0, 1.0, 1}, // a damaged record: no length
        {NAN, 1.0, 1},
        {10.0, NAN, 1},
        {INFINITY, 1.0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GridCount(c.extent, c.pitch), c.count) << c.extent << " / " << c.pitch;
}

class FaceGrid : public FaceStoreTest {
protected:
    void SetUp() override {
        FaceStoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(NewWork(1.5, 1, 2, 1));
    }
    // Corner i sighted at HA, zenith (degrees) and SD.
    void Corner(FaceDefRecord* def, int i, double haDeg, double zenithDeg, double sd) {
        def->horizontalAngle[i] = DmsOf(haDeg);
        def->verticalAngle[i] = DmsOf(zenithDeg);
        def->slopeDistance[i] = sd;
    }
    Xyz Target(const FaceObs& o) { return ObsToXyz(w, o.ha, o.va, o.sd); }
};

TEST_F(FaceGrid, VerticalGridEndsExactlyOnTheSecondCorner) {
    FaceDefRecord def = w.def();
    def.method = records::kFaceVertical;
    Corner(&def, 0, 10, 80, 20);
    Corner(&def, 1, 40, 95, 22);
    ASSERT_TRUE(w.StoreDef(def));
    ASSERT_EQ(CalcFaceRange(w), 0);
    FaceGridRecord g = w.grid();
    const Xyz p1 = ObsToXyz(w, def.horizontalAngle[0], def.verticalAngle[0], 20);
    const Xyz p2 = ObsToXyz(w, def.horizontalAngle[1], def.verticalAngle[1], 22);
    EXPECT_NEAR(g.horizontalExtent, std::hypot(p2.x - p1.x, p2.y - p1.y), 0.0011);
    EXPECT_NEAR(g.verticalExtent, std::fabs(p2.z - p1.z), 0.0011);
    EXPECT_TRUE(g.verticalPitch == records::kFaceNone && g.rows == 1 && g.columns == 1);

    g.verticalPitch = g.horizontalPitch = 2.0;
    g.rows = GridCount(g.verticalExtent, 2.0);
    g.columns = GridCount(g.horizontalExtent, 2.0);
    ASSERT_TRUE(w.StoreAll(g));
    const std::vector<FaceObs> targets = BuildVerticalGrid(w, def, g);
    ASSERT_EQ(targets.size(), size_t(g.rows * g.columns));
    const Xyz first = Target(targets.front()), last = Target(targets.back());
    EXPECT_NEAR(first.x, p1.x, 0.002);
    EXPECT_NEAR(first.z, p1.z, 0.002);
    EXPECT_NEAR(last.x, p2.x, 0.002);
    EXPECT_NEAR(last.y, p2.y, 0.002);
    EXPECT_NEAR(last.z, p2.z, 0.002);
    // The second column lies one pitch along, the second row one pitch down.
    const Xyz c1 = Target(targets[1]), r1 = Target(targets[size_t(g.columns)]);
    EXPECT_NEAR(std::hypot(c1.x - p1.x, c1.y - p1.y), 2.0, 0.003);
    EXPECT_NEAR(p1.z - r1.z, 2.0, 0.003);

    // The same corners again keep the pitches; one moved by a centimetre resets them.
    ASSERT_EQ(CalcFaceRange(w), 0);
    EXPECT_EQ(w.grid().rows, g.rows);
    EXPECT_EQ(w.grid().horizontalPitch, 2.0);
    def.slopeDistance[1] = 22.01;
    ASSERT_TRUE(w.StoreDef(def));
    ASSERT_EQ(CalcFaceRange(w), 0);
    EXPECT_EQ(w.grid().rows, 1);
    EXPECT_EQ(w.grid().columns, 1);
    EXPECT_EQ(w.grid().horizontalPitch, records::kFaceNone);
}

TEST_F(FaceGrid, SlopeGridThirdCornerMadeSquare) {
    FaceDefRecord def = w.def();
    def.method = records::kFaceSlope;
    Corner(&def, 0, 0, 80, 20);
    Corner(&def, 1, 20, 80, 20);
    Corner(&def, 2, 25, 95, 18); // not square: moved along the edge
    ASSERT_TRUE(w.StoreDef(def));
    ASSERT_EQ(CalcFaceRange(w), 0);
    FaceGridRecord g = w.grid();
    g.verticalPitch = g.horizontalPitch = 1.0;
    g.rows = GridCount(g.verticalExtent, 1.0);
    g.columns = GridCount(g.horizontalExtent, 1.0);
    ASSERT_LE(g.rows * g.columns, kMaxGridPoints);
    const std::vector<FaceObs> targets = BuildSlopeGrid(w, def, g);
    const Xyz p1 = Target(targets[0]), p2 = Target(targets[size_t(g.columns) - 1]);
    const Xyz below1 = Target(targets[size_t((g.rows - 1) * g.columns)]), below2 = Target(targets.back());
    const Xyz edge{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z},
        down{below1.x - p1.x, below1.y - p1.y, below1.z - p1.z};
    const double cosine = (edge.x * down.x + edge.y * down.y + edge.z * down.z) /
                          std::sqrt((edge.x * edge.x + edge.y * edge.y + edge.z * edge.z) *
                                    (down.x * down.x + down.y * down.y + down.z * down.z));
    EXPECT_NEAR(cosine, 0.0, 1e-3);
    EXPECT_NEAR(std::sqrt(down.x * down.x + down.y * down.y + down.z * down.z), g.verticalExtent, 0.003);
    // The far corner is the sighted third corner moved along the edge: same distance down.
    const Xyz p3 = ObsToXyz(w, def.horizontalAngle[2], def.verticalAngle[2], 18);
    EXPECT_NEAR(below2.z, p3.z, 0.003);
}

TEST_F(FaceGrid, StoredGridOutsideTheLimitsPlansNothing) {
    FaceDefRecord def = w.def();
    Corner(&def, 0, 10, 80, 20);
    Corner(&def, 1, 40, 95, 22);
    Corner(&def, 2, 45, 95, 22);
    FaceGridRecord g;
    g.verticalExtent = g.horizontalExtent = 5.0;
    g.verticalPitch = g.horizontalPitch = 0.001;
    for (auto [rows, columns] :
         {std::pair{100000, 100000}, std::pair{30, 31}, std::pair{0, 5}, std::pair{-3, -3}}) {
        g.rows = rows;
        g.columns = columns;
        EXPECT_TRUE(BuildVerticalGrid(w, def, g).empty()) << rows << " x " << columns;
        EXPECT_TRUE(BuildSlopeGrid(w, def, g).empty()) << rows << " x " << columns;
    }
    g.rows = g.columns = 1; // a single point: corner 1
    const std::vector<FaceObs> one = BuildVerticalGrid(w, def, g);
    ASSERT_EQ(one.size(), 1u);
    const Xyz p = Target(one[0]), p1 = ObsToXyz(w, def.horizontalAngle[0], def.verticalAngle[0], 20);
    EXPECT_NEAR(p.x, p1.x, 0.002);
    EXPECT_NEAR(p.z, p1.z, 0.002);
}

TEST_F(FaceGrid, CornersThatGiveNoFace) {
    FaceDefRecord def = w.def();
    def.method = records::kFaceVertical;
    Corner(&def, 0, 10, 80, 20);
    Corner(&def, 1, 10, 80, 20);
    ASSERT_TRUE(w.StoreDef(def));
    EXPECT_EQ(CalcFaceRange(w), -2);
    def.method = records::kFaceSlope;
    Corner(&def, 2, 30, 95, 20); // the first two still coincide
    ASSERT_TRUE(w.StoreDef(def));
    EXPECT_EQ(CalcFaceRange(w), -2);
    EXPECT_EQ(w.grid().horizontalExtent, 0.0);
    // One column when the corners share their plan position, one row when their height.
    def.method = records::kFaceVertical;
    Corner(&def, 1, 10, 100, 20); // straight below: sin 100 = sin 80
    ASSERT_TRUE(w.StoreDef(def));
    ASSERT_EQ(CalcFaceRange(w), 0);
    EXPECT_LT(w.grid().horizontalExtent, 0.002);
    EXPECT_NEAR(w.grid().verticalExtent, 40 * std::cos(80 * 3.14159265358979 / 180), 0.002);
}

} // namespace
} // namespace olza::sweepobs
