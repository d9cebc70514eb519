// The route accuracy inspection on hand-made routes against the real store: the limits by kind
// and grade, a three-station route closed on its arrival and attach points worked out by hand
// (exact, then with an angle and a distance error), the route without an attach point, and the
// walk's cases as a table: a station used once, the reverse flag ignored, the first 1r foresight
// deciding the next link, a missing link, three foresight half-sets, fewer backsight than
// foresight half-sets, and a foresight whose record cannot be read.

#include "programs/setobs-common/route_accuracy.h"

#include "programs/setobs-common/face_reduction.h"
#include "programs/setobs-common/tests/tables_fixture.h"

#include <functional>
#include <vector>

namespace olza::setobs {
namespace {

class SetObsRouteAccuracy : public SetObsTables {
protected:
    void Define(int arrival, int attach, bool reverse = false) {
        ASSERT_NO_FATAL_FAILURE(Load(350));
        ASSERT_EQ(EnsureWorkRecord(u"R1"), 0);
        ASSERT_TRUE(WriteRouteConditions(RouteConditionsRecord{}));
        definition.startPoint = 1;
        definition.backsightPoint = 2;
        definition.arrivalPoint = arrival;
        definition.attachPoint = attach;
        definition.reverse = reverse ? 1 : 0;
        ASSERT_TRUE(WriteRouteDefinition(definition));
    }
    // Station `slot` at `point` sighting `back` and then `fore` at the angle h (ddd.mmss) and the
    // distance d, in `sets` half-sets of the foresight (the backsight in `backSets`).
    static void Station(int slot, int point, int back, int fore, double h, double d, int sets = 2,
                        int backSets = 2) {
        SetObsTables::Station(slot, point);
        for (int set = 0; set < std::max(sets, backSets); ++set) {
            const double turn = set % 2 == 1 ? 180 : 0;
            const double va = set == 1 || set == 2 ? 270 : 90;
            if (set < backSets)
                Put(3, set, back, turn, va, 0);
            if (set < sets)
                Put(4, set, fore, AddDms(h, turn), va, set < 2 ? d : 0);
        }
    }
    static double AddDms(double h, double turn) { return h + turn >= 360 ? h + turn - 360 : h + turn; }
    static void Put(int kind, int set, int point, double ha, double va, double sd) {
        ObservationRecord r = Reading(kind, set, point, ha, va, sd);
        const int count = Table().count;
        ASSERT_EQ(StoreObservation(Ctx().currentStation, count, r), count + 1);
    }
    // Every step of the walk until it ends; the last step.
    RouteWalk::Step Walk(RouteWalk& walk) {
        RouteWalk::Step s = RouteWalk::Step::Searching;
        for (int i = 0; i < 1000; ++i) {
            s = walk.Next();
            if (s == RouteWalk::Step::Finished || s == RouteWalk::Step::Failed)
                break;
        }
        return s;
    }

    RouteDefinitionRecord definition;
    // Start 1 at (0, 0), backsight 2 at (100, 0), stations 3 at (0, 100) and 5 at (100, 100),
    // attach 6 at (100, 200).
    RoutePoints points{0, 0, 100, 0, 100, 100, true, 100, 200};
};

TEST_F(SetObsRouteAccuracy, LimitsByKindAndGrade) {
    struct Case {
        int kind, grade;
        RouteLimits limits;
    };
    for (const Case& c :
         {Case{0, 0, {10, 15, 20, 4}}, Case{0, 3, {20, 45, 60, 15}}, Case{0, 5, {40, 65, 120, 25}},
          Case{1, 0, {20, 20, 20, 4}}, Case{1, 1, {25, 25, 50, 7}}, Case{1, 5, {50, 70, 150, 25}},
          Case{1, 9, {20, 20, 20, 4}}}) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.grade);
        const RouteLimits l = RouteLimitsOf(c.kind, c.grade);
        EXPECT_EQ(std::vector<int>({l.angleBase, l.angleFactor, l.coordBase, l.coordFactor}),
                  std::vector<int>(
                      {c.limits.angleBase, c.limits.angleFactor, c.limits.coordBase, c.limits.coordFactor}));
    }
    // 図根多角 甲一: n 4 gives 10 + 15·2 seconds, s 400 m gives 20 + 4·20 millimetres.
    const std::vector<RouteLeg> legs{{kPi / 2, 100}, {3 * kPi / 2, 100}, {kPi / 2, 100}, {3 * kPi / 2, 100}};
    const RoutePoints straight{0, 0, -100, 0, 0, 400, false, 0, 0};
    const RouteClosureTexts t = TextsOf(ComputeRouteClosures(legs, straight, RouteLimitsOf(0, 0)), false);
    EXPECT_EQ(t.n, u"4点");
    EXPECT_EQ(t.angleLimit, u"40”");
    EXPECT_EQ(t.coordLimit, u"100mm");
    EXPECT_EQ(t.angle, u" ------- ");
    EXPECT_EQ(t.angleMark, u"--");
    EXPECT_EQ(t.length, u"  400.000");
}

