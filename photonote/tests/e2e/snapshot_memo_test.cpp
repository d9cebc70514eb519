// A surveyor's memo on a snapshot, end to end: olza (headless, the simulated instrument in the
// process) opens the functions menu's video screen, takes a snapshot and saves it with "画像を
// 保存後メモへ"; the link library starts the real photonote program on the picture and its
// "(memo)_" path. The memo program plays its own script (the platform's script front end): a
// red line with the pencil, a stamp, "保存" and its message, then the window closes. The memo file
// holds the snapshot with the marks at their pixels, the snapshot is unchanged and the memo
// program ends with 0. Screenshots: build/screenshots/photonote_e2e/.
//
// The memo program's script is a FIFO: the program blocks reading it until olza has ended, so it
// is this test (a subreaper) that collects its exit status.

#include "outside/picturekit/picturekit.h"

#include "platform/gdi/objects.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

namespace tk = olza::testkit;
namespace fs = std::filesystem;

std::filesystem::path shot_folder() {
    return fs::path(tk::bin_dir()).parent_path() / "screenshots" / "photonote_e2e";
}

// The functions menu's "ビデオ" cell, "撮影" once the camera's first frame shows in the view (it
// takes the snapshot only once a frame has come: the view is black until then), then
// "画像を保存後メモへ" (1154)
// on the snapshot screen (1152 its photo page), and OK on the file name's confirmation (1165).
const char* const kOlzaScript = R"script(wait-for コンペンセータ：範囲内 60000
tap-id 1
wait-for 距離補正設定 60000
key ESC
wait-for 平面観測 30000
key F17
wait-for 機能メニュー ( [Morvane]キーで頁切替 ) 10000
# The functions menu's own title is longer than the maximised screen leaves it left of the
# keypad's input-mode label and the close button: its end runs under "12".
allow-cut "機能メニュー ( [Morvane]キーで頁切替 )": the caption's title runs under the input-mode label
shot 01-functions.png
tap 299 332
wait-for 撮影 20000
shot 02-video.png
tap-id 撮影
)script";

// Where the memo window shows a 1024 x 768 snapshot on the device's 480 x 640 screen at 184 DPI:
// shrunk to 352 x 264 from (11, 163) (the editing area's canvas, centred, left of the tool column
// and its 92-pixel tool box).
constexpr int kShownX = 11, kShownY = 163, kShownW = 352, kShownH = 264;
constexpr int kPictureW = 1024, kPictureH = 768;
POINT picture_point(int sx, int sy) {
    return {(sx - kShownX) * kPictureW / kShownW, (sy - kShownY) * kPictureH / kShownH};
}

// The red pencil line from (60, 250) to (360, 250), the stamp tool (its tool box cell), a stamp
// (the triangle of the profile's default, middle size: 40 pixels) at (200, 400), "保存"; then the
// eraser's cell, whose options ("全消去" and the eraser size) take the stamp's place.
const char* const kMemoScript = R"(wait-for 保存 20000
shot 10-memo-open.png
drag 60 250 360 250
tap 401 195
tap 200 400
shot 11-memo-drawn.png
tap-id 1001
wait-for 画像を保存しました。 10000
shot 12-memo-saved.png
key ENTER
wait-gone 画像を保存しました。 10000
tap 401 150
wait-for 全消去 10000
shot 13-eraser.png
)";

struct Decoded {
    int width = 0, height = 0;
    std::vector<std::array<int, 3>> rgb;
    std::array<int, 3> at(POINT p) const { return rgb.at(static_cast<size_t>(p.y) * width + p.x); }
};

Decoded decode(const std::u16string& device_path) {
    Decoded d;
    HBITMAP b = PictureLoad(device_path.c_str());
    if (!b)
        return d;
    BITMAP bm{};
    GetObject(b, sizeof bm, &bm);
    d.width = bm.bmWidth;
    d.height = bm.bmHeight;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            const auto* p = static_cast<const uint8_t*>(bm.bmBits) + bm.bmWidthBytes * y + 3 * x;
            d.rgb.push_back({p[2], p[1], p[0]});
        }
    DeleteObject(b);
    return d;
}

bool near(const std::array<int, 3>& a, const std::array<int, 3>& b, int tolerance) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

// Red as JPEG keeps a line two pixels wide: its colour is shared with the next pixel row (about
// 152, 41, 57 over the sky).
bool red(const std::array<int, 3>& c) {
    return c[0] > 120 && c[0] - c[1] > 80 && c[0] - c[2] > 80;
}

std::string bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SnapshotMemoTest : public tk::DeviceTest {};

