// The link server's own rules: how it is registered and created, the link layers without an
// instrument, the registration events, the radio property, refused sends, an instrument that
// sends faster than the caller takes its messages, and one that takes none of the server's.

#include "outside/linkhost/linkhost.h"
#include "outside/linkhost/local_instrument.h"
#include "outside/linkhost/tests/link_client.h"
#include "outside/linkhost/tests/sim_process.h"
#include "outside/linkhost/tests/tcp_peer.h"

#include "outside/linkhost/callback_queue.h"
#include "protocols/tstcp/tcp_frame.h"

#include "platform/com/com_api.h"
#include "platform/files/registry.h"
#include "platform/kernel/module.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

using link_test::LinkClient;

namespace {

class LinkServer : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        linkhost::set_local_instrument(std::make_shared<tssim::Instrument>(tssim::DefaultWorld()));
    }
    void TearDown() override {
        if (m_server) {
            EXPECT_EQ(m_server->Release(), 0u);
        }
        m_client.reset();
        linkhost::set_local_instrument(nullptr);
        linkhost::unregister_class();
        CoUninitialize();
        DeviceTest::TearDown();
    }

    void create() {
        ASSERT_EQ(linkhost::register_class(), S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_LinkServer, nullptr, 23, IID_ILinkServer,
                                   reinterpret_cast<void**>(&m_server)),
                  S_OK);
        m_client = std::make_unique<LinkClient>(m_server);
        ASSERT_EQ(raw().RegisterApplication(IID_ILinkAppCallback, m_client->app(), LinkClient::kSerial),
                  S_OK);
    }

    const link_test::RawServer& raw() { return m_client->raw; }

    // Where "LL TCPIP" finds its instrument.
    static void set_tcp_address(const std::string& address) {
        HKEY key = nullptr;
        DWORD disposition = 0;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\linkhost", 0, nullptr, 0,
                                 KEY_SET_VALUE, nullptr, &key, &disposition),
                  ERROR_SUCCESS);
        const std::u16string wide = olza::from_utf8(address);
        RegSetValueEx(key, u"TcpAddress", 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                      static_cast<DWORD>((wide.size() + 1) * sizeof(char16_t)));
        RegCloseKey(key);
    }

    // Connects the in-process instrument up to an active network.
    void connect_local() {
        ASSERT_EQ(raw().EnableLinkLayer(kLinkLocal), S_OK);
        ASSERT_TRUE(m_client->wait_event(kEventNodeFound));
        ASSERT_EQ(raw().OpenNode(kLinkLocal, "TS1234567"), S_OK);
        ASSERT_EQ(raw().SetActiveNetwork(kLinkLocal, "TS1234567"), S_OK);
    }

    // Connects the hand-played instrument peer as node "TS9" on "LL TCPIP", the active network,
    // with the test's sink on interface 2.
    void connect_tcp(link_test::TcpPeer& peer, const char* name) {
        set_tcp_address(peer.address());
        create();
        ASSERT_EQ(raw().RegisterFI(IID_ILinkMessageSink, m_client->sink(2), 2, LinkClient::kSerial), S_OK);
        ASSERT_EQ(raw().EnableLinkLayer(kLinkTcpIp), S_OK);
        ASSERT_TRUE(peer.accept(5000));
        ASSERT_TRUE(peer.write(tstcp::hello_frame({"TS9", name, {1}})));
        ASSERT_TRUE(m_client->wait_event(kEventNodeFound, "<N>TS9</N>"));
        ASSERT_EQ(raw().OpenNode(kLinkTcpIp, "TS9"), S_OK);
        ASSERT_EQ(raw().SetActiveNetwork(kLinkTcpIp, "TS9"), S_OK);
    }

    ILinkServer* m_server = nullptr;
    std::unique_ptr<LinkClient> m_client;
};

} // namespace

