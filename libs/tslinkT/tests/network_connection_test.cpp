// The network connection against a scripted link server: the turn through the link-layer
// slots, the node wait per kind, the steps up to a connection and their failures, and the slot
// bookkeeping.

#include "libs/tslinkT/driver/link_callback.h"
#include "libs/tslinkT/driver/network_connection.h"
#include "libs/tslinkT/driver/thread_registry.h"
#include "libs/tslinkT/tests/link_test_kit.h"
#include "libs/tslinkT/tests/log_capture.h"

#include "platform/com/bstr.h"
#include "platform/core/utf.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

using tslink_test::LogCapture;
using tslink_test::run_elsewhere;

// Answers the connection's calls as a server would, raising the events through the callback.
class ScriptedServer final : public ILinkServer {
public:
    // Keeps a reference, so the callback must outlive the server.
    explicit ScriptedServer(LinkCallback& callback) : m_callback(callback) {}

    std::map<LONG, HRESULT> enable_result; // S_OK when missing
    std::map<LONG, std::string> nodes;     // kind: the node that appears on it
    // Appended to the parameter of event 2. Emptying it leaves a descriptor with node and kind but
    // no name.
    std::string descriptor_extra = "<NME>QRN-SIM 1</NME>";
    LONG registration_event = 6; // 6 registered, 8 already, 9 wrong serial

