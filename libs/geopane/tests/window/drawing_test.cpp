// Pixels of the map's symbols, lines, highlights, erasing and the scale bar, read at places
// worked out by hand from the coordinates given.
#include "libs/geopane/store/window_access.h"
#include "libs/geopane/tests/map_store_fixture.h"
#include "libs/geopane/window/painter.h"
#include "platform/gdi/fast_paths.h"
#include "platform/gdi/tests/dib_canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <numeric>
#include <string_view>
#include <tuple>

namespace geopane {
namespace {

using olza::test::DibCanvas;
using olza::test::kBlack;
using olza::test::kRed;
using olza::test::kWhite;

struct Box {
    int l, t, r, b;
    bool operator==(const Box&) const = default;
};

// The bounding box and count of the pixels that are not white.
Box drawn_box(const DibCanvas& c, int* count = nullptr) {
    Box b{c.width(), c.height(), -1, -1};
    int n = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, y) != kWhite) {
                b = {std::min(b.l, x), std::min(b.t, y), std::max(b.r, x), std::max(b.b, y)};
                ++n;
            }
    if (count)
        *count = n;
    return b;
}

class DrawingTest : public testing::MapStoreTest {
protected:
    void SetUp() override {
        MapStoreTest::SetUp();
        view.set_margins(0, 0);
        view.set_screen_size(60, 40); // screen centre (30, 20), 1 px per metre
        view.set_centre(0, 0);
    }

    // A map point east (px) and south (py) of the centre in pixels at scale 1.
    int32_t put_point(int32_t number, double px, double py, int32_t mark = 81, int32_t colour = 0,
                      int32_t layer = 0) {
        MapPntRec p = point(number, u"P", -py, px);
        p.mark = mark;
        p.colour = colour;
        p.layer = layer;
        int32_t id = -1;
        EXPECT_EQ(MapdbPnt_Put(&id, p), 0);
        points.put(id, p);
        return id;
    }
    int32_t put_line(int32_t a, int32_t b, int32_t type, int32_t dash = 0, int32_t gap = 0, int32_t dot = 0,
                     int32_t width = 1, int32_t colour = 0) {
        int32_t id = -1;
        EXPECT_EQ(MapdbLin_Put(&id, a, b, 0, type, width, dash, gap, dot, colour), 0);
        return id;
    }
    // The run lengths of drawn and blank pixels along row y from x0 to x1 inclusive.
    static std::vector<int> runs(const DibCanvas& c, int y, int x0, int x1) {
        std::vector<int> out;
        bool on = c.at(x0, y) != kWhite;
        int n = 0;
        for (int x = x0; x <= x1; ++x) {
            bool now = c.at(x, y) != kWhite;
            if (now != on) {
                out.push_back(on ? n : -n);
                n = 0;
                on = now;
            }
            ++n;
        }
        out.push_back(on ? n : -n);
        return out;
    }

    MapView view;
    PointIndex points{view};
    PickIndex picks;
    Painter painter{view, points, picks};

    // Marks of every kind, lines of every type and width, polylines and CAD lines, many in
    // colours of their own and many across the image's edges.
    void put_mixed_map() {
        const int32_t kinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 81, 99};
        std::vector<int32_t> ids;
        for (int i = 0; i < 120; ++i) {
            // From beyond the left and top edges to beyond the right and bottom ones.
            const double px = (i * 37) % 90 - 45.0, py = (i * 53) % 64 - 32.0;
            ids.push_back(put_point(i + 1, px, py, kinds[size_t(i) % std::size(kinds)], i % 13));
        }
        for (int i = 0; i + 7 < 120; i += 2)
            put_line(ids[size_t(i)], ids[size_t(i + 7)], 1 + i % 5, 2 + i % 7, 1 + i % 3, 1, 1 + i % 3,
                     i % 37);
        for (int i = 0; i + 40 < 120; i += 9) {
            const int32_t v[4] = {ids[size_t(i)], ids[size_t(i + 13)], ids[size_t(i + 27)],
                                  ids[size_t(i + 40)]};
            int32_t id = -1;
            ASSERT_EQ(MapdbPly_PutAll(&id, 4, v, 0, 1 + i % 5, 1 + i % 2, 3, 2, 1, i % 13), 0);
        }
        for (int k = 0; k < 30; ++k) {
            const double x = (k * 7) % 50 - 25.0, y = (k * 11) % 80 - 40.0;
            int32_t id = -1;
            ASSERT_EQ(MapdbCdLin_Put(&id, CadLinRec{x, y, x + 9.0, y - 13.0, 0, 1 + k % 5, 1 + k % 2, 4, 2, 1,
                                                    k % 13, 0}),
                      0);
        }
    }
};

