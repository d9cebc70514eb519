// The network connection's watch over the instrument's node: a node that goes away (the
// simulator process ends) raises the link-lost notice and ends a waiting request; a node that
// becomes unavailable and is restored goes through the suspended notice and a re-registration;
// notices about other nodes change nothing.

#include "libs/tslinkT/driver/link_callback.h"
#include "libs/tslinkT/driver/network_connection.h"
#include "libs/tslinkT/driver/request_transaction.h"
#include "libs/tslinkT/driver/ts_link.h"
#include "libs/tslinkT/tests/connected_link_test.h"
#include "libs/tslinkT/tests/link_test_kit.h"
#include "libs/tslinkT/tests/log_capture.h"

#include "protocols/tswire/link_status.h"

#include "outside/linkhost/settings.h"
#include "outside/linkhost/tests/sim_process.h"

#include "platform/com/bstr.h"
#include "platform/core/utf.h"
#include "platform/files/registry.h"

#include <atomic>
#include <thread>

namespace {

using tslink_test::LogCapture;
using tslink_test::pump_until;
using tslink_test::run_elsewhere;
using tslink_test::StatusBar;

void raise_event(LONG code, const std::u16string& text) {
    BSTR b = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    ImApplicationCallback()->OnLinkEvent(code, b);
    SysFreeString(b);
}

using Notices = tslink_test::ConnectedLinkTest;

TEST_F(Notices, AnUnavailableNodeSuspendsTheLinkUntilItIsRestoredAndRegisteredAgain) {
    StatusBar bar;
    connect();
    LogCapture log;
    NetworkConnection* c = ImConnection();
    ASSERT_NE(c, nullptr);
    // Another node, or the same node on another link layer: nothing happens.
    raise_event(19, u"<N>TS7654321</N><LL>0</LL>");
    raise_event(19, u"<N>TS1234567</N><LL>9</LL>");
    raise_event(16, u"<N>TS7654321</N><LL>0</LL>");
    raise_event(18, u"<N>TS1234567</N><LL>0</LL>"); // restored while connected: nothing either
    // The watcher takes the lowest signal first, so once the restored notice is handled the
    // others are too: none can be left over to meet the notices below.
    const char* const restored = "KLP COM: A previously temporarily unavailable node, has just been restored";
    ASSERT_TRUE(pump_until([&] { return log.has(restored); }));
    EXPECT_EQ(c->GetState(), NetworkConnection::Connected);
    EXPECT_EQ(bar.count(kReportSuspended), 0u);

    // The status bar asks for the state while it is told of the suspension.
    std::atomic<int> state_seen{-1};
    bar.on_report = [&](const tslink_test::Received& r) {
        if (r.kind == kReportSuspended)
            state_seen = static_cast<int>(c->GetState());
    };
    const char* const unavailable = "KLP COM: An existing node has just become temporarily unavailable";
    const size_t unavailable_before = log.count(unavailable);
    raise_event(19, u"<N>TS1234567</N><LL>0</LL>");
    ASSERT_TRUE(pump_until([&] { return bar.count(kReportSuspended) == 1; }));
    EXPECT_EQ(state_seen, static_cast<int>(NetworkConnection::NodeUnavailable));
    EXPECT_EQ(c->GetState(), NetworkConnection::NodeUnavailable);
    EXPECT_TRUE(LinkConnection().suspended);
    EXPECT_EQ(log.count(unavailable), unavailable_before + 1);

    // Restored: the driver interface is registered again; the server answers that it is
    // registered already, so the link goes straight back without a link-lost notice.
    raise_event(18, u"<N>TS1234567</N><LL>0</LL>");
    // The state turns to connected just before the connected event clears the suspension, so
    // wait for both.
    ASSERT_TRUE(pump_until(
        [&] { return c->GetState() == NetworkConnection::Connected && !LinkConnection().suspended; }));
    EXPECT_TRUE(log.has("KLP COM: Got registration success - Already registered"));
    EXPECT_TRUE(LinkConnection().connected);
    EXPECT_EQ(LinkStop(), kImSuccess);
}

TEST_F(Notices, CorruptTextsAreLoggedAndIgnored) {
    StatusBar bar;
    connect();
    LogCapture log;
    raise_event(16, u"<N>TS1234567</N>");
    raise_event(20, u"x");
    ASSERT_TRUE(pump_until([&] { return log.has("KLP COM: Corrupt parameter string detected"); }));
    EXPECT_TRUE(log.has("KLP COM: An unrecognised notification event was delivered. Param: x"));
    EXPECT_EQ(ImConnection()->GetState(), NetworkConnection::Connected);
}

class LostNode : public Notices {
protected:
    olza::testkit::DeviceOptions device_options() const override {
        olza::testkit::DeviceOptions o;
        o.manual_clock = false; // the simulator process runs on real time
        return o;
    }
};

TEST_F(LostNode, TheSimulatorGoingAwayEndsTheWaitingRequestAndLosesTheLink) {
    link_test::SimProcess sim;
    ASSERT_FALSE(sim.address().empty()) << "olza-tssim did not start";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, linkhost::kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE,
                             nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::u16string address = olza::from_utf8(sim.address());
    ASSERT_EQ(RegSetValueEx(key, linkhost::kTcpAddressValue, 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(address.c_str()),
                            static_cast<DWORD>((address.size() + 1) * sizeof(char16_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
    ImSetLinkLayers(kLinkTcpIp, kLinkNone, kLinkNone);

    StatusBar bar;
    connect();
    EXPECT_EQ(ImConnection()->ActiveKind(), kLinkTcpIp);
    ASSERT_EQ(LinkStop(), kImSuccess);

    // A request the instrument never answers, held beyond its periods.
    LogCapture log;
    EXPECT_EQ(sim.control("mute"), "ok");
    SetReplyDeadline(0);
    std::atomic<bool> done{false};
    std::atomic<int32_t> result{0};
    std::thread request([&] {
        result = LinkStop();
        done = true;
    });
    EXPECT_FALSE(pump_until([&] { return done.load(); }, 0, 300));
    sim.stop();
    ASSERT_TRUE(pump_until([&] { return done.load(); }));
    request.join();
    EXPECT_EQ(result, kImDisconnected);
    EXPECT_TRUE(log.has("KLP COM: A node has just been removed from the system"));
    ASSERT_TRUE(pump_until([] { return ImConnection()->GetState() == NetworkConnection::Idle; }));
    EXPECT_EQ(ImConnection()->ActiveKind(), kLinkNone);
    EXPECT_FALSE(LinkConnection().connected);
    EXPECT_EQ(LinkStop(), kImDisconnected);
}

} // namespace
