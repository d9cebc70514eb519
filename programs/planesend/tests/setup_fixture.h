/*
 * Fills the point store with one small work record per set-up kind, so that a writer can be run
 * against known stations and points. The Make methods call Root to create work record kWork, add
 * the set-up block to the root node and hang the points on a child node. MakeGrab, MakeCheck and
 * MakeStake translate the shared kPoints into their own record types, so a changed value there
 * reaches three kinds at once. MakeFace keeps its own list, because its points carry one of four
 * statuses. The builders share one work record number, so a test picks one per empty store.
 */
#pragma once
// The set-up kinds' work records the writer tests start from: station 10, backsight 1,
// instrument height 1.55 (stakeout: none), and the points of kPoints as each program keeps them.
// CMake: add_dependencies(<test> stake_fake_instrument).

#include "common/records/check_records.h"
#include "common/records/face_records.h"
#include "common/records/grab_records.h"
#include "common/records/stake_records.h"
#include "libs/pointstore/pointstore.h"
#include "programs/planesend/tests/instrument_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace olza::planesend::testing {

namespace setup_rec = olza::records;

// One measured point as every program keeps it.
struct Point {
    int no;
    // Decides the stored or new kind in MakeGrab, the measured or failed state in MakeCheck and
    // the done flag in MakeStake.
    bool measured;
    int prism;
    // Angles are degrees with minutes and seconds behind the point: 88.1234 is 88°12'34".
    double ha, va, sd, th;
};
// State and distance are deliberately at odds: point 1 is unmeasured yet has a distance of 5.0,
// point 10 is measured with 0.0. Neither can be derived from the other.
inline const Point kPoints[3] = {{20, true, -30, 45.3015, 88.1234, 250.25, 1.4},
                                 {1, false, 0, 10.0, 90.0, 5.0, 0.0},
                                 {10, true, 0, 300.0, 90.0, 0.0, 0.0}};

class SetupWriterTest : public InstrumentWriterTest {
public:
    static constexpr int kWork = 9;
    int ProgramNo() const override { return 33; }

    // Uses EXPECT because the ASSERT macros need a function returning void; after a failed call
    // the builder goes on with whatever root holds, at worst the zeroed location.
    JDbNodeLoc Root(int program) {
        EXPECT_EQ(JDbPart0add(0, kWork, u"SETUP", program, u"", 1), 0);
        JDbNodeLoc root{};
        EXPECT_EQ(JDbNode0serch(0, &root, 2, kWork, u""), 0);
        return root;
    }
    // Writes nine bytes from b on, so the record must keep them adjacent and in this order: year,
    // month, day, hour, minute, second, then a second time of three bytes.
    static void Times(uint8_t* b) {
        const uint8_t t[9] = {26, 12, 14, 9, 0, 5, 9, 30, 0};
        std::copy(t, t + 9, b);
    }

