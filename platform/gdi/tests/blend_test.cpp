// Text and antialiased edges mix a colour into pixels by coverage: the word-wide mix must give
// the very bits of the per-channel formula, for every colour, pixel and coverage.

#include "platform/gdi/blend.h"
#include "platform/gdi/rows.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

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

TEST(BlendRow, SameBitsAsPixelByPixel) {
    // Rows of every length up to 70 at every alignment, their coverage in runs of none, full and
    // partial as glyph edges have them, their pixels' top bytes set as garbage.
    std::mt19937 rng(3636);
    for (int round = 0; round < 20'000; ++round) {
        const int n = static_cast<int>(rng() % 71);
        const int offset = static_cast<int>(rng() % 4);
        std::vector<uint8_t> m(static_cast<size_t>(n + offset));
        for (int x = offset; x < n + offset;) {
            const int run = 1 + static_cast<int>(rng() % 9);
            const uint32_t kind = rng() % 4;
            for (int k = 0; k < run && x < n + offset; ++k, ++x)
                m[static_cast<size_t>(x)] = kind == 0   ? 0
                                            : kind == 1 ? 255
                                            : kind == 2 ? static_cast<uint8_t>(rng())
                                                        : static_cast<uint8_t>(1 + rng() % 254);
        }
        std::vector<uint32_t> row(static_cast<size_t>(n + offset));
        for (uint32_t& p : row)
            p = rng();
        const uint32_t pixel = rng();
        std::vector<uint32_t> want = row;
        for (int x = offset; x < n + offset; ++x) {
            const uint32_t a = m[static_cast<size_t>(x)];
            uint32_t& d = want[static_cast<size_t>(x)];
            if (a == 255)
                d = pixel;
            else if (a != 0)
                d = blend_pixel_by_channel(pixel, d, a);
        }
        blend_row(row.data() + offset, m.data() + offset, n, pixel);
        ASSERT_EQ(row, want) << "round " << round << ", " << n << " pixels from " << offset;
    }
}

} // namespace
} // namespace olza::gdi
