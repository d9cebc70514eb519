// The screen: composing top-level windows in z-order, the wait cursor, PNG shots.

#include "platform/screen/front_end.h"
#include "platform/screen/screen.h"
#include "platform/screen/wait_cursor.h"

#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/testing.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

namespace olza::test {
namespace {

// Each test creates plain coloured popup windows, lets the queue run until idle so that they are
// painted, and then compares single pixels of the composed picture with the colour expected there.
// The fixture resets the window system and the screen before and after each test, because both
// keep state for the whole process: a size, cursor or front end set by one test would otherwise
// reach the next. The expected coordinates assume a screen of 480 x 640 except where a test sets
// another size.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Classes whose windows are nothing but their background colour.
void register_colour_classes() {
    // Registration happens once per process while the fixture resets before each test, so the
    // tests rely on both classes outliving user_reset_for_tests.
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hbrBackground = CreateSolidBrush(kRed);
        wc.lpszClassName = u"RedWindow";
        RegisterClass(&wc);
        wc.hbrBackground = CreateSolidBrush(kBlue);
        wc.lpszClassName = u"BlueWindow";
        RegisterClass(&wc);
    });
}

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_colour_classes();
        user_reset_for_tests();
        screen_reset_for_tests();
        std::string pattern = (std::filesystem::temp_directory_path() / "olza-screen-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, hence the writable buffer; m_dir is set only once
        // the folder exists.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        user_reset_for_tests();
        screen_reset_for_tests();
        std::error_code ec;
        // With the error code a failed removal is ignored instead of throwing out of the teardown.
        std::filesystem::remove_all(m_dir, ec);
    }

    // Right and bottom are exclusive: 10 to 110 makes a window 100 wide whose last column is 109.
    static HWND window(const char16_t* cls, RECT r) {
        return CreateWindowEx(0, cls, u"", WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    }

    std::filesystem::path m_dir;
};

// Red at (10, 10)-(110, 110), blue over it at (60, 60)-(160, 160).
TEST_F(ScreenTest, OverlappingTopLevelWindowsComposeInZOrder) {
    HWND red = window(u"RedWindow", RECT{10, 10, 110, 110});
    HWND blue = window(u"BlueWindow", RECT{60, 60, 160, 160});
    pump_until_idle();
    const COLORREF desktop = GetSysColor(COLOR_DESKTOP);
    struct Point {
        int x, y;
        COLORREF expected;
    };
    auto check = [](const char* when, std::initializer_list<Point> points) {
        SCOPED_TRACE(when);
        for (const Point& p : points) {
            SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
            EXPECT_EQ(screen_pixel(p.x, p.y), p.expected);
        }
    };
    // The points sit on the edges: (109, 59) is red's last column in the row just above blue,
    // (159, 159) is blue's last pixel and (160, 160) the first one outside it.
    check("blue on top", {{10, 10, kRed},
                          {20, 20, kRed},
                          {109, 59, kRed},
                          {60, 60, kBlue},
                          {100, 100, kBlue},
                          {159, 159, kBlue},
                          {9, 9, desktop},
                          {160, 160, desktop},
                          {200, 50, desktop}});
    // Raising and moving need no repaint: the windows' own pictures are reused.
    SetWindowPos(red, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    check("red raised", {{100, 100, kRed}, {150, 150, kBlue}});
    MoveWindow(blue, 300, 400, 100, 100, TRUE);
    check("blue moved", {{100, 100, kRed}, {150, 150, desktop}, {300, 400, kBlue}, {399, 499, kBlue}});
    // Partly off the screen.
    MoveWindow(blue, 430, 600, 100, 100, TRUE);
    // Blue would reach to (530, 700); (479, 639) is the last pixel the screen has, and x 480 is
    // already outside.
    check("blue at the edge", {{479, 639, kBlue}, {429, 639, desktop}});
    EXPECT_EQ(screen_pixel(480, 0), CLR_INVALID);
    ShowWindow(red, SW_HIDE);
    check("red hidden", {{20, 20, desktop}});
}

TEST_F(ScreenTest, WaitCursorShowsInTheMiddle) {
    window(u"RedWindow", RECT{0, 0, 480, 640});
    pump_until_idle();
    EXPECT_EQ(screen_pixel(240, 320), kRed);
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    int bar = (640 - kWaitCursorHeight) / 2; // the top bar of the glass
    EXPECT_EQ(screen_pixel(240, bar), RGB(0, 0, 0));
    EXPECT_EQ(screen_pixel(240, bar + 1), RGB(255, 255, 255));
    EXPECT_EQ(screen_pixel(100, 100), kRed);
    SetCursor(old);
    // Putting the old cursor back uncovers the window without another pump.
    EXPECT_EQ(screen_pixel(240, bar), kRed);
}

TEST_F(ScreenTest, SizeAndWorkArea) {
    screen_set_size(240, 320);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
    EXPECT_EQ(screen_size().cy, 320);
    EXPECT_EQ(screen_compose()->width(), 240);
    screen_set_work_area(RECT{0, 0, 240, 290});
    RECT work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work.bottom, 290);
    EXPECT_EQ(screen_work_area().bottom, 290);
    // A window shown with the device's maximise command fills it.
    HWND w = window(u"RedWindow", RECT{0, 0, 10, 10});
    ShowWindow(w, 11);
    pump_until_idle();
    // The work area ends at 290, so row 289 is the last one filled and the 30 rows below stay
    // desktop.
    EXPECT_EQ(screen_pixel(239, 289), kRed);
    EXPECT_EQ(screen_pixel(239, 290), GetSysColor(COLOR_DESKTOP));
}

