// A whole conversation with the simulated instrument through the link server, at the COM level
// and through the server's table slots, as the instrument library has it: creation, the link
// events up to a connected instrument, authentication, identity and capabilities, the angle
// stream, a turn, a distance, camera pictures, the serial port, and a shut-down that leaves no
// thread behind. Once with the simulator in process ("LL Local", manual clock) and once with
// olza-tssim on 127.0.0.1 ("LL TCPIP", real time).

#include "outside/linkhost/linkhost.h"
#include "outside/linkhost/local_instrument.h"
#include "outside/linkhost/settings.h"
#include "outside/linkhost/tests/link_client.h"
#include "outside/linkhost/tests/sim_process.h"

#include "sim/instrument/geometry.h"
#include "sim/instrument/tests/jpeg_probe.h"
#include "sim/instrument/tests/station_sighting.h"

#include "protocols/tswire/camera_calibration.h"
#include "protocols/tswire/im_auth.h"

#include "platform/com/com_api.h"
#include "platform/files/registry.h"
#include "platform/kernel/clock.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

using link_test::LinkClient;

namespace {

constexpr double k_arcsec = tssim::kPi / 648000.0;

size_t thread_count() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// Whether the process is back to `threads` threads within 10 s. A joined thread has run its last
// instruction, but the kernel removes it from /proc/self/task a moment later, and on a busy
// machine that moment can come after the join returns.
bool threads_back_to(size_t threads) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (thread_count() > threads) {
        if (std::chrono::steady_clock::now() >= give_up)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

double gap(double a, double b) {
    return std::fabs(tssim::wrap_half(a - b));
}

double deg_to_rad(double d) {
    return d * tssim::kPi / 180;
}

using tssim_test::expected;
using tssim_test::Expected;

LinkMessage message(int id, int cls = kLinkRequest) {
    LinkMessage m;
    m.SetClass(cls);
    m.SetMessageId(id);
    return m;
}

void set_tcp_address(const std::string& address) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, linkhost::kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE,
                             nullptr, &key, &disposition),
              ERROR_SUCCESS);
    const std::u16string text = olza::from_utf8(address);
    ASSERT_EQ(RegSetValueEx(key, linkhost::kTcpAddressValue, 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>((text.size() + 1) * sizeof(char16_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

class Conversation : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        ASSERT_EQ(linkhost::register_class(), S_OK);
    }
    void TearDown() override {
        linkhost::unregister_class();
        CoUninitialize();
        DeviceTest::TearDown();
    }

    // Time passes: the manual clock moves for the simulator in this process; a simulator
    // process runs on real time, which the bounded waits give it.
    void pass(uint64_t ms) {
        if (m_manual)
            olza::clock_advance(ms);
    }

    void converse(LONG kind);

    bool m_manual = true;
};

// Holds the server; a test that stops early still releases it before its client goes.
struct ServerRef {
    ILinkServer* server = nullptr;
    ~ServerRef() {
        if (server)
            server->Release();
    }
    ULONG release() {
        ILinkServer* s = server;
        server = nullptr;
        return s->Release();
    }
};

void Conversation::converse(LONG kind) {
    ILinkServer* server = nullptr;
    ASSERT_EQ(
        CoCreateInstance(CLSID_LinkServer, nullptr, 23, IID_ILinkServer, reinterpret_cast<void**>(&server)),
        S_OK);
    ASSERT_NE(server, nullptr);
    auto client = std::make_unique<LinkClient>(server);
    ServerRef ref{server};
    const link_test::RawServer& raw = client->raw;
    const LONG serial = LinkClient::kSerial;

    // Up to a connected instrument, with the events in the order a library waits for them.
    ASSERT_EQ(raw.RegisterApplication(IID_ILinkAppCallback, client->app(), serial), S_OK);
    ASSERT_EQ(raw.EnableLinkLayer(kind), S_OK);
    const auto found = client->wait_event(kEventNodeFound);
    ASSERT_TRUE(found);
    const std::string ll = "<LL>" + std::to_string(kind) + "</LL>";
    EXPECT_EQ(found->text, "<N>TS1234567</N>" + ll);
    ASSERT_EQ(raw.OpenNode(kind, "TS1234567"), S_OK);
    ASSERT_EQ(raw.EnumerateNetworks(), S_OK);
    ASSERT_TRUE(client->wait_event(kEventNetworkFound));
    ASSERT_EQ(raw.SetActiveNetwork(kind, "TS1234567"), S_OK);
    ASSERT_EQ(raw.RegisterFI(IID_ILinkMessageSink, client->sink(2), 2, serial), S_OK);
    ASSERT_TRUE(client->wait_event(kEventLocalRegistered, "<FI>2</FI>"));
    ASSERT_EQ(raw.SetFIInitialised(2, serial), S_OK);
    ASSERT_TRUE(client->wait_event(kEventLocalInitialised, "<FI>2</FI>"));
    ASSERT_EQ(raw.EnumerateFIs(), S_OK);
    ASSERT_TRUE(client->wait_event(kEventNetworkInitialised, "<FI>200</FI>"));
    const struct {
        LONG code;
        const char* text;
    } sequence[] = {
        {kEventNodeFound, "<N>TS1234567</N>"},      {kEventNetworkFound, "<N>TS1234567</N>"},
        {kEventLocalRegistered, "<FI>2</FI>"},      {kEventLocalInitialised, "<FI>2</FI>"},
        {kEventNetworkInitialised, "<FI>1</FI>"},   {kEventNetworkInitialised, "<FI>79</FI>"},
        {kEventNetworkInitialised, "<FI>200</FI>"},
    };
    const auto events = client->events();
    ASSERT_EQ(events.size(), std::size(sequence));
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].code, sequence[i].code);
        EXPECT_NE(events[i].text.find(sequence[i].text), std::string::npos) << events[i].text;
        // Node and network events name the link layer; local registrations do not.
        const bool local =
            sequence[i].code == kEventLocalRegistered || sequence[i].code == kEventLocalInitialised;
        EXPECT_EQ(events[i].text.find(ll) != std::string::npos, !local) << events[i].text;
    }
    EXPECT_NE(events[1].text.find("<NME>QRN-SIM 1</NME>"), std::string::npos);

    // Authentication, identity, capabilities.
    EXPECT_EQ(ImStopMeasurement(*client), 0x20000019);
    ASSERT_EQ(ImAuthenticate(*client, kDefaultAuthKey), kImSuccess);
    ASSERT_EQ(ImStopMeasurement(*client), kImSuccess);
    ImIdentity identity{};
    ASSERT_EQ(ImGetIdentity(*client, &identity), kImSuccess);
    EXPECT_STREQ(identity.texts[1], "QRN-SIM 1");
    ImCapabilities caps;
    ClearCapabilityRecord(caps);
    ASSERT_EQ(ImGetCapabilities(*client, &caps), kImSuccess);
    EXPECT_EQ(ImCapFlag0(caps), 1);
    ASSERT_EQ(ImSetOption104(*client, 4), kImSuccess);

    // The angle stream: the telescope starts on target 1.
    const Expected p1 = expected(1);
    client->clear_reports();
    for (int i = 0; i < 3; ++i) {
        pass(100);
        const auto r = client->wait_report([](const AngleReport&) { return true; });
        ASSERT_TRUE(r);
        EXPECT_LT(gap(r->idle_ha, p1.ha), 10 * k_arcsec);
        EXPECT_LT(gap(r->idle_va, p1.va), 10 * k_arcsec);
        EXPECT_EQ(r->instrument_state, 2);
    }

    // A turn to target 2.
    const Expected p2 = expected(2);
    ASSERT_EQ(ImTurnToAngles(*client, p2.ha, p2.va, ImCapFlag0(caps)), kImSuccess);
    pass(1500);
    const auto turned = client->wait_report([&](const AngleReport& r) {
        return r.status == kImSuccess && r.instrument_state == 2 && gap(r.idle_ha, p2.ha) < deg_to_rad(1);
    });
    ASSERT_TRUE(turned);
    EXPECT_LT(gap(turned->idle_ha, p2.ha), 10 * k_arcsec);
    EXPECT_LT(gap(turned->idle_va, p2.va), 10 * k_arcsec);

    // A distance to it: the raw reading carries the prism constant and the atmosphere; the
    // library's corrections take both off again.
    ASSERT_EQ(ImStartMeasurement(*client, 1, 3, 2, 1), kImSuccess);
    client->clear_reports();
    ASSERT_EQ(ImSetOption105(*client, 1), kImSuccess);
    pass(1600);
    const auto measured =
        client->wait_report([](const AngleReport& r) { return r.flags[0] && r.flags[2] && r.flags[3]; });
    ASSERT_TRUE(measured);
    const tssim::World w = tssim::DefaultWorld();
    const double ppm = tssim::atmospheric_ppm(w.temperature_c, w.pressure_hpa);
    EXPECT_NEAR(measured->distance[0], (p2.slope + p2.constant) / (1 + ppm * 1e-6), 0.015);
    EXPECT_NEAR(measured->distance[0] * (1 + ppm * 1e-6) - p2.constant, p2.slope, 0.015);
    ASSERT_EQ(ImStopMeasurement(*client), kImSuccess);

    // The camera: its driver interface, the version, the calibration, a live frame and a still.
    ASSERT_EQ(raw.RegisterFI(IID_ILinkMessageSink, client->sink(201), 201, serial), S_OK);
    ASSERT_TRUE(client->wait_event(kEventLocalRegistered, "<FI>201</FI>"));
    ASSERT_EQ(raw.SetFIInitialised(201, serial), S_OK);
    ASSERT_TRUE(client->wait_event(kEventLocalInitialised, "<FI>201</FI>"));
    LinkMessage query = message(99);
    query.AppendU16(99);
    ASSERT_EQ(client->request(200, 201, query, 99), kImSuccess);
    ASSERT_EQ(query.Length(), 12);
    EXPECT_EQ(query.Bytes()[8] + 100 * query.Bytes()[9], 150);
    query = message(99);
    query.AppendU16(100);
    ASSERT_EQ(client->request(200, 201, query, 99), kImSuccess);
    ASSERT_EQ(query.Length(), 8 + 128);
    CameraCalibration calibration;
    BuildCalibration(calibration, query.Bytes() + 8);
    EXPECT_EQ(calibration.block.width, 2048);
    EXPECT_EQ(calibration.block.height, 1536);
    EXPECT_EQ(calibration.block.focal_length, 35.0);

    auto picture = [&](int kind_, int level, int width, int height) {
        LinkMessage m = message(101);
        for (uint8_t b : {1, kind_, level})
            m.AppendU8(b);
        for (int v : {0, 0, width, height})
            m.AppendU16(static_cast<uint16_t>(v));
        for (uint8_t b : {2, 50, 1})
            m.AppendU8(b);
        return client->request(200, 201, m, 101);
    };
    ASSERT_EQ(picture(2, 4, 256, 192), kImSuccess);
    LinkMessage stream = message(115);
    for (uint8_t b : {1, 2, 16})
        stream.AppendU8(b);
    stream.AppendU16(250);
    stream.AppendU16(1000);
    ASSERT_EQ(client->request(200, 201, stream, 115), kImSuccess);
    ASSERT_TRUE(client->wait_live_frame());
    const std::vector<uint8_t> frame = client->camera().TakeLiveFrame();
    ASSERT_GT(frame.size(), 24u);
    CameraImageHeader header{};
    ASSERT_TRUE(ReadImageHeader(frame.data(), frame.size(), header));
    EXPECT_EQ(header.kind, 2);
    EXPECT_EQ(ImageCapacity(header), frame.size());
    const auto live = jpeg_probe::decode(frame.data() + header.header_length, header.jpeg_length);
    EXPECT_EQ(live.width, 256);
    EXPECT_EQ(live.height, 192);
    EXPECT_EQ(header.width, 256);

    LinkMessage stop = message(116);
    stop.AppendU8(1);
    ASSERT_EQ(client->request(200, 201, stop, 116), kImSuccess);
    LinkClient::StillWatch watch(*client);
    client->camera().SetObserver(&watch);
    ASSERT_EQ(picture(1, 3, 512, 384), kImSuccess);
    LinkMessage still = message(121);
    still.AppendU8(1);
    still.AppendU8(16);
    still.AppendU16(2000);
    still.AppendU16(2000);
    ASSERT_EQ(client->request(200, 201, still, 121), kImSuccess);
    const std::vector<uint8_t> image = client->wait_still();
    client->camera().RemoveObserver(&watch);
    ASSERT_TRUE(ReadImageHeader(image.data(), image.size(), header));
    EXPECT_EQ(header.kind, 1);
    EXPECT_GT(client->camera().ExpectedBlockCount(), 1); // it came in acknowledged blocks
    const auto size = jpeg_probe::decode(image.data() + header.header_length, header.jpeg_length);
    EXPECT_EQ(size.width, 512);
    EXPECT_EQ(size.height, 384);

    // The serial port: the instrument's connector has a loopback plug.
    ASSERT_EQ(raw.RegisterFI(IID_ILinkMessageSink, client->sink(80), 80, serial), S_OK);
    ASSERT_TRUE(client->wait_event(kEventLocalRegistered, "<FI>80</FI>"));
    ASSERT_EQ(raw.SetFIInitialised(80, serial), S_OK);
    ASSERT_TRUE(client->wait_event(kEventLocalInitialised, "<FI>80</FI>"));
    LinkMessage port = message(102);
    port.AppendU32(9600);
    port.AppendU8(3);
    port.AppendU8(0);
    ASSERT_EQ(client->request(79, 80, port, 102), kImSuccess);
    EXPECT_EQ(port.Bytes()[2], 0);
    LinkMessage bytes = message(103);
    const std::string hello = "hello, device";
    bytes.AppendU16(static_cast<uint16_t>(hello.size()));
    bytes.AppendBytes(reinterpret_cast<const uint8_t*>(hello.data()), static_cast<int>(hello.size()));
    ASSERT_EQ(client->request(79, 80, bytes, 103), kImSuccess);
    EXPECT_EQ(bytes.Bytes()[2], 0);
    EXPECT_EQ(client->wait_serial(hello.size()), hello);

    // Shut-down, as the library closes: interfaces, the layer, the object.
    client->clear_events();
    for (LONG fi : {80, 201, 2})
        EXPECT_EQ(raw.UnregisterFI(fi, serial), S_OK);
    ASSERT_TRUE(client->wait_event(kEventLocalUnregistered, "<FI>2</FI>"));
    EXPECT_EQ(raw.DisableLinkLayer(kind), S_OK);
    EXPECT_EQ(ref.release(), 0u);
}

} // namespace

TEST_F(Conversation, WithTheSimulatorInProcess) {
    linkhost::set_local_instrument(std::make_shared<tssim::Instrument>(tssim::DefaultWorld()));
    const size_t threads = thread_count();
    converse(kLinkLocal);
    linkhost::set_local_instrument(nullptr);
    // No thread of the server or the instrument is left.
    EXPECT_TRUE(threads_back_to(threads)) << thread_count() << " threads, " << threads << " before";
}

TEST_F(Conversation, WithTheSimulatorOnTcp) {
    m_manual = false;
    link_test::SimProcess sim;
    ASSERT_FALSE(sim.address().empty()) << "olza-tssim did not start";
    set_tcp_address(sim.address());
    const size_t threads = thread_count();
    converse(kLinkTcpIp);
    EXPECT_TRUE(threads_back_to(threads)) << thread_count() << " threads, " << threads << " before";
    EXPECT_EQ(sim.stop(), 0);
}
