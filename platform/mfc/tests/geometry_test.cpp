/*
 * Checks the arithmetic of CRect, CPoint and CSize and how they mix with the plain RECT, POINT and
 * SIZE structs. Most CRect operations run from a table: each case builds a rectangle in a lambda,
 * and the loop compares it with the expected one. Other tests cover measurements, access to a
 * rectangle's corners in place, and comparisons. GoogleTest finds PrintTo through the argument's
 * type, so it is declared outside the unnamed namespace.
 */
#include "platform/mfc/geometry.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Readable rectangles in failures.
inline void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

// One table row. run returns the resulting rectangle; where an operation also returns a success
// flag, the lambda checks that itself.
struct RectCase {
    const char* what;
    std::function<CRect()> run;
    CRect expected;
};

TEST(CRect, OperationsFollowTheDevicesRectangleRules) {
    // The lambdas capture these three by reference, which works because the table runs inside this
    // function. They are const, so no case can disturb the next.
    const CRect a(0, 0, 10, 10);
    const CRect b(5, 5, 20, 15);
    // Zero width is enough to make it empty, although it is 5 high.
    const CRect empty(3, 3, 3, 8);
    const RectCase cases[] = {
        {"intersect",
         [&] {
             // The overlap takes the larger left and top and the smaller right and bottom: 5, 5,
             // 10, 10.
             CRect r;
             EXPECT_TRUE(r.IntersectRect(&a, &b));
             return r;
         },
         CRect(5, 5, 10, 10)},
        {"intersect touching edges is empty",
         [&] {
             // Starts non-zero, so the expected zeros show that a failed intersection still
             // overwrites the target. Right edges are exclusive, so a ending at 10 and c starting
             // at 10 share no point.
             CRect r(1, 1, 2, 2);
             CRect c(10, 0, 20, 10);
             EXPECT_FALSE(r.IntersectRect(&a, &c));
             return r;
         },
         CRect(0, 0, 0, 0)},
        {"intersect with an empty one",
         [&] {
             CRect r;
             EXPECT_FALSE(r.IntersectRect(&a, &empty));
             return r;
         },
         CRect(0, 0, 0, 0)},
        {"union",
         [&] {
             CRect r;
             EXPECT_TRUE(r.UnionRect(&a, &b));
             return r;
         },
         CRect(0, 0, 20, 15)},
        {"union ignores an empty one",
         [&] {
             // Were the empty rectangle counted, its left and top of 3 would replace b's 5.
             CRect r;
             EXPECT_TRUE(r.UnionRect(&empty, &b));
             return r;
         },
         CRect(5, 5, 20, 15)},
        {"union of two empty ones",
         [&] {
             // Non-zero at first, because a union that returns FALSE must still clear its target.
             CRect r(1, 2, 3, 4);
             EXPECT_FALSE(r.UnionRect(&empty, &empty));
             return r;
         },
         CRect(0, 0, 0, 0)},
        {"inflate",
         [&] {
             CRect r(a);
             // Each amount applies to both opposite sides, so the width grows by 4, from 10 to 14,
             // and the height by 6.
             r.InflateRect(2, 3);
             return r;
         },
         CRect(-2, -3, 12, 13)},
        {"inflate by sides",
         [&] {
             CRect r(a);
             r.InflateRect(1, 2, 3, 4);
             return r;
         },
         CRect(-1, -2, 13, 14)},
        {"deflate",
         [&] {
             CRect r(a);
             r.DeflateRect(1, 1);
             return r;
         },
         CRect(1, 1, 9, 9)},
        {"deflate by a rect",
         [&] {
             CRect r(a);
             // The fields of d are amounts per side, not a position: right becomes 10 - 3 = 7 and
             // bottom 10 - 4 = 6.
             CRect d(1, 2, 3, 4);
             r.DeflateRect(&d);
             return r;
         },
         CRect(1, 2, 7, 6)},
        {"offset",
         [&] {
             CRect r(a);
             r.OffsetRect(-5, 7);
             return r;
         },
         CRect(-5, 7, 5, 17)},
        {"offset by a point",
         [&] {
             CRect r(a);
             r.OffsetRect(CPoint(1, 2));
             return r;
         },
         CRect(1, 2, 11, 12)},
        {"normalize",
         [] {
             // Left exceeds right and top exceeds bottom, so both pairs are swapped.
             CRect r(10, 20, 0, 5);
             r.NormalizeRect();
             return r;
         },
         CRect(0, 5, 10, 20)},
        {"move to",
         [&] {
             CRect r(b);
             // Moves the top-left corner and keeps the size: b is 15 wide and 10 high.
             r.MoveToXY(0, 0);
             return r;
         },
         CRect(0, 0, 15, 10)},
        {"operator &", [&] { return a & b; }, CRect(5, 5, 10, 10)},
        {"operator |", [&] { return a | b; }, CRect(0, 0, 20, 15)},
        {"operator + size", [&] { return a + CSize(1, 1); }, CRect(1, 1, 11, 11)},
        {"operator - point", [&] { return a - CPoint(1, 1); }, CRect(-1, -1, 9, 9)},
        {"point and size", [] { return CRect(CPoint(2, 3), CSize(4, 5)); }, CRect(2, 3, 6, 8)},
        {"set",
         [] {
             CRect r;
             r.SetRect(1, 2, 3, 4);
             return r;
         },
         CRect(1, 2, 3, 4)},
        {"set empty",
         [&] {
             CRect r(a);
             r.SetRectEmpty();
             return r;
         },
         CRect(0, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        // Also labels failures of the checks inside the lambdas, since run is called within this
        // scope.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.run(), c.expected);
    }
}

TEST(CRect, MeasuresAndTests) {
    CRect r(-3, -3, 4, 8);
    EXPECT_EQ(r.Width(), 7);
    EXPECT_EQ(r.Height(), 11);
    EXPECT_EQ(r.Size(), CSize(7, 11));
    // The halves are (-3 + 4) / 2 = 0.5 and (-3 + 8) / 2 = 2.5, which give 0 and 2.
    EXPECT_EQ(r.CenterPoint(), CPoint(0, 2)); // rounds toward zero
    // The left and top edges belong to the rectangle, so its first point is (-3, -3) and its last
    // (3, 7).
    EXPECT_TRUE(r.PtInRect(CPoint(-3, -3)));
    EXPECT_FALSE(r.PtInRect(CPoint(4, 0))); // right edge outside
    EXPECT_FALSE(r.PtInRect(CPoint(0, 8))); // bottom edge outside
    EXPECT_TRUE(r.PtInRect(CPoint(3, 7)));
    EXPECT_FALSE(r.IsRectEmpty());
    EXPECT_TRUE(CRect(5, 0, 5, 10).IsRectEmpty());
    // A right edge before the left one counts as empty too, not just zero width.
    EXPECT_TRUE(CRect(5, 10, 0, 20).IsRectEmpty());
    // Null is narrower than empty: this one has no width, but its fields are not all zero.
    EXPECT_FALSE(CRect(5, 0, 5, 10).IsRectNull());
    EXPECT_TRUE(CRect().IsRectNull());
    EXPECT_TRUE(r.EqualRect(CRect(-3, -3, 4, 8)));
    EXPECT_TRUE(r != CRect(-3, -3, 4, 9));
}

TEST(CRect, CornersAreTheRectanglesOwnFields) {
    CRect r(1, 2, 3, 4);
    r.TopLeft() = CPoint(10, 20);
    // BottomRight also refers into r, so (3, 4) moved by (100, 100) changes r itself to end at
    // (103, 104).
    r.BottomRight().Offset(100, 100);
    EXPECT_EQ(r, CRect(10, 20, 103, 104));
    // Relies on left, top, right, bottom lying in memory as two consecutive POINTs; reordering or
    // adding fields between them would break this.
    POINT* corners = &r.TopLeft();
    corners[1].x = 50; // the bottom-right corner, as callers that pass &rect.TopLeft() expect
    EXPECT_EQ(r.right, 50);

    // A CRect goes wherever a RECT goes.
    RECT plain{0, 0, 1, 1};
    // The conversion yields the address of r and not of a copy, so writing through p changes r.
    LPRECT p = r;
    *p = plain;
    EXPECT_EQ(r, CRect(0, 0, 1, 1));
    CRect copy(&plain);
    EXPECT_EQ(copy, r);
}

TEST(CPointCSize, Arithmetic) {
    CPoint p(3, 4);
    p += CSize(1, 1);
    EXPECT_EQ(p, CPoint(4, 5));
    // Subtracting two points gives a size, the distance between them: (4 - 1, 5 - 2).
    EXPECT_EQ(p - CPoint(1, 2), CSize(3, 3));
    EXPECT_EQ(p + CSize(-4, -5), CPoint(0, 0));
    EXPECT_EQ(-p, CPoint(-4, -5));
    CSize s(2, 3);
    s -= CSize(1, 1);
    EXPECT_EQ(s, CSize(1, 2));
    // A mouse message's lParam: signed 16-bit halves.
    EXPECT_EQ(CPoint(static_cast<LPARAM>(MAKELONG(-5, 7))), CPoint(-5, 7));
}

// Written out, not through EXPECT_EQ: an ambiguous comparison is reported only outside
// GoogleTest's headers.
TEST(CPointCSize, CompareWithTheirOwnKindAndThePlainStruct) {
    const POINT plain{4, 5};
    const SIZE plain_size{1, 2};
    EXPECT_TRUE(CPoint(4, 5) == CPoint(4, 5));
    EXPECT_TRUE(CPoint(4, 5) != CPoint(4, 6));
    // The plain struct is tried on the left here and on the right below, so either order must
    // resolve to a single operator.
    EXPECT_TRUE(plain == CPoint(4, 5));
    EXPECT_FALSE(CPoint(4, 5) != plain);
    EXPECT_TRUE(CSize(1, 2) == CSize(1, 2));
    // The same two numbers swapped must differ, so each field is compared with its counterpart.
    EXPECT_TRUE(CSize(1, 2) != CSize(2, 1));
    EXPECT_TRUE(plain_size == CSize(1, 2));
}

} // namespace
