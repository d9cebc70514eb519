// The overall diagram on hand-made work records against the real store: what it hands to the
// figure, in order, for a route drawn forwards (fixed points, a backsight without coordinates
// 10 m north, a point sighted from two stations entered once, a station of one reading left
// out), the same route walked in reverse (from its last station, without fixed points), and a
// projection-point station (its point always entered, a sighted point before any backsight,
// without distance or of face 2 adding nothing).

#include "programs/setobs-common/overall_diagram.h"
#include "programs/setobs-common/tests/tables_fixture.h"

#include "libs/pointstore/pointstore.h"
#include "platform/core/format.h"

#include <map>
#include <string>
#include <vector>

namespace olza::setobs {
namespace {

// Notes every call; answers Placed from the points it was given.
class NotedFigure : public DiagramFigure {
public:
    bool Placed(int pointNo, double* x, double* y) override {
        const auto it = points.find(pointNo);
        if (it == points.end())
            return false;
        *x = it->second.first;
        *y = it->second.second;
        return true;
    }
    void Point(int figureClass, int pointNo, const std::u16string& name, double x, double y) override {
        points[pointNo] = {x, y};
        calls.push_back(format(u"P%d %d [%s] %.3f %.3f", figureClass, pointNo, name.c_str(), x, y));
    }
    void Line(int figureClass, int from, int to) override {
        calls.push_back(format(u"L%d %d-%d", figureClass, from, to));
    }
    std::map<int, std::pair<double, double>> points;
    std::vector<std::u16string> calls;
};

class SetObsDiagram : public SetObsTables {
protected:
    static void Known(int no, const char16_t* name, double x, double y) {
        ASSERT_NE(JZaPutXY(JZaAppendNoName(no, name), x, y), -1);
    }
    static void Stored(int slot, const ObservationRecord& r) {
        ASSERT_GT(StoreObservation(slot, Table().count, r), 0);
    }
    // Route 1 -> 5 (backsight 2, attach 6): station 1 sights 3, station 3 sights 4 from 1,
    // station 4 holds one reading.
    void ThreeStations(bool reverse) {
        ASSERT_NO_FATAL_FAILURE(Route(1, reverse));
        ASSERT_NO_FATAL_FAILURE(Known(1, u"P1", 100, 200));
        ASSERT_NO_FATAL_FAILURE(Known(5, u"P5", 300, 400));
        using records::kCtrlBacksight, records::kCtrlForesight;
        ASSERT_NO_FATAL_FAILURE(Stored(0, Reading(kCtrlBacksight, 0, 2, 0, 90)));
        ASSERT_NO_FATAL_FAILURE(Stored(0, Reading(kCtrlForesight, 0, 3, 90, 90, 50)));
        ASSERT_NO_FATAL_FAILURE(Stored(0, Reading(kCtrlForesight, 1, 3, 270, 270, 50)));
        ASSERT_NO_FATAL_FAILURE(Station(1, 3));
        ASSERT_NO_FATAL_FAILURE(Stored(1, Reading(kCtrlBacksight, 0, 1, 0, 90)));
        ASSERT_NO_FATAL_FAILURE(Stored(1, Reading(kCtrlForesight, 0, 4, 270, 90, 20)));
        ASSERT_NO_FATAL_FAILURE(Station(2, 4));
        ASSERT_NO_FATAL_FAILURE(Stored(2, Reading(kCtrlBacksight, 0, 3, 0, 90)));
    }
};

using Calls = std::vector<std::u16string>;

TEST_F(SetObsDiagram, RouteForwardsWithItsFixedPoints) {
    ASSERT_NO_FATAL_FAILURE(ThreeStations(false));
    NotedFigure f;
    BuildOverallDiagram(f);
    EXPECT_EQ(f.calls, (Calls{
                           u"P10 1 [P1] 100.000 200.000",
                           u"P11 2 [] 110.000 200.000", // no coordinates: 10 m north of the start
                           u"L103 1-2",
                           u"P10 5 [P5] 300.000 400.000", // the attach point has none: left out
                           u"P2 3 [] 100.000 250.000",    // 90° right of north, 50 m
                           u"L101 1-3",
                           u"P2 4 [] 80.000 250.000", // from 3, backsight 1 due west, 270° on: south
                           u"L101 3-4",
                       }));
    EXPECT_EQ(std::u16string(DiagramTitle(kFigureStation)), u"出発点･到着点");
    EXPECT_EQ(std::u16string(DiagramTitle(kFigureSighted)), u"図根点");
}

TEST_F(SetObsDiagram, RouteInReverseFromItsLastStation) {
    ASSERT_NO_FATAL_FAILURE(ThreeStations(true));
    NotedFigure f;
    BuildOverallDiagram(f);
    EXPECT_EQ(f.calls, (Calls{
                           u"P10 3 [] 0.000 0.000", // no coordinates: unplaced, its backsight not entered
                           u"P2 4 [] 0.000 -20.000", u"L101 3-4", u"P10 1 [P1] 100.000 200.000",
                           u"P11 2 [] 110.000 200.000", u"L103 1-2",
                           u"L101 1-3", // 3 is in the figure already: only the line
                       }));
}

TEST_F(SetObsDiagram, ProjectionStationAndASightBeforeAnyBacksight) {
    ASSERT_NO_FATAL_FAILURE(Work());
    ASSERT_NO_FATAL_FAILURE(Known(1, u"K1", 10, 20));
    ASSERT_NO_FATAL_FAILURE(Known(2, u"B2", 10, 30)); // due east of the station
    ASSERT_NO_FATAL_FAILURE(Stored(0, Reading(records::kSpurPoint, 0, 7, 45, 90, 15)));
    ASSERT_NO_FATAL_FAILURE(Stored(0, Reading(records::kSpurBacksight, 0, 2, 0, 90)));
    ASSERT_NO_FATAL_FAILURE(Stored(0, Reading(records::kSpurPoint, 0, 8, 90, 90, 30)));
    ASSERT_NO_FATAL_FAILURE(Stored(0, Reading(records::kSpurPoint, 0, 9, 180, 90)));
    ASSERT_NO_FATAL_FAILURE(Stored(0, Reading(records::kSpurPoint, 1, 8, 270, 270, 30)));
    ASSERT_NO_FATAL_FAILURE(Station(1, 8));
    ASSERT_NO_FATAL_FAILURE(Stored(1, Reading(records::kSpurBacksight, 0, 1, 0, 90)));
    ASSERT_NO_FATAL_FAILURE(Stored(1, Reading(records::kSpurPoint, 0, 2, 0, 90, 5)));
    NotedFigure f;
    BuildOverallDiagram(f);
    EXPECT_EQ(f.calls, (Calls{
                           u"P10 1 [K1] 10.000 20.000",
                           u"P11 2 [B2] 10.000 30.000",
                           u"L103 1-2",
                           u"P2 8 [] -20.000 20.000", // 90° right of east: south, 30 m
                           u"L101 1-8",
                           u"P10 8 [] -20.000 20.000", // entered again as a station
                           u"L101 8-2",
                       }));
    EXPECT_EQ(std::u16string(DiagramTitle(kFigureSighted)), u"突出点");
}

} // namespace
} // namespace olza::setobs