TEST_F(SetObsRouteAccuracy, ThreeStationRouteClosedOnArrivalAndAttach) {
    ASSERT_NO_FATAL_FAILURE(Define(5, 6));
    ASSERT_NO_FATAL_FAILURE(Station(0, 1, 2, 3, 90, 100));
    ASSERT_NO_FATAL_FAILURE(Station(1, 3, 1, 5, 90, 100));
    ASSERT_NO_FATAL_FAILURE(Station(2, 5, 3, 6, 270, 100)); // the attach point's sighting
    RouteWalk walk(definition, 0);
    EXPECT_EQ(Walk(walk), RouteWalk::Step::Finished);
    ASSERT_TRUE(walk.complete());
    ASSERT_EQ(walk.legs().size(), 3u);
    EXPECT_TRUE(Ctx().stations[0].accuracyFlag && Ctx().stations[1].accuracyFlag &&
                Ctx().stations[2].accuracyFlag);
    RouteClosures c = ComputeRouteClosures(walk.legs(), points, RouteLimitsOf(0, 0));
    // Closed at the arrival station: its sighting of the attach point carries nothing.
    EXPECT_EQ(c.n, 2);
    EXPECT_NEAR(c.length, 200, 1e-9);
    EXPECT_NEAR(c.dx, 0, 1e-9);
    EXPECT_NEAR(c.dy, 0, 1e-9);
    EXPECT_NEAR(c.angle, 0, 1e-9);
    RouteClosureTexts t = TextsOf(c, true);
    EXPECT_EQ((std::vector<std::u16string>{t.angleMark, t.xMark, t.yMark, t.angleLimit, t.coordLimit}),
              (std::vector<std::u16string>{u"○", u"○", u"○", u"31”", u"77mm"}));

    // 20" at the arrival station (within 31"), then 40" (not); 10 mm more on the second leg.
    for (auto [h, mark] : {std::pair{270.0020, u"○"}, {270.0040, u"×"}}) {
        ASSERT_NO_FATAL_FAILURE(Define(5, 6, true)); // the reverse flag changes nothing
        ASSERT_NO_FATAL_FAILURE(Station(0, 1, 2, 3, 90, 100));
        ASSERT_NO_FATAL_FAILURE(Station(1, 3, 1, 5, 90, 100.010));
        ASSERT_NO_FATAL_FAILURE(Station(2, 5, 3, 6, h, 0));
        RouteWalk again(definition, 0);
        EXPECT_EQ(Walk(again), RouteWalk::Step::Finished);
        c = ComputeRouteClosures(again.legs(), points, RouteLimitsOf(0, 0));
        t = TextsOf(c, true);
        EXPECT_EQ(t.angleMark, mark);
        EXPECT_NEAR(c.angleSeconds, h > 270.003 ? 40 : 20, 1e-9);
        EXPECT_NEAR(c.dx, 0.010, 1e-9);
        EXPECT_NEAR(c.dy, 0, 1e-9);
        EXPECT_EQ(t.dx, u"  0.010");
        EXPECT_EQ(t.linear, u"  0.010");
        EXPECT_EQ(t.length, u"  200.010");
    }
}

