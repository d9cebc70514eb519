// The video screen headless: frames placed and turned on face 2, the reticle's modes and shapes,
// the pad, the keys, touches that turn or select, and the buttons' requests, with screenshots.

#include "libs/tslinkT/driver/camera_model.h"
#include "libs/tslinkT/driver/camera_transfer.h"
#include "libs/tslinkT/screens/overlay_settings.h"
#include "libs/tslinkT/screens/snapshot_face.h"
#include "libs/tslinkT/screens/video_dialog.h"
#include "libs/tslinkT/screens/video_resource.h"
#include "libs/tslinkT/screens/video_settings.h"
#include "libs/tslinkT/tests/core/core_fixture.h"
#include "libs/tslinkT/tests/jpeg_encode.h"
#include "libs/tslinkT/tests/screens/video_fixture.h"
#include "libs/tslinkT/tests/window_pixels.h"

#include "libs/tslink/tslink.h"

#include "platform/core/constants.h"
#include "platform/gdi/gdi_settings.h"
#include "platform/testkit/menu_ui.h"
#include "platform/user/position.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tscore_test {
namespace {

using olza::testkit::find_control;
using olza::testkit::press;
using olza::testkit::pump;
using olza::testkit::save_screenshot;
using olza::testkit::tap;
using olza::testkit::tap_at;
using olza::testkit::type;
using tslink_test::Rgb;

constexpr double k_video_pi = std::numbers::pi;

// A live frame of the whole camera image (origin 0) at the size code's zoom.
std::vector<uint8_t> frame(int w, int h, int size_code, const std::function<Rgb(int, int)>& colour) {
    std::vector<uint8_t> image =
        tslink_test::camera_image(tslink_test::encode_jpeg(w, h, colour), w, h, 2, size_code);
    std::fill(image.begin() + 8, image.begin() + 12, 0);
    return image;
}

const auto k_blue = [](int, int) { return Rgb{0, 0, 255}; };

// JPEG keeps flat colours close, not exact.
bool is_blue(COLORREF c) {
    return GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) > 200;
}

class VideoScreen : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ResetOverlaySettings();
        SetVideoSettings({});
        ResetCameraSettings();
        UpdateSharedCalibration(ideal_calibration());
        open_library(bar().hwnd());
        m_core->Measure().ha_rad = 0.0;
        m_core->Measure().va_rad = k_video_pi / 2;
        screen = std::make_unique<VdspDialog>();
        screen->firmware_level = [] { return 200; };
        ASSERT_TRUE(screen->CreateHidden(nullptr));
        ShowWindow(screen->m_hWnd, SW_SHOW);
        pump();
    }
    void TearDown() override {
        if (screen && screen->m_hWnd)
            screen->DestroyWindow();
        screen.reset();
        ResetSharedCalibration();
        CoreTest::TearDown();
    }
    void show(const std::vector<uint8_t>& image) {
        screen->NewFrame(image.data(), image.size());
        ASSERT_TRUE(screen->Overlay().WaitDrawn(5000));
        screen->Invalidate();
        pump();
    }
    COLORREF at(POINT client) {
        HDC dc = GetDC(screen->m_hWnd);
        const COLORREF c = GetPixel(dc, client.x, client.y);
        ReleaseDC(screen->m_hWnd, dc);
        return c;
    }
    void tap_client(POINT p) {
        ClientToScreen(screen->m_hWnd, &p);
        tap_at(p.x, p.y);
    }
    POINT picture_centre() const {
        const RECT r = screen->PictureRect();
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    std::vector<BarMessage> turns() const {
        std::vector<BarMessage> out;
        for (const auto& m : m_bar->messages) {
            if (m.message == WM_INSTTURN)
                out.push_back(m);
        }
        return out;
    }

    std::unique_ptr<VdspDialog> screen;
};