TEST_F(LinkServer, RegisteredThroughTheProxyLibraryAndCreatedByName) {
    EXPECT_EQ(
        CoCreateInstance(CLSID_LinkServer, nullptr, 23, IID_ILinkServer, reinterpret_cast<void**>(&m_server)),
        REGDB_E_CLASSNOTREG); // the library's "no link server" path
    HMODULE ps = LoadLibrary(u"\\Windows\\linkhostps.dll");
    ASSERT_NE(ps, nullptr);
    using Entry = HRESULT (*)();
    auto reg = reinterpret_cast<Entry>(GetProcAddress(ps, "DllRegisterServer"));
    auto unreg = reinterpret_cast<Entry>(GetProcAddress(ps, "DllUnregisterServer"));
    ASSERT_NE(reg, nullptr);
    ASSERT_EQ(reg(), S_OK);
    ASSERT_EQ(
        CoCreateInstance(CLSID_LinkServer, nullptr, 23, IID_ILinkServer, reinterpret_cast<void**>(&m_server)),
        S_OK);
    IUnknown* other = nullptr;
    EXPECT_EQ(m_server->QueryInterface(IID_ILinkAppCallback, reinterpret_cast<void**>(&other)),
              E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    ASSERT_EQ(unreg(), S_OK);
    ILinkServer* second = nullptr;
    EXPECT_EQ(
        CoCreateInstance(CLSID_LinkServer, nullptr, 23, IID_ILinkServer, reinterpret_cast<void**>(&second)),
        REGDB_E_CLASSNOTREG);
    FreeLibrary(ps);
}

TEST_F(LinkServer, SlotsNobodyCallsAnswerNotImplemented) {
    create();
    for (int slot : {7, 13, 14, 18, 19})
        EXPECT_EQ(raw().call<>(slot), E_NOTIMPL) << slot;
}

TEST_F(LinkServer, LayersWithoutAnInstrumentShowNoNode) {
    create();
    for (LONG kind :
         {kLinkUsbDevice, kLinkUsbHost, kLinkBluetooth, kLinkRadio, kLinkRs232, kLinkUsbSlip, kLinkTcpIp})
        EXPECT_EQ(raw().EnableLinkLayer(kind), S_OK) << kind; // TCP/IP without an address
    EXPECT_EQ(raw().EnableLinkLayer(kLinkUsbSlip), E_LINK_LAYER_ALREADY_ENABLED);
    EXPECT_FALSE(m_client->wait_event(kEventNodeFound, {}, 300));
    for (LONG kind : {kLinkNone, 6, 8, 10})
        EXPECT_EQ(raw().EnableLinkLayer(kind), E_UNSUPPORTED_LINK_LAYER) << kind;
    EXPECT_EQ(raw().DisableLinkLayer(kLinkUsbSlip), S_OK);
    EXPECT_EQ(raw().DisableLinkLayer(kLinkUsbSlip), E_LINK_LAYER_NOT_ENABLED);
    EXPECT_EQ(raw().OpenNode(kLinkRadio, "TS1234567"), E_NODE_NOT_FOUND);
    EXPECT_EQ(raw().EnumerateNetworks(), E_NO_NODES_AVAILABLE);
    EXPECT_EQ(raw().EnumerateFIs(), E_NO_ACTIVE_NETWORK_CONNECTION);
}

TEST_F(LinkServer, InstrumentOverRadioWhenTheSettingSaysSo) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\linkhost", 0, nullptr, 0, KEY_SET_VALUE,
                             nullptr, &key, &disposition),
              ERROR_SUCCESS);
    const std::u16string radio = u"4";
    RegSetValueEx(key, u"InstrumentLayer", 0, REG_SZ, reinterpret_cast<const BYTE*>(radio.c_str()),
                  static_cast<DWORD>((radio.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
    create();
    ASSERT_EQ(raw().EnableLinkLayer(kLinkLocal), S_OK);
    EXPECT_FALSE(m_client->wait_event(kEventNodeFound, {}, 300));
    ASSERT_EQ(raw().EnableLinkLayer(kLinkRadio), S_OK);
    ASSERT_TRUE(m_client->wait_event(kEventNodeFound));
    EXPECT_EQ(raw().OpenNode(kLinkRadio, "TS1234567"), S_OK);
    EXPECT_EQ(raw().SetActiveNetwork(kLinkRadio, "TS1234567"), S_OK);
}

TEST_F(LinkServer, RegistrationEvents) {
    create();
    const LONG serial = LinkClient::kSerial;
    struct Step {
        const char* name;
        std::function<HRESULT()> call;
        HRESULT result;
        LONG event; // 0: none
    } steps[] = {
        {"register", [&] { return raw().RegisterFI(IID_ILinkMessageSink, m_client->sink(2), 2, serial); },
         S_OK, kEventLocalRegistered},
        {"again", [&] { return raw().RegisterFI(IID_ILinkMessageSink, m_client->sink(2), 2, serial); }, S_OK,
         kEventLocalAlreadyRegistered},
        {"another serial", [&] { return raw().RegisterFI(IID_ILinkMessageSink, m_client->sink(2), 2, 99); },
         S_OK, kEventWrongSerial},
        {"not a sink", [&] { return raw().RegisterFI(IID_ILinkAppCallback, m_client->app(), 201, serial); },
         S_OK, kEventLocalRegistrationFailed},
        {"initialise, other serial", [&] { return raw().SetFIInitialised(2, 99); }, S_OK,
         kEventLocalInitialisationFailed},
        {"initialise", [&] { return raw().SetFIInitialised(2, serial); }, S_OK, kEventLocalInitialised},
        {"unregister, other serial", [&] { return raw().UnregisterFI(2, 99); }, S_OK,
         kEventUnregistrationRefused},
        {"unregister", [&] { return raw().UnregisterFI(2, serial); }, S_OK, kEventLocalUnregistered},
        {"unregister again", [&] { return raw().UnregisterFI(2, serial); }, E_FI_NOT_REGISTERED, 0},
        {"initialise unregistered", [&] { return raw().SetFIInitialised(80, serial); }, E_FI_NOT_REGISTERED,
         0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        m_client->clear_events();
        EXPECT_EQ(s.call(), s.result);
        if (s.event) {
            const auto e = m_client->wait_event(s.event);
            ASSERT_TRUE(e);
            EXPECT_NE(e->text.find("<FI>"), std::string::npos);
        }
    }
}

TEST_F(LinkServer, RadioProperty) {
    create();
    WORD values[3] = {};
    ASSERT_EQ(raw().GetLinkLayerProperty(kLinkRadio, kLinkRadioProperty, values), S_OK);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 1);
    WORD set[3] = {12, 200, 0};
    ASSERT_EQ(raw().SetLinkLayerProperty(kLinkRadio, kLinkRadioProperty, set), S_OK);
    ASSERT_EQ(raw().GetLinkLayerProperty(kLinkRadio, kLinkRadioProperty, values), S_OK);
    EXPECT_EQ(values[0], 12);
    EXPECT_EQ(values[1], 200);
    WORD bad[3] = {31, 1, 0};
    EXPECT_EQ(raw().SetLinkLayerProperty(kLinkRadio, kLinkRadioProperty, bad), E_INVALIDARG);
    EXPECT_EQ(raw().GetLinkLayerProperty(kLinkLocal, kLinkRadioProperty, values), E_INVALIDARG);
    EXPECT_EQ(raw().GetLinkLayerProperty(kLinkRadio, kLinkRadioProperty, nullptr), E_POINTER);
}

TEST_F(LinkServer, RefusedSends) {
    create();
    LinkMessage m;
    m.SetClass(kLinkRequest);
    m.SetMessageId(91);
    EXPECT_EQ(raw().SendFIMessage(1, 2, m), E_FI_NOT_REGISTERED);
    ASSERT_EQ(raw().RegisterFI(IID_ILinkMessageSink, m_client->sink(2), 2, LinkClient::kSerial), S_OK);
    EXPECT_EQ(raw().SendFIMessage(1, 2, m), E_NO_ACTIVE_NETWORK_CONNECTION);
    connect_local();
    EXPECT_EQ(raw().SendFIMessage(55, 2, m), S_MESSAGE_COULD_NOT_BE_DELIVERED);
    LinkMessage empty;
    EXPECT_EQ(raw().SendFIMessage(1, 2, empty), E_INVALIDARG);
    EXPECT_EQ(raw().SetActiveNetwork(kLinkLocal, "TS0"), E_NODE_IS_NOT_OPEN);
    EXPECT_EQ(raw().OpenNode(kLinkLocal, "TS0"), E_NODE_NOT_FOUND);
    // Reachable: the instrument answers (not authenticated yet).
    EXPECT_EQ(ImStopMeasurement(*m_client), 0x20000019);
}

TEST_F(LinkServer, NodeRemovedWhenTheSimulatorProcessEnds) {
    link_test::SimProcess sim;
    ASSERT_FALSE(sim.address().empty());
    set_tcp_address(sim.address());
    create();
    ASSERT_EQ(raw().EnableLinkLayer(kLinkTcpIp), S_OK);
    ASSERT_TRUE(m_client->wait_event(kEventNodeFound, "<LL>9</LL>"));
    ASSERT_EQ(raw().OpenNode(kLinkTcpIp, "TS1234567"), S_OK);
    ASSERT_EQ(raw().SetActiveNetwork(kLinkTcpIp, "TS1234567"), S_OK);
    EXPECT_EQ(sim.control("where").rfind("ha ", 0), 0u); // the process takes control lines
    sim.stop();
    const auto removed = m_client->wait_event(kEventNodeRemoved);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->text, "<N>TS1234567</N><LL>9</LL>");
    EXPECT_EQ(raw().EnumerateFIs(), E_NO_ACTIVE_NETWORK_CONNECTION);
    EXPECT_EQ(raw().DisableLinkLayer(kLinkTcpIp), S_OK);
}

// The instrument's end drops a connected node, in process and over TCP: the node is removed, the
// network is gone, and enabling the layer again finds the node anew with a working session.
TEST_F(LinkServer, DroppedNodeIsRemovedThenFoundAgain) {
    link_test::SimProcess sim;
    ASSERT_FALSE(sim.address().empty());
    struct Case {
        LONG kind;
        std::string text;
        std::function<std::string(const std::string&)> control;
    };
    const std::vector<Case> cases = {
        {kLinkLocal, "<N>TS1234567</N><LL>0</LL>",
         [](const std::string& line) { return linkhost::local_instrument()->control(line); }},
        {kLinkTcpIp, "<N>TS1234567</N><LL>9</LL>",
         [&](const std::string& line) { return sim.control(line); }},
    };
    create();
    ASSERT_EQ(raw().RegisterFI(IID_ILinkMessageSink, m_client->sink(2), 2, LinkClient::kSerial), S_OK);
    // In process first: with TcpAddress set, "LL Local" has no node.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.kind == kLinkTcpIp)
            set_tcp_address(sim.address());
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            m_client->clear_events();
            ASSERT_EQ(raw().EnableLinkLayer(c.kind), S_OK);
            ASSERT_TRUE(m_client->wait_event(kEventNodeFound, c.text));
            ASSERT_EQ(raw().OpenNode(c.kind, "TS1234567"), S_OK);
            ASSERT_EQ(raw().SetActiveNetwork(c.kind, "TS1234567"), S_OK);
            EXPECT_EQ(ImStopMeasurement(*m_client), 0x20000019); // a fresh, unauthenticated session
            EXPECT_EQ(c.control("drop"), "ok");
            const auto removed = m_client->wait_event(kEventNodeRemoved);
            ASSERT_TRUE(removed);
            EXPECT_EQ(removed->text, c.text);
            EXPECT_EQ(raw().EnumerateFIs(), E_NO_ACTIVE_NETWORK_CONNECTION);
            if (c.kind == kLinkLocal) { // over TCP the simulator sees the close in its own time
                EXPECT_EQ(c.control("drop"), "error: not connected");
            }
            EXPECT_EQ(raw().DisableLinkLayer(c.kind), S_OK);
        }
    }
}