TEST_F(SetObsRouteAccuracy, AngleClosureTakenTheShortWayRound) {
    // The carried direction 1" west of north against an attach direction 10" east of it.
    const std::vector<RouteLeg> legs{{2 * kPi - 2 * kPi / 1296000, 0}, {kPi, 0}};
    RoutePoints p{0, 0, 100, 0, 0, 0, true, 100, 0.0048481368};
    const RouteClosures c = ComputeRouteClosures(legs, p, RouteLimitsOf(0, 0));
    EXPECT_NEAR(c.angleSeconds, -11, 1e-9);
    EXPECT_TRUE(c.angleOk);
}

TEST_F(SetObsRouteAccuracy, WithoutAttachPointEveryStationCounts) {
    ASSERT_NO_FATAL_FAILURE(Define(5, 0));
    ASSERT_NO_FATAL_FAILURE(Station(0, 1, 2, 3, 90, 100));
    ASSERT_NO_FATAL_FAILURE(Station(1, 3, 1, 5, 90, 100));
    RouteWalk walk(definition, 0);
    EXPECT_EQ(Walk(walk), RouteWalk::Step::Finished);
    EXPECT_TRUE(walk.complete());
    points.attach = false;
    const RouteClosures c = ComputeRouteClosures(walk.legs(), points, RouteLimitsOf(0, 0));
    EXPECT_EQ(c.n, 2);
    EXPECT_NEAR(c.length, 200, 1e-9);
    EXPECT_NEAR(c.dx, 0, 1e-9);
    EXPECT_EQ(TextsOf(c, false).angle, u" ------- ");
}

TEST_F(SetObsRouteAccuracy, WalkCases) {
    struct Case {
        const char* name;
        std::function<void()> stations;
        RouteWalk::Step last;
        bool complete;
        size_t legs;
        int foresight; // the last foresight met
    };
    const std::vector<Case> cases{
        {"first 1r foresight decides: 3 sights 7, and 7 goes on to 5",
         [] {
             Station(0, 1, 2, 3, 90, 100);
             Station(1, 3, 1, 7, 45, 50);
             Station(2, 7, 3, 5, 90, 50);
         },
         RouteWalk::Step::Finished, true, 3, 5},
        {"a station used once: 1 and 3 sight each other and the walk ends",
         [] {
             Station(0, 1, 2, 3, 90, 100);
             Station(1, 3, 1, 1, 180, 100);
             Station(2, 1, 3, 3, 180, 100);
         },
         RouteWalk::Step::Finished, false, 3, 3},
        {"a missing link: no station 3 seen from 1",
         [] {
             Station(0, 1, 2, 3, 90, 100);
             Station(1, 3, 9, 5, 90, 100);
         },
         RouteWalk::Step::Finished, false, 1, 3},
        {"three foresight half-sets",
         [] {
             Station(0, 1, 2, 3, 90, 100);
             Station(1, 3, 1, 5, 90, 100, 3, 4);
         },
         RouteWalk::Step::Failed, false, 1, 5},
        {"fewer backsight than foresight half-sets",
         [] {
             Station(0, 1, 2, 3, 90, 100);
             Station(1, 3, 1, 5, 90, 100, 2, 1);
         },
         RouteWalk::Step::Failed, false, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Define(5, 0));
        ASSERT_NO_FATAL_FAILURE(c.stations());
        RouteWalk walk(definition, 0);
        EXPECT_EQ(Walk(walk), c.last);
        EXPECT_EQ(walk.complete(), c.complete);
        EXPECT_EQ(walk.legs().size(), c.legs);
        EXPECT_EQ(walk.foresight(), c.foresight);
    }
}

TEST_F(SetObsRouteAccuracy, ForesightWithoutReadableRecordIsNotReduced) {
    ASSERT_NO_FATAL_FAILURE(Define(5, 0));
    ASSERT_NO_FATAL_FAILURE(Station(0, 1, 2, 3, 90, 100, 1, 1));
    // The foresight's entry no longer reads as a stored record: no half-set of it is read.
    ASSERT_EQ(Table().entries[1].kind, 4);
    Table().entries[1].kind = kCtrlEntryInserted;
    StationRecord st;
    ASSERT_EQ(ReadStationRecordAt(0, &st), 1);
    EXPECT_EQ(ReduceFaces(1, st, 0, ReductionMethods{1, 1, 1}).code, kPointFaceMissing);
}

} // namespace
} // namespace olza::setobs
