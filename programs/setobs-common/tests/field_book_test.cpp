// The field-book calculation on hand-made stations against the real store and field book: the
// rows of both programs as tables (a point in every face, one in face 0 only, directions on both
// sides of zero, no distance flag, the scale factor and elevation; the codes 1 to 4), the horizon
// zero, the keys and vertical values written, a second run keeping the number of entries, and a
// refused append or write reported as a failure with nothing left behind.

#include "programs/setobs-common/field_book.h"

#include "programs/setobs-common/tests/tables_fixture.h"

#include <tuple>
#include <vector>

namespace olza::setobs {
namespace {

using Row =
    std::tuple<int, int, int, int, double, double>; // code, station, backsight, point, angle, distance

class SetObsFieldBook : public SetObsTables {
protected:
    void SetUp() override {
        SetObsTables::SetUp();
        ASSERT_EQ(JYaInit(), 0);
    }
    // Station `slot` at `point` with its scale factor and elevation, its table loaded.
    static void StationAt(int slot, int point, double scale = 0, double elevation = 0) {
        StationRecord r;
        ReadStationRecord(slot, &r);
        r.stationPoint = point;
        r.scale = scale;
        r.elevation = elevation;
        ASSERT_GT(WriteStationRecord(slot, r), 0);
        Ctx().currentStation = slot;
        LoadStationObservations(slot);
    }
    // A reading (ddd.mmss) stored at the end of the current table; flagged when given distances.
    static void Put(int kind, int face, int point, double ha, double va, double sd1 = 0, double sd2 = 0) {
        ObservationRecord r = Reading(kind, face, point, ha, va);
        r.sd1 = sd1;
        r.sd2 = sd2;
        r.distanceFlag = sd1 > 0 || sd2 > 0 ? 1 : 0;
        ASSERT_EQ(StoreObservation(Ctx().currentStation, Table().count, r), Table().count + 1);
    }
    static std::vector<Row> Walk(int mode, FieldBookStore store = SurveyFieldBook(),
                                 bool* notWritten = nullptr) {
        std::vector<Row> rows;
        FieldBookWalk walk(mode, store);
        for (int ticks = 0; !walk.done() && ticks < 10000; ++ticks)
            if (walk.Next() == FieldBookWalk::Step::Point) {
                const FieldBookRow& r = walk.row();
                rows.emplace_back(r.code, r.station, r.backsight, r.point, r.angle, r.distance);
            }
        if (notWritten != nullptr)
            *notWritten = walk.notWritten();
        return rows;
    }
    // The field book's entry of the keys: angle, vertical, distance; all -1 when there is none.
    static std::tuple<double, double, double> Entry(int station, int backsight, int point) {
        double a = -1, v = -1, d = -1;
        const int record = JYaSearchNo(station, backsight, point);
        if (record >= 0)
            JYaGetAVD(record, &a, &v, &d);
        return {a, v, d};
    }
};

TEST_F(SetObsFieldBook, ProjectionPointStationsAsTables) {
    ASSERT_NO_FATAL_FAILURE(Load(351));
    ASSERT_EQ(EnsureWorkRecord(u"W1"), 0);
    ASSERT_NO_FATAL_FAILURE(StationAt(0, 1, 1.0));
    Put(1, 0, 2, 0, 90);
    Put(2, 0, 10, 30, 80, 50.000, 50.002);
    Put(2, 0, 11, 45, 85, 30.000, 0); // face 0 only; the 0 is left out of the mean
    Put(2, 0, 12, 359.5958, 90);      // no distance flag
    Put(1, 1, 2, 180, 270);
    Put(2, 1, 10, 210.0004, 280, 0, 50.004); // mean of 50.000, 50.002, 50.004
    Put(2, 1, 12, 180, 270);                 // directions 359°59'58" and 0°00'00"
    // The scale factor and the elevation; a backsight in face 0 only.
    ASSERT_NO_FATAL_FAILURE(StationAt(1, 20, 0.9999, 637));
    Put(1, 0, 21, 0, 90);
    Put(2, 0, 30, 60, 90, 100, 100);
    Put(2, 1, 30, 240, 270); // face 1 without its backsight
    Put(2, 0, 31, 120, 90, 100, 100);
    // No face-0 backsight: the table holds its face 1 as an observed point.
    ASSERT_NO_FATAL_FAILURE(StationAt(2, 40));
    Put(1, 1, 41, 180, 270);
    Put(2, 0, 50, 10, 90, 20, 20);
    // The backsight alone: passed.
    ASSERT_NO_FATAL_FAILURE(StationAt(3, 60));
    Put(1, 0, 61, 0, 90);

    const std::vector<Row> expected{
        {kBookStored, 1, 2, 10, 30.0002, 49.242}, {kBookStored, 1, 2, 11, 45.0, 29.886},
        {kBookStored, 1, 2, 12, 359.5959, 0.0},   {kBookBacksightFaces, 20, 21, 30, 0, 0},
        {kBookStored, 20, 21, 31, 120.0, 99.98},  {kBookBacksightFaces, 40, 0, 50, 0, 0},
    };
    std::vector<Row> rows = Walk(0);
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::get<0>(rows[i]), std::get<0>(expected[i]));
        EXPECT_EQ(std::get<1>(rows[i]), std::get<1>(expected[i]));
        EXPECT_EQ(std::get<2>(rows[i]), std::get<2>(expected[i]));
        EXPECT_EQ(std::get<3>(rows[i]), std::get<3>(expected[i]));
        EXPECT_NEAR(std::get<4>(rows[i]), std::get<4>(expected[i]), 1e-9);
        EXPECT_NEAR(std::get<5>(rows[i]), std::get<5>(expected[i]), 1e-9);
    }
    // Keyed by (station, face-0 backsight, point); the vertical of the zenith zero.
    auto [a, v, d] = Entry(1, 2, 10);
    EXPECT_NEAR(a, 30.0002, 1e-9);
    EXPECT_EQ(v, 90.0);
    EXPECT_NEAR(d, 49.242, 1e-9);
    EXPECT_EQ(std::get<0>(Entry(20, 21, 30)), -1);
    EXPECT_EQ(JYaGetCnt(), 4);
    EXPECT_EQ(FieldBookText(kBookBacksightFaces), std::u16string(u"後視点の観測対回が足りません"));
    EXPECT_EQ(FieldBookText(kBookBacksightMissing), std::u16string(u"後視点が正常に観測されていません"));