TEST_F(VideoScreen, FramesArePlacedAndTurnedOnFace2) {
    const RECT view = screen->ViewRect();
    const int W = view.right - view.left;
    show(frame(256, 192, 4, [](int x, int) { return x < 128 ? Rgb{255, 0, 0} : Rgb{0, 255, 0}; }));
    const RECT pic = screen->PictureRect();
    EXPECT_EQ(pic.left - view.left, (W - 256) / 2);
    EXPECT_EQ(pic.right - pic.left, 256);
    const POINT left{pic.left + 20, (pic.top + pic.bottom) / 2 + 30};
    const POINT right{pic.right - 20, left.y};
    EXPECT_EQ(GetRValue(at(left)) > 200 && GetGValue(at(left)) < 60, true);
    save_screenshot("tslinkT_video_face1");
    m_core->Measure().face = 1;
    m_core->Measure().va_rad = 3 * k_video_pi / 2;
    screen->Invalidate();
    pump();
    EXPECT_EQ(GetRValue(at(right)) > 200 && GetGValue(at(right)) < 60, true); // turned by 180 degrees
    save_screenshot("tslinkT_video_face2");

    // A frame wider than the view: offset 0, cropped evenly.
    show(frame(512, 384, 3, k_blue));
    EXPECT_EQ(screen->PictureRect().left, view.left);
    EXPECT_EQ(screen->PictureRect().right - screen->PictureRect().left, std::min(W, 512));
}

TEST_F(VideoScreen, ReticleModesAndShapes) {
    show(frame(256, 192, 4, k_blue));
    const POINT c = picture_centre();
    VideoSettings s = CurrentVideoSettings();
    s.reticle_colour = RGB(255, 0, 0);
    // Where each shape has a pixel and where it has none, near the axis's pixel.
    const struct {
        int shape;
        int on_dx, on_dy;
        int off_dx, off_dy;
    } shapes[] = {{0, 0, -15, 0, 0}, {1, 10, 0, 10, 10}, {2, 10, 0, 3, 0}};
    for (int mode : {0, 1, 2}) {
        for (const auto& shape : shapes) {
            s.reticle_mode = mode;
            s.reticle_shape = shape.shape;
            SetVideoSettings(s);
            screen->Invalidate();
            pump();
            SCOPED_TRACE(std::to_string(mode) + "/" + std::to_string(shape.shape));
            // The axis falls within two pixels of the picture's middle: look around it.
            bool found = false;
            for (int dy = -2; dy <= 2 && !found; ++dy) {
                for (int dx = -2; dx <= 2 && !found; ++dx) {
                    const COLORREF on = at({c.x + dx + shape.on_dx, c.y + dy + shape.on_dy});
                    const COLORREF off = at({c.x + dx + shape.off_dx, c.y + dy + shape.off_dy});
                    // The chosen red, or white XOR the picture's blue.
                    const bool want =
                        GetRValue(on) > 200 && (GetGValue(on) > 200) == (mode == 2) && GetBValue(on) < 60;
                    found = want && is_blue(off);
                }
            }
            EXPECT_EQ(found, mode != 0);
            save_screenshot("tslinkT_video_reticle_" + std::to_string(mode) + "_" +
                            std::to_string(shape.shape));
        }
    }
}

TEST_F(VideoScreen, KeysAndPadTurnTheInstrument) {
    show(frame(256, 192, 4, k_blue));
    SetFocus(screen->m_hWnd);
    press(VK_UP);
    EXPECT_EQ(turns(), (std::vector<BarMessage>{{WM_INSTTURN, 1, 0}, {WM_INSTTURN, 0, 0}}));
    type(u"5"); // a turn still active until the status bar releases the keys
    EXPECT_EQ(turns().size(), 2u);
    screen->ReleaseKeys();
    type(u"5");
    ASSERT_EQ(turns().size(), 3u);
    EXPECT_EQ(turns().back(), (BarMessage{WM_INSTTURN, '5', 0}));
    screen->ReleaseKeys();
    m_bar->messages.clear();

    tap(find_control(screen->m_hWnd, IDC_VIDEO_PAD));
    save_screenshot("tslinkT_video_pad");
    const RECT pad = screen->PadRect();
    const POINT centre{(pad.left + pad.right) / 2, (pad.top + pad.bottom) / 2};
    const struct {
        int dx, dy;
        WPARAM code;
    } presses[] = {{20, 2, 3}, {-20, 2, 4}, {2, -20, 1}, {2, 20, 2}};
    for (const auto& p : presses) {
        m_bar->messages.clear();
        tap_client({centre.x + p.dx, centre.y + p.dy});
        EXPECT_EQ(turns(), (std::vector<BarMessage>{{WM_INSTTURN, p.code, 0}, {WM_INSTTURN, 0, 0}}))
            << p.code;
        screen->ReleaseKeys();
    }
}

