// A surveyor's day with the timed output tool as a person runs it: the real olza program,
// headless, played by a script, against the simulator program (olza-tssim) over TCP with a
// pseudo-terminal on the instrument's serial connector, read and written here as the receiving
// device would. The tool from the program menu, form "0,1,2,3,4,7,8,9," made in the form editor,
// "RS-232C + ファイル", "測距完了毎"; station 1 and backsight 2 from the coordinate list, the
// direction set on the backsight; three targets measured by the strip's measure key and a line
// typed at the far end. olza is killed (SIGKILL) there: the port and the file hold the same four
// lines, the targets where the world puts them. After the restart the settings are back, the
// file name is asked again, and the overwritten file holds the next run's line.

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/linkhost/tests/sim_process.h"
#include "platform/files/device_root.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/script_lines.h"
#include "platform/testkit/spawn_program.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace olza::handover {
namespace {

struct Mark {
    int no;
    double x, y, z;
};
constexpr Mark kStation{1, 1000.0, 2000.0, 50.0};
constexpr double kInstrumentHeight = 1.5;
constexpr Mark kBacksight{2, 1100.0, 2050.0, 51.2};
constexpr Mark kTargets[] = {{3, 1080.0, 2090.0, 49.0}, {4, 940.0, 2110.0, 53.5}, {5, 1020.0, 1930.0, 50.7}};
constexpr double kRho = 180.0 / std::numbers::pi;
const char* const kReceived = "NOTE-1";

std::filesystem::path ShotFolder() {
    if (const char* dir = std::getenv("OLZA_SCREENSHOT_DIR"))
        return std::filesystem::path(dir) / "handover_e2e";
    return std::filesystem::path(testkit::bin_dir()).parent_path() / "screenshots" / "handover_e2e";
}

double Azimuth(const Mark& to) {
    const double a = std::atan2(to.y - kStation.y, to.x - kStation.x) * kRho;
    return a < 0 ? a + 360 : a;
}

double DmsDegrees(double dms) {
    const double d = std::floor(dms + 1e-9);
    const double m = std::floor((dms - d) * 100 + 1e-7);
    return d + m / 60 + ((dms - d) * 100 - m) * 100 / 3600;
}

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, ',');)
        fields.push_back(f);
    return fields;
}

// The lines of a text, each with its CR LF.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end + 2 - at));
        at = end + 2;
    }
    return lines;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The instrument's first screens, then the program menu with the tool as its first button.
constexpr const char* kStartUp = "wait-for コンペンセータ：範囲内 60000\n"
                                 "tap-id 1\n"
                                 "wait-for 距離補正設定 60000\n"
                                 "key ESC\n"
                                 "wait-for-id 1003 30000\n";
constexpr const char* kOpenTool = "tap-id 1003\n"
                                  "wait-for ハンドオーバーツール 30000\n";
constexpr const char* kFileName = "\\Disk\\handover.txt";
// The strip's measure key.
constexpr const char* kMeasureKey = "tap 314 611\n";

std::string ChooseItem(int combo, int downs) {
    std::string s = "tap-id " + std::to_string(combo) + "\n";
    for (int i = 0; i < downs; ++i)
        s += "key DOWN\n";
    return s + "key ENTER\n";
}

// The measure key starts the instrument's repeated measurement and stops it again once the
// first result is out as a line; the next result is set a minute behind, so that a busy machine
// cannot slip a second line in before the stop.
std::string MeasureTarget(int no, int block) {
    return "sim edm-repeat 60000\nsim aim " + std::to_string(no) + "\n" + kMeasureKey + "wait-for " +
           std::to_string(block) + " Block 60000\n" + kMeasureKey;
}