    // Station 10, backsight 1, instrument height 1.55, the points of kPoints.
    void MakeGrab(int count = 3) {
        const JDbNodeLoc root = Root(setup_rec::kGrabProgram);
        setup_rec::GrabHeader h;
        h.kind = setup_rec::kGrabKindHeader;
        h.stationNo = 10;
        h.backsightNo = 1;
        h.instrumentHeight = 1.55;
        Times(&h.startYear);
        Add(root, &h, sizeof h);
        const JDbNodeLoc node = Child(root);
        for (int i = 0; i < count; ++i) {
            // The modulo lets count exceed the table: 5 gives points 20, 1, 10, 20, 1. A count of
            // 0 leaves the child node without points.
            const Point& p = kPoints[i % 3];
            setup_rec::GrabObservation o;
            o.kind = p.measured ? setup_rec::kGrabKindStored : setup_rec::kGrabKindNew;
            o.pointNo = p.no;
            o.targetHeight = p.th;
            o.horizontalAngle = p.ha;
            o.verticalAngle = p.va;
            o.slopeDistance = p.sd;
            o.prismConstant = p.prism;
            Add(node, &o, sizeof o);
        }
    }
    void MakeCheck(int program) {
        const JDbNodeLoc root = Root(program);
        setup_rec::CheckSetupRecord s;
        s.stationNo = 10;
        s.backsightNo = 1;
        s.instrumentHeight = 1.55;
        Times(&s.setupYear);
        Add(root, &s, sizeof s);
        const JDbNodeLoc node = Child(root);
        for (const Point& p : kPoints) {
            setup_rec::CheckPointRecord r;
            r.pointNo = p.no;
            // Point 1 becomes a failed point but keeps its angles and its distance of 5.0.
            r.state = p.measured ? setup_rec::kCheckMeasured : setup_rec::kCheckFailed;
            r.horizontalAngle = p.ha;
            r.verticalAngle = p.va;
            r.slopeDistance = p.sd;
            r.targetConstant = p.prism;
            r.targetHeight = p.th;
            Add(node, &r, sizeof r);
        }
    }
    // The face program's root holds the set-up, face and grid records; its points are measured,
    // not yet measured, unmeasurable or excluded.
    void MakeFace(bool withPoints = true) {
        const JDbNodeLoc root = Root(setup_rec::kFaceProgram);
        setup_rec::FaceSetupRecord s;
        s.stationNo = 10;
        s.backsightNo = 1;
        s.instrumentHeight = 1.55;
        Times(&s.startYear);
        Add(root, &s, sizeof s);
        // Stored with default values; a const object without an initializer compiles because the
        // type supplies defaults for its members.
        const setup_rec::FaceDefRecord face;
        Add(root, &face, sizeof face);
        const setup_rec::FaceGridRecord grid;
        Add(root, &grid, sizeof grid);
        // Created before the withPoints test, so a record without points still has its empty point
        // node.
        const JDbNodeLoc node = Child(root);
        if (!withPoints)
            return;
        // Point 1 occurs three times; the horizontal angles 10, 11 and 12 tell its entries apart.
        const struct {
            setup_rec::FacePointStatus status;
            int no, prism;
            double ha, va, sd;
        } points[] = {{setup_rec::kFacePointMeasured, 20, -30, 45.3015, 88.1234, 250.25},
                      {setup_rec::kFacePointNew, 1, 0, 10.0, 90.0, 5.0},
                      {setup_rec::kFacePointUnmeasurable, 1, 0, 11.0, 90.0, 0.0},
                      {setup_rec::kFacePointExcluded, 1, 0, 12.0, 90.0, 6.0},
                      {setup_rec::kFacePointMeasured, 10, 0, 300.0, 90.0, 0.0}};
        for (const auto& p : points) {
            setup_rec::FacePointRecord r;
            r.status = p.status;
            r.pointNo = p.no;
            r.horizontalAngle = p.ha;
            r.verticalAngle = p.va;
            r.slopeDistance = p.sd;
            r.prismConstant = p.prism;
            Add(node, &r, sizeof r);
        }
    }
    // The stake points (staked = measured) in the first node, every point again in the second.
    void MakeStake(bool observationNode = true) {
        const JDbNodeLoc root = Root(setup_rec::kStakeProgram);
        setup_rec::StakeSetupRecord s; // instrument height "none"
        s.instrumentPoint = 10;
        s.backsightPoint = 1;
        Times(s.created);
        Add(root, &s, sizeof s);
        const JDbNodeLoc stakes = Child(root);
        // Must come after the stakes node, since the order of creation makes it the second one.
        // Without it the zeroed location is never used, as the Add below is guarded by the same
        // flag.
        const JDbNodeLoc observations = observationNode ? Child(root) : JDbNodeLoc{};
        for (const Point& p : kPoints) {
            setup_rec::StakeRecord r;
            r.pointNo = p.no;
            r.done = p.measured ? 1 : 0;
            r.targetHeight = p.th;
            r.reflectorMm = p.prism;
            r.horizontal = p.ha;
            r.vertical = p.va;
            r.slope = p.sd;
            Add(stakes, &r, sizeof r);
            // Cleared after the stake copy has been added, so for points 20 and 10 the two nodes
            // differ in this flag alone.
            r.done = 0;
            if (observationNode)
                Add(observations, &r, sizeof r);
        }
    }
};

} // namespace olza::planesend::testing