TEST_F(VideoScreen, TouchTurnsToThePlaceOrSelectsAPin) {
    show(frame(256, 192, 4, k_blue));
    const POINT c = picture_centre();
    // Outside the picture, or an old camera: nothing.
    tap_client({screen->PictureRect().left - 5, c.y});
    screen->firmware_level = [] { return 114; };
    tap_client(c);
    EXPECT_TRUE(turns().empty());
    screen->firmware_level = [] { return 200; };
    // 8 view pixels right of the middle: 64 camera pixels, about 0.0088 rad.
    tap_client({c.x + 8, c.y});
    ASSERT_EQ(turns(), (std::vector<BarMessage>{{WM_INSTTURN, 48, 0}}));
    EXPECT_NEAR(std::fabs(screen->TouchedHa() - (screen->TouchedHa() > k_video_pi ? 2 * k_video_pi : 0)),
                64 * 0.0048 / 35, 0.0005);
    EXPECT_NEAR(screen->TouchedVa(), k_video_pi / 2, 0.0005);
    screen->ReleaseKeys();
    m_bar->messages.clear();

    // A pin: selected, event request 14/30, read back through the exports.
    TsPntObject ref{0, 0, 0.0, k_video_pi / 2, 3.0, CString(u"REF")};
    TsPntObject p2{1, 2, 0.0, k_video_pi / 2, 8.0, CString(u"P2")};
    EXPECT_EQ(TSLINKCntSelObject(), 0);
    TSLINKClrPntObject();
    TSLINKAddPntObject(&ref);
    TSLINKAddPntObject(&p2);
    EXPECT_TRUE(IsWindowVisible(find_control(screen->m_hWnd, IDC_VIDEO_DISPLAY)));
    ASSERT_TRUE(screen->Overlay().WaitDrawn(5000));
    screen->Invalidate();
    pump();
    save_screenshot("tslinkT_video_pins");
    const auto markers = screen->Overlay().Markers();
    ASSERT_EQ(markers.size(), 2u);
    const RECT r = markers[0].rect;
    // The pin's stem runs down to the view's foot; the one-pixel frame in the background colour
    // around the picture, drawn last, crosses it just below the picture.
    const int stem = screen->ViewRect().left + (r.left + r.right) / 2;
    const LONG below = screen->PictureRect().bottom;
    EXPECT_EQ(at({stem, below}), RGB(0, 0, 0));
    EXPECT_EQ(at({stem, below + 3}), RGB(255, 0, 0));
    tap_client({screen->ViewRect().left + (r.left + r.right) / 2, screen->ViewRect().top + r.top + 4});
    EXPECT_EQ(m_bar->messages, (std::vector<BarMessage>{{WM_INSTSCREEN, 14, 30}}));
    ASSERT_EQ(TSLINKCntSelObject(), 2);
    TsPntObject out{};
    ASSERT_EQ(TSLINKGetSelObject(0, &out), &out);
    EXPECT_EQ(out.id, 0); // the nearer first
    ASSERT_EQ(TSLINKGetSelObject(1, &out), &out);
    EXPECT_EQ(out.name, CString(u"P2"));
    EXPECT_TRUE(turns().empty());
}

TEST_F(VideoScreen, ButtonsSendTheirRequests) {
    HWND in = find_control(screen->m_hWnd, IDC_VIDEO_ZOOM_IN);
    HWND out = find_control(screen->m_hWnd, IDC_VIDEO_ZOOM_OUT);
    EXPECT_FALSE(IsWindowEnabled(out)); // level 0
    for (int i = 0; i < 3; ++i)
        tap(in);
    EXPECT_EQ(ZoomLevel(), 3);
    EXPECT_FALSE(IsWindowEnabled(in));
    EXPECT_TRUE(IsWindowEnabled(out));
    tap(find_control(screen->m_hWnd, IDC_VIDEO_SNAPSHOT)); // no image held: nothing
    EXPECT_FALSE(IsWindowVisible(find_control(screen->m_hWnd, IDC_VIDEO_PROGRAM)));
    show(frame(256, 192, 4, k_blue));
    tap(find_control(screen->m_hWnd, IDC_VIDEO_SNAPSHOT));
    tap(find_control(screen->m_hWnd, IDC_VIDEO_CLOSE));
    EXPECT_EQ(m_bar->messages, (std::vector<BarMessage>{{WM_INSTSCREEN, 14, 10},
                                                        {WM_INSTSCREEN, 14, 10},
                                                        {WM_INSTSCREEN, 14, 10},
                                                        {WM_INSTSCREEN, 14, 23},
                                                        {WM_INSTTURN, 0, 0},
                                                        {WM_INSTSCREEN, 14, 1}}));
}

