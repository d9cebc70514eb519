#pragma once
// A 351 work record written through the test process's own context (the program library under
// test keeps its own) for the screen tests of the lists and the field-book calculation: stations
// with a backsight and points in face 0, 10° apart, each 25 m away.

#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/station_table.h"
#include "programs/setobs-common/work_record.h"

#include "outside/VIGILANC/vigilanc.h"

#include <gtest/gtest.h>

#include <vector>

namespace olza::setobs {

struct SpurStation {
    int point = 0, backsight = 0;
    std::vector<int> points;
    double scale = 0;
};

// The work record's number.
inline int SpurWork(const std::vector<SpurStation>& stations, int programNo = 351) {
    EXPECT_EQ(VigilancyStt(nullptr, programNo, u"突出点観測", 0), 0);
    EXPECT_EQ(LoadWorkRecord(programNo, u"突出点観測", 0), 0);
    EXPECT_EQ(EnsureWorkRecord(u"W1"), 0);
    for (int slot = 0; slot < static_cast<int>(stations.size()); ++slot) {
        const SpurStation& st = stations[static_cast<size_t>(slot)];
        StationRecord s;
        ReadStationRecord(slot, &s);
        s.stationPoint = st.point;
        s.scale = st.scale;
        EXPECT_GT(WriteStationRecord(slot, s), 0);
        Ctx().currentStation = slot;
        LoadStationObservations(slot);
        std::vector<std::pair<int, int>> readings;
        if (st.backsight > 0)
            readings.emplace_back(records::kSpurBacksight, st.backsight);
        for (int p : st.points)
            readings.emplace_back(records::kSpurPoint, p);
        double ha = 0;
        for (auto [kind, point] : readings) {
            ObservationRecord r;
            r.kind = kind;
            r.pointNo = point;
            r.ha = ha;
            r.va = 90;
            r.sd1 = r.sd2 = kind == records::kSpurPoint ? 25.0 : 0.0;
            r.distanceFlag = r.sd1 > 0 ? 1 : 0;
            const int count = Table().count;
            EXPECT_EQ(StoreObservation(slot, count, r), count + 1);
            ha += 10;
        }
    }
    VigilancyEnd();
    return Ctx().workRecord;
}

} // namespace olza::setobs