TEST_F(DrawingTest, MarkKindsAtEverySize) {
    struct Case {
        int kind, size;
        Box box;    // around the centre (30, 20)
        int pixels; // -1: a circle, checked by its box only
    };
    const Case cases[] = {
        {1, 4, {30, 20, 30, 20}, 1},
        {1, 20, {30, 20, 30, 20}, 1},
        {2, 4, {28, 18, 32, 22}, -1},
        {2, 8, {26, 16, 34, 24}, -1},
        {2, 20, {20, 10, 40, 30}, -1},
        {3, 5, {28, 18, 32, 22}, -1},
        {4, 7, {27, 17, 33, 23}, -1},
        {5, 8, {26, 16, 34, 24}, -1},
        {6, 20, {20, 10, 40, 30}, -1},
        {7, 7, {27, 17, 33, 23}, -1},
        {7, 8, {26, 16, 34, 24}, -1},
        // Triangles: t = 0.8 s, u = 0.2 s, the base one pixel out on each side.
        {8, 4, {27, 17, 33, 21}, -1},
        {8, 20, {19, 4, 41, 25}, -1},
        {9, 8, {25, 18, 35, 26}, -1},
        {9, 5, {27, 18, 33, 24}, -1},
        // Squares and diamonds of side 2d + 1.
        {10, 5, {28, 18, 32, 22}, 16 + 1 - 0},
        {11, 8, {26, 16, 34, 24}, 32 + 13},
        {12, 7, {27, 17, 33, 23}, 24 + 5 + 5 - 1},
        {13, 7, {27, 17, 33, 23}, 12 + 1},
        {14, 8, {26, 16, 34, 24}, 16 + 7 + 6},
        // Plus signs, the small one with arms of at most 4.
        {15, 20, {20, 10, 40, 30}, 41},
        {15, 4, {28, 18, 32, 22}, 9},
        {81, 20, {26, 16, 34, 24}, 17},
        {81, 6, {27, 17, 33, 23}, 13},
        {81, 5, {28, 18, 32, 22}, 9},
        // Any other kind: the diagonal cross.
        {0, 8, {26, 16, 34, 24}, 17},
        {16, 20, {20, 10, 40, 30}, 41},
        {999, 5, {28, 18, 32, 22}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " size " << c.size);
        DibCanvas canvas(60, 40);
        painter.use_pen(canvas.dc(), 0, 1);
        painter.draw_mark(canvas.dc(), c.kind, c.size, 30, 20);
        painter.drop_pen(canvas.dc());
        int n = 0;
        EXPECT_EQ(drawn_box(canvas, &n), c.box);
        if (c.pixels >= 0) {
            EXPECT_EQ(n, c.pixels);
        }
        if (c.kind == 7) {
            EXPECT_EQ(canvas.at(28, 20) != kWhite, c.size == 8) << "inner circle from size 8 on";
        }
    }
}

// Every kind at every size keeps to the box its shape spans: d = max(size, 4) / 2 about the
// centre, arms of at most 4 for kind 81, one pixel for the dot, and the triangles' own boxes.
TEST_F(DrawingTest, EveryKindAtEverySizeInItsBox) {
    const int kinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 81, 0, 50};
    for (int size : {4, 5, 7, 8, 20}) {
        const int s = std::max(size, 4), d = s / 2, t = int(0.8 * s), u = int(0.2 * s);
        for (int kind : kinds) {
            SCOPED_TRACE(::testing::Message() << "kind " << kind << " size " << size);
            Box want{30 - d, 20 - d, 30 + d, 20 + d};
            if (kind == 1)
                want = {30, 20, 30, 20};
            else if (kind == 81)
                want = {30 - std::min(d, 4), 20 - std::min(d, 4), 30 + std::min(d, 4), 20 + std::min(d, 4)};
            else if (kind == 8)
                want = {30 - d - 1, 20 - t, 30 + d + 1, 20 + u + 1};
            else if (kind == 9)
                want = {30 - d - 1, 20 - u - 1, 30 + d + 1, 20 + t};
            DibCanvas canvas(60, 50);
            painter.use_pen(canvas.dc(), 0, 1);
            painter.draw_mark(canvas.dc(), kind, size, 30, 20);
            painter.drop_pen(canvas.dc());
            EXPECT_EQ(drawn_box(canvas), want);
        }
    }
}

// In a pass a mark whose strokes meet is drawn as one polyline; outside one (the moving marker,
// with its own pen) stroke by stroke. Both must give the same pixels, byte for byte.
TEST_F(DrawingTest, MarkAsOnePolylineGivesThePixelsOfItsStrokes) {
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    for (int32_t kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 81, 99}) {
        for (int32_t size :
             {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
              23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 64, 65, 66, 67, 70}) {
            DibCanvas pass(60, 40), strokes(60, 40);
            pass.fill_pattern();
            strokes.fill_pattern();
            painter.use_pen(pass.dc(), 0, 1);
            painter.draw_mark(pass.dc(), kind, size, 30, 20);
            painter.drop_pen(pass.dc());
            HGDIOBJ old = SelectObject(strokes.dc(), black);
            painter.draw_mark(strokes.dc(), kind, size, 30, 20);
            SelectObject(strokes.dc(), old);
            bool same = true;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 60; ++x)
                    same = same && pass.at(x, y) == strokes.at(x, y);
            EXPECT_TRUE(same) << "kind " << kind << ", size " << size;
        }
    }
    DeleteObject(black);
}

