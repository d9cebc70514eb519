// The correction support check when the link comes up: tracking the receiver lacks is switched
// off and stored so, a format it cannot take is warned about, and a network rover takes the
// format of its caster's settings.
#include "libs/gnsslink/tests/sim/collector_world.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

namespace gnsssim::test {
namespace {

class CorrectionSupportTest : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        std::filesystem::create_directories(root() / "Disk" / "olzadata");
        ASSERT_EQ(JKJknInit(), 0);
        olza::clock_set_manual(true);
    }
    void TearDown() override {
        olza::clock_reset_for_tests();
        DeviceTest::TearDown();
    }
    static CollectorSettings Rover() {
        CollectorSettings s;
        s.requested_mode = 2;
        s.limits = FixLimits{3, 5, 2};
        s.packets.radio_port = 1;
        s.packets.radio = LineSetting{9600, 0, 8, 0, 0};
        return s;
    }
    // Brings the link up (step 48 runs the check) and gives what the engine showed.
    static std::vector<std::u16string> Connect(CollectorWorld& w) {
        w.start();
        EXPECT_TRUE(w.run_until([&] { return !w.receiver.link_down(); }, 30000));
        return w.host.errors;
    }
};

TEST_F(CorrectionSupportTest, TrackingTheReceiverLacksIsSwitchedOffAndStored) {
    SetGpsTrack(1, 3);
    CollectorScenario scenario;
    scenario.epochs = {{4, 1.0f}};
    scenario.options_byte = 0x08; // no GLONASS; no extended options either, so no L2C
    CollectorSettings settings = Rover();
    settings.packets.correction_format = kRtcm30;
    settings.packets.correction_flags = kL2cTracking | kGlonassTracking;
    CollectorWorld w(scenario, Line{38400, 0, 8, 1}, settings);
    EXPECT_EQ(Connect(w),
              (std::vector<std::u16string>{
                  u"接続中の受信機は、L2C信号に未対応です。\n条件を「OFF」に変更しました。",
                  u"接続中の受信機は、GLONASS信号に未対応です。\n条件を「OFF」に変更しました。"}));
    EXPECT_EQ(w.receiver.settings().packets.correction_flags, 0);
    EXPECT_EQ(GetGpsTrack(1), 0);
}

TEST_F(CorrectionSupportTest, FormatsTheReceiverCannotTakeAreWarnedAbout) {
    const struct {
        uint8_t format, options_byte, rtcm_byte;
        std::u16string shown; // empty: nothing
    } cases[] = {
        {kCmr, 0x28, 0x26, u"接続中の受信機は、CMRに\n対応していません。\n補正信号設定を確認してください。"},
        {kCmr, 0x08, 0x26, u""},
        {kCmrPlus, 0x08, 0x26, u""}, // the simulator's CMR+ byte has bit 2
        {kRtcm23, 0x08, 0x24,
         u"接続中の受信機は、RTCM 2.3に\n対応していません。\n補正信号設定を確認してください。"},
        {kRtcm30, 0x08, 0x22,
         u"接続中の受信機は、RTCM 3.0に\n対応していません。\n補正信号設定を確認してください。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.format));
        CollectorScenario scenario;
        scenario.epochs = {{4, 1.0f}};
        scenario.options_byte = c.options_byte;
        scenario.rtcm_byte = c.rtcm_byte;
        CollectorSettings settings = Rover();
        settings.packets.correction_format = c.format;
        CollectorWorld w(scenario, Line{38400, 0, 8, 1}, settings);
        const std::vector<std::u16string> shown = Connect(w);
        EXPECT_EQ(shown,
                  c.shown.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{c.shown});
    }
}

TEST_F(CorrectionSupportTest, NetworkRoverTakesItsCastersFormat) {
    const struct {
        bool vrs_server;
        int service, form;
        uint8_t format;
    } cases[] = {
        {false, 0, 2, kRtcm30}, // without the VRS server any form but 0 is RTCM 3.0, never CMR
        {false, 0, 0, kRtcm23}, {true, 0, 2, kCmr}, {true, 0, 1, kRtcm30}, {true, 1, 2, kRtcm30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        CollectorScenario scenario;
        scenario.epochs = {{4, 1.0f}};
        CollectorSettings settings = Rover();
        settings.vrs_point_kind = 1;
        settings.packets.correction_flags = kNetworkInput | kCasterInput;
        settings.vrs_server = c.vrs_server;
        settings.vrs_service = c.service;
        settings.ntrip_form = c.form;
        CollectorWorld w(scenario, Line{38400, 0, 8, 1}, settings);
        Connect(w);
        EXPECT_EQ(w.receiver.settings().packets.correction_format, c.format);
    }
}

} // namespace
} // namespace gnsssim::test