namespace {

// A sink that holds the first message until released, then counts what arrives and checks that
// each is the next of the flood, whole.
class HeldSink final : public link_test::OwnedSink {
public:
    static constexpr size_t k_size = 60;

    HRESULT STDMETHODCALLTYPE OnFIMessage(LONG length, const BYTE* bytes, LONG source) override {
        m_released.wait();
        if (length != static_cast<LONG>(k_size) || source != 1 ||
            message(count) != std::vector<uint8_t>(bytes, bytes + length))
            ++wrong;
        ++count;
        return S_OK;
    }

    void release() {
        if (!m_was_released.exchange(true))
            m_release.set_value();
    }

    // The flood's message number n.
    static std::vector<uint8_t> message(uint32_t n) {
        std::vector<uint8_t> m(k_size, static_cast<uint8_t>(n * 7));
        for (int i = 0; i < 4; ++i)
            m[static_cast<size_t>(i)] = static_cast<uint8_t>(n >> (8 * i));
        return m;
    }

    std::atomic<uint32_t> count{0};
    std::atomic<uint32_t> wrong{0};

private:
    std::promise<void> m_release;
    std::atomic<bool> m_was_released{false};
    std::shared_future<void> m_released = m_release.get_future().share();
};

bool eventually(const std::function<bool()>& done, int ms) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

// An instrument on TCP that sends a valid message to interface 2 over and over, as fast as the
// socket takes it, to a caller whose sink holds the first one.
class FloodingInstrument : public LinkServer {
protected:
    // Far more than the queue holds: 100,000 messages weigh 18.8 MB queued.
    static constexpr uint32_t k_count = 100000;

