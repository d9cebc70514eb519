// The selection's redraw rule and the ten temporary elements headless.
#include "libs/geopane/tests/window/map_window_fixture.h"

#include "platform/user/paint.h"

#include <algorithm>
#include <functional>
#include <string>

namespace geopane {
namespace {

class SelectionTest : public MapWindowTest {
protected:
    void SetUp() override {
        MapWindowTest::SetUp();
        create();
    }
    bool invalidated() {
        RECT r{};
        return GetUpdateRect(wnd().m_hWnd, &r, FALSE) && r.right > r.left;
    }
    // Whether any pixel of a box on the screen or in the image differs from the background.
    bool drawn_near(POINT p, int half) {
        const COLORREF bg = wnd().settings().background;
        for (int y = p.y - half; y <= p.y + half; ++y)
            for (int x = p.x - half; x <= p.x + half; ++x)
                if (screen_at(x, y) != bg || image_at(x, y) != bg)
                    return true;
        return false;
    }
};

TEST_F(SelectionTest, MoreThanFiveChangedIdsInvalidateFiveOrFewerDrawInPlace) {
    std::vector<int32_t> ids;
    for (int i = 0; i < 8; ++i)
        ids.push_back(put_point(1 + i, i * 20.0 - 80, 0));
    pump();
    const COLORREF red = wnd().painter().colour(kColourHighlight);
    const POINT first = pixel_of(-80, 0);

    ASSERT_EQ(MapWin_SetSelId(2, ids.data()), 0);
    EXPECT_FALSE(invalidated()) << "two ids are drawn in place";
    EXPECT_EQ(screen_at(first.x, first.y), red);
    EXPECT_EQ(image_at(first.x, first.y), red);
    // Six ids of which two are selected: four new, in place.
    ASSERT_EQ(MapWin_SetSelId(6, ids.data()), 0);
    EXPECT_FALSE(invalidated());
    EXPECT_EQ(wnd().selection.size(), 6u);
    // Deleting ids that are not selected changes nothing.
    ASSERT_EQ(MapWin_DelSelId(2, ids.data() + 6), 0);
    EXPECT_EQ(wnd().selection.size(), 6u);
    EXPECT_FALSE(invalidated());
    // Clearing six: one invalidation, the image already without the highlight.
    ASSERT_EQ(MapWin_ClrSelId(), 0);
    EXPECT_TRUE(invalidated());
    EXPECT_NE(image_at(first.x, first.y), red);
    pump();
    EXPECT_NE(screen_at(first.x, first.y), red);
    ASSERT_EQ(MapWin_SetSelId(6, ids.data()), 0);
    EXPECT_TRUE(invalidated()) << "six new ids";
    pump();
    EXPECT_EQ(screen_at(first.x, first.y), red);
    EXPECT_EQ(MapWin_SetSelId(0, ids.data()), -1);
    EXPECT_EQ(MapWin_DelSelId(0, ids.data()), -1);
    // The highlight survives a full redraw.
    MapWin_Drw();
    pump();
    EXPECT_EQ(screen_at(first.x, first.y), red);
    save_screenshot("map_selection_highlight");
}

TEST_F(SelectionTest, TenSlotsTheirIdsAndProtection) {
    int32_t id = 0, again = 0;
    ASSERT_EQ(MapdbTmp_Put(&id), 0);
    ASSERT_EQ(MapdbTmp_Put(&again), 0);
    EXPECT_EQ(id, 1000000001);
    EXPECT_EQ(again, id) << "a slot is taken by its first shape, not by Put";
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(MapdbTmp_Put(&id), 0);
        ASSERT_EQ(MapdbTmp_Pnt(id, 1, 2, 8, i * 10.0, 0), 0);
    }
    EXPECT_EQ(MapdbTmp_Put(&id), -1);
    EXPECT_EQ(id, 0);

    // Ids outside the ten reach no slot, whatever their last two digits.
    for (int32_t bad : {1000000000, 1000000011, 1000000101, 2000000001, 1, -1000000001})
        EXPECT_EQ(MapdbTmp_Pnt(bad, 1, 2, 8, 0, 0), -1) << bad;
    EXPECT_EQ(MapdbTmp_Del(1000000101), -1);

