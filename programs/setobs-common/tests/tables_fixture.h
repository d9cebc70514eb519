#pragma once
// The observation tables' tests and the automatic set driver's: a 350 route or a 351 work with
// station 0 stored and its table loaded, against the real store, with the fake instrument.

#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"
#include "programs/setobs-common/tests/store_fixture.h"

#include "programs/setobs-common/work_record.h"

#include <memory>
#include <numbers>
#include <tuple>
#include <vector>

namespace olza::setobs {

inline constexpr double kPi = std::numbers::pi;

inline ObservationRecord Reading(int kind, int setIndex, int point, double ha = 0, double va = 90,
                                 double sd = 0) {
    ObservationRecord r;
    r.kind = kind;
    r.setIndex = static_cast<uint8_t>(setIndex);
    r.pointNo = point;
    r.ha = ha;
    r.va = va;
    r.sd1 = sd;
    r.sd2 = sd;
    r.distanceFlag = sd > 0 ? 1 : 0;
    return r;
}

class SetObsTables : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        instrument = std::make_unique<SetObsInstrument>();
    }
    void TearDown() override {
        instrument.reset();
        StoreTest::TearDown();
    }
    // A 350 route of `sets` set pairs with station 0 (point 1) stored and its table loaded.
    void Route(int sets, bool reverse = false) {
        ASSERT_NO_FATAL_FAILURE(Load(350));
        ASSERT_EQ(EnsureWorkRecord(u"R1"), 0);
        RouteConditionsRecord conditions;
        conditions.sets = static_cast<uint8_t>(sets);
        ASSERT_TRUE(WriteRouteConditions(conditions));
        RouteDefinitionRecord d;
        d.startPoint = 1;
        d.backsightPoint = 2;
        d.arrivalPoint = 5;
        d.attachPoint = 6;
        d.reverse = reverse ? 1 : 0;
        ASSERT_TRUE(WriteRouteDefinition(d));
        ASSERT_NO_FATAL_FAILURE(Station(0, 1));
    }
    // 351 with station 0 (point 1) stored and its table loaded.
    void Work() {
        ASSERT_NO_FATAL_FAILURE(Load(351));
        ASSERT_EQ(EnsureWorkRecord(u"W1"), 0);
        ASSERT_NO_FATAL_FAILURE(Station(0, 1));
    }
    static void Station(int slot, int point) {
        StationRecord r;
        ReadStationRecord(slot, &r);
        r.stationPoint = point;
        r.instrumentHeight = 1.45;
        ASSERT_GT(WriteStationRecord(slot, r), 0);
        Ctx().currentStation = slot;
        ReadStationRecord(slot, &r);
        LoadStationObservations(slot);
    }
    // Prepares the next reading of 350, sets its values and stores it at the end.
    static ObservationRecord Next(int point, double ha, double sd = 0) {
        ObservationRecord r;
        EXPECT_EQ(PrepareObservation(Table().count, &r), 1);
        r.pointNo = point;
        r.ha = ha;
        r.va = r.setIndex == 1 || r.setIndex == 2 ? 270 : 90;
        r.sd1 = r.sd2 = sd;
        EXPECT_EQ(StoreObservation(0, Table().count, r), Table().count + 1);
        return r;
    }
    // Stores the next reading of the 350 sequence (angles ddd.mmss), flagged when it has
    // distances; sd2 below 0 takes sd1.
    static void Read(int point, double ha, double va, double sd1 = 0, double sd2 = -1) {
        ObservationRecord r;
        ASSERT_EQ(PrepareObservation(Table().count, &r), 1);
        r.pointNo = point;
        r.ha = ha;
        r.va = va;
        r.sd1 = sd1;
        r.sd2 = sd2 < 0 ? sd1 : sd2;
        r.distanceFlag = sd1 > 0 ? 1 : 0;
        ASSERT_EQ(StoreObservation(0, Table().count, r), Table().count + 1);
    }
    static void EightReadings() {
        for (auto [point, ha, sd] : {std::tuple{2, 0.0, 0.0},
                                     {3, 90.0, 50.0},
                                     {3, 270.0, 50.0},
                                     {2, 180.0, 0.0},
                                     {2, 90.0, 0.0},
                                     {3, 180.0, 0.0},
                                     {3, 0.0, 0.0},
                                     {2, 270.0, 0.0}})
            Next(point, ha, sd);
    }
    static std::vector<ObservationRecord> Stored(int slot = 0) {
        std::vector<ObservationRecord> out;
        for (const JDbNodeLoc& pair : Children(Ctx().stations[static_cast<size_t>(slot)].node))
            for (const auto& bytes : Records(pair))
                out.push_back(As<ObservationRecord>(bytes));
        return out;
    }
    static std::vector<std::pair<int, int>> KindsAndSets() {
        std::vector<std::pair<int, int>> out;
        for (const ObservationRecord& r : Stored())
            out.emplace_back(r.kind, r.setIndex);
        return out;
    }

    std::unique_ptr<SetObsInstrument> instrument;
};

} // namespace olza::setobs
