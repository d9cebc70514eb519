// VRS観測 as a surveyor runs it in the real olza process playing a script (headless), with the
// simulated receiver as a process of its own (olza-gnsssim) and RTKLIB str2str as the network's
// caster on loopback, in a private network namespace (CTest runs this suite under
// `unshare -rn`; elsewhere it skips): 通話接続 connects to the caster, 仮想基準点算出 goes from
// the antenna page to the observation screen, the network's base is registered as 1001 with
// 座標領域へも登録, and GPS-REC records 1 where the receiver stands.

#include "common/records/rtk_records.h"
#include "libs/gnsslink/gnsslink.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/castlink/tests/str2str_caster.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "programs/gnss-common/tests/receiver_process.h"
#include "shell/tests/e2e/scripted_olza.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace olza::kinobs {
namespace {

class VrsOlzaRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string reason = castlink::test::CasterSkipReason(); !reason.empty())
            GTEST_SKIP() << reason;
        m_caster = std::make_unique<castlink::test::Str2str>();
        ASSERT_TRUE(m_caster->ready()) << "str2str did not start as a caster";
        m_receiver = std::make_unique<gnsscommon::test::ReceiverProcess>(m_device.outside() / "receiver.log");
        ASSERT_NO_FATAL_FAILURE(
            gnsscommon::test::prepare_receiver_run(*m_receiver, m_device.root(), m_world, 330));
        std::ofstream(m_device.root() / "Disk/olzadata/castlink.conf") << "LAN\r\n";
        // The menu first; corrections from the caster, the virtual base computed.
        SetIntJkn(u"DisplayMode", 1);
        SetGpsRadio(1, 3);
        SetVrsServer(1);
        SetVrsService(0);
        ASSERT_EQ(GpsCommNtripSetParam(u"LAN", u"127.0.0.1", castlink::test::kCasterPort, u"rover", u"secret",
                                       1, 1, u"GMSD7"),
                  0);
        // The network's stream, fed to the caster again and again until the test ends.
        m_feeder = std::thread([this] {
            const auto data = castlink::test::recording();
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(3);
            while (!m_stop && std::chrono::steady_clock::now() < give_up)
                castlink::test::FeedRecording(data, std::chrono::milliseconds(60));
        });
    }
    void TearDown() override {
        m_stop = true;
        if (m_feeder.joinable())
            m_feeder.join();
        ::unsetenv("OLZA_COM2");
    }

    testkit::TempDevice m_device{{.manual_clock = false}};
    std::unique_ptr<castlink::test::Str2str> m_caster;
    std::unique_ptr<gnsscommon::test::ReceiverProcess> m_receiver;
    std::filesystem::path m_world = m_device.outside() / "vrs.world";
    std::atomic<bool> m_stop{false};
    std::thread m_feeder;
};

TEST_F(VrsOlzaRun, ConnectedToTheCasterTheVirtualBaseIsRegisteredAndAPointRecorded) {
    const std::string script =
        shell::test::olza_start_up("VRS観測") +
        "tap-id 1003\nwait-enabled 観測開始 60000\nshot v-menu.png\n"
        // 通話接続 (its id is the receiver icon's too): the question, the wait, the answer.
        "tap-id 1004 beside 1010\nwait-for 配信サーバーに接続します。 10000\ntap-id 1007\n"
        "wait-for 配信サーバーに接続しました。 30000\nshot v-connected.png\ntap-id 1006\n"
        // 仮想基準点算出, antenna 1.565 m, straight to the observation screen.
        "tap-id 1019\nkey UP\nkey ENTER\nshot v-virtual.png\ntap-id 1010\nwait-for-id 1041 10000\n"
        "tap-id 1041\nkey END\nkey BACK\nkey BACK\nkey BACK\nkey BACK\nkey BACK\nkey BACK\ntype 1.565\n"
        "tap-id 1005 beside 1041\nwait-for-id 1089 10000\n"
        // The network's base once the rover fixes: 1001 "VRS1", into the coordinate list too (the
        // screen offers 座標領域へも登録 on).
        "wait-for 仮想基準点 120000\ntap-id 1068\ntype 1001\ntap-id 1069\ntype VRS1\n"
        "shot v-virtual-base.png\ntap-id 1\nwait-for 1001：VRS1 30000\n"
        // GPS-REC on point 1.
        "tap-id 1089\nkey END\nkey BACK\nkey BACK\nkey BACK\nkey BACK\ntype 1\nwait-enabled-id 1007 120000\n"
        "tap-id 1007\nwait-for 2 60000\nshot v-recorded.png\nwait-for never-shown 600000\n";
    const std::string failed = shell::test::run_killed_olza(m_device, m_world, script, "v-recorded.png");
    shell::test::keep_screenshots(m_device, "kinobs_olza_vrs_");
    ASSERT_EQ(failed, "");

    ASSERT_EQ(JZaInit(), 0);
    // The network's base where the simulated service puts it (36.1 N 140.08 E, 60 m).
    double bx = 0, by = 0, bh = 0;
    ASSERT_EQ(gc_GnssToPlane(0, 9, 36.1, 140.08, 60.0, &bx, &by, &bh), 0);
    const int base = JZaSearchNo(1001);
    ASSERT_GE(base, 0) << "the virtual base in the coordinate list";
    double vx = 0, vy = 0;
    ASSERT_EQ(JZaGetXY(base, &vx, &vy), 0);
    EXPECT_NEAR(vx, bx, 0.0005);
    EXPECT_NEAR(vy, by, 0.0005);
    // Point 1 where the receiver stands, less the antenna, rounded to the millimetre.
    double x = 0, y = 0, h = 0;
    ASSERT_EQ(gc_GnssToPlane(0, 9, 36.103, 140.087, 65.2 - 1.565, &x, &y, &h), 0);
    const int i = JZaSearchNo(1);
    ASSERT_GE(i, 0);
    double px = 0, py = 0, pz = 0;
    ASSERT_EQ(JZaGetXY(i, &px, &py), 0);
    ASSERT_EQ(JZaGetZ(i, &pz), 0);
    EXPECT_NEAR(px, std::round(x * 1000) / 1000, 1e-9);
    EXPECT_NEAR(py, std::round(y * 1000) / 1000, 1e-9);
    EXPECT_NEAR(pz, std::round(h * 1000) / 1000, 1e-9);
}

} // namespace
} // namespace olza::kinobs
