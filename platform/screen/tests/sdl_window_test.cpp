// The desktop window under a virtual X server: showing the screen zoomed, the mouse as stylus,
// keys and text as device input, a screenshot read back from the window, and a clean close.

#include "platform/screen/sdl_window.h"

#include "platform/core/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"
#include "platform/kernel/thread.h"
#include "platform/screen/front_end.h"
#include "platform/screen/screen.h"
#include "platform/testkit/ui.h"
#include "platform/testkit/virtual_display.h"
#include "platform/user/dialog/message_box.h"
#include "platform/user/focus.h"
#include "platform/user/hotkey.h"
#include "platform/user/queue.h"
#include "platform/user/user.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// SDL's input-method support opens the desktop bus, and the bus library keeps global state
// until the process ends, partly in blocks whose allocation stacks the leak checker cannot
// unwind (the library has no frame pointers), so no suppression can name them. Leak checking is
// off for this program only; the address and undefined-behaviour checks stay on.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options() {
    return "detect_leaks=0";
}
#endif

namespace olza::test {
namespace {

struct Seen {
    std::vector<POINT> taps;
    std::vector<WPARAM> hot_keys;
    std::u16string chars;
};
Seen g_seen;

LRESULT CALLBACK target_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
    case WM_LBUTTONUP:
        g_seen.taps.push_back(POINT{static_cast<LONG>(static_cast<int16_t>(lparam & 0xFFFF)),
                                    static_cast<LONG>(static_cast<int16_t>((lparam >> 16) & 0xFFFF))});
        return 0;
    case WM_HOTKEY:
        g_seen.hot_keys.push_back(wparam);
        return 0;
    case WM_CHAR:
        g_seen.chars += static_cast<char16_t>(wparam);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wparam, lparam);
    }
}

class SdlWindowTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (!testkit::VirtualDisplay::get().ok())
            GTEST_SKIP() << testkit::VirtualDisplay::get().why_not();
        static std::once_flag once;
        std::call_once(once, [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = target_proc;
            wc.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
            wc.lpszClassName = u"SdlTarget";
            RegisterClass(&wc);
        });
        g_seen = {};
        screen_set_size(240, 320);
        // The shared virtual X server may refuse a connection for a moment when the machine is
        // loaded ("x11 not available"): asked again a few times before it counts as a failure.
        std::string error;
        for (int attempt = 0; attempt < 5 && !m_window; ++attempt) {
            if (attempt > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            m_window = SdlWindow::open(WindowOptions{2, "olza test"}, &error);
        }
        ASSERT_TRUE(m_window) << error;
        screen_use_window(m_window);
        // A red window at (10, 20)-(110, 120) on the desktop.
        m_target = CreateWindowEx(0, u"SdlTarget", u"", WS_POPUP | WS_VISIBLE, 10, 20, 100, 100, nullptr,
                                  nullptr, nullptr, nullptr);
        SetFocus(m_target);
        testkit::pump();
    }
    void TearDown() override {
        screen_use_window(nullptr);
        m_window.reset();
        ScreenTest::TearDown();
    }

    static void push_button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void push_key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }

    void save_png_of(const Surface& picture, const std::string& name) {
        EXPECT_TRUE(write_png(picture, (outside() / name).string()));
    }

    std::shared_ptr<SdlWindow> m_window;
    HWND m_target = nullptr;
};

TEST_F(SdlWindowTest, ShowsTheScreenZoomedAndReadsItBack) {
    screen_present();
    auto shot = m_window->read_back();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 480);
    EXPECT_EQ(shot->height(), 640);
    // Device pixel (50, 60) is inside the red window; zoomed it is at (100, 120)..(101, 121).
    EXPECT_EQ(shot->pixel(100, 120), 0xFF0000u);
    EXPECT_EQ(shot->pixel(101, 121), 0xFF0000u);
    // Device pixel (5, 5) is the desktop.
    EXPECT_EQ(shot->pixel(10, 10), screen_compose()->pixel(5, 5));
    auto png = outside() / "window.png";
    EXPECT_TRUE(write_png(*shot, png.string()));
    EXPECT_EQ(read_host(png).substr(1, 3), "PNG");
}