// The snapshot button shows the size of the picture it takes: from the size of stills (L at
// start) up to the zoom's own size, S at the closest zoom.
TEST_F(VideoScreen, SnapshotButtonShowsTheSizeItTakes) {
    HWND button = find_control(screen->m_hWnd, IDC_VIDEO_SNAPSHOT);
    HWND in = find_control(screen->m_hWnd, IDC_VIDEO_ZOOM_IN);
    HWND out = find_control(screen->m_hWnd, IDC_VIDEO_ZOOM_OUT);
    const auto face = [&] {
        pump();
        return tslink_test::window_pixels(button);
    };
    const int sizes[] = {2, 2, 3, 4}; // by zoom level
    std::vector<std::vector<COLORREF>> faces;
    for (int level = 0; level <= 3; ++level) {
        if (level > 0)
            tap(in);
        ASSERT_EQ(ZoomLevel(), level);
        EXPECT_EQ(screen->SnapshotFace(), sizes[level]) << level;
        faces.push_back(face());
        if (level == 0 || level == 3)
            save_screenshot(level == 0 ? "tslinkT_video_snapshot_face_l" : "tslinkT_video_snapshot_face_s");
    }
    // The camera is drawn on the face, its mark beside it.
    EXPECT_NE(std::find(faces[0].begin(), faces[0].end(), RGB(64, 64, 64)), faces[0].end());
    EXPECT_EQ(faces[0], faces[1]);
    EXPECT_NE(faces[1], faces[2]);
    EXPECT_NE(faces[2], faces[3]);
    for (int i = 0; i < 3; ++i)
        tap(out);
    EXPECT_EQ(screen->SnapshotFace(), 2);
    EXPECT_EQ(face(), faces[0]);
    // Stills of the largest size.
    SetStillSizeCode(1);
    screen->UpdateZoomButtons();
    EXPECT_EQ(screen->SnapshotFace(), 1);
    EXPECT_NE(face(), faces[0]);
    EXPECT_EQ(std::u16string(SnapshotSizeMark(1)), u"XL");
}

// The other ways in: the menu button's two items, the display and program buttons (shown with a
// reference point), each arrow key held and let go, a number key, and Escape closing the screen.
TEST_F(VideoScreen, MenuItemsKeysAndEscapeSendTheirRequests) {
    for (const char16_t* item : {u"画面調整", u"画像設定"}) {
        olza::testkit::on_next_menu([item](HMENU menu) {
            EXPECT_EQ(olza::testkit::menu_texts(menu),
                      (std::vector<std::u16string>{u"画面調整", u"画像設定"}));
            olza::testkit::choose_menu_item(menu, item);
        });
        tap(find_control(screen->m_hWnd, IDC_VIDEO_MENU));
    }
    TsPntObject ref{0, 0, 0.0, k_video_pi / 2, 3.0, CString(u"REF")};
    TSLINKAddPntObject(&ref);
    tap(find_control(screen->m_hWnd, IDC_VIDEO_DISPLAY));
    tap(find_control(screen->m_hWnd, IDC_VIDEO_PROGRAM));
    EXPECT_EQ(m_bar->messages, (std::vector<BarMessage>{{WM_INSTSCREEN, 14, 20},
                                                        {WM_INSTSCREEN, 14, 21},
                                                        {WM_INSTSCREEN, 14, 22},
                                                        {WM_INSTSCREEN, 14, 40}}));
    TSLINKClrPntObject();
    SetFocus(screen->m_hWnd);
    const struct {
        UINT key;
        WPARAM code;
    } arrows[] = {{VK_LEFT, 4}, {VK_UP, 1}, {VK_RIGHT, 3}, {VK_DOWN, 2}};
    for (const auto& a : arrows) {
        m_bar->messages.clear();
        press(a.key);
        EXPECT_EQ(turns(), (std::vector<BarMessage>{{WM_INSTTURN, a.code, 0}, {WM_INSTTURN, 0, 0}})) << a.key;
        screen->ReleaseKeys();
    }
    m_bar->messages.clear();
    type(u"9");
    screen->ReleaseKeys();
    press(VK_ESCAPE);
    EXPECT_EQ(m_bar->messages,
              (std::vector<BarMessage>{{WM_INSTTURN, '9', 0}, {WM_INSTTURN, 0, 0}, {WM_INSTSCREEN, 14, 1}}));
}

} // namespace
} // namespace tscore_test
