// Text and antialiased edges mix a colour into pixels by coverage: the word-wide mix must give
// the very bits of the per-channel formula, for every colour, pixel and coverage.

#include "platform/gdi/blend.h"

#include <gtest/gtest.h>

#include <random>

namespace olza::gdi {
namespace {

TEST(BlendPixel, SameBitsAsPerChannelForEveryChannelValueAndCoverage) {
    // Every (colour, pixel, coverage) triple of one channel, in all three channels at once and
    // in each channel alone (the others 0 and 255 in turn), with the top bytes set as garbage.
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c = 0; c < 256; ++c)
            for (uint32_t d = 0; d < 256; ++d) {
                const uint32_t cs[] = {0xFF000000u | c * 0x010101u, c << 16, c << 8, c | 0x00FF00FFu};
                const uint32_t ds[] = {0x7F000000u | d * 0x010101u, d << 16 | 0xFFu, d << 8, d};
                for (int i = 0; i < 4; ++i)
                    if (blend_pixel(cs[i], ds[i], a) != blend_pixel_by_channel(cs[i], ds[i], a))
                        FAIL() << std::hex << cs[i] << ' ' << ds[i] << ' ' << a;
            }
}

TEST(BlendPixel, SameBitsAsPerChannelOnRandomPixels) {
    std::mt19937 rng(36);
    for (int i = 0; i < 1'000'000; ++i) {
        const uint32_t c = rng(), d = rng(), a = rng() & 0xFF;
        ASSERT_EQ(blend_pixel(c, d, a), blend_pixel_by_channel(c, d, a))
            << std::hex << c << ' ' << d << ' ' << a;
    }
}

} // namespace
} // namespace olza::gdi