    // Again over the same work record: the entries are overwritten, none added.
    EXPECT_EQ(Walk(0).size(), expected.size());
    EXPECT_EQ(JYaGetCnt(), 4);

    // A station not marked for calculation is passed.
    Ctx().stations[0].calcFlag = 0;
    EXPECT_EQ(Walk(0).size(), 3u);
}

TEST_F(SetObsFieldBook, HorizonZeroTakesTheMeanElevationAngle) {
    ASSERT_NO_FATAL_FAILURE(Load(351));
    ASSERT_EQ(EnsureWorkRecord(u"W1"), 0);
    ASSERT_NO_FATAL_FAILURE(StationAt(0, 1));
    Put(1, 0, 2, 0, 0);
    Put(2, 0, 10, 30, 10, 50, 50);
    Put(2, 0, 11, 40, 350, 50, 50); // below the horizon in face 0: -10°
    Put(1, 1, 2, 180, 180);
    Put(2, 1, 10, 210, 170);
    Put(2, 1, 11, 220, 190);
    const std::vector<Row> rows = Walk(1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NEAR(std::get<5>(rows[0]), 49.24, 1e-9);
    EXPECT_NEAR(std::get<5>(rows[1]), 49.24, 1e-9);
    EXPECT_EQ(std::get<1>(Entry(1, 2, 11)), 0.0);
}

TEST_F(SetObsFieldBook, ControlPointSetsAsTables) {
    ASSERT_NO_FATAL_FAILURE(Route(2));
    // Every set: directions 30°00'00", 04", 02", 06"; distances of sets 0 and 1 only.
    ASSERT_NO_FATAL_FAILURE(StationAt(0, 1));
    for (auto [set, b, f, va, sd1, sd2] : {std::tuple{0, 0.0, 30.0, 85.0, 40.0, 40.002},
                                           {1, 180.0, 210.0004, 275.0, 40.004, 0.0},
                                           {2, 90.0, 120.0002, 275.0, 99.0, 99.0},
                                           {3, 270.0, 300.0006, 85.0, 99.0, 99.0}}) {
        Put(3, set, 2, b, 90);
        Put(4, set, 3, f, va, sd1, sd2);
    }
    // Three faces.
    ASSERT_NO_FATAL_FAILURE(StationAt(1, 5));
    for (int set = 0; set < 4; ++set)
        Put(3, set, 6, 90.0 * set, 90);
    for (int set = 0; set < 3; ++set)
        Put(4, set, 7, 90.0 * set + 10, 90, 10, 10);
    // The point's set 1 missing.
    ASSERT_NO_FATAL_FAILURE(StationAt(2, 8));
    for (int set = 0; set < 4; ++set)
        Put(3, set, 9, 90.0 * set, 90);
    Put(4, 0, 10, 10, 90, 10, 10);
    Put(4, 2, 10, 100, 90);
    // The backsight's set 0 missing.
    ASSERT_NO_FATAL_FAILURE(StationAt(3, 11));
    Put(3, 1, 12, 180, 270);
    Put(4, 0, 13, 10, 90, 10, 10);
    // A set-1 reading without its backsight.
    ASSERT_NO_FATAL_FAILURE(StationAt(4, 14));
    Put(3, 0, 15, 0, 90);
    Put(4, 0, 16, 10, 90, 10, 10);
    Put(4, 1, 16, 190, 270);

    const std::vector<Row> rows = Walk(0);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(std::get<0>(rows[0]), kBookStored);
    EXPECT_EQ(std::get<2>(rows[0]), 2);
    EXPECT_NEAR(std::get<4>(rows[0]), 30.0003, 1e-9);
    EXPECT_NEAR(std::get<5>(rows[0]), 39.85, 1e-9);
    std::vector<std::tuple<int, int, int>> codes;
    for (const Row& r : rows)
        codes.emplace_back(std::get<0>(r), std::get<1>(r), std::get<3>(r));
    EXPECT_EQ(codes, (std::vector<std::tuple<int, int, int>>{{kBookStored, 1, 3},
                                                             {kBookUnfinished, 5, 7},
                                                             {kBookPointMissing, 8, 10},
                                                             {kBookBacksightMissing, 11, 13},
                                                             {kBookBacksightFaces, 14, 16}}));
    EXPECT_EQ(JYaGetCnt(), 1);
}

int Refuse(int, int, int) {
    return -1;
}
int RefusePut(int, double, double, double) {
    return -1;
}

TEST_F(SetObsFieldBook, RefusedAppendOrWriteIsAFailureWithNothingLeft) {
    ASSERT_NO_FATAL_FAILURE(Load(351));
    ASSERT_EQ(EnsureWorkRecord(u"W1"), 0);
    ASSERT_NO_FATAL_FAILURE(StationAt(0, 1));
    Put(1, 0, 2, 0, 90);
    Put(2, 0, 10, 30, 90, 50, 50);
    for (FieldBookStore store : {FieldBookStore{JYaSearchNo, Refuse, JYaPutAVD, JYaDelete},
                                 FieldBookStore{JYaSearchNo, JYaAppendNo, RefusePut, JYaDelete}}) {
        bool notWritten = false;
        const std::vector<Row> rows = Walk(0, store, &notWritten);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0], (Row{kBookNotWritten, 1, 2, 10, 0, 0}));
        EXPECT_TRUE(notWritten);
        EXPECT_EQ(JYaGetCnt(), 0);
    }
    EXPECT_EQ(FieldBookText(kBookNotWritten), std::u16string(u"野帳データに書き込めませんでした"));
    bool notWritten = true;
    EXPECT_EQ(std::get<0>(Walk(0, SurveyFieldBook(), &notWritten)[0]), kBookStored);
    EXPECT_FALSE(notWritten);
}

} // namespace
} // namespace olza::setobs
