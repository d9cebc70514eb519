// The program library loaded as the main program loads it: a fresh start opens the set-up, a
// work record of another layout version is refused and the program asks to be ended, events
// without a screen do nothing.

#include "programs/stakerun/stakerun_resource.h"

#include "programs/stake-common/tests/fake_instrument/fake_instrument.h"

#include "libs/formkit/tests/program_host.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/ui.h"

#include <gtest/gtest.h>

#include <memory>

namespace olza::stakerun {
namespace {

using formkit::screen_test::answer_box;
using formkit::screen_test::Box;
using testkit::find_control;
using testkit::pump;
using testkit::text_of;

class ProgramTest : public formkit::screen_test::ProgramHostTest {
protected:
    void SetUp() override {
        ProgramHostTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        instrument = std::make_unique<stake::StakeInstrument>();
        ASSERT_NO_FATAL_FAILURE(Load(u"stakerun"));
    }
    void TearDown() override {
        // The program ends while the instrument it talks to is still bound.
        if (m_started)
            m_exit();
        m_started = false;
        instrument.reset();
        ProgramHostTest::TearDown();
    }

    std::unique_ptr<stake::StakeInstrument> instrument;
};

TEST_F(ProgramTest, FreshStartShowsTheSetUp) {
    EXPECT_EQ(m_event(40, 0), 0) << "no screen yet";
    ASSERT_NO_FATAL_FAILURE(Begin(112, u"測設", 0));
    HWND title = find_control(nullptr, IDC_STAKE_TITLE);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(text_of(title), u"測設");
    EXPECT_EQ(instrument->Calls("SetFrontPointAngle"),
              (std::vector<std::string>{"SetFrontPointAngle -1 -1"}));
    m_event(40, 0);
    EXPECT_EQ(instrument->Calls("StartDist").size(), 1u);
    EXPECT_EQ(m_calc(m_host, 112, u"", 1), 0);
    testkit::tap(find_control(nullptr, IDC_SETUP_END));
    EXPECT_TRUE(EndRequested());
    m_exit();
    m_started = false;
    EXPECT_EQ(find_control(nullptr, IDC_STAKE_TITLE), nullptr);
    m_event(40, 0);
    EXPECT_EQ(instrument->Calls("StartDist").size(), 1u);
}

TEST_F(ProgramTest, OtherVersionIsRefusedAndTheProgramEnds) {
    ASSERT_EQ(JDbPart0add(0, 3, u"OLD", 112, u"測設", 1), 0);
    Box box;
    answer_box(IDC_TMB_OK, &box);
    EXPECT_EQ(m_init(m_host, 112, u"測設", 3), 0);
    m_started = true;
    EXPECT_EQ(box.text, u"旧バージョンのデータのため、オープン出来ません。");
    EXPECT_EQ(box.caption, u"エラー");
    EXPECT_EQ(find_control(nullptr, IDC_STAKE_TITLE), nullptr);
    EXPECT_TRUE(EndRequested());
}

} // namespace
} // namespace olza::stakerun