// The whole map drawn through the drawing layer's fast strokes and through its general path
// (each stroke a canvas with its clip, pixel by pixel): the same pixels, in the same order where
// elements overlap. Marks of every kind, lines of every type and width, polylines and CAD lines,
// many in colours of their own and many across the image's edges, at several scales and turns.
TEST_F(DrawingTest, WholeMapSameThroughTheGeneralDrawingPath) {
    ASSERT_NO_FATAL_FAILURE(put_mixed_map());
    struct View {
        double scale;
        int32_t rotation;
    };
    for (const View& v : {View{1.0, 0}, View{2.5, 0}, View{0.4, 0}, View{1.7, 30}, View{3.1, 290}}) {
        SCOPED_TRACE(::testing::Message() << "scale " << v.scale << ", rotation " << v.rotation);
        view.scale = v.scale;
        view.set_rotation(v.rotation);
        DibCanvas fast(60, 40), general(60, 40);
        fast.fill_pattern();
        general.fill_pattern();
        painter.draw_all(fast.dc());
        olza::gdi::set_fast_paths(false);
        painter.draw_all(general.dc());
        olza::gdi::set_fast_paths(true);
        DibCanvas untouched(60, 40);
        untouched.fill_pattern();
        const auto drawn = fast.snapshot(), before = untouched.snapshot();
        EXPECT_GT(std::inner_product(drawn.begin(), drawn.end(), before.begin(), 0, std::plus<>(),
                                     std::not_equal_to<>()),
                  300)
            << "the map is drawn";
        EXPECT_TRUE(drawn == general.snapshot());
    }
}

// The painter gathers the polylines of one pen into one PolyPolyline call until the pen changes
// or anything else is drawn: the same pixels as each polyline drawn at once, where labels and
// map texts lie over and under the marks and lines around them.
TEST_F(DrawingTest, GatheredStrokesKeepTheOrderOfTextsAndMarks) {
    ASSERT_NO_FATAL_FAILURE(put_mixed_map());
    // A text over every point, so that one lies over the last marks drawn before the texts.
    for (int i = 0; i < 120; ++i) {
        MapStrRec t{};
        std::copy_n(u"WMW#", 4, t.text);
        t.x = -((i * 53) % 64 - 32.0);
        t.y = (i * 37) % 90 - 45.0 - 1.0;
        t.size = 20 + i % 3 * 5;
        t.colour = (i + 5) % 13;
        int32_t id = -1;
        ASSERT_EQ(MapdbStr_Put(&id, t), 0);
    }
    // Without labels the map texts are the first drawing after the last marks.
    for (int8_t labels : {0, 2})
        for (double scale : {2.5, 4.0}) {
            SCOPED_TRACE(::testing::Message() << "labels " << int(labels) << ", scale " << scale);
            MapDisplaySettings s;
            s.label_kind = labels;
            s.text_size = 30;
            painter.set_settings(s);
            view.scale = scale;
            view.set_centre(0, 0);
            DibCanvas gathered(60, 40), apart(60, 40);
            painter.draw_all(gathered.dc());
            painter.gather_strokes = false;
            painter.draw_all(apart.dc());
            painter.gather_strokes = true;
            EXPECT_TRUE(gathered.snapshot() == apart.snapshot());
        }
}

TEST_F(DrawingTest, OnePixelSegmentShows) {
    DibCanvas canvas(60, 40);
    painter.use_pen(canvas.dc(), 0, 1);
    painter.draw_segment(canvas.dc(), 10, 10, 10, 10);
    painter.drop_pen(canvas.dc());
    int n = 0;
    EXPECT_EQ(drawn_box(canvas, &n), (Box{10, 10, 10, 10}));
    EXPECT_EQ(n, 1);
}

