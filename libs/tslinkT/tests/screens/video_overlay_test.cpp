// The video overlay without the screen: picture placement and pixel conversions, the pad, the
// face test, the display filter, the point list, pins and lines drawn by the overlay's thread,
// selection, and the overlay and naming exports.

#include "libs/tslinkT/driver/camera_model.h"
#include "libs/tslinkT/screens/overlay_settings.h"
#include "libs/tslinkT/screens/snapshot_names.h"
#include "libs/tslinkT/screens/video_geometry.h"
#include "libs/tslinkT/screens/video_overlay.h"
#include "libs/tslinkT/tests/core/core_fixture.h"
#include "libs/tslinkT/tests/screens/video_fixture.h"

#include "libs/tslink/tslink.h"

#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/gdi_settings.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace tscore_test {
namespace {

constexpr double k_pi = std::numbers::pi;
constexpr int k_view_w = 480, k_view_h = 272;

// A 256 x 192 frame of the whole image (zoom index 0) in a 480 x 272 view.
OverlayScene scene(double ha, double va, bool face2 = false) {
    OverlayScene s;
    s.frame_valid = true;
    s.geometry.placement = PlacePicture(256, 192, k_view_w, k_view_h);
    s.geometry.zoom_index = 0;
    s.geometry.calib_w = 2048;
    s.geometry.calib_h = 1536;
    s.geometry.face2 = face2;
    s.ha = ha;
    s.va = va;
    return s;
}

TsPntObject point(int kind, int id, double ha, double dist, const char16_t* name) {
    return TsPntObject{kind, id, ha, k_pi / 2, dist, CString(name)};
}

TEST(VideoGeometry, PicturePlacement) {
    const struct {
        int w, h, view_w, view_h;
        PicturePlacement expected;
    } cases[] = {
        {256, 192, 480, 272, {1, 112, 40, 0, 0, 256, 192}},
        {512, 384, 480, 272, {1, 0, 0, 16, 56, 480, 272}}, // larger: offset 0, crop (w - W) / 2
        {480, 272, 480, 272, {1, 0, 0, 0, 0, 480, 272}},
        {482, 100, 480, 272, {1, 0, 86, 1, 0, 480, 100}},
    };
    for (const auto& c : cases) {
        const PicturePlacement p = PlacePicture(c.w, c.h, c.view_w, c.view_h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(p.offset_x, c.expected.offset_x);
        EXPECT_EQ(p.offset_y, c.expected.offset_y);
        EXPECT_EQ(p.crop_x, c.expected.crop_x);
        EXPECT_EQ(p.crop_y, c.expected.crop_y);
        EXPECT_EQ(p.shown_w, c.expected.shown_w);
        EXPECT_EQ(p.shown_h, c.expected.shown_h);
    }
}

TEST(VideoGeometry, ViewAndCameraPixelsUndoEachOtherOnBothFaces) {
    for (bool face2 : {false, true}) {
        for (int zoom : {0, 3}) {
            FrameGeometry g = scene(0, 0, face2).geometry;
            g.zoom_index = zoom;
            g.origin_x = zoom == 3 ? 896 : 0;
            g.origin_y = zoom == 3 ? 672 : 0;
            for (const POINT at : {POINT{112, 40}, POINT{240, 136}, POINT{367, 231}}) {
                double x = 0, y = 0;
                ViewToCamera(g, at.x, at.y, &x, &y);
                const POINT back = CameraToView(g, x, y);
                SCOPED_TRACE(std::to_string(face2) + " " + std::to_string(zoom) + " " + std::to_string(at.x));
                EXPECT_EQ(back.x, at.x);
                EXPECT_EQ(back.y, at.y);
            }
        }
    }
    // Rows count upwards on face 1; face 2 turns the picture: the view's top left shows these
    // camera pixels.
    double x = 0, y = 0;
    ViewToCamera(scene(0, 0).geometry, 112, 40, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 1535);
    ViewToCamera(scene(0, 0, true).geometry, 112, 40, &x, &y);
    EXPECT_EQ(x, 2047);
    EXPECT_EQ(y, 0);
}

TEST(VideoGeometry, PadDirections) {
    const struct {
        int dx, dy, direction;
    } cases[] = {
        {10, 3, 39},  {3, 10, 40},  {5, 5, 40},  {10, -3, 39},  {3, -10, 38},  {5, -5, 38},
        {-3, 10, 40}, {-10, 3, 37}, {-5, 5, 40}, {-10, -3, 37}, {-3, -10, 38}, {-5, -5, 37},
        {0, 0, 40},   {0, 19, 40},  {0, 20, 0},  {15, 15, 0},   {-30, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PadDirection(c.dx, c.dy, 40), c.direction) << c.dx << "," << c.dy;
}

TEST(VideoGeometry, FaceTest) {
    const double deg = k_pi / 180;
    const struct {
        double point, telescope;
        bool face1, face2;
    } cases[] = {
        {10 * deg, 0, true, false},        {89.99 * deg, 0, true, false}, {90 * deg, 0, true, true},
        {90.01 * deg, 0, false, true},     {180 * deg, 0, false, true},   {355 * deg, 5 * deg, true, false},
        {5 * deg, 265 * deg, false, true}, {270.5 * deg, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point / deg);
        EXPECT_EQ(FaceShowsPoint(c.point, c.telescope, false), c.face1);
        EXPECT_EQ(FaceShowsPoint(c.point, c.telescope, true), c.face2);
    }
}

TEST(OverlaySettings, RangeKeepsItsOrderAndLimits) {
    ResetOverlaySettings();
    SetOverlayMinimum(500); // below the maximum of 999
    EXPECT_EQ(OverlaySettings().minimum, 500);
    SetOverlayMaximum(300); // at or below the minimum: the minimum
    EXPECT_EQ(OverlaySettings().maximum, 500);
    ResetOverlaySettings();
    SetOverlayMaximum(300);
    SetOverlayMinimum(500); // 500 with a maximum of 300 -> 300
    EXPECT_EQ(OverlaySettings().minimum, 300);
    SetOverlayMaximum(12000);
    EXPECT_EQ(OverlaySettings().maximum, 9999);
    SetOverlayMinimum(-5);
    EXPECT_EQ(OverlaySettings().minimum, 0);
    ResetOverlaySettings();
}

TEST(OverlaySettings, Filter) {
    OverlayDisplaySettings range;
    range.range_on = true;
    range.minimum = 10;
    range.maximum = 20;
    OverlayDisplaySettings hide;
    hide.hide_staked = true;
    const struct {
        const OverlayDisplaySettings& settings;
        int kind;
        double dist;
        bool shown;
    } cases[] = {
        {range, 1, 9.99, false},
        {range, 1, 10, true},
        {range, 1, 20, true},
        {range, 2, 25, false},
        {range, 0, 25, true},
        {range, 3, 25, true},
        {range, 6, 1, true},
        {hide, 2, 15, false},
        {hide, 1, 15, true},
        {hide, 0, 15, true},
        {OverlayDisplaySettings{}, 2, 5000, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OverlayShows(c.settings, c.kind, c.dist), c.shown) << c.kind << " " << c.dist;
}

class Overlay : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ResetOverlaySettings();
        UpdateSharedCalibration(ideal_calibration());
        m_screen = GetDC(nullptr);
        ASSERT_TRUE(overlay.Start(m_screen, k_view_w, k_view_h));
    }
    void TearDown() override {
        overlay.Stop();
        ReleaseDC(nullptr, m_screen);
        ResetSharedCalibration();
        ResetOverlaySettings();
        CoreTest::TearDown();
    }
    void show(const OverlayScene& s) {
        overlay.SetScene(s);
        ASSERT_TRUE(overlay.WaitDrawn(5000));
    }
    // The overlay laid over black, the colour at (x, y) of the view.
    COLORREF overlay_pixel(int x, int y) {
        olza::UniqueDc dc(CreateCompatibleDC(m_screen));
        olza::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(m_screen, k_view_w, k_view_h));
        olza::DcSelect use(dc, bitmap);
        RECT all{0, 0, k_view_w, k_view_h};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        overlay.Paint(dc, 0, 0);
        return GetPixel(dc, x, y);
    }

    // The first column with a red target line at the view's top.
    int red_line_column() {
        for (int x = 0; x < k_view_w; ++x) {
            if (overlay_pixel(x, 5) == RGB(255, 0, 0))
                return x;
        }
        return -1;
    }
    bool red_between(int from, int to, int y) {
        for (int x = from; x <= to; ++x) {
            if (overlay_pixel(x, y) == RGB(255, 0, 0))
                return true;
        }
        return false;
    }

    VideoOverlay overlay;
    HDC m_screen = nullptr;
};

TEST_F(Overlay, PinsStandInThePicturesPlacementFarFirst) {
    overlay.Add(point(1, 1, 0.0, 10, u"A"));
    overlay.Add(point(2, 2, 0.0, 30, u"B"));
    overlay.Add(point(0, 3, 0.0, 10, u"C")); // ties keep their order of arrival
    show(scene(0.0, k_pi / 2));
    const auto markers = overlay.Markers();
    ASSERT_EQ(markers.size(), 3u);
    // Drawn far first: B (30), A, C (10, in order of arrival).
    EXPECT_EQ(markers[0].index, 0);
    EXPECT_EQ(markers[2].index, 2);
    // The telescope's direction is the picture's middle, 112 + 128 in the 480-wide view, not
    // the frame's own 128.
    const RECT r = markers[0].rect;
    EXPECT_NEAR((r.left + r.right) / 2, 240, 2);
    EXPECT_EQ(r.right - r.left, 20);
    EXPECT_EQ(r.top, k_view_h / 2 + 37);
    EXPECT_EQ(r.bottom, k_view_h / 2 + 57);
    // The nearest pin lies on top: the reference's red.
    EXPECT_EQ(overlay_pixel((r.left + r.right) / 2, r.top + 5), RGB(255, 0, 0));
}

TEST_F(Overlay, OverlappingPinsAreSelectedNearestFirstAsCopies) {
    EXPECT_EQ(overlay.SelectionCount(), 0);
    overlay.Add(point(1, 7, 0.0, 40, u"far"));
    overlay.Add(point(1, 8, 0.0005, 12, u"near"));
    overlay.Add(point(3, 9, 0.0, 5, u"line"));
    show(scene(0.0, k_pi / 2));
    ASSERT_EQ(overlay.Markers().size(), 2u); // lines have no marker
    const RECT r = overlay.Markers()[0].rect;
    EXPECT_FALSE(overlay.SelectAt(5, 5));
    EXPECT_EQ(overlay.SelectionCount(), 0);
    ASSERT_TRUE(overlay.SelectAt((r.left + r.right) / 2, r.top + 3));
    ASSERT_EQ(overlay.SelectionCount(), 2);
    TsPntObject out{};
    ASSERT_TRUE(overlay.SelectedPoint(0, &out));
    EXPECT_EQ(out.id, 8);
    EXPECT_EQ(out.name, CString(u"near"));
    ASSERT_TRUE(overlay.SelectedPoint(1, &out));
    EXPECT_EQ(out.id, 7);
    // The selection keeps its points when the list changes; an index outside gives nothing.
    overlay.Clear();
    ASSERT_TRUE(overlay.SelectedPoint(0, &out));
    EXPECT_EQ(out.id, 8);
    out.id = 1234;
    EXPECT_FALSE(overlay.SelectedPoint(2, &out));
    EXPECT_FALSE(overlay.SelectedPoint(-1, &out));
    EXPECT_EQ(out.id, 1234);
}

TEST_F(Overlay, KindsFacesAndFilters) {
    const double off = 0.004; // about 30 camera pixels beside the telescope's direction
    overlay.Add(point(4, 1, -off, 20, u"circle"));
    overlay.Add(point(2, 2, off, 15, u"staked"));
    overlay.Add(point(6, 3, 0.0, 25, u"green"));
    show(scene(0.0, k_pi / 2));
    EXPECT_EQ(overlay.Markers().size(), 1u);
    // Kind 4's line, and its position circle on face 1: outlined red, white (transparent)
    // inside, around the point's height, the picture's middle.
    const int cy = 40 + 96;
    const int line_x = red_line_column();
    ASSERT_GE(line_x, 0);
    EXPECT_EQ(overlay_pixel(line_x + 8, cy), RGB(0, 0, 0));
    EXPECT_TRUE(red_between(line_x + 12, line_x + 17, cy));

    // Staked points hidden at the next restart.
    SetOverlayHideStaked(true);
    overlay.Restart(false);
    ASSERT_TRUE(overlay.WaitDrawn(5000));
    EXPECT_TRUE(overlay.Markers().empty());
    SetOverlayHideStaked(false);

    // Face 2 pointing the same way: the points lie beyond 90 degrees of the reading and are
    // shown, without the position circle; turned round, they are hidden.
    show(scene(k_pi, 3 * k_pi / 2, true));
    EXPECT_EQ(overlay.Markers().size(), 1u);
    const int x2 = red_line_column();
    ASSERT_GE(x2, 0);
    EXPECT_FALSE(red_between(x2 + 12, x2 + 17, cy));
    EXPECT_FALSE(red_between(x2 - 17, x2 - 12, cy));
    show(scene(0.0, 3 * k_pi / 2, true));
    EXPECT_TRUE(overlay.Markers().empty());
}

TEST_F(Overlay, NothingIsDrawnWithoutAFrameAndANewZoomRedraws) {
    overlay.Add(point(1, 1, 0.0, 10, u"A"));
    OverlayScene none = scene(0.0, k_pi / 2);
    none.frame_valid = false;
    show(none);
    EXPECT_TRUE(overlay.Markers().empty());
    EXPECT_EQ(overlay_pixel(240, k_view_h / 2 + 40), RGB(0, 0, 0));
    show(scene(0.0, k_pi / 2));
    ASSERT_EQ(overlay.Markers().size(), 1u);
    const LONG zoom0 = overlay.Markers()[0].rect.left;
    OverlayScene zoom1 = scene(0.0, k_pi / 2);
    zoom1.geometry.zoom_index = 1;
    zoom1.geometry.origin_x = 256;
    zoom1.geometry.origin_y = 192;
    show(zoom1);
    ASSERT_EQ(overlay.Markers().size(), 1u);
    EXPECT_NE(overlay.Markers()[0].rect.left, zoom0);
    // The telescope turned by more than 15": drawn again for the new direction.
    const double turn = 40.0 / 206264.8;
    show(scene(turn, k_pi / 2));
    ASSERT_EQ(overlay.Markers().size(), 1u);
}

// An angle report between frames: a turn of more than 15" draws the pins again for the new
// direction (and tells the screen when they are drawn); a smaller one leaves them.
TEST_F(Overlay, PinsFollowTheTelescopeBetweenFrames) {
    std::atomic<int> passes{0};
    overlay.SetDrawnHook([&] { ++passes; });
    overlay.Add(point(1, 1, 0.002, 10, u"A"));
    show(scene(0.0, k_pi / 2));
    ASSERT_EQ(overlay.Markers().size(), 1u);
    const LONG first = overlay.Markers()[0].rect.left;
    EXPECT_EQ(passes.load(), 1);
    const double second = 1.0 / 206264.8;
    overlay.SetAngles(10 * second, k_pi / 2);
    ASSERT_TRUE(overlay.WaitDrawn(5000));
    EXPECT_EQ(overlay.Markers()[0].rect.left, first);
    overlay.SetAngles(0.002, k_pi / 2); // now the point is straight ahead
    ASSERT_TRUE(overlay.WaitDrawn(5000));
    ASSERT_EQ(overlay.Markers().size(), 1u);
    EXPECT_NEAR((overlay.Markers()[0].rect.left + overlay.Markers()[0].rect.right) / 2, 240, 2);
    EXPECT_NE(overlay.Markers()[0].rect.left, first);
    EXPECT_EQ(passes.load(), 2);
}

using OverlayExports = CoreTest;

TEST_F(OverlayExports, DoNothingWithoutTheVideoScreen) {
    TsPntObject p = point(1, 1, 0, 1, u"x");
    EXPECT_EQ(TSLINKAddPntObject(&p), -1);
    EXPECT_EQ(TSLINKClrPntObject(), -1);
    EXPECT_EQ(TSLINKCntSelObject(), 0);
    EXPECT_EQ(TSLINKGetSelObject(0, &p), nullptr);
    EXPECT_EQ(TSLINKSetAppNoNm(25, u""), -1);
    EXPECT_EQ(TSLINKClrAppNoNm(), -1);
}

TEST_F(OverlayExports, ReachTheCurrentOverlay) {
    VideoOverlay overlay;
    VideoOverlay::MakeCurrent(&overlay);
    std::vector<bool> reference_buttons;
    overlay.SetReferenceHook([&](bool show) { reference_buttons.push_back(show); });
    TsPntObject ref = point(0, 0, 0, 3, u"ref");
    TsPntObject p1 = point(1, 1, 0, 8, u"P1");
    EXPECT_EQ(TSLINKAddPntObject(&ref), 0);
    EXPECT_EQ(TSLINKAddPntObject(&p1), 0);
    EXPECT_EQ(overlay.PointCount(), 2);
    EXPECT_EQ(TSLINKCntSelObject(), 0);
    EXPECT_EQ(TSLINKClrPntObject(), 0);
    EXPECT_EQ(overlay.PointCount(), 0);
    EXPECT_EQ(reference_buttons, (std::vector<bool>{true, false}));
    VideoOverlay::MakeCurrent(nullptr);

    open_library();
    EXPECT_EQ(TSLINKSetAppNoNm(25, u""), 0);
    EXPECT_TRUE(CurrentAppNaming().on);
    EXPECT_EQ(CurrentAppNaming().number, 25);
    EXPECT_EQ(TSLINKClrAppNoNm(), 0);
    EXPECT_FALSE(CurrentAppNaming().on);
}

} // namespace
} // namespace tscore_test
