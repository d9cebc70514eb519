// The camera function interface against a scripted link server: the command bodies, the
// firmware version and the stream-rate command it chooses, the sticky result, replies that are
// too short or carry a sub-kind, and the camera transfer's snapshot request and block handling.

#include "libs/tslinkT/driver/camera_object.h"
#include "libs/tslinkT/driver/link_server.h"
#include "libs/tslinkT/tests/link_test_kit.h"
#include "protocols/tswire/testing/test_bytes.h"

#include "protocols/tswire/link_status.h"

#include "platform/com/bstr.h"
#include "platform/com/com_api.h"
#include "platform/core/utf.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using tslink_test::hex;
using tslink_test::run_elsewhere;

// Runs the driver's camera code against a link server double living in the same process. SetUp()
// registers a factory under CLSID_LinkServer, so the driver's own start-up calls obtain the
// CameraServer. A message the driver sends is recorded, a request is also passed to the test's
// `reply` function, and the double's thread delivers the queued answer to CameraSink(). Tests
// clear the record, issue a command and compare the recorded bytes with a hex string. Tests about
// incoming blocks skip the queue and call the sink directly. Record and queue are shared between
// threads under one lock.
struct Sent {
    LONG destination;
    std::vector<uint8_t> bytes;
};

// Answers camera requests with whatever `reply` makes of them, from a thread of its own.
class CameraServer final : public ILinkServer {
public:
    CameraServer() : m_thread([this] { run(); }) {}
    // The stop flag is set under the lock so that run() cannot miss it between testing its
    // condition and going to sleep. The join has to finish before the members are destroyed,
    // because the thread still uses them; replies already queued are delivered first.
    ~CameraServer() {
        {
            std::lock_guard g(m_lock);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    // Called from SendFIMessage() with m_lock held, so it must not call sent() or clear(), which
    // take the same non-recursive lock. An empty vector means that no answer is queued. Replace it
    // only between commands, as the assignment takes no lock.
    std::function<std::vector<uint8_t>(const std::vector<uint8_t>&)> reply;

    // Returns a copy, so the caller can examine it without the lock while further messages are
    // recorded.
    std::vector<Sent> sent() {
        std::lock_guard g(m_lock);
        return m_sent;
    }
    void clear() {
        std::lock_guard g(m_lock);
        m_sent.clear();
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_ILinkServer) {
            *ppv = static_cast<ILinkServer*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Reference counts are constant because the fixture's unique_ptr owns the object; a Release()
    // by the driver destroys nothing.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE RegisterApplication(REFIID, IUnknown*, LONG) override { return S_OK; }
    // Announces one instrument interface, number 200, from inside the call, on the caller's
    // thread. The same number is the destination that SendFIMessage() answers for and the source
    // that run() gives for its replies.
    HRESULT STDMETHODCALLTYPE EnumerateFIs() override {
        event(17, u"<N>TS1</N><LL>0</LL><FI>200</FI>");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnableLinkLayer(LONG) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DisableLinkLayer(LONG) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Unused7() override { return E_NOTIMPL; }
    // Confirms at once with event 6 carrying the number it was given, so 200 yields
    // "<FI>200</FI>". UnregisterFI() and SetFIInitialised() follow the same pattern with events 10
    // and 22.
    HRESULT STDMETHODCALLTYPE RegisterFI(REFIID, IUnknown*, LONG fi, LONG) override {
        event(6, u"<FI>" + olza::from_utf8(std::to_string(fi)) + u"</FI>");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UnregisterFI(LONG fi, LONG) override {
        event(10, u"<FI>" + olza::from_utf8(std::to_string(fi)) + u"</FI>");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumerateNetworks() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveNetwork(LONG, BSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OpenNode(LONG, BSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Unused13() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused14() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetFIInitialised(LONG fi, LONG) override {
        event(22, u"<FI>" + olza::from_utf8(std::to_string(fi)) + u"</FI>");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SendFIMessage(LONG destination, LONG, LONG length, const BYTE* bytes, BYTE,
                                            LONG) override {
        std::vector<uint8_t> m(bytes, bytes + length);
        std::lock_guard g(m_lock);
        m_sent.push_back({destination, m});
        // The top two bits of the second byte hold the message class. A request such as 79 40 has
        // 0x40 >> 6 = 1 and gets a reply; a notification such as 67 C0 has class 3 and is only
        // recorded. The reply is queued here, not delivered, so the sink is not entered from
        // within the send.
        if (destination == 200 && (m[1] >> 6) == 1 && reply) {
            std::vector<uint8_t> r = reply(m);
            if (!r.empty())
                m_out.push_back(std::move(r));
        }
        m_changed.notify_all();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetLinkLayerProperty(LONG, LONG, WORD*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Unused18() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused19() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetLinkLayerProperty(LONG, LONG, WORD*) override { return S_OK; }

private:
    // The string is freed as soon as the callback returns, so its pointer is valid only during the
    // call.
    static void event(LONG code, const std::u16string& text) {
        BSTR b = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        ImApplicationCallback()->OnLinkEvent(code, b);
        SysFreeString(b);
    }
    void run() {
        std::unique_lock lock(m_lock);
        for (;;) {
            m_changed.wait(lock, [&] { return m_stop || !m_out.empty(); });
            // The wait ends on a stop or on a queued reply, so an empty queue here means stop.
            // With replies still queued the loop goes on until they are delivered.
            if (m_out.empty())
                return;
            std::vector<uint8_t> m = std::move(m_out.front());
            m_out.pop_front();
            // Delivery runs without the lock: if the sink sends a message in turn, SendFIMessage()
            // takes m_lock on this same thread and would deadlock. The reply has already been
            // moved out of the queue, which may therefore change meanwhile.
            lock.unlock();
            static_cast<ILinkMessageSink*>(CameraSink())
                ->OnFIMessage(static_cast<LONG>(m.size()), m.data(), 200);
            lock.lock();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Sent> m_sent;
    std::deque<std::vector<uint8_t>> m_out;
    bool m_stop = false;
    // Declared last because members are constructed in order of declaration: the lock, queue and
    // stop flag must exist before run() starts using them.
    std::thread m_thread;
};

class Factory final : public IClassFactory {
public:
    explicit Factory(CameraServer& s) : m_server(s) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // Hands out the one shared server instead of a new object, and lets its QueryInterface()
    // refuse unsupported interfaces.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID riid, void** ppv) override {
        return m_server.QueryInterface(riid, ppv);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    CameraServer& m_server;
};

// A reply with status 0 to a request: its id, class 2, sub-kind 0, then the fields.
std::vector<uint8_t> answer(const std::vector<uint8_t>& request, std::vector<uint8_t> fields = {}) {
    std::vector<uint8_t> r;
    r.reserve(3 + fields.size());
    r.push_back(request[0]);
    // Keeps the low three bits, which are the top of the message id, and replaces the class by 2.
    // A request starting 79 40 is thus answered with 79 80 00.
    r.push_back(static_cast<uint8_t>((request[1] & 0x07) | 0x80));
    r.push_back(0);
    for (uint8_t b : fields) // a plain loop: GCC's -O3 misreads an insert after the list here
        r.push_back(b);
    return r;
}

// The id has 11 bits: the first byte and, above it, the low three bits of the second. 79 40 gives
// 0x79 = 121; the class bits are masked off.
int id_of(const std::vector<uint8_t>& m) {
    return m[0] | ((m[1] & 0x07) << 8);
}

class CameraTest : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        Padstate_AppInitialize();
        DeviceTest::SetUp();
        // The server comes first because the factory keeps a reference to it, and the class must
        // be registered before ImCreateLinkServer() looks for it.
        server = std::make_unique<CameraServer>();
        factory = std::make_unique<Factory>(*server);
        ASSERT_EQ(olza::com_register_class(CLSID_LinkServer, factory.get()), S_OK);
        TsModuleStart();
        ImCreateLinkServer();
        ASSERT_EQ(ImServerPresent(), 1);
        version = {50, 1};
        // Reads `version` when a request arrives, so a test can change the firmware version
        // without installing a new reply. The two version bytes follow five leading field bytes.
        server->reply = [this](const std::vector<uint8_t>& m) {
            if (id_of(m) == 99 && m[2] == 99)
                return answer(m, {0, 0, 0, 0, 0, version[0], version[1], 0, 0});
            return answer(m);
        };
    }
    // The driver is stopped while its server still exists, and the class is unregistered before
    // the factory behind it is destroyed. Resetting the server joins its thread ahead of the base
    // class's clean-up.
    void TearDown() override {
        TsModuleStop();
        olza::com_unregister_class(CLSID_LinkServer);
        factory.reset();
        server.reset();
        DeviceTest::TearDown();
    }
    // The requests sent to the camera since the last clear, without their replies.
    std::vector<std::vector<uint8_t>> requests() {
        std::vector<std::vector<uint8_t>> out;
        for (const Sent& s : server->sent())
            if (s.destination == 200)
                out.push_back(s.bytes);
        return out;
    }

    std::unique_ptr<CameraServer> server;
    std::unique_ptr<Factory> factory;
    std::vector<uint8_t> version;
};

TEST_F(CameraTest, TheStreamRateCommandFollowsTheFirmwareVersion) {
    // `high` counts hundreds, it is not the upper byte of a word: {50, 1} is 1 * 100 + 50 = 150,
    // where a 16-bit reading would give 306.
    const struct Case {
        uint8_t low, high;
        int version;
        const char* bytes;
    } cases[] = {
        {50, 1, 150, "79 40 01 10 D0 07 D0 07"},    // above 142: 121 with rate and period
        {42, 1, 142, "73 40 01 01 10 00 00 D0 07"}, // 142 is not above 142: 115 as asked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        version = {c.low, c.high};
        CameraInterface camera(GetCameraTransfer()->Receiver());
        EXPECT_EQ(camera.FirmwareVersion(), c.version);
        EXPECT_EQ(camera.FirmwareVersion(), c.version); // read once
        // Drops the version query from the record, so that the stream-rate command is the only
        // request counted below.
        server->clear();
        // 16 is sent as 10 and 2000 (0x07D0) low byte first as D0 07. Command 121 carries 16 and
        // then 2000 twice; command 115 carries 1, 16, the word 0 and 2000.
        ASSERT_TRUE(camera.SetStreamRate115(1, 1, 16, 0, 2000));
        ASSERT_EQ(requests().size(), 1u);
        EXPECT_EQ(requests()[0], hex(c.bytes));
        // The sink is global, so its target is cleared while the local camera is still alive and
        // does not carry over into the next case.
        SetCameraSinkTarget(nullptr);
    }
}

TEST_F(CameraTest, CommandBodies) {
    CameraInterface camera(GetCameraTransfer()->Receiver());
    // Words travel low byte first: 384 becomes 80 01. In SetArea() the -20 moves from second
    // argument to last byte, as the signed byte EC (256 - 20 = 236). The stream-rate case expects
    // plain command 115 and no version query before it; this test does not ask for the firmware
    // version.
    const struct Case {
        std::function<bool()> command;
        const char* bytes;
    } cases[] = {
        {[&] { return camera.RequestImage(2, 1, 256, 192, 512, 384, 60, 0); },
         "65 40 01 01 02 00 01 C0 00 00 02 80 01 02 3C 00"},
        {[&] { return camera.SetArea(1, -20, 10, 20, 64, 48); }, "6B 40 01 01 0A 00 14 00 40 00 30 00 EC"},
        {[&] { return camera.SetLevel108(25); }, "6C 40 01 19"},
        {[&] { return camera.SetLevel120(3); }, "78 40 01 03"},
        {[&] { return camera.SetMode105(1); }, "69 40 01 01 01 01 01 00"},
        {[&] { return camera.SetOption116(1); }, "74 40 01"},
        {[&] { return camera.SetStreamRate115(1, 2, 150, 250, 1000); }, "73 40 01 02 96 FA 00 E8 03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        server->clear();
        ASSERT_TRUE(c.command());
        ASSERT_EQ(requests().size(), 1u);
        EXPECT_EQ(requests()[0], hex(c.bytes));
    }
    server->clear();
    // Two different bytes in the block number make a swapped byte order visible.
    ASSERT_TRUE(camera.AckBlock(0x0102));
    EXPECT_EQ(requests()[0], hex("67 C0 02 01")); // a notification, no reply awaited
    SetCameraSinkTarget(nullptr);
}

TEST_F(CameraTest, AShortQueryReplyIsRefusedAndTheResultSticks) {
    CameraInterface camera(GetCameraTransfer()->Receiver());
    // The calibration needs 128 bytes after the status, a byte and two words; one fewer comes.
    server->reply = [](const std::vector<uint8_t>& m) { return answer(m, std::vector<uint8_t>(5 + 127, 0)); };
    uint8_t block[128];
    EXPECT_FALSE(camera.Query(100, block, 128));
    EXPECT_EQ(camera.StickyResult(), kImInvalidParameter);
    server->clear();
    EXPECT_FALSE(camera.SetOption116(1)); // nothing is sent while the result sticks
    EXPECT_TRUE(requests().empty());
    // Without this the next query would be refused before sending, like SetOption116() above.
    camera.ClearSticky();
    server->reply = [](const std::vector<uint8_t>& m) { return answer(m, std::vector<uint8_t>(5 + 128, 7)); };
    EXPECT_TRUE(camera.Query(100, block, 128));
    // The last byte shows that the whole block was copied when the reply has exactly the needed 5
    // + 128 field bytes.
    EXPECT_EQ(block[127], 7);
    SetCameraSinkTarget(nullptr);
}

TEST_F(CameraTest, AReplyWithASubKindIsDroppedAndTheCommandTimesOut) {
    CameraInterface camera(GetCameraTransfer()->Receiver());
    server->reply = [](const std::vector<uint8_t>& m) {
        std::vector<uint8_t> r = answer(m);
        r[1] |= 0x08; // sub-kind 1
        return r;
    };
    // Runs on another thread because, with its reply dropped, the command blocks until it times
    // out.
    EXPECT_FALSE(run_elsewhere<bool>([&] { return camera.SetOption116(1); }, 100));
    EXPECT_EQ(camera.StickyResult(), kImTimedOut);
    SetCameraSinkTarget(nullptr);
}

TEST_F(CameraTest, ASnapshotAsksForTheCentreOfTheSensorPicture) {
    CameraTransfer* transfer = GetCameraTransfer();
    ASSERT_EQ(RegisterCameraInterface(transfer->Interface()), 1);
    EXPECT_EQ(CameraFirmwareLevel(), 150);
    // Removes what registration sent, so the two requests counted below belong to the snapshot
    // alone.
    server->clear();
    // The window is centred: (1024 - 512) / 2 = 256 and (768 - 384) / 2 = 192. Firmware 150 is
    // above 142, so the stream rate goes out as command 121.
    ASSERT_EQ(transfer->RequestSnapshot(3, 1, 2, 0), kImSuccess);
    const auto sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    // Level 2 (1024 x 768), x 256, y 192, 512 x 384, quality 60; then the still's stream rate.
    EXPECT_EQ(sent[0], hex("65 40 01 01 02 00 01 C0 00 00 02 80 01 02 3C 00"));
    EXPECT_EQ(sent[1], hex("79 40 01 10 D0 07 D0 07"));
}

// Block 0 of a still (notification 102) in blocks of 100 bytes: the image header with the JPEG
// length given as its low byte, then filler.
std::vector<uint8_t> first_block(const char* jpeg_length) {
    // Id 102 as a notification, then block number 0 and payload length 100 (0x64), both as words
    // with the low byte first.
    std::vector<uint8_t> block = hex("66 C0 00 00 64 00");
    const std::vector<uint8_t> header =
        hex(std::string("00 00 18 00 01 00 00 00 00 00 00 00 C0 00 00 01 03 00 00 00 ") + jpeg_length +
            " 00 00 00");
    block.insert(block.end(), header.begin(), header.end());
    // Six bytes of prefix and 100 of payload. The image header takes 24 of the payload, which
    // leaves 76 bytes of JPEG filler in this block.
    block.resize(6 + 100, 0xAA);
    return block;
}

TEST_F(CameraTest, ABlockBeyondTheImageStopsTheCameraWithoutWaiting) {
    CameraTransfer* transfer = GetCameraTransfer();
    ASSERT_EQ(RegisterCameraInterface(transfer->Interface()), 1);
    server->clear();
    // Block 0 of a 24 + 200 byte image in blocks of 100: three blocks expected.
    std::vector<uint8_t> block0 = first_block("C8");
    auto* sink = static_cast<ILinkMessageSink*>(CameraSink());
    sink->OnFIMessage(static_cast<LONG>(block0.size()), block0.data(), 200);
    EXPECT_EQ(transfer->Receiver().ExpectedBlockCount(), 3);
    // Block number 3 with four bytes of data. 224 bytes in blocks of 100 make three blocks, so the
    // valid numbers are 0 to 2.
    std::vector<uint8_t> rogue = hex("66 C0 03 00 04 00 01 02 03 04");
    // On the server's thread a wait for the stop's reply could never end: none is awaited.
    sink->OnFIMessage(static_cast<LONG>(rogue.size()), rogue.data(), 200);
    const auto sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], hex("67 C0 00 00")); // block 0 acknowledged
    EXPECT_EQ(sent[1], hex("74 40 01"));    // stop, not acknowledged
}

// A still whose stream-rate command failed still arrives: the blocks the camera sends are
// acknowledged whatever the result of the last command, or the camera would send them again
// and the picture would never complete.
TEST_F(CameraTest, BlocksOfAStillAreAcknowledgedAfterAFailedCommand) {
    CameraTransfer* transfer = GetCameraTransfer();
    ASSERT_EQ(RegisterCameraInterface(transfer->Interface()), 1);
    server->reply = [](const std::vector<uint8_t>& m) {
        std::vector<uint8_t> r = answer(m);
        if (id_of(m) == 121)
            r[2] = 'W'; // the stream rate is refused
        return r;
    };
    transfer->ResetBlockTransfer();
    EXPECT_EQ(transfer->RequestSnapshot(3, 1, 2, 0), 0x20000017);
    // Empties only the record of messages. The failed result is not cleared with ClearSticky(), so
    // the acknowledgements below have to go out in spite of it.
    server->clear();
    // A 24 + 176 byte image in blocks of 100: blocks 0 and 1.
    std::vector<uint8_t> block0 = first_block("B0");
    std::vector<uint8_t> block1 = hex("66 C0 01 00 64 00");
    block1.resize(6 + 100, 0xBB);
    auto* sink = static_cast<ILinkMessageSink*>(CameraSink());
    sink->OnFIMessage(static_cast<LONG>(block0.size()), block0.data(), 200);
    sink->OnFIMessage(static_cast<LONG>(block1.size()), block1.data(), 200);
    const auto sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], hex("67 C0 00 00"));
    EXPECT_EQ(sent[1], hex("67 C0 01 00"));
    // The still includes its 24-byte header: 24 + 76 bytes from block 0 and 100 from block 1.
    EXPECT_EQ(transfer->Receiver().TakeStill().size(), 200u) << "the picture is complete";
}

} // namespace