TEST_F(DrawingTest, LineTypesAsPixelRuns) {
    struct Case {
        int type, dash, gap, dot;
        int from, to;          // x of the two points on row 20
        std::vector<int> runs; // drawn > 0, blank < 0, from `from` to `to`
    };
    const Case cases[] = {
        {1, 0, 0, 0, 5, 25, {20, -1}},
        {2, 9, 9, 9, 5, 17, {2, -2, 2, -2, 2, -2, 1}},
        {3, 6, 3, 0, 5, 29, {6, -3, 6, -3, 6, -1}},
        {4, 6, 3, 1, 5, 34, {6, -3, 1, -3, 6, -3, 1, -3, 3, -1}},
        {5, 5, 2, 1, 5, 30, {5, -2, 1, -2, 1, -2, 5, -2, 1, -2, 1, -2}},
        // A dash longer than the line: drawn solid to the end.
        {3, 30, 3, 0, 5, 15, {10, -1}},
        // A pattern length of 0: solid.
        {3, 0, 3, 0, 5, 15, {10, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type);
        MapdbLin_Top();
        DibCanvas canvas(60, 40);
        // Only the line: the points' layer is hidden.
        int32_t a = put_point(100 + c.from, c.from - 30, 0, 1, 0, 1);
        int32_t b = put_point(200 + c.to, c.to - 30, 0, 1, 0, 1);
        put_line(a, b, c.type, c.dash, c.gap, c.dot);
        painter.layers[1] = 0;
        painter.draw_all(canvas.dc());
        EXPECT_EQ(runs(canvas, 20, c.from, c.to), c.runs);
        int32_t id;
        MapLinRec rec;
        MapdbLin_Top();
        while (MapdbLin_Red(&id, &rec) == 0)
            MapdbLin_Del(id);
        MapdbPnt_Del(a);
        MapdbPnt_Del(b);
        points.remove(a);
        points.remove(b);
    }
}

TEST_F(DrawingTest, TypeZeroDrawsNothingButIsPickable) {
    int32_t a = put_point(1, -20, 0, 99, 0, 1);
    int32_t b = put_point(2, 20, 0, 99, 0, 1);
    painter.layers[1] = 0; // points hidden
    int32_t line = put_line(a, b, 0);
    painter.pick_mask = kPickLines;
    DibCanvas canvas(60, 40);
    painter.draw_all(canvas.dc());
    EXPECT_EQ(canvas.count_not(kWhite), 0);
    std::vector<int32_t> hit;
    picks.nearest(30, 21, 6, true, hit);
    EXPECT_EQ(hit, (std::vector<int32_t>{line}));
}

TEST_F(DrawingTest, HighlightOffLeavesNoRedAndEraseLeavesBackground) {
    int32_t a = put_point(1, -20, -5, 2, 4);
    int32_t b = put_point(2, 20, 5, 2, 4);
    int32_t line = put_line(a, b, 1, 0, 0, 0, 1, 12);
    DibCanvas canvas(60, 40);
    painter.draw_all(canvas.dc());
    const auto before = canvas.snapshot();
    painter.draw_selection(canvas.dc(), {line, a}, true);
    EXPECT_GT(canvas.count(kRed), 40) << "the line two pixels wide and the mark";
    painter.draw_selection(canvas.dc(), {line, a}, false);
    EXPECT_EQ(canvas.count(kRed), 0);
    EXPECT_EQ(canvas.at(30, 20), painter.colour(12)) << "the line is back in its own colour";

    painter.draw_element(canvas.dc(), line, true, false);
    painter.draw_element(canvas.dc(), a, true, false);
    painter.draw_element(canvas.dc(), b, true, false);
    EXPECT_EQ(canvas.count_not(kWhite), 0);
    (void)before;
}

TEST_F(DrawingTest, PointAtItsTransformedPositionAndClippedLines) {
    view.scale = 2.0;
    view.set_centre(100, 200);
    // (110, 190) is (10, 10) px up and left of the centre at scale 2: (10, 0).
    MapPntRec p = point(7, u"A", 110, 190);
    p.mark = 15;
    p.colour = 2;
    int32_t id = -1;
    ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
    points.put(id, p);
    // A line from far west to far east along the centre row.
    MapPntRec w = point(8, u"W", 100, -1e6), e = point(9, u"E", 100, 1e6);
    w.mark = e.mark = 1;
    int32_t wid = -1, eid = -1;
    MapdbPnt_Put(&wid, w);
    MapdbPnt_Put(&eid, e);
    points.put(wid, w);
    points.put(eid, e);
    put_line(wid, eid, 1, 0, 0, 0, 1, 0);
    DibCanvas canvas(60, 40);
    painter.draw_all(canvas.dc());
    // The default mark size, 1 m, is 2 px: a plus with arms of 2.
    EXPECT_EQ(canvas.at(10, 0), kRed);
    EXPECT_EQ(canvas.at(12, 0), kRed);
    EXPECT_EQ(canvas.at(13, 0), kWhite);
    EXPECT_EQ(canvas.at(10, 2), kRed);
    EXPECT_EQ(canvas.at(10, 3), kWhite);
    // Clipped, the line runs from the right edge to the left one, the last pixel left out.
    EXPECT_EQ(canvas.at(1, 20), kBlack) << "the line reaches the left edge";
    EXPECT_EQ(canvas.at(59, 20), kBlack) << "and the right edge";
    EXPECT_EQ(canvas.at(30, 19), kWhite);
}

TEST_F(DrawingTest, LabelsFrom21PixelsPer10Metres) {
    MapDisplaySettings s;
    s.label_kind = 0;
    s.text_size = 20; // 2 m
    painter.set_settings(s);
    put_point(1234, 0, 0, 1);
    for (double scale : {2.0, 2.1}) {
        view.scale = scale;
        view.set_centre(0, 0);
        DibCanvas canvas(60, 40);
        painter.draw_all(canvas.dc());
        int n = 0;
        drawn_box(canvas, &n);
        EXPECT_EQ(n > 1, scale > 2.0) << "scale " << scale;
    }
}

TEST_F(DrawingTest, LayerEntryOtherThanOneHides) {
    put_point(1, 0, 0, 15, 0, 3);
    DibCanvas canvas(60, 40);
    painter.layers[3] = 2;
    painter.draw_all(canvas.dc());
    EXPECT_EQ(canvas.count_not(kWhite), 0);
    painter.layers[3] = 1;
    painter.draw_all(canvas.dc());
    EXPECT_GT(canvas.count_not(kWhite), 0);
}

TEST_F(DrawingTest, MaskChangeRefillsMainListsAndKeepsTemporary) {
    int32_t a = put_point(1, -10, 0, 1);
    int32_t b = put_point(2, 10, 0, 1);
    int32_t c = put_point(3, 10, 10, 1);
    GenHeadRec marks{};
    marks.kind = 0;
    marks.line.markOrType = 2;
    GenHeadRec line{};
    line.kind = 1;
    line.line.markOrType = 1;
    line.line.width = 1;
    GenHeadRec text{};
    text.kind = 2;
    text.text[0] = u'畑';
    int32_t ids[3] = {a, b, c};
    int32_t f0 = -1, f1 = -1, f2 = -1;
    ASSERT_EQ(MapdbGen_PutAll(&f0, 3, ids, marks), 0);
    ASSERT_EQ(MapdbGen_PutAll(&f1, 3, ids, line), 0);
    ASSERT_EQ(MapdbGen_PutAll(&f2, 3, ids, text), 0);
    painter.pick_mask = kPickPoints;
    DibCanvas canvas(60, 40);
    painter.draw_all(canvas.dc());
    EXPECT_EQ(picks.list(L0Points).size(), 3u);
    EXPECT_TRUE(picks.list(L5FigPoints).empty());
    picks.add_point(L8TempPoints, 1000000001, 5, 5, 10);
    picks.add_segment(L9TempSegs, 1000000002, 0, 0, 9, 9);

    painter.refill_picks(canvas.dc(), kPickPoints | kPickFigures);
    EXPECT_EQ(picks.list(L0Points).size(), 3u);
    EXPECT_EQ(picks.list(L5FigPoints).size(), 3u);
    EXPECT_EQ(picks.list(L6FigSegs).size(), 2u);
    EXPECT_EQ(picks.list(L7FigBoxes).size(), 3u);
    EXPECT_EQ(picks.list(L8TempPoints).size(), 1u);
    EXPECT_EQ(picks.list(L9TempSegs).size(), 1u);
    std::vector<int32_t> hit;
    picks.nearest(35, 20, 6, true, hit); // between b's mark and the figure line
    EXPECT_NE(std::find(hit.begin(), hit.end(), f1), hit.end());

    // The refill measured the figures' extents: one out of view is culled unread.
    GenExtentEntry* e = figure_extent_entry(f1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->valid, 1);
    EXPECT_EQ(e->extent[0], 1); // the most northerly vertex lies on X = 0
    view.set_centre(10000, 10000);
    painter.refill_picks(canvas.dc(), kPickFigures);
    EXPECT_TRUE(picks.list(L6FigSegs).empty());
    painter.refill_picks(canvas.dc(), 0);
    EXPECT_TRUE(picks.list(L0Points).empty());
}

// A text figure is pickable in the box of the text as drawn, whether the boxes were entered by
// drawing or by a new mask: its font is 4 to 50 pixels high either way.
TEST_F(DrawingTest, TextFigureBoxesAreTheSameByDrawingAndByMaskChange) {
    int32_t a = put_point(1, -0.2, 0, 1), b = put_point(2, 0.1, 0.1, 1);
    GenHeadRec text{};
    text.kind = 2;
    std::u16string w = u"畑地";
    std::copy(w.begin(), w.end(), text.text);
    int32_t ids[2] = {a, b};
    int32_t f = -1;
    ASSERT_EQ(MapdbGen_PutAll(&f, 2, ids, text), 0);
    // Mark size 10 tenths at these scales: 1 px (a 2 px figure mark), 20 px, 100 px.
    for (double scale : {1.0, 20.0, 100.0}) {
        SCOPED_TRACE(scale);
        view.scale = scale;
        view.set_centre(0, 0);
        DibCanvas canvas(60, 40);
        painter.pick_mask = kPickFigures;
        painter.draw_all(canvas.dc());
        std::vector<Box> drawn;
        for (const PickEntry& e : picks.list(L7FigBoxes))
            drawn.push_back({e.a, e.b, e.c, e.d});
        ASSERT_FALSE(drawn.empty());
        painter.refill_picks(canvas.dc(), kPickPoints);
        painter.refill_picks(canvas.dc(), kPickFigures);
        std::vector<Box> refilled;
        for (const PickEntry& e : picks.list(L7FigBoxes))
            refilled.push_back({e.a, e.b, e.c, e.d});
        EXPECT_EQ(refilled, drawn);
    }
}

// A map text without characters shows nothing, and nothing of it is there to be picked, whether
// the pick index was filled by drawing or by a new mask.
TEST_F(DrawingTest, AnEmptyMapTextIsNotPickableEitherWay) {
    MapStrRec t{};
    t.x = 0.5;
    t.y = -0.25;
    t.size = 30;
    int32_t id = -1;
    ASSERT_EQ(MapdbStr_Put(&id, t), 0);
    DibCanvas canvas(60, 40);
    painter.pick_mask = kPickTexts;
    painter.draw_all(canvas.dc());
    EXPECT_EQ(canvas.count_not(kWhite), 0);
    EXPECT_TRUE(picks.list(L3TextBoxes).empty()) << "drawn";
    painter.refill_picks(canvas.dc(), kPickTexts | kPickPoints);
    EXPECT_TRUE(picks.list(L3TextBoxes).empty()) << "refilled";
}

TEST(ScaleBarTest, LengthsAndLabels) {
    struct Case {
        double metres_per_50px;
        double bar;
        const char16_t* label;
    };
    const Case cases[] = {
        {0.025, 0.02, u"2cm"},
        {2.5, 2, u"2m"},
        {0.8, 1, u"1m"},
        {100500, 100000, u"100000m"},
        {20000, 20000, u"20000m"},
        {250000, 250000, u"250km"},
        {0.01, 0, u""},
    };
    for (const Case& c : cases) {
        MapView v;
        v.scale = 50 / c.metres_per_50px;
        ScaleBar bar = scale_bar_for(v);
        EXPECT_EQ(bar.label, std::u16string(c.label)) << c.metres_per_50px;
        EXPECT_DOUBLE_EQ(bar.metres, c.bar);
    }
    MapView v;
    v.scale = 50 / 20000.0;
    EXPECT_EQ(scale_bar_for(v).pixels, 50);
}

TEST(ScaleBarTest, PlaceAndColours) {
    MapView v;
    v.scale = 20; // 50 px = 2.5 m: a bar of 2 m, 40 px
    const RECT client{0, 0, 200, 100};
    struct Case {
        COLORREF background, bar;
    };
    for (Case c : {Case{RGB(128, 128, 128), kBlack}, Case{kBlack, kWhite}, Case{kWhite, kBlack}}) {
        DibCanvas canvas(200, 100, c.background);
        draw_scale_bar(canvas.dc(), client, v, c.background);
        // (W - 36 - P, H - 12) to (W - 36, H - 2), right and bottom edges excluded.
        EXPECT_EQ(canvas.at(124, 88), c.bar);
        EXPECT_EQ(canvas.at(163, 97), c.bar);
        EXPECT_EQ(canvas.at(123, 88), c.background);
        EXPECT_EQ(canvas.at(164, 88), c.background);
        EXPECT_EQ(canvas.at(140, 98), c.background);
        EXPECT_EQ(canvas.at(140, 87), c.background);
    }
}

TEST(ColourTest, ContrastComplementsEachComponent) {
    EXPECT_EQ(contrast_colour(0), 0xFFFFFFu);
    EXPECT_EQ(contrast_colour(0x808080), 0u);
    EXPECT_EQ(contrast_colour(0xFFFFFF), 0u);
    EXPECT_EQ(contrast_colour(RGB(10, 20, 30)), RGB(245, 235, 225));
}

} // namespace
} // namespace geopane

