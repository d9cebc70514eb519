// Plot in slot 1 beside the total-station plug-in in slot 0: starting, running and closing a
// plotting command leaves the station choice where it was.

#include "plugins/Plot/tests/plot_fixture.h"

#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"

#include <memory>
#include <utility>

namespace olza::plot::testing {
namespace {

class BesideTest : public PlotTest {
protected:
    void BeforeStart() override { m_instrument = std::make_unique<setobs::SetObsInstrument>(); }
    void TearDown() override {
        PlotTest::TearDown();
        m_instrument.reset();
    }

private:
    std::unique_ptr<setobs::SetObsInstrument> m_instrument;
};

TEST_F(BesideTest, SlotZeroIsUntouched) {
    Command(ID_TABLE_TS_STATION);
    HWND station = Window(u"器械点を指示してください。");
    ASSERT_TRUE(Visible(station));
    for (auto [button, first] :
         {std::pair{kPointInfo, u"実体点を指示"}, std::pair{kFourPoint, u"４点交点"}}) {
        SCOPED_TRACE(button);
        Launch(button);
        HWND plot = Window(first);
        ASSERT_TRUE(Visible(plot));
        EXPECT_TRUE(Visible(station));
        Cancel(plot);
        EXPECT_EQ(AnyWindow(first), nullptr);
        EXPECT_EQ(AnyWindow(u"器械点を指示してください。"), station);
    }
    Launch(kInputPlot);
    HWND input = Window(u"入力プロット");
    ASSERT_TRUE(Visible(input));
    testkit::save_screenshot("plot_beside_station");
    Cancel(input);
    EXPECT_EQ(AnyWindow(u"入力プロット"), nullptr);
    // The host's show-again reaches slot 0, which picks on as before.
    EXPECT_TRUE(Visible(AnyWindow(u"器械点を指示してください。")));
    TapPoint(1);
    EXPECT_TRUE(Visible(Window(u"後視点を指示してください。")));
}

} // namespace
} // namespace olza::plot::testing