std::vector<unsigned char> read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

uint32_t big_endian(const std::vector<unsigned char>& b, size_t at) {
    // The bytes are widened before the shift, as a byte of 0x80 or more shifted by 24 would
    // overflow an int. 00 00 01 E0 gives 480. The caller makes sure that four bytes follow `at`.
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

TEST_F(ScreenTest, SavesThePictureAsPng) {
    window(u"BlueWindow", RECT{10, 10, 100, 100});
    pump_until_idle();
    auto path = m_dir / "shot.png";
    ASSERT_TRUE(screen_save_png(path.string()));
    auto bytes = read_file(path);
    // 33 bytes are the signature (8) and the whole first chunk: length 4, type 4, data 13,
    // checksum 4. The type is thus at 12, the width at 16 and the height at 20.
    ASSERT_GE(bytes.size(), 33u);
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), bytes.begin()));
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    EXPECT_EQ(big_endian(bytes, 16), 480u);
    EXPECT_EQ(big_endian(bytes, 20), 640u);
    // A missing folder is not made; the save reports failure.
    EXPECT_FALSE(screen_save_png((m_dir / "no-such-folder" / "shot.png").string()));
}

// The screen owns the front end, so the colours go to a vector of the test's, which must be alive
// whenever a picture is presented.
struct RecordingFrontEnd : FrontEnd {
    std::vector<COLORREF>* seen;
    explicit RecordingFrontEnd(std::vector<COLORREF>* out) : seen(out) {}
    void present(const Surface& screen) override {
        // Pixels are 0x00RRGGBB but a COLORREF is 0x00BBGGRR, so red would not compare equal
        // unconverted.
        seen->push_back(colorref_from_pixel(screen.pixel(50, 50)));
    }
};

TEST_F(ScreenTest, FrontEndGetsThePresentedPicture) {
    std::vector<COLORREF> seen;
    screen_present(); // headless: nothing to hand it to
    screen_set_front_end(std::make_unique<RecordingFrontEnd>(&seen));
    window(u"RedWindow", RECT{0, 0, 100, 100});
    pump_until_idle();
    screen_present();
    // Exactly one entry: the headless picture is not delivered later, and pumping alone presents
    // nothing.
    EXPECT_EQ(seen, std::vector<COLORREF>{kRed});
}

} // namespace
} // namespace olza::test
