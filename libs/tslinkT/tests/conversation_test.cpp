// The whole conversation of the library's link layer with the simulated instrument behind the
// link server stand-in ("LL Local", manual clock): creation, connection, handshake, identity and
// capabilities, the angle stream, a turn, a distance, a camera frame decoded to a bitmap, the
// serial tunnel both ways, and a shut-down that leaves no thread behind.

#include "libs/tslinkT/driver/camera_frame.h"
#include "libs/tslinkT/driver/camera_model.h"
#include "libs/tslinkT/driver/camera_object.h"
#include "libs/tslinkT/driver/serial_channel.h"
#include "libs/tslinkT/driver/ts_link.h"
#include "libs/tslinkT/tests/link_test_kit.h"

#include "protocols/tswire/link_status.h"

#include "sim/instrument/geometry.h"
#include "sim/instrument/tests/station_sighting.h"

#include <cmath>
#include <string>

namespace {

using tslink_test::LinkLibraryTest;
using tslink_test::pump_until;
using tslink_test::StatusBar;

constexpr double k_arcsec = tssim::kPi / 648000.0;

double gap(double a, double b) {
    return std::fabs(tssim::wrap_half(a - b));
}

using tssim_test::expected;
using tssim_test::Expected;

class Conversation : public LinkLibraryTest {
protected:
    bool start_module() const override { return false; }
};

TEST_F(Conversation, FromCreationToACleanShutDown) {
    const std::set<std::string> threads_before = tslink_test::thread_ids();
    TsModuleStart();
    ImSetLinkLayers(kLinkLocal, kLinkNone, kLinkNone);
    StatusBar bar;

    // The link server and the instrument's node, registration and interfaces.
    LinkCreateServer();
    ASSERT_EQ(LinkServerExists(), 1);
    EXPECT_FALSE(LinkConnection().connected);
    LinkLookForInstrument();
    ASSERT_TRUE(LinkConnection().connected);
    EXPECT_EQ(LinkConnection().link_kind, 1);
    EXPECT_EQ(bar.count(kReportInstrumentFound), 1u);

    // The connect sequence's first messages.
    EXPECT_EQ(LinkStop(), kImAccessDenied); // nothing before the handshake
    ASSERT_EQ(LinkHandshake(), kImSuccess);
    ASSERT_EQ(LinkStop(), kImSuccess);
    TsIdentity identity{};
    ASSERT_EQ(LinkGetIdentity(&identity), kImSuccess);
    EXPECT_STREQ(identity.model, "QRN-SIM 1");
    EXPECT_STREQ(identity.serial, "1234567");
    EXPECT_EQ(identity.model_code, 3);
    uint8_t features[11] = {};
    int compatibility = -1;
    ASSERT_EQ(LinkCheckInterface(features, &compatibility), kImSuccess);
    EXPECT_EQ(compatibility, 1);
    ImCapabilities caps{};
    LinkGetCapabilities(&caps);
    EXPECT_EQ(caps.words[0], 0x8402296Du);
    EXPECT_EQ(LinkHasCamera(), 1);
    ASSERT_EQ(LinkSetReportMode(4), kImSuccess);

    // The angle stream reaches the status bar, sent from the link server's thread.
    const Expected p1 = expected(1);
    bar.clear();
    ASSERT_TRUE(pump_until([&] { return bar.count(kReportAngles) >= 3; }, 100));
    TsReport report{};
    ASSERT_TRUE(bar.last_report([](const TsReport&) { return true; }, &report));
    EXPECT_TRUE(bar.received().front().sent_from_other_thread);
    EXPECT_EQ(report.state, 2);
    EXPECT_EQ(report.second_pair, 1);
    EXPECT_LT(gap(report.second[0], p1.ha), 10 * k_arcsec);
    EXPECT_LT(gap(report.second[1], p1.va), 10 * k_arcsec);

    // A turn to target 2.
    const Expected p2 = expected(2);
    ASSERT_EQ(LinkTurn(p2.ha, p2.va), kImSuccess);
    auto turned = [&](const TsReport& r) {
        return r.state == 2 && r.result == kImSuccess && gap(r.second[0], p2.ha) < tssim::deg(1);
    };
    ASSERT_TRUE(pump_until([&] { return bar.last_report(turned); }, 100));
    ASSERT_TRUE(bar.last_report(turned, &report));
    EXPECT_LT(gap(report.second[0], p2.ha), 10 * k_arcsec);
    EXPECT_LT(gap(report.second[1], p2.va), 10 * k_arcsec);

    // A distance: 153 sets the parameters, 105 starts. The raw reading carries the prism
    // constant and the atmosphere; taking both off gives the geometry within the noise.
    ASSERT_EQ(LinkSetMeasuring(1, 3, 2, 1), kImSuccess);
    bar.clear();
    ASSERT_EQ(LinkMeasure(1), kImSuccess);
    auto measured = [](const TsReport& r) { return r.distance_taken && r.first_pair && r.distance_new; };
    ASSERT_TRUE(pump_until([&] { return bar.last_report(measured); }, 100));
    ASSERT_TRUE(bar.last_report(measured, &report));
    const tssim::World w = tssim::DefaultWorld();
    const double ppm = tssim::atmospheric_ppm(w.temperature_c, w.pressure_hpa);
    EXPECT_NEAR(report.slope_distance * (1 + ppm * 1e-6) - p2.constant, p2.slope, 0.015);
    EXPECT_LT(gap(report.first[0], p2.ha), 10 * k_arcsec);
    ASSERT_EQ(LinkStop(), kImSuccess);

    // The camera: its interface, the firmware level, the calibration, a live frame decoded,
    // with the telescope on target 3 (a wall 25 m away).
    const Expected p3 = expected(3);
    ASSERT_EQ(LinkTurn(p3.ha, p3.va), kImSuccess);
    auto on_wall = [&](const TsReport& r) {
        return r.state == 2 && r.result == kImSuccess && gap(r.second[0], p3.ha) < 10 * k_arcsec;
    };
    ASSERT_TRUE(pump_until([&] { return bar.last_report(on_wall); }, 100));
    CameraTransfer* camera = GetCameraTransfer();
    ASSERT_FALSE(CameraLinkFlag());
    ASSERT_EQ(OpenCameraInterface(*camera), 1);
    EXPECT_EQ(CameraFirmwareLevel(), 150);
    // Opened by the controller: the live stream asks for frames every second, at the larger rate.
    EXPECT_TRUE(CameraLinkFlag());
    EXPECT_EQ(camera->StreamPeriod(), 1000);
    EXPECT_EQ(camera->StreamRate(), camera->Interface().VersionAbove142() ? 100 : 150);
    const CameraCalibration calibration = SharedCalibration();
    EXPECT_TRUE(calibration.valid);
    EXPECT_EQ(calibration.block.width, 2048);
    EXPECT_EQ(calibration.block.focal_length, 35.0);
    ASSERT_EQ(camera->CameraRequestImage(2, 4, 0, 0, 256, 192, CameraTransfer::LiveQuality(), 1), kImSuccess);
    ASSERT_EQ(camera->CameraSetStream(1, 2, camera->StreamRate(), CameraTransfer::LiveStreamParameter(),
                                      camera->StreamPeriod()),
              kImSuccess);
    EXPECT_EQ(TsLink::VideoState(), 1);
    ASSERT_TRUE(pump_until([&] { return bar.count(24) >= 1; }, 100));
    const std::vector<uint8_t> image = camera->TakeLiveFrame();
    CameraFrame frame;
    ASSERT_TRUE(frame.DecodeImage(image.data(), image.size()));
    EXPECT_EQ(frame.Width(), 256);
    EXPECT_EQ(frame.Height(), 192);
    // The camera model puts the wall at the picture's centre (the live frame is the full sensor
    // picture at an eighth, rows counted from the bottom).
    double px = 0, py = 0;
    ASSERT_TRUE(ProjectToPixel(p3.slope, p3.ha, p3.va, p3.ha, p3.va, calibration, &px, &py));
    EXPECT_NEAR(px, 1024, 1e-6);
    EXPECT_NEAR(py, 768, 1e-6);
    const int cx = static_cast<int>(px / 8), cy = 191 - static_cast<int>(py / 8);
    const uint8_t* centre = frame.PixelAt(cx, cy);
    ASSERT_NE(centre, nullptr);
    // Surface targets are grey boxes.
    EXPECT_NEAR(centre[2], 170, 25) << "red";
    EXPECT_NEAR(centre[1], 170, 25) << "green";
    EXPECT_NEAR(centre[0], 170, 25) << "blue";
    const uint8_t* sky = frame.PixelAt(128, 2);
    EXPECT_GT(sky[0], sky[2] + 20) << "the sky is blue";
    ASSERT_EQ(camera->StopImageTransfer(), kImSuccess);
    EXPECT_EQ(TsLink::VideoState(), 0);

    // The serial tunnel: out through the instrument's connector (a loopback plug) and back.
    TsSerialChannel* port = PassThroughPort();
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->QueueSend(reinterpret_cast<const uint8_t*>("x"), 1), 0); // not open yet
    ASSERT_EQ(port->OpenInstrumentSerial(), 1);
    EXPECT_EQ(port->InstrumentSerialOpen(), 1);
    port->StartWorker();
    const std::string out = "hello, device";
    ASSERT_EQ(port->QueueSend(reinterpret_cast<const uint8_t*>(out.data()), 5), 1);
    ASSERT_EQ(
        port->QueueSend(reinterpret_cast<const uint8_t*>(out.data()) + 5, static_cast<int>(out.size()) - 5),
        1);
    ASSERT_TRUE(pump_until([&] { return port->ReceivedCount() == static_cast<int>(out.size()); }));
    ByteBlockPtr back = port->TakeReceivedBytes(static_cast<int>(out.size()));
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string(back->data.begin(), back->data.end()), out);
    port->StopWorker();
    port->CloseInstrumentSerial();
    EXPECT_EQ(port->InstrumentSerialOpen(), 0);

    // Shut-down as the link thread does it, then the module's end.
    DestroyCameraTransfer();
    EXPECT_EQ(tslink_test::run_elsewhere<int>([] {
                  LinkReleaseServer();
                  return LinkServerExists();
              }),
              0);
    EXPECT_FALSE(LinkConnection().connected);
    TsModuleStop();
    EXPECT_TRUE(pump_until([&] { return tslink_test::threads_since(threads_before) == 0; }));
}

