// The link server's callbacks: which link events set which events of the connection and of the
// interfaces 242, 78, 80 and 201, the texts they store, the log lines, and the sinks.

#include "libs/tslinkT/driver/link_callback.h"
#include "libs/tslinkT/driver/network_connection.h"
#include "libs/tslinkT/driver/thread_registry.h"
#include "libs/tslinkT/tests/log_capture.h"

#include "platform/com/bstr.h"
#include "platform/kernel/sync.h"
#include "platform/testkit/device_test.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

using tslink_test::LogCapture;

// Hands link events to a LinkCallback as the link server would and checks which Windows events
// become set, which texts the connection keeps and what is logged. An event carries a code and a
// tagged text whose FI numbers name the interfaces concerned; number 2 leads to the connection's
// events, others to the callback's own. The helper here waits with a timeout of zero, so it never
// blocks, but it takes the signal of an auto-reset event: a second check of such an event asks
// whether it was set again. The last tests drive the message sinks, which hand data to a
// registered target.
bool set(HANDLE h) {
    return WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
}

// Gives each test a new callback and connection on top of an initialised registry. The two are not
// joined here: a test that needs the connection calls SetConnection itself, and the others show
// what works without one.
class Callbacks : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        InitRegistry();
        ReleaseLinkLock();
        callback = std::make_unique<LinkCallback>();
        // The connection never calls its server here.
        connection = std::make_unique<NetworkConnection>(nullptr, kLinkLocal, kLinkNone, kLinkNone, 7);
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp, so the connection and the callback go while
        // the registry and the device still exist.
        connection.reset();
        callback.reset();
        ShutdownRegistry();
        DeviceTest::TearDown();
    }
    void event(LONG code, const std::u16string& text) {
        BSTR b = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        EXPECT_EQ(callback->OnLinkEvent(code, b), S_OK);
        // The string is freed as soon as the call returns, so the callback must have copied
        // whatever is read later.
        SysFreeString(b);
    }
    std::unique_ptr<LinkCallback> callback;
    std::unique_ptr<NetworkConnection> connection;
};

TEST_F(Callbacks, LocalRegistrationsSetTheEventsOfEveryInterfaceNamed) {
    callback->SetConnection(connection.get());
    // One text can name several interfaces, and each gets its event: 2 sets the connection's, 80
    // the callback's, while 201 is not named and stays unset.
    event(6, u"<FI>2</FI><FI>80</FI>");
    EXPECT_TRUE(set(connection->EventOf(NetworkConnection::RegistrationSucceeded)));
    EXPECT_TRUE(set(callback->Event(80, LinkCallback::Registered)));
    EXPECT_FALSE(set(callback->Event(201, LinkCallback::Registered)));
    event(8, u"<FI>201</FI>");
    // Code 8 sets this event only when interface 2 is named; for 201 it counts as registered.
    EXPECT_FALSE(set(connection->EventOf(NetworkConnection::AlreadyRegistered)));
    EXPECT_TRUE(set(callback->Event(201, LinkCallback::Registered)));
    event(22, u"<FI>2</FI><FI>242</FI>");
    EXPECT_TRUE(set(connection->EventOf(NetworkConnection::DriverInitialised)));
    EXPECT_TRUE(set(callback->Event(242, LinkCallback::Initialised)));
    event(10, u"<FI>78</FI>");
    EXPECT_TRUE(set(callback->Event(78, LinkCallback::Unregistered)));
    // A wrong serial number matters only for the driver interface.
    event(9, u"<FI>80</FI>");
    EXPECT_FALSE(set(connection->EventOf(NetworkConnection::WrongSerialNumber)));
    // The check after code 6 already took that signal, so a set event here could only come from
    // code 9.
    EXPECT_FALSE(set(callback->Event(80, LinkCallback::Registered)));
    event(9, u"<FI>2</FI>");
    EXPECT_TRUE(set(connection->EventOf(NetworkConnection::WrongSerialNumber)));
}

