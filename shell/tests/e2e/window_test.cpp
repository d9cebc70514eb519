// The main program as a person uses it: olza in its SDL window on a private X server, driven
// with synthetic input (xdotool), what the window shows read back from the X server and
// compared with the screenshots a headless run of the same start-up saved. The instrument's
// level screen, its distance-correction screen, then the program menu; a tab; a stop signal
// ending the program with its screen saved and its exit clean, and one that cuts a send to the
// office computer short.

#include "shell/tests/e2e/scripted_olza.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/device_root.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"
#include "platform/testkit/virtual_display.h"
#include "sim/pcpeer/tests/served_computer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>
#include <png.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace olza::shell::test {
namespace {

using Clock = std::chrono::steady_clock;

// Every wait for the program is bounded by this, long enough for a sanitizer build on a busy
// machine; the program normally takes well under a second for each step.
constexpr auto kPatience = std::chrono::seconds(60);

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB
};

std::optional<Picture> read_png(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return std::nullopt;
    image.format = PNG_FORMAT_BGRA;
    Picture p;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.pixels.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
    if (!png_image_finish_read(&image, nullptr, p.pixels.data(), 0, nullptr))
        return std::nullopt;
    for (uint32_t& px : p.pixels)
        px &= 0x00FFFFFFu;
    return p;
}

// The share of pixels two pictures of one size have alike (0 for pictures of different sizes).
double likeness(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height || a.pixels.empty())
        return 0;
    size_t same = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        same += a.pixels[i] == b.pixels[i];
    return static_cast<double>(same) / static_cast<double>(a.pixels.size());
}

// Whether rows [top, bottom) of two pictures of one size are exactly alike.
bool rows_alike(const Picture& a, const Picture& b, int top, int bottom) {
    if (a.width != b.width || a.height != b.height || top < 0 || bottom > a.height)
        return false;
    const auto begin = static_cast<size_t>(top) * static_cast<size_t>(a.width);
    const auto end = static_cast<size_t>(bottom) * static_cast<size_t>(a.width);
    return std::equal(a.pixels.begin() + static_cast<std::ptrdiff_t>(begin),
                      a.pixels.begin() + static_cast<std::ptrdiff_t>(end),
                      b.pixels.begin() + static_cast<std::ptrdiff_t>(begin));
}

// Whether rows [top, bottom) of a picture hold more than one colour (some ink).
bool rows_inked(const Picture& p, int top, int bottom) {
    if (top < 0 || bottom > p.height || top >= bottom)
        return false;
    const auto begin = p.pixels.begin() + static_cast<std::ptrdiff_t>(top) * p.width;
    const auto end = p.pixels.begin() + static_cast<std::ptrdiff_t>(bottom) * p.width;
    return std::find_if(begin, end, [&](uint32_t px) { return px != *begin; }) != end;
}

// The level screen's compensator line ("コンペンセータ：範囲内" once the instrument's tilt is in
// range), rows of the screen. Until the first tilt report the screen shows no bubbles and
// "範囲外", and its OK is refused (a sound) while the compensator is out of range: that picture
// differs from the reference in under 1 % of its pixels, so the line itself must match before
// the OK is tapped.
constexpr int kRangeLineTop = 394, kRangeLineBottom = 420;

// Waits for the process to end; its status, nullopt when it had to be killed.
std::optional<int> wait_end(pid_t pid, std::chrono::milliseconds limit) {
    int status = 0;
    const auto give_up = Clock::now() + limit;
    while (Clock::now() < give_up) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return std::nullopt;
}

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A tool run to its end (20 s at most), its output returned.
std::string run_tool(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
    const pid_t pid = testkit::spawn_program(args, scratch);
    if (pid <= 0 || !wait_end(pid, std::chrono::seconds(20)))
        return {};
    return read_text(scratch);
}

