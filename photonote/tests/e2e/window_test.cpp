// photonote as olza starts it on a desktop: no script, so its screen goes into a window of its
// own, here on a private X server. The window maps at the screen's size showing the picture, and
// closing it as a window manager does ends the program, the memo file not written.

#include "outside/photonote/tests/png_files.h"

#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"
#include "platform/testkit/virtual_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace tk = olza::testkit;
using Clock = std::chrono::steady_clock;

// Long enough for a sanitizer build on a busy machine; the window normally shows in a second.
constexpr auto kPatience = std::chrono::seconds(60);
constexpr uint32_t kPictureColour = 0x30C030; // nowhere else on the memo screen
constexpr int kPictureW = 32, kPictureH = 24;

// An X request about a window that went is noted instead of ending the test program.
bool g_x_error = false;
int note_x_error(Display*, XErrorEvent*) {
    g_x_error = true;
    return 0;
}

class PhotonoteWindowTest : public tk::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        if (!tk::VirtualDisplay::get().ok())
            GTEST_SKIP() << tk::VirtualDisplay::get().why_not();
        m_x = XOpenDisplay(nullptr);
        ASSERT_NE(m_x, nullptr) << "cannot open " << tk::VirtualDisplay::get().display();
        XSetErrorHandler(note_x_error);
    }
    void TearDown() override {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_x != nullptr)
            XCloseDisplay(m_x);
        DeviceTest::TearDown();
    }

    // The program with the picture and the memo file, no script.
    void start(const std::filesystem::path& picture, const std::filesystem::path& memo) {
        std::vector<std::string> env = tk::window_program_environment();
        std::erase_if(env, [](const std::string& e) { return e.rfind("PHOTONOTE_SCRIPT=", 0) == 0; });
        env.push_back("OLZA_DEVICE_ROOT=" + root().string());
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        m_log = outside() / "photonote.log";
        m_pid = tk::spawn_program({tk::bin_dir() + "/photonote", picture.string(), memo.string()}, m_log,
                                  envp.data());
        ASSERT_GT(m_pid, 0);
    }

    // The mapped top-level window named "photonote", 0 while there is none.
    Window find_window() {
        Window root_window = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (!XQueryTree(m_x, DefaultRootWindow(m_x), &root_window, &parent, &children, &count))
            return 0;
        for (unsigned i = 0; i < count && found == 0; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes{};
            g_x_error = false;
            if (XFetchName(m_x, children[i], &name) && name != nullptr && std::string(name) == "photonote" &&
                XGetWindowAttributes(m_x, children[i], &attributes) && attributes.map_state == IsViewable &&
                !g_x_error)
                found = children[i];
            if (name != nullptr)
                XFree(name);
        }
        if (children != nullptr)
            XFree(children);
        return found;
    }

    // How many pixels of the window show the picture's colour; -1 when it cannot be read.
    long picture_pixels(Window window, XWindowAttributes& attributes) {
        g_x_error = false;
        if (!XGetWindowAttributes(m_x, window, &attributes) || g_x_error)
            return -1;
        XImage* image = XGetImage(m_x, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        XSync(m_x, False);
        if (image == nullptr || g_x_error) {
            if (image != nullptr)
                XDestroyImage(image);
            return -1;
        }
        long n = 0;
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
                n += (XGetPixel(image, x, y) & 0xFFFFFFu) == kPictureColour;
        XDestroyImage(image);
        return n;
    }

    // Asks the window to close as a window manager does.
    void close_window(Window window) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = XInternAtom(m_x, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(m_x, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_x, window, False, NoEventMask, &e);
        XFlush(m_x);
    }

    std::string log() const { return tk::read_output(m_log); }

    Display* m_x = nullptr;
    pid_t m_pid = -1;
    std::filesystem::path m_log;
};

TEST_F(PhotonoteWindowTest, ShowsThePictureInItsWindowAndClosingItEndsTheProgram) {
    const auto images = root() / "Disk" / "images";
    std::filesystem::create_directories(images);
    photonote_test::write_png(images / "a_1.png", kPictureW, kPictureH,
                              [](int, int) { return kPictureColour; });
    start(images / "a_1.png", images / "(memo)_a_1.png");
    if (HasFatalFailure())
        return;

    // The window maps at the device screen's size and shows the picture 1:1.
    Window window = 0;
    XWindowAttributes attributes{};
    long shown = -1;
    for (const auto give_up = Clock::now() + kPatience; Clock::now() < give_up;) {
        if (window == 0 || shown < 0)
            window = find_window();
        if (window != 0 && (shown = picture_pixels(window, attributes)) >= kPictureW * kPictureH)
            break;
        ASSERT_NE(::waitpid(m_pid, nullptr, WNOHANG), m_pid) << "photonote ended\n" << log();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    ASSERT_NE(window, 0u) << "no photonote window appeared\n" << log();
    EXPECT_EQ(attributes.width, 480);
    EXPECT_EQ(attributes.height, 640);
    ASSERT_EQ(shown, kPictureW * kPictureH) << log();

    close_window(window);
    const int status = tk::wait_program_end(m_pid, kPatience);
    m_pid = -1;
    EXPECT_EQ(status, 0) << log();
    EXPECT_FALSE(std::filesystem::exists(images / "(memo)_a_1.png"));
}

} // namespace
