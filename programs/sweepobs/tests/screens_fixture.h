#pragma once
// The program loaded over opened stores as the main program loads it, with the fake instrument
// noting its calls; work records prepared and read back through the test's own data layer.

#include "programs/sweepobs/face_work.h"
#include "programs/sweepobs/sweepobs_resource.h"
#include "programs/sweepobs/tests/store_fixture.h"

#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/program_host.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/kernel/clock.h"
#include "platform/testkit/ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace olza::sweepobs {

using namespace formkit::screen_test;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

class FaceScreens : public ProgramHostTest {
protected:
    void SetUp() override {
        ProgramHostTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenStores());
        SetWallClock(9, 30, 15);
        instrument = std::make_unique<setobs::SetObsInstrument>();
        instrument->Set("status0", 1);
        ASSERT_NO_FATAL_FAILURE(Load(u"sweepobs"));
    }
    void TearDown() override {
        ProgramHostTest::TearDown();
        instrument.reset();
    }
    void Start(int work = 0) { Begin(34, u"面計測", work); }
    void Event(int code) {
        m_event(code, 0);
        testkit::pump();
    }
    // Taps and notes the box it opens, answered with the button; empty when none opened.
    static Box TapBox(int id, int button) {
        Box seen;
        answer_box(button, &seen);
        tap(Item(id));
        testkit::forget_pending_answers();
        return seen;
    }
    static bool Enabled(int id) { return IsWindowEnabled(Item(id)) != FALSE; }
    static bool Visible(int id) { return IsWindowVisible(Item(id)) != FALSE; }
    static bool On(int screen) {
        const int probe[] = {0, IDC_FACE_ZERO_SET, IDC_FACE_VERTICAL, IDC_FACE_HA, IDC_FACE_RESET, IDC_FACE_START_LABEL};
        return Item(probe[screen - 128]) != nullptr;
    }
    // The work record as stored now.
    static FaceWork Stored(int part) {
        FaceWork w;
        w.Load(34, u"面計測", part);
        return w;
    }
    // A stored work record with assumed coordinates, a vertical face and its point records.
    static int StoredWork(const std::vector<FacePointRecord>& points, FaceGridRecord grid = {}) {
        FaceWork w;
        w.Load(34, u"面計測", 0);
        FacePartInfo part = w.part();
        part.name = u"W1";
        EXPECT_EQ(w.SavePart(part), 0);
        FaceSetupRecord s = w.setup();
        s.instrumentHeight = 1.5;
        s.stationNo = 1;
        s.backsightNo = 2;
        s.assumed = 1;
        EXPECT_TRUE(w.StoreSetup(s));
        FaceDefRecord d = w.def();
        d.method = records::kFaceVertical;
        for (int i = 0; i < 2; ++i) {
            d.horizontalAngle[i] = 10.0 * i;
            d.verticalAngle[i] = 80.0 + 20 * i;
            d.slopeDistance[i] = 20.0;
        }
        EXPECT_TRUE(w.StoreDef(d));
        EXPECT_TRUE(w.StoreAll(grid));
        for (const FacePointRecord& p : points)
            EXPECT_EQ(w.AddPointRecord(p), 0);
        return w.part().number;
    }
    static FacePointRecord Measured(int no, double ha, double va, double sd, int16_t status = 1) {
        FacePointRecord r;
        r.status = status;
        r.pointNo = no;
        r.horizontalAngle = ha;
        r.verticalAngle = va;
        r.slopeDistance = sd;
        return r;
    }

    std::unique_ptr<setobs::SetObsInstrument> instrument;
};

} // namespace olza::sweepobs
