// The video requests through the proxy: the screen shown and hidden by TSLINKDlgExecute, the
// overlay exports while the library runs, the program events of the video screen.

#include "libs/prefstore/prefstore.h"
#include "libs/tslinkT/screens/video_point.h"
#include "libs/tslinkT/tests/statusbar/statusbar_kit.h"
#include "libs/tslinkT/tests/window_pixels.h"
#include "protocols/tswire/testing/test_bytes.h"

#include "platform/files/file_system.h"
#include "platform/gdi/draw.h"
#include "platform/kernel/module.h"
#include "platform/kernel/process.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <sstream>

namespace {

using tsbar_test::run_for;
using tsbar_test::run_until;
using tsbar_test::StatusBarTest;

constexpr UINT kInstScreen = WM_USER + 112;

using VideoRequests = StatusBarTest;

HWND video_screen();

TEST_F(VideoRequests, ShowHideAndTheOverlayExportsWhileTheLibraryRuns) {
    TsPntObject ref{0, 0, 0.0, std::numbers::pi / 2, 3.0, CString(u"REF")};
    EXPECT_EQ(TSLINKAddPntObject(&ref), -1);
    EXPECT_EQ(TSLINKCntSelObject(), 0);
    EXPECT_EQ(TSLINKGetSelObject(0, &ref), nullptr);
    EXPECT_EQ(TSLINKSetAppNoNm(25, u""), -1);

    // The video screen is there, hidden, from the start: a reference handed over before the
    // first show is kept, and the screen shows its 表示 and PG buttons at once.
    ASSERT_TRUE(ready());
    EXPECT_EQ(TSLINKAddPntObject(&ref), 0);
    EXPECT_EQ(TSLINKCntSelObject(), 0); // nothing touched yet
    EXPECT_EQ(TSLINKGetSelObject(0, &ref), nullptr);
    EXPECT_EQ(TSLINKSetAppNoNm(25, u""), 0);
    EXPECT_EQ(TSLINKClrAppNoNm(), 0);

    EXPECT_EQ(TSLINKVideoOperation(5), 0);
    TSLINKDlgExecute(10);
    run_for(50);
    EXPECT_EQ(TSLINKVideoOperation(5), 1);
    for (const int id : {1141, 1171})
        EXPECT_TRUE(IsWindowVisible(olza::testkit::find_control(video_screen(), id))) << id;
    olza::testkit::save_screenshot("tslinkT_video_shown_without_frames");

    // The screen's program requests become events 80 and 81.
    SendMessage(TSLINKHwnd(), kInstScreen, 14, 30);
    SendMessage(TSLINKHwnd(), kInstScreen, 14, 40);
    EXPECT_TRUE(run_until([&] { return view().count(80) > 0 && view().count(81) > 0; }));

    TSLINKDlgExecute(11);
    run_for(50);
    EXPECT_EQ(TSLINKVideoOperation(5), 0);
    EXPECT_EQ(TSLINKClrPntObject(), 0);
}

// The picture adjustment while the video runs: each change reaches the camera at once.
TEST_F(VideoRequests, PictureAdjustmentReachesTheCamera) {
    ASSERT_TRUE(ready());
    TSLINKDlgExecute(10);
    run_for(50);
    bool adjusted = false;
    olza::testkit::on_next_modal([&](HWND adjust) {
        olza::testkit::tap(olza::testkit::find_control(adjust, 1144)); // brightness 6 -> 7
        olza::testkit::tap(olza::testkit::find_control(adjust, 1146)); // contrast 2 -> 1
        SendDlgItemMessage(adjust, 1149, CB_SETCURSEL, 2, 0);          // white balance 3
        SendMessage(adjust, WM_COMMAND, MAKEWPARAM(1149, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(olza::testkit::find_control(adjust, 1149)));
        // Exposure step 7 is 20, contrast 1 level 5.
        adjusted =
            run_until([&] { return instrument().control("camera") == "area 20 level108 5 level120 3"; });
        SendMessage(adjust, WM_COMMAND, IDOK, 0);
    });
    PostMessage(TSLINKHwnd(), kInstScreen, 14, 20);
    run_for(100);
    EXPECT_TRUE(adjusted) << instrument().control("camera");
    TSLINKDlgExecute(11);
    run_for(50);
}

// The video's own screens (picture adjustment, image settings, display range) are library screens
// like the others: while one is open a tap on 測距 does nothing and a program's distance start
// is refused; once it is closed the tap asks for a measurement again (event 40).
TEST_F(VideoRequests, TheVideosScreensHoldTheStripLikeTheLibrarysOtherScreens) {
    ASSERT_TRUE(ready());
    TSLINKDlgExecute(10);
    run_for(50);
    const HWND measure = olza::testkit::find_control(TSLINKHwnd(), 1008);
    for (const LPARAM screen : {20, 21, 22}) {
        SCOPED_TRACE(screen);
        bool ran = false;
        olza::testkit::on_next_modal([&](HWND dialog) {
            ran = true;
            const size_t from = view().events().size();
            olza::testkit::tap(measure);
            EXPECT_EQ(TSLINKStartDist(), 0);
            run_for(600);
            EXPECT_EQ(TSLINKGetDistStatus(0), 0) << "no measurement under the screen";
            EXPECT_EQ(view().since(from), std::vector<int>{});
            SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        PostMessage(TSLINKHwnd(), kInstScreen, 14, screen);
        EXPECT_TRUE(run_until([&] { return ran; }));
        olza::testkit::forget_pending_answers();
    }
    const size_t from = view().events().size();
    olza::testkit::tap(measure);
    EXPECT_TRUE(run_until([&] { return view().count(40) > 0; }));
    EXPECT_EQ(view().since(from), std::vector<int>{40});
    TSLINKDlgExecute(11);
    run_for(50);
}

// A lost link hides the live video with the rest of the window's state: its picture would stand
// still and look live. The next connection leaves it hidden until it is asked for again.
TEST_F(VideoRequests, ALostLinkHidesTheVideo) {
    ASSERT_TRUE(ready());
    TSLINKDlgExecute(10);
    run_for(50);
    ASSERT_EQ(TSLINKVideoOperation(5), 1);
    tsbar_test::answer_level_screen();
    ASSERT_EQ(instrument().control("drop"), "ok");
    ASSERT_TRUE(run_until([&] { return view().count(1) == 2; }, 5, 60000));
    EXPECT_EQ(TSLINKVideoOperation(5), 0);
    EXPECT_FALSE(IsWindowVisible(video_screen()));
}

// The picture adjustment and the snapshots' size and quality kept in the settings record
// "tslink.cfg": stored ones come back when the instrument reports its capabilities, a changed
// adjustment is written to bytes 216 to 235 and 248.
TEST_F(VideoRequests, PictureAdjustmentIsKeptInTheSettingsRecord) {
    const std::filesystem::path cfg = root() / "Disk" / "olzadata" / "tslink.cfg";
    const auto read_record = [&] {
        std::ifstream in(cfg, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    };
    // A first run leaves a record of defaults; the stored values are then written by hand.
    std::filesystem::create_directories(cfg.parent_path());
    ASSERT_TRUE(ready());
    {
        const olza::testkit::ClockMover moving; // the library's threads may be in a time-out
        EXPECT_EQ(TSLINKFini(), 0);
    }
    // Unloaded as in the statusbar's teardown, so that the next start begins from the
    // library's initial values.
    tsbar_test::unload_library();
    std::vector<uint8_t> record = read_record();
    ASSERT_EQ(record.size(), 256u);
    // 216 brightness 3, contrast 9, white balance 2, reticle mode 1, colour blue; 236 the
    // tracking time as saved; 240 size 4, quality 3; 248 shape 2.
    const std::vector<uint8_t> stored =
        tslink_test::hex("03 00 00 00  09 00 00 00  02 00 00 00  01 00 00 00  00 00 FF 00  "
                         "03 00 00 00  04 00 00 00  03 00 00 00  02 00 00 00");
    std::copy(stored.begin(), stored.end(), record.begin() + 216);
    std::ofstream(cfg, std::ios::binary).write(reinterpret_cast<const char*>(record.data()), 256);

    ASSERT_TRUE(ready());
    const auto selected = [](HWND dialog, int id) {
        return SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
    };
    bool shown = false;
    olza::testkit::on_next_modal([&](HWND adjust) {
        shown = true;
        EXPECT_EQ(olza::testkit::text_of(olza::testkit::find_control(adjust, 1145)), u"3");
        EXPECT_EQ(olza::testkit::text_of(olza::testkit::find_control(adjust, 1148)), u"9");
        EXPECT_EQ(selected(adjust, 1149), 1);                          // 電球
        EXPECT_EQ(selected(adjust, 1150), 1);                          // 指定色
        EXPECT_EQ(selected(adjust, 1184), 2);                          // ＋抜
        olza::testkit::tap(olza::testkit::find_control(adjust, 1144)); // brightness 4
        SendDlgItemMessage(adjust, 1150, CB_SETCURSEL, 2, 0);          // 反転色
        SendMessage(adjust, WM_COMMAND, MAKEWPARAM(1150, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(olza::testkit::find_control(adjust, 1150)));
        SendMessage(adjust, WM_COMMAND, IDOK, 0);
    });
    PostMessage(TSLINKHwnd(), kInstScreen, 14, 20);
    run_for(100);
    EXPECT_TRUE(shown);
    olza::testkit::on_next_modal([&](HWND settings) {
        EXPECT_EQ(selected(settings, 1180), 3); // Ｓサイズ
        EXPECT_EQ(selected(settings, 1181), 2); // ノーマル
        SendMessage(settings, WM_COMMAND, IDCANCEL, 0);
    });
    PostMessage(TSLINKHwnd(), kInstScreen, 14, 21);
    run_for(100);

    {
        const olza::testkit::ClockMover moving;
        EXPECT_EQ(TSLINKFini(), 0);
    }
    record = read_record();
    ASSERT_EQ(record.size(), 256u);
    // Brightness 4 and reticle mode 2; the rest as stored.
    const std::vector<uint8_t> adjusted =
        tslink_test::hex("04 00 00 00  09 00 00 00  02 00 00 00  02 00 00 00  00 00 FF 00  "
                         "03 00 00 00  04 00 00 00  03 00 00 00  02 00 00 00");
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + 216, record.begin() + 252), adjusted);
}

// The video screen: the top-level window holding the close button "×".
HWND video_screen() {
    HWND close = olza::testkit::find_window_by_text(u"×");
    return close ? GetParent(close) : nullptr;
}

// The top-left corner of the picture (the view's middle 256 x 192) in the screen's client
// coordinates.
POINT picture_corner(HWND screen) {
    RECT view{};
    GetWindowRect(olza::testkit::find_control(screen, 1135), &view);
    POINT corner{view.left, view.top};
    ScreenToClient(screen, &corner);
    return {corner.x + (view.right - view.left - 256) / 2, corner.y + (view.bottom - view.top - 192) / 2};
}

// The middle of the prism discs (orange) seen in the picture, in the screen's client coordinates.
std::optional<POINT> orange_centre(HWND screen) {
    const auto [left, top] = picture_corner(screen);
    HDC dc = GetDC(screen);
    long sx = 0, sy = 0, n = 0;
    for (int y = top; y < top + 192; ++y) {
        for (int x = left; x < left + 256; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            if (GetRValue(c) > 120 && GetRValue(c) > GetGValue(c) + 30 && GetRValue(c) > GetBValue(c) + 60) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    }
    ReleaseDC(screen, dc);
    if (n == 0)
        return std::nullopt;
    return POINT{static_cast<LONG>(sx / n), static_cast<LONG>(sy / n)};
}

std::pair<double, double> where(tssim::Instrument& instrument) {
    std::istringstream in(instrument.control("where"));
    std::string word;
    double ha = 0, va = 0;
    in >> word >> ha >> word >> va;
    return {ha, va};
}

class QuietVideo : public StatusBarTest {
protected:
    tssim::World world() const override {
        tssim::World w = tssim::DefaultWorld();
        w.angle_noise_sec = 0;
        w.distance_noise_mm = 0;
        w.distance_noise_ppm = 0;
        // P2 close by, so that its disc is large enough to find in the live picture.
        for (tssim::Target& t : w.targets) {
            if (t.name == "P2") {
                t.x = 997.0;
                t.y = 2008.0;
                t.z = 51.3;
            }
        }
        return w;
    }
};

// A surveyor sees target P2 beside the middle of the live picture, touches it, and the
// instrument turns until P2 stands under the reticle, at the picture's middle.
TEST_F(QuietVideo, TouchOnATargetBringsItToTheReticle) {
    ASSERT_TRUE(ready());
    ASSERT_TRUE(instrument().aim_at(2));
    const auto [ha, va] = where(instrument());
    instrument().control("look " + std::to_string(ha + 1.5) + " " + std::to_string(va - 0.8));
    run_for(200);
    TSLINKDlgExecute(10);
    HWND screen = nullptr;
    ASSERT_TRUE(run_until([&] { return (screen = video_screen()) != nullptr && orange_centre(screen); }, 20))
        << "no live frame with the prism";
    const POINT before = *orange_centre(screen);
    olza::testkit::save_screenshot("tslinkT_video_live_before_touch");
    POINT at = before;
    ClientToScreen(screen, &at);
    olza::testkit::tap_at(at.x, at.y);
    // The reticle stands at the middle of the 256 x 192 picture, centred in the view.
    RECT view{};
    GetWindowRect(olza::testkit::find_control(screen, 1135), &view);
    POINT corner{view.left, view.top};
    ScreenToClient(screen, &corner);
    const LONG mx = corner.x + (view.right - view.left) / 2, my = corner.y + (view.bottom - view.top) / 2;
    auto at_reticle = [&](LONG tolerance) {
        const auto p = orange_centre(screen);
        return p && std::abs(p->x - mx) <= tolerance && std::abs(p->y - my) <= tolerance;
    };
    EXPECT_LT(before.x, mx - 10); // left of the middle and below it: the telescope looks right and up
    EXPECT_GT(before.y, my + 5);
    run_for(4000, 20); // the turn, its end and a fresh frame (one every two seconds)
    EXPECT_TRUE(at_reticle(1));
    olza::testkit::save_screenshot("tslinkT_video_live_after_touch");
    // One picture pixel is 8 camera pixels, about 0.06 degrees.
    const auto [ha2, va2] = where(instrument());
    EXPECT_NEAR(ha2, ha, 0.1);
    EXPECT_NEAR(va2, va, 0.1);
}

// The camera's lens 8 cm below the line of sight, as on the instruments: P2, 8.6 m away, shows
// half a degree above the middle of the picture when the telescope points at it.
class OffsetCameraVideo : public QuietVideo {
protected:
    tssim::World world() const override {
        tssim::World w = QuietVideo::world();
        w.camera_below_m = 0.08;
        return w;
    }
    // The middle of the reticle's cross, drawn in black, in the screen's client coordinates.
    static std::optional<POINT> black_cross(HWND screen) {
        const auto [left, top] = picture_corner(screen);
        HDC dc = GetDC(screen);
        long lx = 0, ly = 0, nx = 0, ny = 0;
        for (int y = top; y < top + 192; ++y) {
            int run = 0;
            for (int x = left; x < left + 256; ++x)
                run += GetPixel(dc, x, y) == RGB(0, 0, 0) ? 1 : 0;
            if (run > 20) { // the cross's horizontal bar
                ly += y;
                ++ny;
            }
        }
        for (int x = left; x < left + 256; ++x) {
            int run = 0;
            for (int y = top; y < top + 192; ++y)
                run += GetPixel(dc, x, y) == RGB(0, 0, 0) ? 1 : 0;
            if (run > 20) { // its vertical bar
                lx += x;
                ++nx;
            }
        }
        ReleaseDC(screen, dc);
        if (nx == 0 || ny == 0)
            return std::nullopt;
        return POINT{static_cast<LONG>(lx / nx), static_cast<LONG>(ly / ny)};
    }
};

// Each distance measured reaches the live picture: with P2's distance measured, the reticle
// stands on P2's disc, and a tap on the disc turns the instrument onto P2 rather than beside it.
TEST_F(OffsetCameraVideo, MeasuredDistanceAimsTheReticleAndTheTouch) {
    ASSERT_TRUE(ready());
    ASSERT_TRUE(instrument().aim_at(2));
    const auto [ha, va] = where(instrument());
    run_for(200);
    ASSERT_EQ(TSLINKStartDistWithAve(1), 0);
    ASSERT_TRUE(run_until([&] { return view().count(20) > 0; }));
    TSLINKDlgExecute(10);
    HWND screen = nullptr;
    ASSERT_TRUE(run_until([&] { return (screen = video_screen()) != nullptr && orange_centre(screen); }, 20));
    // The reticle as a black cross, so that it can be found in the picture.
    olza::testkit::on_next_modal([&](HWND adjust) {
        for (const auto& [id, item] : {std::pair{1150, 1}, std::pair{1184, 1}}) {
            SendDlgItemMessage(adjust, id, CB_SETCURSEL, item, 0);
            SendMessage(adjust, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(olza::testkit::find_control(adjust, id)));
        }
        SendMessage(adjust, WM_COMMAND, IDOK, 0);
    });
    PostMessage(TSLINKHwnd(), kInstScreen, 14, 20);
    run_for(2500, 20); // a fresh frame
    const auto disc = orange_centre(screen);
    const auto cross = black_cross(screen);
    ASSERT_TRUE(disc && cross);
    olza::testkit::save_screenshot("tslinkT_video_offset_camera_reticle");
    EXPECT_NEAR(cross->x, disc->x, 1);
    EXPECT_NEAR(cross->y, disc->y, 1) << "the reticle stands on the prism measured";

    // Looked away and back by a tap on the disc.
    instrument().control("look " + std::to_string(ha + 1.5) + " " + std::to_string(va - 0.8));
    run_for(2500, 20);
    const auto away = orange_centre(screen);
    ASSERT_TRUE(away);
    POINT at = *away;
    ClientToScreen(screen, &at);
    olza::testkit::tap_at(at.x, at.y);
    run_for(4000, 20);
    olza::testkit::save_screenshot("tslinkT_video_offset_camera_after_touch");
    const auto [ha2, va2] = where(instrument());
    EXPECT_NEAR(ha2, ha, 0.1);
    EXPECT_NEAR(va2, va, 0.1) << "turned beside the prism";
}

// Stakeout-like: a reference and three points handed over, the video on, the pin of P2 touched:
// event 80, and the program reads P2 back as the selection.
TEST_F(QuietVideo, TouchedPinIsTheProgramsSelection) {
    ASSERT_TRUE(ready());
    ASSERT_TRUE(instrument().aim_at(2));
    const auto [ha, va] = where(instrument());
    const double rad = std::numbers::pi / 180;
    // As the stakeout program does: the points handed over before the video is first shown.
    TSLINKClrPntObject();
    const TsPntObject points[] = {{0, 0, (ha - 2.5) * rad, std::numbers::pi / 2, 40.0, CString(u"REF")},
                                  {1, 1, (ha + 2.5) * rad, std::numbers::pi / 2, 20.0, CString(u"P1")},
                                  {1, 2, ha * rad, std::numbers::pi / 2, 8.5, CString(u"P2")},
                                  {2, 3, (ha - 5.0) * rad, std::numbers::pi / 2, 30.0, CString(u"P3")}};
    for (const TsPntObject& p : points)
        EXPECT_EQ(TSLINKAddPntObject(&p), 0);
    TSLINKDlgExecute(10);
    HWND screen = nullptr;
    ASSERT_TRUE(run_until([&] { return (screen = video_screen()) != nullptr && orange_centre(screen); }, 20));
    run_for(300, 20); // the overlay drawn for the frame
    olza::testkit::save_screenshot("tslinkT_video_stakeout_pins");
    // The pins stand in the lower half of the view, their triangles from M + 37 to M + 57.
    RECT area{};
    GetWindowRect(olza::testkit::find_control(screen, 1135), &area);
    POINT touch{area.left + (area.right - area.left) / 2, area.top + (area.bottom - area.top) / 2 + 42};
    view().clear();
    EXPECT_EQ(TSLINKCntSelObject(), 0);
    olza::testkit::tap_at(touch.x, touch.y);
    ASSERT_TRUE(run_until([&] { return view().count(80) > 0; }));
    ASSERT_EQ(TSLINKCntSelObject(), 1);
    TsPntObject out{};
    ASSERT_EQ(TSLINKGetSelObject(0, &out), &out);
    EXPECT_EQ(out.id, 2);
    EXPECT_EQ(out.name, CString(u"P2"));
    EXPECT_EQ(TSLINKGetSelObject(1, &out), nullptr);
}

} // namespace

namespace {

bool file_exists(const std::u16string& path) {
    return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Stakeout-like, on to the camera button: the still is captured under the wait screen (to
// 100 %), the snapshot screen saves it into the site's image folder under the point's name and
// starts the image memo tool on it with the two quoted paths.
TEST_F(QuietVideo, SnapshotIsSavedAndTheMemoToolStarted) {
    SetGenbaName(u"Genba1");
    WCHAR module[260] = {};
    GetModuleFileName(nullptr, module, 260);
    std::u16string tool(module);
    tool = tool.substr(0, tool.rfind(u'\\') + 1) + u"photonote.exe";
    std::vector<std::u16string> memo_lines;
    olza::register_process_standin(tool, [&](std::u16string line) {
        memo_lines.push_back(line);
        return DWORD{0};
    });
    const std::u16string folder = u"\\Disk\\olzadata\\images\\Genba1";
    const std::u16string saved = folder + u"\\Genba1_25.jpg";
    DeleteFile(saved.c_str());
    ASSERT_TRUE(ready());
    ASSERT_TRUE(instrument().aim_at(2));
    EXPECT_EQ(TSLINKSetAppNoNm(25, u""), 0);
    TSLINKDlgExecute(10);
    HWND screen = nullptr;
    ASSERT_TRUE(run_until([&] { return (screen = video_screen()) != nullptr && orange_centre(screen); }, 20));
    bool snapshot_screen = false;
    std::u16string confirmed;
    olza::testkit::on_next_modal([&](HWND wait) {
        EXPECT_EQ(olza::testkit::text_of(wait), u"スナップショット");
        // It ends itself when the transfer reports 100 %.
        run_until([&] { return !IsWindowVisible(wait); }, 20, 30000);
    });
    olza::testkit::on_next_modal([&](HWND snap) {
        snapshot_screen = true;
        olza::testkit::save_screenshot("tslinkT_snapshot_screen");
        // Saved from the photo page: the file name is confirmed first.
        olza::testkit::on_next_modal([&](HWND confirm) {
            confirmed = olza::testkit::text_of(olza::testkit::find_control(confirm, 1165));
            SendMessage(confirm, WM_COMMAND, IDOK, 0);
        });
        olza::testkit::tap(olza::testkit::find_window_by_text(u"画像を\n保存後\nメモへ", snap));
    });
    olza::testkit::tap(olza::testkit::find_window_by_text(u"撮影", screen));
    EXPECT_TRUE(snapshot_screen);
    EXPECT_EQ(confirmed, u"Genba1_25.jpg");
    EXPECT_TRUE(file_exists(saved));
    EXPECT_FALSE(file_exists(u"\\Disk\\olzadata\\snapshot.tmp"));
    ASSERT_EQ(memo_lines.size(), 1u);
    EXPECT_EQ(memo_lines[0], u"\"" + saved + u"\" \"" + folder + u"\\Genba1(memo)_25.jpg\"");
    olza::register_process_standin(tool, nullptr);
    TSLINKDlgExecute(11);
    run_for(50);
}

// A size chosen in 画像設定 while the video runs shows on the snapshot button at once.
TEST_F(VideoRequests, ImageSettingsShowTheNewSizeOnTheSnapshotButton) {
    ASSERT_TRUE(ready());
    TSLINKDlgExecute(10);
    run_for(50);
    HWND screen = video_screen();
    ASSERT_NE(screen, nullptr);
    HWND button = olza::testkit::find_control(screen, 1142);
    const auto face = [&] {
        run_for(20);
        return tslink_test::window_pixels(button);
    };
    const std::vector<COLORREF> large = face();
    const auto choose = [&](int item) {
        olza::testkit::on_next_modal([item](HWND settings) {
            SendDlgItemMessage(settings, 1180, CB_SETCURSEL, item, 0);
            SendMessage(settings, WM_COMMAND, IDOK, 0);
        });
        PostMessage(TSLINKHwnd(), kInstScreen, 14, 21);
        run_for(100);
    };
    choose(0); // the largest size
    const std::vector<COLORREF> largest = face();
    EXPECT_NE(largest, large);
    olza::testkit::save_screenshot("tslinkT_video_snapshot_face_xl");
    choose(1);
    EXPECT_EQ(face(), large);
    TSLINKDlgExecute(11);
    run_for(50);
}

} // namespace
