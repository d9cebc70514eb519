#pragma once
// The rover's engine against RTKLIB str2str as its NTRIP caster, in the private network namespace
// CTest gives these suites: the caster started (or the case skipped with the reason), the manual
// clock, the client logged in to the caster's mount point, and the base's live stream.

#include "libs/gnsslink/tests/sim/collector_world.h"
#include "outside/castlink/castlink.h"
#include "outside/castlink/tests/str2str_caster.h"

#include <gtest/gtest.h>

#include <memory>

namespace gnsssim::test {

class CasterWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string reason = olza::castlink::test::CasterSkipReason(); !reason.empty())
            GTEST_SKIP() << reason;
        m_caster = std::make_unique<olza::castlink::test::Str2str>();
        ASSERT_TRUE(m_caster->ready()) << "str2str did not start as a caster";
        olza::clock_set_manual(true);
    }
    void TearDown() override {
        m_feed.reset();
        Ntrip_Disconnect();
        m_caster.reset();
        olza::clock_reset_for_tests();
    }
    static void LogIn() {
        ASSERT_EQ(Ntrip_Set_Param("127.0.0.1", olza::castlink::test::kCasterPort, "rover", "secret", 0), 0);
        ASSERT_EQ(Ntrip_Connect("LAN"), 0);
        ASSERT_EQ(Ntrip_Set_MountPoint("GMSD7"), 0);
        ASSERT_EQ(Ntrip_Login(), 0);
    }

    std::unique_ptr<olza::castlink::test::Str2str> m_caster;
    std::unique_ptr<rtcmfeed::PacedFeed> m_feed;
};

} // namespace gnsssim::test
