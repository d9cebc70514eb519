// The painter draws a one-pixel solid stroke as Polyline of its two ends instead of MoveToEx and
// LineTo, and the touching segments of one polyline as one Polyline. Both must give the very
// pixels of the segments drawn one by one; these cases pin that on the platform's rules.
#include "platform/gdi/tests/dib_canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using olza::test::DibCanvas;

constexpr int kW = 64, kH = 48;

bool same_pixels(const DibCanvas& a, const DibCanvas& b) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (a.at(x, y) != b.at(x, y))
                return false;
    return true;
}

// Chains of points, some off the bitmap, with turns back over themselves, steep and flat
// pieces and repeated points.
std::vector<std::vector<POINT>> chains() {
    std::vector<std::vector<POINT>> out = {
        {{5, 5}, {40, 5}, {40, 30}, {5, 5}},           // axis pieces and a diagonal back
        {{10, 40}, {50, 2}, {10, 40}, {11, 40}},       // straight back over itself
        {{-30, 20}, {90, 25}, {30, -40}, {30, 80}},    // through and out of the clip
        {{20, 20}, {20, 20}, {21, 21}, {21, 20}},      // a repeated point, one-pixel pieces
        {{0, 0}, {63, 47}, {0, 47}, {63, 0}, {0, 0}}, // corners, crossing itself
    };
    uint32_t s = 12345;
    auto next = [&](int lo, int hi) {
        s = s * 1103515245u + 12345u;
        return lo + int((s >> 8) % uint32_t(hi - lo + 1));
    };
    for (int n = 0; n < 40; ++n) {
        std::vector<POINT> c;
        const int count = next(2, 9);
        for (int i = 0; i < count; ++i)
            c.push_back({next(-15, kW + 15), next(-15, kH + 15)});
        out.push_back(c);
    }
    return out;
}

struct Pen {
    HPEN pen;
    explicit Pen(COLORREF c) : pen(CreatePen(PS_SOLID, 1, c)) {}
    ~Pen() { DeleteObject(pen); }
};

TEST(StrokeJoinTest, PolylineOfTwoPointsIsMoveToAndLineToInCopyAndXor) {
    Pen pen(RGB(200, 30, 90));
    for (int rop : {R2_COPYPEN, R2_XORPEN}) {
        for (const auto& chain : chains()) {
            DibCanvas one_by_one(kW, kH), as_polyline(kW, kH);
            one_by_one.fill_pattern();
            as_polyline.fill_pattern();
            for (DibCanvas* c : {&one_by_one, &as_polyline}) {
                SelectObject(c->dc(), pen.pen);
                SetROP2(c->dc(), rop);
            }
            for (size_t i = 0; i + 1 < chain.size(); ++i) {
                MoveToEx(one_by_one.dc(), chain[i].x, chain[i].y, nullptr);
                LineTo(one_by_one.dc(), chain[i + 1].x, chain[i + 1].y);
                ASSERT_TRUE(Polyline(as_polyline.dc(), &chain[i], 2));
            }
            EXPECT_TRUE(same_pixels(one_by_one, as_polyline)) << "rop " << rop << ", chain from ("
                                                              << chain[0].x << ", " << chain[0].y << ")";
        }
    }
}

// In the copy mix only: a joined polyline covers each pixel once however often its pieces cross
// (under XOR separate segments would take a crossing pixel away again).
TEST(StrokeJoinTest, TouchingSegmentsAsOnePolylineInCopyMix) {
    Pen pen(RGB(10, 160, 250));
    for (const auto& chain : chains()) {
        DibCanvas one_by_one(kW, kH), joined(kW, kH);
        one_by_one.fill_pattern();
        joined.fill_pattern();
        SelectObject(one_by_one.dc(), pen.pen);
        SelectObject(joined.dc(), pen.pen);
        for (size_t i = 0; i + 1 < chain.size(); ++i) {
            MoveToEx(one_by_one.dc(), chain[i].x, chain[i].y, nullptr);
            LineTo(one_by_one.dc(), chain[i + 1].x, chain[i + 1].y);
        }
        ASSERT_TRUE(Polyline(joined.dc(), chain.data(), int(chain.size())));
        EXPECT_TRUE(same_pixels(one_by_one, joined))
            << "chain from (" << chain[0].x << ", " << chain[0].y << ")";
    }
}

} // namespace
