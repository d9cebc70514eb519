#pragma once
// The fixed-point work record the writer tests start from: station 10 (instrument height 1.55,
// 2026-12-14), backsight 1, points 20 and 10 (the second without distances), each with both
// faces and the times of their observations.
// CMake: add_dependencies(<test> stake_fake_instrument).

#include "programs/planesend/send_writers.h"

#include "common/records/fix_records.h"
#include "libs/pointstore/pointstore.h"
#include "programs/planesend/tests/instrument_fixture.h"

#include <gtest/gtest.h>

namespace olza::planesend::testing {

namespace fix_rec = olza::records;

inline fix_rec::FixFaceBlock face(double ha, double va, double d1, double d2, int h, int m, int s) {
    fix_rec::FixFaceBlock f;
    f.observed = 1;
    f.horizontal = ha;
    f.vertical = va;
    f.slope1 = d1;
    f.slope2 = d2;
    f.distanceMeasured = d1 != 0 ? 1 : 0;
    f.hour = static_cast<uint8_t>(h);
    f.minute = static_cast<uint8_t>(m);
    f.second = static_cast<uint8_t>(s);
    return f;
}

inline fix_rec::FixPointRecord point(int no, int prism, double th, const fix_rec::FixFaceBlock& left,
                                     const fix_rec::FixFaceBlock& right) {
    fix_rec::FixPointRecord r;
    r.pointNo = no;
    r.reflectorMm = prism;
    r.targetHeight = th;
    r.face[0] = left;
    r.face[1] = right;
    return r;
}

class FixWriterTest : public InstrumentWriterTest {
public:
    static constexpr int kWork = 8;
    int ProgramNo() const override { return 361; }

    // Station 10, backsight 1, points 20 and 10 (the second without distances).
    JDbNodeLoc MakeWorkRecord(int faces, int distances) {
        EXPECT_EQ(JDbPart0add(0, kWork, u"FIX", 360, u"", 1), 0);
        JDbNodeLoc root{};
        EXPECT_EQ(JDbNode0serch(0, &root, 2, kWork, u""), 0);
        const int32_t words[2] = {3, 0};
        Add(root, &words[0], 4);
        Add(root, &words[1], 4);
        fix_rec::FixCondRecord c;
        c.faceCount = faces;
        c.distanceCount = distances;
        Add(root, &c, sizeof c);
        fix_rec::FixStationRecord st;
        st.stationPoint = 10;
        st.instrumentHeight = 1.55;
        st.year = 2026;
        st.month = 12;
        st.day = 14;
        Add(root, &st, sizeof st);
        fix_rec::FixPointRecord bs = point(1, -30, 1.5, face(0.0, 90.0, 100.0, 100.002, 9, 0, 5),
                                           face(180.0, 270.0, 100.001, 100.003, 9, 0, 40));
        bs.kind = fix_rec::kFixKindBacksight;
        Add(root, &bs, sizeof bs);
        const JDbNodeLoc node = Child(root);
        const fix_rec::FixPointRecord p20 =
            point(20, 0, 1.4, face(45.3015, 88.1234, 250.25, 250.251, 9, 5, 0),
                  face(225.3017, 271.4726, 250.253, 250.254, 9, 6, 30));
        const fix_rec::FixPointRecord p10 =
            point(10, 0, 1.0, face(300.0, 90.0, 0, 0, 9, 10, 0), face(120.0, 270.0, 0, 0, 9, 11, 15));
        Add(node, &p20, sizeof p20);
        Add(node, &p10, sizeof p10);
        return node;
    }
    // The writer of `kind` in `format` started on a two-face record of `distances`, then point 20's
    // block shortened so that it can no longer be read, and run to its end.
    int RunWithFirstPointSpoiled(int kind, int format, int distances) {
        const JDbNodeLoc node = MakeWorkRecord(2, distances);
        if (const int rc = WriterFor(kind, format).start(nullptr, kWork); rc != 0)
            return rc;
        int first = -1;
        const int32_t small = 0;
        EXPECT_EQ(JDbData0top(node.part, node.node, node.slot, &first), 0);
        EXPECT_EQ(JDbData0put(node.part, node.node, node.slot, &first, 4, &small), 0);
        int rc = -1;
        while (rc == -1)
            rc = WriterFor(kind, format).step();
        return rc;
    }
};

} // namespace olza::planesend::testing