namespace geopane {
namespace {

// A CAD point and CAD lines at places worked out on the 60 x 40 window at 1 px per metre:
// world (X, Y) lies at screen (30 + Y, 20 - X).
class CadDrawingTest : public DrawingTest {
protected:
    int32_t put_cad_point(double X, double Y, int32_t mark, int32_t colour) {
        CadPntRec r{X, Y, 0, mark, colour, 0};
        int32_t id = -1;
        EXPECT_EQ(MapdbCdPnt_Put(&id, r), 0);
        return id;
    }
    int32_t put_cad_line(double X1, double Y1, double X2, double Y2, int32_t type, int32_t colour,
                         int32_t dash = 0, int32_t gap = 0) {
        CadLinRec r{X1, Y1, X2, Y2, 0, type, 1, dash, gap, 0, colour, 0};
        int32_t id = -1;
        EXPECT_EQ(MapdbCdLin_Put(&id, r), 0);
        return id;
    }
};

TEST_F(CadDrawingTest, PointsAndLinesAreDrawnPickedAndErased) {
    const int32_t pnt = put_cad_point(0, 10, 15, 2);              // a plus at (40, 20), arms of 2 (size 4)
    const int32_t solid = put_cad_line(10, -20, 10, 20, 1, 1);    // row 10 from x 10 to 50
    put_cad_line(-10, -20, -10, 20, 3, 12, 4, 2);                 // row 30, dashed
    const int32_t hidden = put_cad_line(-15, -20, -15, 20, 0, 0); // type 0: picked, not drawn
    painter.pick_mask = kPickCadPoints | kPickCadLines | kPickVertices;
    DibCanvas canvas(60, 40);
    painter.draw_all(canvas.dc());

    for (int x : {38, 39, 40, 41, 42})
        EXPECT_EQ(canvas.at(x, 20), kRed) << x;
    EXPECT_EQ(canvas.at(43, 20), kWhite);
    EXPECT_EQ(canvas.at(40, 18), kRed);
    EXPECT_EQ(canvas.at(40, 23), kWhite);
    EXPECT_EQ(runs(canvas, 10, 9, 50), (std::vector<int>{-1, 40, -1})) << "the last pixel left out";
    EXPECT_EQ(canvas.at(30, 10), painter.colour(1));
    EXPECT_EQ(runs(canvas, 30, 10, 27), (std::vector<int>{4, -2, 4, -2, 4, -2}));
    EXPECT_EQ(canvas.count_not(kWhite) - canvas.count(kRed) - 40 - canvas.count(painter.colour(12)), 0)
        << "nothing of the type-0 line";

    EXPECT_EQ(picks.list(L0Points).size(), 1u);
    EXPECT_EQ(picks.list(L0Points)[0].id, pnt);
    EXPECT_EQ(picks.list(L1Lines).size(), 3u);
    ASSERT_EQ(picks.list(L4Vertices).size(), 6u) << "both ends of the three lines";
    EXPECT_EQ(picks.list(L4Vertices)[0].id, kFirstVertexPickId);
    EXPECT_EQ(picks.list(L4Vertices)[0].owner, solid);
    EXPECT_EQ(picks.list(L4Vertices)[1].X, 10.0);
    EXPECT_EQ(picks.list(L4Vertices)[1].Y, 20.0);
    std::vector<int32_t> hit;
    picks.nearest(30, 35, 3, true, hit);
    EXPECT_EQ(hit, (std::vector<int32_t>{hidden}));
    hit.clear();
    picks.nearest(40, 21, 3, false, hit);
    EXPECT_EQ(hit, (std::vector<int32_t>{pnt}));

    // A mask refill enters the same.
    const auto l0 = picks.list(L0Points).size(), l1 = picks.list(L1Lines).size();
    const auto l4 = picks.list(L4Vertices);
    painter.refill_picks(canvas.dc(), kPickCadPoints | kPickCadLines | kPickVertices);
    EXPECT_EQ(picks.list(L0Points).size(), l0);
    EXPECT_EQ(picks.list(L1Lines).size(), l1);
    ASSERT_EQ(picks.list(L4Vertices).size(), l4.size());
    for (size_t i = 0; i < l4.size(); ++i)
        EXPECT_EQ(std::tie(picks.list(L4Vertices)[i].id, picks.list(L4Vertices)[i].owner,
                           picks.list(L4Vertices)[i].a, picks.list(L4Vertices)[i].b),
                  std::tie(l4[i].id, l4[i].owner, l4[i].a, l4[i].b));
    painter.refill_picks(canvas.dc(), kPickCadLines);
    EXPECT_TRUE(picks.list(L0Points).empty());
    EXPECT_TRUE(picks.list(L4Vertices).empty());

    // Highlighted, un-highlighted, erased.
    painter.refill_picks(canvas.dc(), kPickCadPoints | kPickCadLines | kPickVertices);
    painter.draw_selection(canvas.dc(), {solid, pnt}, true);
    EXPECT_EQ(canvas.at(30, 10), kRed);
    EXPECT_EQ((canvas.at(30, 9) == kRed) + (canvas.at(30, 11) == kRed), 1) << "two pixels wide";
    painter.draw_selection(canvas.dc(), {solid, pnt}, false);
    EXPECT_EQ(canvas.at(30, 9), kWhite);
    EXPECT_EQ(canvas.at(30, 11), kWhite);
    EXPECT_EQ(canvas.at(30, 10), painter.colour(1));
    EXPECT_EQ(canvas.at(40, 20), kRed);
    painter.pick_mask = kPickCadLines | kPickVertices;
    painter.draw_element(canvas.dc(), solid, true, true);
    EXPECT_EQ(runs(canvas, 10, 9, 50), (std::vector<int>{-42}));
    EXPECT_EQ(picks.list(L4Vertices).size(), 4u) << "its ends left the pick index with it";
    painter.draw_element(canvas.dc(), solid, false, true);
    EXPECT_EQ(picks.list(L4Vertices).size(), 6u);
    painter.draw_element(canvas.dc(), pnt, true, false);
    EXPECT_EQ(canvas.count(kRed), 0);

    // The extent of all data takes CAD points and line ends.
    put_cad_point(100, -50, 1, 0);
    double min_x, min_y, max_x, max_y;
    ASSERT_TRUE(painter.data_extent(min_x, min_y, max_x, max_y));
    EXPECT_EQ(std::tie(min_x, min_y, max_x, max_y), std::make_tuple(-15.0, -50.0, 100.0, 20.0));
}

TEST_F(CadDrawingTest, HiddenLayerIsNeitherDrawnNorPicked) {
    CadLinRec r{10, -20, 10, 20, 4, 1, 1, 0, 0, 0, 1, 0};
    int32_t id = -1;
    ASSERT_EQ(MapdbCdLin_Put(&id, r), 0);
    CadPntRec p{0, 0, 4, 15, 1, 0};
    id = -1;
    ASSERT_EQ(MapdbCdPnt_Put(&id, p), 0);
    painter.layers[4] = 0;
    painter.pick_mask = kPickCadPoints | kPickCadLines | kPickVertices;
    DibCanvas canvas(60, 40);
    painter.draw_all(canvas.dc());
    EXPECT_EQ(canvas.count_not(kWhite), 0);
    EXPECT_TRUE(picks.list(L0Points).empty());
    EXPECT_TRUE(picks.list(L1Lines).empty());
    EXPECT_TRUE(picks.list(L4Vertices).empty());
}

BackgroundAttr back_style(int32_t colour, int32_t style, int32_t width, double size = 0) {
    BackgroundStyle s{colour, style, width, 0, size};
    BackgroundAttr a;
    std::memcpy(&a, &s, sizeof a);
    return a;
}

BackgroundTextAttr back_text(int32_t colour, double height, std::u16string_view text) {
    BackgroundTextStyle s{colour, 0, height, {}};
    std::copy(text.begin(), text.end(), s.text);
    BackgroundTextAttr a;
    std::memcpy(&a, &s, sizeof a);
    return a;
}

TEST_F(DrawingTest, BackgroundRecordsByLayerEntry17) {
    ASSERT_EQ(MapdbHai_Pnt(back_style(4, 15, 1, 4.0), 0, 0), 0);        // a plus at (30, 20)
    ASSERT_EQ(MapdbHai_Lin(back_style(1, 1, 1), -10, -25, -10, 25), 0); // row 30, x 5 to 55
    ASSERT_EQ(MapdbHai_Cir(back_style(12, 1, 1), 10, 15, 5), 0);        // box (40, 5)-(50, 15)
    ASSERT_EQ(MapdbHai_Str(back_text(2, 8, u"AB"), 0, -20, 0, -10), 0); // along row 20 from x 10
    painter.pick_mask = 0x1FF;
    DibCanvas canvas(60, 40);
    painter.draw_all(canvas.dc());

    EXPECT_EQ(canvas.at(28, 20), painter.colour(4));
    EXPECT_EQ(canvas.at(30, 22), painter.colour(4));
    EXPECT_EQ(runs(canvas, 30, 4, 56), (std::vector<int>{-1, 50, -2})) << "the last pixel left out";
    EXPECT_EQ(canvas.at(30, 30), painter.colour(1));
    EXPECT_EQ(canvas.at(45, 5), painter.colour(12)) << "top of the circle";
    EXPECT_EQ(canvas.at(40, 10), painter.colour(12)) << "its left";
    EXPECT_EQ(canvas.at(45, 10), kWhite) << "hollow";
    // The text lies above its line, from its first point to the right (its glyphs smoothed).
    auto in_text = [](int x, int y) { return x < 26 && y < 20; };
    int above = 0, below = 0;
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 26; ++x)
            if (canvas.at(x, y) != kWhite && !(x >= 28 && y >= 18))
                (in_text(x, y) ? above : below) += 1;
    EXPECT_GT(above, 8);
    EXPECT_EQ(below, 0);
    int reddish = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 26; ++x)
            reddish += GetRValue(canvas.at(x, y)) > GetGValue(canvas.at(x, y)) + 50;
    EXPECT_GT(reddish, 4) << "in its own colour";
    for (int l = 0; l < L8TempPoints; ++l)
        EXPECT_TRUE(picks.list(PickList(l)).empty()) << "never picked: list " << l;