// Every message of the link layer that the rest of the library uses, against the instrument.
TEST_F(LinkLibraryTest, EveryLinkMessageIsAnswered) {
    StatusBar bar;
    LinkCreateServer();
    LinkLookForInstrument();
    ASSERT_TRUE(LinkConnection().connected);
    ASSERT_EQ(LinkHandshake(), kImSuccess);
    uint8_t features[11] = {};
    int compatibility = 0;
    ASSERT_EQ(LinkCheckInterface(features, &compatibility), kImSuccess);
    uint8_t compensator = 9;
    TsStateRecord state{};
    const uint8_t face2[2] = {0xF0, 0x0F};
    const struct Case {
        const char* name;
        std::function<int32_t()> call;
        int32_t result;
    } cases[] = {
        {"report mode 4", [] { return LinkSetReportMode(4); }, kImSuccess},
        {"report mode 8", [] { return LinkSetReportMode(8); }, kImInvalidParameter},
        {"face-2 display cleared", [] { return LinkResetFace2(); }, kImSuccess},
        {"face-2 bitmap", [&] { return TsLink::SendFace2Rect(0, 0, 8, 2, 1, face2, 2); }, kImSuccess},
        {"face-2 refresh", [] { return TsLink::SendFace2Message(0); }, kImSuccess},
        {"compensator on", [] { return LinkCompensator(1); }, kImSuccess},
        {"compensator read", [&] { return LinkGetCompensator(&compensator); }, kImSuccess},
        {"guide light", [] { return LinkGuideLight(2); }, kImSuccess},
        {"guide light 5", [] { return LinkGuideLight(5); }, kImInvalidParameter},
        {"laser on", [] { return LinkLaser(1); }, kImSuccess},
        {"laser off", [] { return LinkLaser(0); }, kImSuccess},
        {"tracking time", [] { return LinkSetTrackingTime(3000); }, kImSuccess},
        {"radio mode", [] { return LinkRadioMode(2); }, kImSuccess},
        {"radio", [] { return LinkRadio(5, 20); }, kImSuccess},
        {"state", [&] { return LinkGetState(&state); }, kImSuccess},
        {"search window", [] { return LinkSetSearchWindow(1.4, 1.8, 0.1, 0.6); }, kImSuccess},
        {"search", [] { return LinkStartSearch(); }, kImSuccess},
        {"joystick", [] { return LinkJoystick(1, 0, 10); }, kImSuccess},
        {"stop", [] { return LinkStop(); }, kImSuccess},
        {"other face", [] { return LinkChangeFace(); }, kImSuccess},
        {"horizontal turn", [] { return LinkTurnHorizontal(1.0); }, kImSuccess},
        {"vertical turn", [] { return LinkTurnVertical(1.5); }, kImSuccess},
        {"measuring parameters c = 4", [] { return LinkSetMeasuring(1, 3, 4, 1); }, kImInvalidParameter},
        {"measurement off", [] { return LinkMeasure(0); }, kImSuccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.result);
    }
    EXPECT_EQ(compensator, 1);
    int channel = 0, network = 0;
    EXPECT_EQ(LinkSetRadioParams(31, 1, 0), kImInvalidParameter);
    EXPECT_EQ(LinkSetRadioParams(12, 200, 0), kImSuccess);
    EXPECT_EQ(LinkGetRadioParams(&channel, &network), kImSuccess);
    EXPECT_EQ(channel, 12);
    EXPECT_EQ(network, 200);
    EXPECT_EQ(LinkResultName(static_cast<HRESULT>(0x80040300u)), "E_UNSUPPORTED_LINK_LAYER");
    EXPECT_EQ(LinkResultName(0x00040600), "S_MESSAGE_WAS_IGNORED");
    tslink_test::run_elsewhere<int>([] {
        LinkReleaseServer();
        return 0;
    });
    // Without a server.
    EXPECT_EQ(LinkStop(), kImUninitialised);
    EXPECT_EQ(LinkGetRadioParams(&channel, &network), kImNoRadioServer);
    EXPECT_EQ(channel, 1); // both set to 1 first
    EXPECT_EQ(network, 1);
}

} // namespace