    // Returns a copy taken under the lock, because attempt() lets the connection call the server
    // from another thread.
    std::vector<std::string> calls() {
        std::lock_guard g(m_lock);
        return m_calls;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Constant counts: the fixture's unique_ptr owns the server, and no Release deletes it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE RegisterApplication(REFIID, IUnknown*, LONG) override { return S_OK; }
    // Like the other answers, event 17 is raised on the caller's thread before the call returns.
    HRESULT STDMETHODCALLTYPE EnumerateFIs() override {
        call("EnumerateFIs");
        event(17, "<N>" + m_open_node + "</N><LL>" + std::to_string(m_open_kind) + "</LL><FI>1</FI>");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnableLinkLayer(LONG kind) override {
        call("Enable " + std::to_string(kind));
        const auto r = enable_result.find(kind);
        // A kind without an entry in nodes raises no event 15, which makes the connection sit out
        // its node wait. With an entry the event comes whatever result is returned, so a failure
        // code and a node can be combined.
        if (nodes.count(kind))
            event(15, "<N>" + nodes[kind] + "</N><LL>" + std::to_string(kind) + "</LL>");
        return r == enable_result.end() ? S_OK : r->second;
    }
    HRESULT STDMETHODCALLTYPE DisableLinkLayer(LONG kind) override {
        call("Disable " + std::to_string(kind));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unused7() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RegisterFI(REFIID, IUnknown*, LONG fi, LONG) override {
        call("RegisterFI " + std::to_string(fi));
        // The code itself is the verdict on the registration, while the call returns S_OK even for
        // a refusal such as 9.
        event(registration_event, "<FI>" + std::to_string(fi) + "</FI>");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UnregisterFI(LONG fi, LONG) override {
        call("UnregisterFI " + std::to_string(fi));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumerateNetworks() override {
        call("EnumerateNetworks");
        // Describes the node that OpenNode stored, so the answer makes sense only after that call.
        event(2, "<N>" + m_open_node + "</N><LL>" + std::to_string(m_open_kind) + "</LL>" + descriptor_extra);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetActiveNetwork(LONG kind, BSTR node) override {
        call("SetActiveNetwork " + std::to_string(kind) + " " + text(node));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OpenNode(LONG kind, BSTR node) override {
        call("OpenNode " + std::to_string(kind) + " " + text(node));
        m_open_kind = kind;
        m_open_node = text(node);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unused13() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused14() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetFIInitialised(LONG fi, LONG) override {
        call("SetFIInitialised " + std::to_string(fi));
        event(22, "<FI>" + std::to_string(fi) + "</FI>");
        return S_OK;
    }
    // Succeeds without being recorded, so a use of it would not show in the call lists that the
    // tests compare.
    HRESULT STDMETHODCALLTYPE SendFIMessage(LONG, LONG, LONG, const BYTE*, BYTE, LONG) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetLinkLayerProperty(LONG, LONG, WORD*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Unused18() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused19() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetLinkLayerProperty(LONG, LONG, WORD*) override { return S_OK; }

private:
    static std::string text(BSTR b) {
        // A null BSTR becomes an empty string; otherwise the length comes from the BSTR itself,
        // not from a search for a terminator.
        return b ? olza::to_utf8(std::u16string_view(b, SysStringLen(b))) : "";
    }
    void call(const std::string& what) {
        // The lock is released on return, before the caller raises its event. Held any longer, it
        // would deadlock when the callback leads to another recorded call on the same thread.
        std::lock_guard g(m_lock);
        m_calls.push_back(what);
    }
    void event(LONG code, const std::string& parameter) {
        const std::u16string wide = olza::from_utf8(parameter);
        BSTR b = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
        // The string belongs to this function and is freed right after the call, so it is valid
        // only while OnLinkEvent runs.
        m_callback.OnLinkEvent(code, b);
        SysFreeString(b);
    }

    LinkCallback& m_callback;
    std::mutex m_lock;
    std::vector<std::string> m_calls;
    // Set by OpenNode and repeated in events 2 and 17; -1 with an empty node means that nothing
    // was opened yet.
    LONG m_open_kind = -1;
    std::string m_open_node;
};

// Wires a real NetworkConnection to the scripted server: the connection calls the server, and the
// server's events come back through the callback. Each test picks its slots with make().
class Connection : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        InitRegistry();
        ReleaseLinkLock();
        // Created before the server, which takes a reference to it.
        callback = std::make_unique<LinkCallback>();
        server = std::make_unique<ScriptedServer>(*callback);
    }
    void TearDown() override {
        // Closing needs the server and the callback alive, and the callback must drop its pointer
        // before the connection is destroyed. A test that has already reset the connection skips
        // this.
        if (connection) {
            connection->CloseAll();
            callback->SetConnection(nullptr);
        }
        connection.reset();
        // The server goes before the callback it refers to.
        server.reset();
        callback.reset();
        ShutdownRegistry();
        DeviceTest::TearDown();
    }
    void make(LONG k1, LONG k2, LONG k3) {
        // The assignment destroys an earlier connection while the callback still points to it, so
        // a test that makes several must first clear the callback's pointer and reset the
        // connection.
        connection = std::make_unique<NetworkConnection>(server.get(), k1, k2, k3, 4711);
        callback->SetConnection(connection.get());
    }
    // One attempt on another thread; how long it took on the clock.
    HRESULT attempt(uint64_t* took = nullptr) {
        // Written on the other thread and read here. Both times are taken right around the call,
        // so starting the thread does not count.
        std::atomic<uint64_t> start{0}, end{0};
        const HRESULT hr = tslink_test::run_while_waiting<HRESULT>(
            [&] {
                start = olza::clock_now_ms();
                const HRESULT r = connection->TryNextLinkLayer();
                end = olza::clock_now_ms();
                return r;
            },
            100);
        if (took)
            *took = end - start;
        return hr;
    }

    std::unique_ptr<LinkCallback> callback;
    std::unique_ptr<ScriptedServer> server;
    std::unique_ptr<NetworkConnection> connection;
};

// No node is set, so each filled slot runs into its full wait. The fourth step shows the turn
// coming back to the first slot after the empty third. The lower bounds are the kind's wait plus
// 100 ms: 1500 + 100 = 1600 for kind 7, 4000 + 100 = 4100 for kind 4.
TEST_F(Connection, TheSlotsAreTriedInTurnWithTheirNodeWaits) {
    make(kLinkUsbSlip, kLinkRadio, kLinkNone);
    const struct Step {
        const char* enabled; // nullptr: the empty slot fails at once
        uint64_t min_ms, max_ms;
    } steps[] = {
        {"Enable 7", 1600, 2600}, {"Enable 4", 4100, 5100}, {nullptr, 0, 0}, {"Enable 7", 1600, 2600}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.enabled ? s.enabled : "empty");
        // The server's list keeps growing over the steps, so each step looks only at what was
        // added after this size.
        const size_t calls = server->calls().size();
        uint64_t took = 0;
        EXPECT_EQ(attempt(&took), kNcFail);
        const auto now = server->calls();
        if (!s.enabled) {
            // An empty slot must not reach the server at all; its time is not checked.
            EXPECT_EQ(now.size(), calls);
            continue;
        }
        ASSERT_EQ(now.size(), calls + 2);
        EXPECT_EQ(now[calls], s.enabled);
        // Skips the seven characters of "Enable ", leaving the kind: "Enable 7" gives "7" and so
        // "Disable 7".
        EXPECT_EQ(now[calls + 1], std::string("Disable ") + (s.enabled + 7));
        // The node wait, then 100 ms before the next try. The clock moves in steps of 100 ms
        // while a thread waits, and on a busy machine other threads' waits move it on too: the
        // upper bounds keep well short of the other kind's wait.
        EXPECT_GE(took, s.min_ms);
        EXPECT_LT(took, s.max_ms);
    }
}

TEST_F(Connection, AConnectionFollowsTheDocumentedSteps) {
    make(kLinkLocal, kLinkNone, kLinkNone);
    server->nodes[kLinkLocal] = "TS9";
    server->enable_result[kLinkLocal] = E_LINK_LAYER_ALREADY_ENABLED; // counts as enabled
    LogCapture log;
    ASSERT_EQ(attempt(), S_OK);
    // The server's events fall between these calls: 15 during Enable, 2 during EnumerateNetworks,
    // 6 during RegisterFI, 22 during SetFIInitialised and 17 during EnumerateFIs. The list is
    // compared whole, so an additional recorded call, such as a Disable, fails the test too.
    const std::vector<std::string> expected = {
        "Enable 0",     "OpenNode 0 TS9",     "EnumerateNetworks", "SetActiveNetwork 0 TS9",
        "RegisterFI 2", "SetFIInitialised 2", "EnumerateFIs",
    };
    EXPECT_EQ(server->calls(), expected);
    EXPECT_EQ(connection->GetState(), NetworkConnection::Connected);
    EXPECT_EQ(connection->ActiveKind(), kLinkLocal);
    EXPECT_EQ(connection->ActiveNode(), "TS9");
    EXPECT_TRUE(log.has("KLP COM: Found instrument named 'QRN-SIM 1' on node 'TS9'"));
    EXPECT_TRUE(log.has("KLP COM: Connected"));
    // Only an idle connection tries again.
    EXPECT_EQ(connection->TryLinkLayer(kLinkLocal), kNcFail);
    connection->CloseActiveNetwork();
    // The scripted UnregisterFI raises no event, and the state read here is Closing, not yet
    // Closed.
    EXPECT_EQ(connection->GetState(), NetworkConnection::Closing);
    EXPECT_EQ(server->calls().back(), "UnregisterFI 2");
}

// The first case stops at event 2, whose parameter is just the node and the kind. The second has a
// name, gets past the descriptor and is refused by event 9.
TEST_F(Connection, FailedStepsDisableTheLayerAgain) {
    const struct Case {
        const char* name;
        std::string descriptor_extra;
        LONG registration_event;
        const char* logged;
    } cases[] = {
        {"descriptor without a name", "", 6, "KLP COM: Corrupt network descriptor detected"},
        {"wrong serial number", "<NME>x</NME>", 9, "KLP COM: Registration failed - Wrong serial number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(kLinkLocal, kLinkNone, kLinkNone);
        server->nodes[kLinkLocal] = "TS9";
        server->descriptor_extra = c.descriptor_extra;
        server->registration_event = c.registration_event;
        // A new capture per case, so a line logged in the previous case cannot satisfy this one.
        LogCapture log;
        EXPECT_EQ(attempt(), kNcFail);
        EXPECT_TRUE(log.has(c.logged));
        // The server and its list are shared by the cases, hence the check of the last call only.
        EXPECT_EQ(server->calls().back(), "Disable 0");
        EXPECT_EQ(connection->GetState(), NetworkConnection::Idle);
        // In this order, so the callback holds no dangling pointer and the next make() finds no
        // old connection to destroy.
        callback->SetConnection(nullptr);
        connection.reset();
    }
}

TEST_F(Connection, SlotsAreAddedAndRemoved) {
    make(kLinkUsbSlip, kLinkRadio, kLinkNone);
    EXPECT_EQ(connection->AddLinkLayer(kLinkRadio), S_OK); // held already
    EXPECT_EQ(connection->AddLinkLayer(kLinkLocal), S_OK);
    // The repeated radio kind took no second slot, which left the third one free for the local
    // kind.
    EXPECT_EQ(connection->Slots(), (std::array<LONG, 3>{kLinkUsbSlip, kLinkRadio, kLinkLocal}));
    EXPECT_EQ(connection->AddLinkLayer(kLinkTcpIp), kNcNoFreeSlot);
    EXPECT_EQ(connection->RemoveLinkLayer(kLinkRadio), S_OK);
    // Removal empties the slot in place; the kinds behind it do not move up.
    EXPECT_EQ(connection->Slots(), (std::array<LONG, 3>{kLinkUsbSlip, kLinkNone, kLinkLocal}));
    EXPECT_EQ(connection->ResetActiveNetwork(), kNcActiveNotInSlot); // nothing is active
    connection->SetIdle();
    EXPECT_EQ(connection->GetState(), NetworkConnection::Idle);
    connection->CloseAll();
    EXPECT_EQ(connection->GetState(), NetworkConnection::Closed);
}

// Kind 6 stands for a number without an entry: it gets the name "LL Unknown" and a wait of 3000.
// The waits of kinds 7 and 4 are the ones behind the time bounds of the turn test above.
TEST(LinkLayerTable, NamesAndNodeWaits) {
    const struct Case {
        LONG kind;
        const char* name;
        DWORD wait;
    } cases[] = {{-1, "LL None", 3000},    {0, "LL Local", 3000},        {1, "LL USB Dev", 3000},
                 {2, "LL USB Host", 1000}, {3, "LL BT", 3000},           {4, "LL Radio", 4000},
                 {5, "LL RS232", 1000},    {7, "LL USB Dev SLIP", 1500}, {9, "LL TCPIP", 3000},
                 {6, "LL Unknown", 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(LinkLayerName(c.kind), c.name);
        EXPECT_EQ(LinkLayerNodeWait(c.kind), c.wait);
    }
}

} // namespace