    // Entry 2: the same pixels, all in colour 32; entry 0: none.
    const auto own = canvas.snapshot();
    painter.layers[kBackgroundLayer] = 2;
    DibCanvas second(60, 40);
    painter.draw_all(second.dc());
    const auto grey = second.snapshot();
    ASSERT_EQ(own.size(), grey.size());
    for (size_t i = 0; i < own.size(); ++i) {
        const int x = int(i % 60), y = int(i / 60);
        if (in_text(x, y)) // smoothed glyphs: grey where they were red
            ASSERT_TRUE(GetRValue(grey[i]) == GetGValue(grey[i]) && GetGValue(grey[i]) == GetBValue(grey[i]))
                << i;
        else
            ASSERT_EQ(grey[i], own[i] == kWhite ? kWhite : painter.colour(kColourBackRecords)) << i;
    }
    painter.layers[kBackgroundLayer] = 0;
    DibCanvas none(60, 40);
    painter.draw_all(none.dc());
    EXPECT_EQ(none.count_not(kWhite), 0);

    // Culled by its stored extent out of view; in the extent of all data.
    painter.layers[kBackgroundLayer] = 1;
    view.set_centre(1000, 1000);
    DibCanvas away(60, 40);
    painter.draw_all(away.dc());
    EXPECT_EQ(away.count_not(kWhite), 0);
    double min_x, min_y, max_x, max_y;
    ASSERT_TRUE(painter.data_extent(min_x, min_y, max_x, max_y));
    EXPECT_EQ(std::tie(min_x, min_y, max_x, max_y), std::make_tuple(-10.0, -25.0, 15.0, 25.0));
}