    for (int i = 4; i < 10; ++i)
        ASSERT_EQ(MapdbTmp_Del(1000000001 + i), 0);
    EXPECT_EQ(MapdbTmp_Del(1000000010), -1) << "already empty";
    MapdbTmp_UnDelSet(1000000001);
    MapdbTmp_UnDelSet(1000000003);
    ASSERT_EQ(MapdbTmp_DelAll(), 0);
    EXPECT_EQ(wnd().temporaries.used_ids(), (std::vector<int32_t>{1000000001, 1000000003}));
    ASSERT_EQ(MapdbTmp_DelAllMax(), 0);
    EXPECT_TRUE(wnd().temporaries.used_ids().empty());
    ASSERT_EQ(MapdbTmp_Pnt(1000000001, 1, 2, 8, 0, 0), 0);
    ASSERT_EQ(MapdbTmp_DelAll(), 0);
    EXPECT_TRUE(wnd().temporaries.used_ids().empty()) << "the protection was forgotten";

    MapWin_Del();
    EXPECT_EQ(MapdbTmp_Put(&id), -1) << "no window";
    EXPECT_EQ(MapdbTmp_Pnt(1000000001, 1, 2, 8, 0, 0), -1);
}

TEST_F(SelectionTest, PointBecomesLineAndArcsThatCannotBeDrawNothing) {
    const POINT mark = pixel_of(0, 0);
    ASSERT_EQ(MapdbTmp_Pnt(1000000001, 1, 2, 10, 0, 0), 0);
    EXPECT_TRUE(drawn_near(mark, 6));
    // The same id made a line far from the mark: the mark goes, the line comes.
    ASSERT_EQ(MapdbTmp_Lin(1000000001, 1, 1, 1, 100, 50, 100, 150), 0);
    EXPECT_FALSE(drawn_near(mark, 6));
    EXPECT_TRUE(drawn_near(pixel_of(100, 100), 0));
    const TempElement* e = wnd().temporaries.get(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->shape, 1);
    EXPECT_EQ(e->vertices.size(), 2u);

    // Points 10 m apart and radius 4: no vertices, nothing drawn, the slot in use.
    pump();
    auto before = snapshot();
    ASSERT_EQ(MapdbTmp_Arc(1000000002, 1, 1, 1, 0, 0, 0, 10, 4), 0);
    EXPECT_TRUE(wnd().temporaries.used(1));
    EXPECT_TRUE(wnd().temporaries.get(1)->vertices.empty());
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(MapdbTmp_Cir(1000000003, 3, 2, 1, -50, -50, 20), 0);
    EXPECT_EQ(wnd().temporaries.get(2)->vertices.size(), 121u);

    // Whole map fits the temporaries too.
    double minX, minY, maxX, maxY;
    ASSERT_EQ(MapWin_GetMinMax(&minX, &minY, &maxX, &maxY), 0);
    EXPECT_EQ(maxX, 100.0);
    EXPECT_EQ(maxY, 150.0);
    EXPECT_NEAR(minX, -70.0, 1e-9);
    EXPECT_NEAR(minY, -70.0, 1e-9);
    save_screenshot("map_temporaries");
}

// Selected temporary elements are highlighted as the others are: the pen one pixel wider above
// colour 33 (a point's mark 2 pixels, a polyline its width and one), and the highlight taken off
// leaves no red behind.
TEST_F(SelectionTest, HighlightedTemporariesGetTheWiderPen) {
    const COLORREF red = wnd().painter().colour(kColourHighlight);
    const COLORREF blue = wnd().painter().colour(1);
    const auto count = [&](COLORREF colour) {
        const auto image = snapshot().second;
        return std::count(image.begin(), image.end(), colour);
    };
    struct Case {
        const char* what;
        std::function<int32_t()> make;
    } cases[] = {
        {"point mark", [] { return MapdbTmp_Pnt(1000000001, 1, 2, 16, 31.5, -47.25) == 0 ? 1000000001 : 0; }},
        {"polyline",
         [] {
             const double xs[] = {-60.5, -20.25, 35.75}, ys[] = {-80.5, 10.25, 70.5};
             return MapdbTmp_Ply(1000000002, 1, 1, 1, 3, xs, ys) == 0 ? 1000000002 : 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t id = c.make();
        ASSERT_NE(id, 0);
        pump();
        const auto own = count(blue);
        ASSERT_GT(own, 20);
        ASSERT_EQ(MapWin_SetSelId(1, &id), 0);
        pump();
        EXPECT_GE(count(red), own * 17 / 10) << "drawn " << own << " pixels in its own colour";
        save_screenshot(std::string("map_temporary_highlight_") + (id == 1000000001 ? "point" : "polyline"));
        ASSERT_EQ(MapWin_ClrSelId(), 0);
        pump();
        EXPECT_EQ(count(red), 0);
        EXPECT_EQ(count(blue), own);
        ASSERT_EQ(MapdbTmp_Del(id), 0);
        pump();
    }
}

// A patterned temporary line has the fixed pattern of its own: dash 4, gap 4, dot 6 pixels.
TEST_F(SelectionTest, PatternedTemporaryLineDrawsDashFourGapFourDotSix) {
    const POINT a = pixel_of(12.5, -60.0), b = pixel_of(12.5, 60.0);
    ASSERT_EQ(a.y, b.y);
    ASSERT_EQ(MapdbTmp_Lin(1000000003, 1, 4, 1, 12.5, -60.0, 12.5, 60.0), 0); // dash-dot
    pump();
    const COLORREF bg = wnd().settings().background;
    std::vector<int> runs;
    bool on = true;
    int n = 0;
    for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x) && runs.size() < 8; ++x) {
        const bool now = image_at(x, a.y) != bg;
        if (now != on) {
            runs.push_back(on ? n : -n);
            n = 0;
            on = now;
        }
        ++n;
    }
    EXPECT_EQ(runs, (std::vector<int>{4, -4, 6, -4, 4, -4, 6, -4}));
}

// A temporary line of a type outside 1 to 5 is drawn as a map line of such a type is: not at
// all, though its segment is entered into the pick index all the same.
TEST_F(SelectionTest, TemporaryLineOfNoKnownTypeDrawsNothing) {
    for (int32_t type : {0, 6, 9}) {
        SCOPED_TRACE(type);
        const POINT a = pixel_of(-12.5, -60.0), b = pixel_of(-12.5, 60.0);
        ASSERT_EQ(MapdbTmp_Lin(1000000005, 1, type, 1, -12.5, -60.0, -12.5, 60.0), 0);
        pump();
        for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x)
            ASSERT_FALSE(drawn_near({x, a.y}, 0)) << "drawn at x " << x;
        const auto& segments = wnd().picks().list(L9TempSegs);
        EXPECT_EQ(std::count_if(segments.begin(), segments.end(),
                                [](const PickEntry& e) { return e.id == 1000000005; }),
                  1);
    }
}

TEST_F(SelectionTest, TemporaryPointIsPickedAlone) {
    put_point(1, 0, 0);
    CommandSink& sink = m_sink;
    make_sink();
    MapWin_SetPicEvt(700, 701, 1, kPickPoints);
    ASSERT_EQ(MapdbTmp_Pnt(1000000004, 1, 2, 10, 0, 0), 0);
    const POINT at = pixel_of(0, 0);
    tap_map(at.x + 2, at.y + 2);
    int32_t n = 0, id = 0;
    MapWin_GetPicCnt(&n);
    ASSERT_EQ(n, 1);
    MapWin_GetPicIdxId(0, &id);
    EXPECT_EQ(id, 1000000004);
    EXPECT_EQ(sink.got, std::vector<UINT>{700});
    // Mask bit 0x200 leaves temporaries out.
    MapWin_SetPicEvt(700, 0, 1, kPickPoints | kPickNoTemporary);
    MapWin_Drw();
    tap_map(at.x + 2, at.y + 2);
    MapWin_GetPicIdxId(0, &id);
    EXPECT_NE(id, 1000000004);
}

} // namespace
} // namespace geopane