// Two work records on the device (olza-stakeroute's example: an alignment and a width-stake
// route), so that the work-record tab lists rows.
bool add_work_records(const testkit::TempDevice& device) {
    const std::string example = testkit::source_dir() + "/sim/stakeroute/example.txt";
    const pid_t pid = testkit::spawn_program(
        {testkit::bin_dir() + "/olza-stakeroute", "--device-root", device.root().string(), example},
        device.outside() / "stakeroute.log");
    const auto status = pid > 0 ? wait_end(pid, kPatience) : std::nullopt;
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// The start-up's screens each saved, to the program menu: references 0 to 2.
constexpr const char* kStartUpShots = "wait-for コンペンセータ：範囲内 30000\n"
                                      "shot level.png\n"
                                      "tap-id 1\n"
                                      "wait-for 距離補正設定 30000\n"
                                      "shot distance-correction.png\n"
                                      "key ESC\n"
                                      "wait-for ▼次頁\n"
                                      "shot program-menu.png\n";

// The work-record list's first row, where a tap selects it: its check box is in these rows.
constexpr int kFirstRowX = 240, kFirstRowY = 251, kFirstRowTop = 241, kFirstRowBottom = 261;

pid_t start_olza(const std::vector<std::string>& extra, const std::filesystem::path& output,
                 bool window = false) {
    std::vector<std::string> args = {testkit::bin_dir() + "/olza"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<std::string> env =
        window ? testkit::window_program_environment() : std::vector<std::string>{};
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    return testkit::spawn_program(args, output, window ? envp.data() : nullptr);
}

// An X request about a window that went (SDL may make its window again while it starts) is
// noted instead of ending the test program; the window is then looked for again.
bool g_x_error = false;
int note_x_error(Display*, XErrorEvent*) {
    g_x_error = true;
    return 0;
}

class WindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testkit::VirtualDisplay::get().ok())
            GTEST_SKIP() << testkit::VirtualDisplay::get().why_not();
        m_xdotool = testkit::find_on_path("xdotool");
        if (m_xdotool.empty())
            GTEST_SKIP() << "xdotool is not installed (scripts/install-deps installs it)";
        m_x = XOpenDisplay(nullptr);
        ASSERT_NE(m_x, nullptr) << "cannot open " << testkit::VirtualDisplay::get().display();
        XSetErrorHandler(note_x_error);
    }
    void TearDown() override {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_x != nullptr)
            XCloseDisplay(m_x);
        std::error_code ec;
        std::filesystem::remove(m_scratch, ec);
    }

    // The headless run of the same start-up saves the pictures the window must show.
    void make_references(const std::filesystem::path& folder) {
        testkit::TempDevice device({.manual_clock = false});
        ASSERT_TRUE(add_work_records(device)) << read_text(device.outside() / "stakeroute.log");
        play_references(
            device, folder,
            std::string(kStartUpShots) + "tap 140 38\n"
                                         "wait-for-id 1037 10000\n"
                                         "shot work-records.png\n"
                                         "tap-row 1037 1\n"
                                         "key ENTER\n"
                                         "shot work-record-ticked.png\n",
            {"level", "distance-correction", "program-menu", "work-records", "work-record-ticked"});
    }

    // The script played headless on the device, its shots (the names, in order) kept as the
    // references the window must show.
    void play_references(const testkit::TempDevice& device, const std::filesystem::path& folder,
                         const std::string& lines, const std::vector<const char*>& names) {
        const auto script = device.outside() / "references.txt";
        std::ofstream(script) << lines;
        const auto output = device.outside() / "references.log";
        const pid_t pid =
            start_olza({"--headless", "--device-root", device.root().string(), "--layout-strict", "--script",
                        script.string(), "--no-splash", "--shot", (folder / "last.png").string()},
                       output);
        ASSERT_GT(pid, 0);
        const auto status = wait_end(pid, kPatience);
        ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << read_text(output);
        for (const char* name : names) {
            auto picture = read_png((folder / (std::string(name) + ".png")).string());
            ASSERT_TRUE(picture) << name;
            m_references.push_back(std::move(*picture));
        }
    }

    // Taps the start-up's screens away as a person does, each once it shows, up to the program
    // menu (references 0 to 2).
    void pass_start_up(const std::filesystem::path& output) {
        ASSERT_TRUE(rows_inked(m_references[0], kRangeLineTop, kRangeLineBottom))
            << "the level screen's compensator line is no longer where the test looks for it";
        // The OK is tapped only once the first tilt report has put the compensator in range.
        m_level = wait_for_picture(0, kRangeLineTop, kRangeLineBottom);
        ASSERT_TRUE(m_level) << read_text(output);
        // The level screen's OK, where the headless run tapped it by id.
        tap(159, 514);
        ASSERT_TRUE(wait_for_picture(1)) << read_text(output);
        key("Escape");
        ASSERT_TRUE(wait_for_picture(2)) << read_text(output);
    }

    // olza in its window on the device, with the arguments, its output going to `output`; once
    // its window is there.
    void open_window(const testkit::TempDevice& device, const std::filesystem::path& output,
                     const std::vector<std::string>& arguments = {}) {
        std::vector<std::string> all = {"--device-root", device.root().string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        m_pid = start_olza(all, output, true);
        ASSERT_GT(m_pid, 0);
        m_window = find_window();
        ASSERT_FALSE(m_window.empty()) << "no olza window appeared\n" << read_text(output);
    }

    // The olza window's id, once it is there.
    std::string find_window() {
        const auto give_up = Clock::now() + kPatience;
        while (Clock::now() < give_up) {
            // The tool's warnings share its output file: the id is the first line of digits.
            std::istringstream lines(run_tool({m_xdotool, "search", "--name", "^olza$"}, m_scratch));
            for (std::string line; std::getline(lines, line);)
                if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
                    return line;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return {};
    }

    std::optional<Picture> capture() {
        const Window window = std::stoul(m_window);
        g_x_error = false;
        XWindowAttributes attributes{};
        XImage* image = nullptr;
        if (XGetWindowAttributes(m_x, window, &attributes) && !g_x_error)
            image = XGetImage(m_x, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        XSync(m_x, False);
        if (image == nullptr || g_x_error) {
            if (image != nullptr)
                XDestroyImage(image);
            if (std::string again = find_window(); !again.empty())
                m_window = again;
            return std::nullopt;
        }
        Picture p;
        p.width = attributes.width;
        p.height = attributes.height;
        p.pixels.reserve(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                p.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0x00FFFFFFu);
        XDestroyImage(image);
        return p;
    }

    // Waits until the window shows reference n (nearly all its pixels: the strip's live
    // readings may differ; rows [exact_top, exact_bottom) exactly), and the time that took;
    // nullopt when it never did.
    std::optional<std::chrono::milliseconds> wait_for_picture(size_t n, int exact_top = 0,
                                                              int exact_bottom = 0) {
        const auto start = Clock::now();
        double best = 0;
        while (Clock::now() - start < kPatience) {
            if (auto shown = capture()) {
                const double l = likeness(*shown, m_references[n]);
                best = std::max(best, l);
                if (l > 0.99 && rows_alike(*shown, m_references[n], exact_top, exact_bottom))
                    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        ADD_FAILURE() << "the window never showed reference " << n << " (best likeness " << best << ")";
        return std::nullopt;
    }

    void tap(int x, int y) {
        run_tool({m_xdotool, "mousemove", "--window", m_window, std::to_string(x), std::to_string(y), "click",
                  "1"},
                 m_scratch);
    }
    void key(const std::string& name) { run_tool({m_xdotool, "key", "--window", m_window, name}, m_scratch); }

    const std::filesystem::path m_scratch =
        std::filesystem::temp_directory_path() / ("olza-window-test-" + std::to_string(::getpid()) + ".txt");
    Display* m_x = nullptr;
    std::string m_xdotool;
    std::string m_window;
    pid_t m_pid = -1;
    std::vector<Picture> m_references;
    std::optional<std::chrono::milliseconds> m_level; // how long the level screen took to show
};

// The window reaches the level screen, its distance-correction screen and the program menu,
// each taking the tap or key a person gives it, and a tab; on the work-record list Return ticks
// the row tapped, as a script's ENTER does; SIGTERM then ends the program cleanly (its status
// says the signal did), the screen saved by --shot as it closes.
TEST_F(WindowRun, StartUpScreensThenTheMenuThenAStopSignal) {
    testkit::TempDevice references_folder;
    make_references(references_folder.outside());
    if (HasFatalFailure())
        return;

    testkit::TempDevice device({.manual_clock = false});
    ASSERT_TRUE(add_work_records(device)) << read_text(device.outside() / "stakeroute.log");
    const auto output = device.outside() / "olza.log";
    const auto shot = device.outside() / "at-the-end.png";
    ASSERT_NO_FATAL_FAILURE(open_window(device, output, {"--shot", shot.string()}));

    pass_start_up(output);
    if (HasFatalFailure())
        return;
    tap(140, 38);
    ASSERT_TRUE(wait_for_picture(3)) << read_text(output);
    tap(kFirstRowX, kFirstRowY);
    key("Return");
    ASSERT_TRUE(wait_for_picture(4, kFirstRowTop, kFirstRowBottom)) << read_text(output);
    std::printf("the level screen showed after %lld ms\n", static_cast<long long>(m_level->count()));

    const auto stop = Clock::now();
    ::kill(m_pid, SIGTERM);
    const auto status = wait_end(m_pid, kPatience);
    m_pid = -1;
    ASSERT_TRUE(status) << "SIGTERM did not end olza\n" << read_text(output);
    std::printf("SIGTERM ended olza after %lld ms\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - stop).count()));
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n" << read_text(output);
    // Ended in order, by the signal: 128 + its number, as a shell reports it.
    EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGTERM) << read_text(output);
    // The screen as the window closed: the work records, the first one ticked.
    auto last = read_png(shot.string());
    ASSERT_TRUE(last) << read_text(output);
    EXPECT_GT(likeness(*last, m_references[4]), 0.99);
    EXPECT_TRUE(rows_alike(*last, m_references[4], kFirstRowTop, kFirstRowBottom));
    // The instrument library wrote its settings file as it ended, and the registry was
    // written whole: its snapshot ends with the checksum line, its journal empty.
    EXPECT_EQ(std::filesystem::file_size(device.root() / "Disk" / "olzadata" / "tslink.cfg"), 256u);
    const std::string registry = read_text(device.root() / ".olza-registry");
    EXPECT_NE(registry.rfind("\nend "), std::string::npos);
}

// The coordinate list (60 points) on the device, 座標管理's send form set to RS-232C, APA and 3D,
// COM2 the computer's pty at 9600 bps, 8 bit, no parity, 1 stop bit.
void prepare_send(const testkit::TempDevice& device, const std::string& pty) {
    set_device_root(device.root());
    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
    for (int no = 1; no <= 60; ++no)
        ASSERT_EQ(JZaPutXY(JZaAppendNoName(no, u"P"), 1000.0 + no, 2000.0 + no), 0);
    SetAppJkn(99998, u"RcvJkn", u"0 1 1");
    SetRsPara(0, 1, 2, 0);
    std::ofstream(device.root() / "ports.conf") << "COM2=" << pty << "\n";
}

// The utility tab, 座標管理, 座標送信 with every point, 送信開始: references 3 to 5.
constexpr const char* kSendShots = "tap 222 38\n"
                                   "wait-for-id 1018 10000\n"
                                   "tap 100 103\n"
                                   "wait-rows 1019 8 10000\n"
                                   "shot utility.png\n"
                                   "tap 250 103\n"
                                   "wait-for-id 1019 10000\n"
                                   "tap 140 268\n"
                                   "shot send-form.png\n"
                                   "tap 362 525\n"
                                   "wait-for 座標送信を開始します。\\nよろしいですか？ 10000\n"
                                   "shot confirm.png\n";

// The confirmation's OK.
constexpr int kConfirmOkX = 155, kConfirmOkY = 326;

// 座標管理's send of the list in APA over COM2, in the window as a person taps it, and SIGTERM
// while the send waits for the computer's answer to its eleventh line: olza ends with the
// signal's status, the send ended in order first (the computer holds the eleven lines whole,
// nothing after) and its box "座標送信を中断しました。" shown and closed on the way out, which
// nobody is there to answer.
TEST_F(WindowRun, ASendCutByAStopSignalSaysSoAndOlzaEnds) {
    {
        testkit::TempDevice references_folder({.manual_clock = false});
        ASSERT_NO_FATAL_FAILURE(prepare_send(references_folder, "/dev/null"));
        play_references(references_folder, references_folder.outside(),
                        std::string(kStartUpShots) + kSendShots,
                        {"level", "distance-correction", "program-menu", "utility", "send-form", "confirm"});
        if (HasFatalFailure())
            return;
    }
    testkit::TempDevice device({.manual_clock = false});
    pcpeer::test::ServedComputer computer(pcpeer::Protocol::apa, 10);
    ASSERT_FALSE(computer.pty().empty());
    ASSERT_NO_FATAL_FAILURE(prepare_send(device, computer.pty()));
    const auto output = device.outside() / "olza.log";
    ASSERT_NO_FATAL_FAILURE(open_window(device, output));
    pass_start_up(output);
    if (HasFatalFailure())
        return;
    tap(222, 38);
    tap(100, 103);
    ASSERT_TRUE(wait_for_picture(3)) << read_text(output);
    tap(250, 103);
    tap(140, 268);
    ASSERT_TRUE(wait_for_picture(4)) << read_text(output);
    tap(362, 525);
    ASSERT_TRUE(wait_for_picture(5)) << read_text(output);
    tap(kConfirmOkX, kConfirmOkY);
    int status = 0;
    ASSERT_TRUE(computer.ServeUntil(
        m_pid, [&] { return computer.asked() >= 11; }, &status))
        << read_text(output);

    ::kill(m_pid, SIGTERM);
    EXPECT_FALSE(computer.ServeUntil(
        m_pid, [] { return false; }, &status))
        << "SIGTERM did not end olza";
    m_pid = -1;
    const std::string said = read_text(output);
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << said;
    EXPECT_NE(closed_at_the_stop(said).find("座標送信を中断しました。"), std::string::npos) << said;
    EXPECT_EQ(computer.heard(), computer.receiver().accepted());
    EXPECT_EQ(computer.asked(), 11);
}

// --zoom 2 makes the device's screen 960 x 1280, taller than the virtual display's 1024: olza
// opens the window at the zoom that fits, wholly on the display, and says so.
TEST_F(WindowRun, AZoomTooLargeForTheDisplayIsLoweredWithALine) {
    testkit::TempDevice device({.manual_clock = false});
    const auto output = device.outside() / "olza.log";
    ASSERT_NO_FATAL_FAILURE(open_window(device, output, {"--zoom", "2"}));
    const Window window = std::stoul(m_window);
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(m_x, window, &attributes));
    int x = 0, y = 0;
    Window child = 0;
    ASSERT_TRUE(XTranslateCoordinates(m_x, window, DefaultRootWindow(m_x), 0, 0, &x, &y, &child));
    EXPECT_EQ(attributes.width, 480);
    EXPECT_EQ(attributes.height, 640);
    EXPECT_GE(y, 0);
    EXPECT_LE(y + attributes.height, DisplayHeight(m_x, DefaultScreen(m_x)));
    ::kill(m_pid, SIGTERM);
    const auto status = wait_end(m_pid, kPatience);
    m_pid = -1;
    ASSERT_TRUE(status) << "SIGTERM did not end olza\n" << read_text(output);
    EXPECT_NE(
        read_text(output).find("olza: --zoom 2: the window would be 960 x 1280, more than the display's "
                               "1280 x 1024 holds: it opens at zoom 1\n"),
        std::string::npos)
        << read_text(output);
}

} // namespace
} // namespace olza::shell::test
