/*
 * Adds arithmetic, comparison and rectangle operations to the plain coordinate records without
 * adding any state. The in-place methods do the work and most operators forward to them: a
 * rectangle shifted by a point or size goes through OffsetRect, one resized by a RECT pointer
 * through InflateRect or DeflateRect, and intersections and unions through IntersectRect and
 * UnionRect. Operators that return a rectangle change a copy, so their operands keep their values.
 * Nothing reorders edges unless NormalizeRect is called, so a rectangle with swapped edges stays
 * that way and counts as empty.
 */
#pragma once
// CPoint, CSize and CRect: POINT, SIZE and RECT with members, byte for byte the same records,
// so a CRect* can go wherever a RECT* goes. The rectangle rules are the device's: a rectangle
// covers [left, right) x [top, bottom), and one with right <= left or bottom <= top is empty.
// TopLeft() and BottomRight() are views of the rectangle's own fields, hence may_alias.

#include "platform/core/types.h"

#include <algorithm>
#include <cstddef>

// Declared ahead because CPoint's operators return these types; the bodies that need them complete
// stand after CRect.
class CSize;
class CRect;

// Has no data member or virtual function of its own; either would change the size and offsets
// asserted at the end.
class [[gnu::may_alias]] CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int initX, int initY) : POINT{initX, initY} {}
    CPoint(POINT initPt) : POINT(initPt) {}
    // The width becomes x and the height y, so a size can stand in for an offset from the origin.
    CPoint(SIZE initSize) : POINT{initSize.cx, initSize.cy} {}
    // Low word x, high word y, both signed (as a mouse message's lParam).
    explicit CPoint(LPARAM dwPoint)
        : POINT{static_cast<SHORT>(LOWORD(dwPoint)), static_cast<SHORT>(HIWORD(dwPoint))} {}

    void Offset(int xOffset, int yOffset) {
        x += xOffset;
        y += yOffset;
    }
    void Offset(POINT point) { Offset(point.x, point.y); }
    void Offset(SIZE size) { Offset(size.cx, size.cy); }
    void SetPoint(int X, int Y) {
        x = X;
        y = Y;
    }

    bool operator==(POINT point) const { return x == point.x && y == point.y; }
    bool operator!=(POINT point) const { return !(*this == point); }
    // Two of this class compare without C++20's reversed candidate of the one above, which makes
    // a == b ambiguous (clang says so).
    bool operator==(const CPoint& point) const { return *this == static_cast<const POINT&>(point); }
    bool operator!=(const CPoint& point) const { return !(*this == point); }
    void operator+=(SIZE size) { Offset(size); }
    // Subtraction is an offset by the negated amounts, so Offset stays the one place that changes
    // the fields here.
    void operator-=(SIZE size) { Offset(-size.cx, -size.cy); }
    void operator+=(POINT point) { Offset(point); }
    void operator-=(POINT point) { Offset(-point.x, -point.y); }

    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    // Taking a size away leaves a point, while taking a point away gives a size: (10, 20) minus
    // the size (3, 4) is the point (7, 16).
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator-() const { return CPoint(-x, -y); }
    CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
    // The difference of two points is a size.
    CSize operator-(POINT point) const;
    CRect operator+(const RECT* lpRect) const;
    CRect operator-(const RECT* lpRect) const;
};

class [[gnu::may_alias]] CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int initCX, int initCY) : SIZE{initCX, initCY} {}
    CSize(SIZE initSize) : SIZE(initSize) {}
    // The reverse of CPoint's constructor from a SIZE: x becomes the width and y the height.
    CSize(POINT initPt) : SIZE{initPt.x, initPt.y} {}

    void SetSize(int CX, int CY) {
        cx = CX;
        cy = CY;
    }

    bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    bool operator!=(SIZE size) const { return !(*this == size); }
    // As CPoint's: two of this class compare without an ambiguous reversed candidate.
    bool operator==(const CSize& size) const { return *this == static_cast<const SIZE&>(size); }
    bool operator!=(const CSize& size) const { return !(*this == size); }
    void operator+=(SIZE size) {
        cx += size.cx;
        cy += size.cy;
    }
    void operator-=(SIZE size) {
        cx -= size.cx;
        cy -= size.cy;
    }
    CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    // A size combined with a point gives a point: size (3, 4) plus point (10, 20) is (13, 24).
    CPoint operator+(POINT point) const { return CPoint(cx + point.x, cy + point.y); }
    CPoint operator-(POINT point) const { return CPoint(cx - point.x, cy - point.y); }
    CRect operator+(const RECT* lpRect) const;
    CRect operator-(const RECT* lpRect) const;
};

