#pragma once
// The boundobs library loaded over fresh stores as the main program loads it, and work records
// made behind its back; shared by the program and side screen tests.

#include "programs/boundobs/bound_work.h"

#include "libs/formkit/tests/program_host.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"

#include <gtest/gtest.h>

namespace olza::boundobs {

class BoundProgramFixture : public formkit::screen_test::ProgramHostTest {
protected:
    void SetUp() override {
        ProgramHostTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        ASSERT_NO_FATAL_FAILURE(Load(u"boundobs"));
        work.onWriteError = [] {};
    }
    void TearDown() override {
        work.onWriteError = nullptr;
        ProgramHostTest::TearDown();
    }
    // A work record "OLD" with `sides` direct sides 1-2 and the tolerance divisor n.
    int StoredWork(int sides, int divisor = 2000) {
        work.Load(records::kBoundProgram, u"境界点間観測", 0);
        work.partName = u"OLD";
        EXPECT_EQ(work.EnsureRecord(), 0);
        BoundConditions c = work.LoadConditions();
        c.toleranceDivisor = divisor;
        EXPECT_TRUE(work.SaveConditions(c));
        for (int k = 0; k < sides; ++k) {
            records::SideRecord s;
            s.method = records::kSideDirect;
            s.pointA = 1;
            s.pointB = 2;
            s.obs1 = {0.0, 90.0, 20.0, 20.0};
            EXPECT_EQ(work.SaveSide(k, s), k + 1);
        }
        return work.workNo();
    }

    BoundWork& work = BoundWork::Get(); // the test's own, over the same stores
};

} // namespace olza::boundobs
