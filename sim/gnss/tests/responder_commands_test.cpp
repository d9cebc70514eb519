// The simulated receiver's checks of the set-up commands it takes, on frames written out by hand.
#include "sim/gnss/collector_responder.h"

#include <gtest/gtest.h>

namespace gnsssim {
namespace {

TEST(ResponderCommands, MaskAndSatelliteCommandsAreCheckedAndKept) {
    CollectorResponder sim(CollectorScenario{}, Line{});
    // 0x4F: 00 0A, mask 20, 2D fix, mode '0', FF, 0, 0, eight zeros.
    const std::vector<uint8_t> mask = {0x02, 0x00, 0x4F, 0x10, 0x00, 0x0A, 0x14, 0x00, 0x30, 0xFF, 0x00,
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xAC, 0x03};
    EXPECT_EQ(sim.feed(mask), std::vector<uint8_t>{0x06});
    EXPECT_EQ(sim.elevation_mask(), 20);
    // The same with a mask of 91 (checksum fixed up): refused.
    std::vector<uint8_t> steep = mask;
    steep[6] = 91;
    steep[20] = static_cast<uint8_t>(0xAC - 0x14 + 91);
    EXPECT_EQ(sim.feed(steep), std::vector<uint8_t>{0x15});
    EXPECT_EQ(sim.elevation_mask(), 20);

    // 0x54: disable (4) satellite 7, newer form; answered with the usage frame (type 0x55).
    const std::vector<uint8_t> disable = {0x02, 0x00, 0x54, 0x03, 0x04, 0x07, 0x01, 0x63, 0x03};
    std::vector<uint8_t> answer = sim.feed(disable);
    ASSERT_GE(answer.size(), 3u);
    EXPECT_EQ(answer[2], 0x55);
    EXPECT_EQ(sim.satellite_commands(), (std::vector<std::pair<int, int>>{{4, 7}}));
    // Action 9 is no action.
    const std::vector<uint8_t> unknown = {0x02, 0x00, 0x54, 0x03, 0x09, 0x07, 0x01, 0x68, 0x03};
    EXPECT_EQ(sim.feed(unknown), std::vector<uint8_t>{0x15});
    EXPECT_EQ(sim.satellite_commands().size(), 1u);
}

} // namespace
} // namespace gnsssim