    void SetUp() override {
        LinkServer::SetUp();
        ASSERT_FALSE(m_peer.address().empty());
        set_tcp_address(m_peer.address());
        create();
        ASSERT_EQ(raw().RegisterFI(IID_ILinkMessageSink, &m_sink, 2, LinkClient::kSerial), S_OK);
        ASSERT_EQ(raw().EnableLinkLayer(kLinkTcpIp), S_OK);
        ASSERT_TRUE(m_peer.accept(5000));
        ASSERT_TRUE(m_peer.write(tstcp::hello_frame({"TS9", "flood", {1}})));
        ASSERT_TRUE(m_client->wait_event(kEventNodeFound, "<N>TS9</N>"));
        ASSERT_EQ(raw().OpenNode(kLinkTcpIp, "TS9"), S_OK);
        linkhost::take_callbacks_peak();
        m_writer = std::thread([this] {
            std::vector<uint8_t> batch;
            for (uint32_t n = 0; n < k_count; ++n) {
                const std::vector<uint8_t> m = HeldSink::message(n);
                const std::vector<uint8_t> frame = tstcp::message_frame(2, 1, m.data(), m.size());
                batch.insert(batch.end(), frame.begin(), frame.end());
                if (batch.size() >= 65536 || n + 1 == k_count) {
                    if (!m_peer.write(batch))
                        break;
                    batch.clear();
                }
            }
            m_written = true;
        });
        // The queue is full, and the layer no longer reads.
        ASSERT_TRUE(eventually([&] { return linkhost::layers_held_back() > 0 || m_written; }, 30000));
        ASSERT_EQ(linkhost::layers_held_back(), 1) << "the whole flood was read into the queue";
    }
    void TearDown() override {
        m_sink.release(); // so that the server can end
        if (m_writer.joinable()) {
            m_peer.cut(); // a writer still blocked in its send
            m_writer.join();
        }
        LinkServer::TearDown();
    }

