// What the confirmation drawing hands to its figure, in order, over a station stored in the real
// store: the station (class 10), the face-0 backsight at its coordinates with line 103, the
// face-0 points with a distance at their coordinates with line 101; a point without a distance,
// face-1 readings and entries past the table add nothing.

#include "programs/setobs-common/confirmation_drawing.h"

#include "programs/setobs-common/tests/tables_fixture.h"

#include <string>
#include <vector>

namespace olza::setobs {
namespace {

class Recorder : public DiagramFigure {
public:
    bool Placed(int, double*, double*) override { return false; }
    void Point(int figureClass, int pointNo, const std::u16string& name, double x, double y) override {
        calls.push_back({figureClass, pointNo, 0, name, x, y});
    }
    void Line(int figureClass, int from, int to) override {
        calls.push_back({figureClass, from, to, u"", 0, 0});
    }
    struct Call {
        int figureClass, a, b;
        std::u16string name;
        double x, y;
    };
    std::vector<Call> calls;
};

class SetObsConfirmationDrawing : public SetObsTables {};

TEST_F(SetObsConfirmationDrawing, StationBacksightAndPointsWithDistances) {
    for (auto [no, name, x, y] : {std::tuple{1, u"ST", 100.0, 200.0}, {2, u"BS", 150.0, 200.0}}) {
        const int record = JZaAppendNoName(no, name);
        ASSERT_GE(record, 0);
        ASSERT_EQ(JZaPutXY(record, x, y), 0);
    }
    ASSERT_NO_FATAL_FAILURE(Work());
    for (const ObservationRecord& r :
         {Reading(1, 0, 2, 0, 90), Reading(2, 0, 10, 90, 90, 25.0), Reading(2, 0, 11, 45, 90),
          Reading(1, 1, 2, 180, 270), Reading(2, 1, 10, 270, 270, 25.0)}) {
        const int count = Table().count;
        ASSERT_EQ(StoreObservation(0, count, r), count + 1);
    }
    Recorder figure;
    EnterDrawingStation(figure);
    std::vector<bool> entered;
    for (int k = 0; k <= Table().count; ++k)
        entered.push_back(EnterDrawingObservation(figure, k));
    EXPECT_EQ(entered, (std::vector<bool>{true, true, false, false, false, false}));
    ASSERT_EQ(figure.calls.size(), 5u);
    std::vector<std::vector<int>> order;
    for (const Recorder::Call& c : figure.calls)
        order.push_back({c.figureClass, c.a, c.b});
    EXPECT_EQ(order,
              (std::vector<std::vector<int>>{{10, 1, 0}, {11, 2, 0}, {103, 1, 2}, {2, 10, 0}, {101, 1, 10}}));
    EXPECT_EQ(figure.calls[0].name, u"ST");
    EXPECT_NEAR(figure.calls[1].x, 150, 1e-9);
    EXPECT_NEAR(figure.calls[1].y, 200, 1e-9);
    // 90° to the right of the backsight (north): 25 m east of the station.
    EXPECT_NEAR(figure.calls[3].x, 100, 1e-6);
    EXPECT_NEAR(figure.calls[3].y, 225, 1e-6);
}

} // namespace
} // namespace olza::setobs
