// The program library loaded as the main program loads it: the set-up under the given title
// with the stored points, events handed to the open screen, the end request, and nothing left
// after the exit.

#include "programs/alignstake/alignstake_resource.h"

#include "programs/stake-common/tests/fake_instrument/fake_instrument.h"

#include "libs/formkit/tests/program_host.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/ui.h"

#include <gtest/gtest.h>

#include <memory>

namespace olza::align {
namespace {

using testkit::find_control;
using testkit::text_of;

// Drives the loaded library through its entry points, from set-up to exit, and judges it by the
// controls on screen and the calls the fake instrument records. The fake exists before the library
// loads and is released only after the exit. The recorded calls add up over a test, so later
// checks compare running totals.
class AlignProgramTest : public formkit::screen_test::ProgramHostTest {
protected:
    void SetUp() override {
        ProgramHostTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        instrument = std::make_unique<stake::StakeInstrument>();
        ASSERT_NO_FATAL_FAILURE(Load(u"alignstake"));
    }
    void TearDown() override {
        // A test that has already called the exit clears m_started, so the exit does not run a
        // second time here.
        if (m_started)
            m_exit();
        m_started = false;
        instrument.reset();
        ProgramHostTest::TearDown();
    }

    std::unique_ptr<stake::StakeInstrument> instrument;
};

TEST_F(AlignProgramTest, StartsOnTheSetUpAndEndsClean) {
    EXPECT_EQ(m_event(40, 0), 0) << "no screen yet";
    // Stored before Begin so that the opening screen can show it; no backsight is stored, so that
    // field stays empty.
    SetAppJkn(107, u"defKikai", u"12");
    ASSERT_NO_FATAL_FAILURE(Begin(107, u"線形専用測設", 0));
    HWND title = find_control(nullptr, IDC_ALIGN_TITLE);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(text_of(title), u"線形専用測設");
    EXPECT_EQ(text_of(find_control(nullptr, IDC_ASET_STATION_NO)), u"12");
    EXPECT_EQ(text_of(find_control(nullptr, IDC_ASET_BACKSIGHT_NO)), u"");
    EXPECT_EQ(instrument->Calls("SetFrontPointAngle"),
              (std::vector<std::string>{"SetFrontPointAngle -1 -1"}));
    m_event(40, 0);
    EXPECT_EQ(instrument->Calls("StartDist").size(), 1u) << "handed to the set-up";
    EXPECT_EQ(m_calc(m_host, 107, u"", 1), 0);
    testkit::tap(find_control(nullptr, IDC_ASET_END));
    EXPECT_TRUE(EndRequested());
    m_exit();
    m_started = false;
    EXPECT_EQ(find_control(nullptr, IDC_ALIGN_TITLE), nullptr);
    // One call was counted after opening; the second has come by the end of the exit.
    EXPECT_EQ(instrument->Calls("SetFrontPointAngle").size(), 2u);
    // With the screen gone the same event starts no measurement, so the total stays at 1.
    m_event(40, 0);
    EXPECT_EQ(instrument->Calls("StartDist").size(), 1u);
}

} // namespace
} // namespace olza::align