TEST_F(SnapshotMemoTest, ASnapshotAnnotatedAndSavedAsItsMemo) {
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    fs::remove_all(shot_folder());
    fs::create_directories(shot_folder());
    const fs::path fifo = outside() / "memo-script";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string olza_script = kOlzaScript;
    olza_script.replace(olza_script.find("tap-id 撮影"), std::string("tap-id 撮影").size(),
                        "wait-picture 10 10 460 390 30000\ntap-text 撮影\nwait-for-id 1152 30000\nshot "
                        "03-snapshot.png\ntap-id 1154\n"
                        "wait-for-id 1165 10000\nshot 04-confirm.png\ntap-id 1\nwait-gone-id 1152 10000");
    std::ofstream(outside() / "olza.txt") << olza_script;

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back("PHOTONOTE_SCRIPT=" + fifo.string());
    env.push_back("PHOTONOTE_SHOTS=" + shot_folder().string());
    env.push_back("PHOTONOTE_LAYOUT_STRICT=1");
    std::vector<char*> envp;
    for (auto& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    const fs::path log = outside() / "olza.log";
    const pid_t olza =
        tk::spawn_program({tk::bin_dir() + "/olza", "--headless", "--device-root", root().string(),
                           "--layout-strict", "--script", (outside() / "olza.txt").string(), "--shot",
                           (shot_folder() / "05-olza-end.png").string(), "--no-splash"},
                          log, envp.data());
    ASSERT_GT(olza, 0);
    ASSERT_EQ(tk::wait_program_end(olza, std::chrono::minutes(3)), 0) << tk::read_output(log);

    // The snapshot and where its memo goes.
    fs::path snapshot;
    for (const auto& e : fs::recursive_directory_iterator(root() / "Disk" / "olzadata" / "images"))
        if (e.path().extension() == ".jpg")
            snapshot = e.path();
    ASSERT_FALSE(snapshot.empty()) << tk::read_output(log);
    const std::string name = snapshot.filename().string();
    ASSERT_NE(name.find('_'), std::string::npos);
    std::string memo_name = name;
    memo_name.replace(memo_name.find('_'), 1, "(memo)_");
    const fs::path memo = snapshot.parent_path() / memo_name;
    const std::string snapshot_bytes = bytes_of(snapshot);

    // The memo program waits on its script: hand it over (a reader is there once it has started).
    int fd = -1;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0 &&
           std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_GE(fd, 0) << "the memo program never opened its script";
    const std::string script = kMemoScript;
    ASSERT_EQ(::fcntl(fd, F_SETFL, 0), 0);
    ASSERT_EQ(::write(fd, script.data(), script.size()), static_cast<ssize_t>(script.size()));
    ::close(fd);

    // It ends by itself, as this process's child now.
    int status = -1;
    pid_t ended = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while ((ended = ::waitpid(-1, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_GT(ended, 0) << "the memo program did not end";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    EXPECT_EQ(bytes_of(snapshot), snapshot_bytes);
    ASSERT_TRUE(fs::exists(memo));
    const std::string dir = "\\" + fs::relative(snapshot.parent_path(), root()).string();
    std::u16string device_dir;
    for (char c : dir)
        device_dir.push_back(c == '/' ? u'\\' : static_cast<char16_t>(c));
    const Decoded before = decode(device_dir + u"\\" + std::u16string(name.begin(), name.end()));
    const Decoded after = decode(device_dir + u"\\" + std::u16string(memo_name.begin(), memo_name.end()));
    ASSERT_EQ(before.width, kPictureW);
    ASSERT_EQ(before.height, kPictureH);
    ASSERT_EQ(after.width, kPictureW);
    ASSERT_EQ(after.height, kPictureH);

    // The line: red along its whole length.
    const POINT a = picture_point(60, 250), b = picture_point(360, 250);
    for (int x = a.x + 4; x < b.x - 4; x += 8) {
        const auto c = after.at({x, a.y});
        EXPECT_TRUE(red(c)) << x << ": " << c[0] << " " << c[1] << " " << c[2];
    }
    // The stamp: red within its 40-pixel box around the tap.
    const POINT s = picture_point(200, 400);
    int stamp_red = 0;
    for (int y = s.y - 20; y < s.y + 20; ++y)
        for (int x = s.x - 20; x < s.x + 20; ++x)
            stamp_red += red(after.at({x, y}));
    EXPECT_GT(stamp_red, 40);
    // Everywhere else the snapshot, within what JPEG keeps.
    int changed = 0;
    for (int y = 0; y < kPictureH; y += 3)
        for (int x = 0; x < kPictureW; x += 3) {
            const bool on_line = std::abs(y - a.y) <= 8 && x >= a.x - 8 && x <= b.x + 8;
            const bool on_stamp = std::abs(y - s.y) <= 28 && std::abs(x - s.x) <= 28;
            if (!on_line && !on_stamp && !near(after.at({x, y}), before.at({x, y}), 24))
                ++changed;
        }
    EXPECT_EQ(changed, 0);
}

} // namespace