// Whether the started program still runs (it is left to be waited for).
bool Running(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

class SerialEnd {
public:
    explicit SerialEnd(const std::string& path) {
        m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0)
            return;
        // Raw: nothing echoed back into the instrument, no line editing.
        termios raw{};
        ::tcgetattr(m_fd, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(m_fd, TCSANOW, &raw);
    }
    ~SerialEnd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }
    // What arrived since the last take, once it holds at least `lines` line ends (or after the
    // limit): the lines go out through the instrument's link and reach the plug after the file.
    std::string Take(std::size_t lines, std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto give_up = std::chrono::steady_clock::now() + limit;
        while (true) {
            char buffer[512];
            for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
                m_got.append(buffer, static_cast<std::size_t>(n));
            if (Lines(m_got).size() >= lines || std::chrono::steady_clock::now() >= give_up)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::exchange(m_got, {});
    }
    bool Write(const std::string& bytes) {
        return ::write(m_fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

private:
    int m_fd = -1;
    std::string m_got;
};

class HandoverSurveyor : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_device.root() / "Disk/olzadata");
        // The tool reaches a menu page only through the menu layout.
        std::ofstream(m_device.root() / "Disk/olzadata/olza.ini", std::ios::binary)
            << "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=370\r\n";
        // Station and backsight as an earlier survey left them in the coordinate list.
        set_device_root(m_device.root());
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        for (const Mark& m : {kStation, kBacksight}) {
            const int record = JZaAppendNoName(m.no, m.no == 1 ? u"ST1" : u"BS2");
            ASSERT_GE(record, 0);
            ASSERT_EQ(JZaPutXY(record, m.x, m.y), 0);
            ASSERT_EQ(JZaPutZ(record, m.z), 0);
        }
        // The circle's zero turned so that the backsight reads 326°30'00" before the direction set.
        const double zero = std::remainder(Azimuth(kBacksight) - 326.5, 360.0);
        m_world = m_device.outside() / "handover.world";
        std::ofstream out(m_world);
        char line[160];
        std::snprintf(line, sizeof line, "station %.3f %.3f %.3f %.3f %.12f\n", kStation.x, kStation.y,
                      kStation.z, kInstrumentHeight, zero);
        out << line << "noise 0 0 0\natmosphere 20 1013.25\n";
        for (const Mark& t : {kBacksight, kTargets[0], kTargets[1], kTargets[2]}) {
            std::snprintf(line, sizeof line, "target %d T%d %.3f %.3f %.3f prism 0\n", t.no, t.no, t.x, t.y,
                          t.z);
            out << line;
        }
        out << "aim 2\n";
        std::filesystem::remove_all(ShotFolder());
    }

    pid_t StartOlza(link_test::SimProcess& sim, const std::string& name, const std::string& script) {
        const std::filesystem::path file = m_device.outside() / (name + ".txt");
        std::ofstream(file) << script;
        return testkit::spawn_program({testkit::bin_dir() + "/olza", "--headless", "--device-root",
                                       m_device.root().string(), "--instrument", "tcp:" + sim.address(),
                                       "--sim-control", sim.control_address(), "--layout-strict", "--script",
                                       file.string(), "--no-splash", "--shot",
                                       (ShotFolder() / (name + "-end.png")).string()},
                                      m_device.outside() / (name + ".log"));
    }
    std::string Log(const std::string& name) {
        return testkit::read_output(m_device.outside() / (name + ".log"));
    }

    // A target's line: date, time, the angles within 1", the slope distance and X, Y, Z within 1 mm.
    static void ExpectTarget(const std::string& line, const Mark& t) {
        const std::vector<std::string> f = Split(line.substr(0, line.size() - 2));
        ASSERT_EQ(f.size(), 8u) << line;
        EXPECT_EQ(f[0].size(), 10u) << "a four-digit year: " << f[0];
        EXPECT_EQ(f[1].size(), 8u) << f[1];
        const double dx = t.x - kStation.x, dy = t.y - kStation.y;
        const double dz = t.z - (kStation.z + kInstrumentHeight);
        const double hd = std::hypot(dx, dy);
        EXPECT_NEAR(std::remainder(DmsDegrees(std::stod(f[2])) - Azimuth(t), 360.0), 0, 1.0 / 3600) << f[2];
        EXPECT_NEAR(DmsDegrees(std::stod(f[3])), std::atan2(hd, dz) * kRho, 1.0 / 3600) << f[3];
        EXPECT_NEAR(std::stod(f[4]), std::hypot(hd, dz), 0.001) << f[4];
        EXPECT_NEAR(std::stod(f[5]), t.x, 0.001) << f[5];
        EXPECT_NEAR(std::stod(f[6]), t.y, 0.001) << f[6];
        EXPECT_NEAR(std::stod(f[7]), t.z, 0.001) << f[7];
        EXPECT_EQ(f[4].size(), 8u);
        EXPECT_EQ(f[5].size(), 13u);
    }

    testkit::TempDevice m_device{{.manual_clock = false}};
    std::filesystem::path m_world;
};