    link_test::TcpPeer m_peer;
    HeldSink m_sink;
    std::thread m_writer;
    std::atomic<bool> m_written{false};
};

} // namespace

// Memory stays bounded: the queue for the caller never holds more than its room and one read's
// messages (16 KB of frames, and the one whose start the read before left), and the instrument
// waits meanwhile; once the caller takes its messages, every one arrives, whole and in order.
TEST_F(FloodingInstrument, IsHeldBackAndLosesNothing) {
    m_sink.release();
    ASSERT_TRUE(eventually([&] { return m_sink.count == k_count; }, 60000)) << m_sink.count;
    ASSERT_TRUE(eventually([&] { return m_written.load(); }, 10000));
    m_writer.join();
    EXPECT_EQ(m_sink.wrong, 0u);
    const size_t frame = 9 + HeldSink::k_size;
    const size_t item = linkhost::CallbackQueue::k_item_cost + HeldSink::k_size;
    EXPECT_LE(linkhost::take_callbacks_peak(), linkhost::CallbackQueue::k_room + (16384 / frame + 1) * item);
    EXPECT_EQ(linkhost::layers_held_back(), 0);
}

// Disabling the layer while it waits for room ends it at once: it does not wait for the caller.
TEST_F(FloodingInstrument, DisablingTheHeldBackLayerEndsIt) {
    EXPECT_EQ(raw().DisableLinkLayer(kLinkTcpIp), S_OK);
    EXPECT_EQ(linkhost::layers_held_back(), 0);
    m_sink.release();
}

// Numbered messages of 60,000 bytes for an instrument that takes none of them.
namespace {

LinkMessage numbered(uint32_t n, size_t size = 60000) {
    std::vector<uint8_t> body(size, static_cast<uint8_t>(n * 7 + 1));
    for (int i = 0; i < 4; ++i)
        body[static_cast<size_t>(i)] = static_cast<uint8_t>(n >> (8 * i));
    LinkMessage m;
    m.SetBody(body.data(), static_cast<int>(body.size()));
    return m;
}

// How many of the numbered messages (of size bytes) a stream of the layer's frames carries, each
// checked whole, in order from message 0 and from interface 2 to 1; *used: the bytes of those
// frames.
uint32_t numbered_frames(const std::vector<uint8_t>& stream, size_t size, size_t* used) {
    tstcp::FrameReader reader;
    reader.feed(stream.data(), stream.size());
    tstcp::Frame frame;
    uint32_t whole = 0;
    *used = 0;
    while (reader.next(frame)) {
        int destination = 0, source = 0;
        const uint8_t* bytes = nullptr;
        size_t count = 0;
        const LinkMessage expected = numbered(whole, size);
        if (!tstcp::read_message(frame, destination, source, bytes, count) || destination != 1 ||
            source != 2 ||
            std::vector<uint8_t>(bytes, bytes + count) !=
                std::vector<uint8_t>(expected.Bytes(), expected.Bytes() + expected.Length())) {
            ADD_FAILURE() << "frame " << whole << " is not message " << whole;
            break;
        }
        *used += 5 + frame.payload.size();
        ++whole;
    }
    EXPECT_FALSE(reader.broken());
    return whole;
}

} // namespace