TEST_F(Callbacks, NodeAndNetworkTextsAreStoredBeforeTheirEvents) {
    callback->SetConnection(connection.get());
    // Codes 2 and 5 share one text and one signal; each of the others has its own pair.
    const struct Case {
        LONG code;
        NetworkConnection::Text text;
        NetworkConnection::Signal signal;
    } cases[] = {
        {2, NetworkConnection::NetworkText, NetworkConnection::NetworksEnumerated},
        {5, NetworkConnection::NetworkText, NetworkConnection::NetworksEnumerated},
        {15, NetworkConnection::NodeFoundText, NetworkConnection::NodeFound},
        {16, NetworkConnection::NodeRemovedText, NetworkConnection::NodeRemoved},
        {18, NetworkConnection::NodeRestoredText, NetworkConnection::NodeRestoredSignal},
        {19, NetworkConnection::NodeUnavailableText, NetworkConnection::NodeUnavailableSignal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The last digit of the code goes into the name, so a text left over from the case before
        // cannot pass: code 2 stores TS2 and code 5 then has to replace it with TS5 in the same
        // place.
        const std::u16string text = u"<N>TS" + std::u16string(1, static_cast<char16_t>(u'0' + c.code % 10)) +
                                    u"</N><LL>0</LL><NME>\u30c6</NME>";
        event(c.code, text);
        // "<N>TS5</N>" is exactly 10 characters, so the comparison covers the whole first tag.
        EXPECT_EQ(connection->GetText(c.text).substr(0, 10), "<N>TS" + std::to_string(c.code % 10) + "</N>");
        EXPECT_NE(connection->GetText(c.text).find("<NME>\xE3\x83\x86</NME>"), std::string::npos); // UTF-8
        // The connection's watcher takes the removed, unavailable and restored events itself.
        const bool watched = c.code == 16 || c.code == 18 || c.code == 19;
        // For the watched codes the event is not tested at all: the watcher may have taken the
        // signal already, and a wait here could take it away from the watcher.
        EXPECT_TRUE(watched || set(connection->EventOf(c.signal)));
    }
}

TEST_F(Callbacks, TheCameraInitialisedEventIsSetWithOrWithoutAConnection) {
    // Interface 200 is the camera. Its event belongs to the callback, so it is set although no
    // connection was given yet.
    event(17, u"<N>TS1</N><LL>0</LL><FI>200</FI>");
    EXPECT_TRUE(set(callback->CameraInitialisedEvent()));
    callback->SetConnection(connection.get());
    event(17, u"<N>TS1</N><LL>0</LL><FI>1</FI>");
    EXPECT_TRUE(set(connection->EventOf(NetworkConnection::InstrumentInterfaceInitialised)));
    EXPECT_FALSE(set(connection->EventOf(NetworkConnection::CameraInterfaceInitialised)));
    // The signal of the first event was taken by the check above, so this shows that interface 1
    // does not set the camera's event.
    EXPECT_FALSE(set(callback->CameraInitialisedEvent()));
}

TEST_F(Callbacks, LogLines) {
    // Must exist before the events are sent, since it has to catch their lines. No connection is
    // set, so logging cannot depend on one.
    LogCapture log;
    event(20, u"twenty");
    event(21, u"twenty-one");
    event(3, u"rod");
    event(11, u"<FI>2</FI>");
    // One string serves all three calls and is freed here afterwards; the callback does not take
    // ownership of it.
    BSTR info = SysAllocString(u"x");
    for (LONG code : {0, 4, 5})
        callback->OnComponentError(code, info);
    SysFreeString(info);
    EXPECT_TRUE(log.has("KLP COM: An unrecognised notification event was delivered. Param: twenty"));
    EXPECT_TRUE(log.has("KLP COM: An unrecognised notification event was delivered. Param: twenty-one"));
    EXPECT_TRUE(log.has("KLP COM: Network KLP Rod Master found. Param: rod"));
    EXPECT_TRUE(log.has("KLP COM: Local FI Unregistration FAILED - wrong serial number. Param: <FI>2</FI>"));
    EXPECT_TRUE(log.has("Internal Component Error: LINK_E_INTERNAL_QUEUE Info:x"));
    EXPECT_TRUE(log.has("Internal Component Error: NETWORK_ROUTING_ERROR Info:x"));
    EXPECT_TRUE(log.has("Unrecognised Internal Component Error.  Info:x"));
}

TEST_F(Callbacks, InterfacesAndReferenceCounts) {
    void* p = nullptr;
    EXPECT_EQ(callback->QueryInterface(IID_ILinkAppCallback, &p), S_OK);
    EXPECT_EQ(p, static_cast<ILinkAppCallback*>(callback.get()));
    EXPECT_EQ(callback->QueryInterface(IID_ILinkMessageSink, &p), E_NOINTERFACE);
    // A refused QueryInterface must also clear the pointer, which still holds the callback from
    // the call before.
    EXPECT_EQ(p, nullptr);
    // Both answer a constant 1: the unique_ptr owns the callback, so a Release from a COM client
    // must not delete it.
    EXPECT_EQ(callback->AddRef(), 1u);
    EXPECT_EQ(callback->Release(), 1u);
    for (IUnknown* sink : {InstrumentSink(), CameraSink(), SerialSink()}) {
        EXPECT_EQ(sink->QueryInterface(IID_ILinkMessageSink, &p), S_OK);
        // The sinks are not counted either, and the same object can be fetched again after this
        // Release.
        EXPECT_EQ(sink->Release(), 1u);
    }
}

TEST_F(Callbacks, SinksPassOnlyTheirOwnInterfacesMessages) {
    struct Target : LinkDataTarget {
        void OnLinkData(const uint8_t*, size_t length) override { lengths.push_back(length); }
        std::vector<size_t> lengths;
    } camera, serial;
    SetCameraSinkTarget(&camera);
    SetSerialSinkTarget(&serial);
    const BYTE bytes[] = {0x65, 0xC0, 1, 2};
    auto* camera_sink = static_cast<ILinkMessageSink*>(CameraSink());
    auto* serial_sink = static_cast<ILinkMessageSink*>(SerialSink());
    // The camera sink gets 4 bytes and the serial sink 3, so a message delivered to the wrong
    // target would show in the recorded lengths.
    camera_sink->OnFIMessage(4, bytes, 200);
    camera_sink->OnFIMessage(4, bytes, 79);
    serial_sink->OnFIMessage(3, bytes, 79);
    serial_sink->OnFIMessage(3, bytes, 0);
    static_cast<ILinkMessageSink*>(InstrumentSink())->OnFIMessage(4, bytes, 0); // ignored
    // The targets are local to this test and must be unregistered before they go out of scope. The
    // message sent after this is dropped, which is why the camera's list still has one entry.
    SetCameraSinkTarget(nullptr);
    SetSerialSinkTarget(nullptr);
    camera_sink->OnFIMessage(4, bytes, 200);
    EXPECT_EQ(camera.lengths, std::vector<size_t>{4});
    EXPECT_EQ(serial.lengths, std::vector<size_t>{3});
}

// A frame being handed to the camera while the window thread closes the camera: the handing
// over sends to that thread, which must serve it while it waits for the call to end.
TEST_F(Callbacks, ClearingATargetWaitsForACallUnderWayAndServesWhatItSends) {
    // Static because a window procedure is a plain function pointer, so the lambda cannot capture
    // anything.
    static std::atomic<int> served{0};
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_USER)
            return ++served;
        return DefWindowProc(h, m, w, l);
    };
    wc.lpszClassName = u"SinkTestWindow";
    RegisterClass(&wc);
    const HWND window =
        CreateWindowEx(0, u"SinkTestWindow", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // Checked before the thread starts: a failed assertion returns from the test, and destroying a
    // thread that was not joined would end the process.
    ASSERT_NE(window, nullptr);

    // The flags are atomic because the server thread writes them while the test's thread reads
    // them. Setting left only after SendMessage shows whether the call ran to its end.
    struct Target : LinkDataTarget {
        explicit Target(HWND w) : window(w) {}
        void OnLinkData(const uint8_t*, size_t) override {
            entered = true;
            // Blocks the server thread until the thread that owns the window, the test's own, has
            // run the window procedure.
            answer = SendMessage(window, WM_USER, 0, 0);
            left = true;
        }
        HWND window;
        std::atomic<bool> entered{false}, left{false};
        std::atomic<LRESULT> answer{0};
    } target(window);
    SetCameraSinkTarget(&target);
    std::thread server([] {
        const BYTE bytes[] = {0x65, 0xC0, 1, 2};
        static_cast<ILinkMessageSink*>(CameraSink())->OnFIMessage(4, bytes, 200);
    });
    // Waits until the call is really under way. Yielding serves no messages, so the SendMessage
    // stays unanswered until the target is cleared below.
    while (!target.entered)
        std::this_thread::yield();
    SetCameraSinkTarget(nullptr); // must neither deadlock nor return while the call runs
    EXPECT_TRUE(target.left);
    // The first WM_USER raises served from 0 to 1, and that return value comes back through
    // SendMessage: the message was served inside SetCameraSinkTarget.
    EXPECT_EQ(target.answer, 1);
    // Joined before the window is destroyed and before target, which the thread has used, goes out
    // of scope.
    server.join();
    DestroyWindow(window);
}

} // namespace