TEST_F(HandoverSurveyor, ThreeTargetsAndAReceivedLineReachPortAndFileAndSurviveAKill) {
    link_test::SimProcess sim({"--world", m_world.string(), "--control", "127.0.0.1:0", "--serial", "pty"});
    ASSERT_FALSE(sim.address().empty()) << "olza-tssim did not start";
    ASSERT_FALSE(sim.control_address().empty()) << "olza-tssim has no control connection";
    ASSERT_FALSE(sim.serial_path().empty()) << "olza-tssim made no pseudo-terminal";
    SerialEnd serial(sim.serial_path());
    ASSERT_TRUE(serial.ok()) << sim.serial_path();

    std::string script = std::string(kStartUp) + "shot 01-program-menu.png\n" + kOpenTool;
    // The first screen: both devices, a file name, the form with X, Y, Z added in the editor.
    script += ChooseItem(1007, 2) + "expect-text 1007 RS-232C + ファイル\nexpect-text 1008 測距完了毎\n";
    script += "tap-id 1009\ntype " + std::string(kFileName) + "\n";
    script += "tap-id 1003\nwait-for 出力フォーム編集 30000\n";
    script += ChooseItem(1012, 7) + "tap-id 1013\n" + ChooseItem(1012, 1) + "tap-id 1013\n" +
              ChooseItem(1012, 1) +
              "tap-id 1013\nshot 02-form-editor.png\ntap-id 1\nwait-gone 出力フォーム編集 10000\n";
    script += "shot 03-first-screen.png\ntap-id 1005\n";
    // Station 1, backsight 2 (sighted), instrument height 1.5 m, the direction set.
    script += "wait-for 方向ｾｯﾄ 30000\ntap-id 1022\ntype 1\ntap-id 1023\ntype 2\n" +
              testkit::script::field(1019, "1.5");
    script += "wait-for HA:326-30-00 30000\ntap-id 1003\nwait-for 確認 10000\ntap-id 1007\n"
              "wait-for HA: 26-33-54 10000\nshot 04-station.png\ntap-id 1005\n";
    // The run: started, three targets measured, a line typed at the far end, killed.
    script += "wait-for 0 Block 30000\nshot 05-run-stopped.png\ntap-id 1022\nwait-for 停止 10000\n";
    for (int i = 0; i < 3; ++i)
        script += MeasureTarget(kTargets[i].no, i + 1);
    script += "shot 06-three-targets.png\nwait-for 4 Block 60000\nshot 07-received.png\n"
              "wait-for NEVER-SHOWN 600000\n";

    const pid_t pid = StartOlza(sim, "day", script);
    ASSERT_GT(pid, 0);
    // The far end types its line once the three targets are out; olza is killed once the fourth
    // line is out at the plug.
    const auto shown = [&](const char* shot) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (!std::filesystem::exists(ShotFolder() / shot) && std::chrono::steady_clock::now() < give_up &&
               Running(pid))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    };
    shown("06-three-targets.png");
    ASSERT_TRUE(serial.Write(std::string(kReceived) + "\r\n"));
    shown("07-received.png");
    const std::string sent = serial.Take(4);
    int status = 0;
    ASSERT_TRUE(testkit::kill_when_file_exists(pid, ShotFolder() / "07-received.png", std::chrono::minutes(5),
                                               &status))
        << Log("day");
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "olza ended by itself\n" << Log("day");

    // Port and file: the same four lines; the fourth carries the received text after blank fields.
    const std::filesystem::path file = m_device.root() / "Disk/handover.txt";
    const std::string written = ReadFile(file);
    EXPECT_EQ(sent, written);
    const std::vector<std::string> lines = Lines(written);
    ASSERT_EQ(lines.size(), 4u) << written;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectTarget(lines[static_cast<std::size_t>(i)], kTargets[i]);
    }
    const std::vector<std::string> last = Split(lines[3].substr(0, lines[3].size() - 2));
    ASSERT_EQ(last.size(), 9u) << lines[3];
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(last[static_cast<std::size_t>(i)].find_first_not_of(' '), std::string::npos) << lines[3];
    EXPECT_EQ(last[8], kReceived);
    EXPECT_EQ(lines[3].substr(lines[3].size() - 2 - 7), std::string(kReceived) + ",\r\n");

    // Again: the settings are back and the file name is asked for; the same file overwritten.
    std::string again = std::string(kStartUp) + kOpenTool;
    again += "expect-text 1007 RS-232C + ファイル\nexpect-text 1008 測距完了毎\nexpect-text 1009 \n"
             "shot 08-restarted.png\n";
    again +=
        "tap-id 1009\ntype " + std::string(kFileName) +
        "\ntap-id 1005\nwait-for 上書き確認 10000\n"
        "tap-id 1007\nwait-for 方向ｾｯﾄ 30000\nexpect-text 1022 1\nexpect-text 1023 2\n"
        "expect-text 1019 1.500\ntap-id 1005\nwait-for 0 Block 30000\ntap-id 1022\nwait-for 停止 10000\n";
    again += MeasureTarget(kTargets[1].no, 1) + "shot 09-after-restart.png\n";
    const pid_t second = StartOlza(sim, "again", again);
    ASSERT_GT(second, 0);
    ASSERT_EQ(testkit::wait_program_end(second, std::chrono::minutes(5)), 0) << Log("again");
    const std::vector<std::string> rewritten = Lines(ReadFile(file));
    ASSERT_EQ(rewritten.size(), 1u);
    ExpectTarget(rewritten[0], kTargets[1]);
    EXPECT_EQ(serial.Take(1), rewritten[0]);
}

} // namespace
} // namespace olza::handover