class [[gnu::may_alias]] CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& srcRect) : RECT(srcRect) {}
    // Reads through the pointer without a test, so it must not be null; the same holds for the
    // other members that take a RECT pointer.
    CRect(const RECT* lpSrcRect) : RECT(*lpSrcRect) {}
    // The far corner is the point plus the size: (10, 20) with size (30, 40) gives {10, 20, 40,
    // 60}.
    CRect(POINT point, SIZE size) : RECT{point.x, point.y, point.x + size.cx, point.y + size.cy} {}
    // The corners are stored as given; if they may be swapped, call NormalizeRect afterwards.
    CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    // Negative when the edges are swapped: left 10 and right 4 give -6.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // The reference points into this rectangle, so writing through it moves the left and top edges
    // alone, and it must not outlive the rectangle. The cast relies on top following left just as
    // y follows x.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // Rounds toward zero, as the class library does.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    // Stricter than IsRectEmpty: {5, 5, 5, 9} is empty but not null, while a null rectangle is
    // also empty.
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // The right and bottom edges lie outside: {0, 0, 10, 10} contains (0, 0) and (9, 9) but not
    // (10, 9). A rectangle with swapped edges contains no point.
    BOOL PtInRect(POINT point) const {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }
    // Compares the four edges, not the area covered, so two empty rectangles with different edges
    // are unequal.
    BOOL EqualRect(const RECT* lpRect) const {
        return left == lpRect->left && top == lpRect->top && right == lpRect->right &&
               bottom == lpRect->bottom;
    }

    void SetRect(int x1, int y1, int x2, int y2) {
        left = x1;
        top = y1;
        right = x2;
        bottom = y2;
    }
    void SetRect(POINT topLeft, POINT bottomRight) {
        SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    // The cast picks RECT's own assignment. Assigning to *this directly would call operator=
    // below, which calls CopyRect again without end.
    void CopyRect(const RECT* lpSrcRect) { *static_cast<RECT*>(this) = *lpSrcRect; }

    // Each side moves, so the width grows by 2 * x and the height by 2 * y: {10, 10, 20, 20}
    // inflated by (2, 3) becomes {8, 7, 22, 23}.
    void InflateRect(int x, int y) {
        left -= x;
        top -= y;
        right += x;
        bottom += y;
    }
    void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    // The fields of lpRect are distances for the four sides, not coordinates.
    void InflateRect(const RECT* lpRect) {
        left -= lpRect->left;
        top -= lpRect->top;
        right += lpRect->right;
        bottom += lpRect->bottom;
    }
    void InflateRect(int l, int t, int r, int b) {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    // Nothing stops at zero size: {0, 0, 4, 4} deflated by (3, 3) becomes {3, 3, 1, 1}, which
    // counts as empty.
    void DeflateRect(int x, int y) { InflateRect(-x, -y); }
    void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
    void DeflateRect(const RECT* lpRect) {
        left += lpRect->left;
        top += lpRect->top;
        right -= lpRect->right;
        bottom -= lpRect->bottom;
    }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }

    void OffsetRect(int x, int y) {
        left += x;
        top += y;
        right += x;
        bottom += y;
    }
    void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
    void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
    // The right edge is set first because Width() still needs the old left. With left 10 and right
    // 30, MoveToX(5) sets right to 20 + 5 = 25, then left to 5.
    void MoveToX(int x) {
        right = Width() + x;
        left = x;
    }
    void MoveToY(int y) {
        bottom = Height() + y;
        top = y;
    }
    void MoveToXY(int x, int y) {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(POINT point) { MoveToXY(point.x, point.y); }

    // Swaps only the edges that are out of order: {30, 5, 10, 25} becomes {10, 5, 30, 25}.
    void NormalizeRect() {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }

    // FALSE and an empty (all zero) rectangle when the two do not overlap or one is empty.
    BOOL IntersectRect(const RECT* lpRect1, const RECT* lpRect2) {
        // Built in a local, so either source may be this rectangle. {0, 0, 10, 10} and {5, 5, 20,
        // 20} give {5, 5, 10, 10}; rectangles that only share an edge give zero width or height
        // and count as empty.
        RECT r{std::max(lpRect1->left, lpRect2->left), std::max(lpRect1->top, lpRect2->top),
               std::min(lpRect1->right, lpRect2->right), std::min(lpRect1->bottom, lpRect2->bottom)};
        if (is_empty(*lpRect1) || is_empty(*lpRect2) || is_empty(r)) {
            SetRectEmpty();
            return FALSE;
        }
        CopyRect(&r);
        return TRUE;
    }
    // Empty rectangles take no part; FALSE and an empty rectangle when both are empty.
    BOOL UnionRect(const RECT* lpRect1, const RECT* lpRect2) {
        bool e1 = is_empty(*lpRect1);
        bool e2 = is_empty(*lpRect2);
        if (e1 && e2) {
            SetRectEmpty();
            return FALSE;
        }
        // An empty rectangle must not reach the min and max below: an all-zero one would stretch
        // the union of {50, 50, 60, 60} to the origin.
        if (e1 || e2) {
            CopyRect(e1 ? lpRect2 : lpRect1);
            return TRUE;
        }
        // The smallest rectangle around both, including any gap between them: {0, 0, 10, 10} and
        // {20, 20, 30, 30} give {0, 0, 30, 30}.
        RECT r{std::min(lpRect1->left, lpRect2->left), std::min(lpRect1->top, lpRect2->top),
               std::max(lpRect1->right, lpRect2->right), std::max(lpRect1->bottom, lpRect2->bottom)};
        CopyRect(&r);
        return TRUE;
    }

    CRect& operator=(const RECT& srcRect) {
        CopyRect(&srcRect);
        return *this;
    }
    bool operator==(const RECT& rect) const { return EqualRect(&rect) != FALSE; }
    bool operator!=(const RECT& rect) const { return !(*this == rect); }
    // As CPoint's: two of this class compare without an ambiguous reversed candidate.
    bool operator==(const CRect& rect) const { return EqualRect(&rect) != FALSE; }
    bool operator!=(const CRect& rect) const { return !(*this == rect); }
    void operator+=(POINT point) { OffsetRect(point); }
    void operator+=(SIZE size) { OffsetRect(size); }
    // A RECT pointer resizes, whereas a POINT or SIZE moves, so the operand's type decides what +=
    // does.
    void operator+=(const RECT* lpRect) { InflateRect(lpRect); }
    void operator-=(POINT point) { OffsetRect(-point.x, -point.y); }
    void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
    void operator-=(const RECT* lpRect) { DeflateRect(lpRect); }
    // Leaves this rectangle all zero when the two do not overlap.
    void operator&=(const RECT& rect) {
        CRect a(*this);
        IntersectRect(&a, &rect);
    }
    void operator|=(const RECT& rect) {
        CRect a(*this);
        UnionRect(&a, &rect);
    }
    CRect operator+(POINT point) const {
        CRect r(*this);
        r.OffsetRect(point);
        return r;
    }
    CRect operator-(POINT point) const {
        CRect r(*this);
        r.OffsetRect(-point.x, -point.y);
        return r;
    }
    CRect operator+(SIZE size) const {
        CRect r(*this);
        r.OffsetRect(size);
        return r;
    }
    CRect operator-(SIZE size) const {
        CRect r(*this);
        r.OffsetRect(-size.cx, -size.cy);
        return r;
    }
    // Grows a copy outwards by the four distances in lpRect; it does not add lpRect as a position.
    CRect operator+(const RECT* lpRect) const {
        CRect r(*this);
        r.InflateRect(lpRect);
        return r;
    }
    CRect operator-(const RECT* lpRect) const {
        CRect r(*this);
        r.DeflateRect(lpRect);
        return r;
    }
    CRect operator&(const RECT& rect) const {
        CRect r;
        r.IntersectRect(this, &rect);
        return r;
    }
    CRect operator|(const RECT& rect) const {
        CRect r;
        r.UnionRect(this, &rect);
        return r;
    }

private:
    // The rule of IsRectEmpty for a plain RECT; keep the two in step.
    static bool is_empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
};

inline CSize CPoint::operator-(POINT point) const {
    return CSize(x - point.x, y - point.y);
}
// Here the RECT is the rectangle being moved, unlike in CRect's operator+ for the same pointer
// type: (5, 5) plus {0, 0, 10, 10} gives {5, 5, 15, 15}.
inline CRect CPoint::operator+(const RECT* lpRect) const {
    CRect r(lpRect);
    r.OffsetRect(x, y);
    return r;
}
inline CRect CPoint::operator-(const RECT* lpRect) const {
    CRect r(lpRect);
    r.OffsetRect(-x, -y);
    return r;
}
inline CRect CSize::operator+(const RECT* lpRect) const {
    CRect r(lpRect);
    r.OffsetRect(cx, cy);
    return r;
}
// Moves the copy left by cx and up by cy; its width and height stay the same.
inline CRect CSize::operator-(const RECT* lpRect) const {
    CRect r(lpRect);
    r.OffsetRect(-cx, -cy);
    return r;
}

// These stop the build if a layout drifts from the plain records; the pointer conversions and the
// corner views depend on them.
static_assert(sizeof(CPoint) == sizeof(POINT) && sizeof(CPoint) == 8);
static_assert(offsetof(CPoint, x) == 0 && offsetof(CPoint, y) == 4);
static_assert(sizeof(CSize) == sizeof(SIZE) && sizeof(CSize) == 8);
static_assert(offsetof(CSize, cx) == 0 && offsetof(CSize, cy) == 4);
static_assert(sizeof(CRect) == sizeof(RECT) && sizeof(CRect) == 16);
static_assert(offsetof(CRect, left) == 0 && offsetof(CRect, top) == 4);
static_assert(offsetof(CRect, right) == 8 && offsetof(CRect, bottom) == 12);