// An instrument on TCP that stops reading: the server's frames fill the socket. A frame never
// goes out in part with more frames after it; once the socket stays full, the connection ends
// as broken, the node is removed, and what reached the instrument is whole frames, in order,
// and at most the start of one more.
TEST_F(LinkServer, FrameForAnInstrumentThatStopsReadingGoesWholeOrEndsTheConnection) {
    link_test::TcpPeer peer;
    ASSERT_FALSE(peer.address().empty());
    ASSERT_NO_FATAL_FAILURE(connect_tcp(peer, "deaf"));

    // 66 MB at most: far beyond what the loopback connection buffers.
    uint32_t taken = 0;
    HRESULT refused = S_OK;
    for (; taken < 1100 && refused == S_OK; ++taken)
        refused = raw().SendFIMessage(1, 2, numbered(taken));
    ASSERT_NE(refused, S_OK) << "the socket never filled";
    --taken; // the refused one

    ASSERT_TRUE(m_client->wait_event(kEventNodeRemoved, "<N>TS9</N>", 30000));
    EXPECT_NE(raw().SendFIMessage(1, 2, numbered(taken)), S_OK);
    std::vector<uint8_t> stream;
    ASSERT_TRUE(peer.read_to_end(&stream, 30000)) << "the connection stayed open";

    size_t used = 0;
    const uint32_t whole = numbered_frames(stream, 60000, &used);
    EXPECT_EQ(whole, taken); // every message sent whole, the refused one at most in part
    EXPECT_LT(stream.size() - used, 5 + 4 + static_cast<size_t>(numbered(0).Length()));
}

// An instrument that reads slowly but steadily (a few KB a second through a small buffer) holds
// a send far longer than 2000 ms, since the socket says it has room only once much of it is
// free: the layer sees the bytes taken and waits on. The connection stays, and every message
// reaches the instrument whole and in order.
TEST_F(LinkServer, SlowButSteadyInstrumentKeepsTheConnection) {
    link_test::TcpPeer peer;
    ASSERT_FALSE(peer.address().empty());
    peer.receive_buffer(4096);
    ASSERT_NO_FATAL_FAILURE(connect_tcp(peer, "slow"));

    constexpr size_t k_size = 2000;
    std::atomic<bool> slow{true};
    std::atomic<size_t> expected{SIZE_MAX};
    std::vector<uint8_t> stream;
    std::thread instrument([&] {
        // 512 bytes each 50 ms for 3 s (the peer's own pace), then everything at once.
        const auto fast_from = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < fast_from) {
            peer.read_some(stream, 512, 50);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        slow = false;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (stream.size() < expected && std::chrono::steady_clock::now() < give_up &&
               peer.read_some(stream, 1 << 20, 100) >= 0) {
        }
    });
    uint32_t sent = 0;
    HRESULT refused = S_OK;
    for (; slow && refused == S_OK; ++sent)
        refused = raw().SendFIMessage(1, 2, numbered(sent, k_size));
    EXPECT_EQ(refused, S_OK) << "message " << sent - 1 << " was refused";
    if (refused != S_OK)
        --sent;
    size_t bytes = 0;
    for (uint32_t n = 0; n < sent; ++n)
        bytes += 9 + static_cast<size_t>(numbered(n, k_size).Length());
    expected = bytes;
    instrument.join();
    size_t used = 0;
    EXPECT_EQ(numbered_frames(stream, k_size, &used), sent);
    EXPECT_EQ(used, stream.size());
    EXPECT_EQ(raw().SendFIMessage(1, 2, numbered(0, k_size)), S_OK) << "the connection ended";
}
