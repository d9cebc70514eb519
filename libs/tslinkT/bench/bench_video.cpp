// A live frame from its JPEG to the painted video view: decoded, 50 overlay points drawn by the
// overlay's thread, the picture and the overlay laid into the view's bitmap.

#include "libs/tslinkT/driver/camera_frame.h"
#include "libs/tslinkT/driver/camera_model.h"
#include "libs/tslinkT/screens/video_geometry.h"
#include "libs/tslinkT/screens/video_overlay.h"
#include "libs/tslinkT/tests/jpeg_encode.h"
#include "libs/tslinkT/tests/screens/video_fixture.h"

#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_raii.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <numbers>

namespace {

constexpr int k_view_w = 480, k_view_h = 360;

// Calibration, image, bitmap, overlay and scene are prepared once before the timed loop; an
// iteration covers decoding, the overlay's redraw and the painting.
void BM_LiveFrameToPaintedView(benchmark::State& state) {
    UpdateSharedCalibration(tscore_test::ideal_calibration());
    std::vector<uint8_t> image = tslink_test::camera_image(
        tslink_test::encode_jpeg(256, 192,
                                 [](int x, int y) {
                                     // Rows above 90 are one flat colour; below, blue climbs from
                                     // 0 to 63 across the 256 columns, so the decoder does not get
                                     // two plain areas.
                                     return y < 90 ? tslink_test::Rgb{140, 180, 240}
                                                   : tslink_test::Rgb{90, 140, static_cast<uint8_t>(x / 4)};
                                 }),
        256, 192, 2, 4);
    std::fill(image.begin() + 8, image.begin() + 12, 0);

    olza::UniqueDc dc(CreateCompatibleDC(nullptr));
    olza::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc, k_view_w, k_view_h));
    // Declared after the bitmap, so on every return it is destroyed before the bitmap it has
    // selected.
    olza::DcSelect use(dc, bitmap);
    VideoOverlay overlay;
    if (!overlay.Start(dc, k_view_w, k_view_h)) {
        state.SkipWithError("no overlay bitmap");
        return;
    }
    for (int i = 0; i < 50; ++i) {
        // Runs from -0.0375 to 0.036 radians in steps of 0.0015, at one height, with distances
        // from 5 to 54.
        const double ha = (i - 25) * 0.0015;
        overlay.Add(TsPntObject{1 + i % 2, i, ha, std::numbers::pi / 2, 5.0 + i, CString(u"P")});
    }
    CameraFrame frame;
    OverlayScene scene;
    scene.frame_valid = true;
    scene.geometry.placement = PlacePicture(256, 192, k_view_w, k_view_h);
    scene.geometry.zoom_index = 0;
    // Eight times the 256 x 192 picture in both directions, so the proportions agree.
    scene.geometry.calib_w = 2048;
    scene.geometry.calib_h = 1536;
    scene.va = std::numbers::pi / 2;
    overlay.SetScene(scene);
    // Checked before timing starts: with no marker drawn the loop would measure an empty overlay.
    if (!overlay.WaitDrawn(5000) || overlay.Markers().empty()) {
        state.SkipWithError("the overlay drew no point");
        return;
    }
    const RECT all{0, 0, k_view_w, k_view_h};
    // The picture is drawn with the same placement the overlay's scene was given, so both use one
    // geometry.
    const PicturePlacement& p = scene.geometry.placement;
    for (auto _ : state) {
        if (!frame.DecodeImage(image.data(), image.size())) {
            state.SkipWithError("the frame did not decode");
            return;
        }
        overlay.Restart(false);
        // The overlay is drawn on its own thread; without this wait the redraw could fall outside
        // the iteration that asked for it.
        overlay.WaitDrawn(5000);
        // Clears what the previous iteration painted.
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        frame.Draw(dc, false, false, p.offset_x, p.offset_y, p.crop_x, p.crop_y, p.shown_w, p.shown_h, 1);
        overlay.Paint(dc, 0, 0);
        benchmark::DoNotOptimize(GetPixel(dc, k_view_w / 2, k_view_h / 2));
    }
    olza::bench::memcpy_ratio(state);
    overlay.Stop();
    ResetSharedCalibration();
}
BENCHMARK(BM_LiveFrameToPaintedView)->Unit(benchmark::kMillisecond);

} // namespace