TEST_F(DrawingTest, BackgroundDashedLineAndChangedFlag) {
    clear_drawn_tables_changed();
    EXPECT_FALSE(drawn_tables_changed());
    const double xs[] = {0, 0, 0}, ys[] = {-25, 0, 25};
    ASSERT_EQ(MapdbHai_Ply(back_style(0, 3, 1), 3, xs, ys), 0);
    EXPECT_TRUE(drawn_tables_changed()) << "the whole-map command fits again";
    DibCanvas canvas(60, 40);
    painter.draw_all(canvas.dc());
    const std::vector<int> r = runs(canvas, 20, 5, 54);
    EXPECT_GT(r.size(), 4u) << "a dashed pen";
    EXPECT_GT(canvas.count_not(kWhite), 20);
}

TEST(ScreenAngleTest, AxesQuadrantsAndSmallComponents) {
    struct Case {
        double dx, dy;
        int32_t degrees;
    } cases[] = {{10, 0, 0},     {0, 10, 90},     {-10, 0, 180},  {0, -10, 270}, {10, 10, 45},
                 {-10, 10, 135}, {-10, -10, 225}, {10, -10, 315}, {1e-6, 5, 90}, {0, 0, 180}};
    for (const Case& c : cases)
        EXPECT_EQ(screen_angle(c.dx, c.dy).degrees, c.degrees) << c.dx << ", " << c.dy;
}

} // namespace
} // namespace geopane
