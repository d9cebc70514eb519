#pragma once
// The points of a round trip: put into the list as they go out, and checked as they come back.

#include "utilities/filexfer/tests/points.h"
#include "utilities/filexfer/xfer_settings.h"

#include "libs/pointstore/pointstore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace olza::filexfer {

// The list holds exactly these points.
inline void Fill(const std::vector<KeptPoint>& kept) {
    JZaReset();
    for (const KeptPoint& k : kept) {
        const int r = JZaAppendNoName(k.no, k.name.c_str());
        JZaPutXY(r, k.x, k.y);
        if (k.hasZ)
            JZaPutZ(r, k.z);
    }
}

// The first `count` kept points are in the list: under their numbers, or for APA under 1, 2, ...
// in order; names, X, Y to 0.1 mm, and the Z in 3D where they had one.
inline void ExpectBack(const std::vector<KeptPoint>& kept, size_t count, int format, int mode) {
    ASSERT_EQ(JZaGetCnt(), static_cast<int>(count)) << format << mode;
    for (size_t i = 0; i < count; ++i) {
        const KeptPoint& k = kept[i];
        const int r = format == kApa ? JZaSearchNo(static_cast<int>(i) + 1) : JZaSearchNo(k.no);
        ASSERT_GE(r, 0) << format << " " << k.no;
        WCHAR name[32] = {};
        JZaGetName(r, name);
        std::u16string padded = k.name;
        padded.resize(16, u' ');
        EXPECT_EQ(std::u16string(name), padded) << format << " " << k.no;
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(JZaGetXY(r, &x, &y), 0);
        EXPECT_NEAR(x, k.x, 1e-4);
        EXPECT_NEAR(y, k.y, 1e-4);
        EXPECT_EQ(JZaGetZ(r, &z) == 0, mode == k3D && k.hasZ) << format << " " << k.no;
        if (mode == k3D && k.hasZ) {
            EXPECT_NEAR(z, k.z, 1e-4);
        }
    }
}

} // namespace olza::filexfer
