// Large surfaces hand their pixels on to the next surface of the same size, zeroed where a
// zeroed surface is asked for; small ones and other sizes do not.

#include "platform/gdi/pixel_pool.h"
#include "platform/gdi/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using olza::Surface;

bool all_zero(const Surface& s) {
    for (int y = 0; y < s.height(); ++y)
        if (!std::all_of(s.row(y), s.row(y) + s.width(), [](uint32_t p) { return p == 0; }))
            return false;
    return true;
}

TEST(PixelPool, ALargeSurfaceReusesTheBufferOfTheLastOfItsSize) {
    const uint32_t* first = nullptr;
    {
        Surface s(480, 640);
        s.fill(0x123456);
        first = s.row(0);
    }
    {
        Surface again(480, 640);
        EXPECT_EQ(again.row(0), first) << "the buffer was not kept";
        EXPECT_TRUE(all_zero(again)) << "a reused buffer must come zeroed";
        again.fill(0x00FF00);
    }
    {
        // Painted whole by its owner: handed on as it is.
        Surface unfilled(480, 640, Surface::Unfilled{});
        EXPECT_EQ(unfilled.row(0), first);
    }
    {
        Surface other(640, 480 + 1);
        EXPECT_NE(other.row(0), first) << "another size";
        EXPECT_TRUE(all_zero(other));
    }
}

TEST(PixelPool, SmallSurfacesAreNotKeptAndTheKeptAreBounded) {
    const size_t before = olza::gdi::kept_pixel_buffers();
    { Surface small(100, 100); }
    EXPECT_EQ(olza::gdi::kept_pixel_buffers(), before);
    {
        std::vector<std::unique_ptr<Surface>> many;
        for (int i = 0; i < 20; ++i)
            many.push_back(std::make_unique<Surface>(300 + i, 400));
    }
    EXPECT_LE(olza::gdi::kept_pixel_buffers(), 6u);
    EXPECT_GE(olza::gdi::kept_pixel_buffers(), 1u);
    // The newest are kept.
    const uint32_t* kept = nullptr;
    {
        Surface s(319, 400);
        kept = s.row(0);
        EXPECT_TRUE(all_zero(s));
    }
    Surface s(319, 400);
    EXPECT_EQ(s.row(0), kept);
}

} // namespace