// The device's 480 x 640 screen at zoom 2 is 1280 pixels tall, more than the virtual display's
// 1024: centred, its top and caption were off the display. It opens at the largest zoom that fits
// (with room for a caption) and says so; a zoom that fits stays as asked.
TEST_F(SdlWindowTest, AZoomTheDisplayCannotHoldIsLoweredWithANote) {
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &display), 0) << SDL_GetError();
    ASSERT_EQ(display.w, 1280);
    ASSERT_EQ(display.h, 1024);
    screen_use_window(nullptr);
    m_window.reset();
    struct Case {
        int width, height, asked, opened;
    };
    for (const Case c :
         {Case{480, 640, 2, 1}, Case{480, 640, 1, 1}, Case{240, 320, 8, 3}, Case{240, 320, 3, 3}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at zoom " +
                     std::to_string(c.asked));
        screen_set_size(c.width, c.height);
        std::string error;
        auto window = SdlWindow::open(WindowOptions{c.asked, "olza test"}, &error);
        ASSERT_TRUE(window) << error;
        EXPECT_EQ(window->zoom(), c.opened);
        if (c.asked == c.opened)
            EXPECT_EQ(window->fit_note(), "");
        else
            EXPECT_EQ(window->fit_note(),
                      "the window would be " + std::to_string(c.width * c.asked) + " x " +
                          std::to_string(c.height * c.asked) +
                          ", more than the display's 1280 x 1024 holds: it opens at zoom " +
                          std::to_string(c.opened));
        screen_use_window(window);
        screen_present();
        auto shot = window->read_back();
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->width(), c.width * c.opened);
        EXPECT_EQ(shot->height(), c.height * c.opened);
        screen_use_window(nullptr);
    }
}

TEST_F(SdlWindowTest, MouseIsTheStylusAndKeysAreTheKeypad) {
    ASSERT_TRUE(RegisterHotKey(m_target, 21, 0, VK_F21));
    // A click at window pixel (60, 80) is device point (30, 40), client point (20, 20).
    push_button(SDL_MOUSEBUTTONDOWN, 60, 80);
    push_button(SDL_MOUSEBUTTONUP, 60, 80);
    push_key(SDL_KEYDOWN, SDLK_F21);
    push_key(SDL_KEYUP, SDLK_F21);
    push_key(SDL_KEYDOWN, SDLK_7);
    push_key(SDL_KEYUP, SDLK_7);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "7\xC3\xA9"); // "7é": 7 came with its key, é only as text
    SDL_PushEvent(&text);
    EXPECT_TRUE(m_window->handle_events());
    testkit::pump();
    ASSERT_EQ(g_seen.taps.size(), 1u);
    EXPECT_EQ(g_seen.taps[0].x, 20);
    EXPECT_EQ(g_seen.taps[0].y, 20);
    EXPECT_EQ(g_seen.hot_keys, std::vector<WPARAM>{21});
    EXPECT_EQ(g_seen.chars, u"7\u00e9");
}

// A window that froze on the instrument's first screen: a modal loop waits in its own
// GetMessage, where nothing served the window, so neither its picture nor a key reached it.
// Every message wait of the thread serves the window now: a box shows and takes the key that
// answers it.
TEST_F(SdlWindowTest, AModalBoxShowsInTheWindowAndTakesItsKeys) {
    screen_present();
    auto before = m_window->read_back();
    ASSERT_TRUE(before);
    push_key(SDL_KEYDOWN, SDLK_RETURN);
    push_key(SDL_KEYUP, SDLK_RETURN);
    // Were the window not served, the box would wait for ever: a watchdog ends it with WM_QUIT.
    std::mutex lock;
    std::condition_variable done_cv;
    bool done = false;
    const DWORD gui = GetCurrentThreadId();
    std::thread watchdog([&] {
        std::unique_lock lk(lock);
        if (!done_cv.wait_for(lk, std::chrono::seconds(20), [&] { return done; }))
            PostThreadMessage(gui, WM_QUIT, 0, 0);
    });
    const int answer = MessageBox(m_target, u"Go on?", u"Question", MB_OKCANCEL);
    {
        std::lock_guard g(lock);
        done = true;
    }
    done_cv.notify_all();
    watchdog.join();
    EXPECT_EQ(answer, IDOK);
    // The window's last picture was shown while the box was open.
    auto during = m_window->read_back();
    ASSERT_TRUE(during);
    EXPECT_NE(std::memcmp(before->row(0), during->row(0),
                          static_cast<size_t>(before->stride()) * static_cast<size_t>(before->height()) *
                              sizeof(uint32_t)),
              0);
    save_png_of(*during, "modal-box.png");
}

TEST_F(SdlWindowTest, ClosingTheWindowEndsTheLoop) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run_window_loop(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // The program's own PostQuitMessage ends it with its exit code.
    PostQuitMessage(3);
    EXPECT_EQ(run_window_loop(), 3);
}

} // namespace
} // namespace olza::test
