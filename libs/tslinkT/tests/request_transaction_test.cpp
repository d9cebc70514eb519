// The request transaction against the simulated instrument: reply periods (2000 ms, 10000 ms on
// the radio), the hold flag, a lost link ending a waiting request, the command gate, the link
// recovery after a request without a reply, and angle reports sent to the status bar while its
// own thread waits for a reply.

#include "libs/tslinkT/driver/link_server.h"
#include "libs/tslinkT/driver/request_transaction.h"
#include "libs/tslinkT/driver/ts_link.h"
#include "libs/tslinkT/tests/connected_link_test.h"
#include "libs/tslinkT/tests/link_test_kit.h"
#include "libs/tslinkT/tests/log_capture.h"

#include "protocols/tswire/link_status.h"

#include "platform/kernel/thread.h"
#include "platform/kernel/wait.h"
#include "platform/testkit/threads_at_rest.h"

#include <atomic>
#include <thread>

namespace {

using tslink_test::LogCapture;
using tslink_test::pump_until;
using tslink_test::run_elsewhere;
using tslink_test::StatusBar;

LinkMessage stop_request() {
    LinkMessage m;
    m.SetClass(kLinkRequest);
    m.SetMessageId(91);
    return m;
}

class Transaction : public tslink_test::ConnectedLinkTest {
protected:
    // One exchange on another thread while the clock moves on in steps of 50 ms; how long it
    // took on the clock. The clock moves only while the waiting threads wait, but a report
    // being sent to this thread's window, or another thread's wait on a busy machine, counts as
    // a wait too, so the upper bounds leave room (less than a second period); the lower bounds
    // are exact.
    int32_t timed_exchange(uint64_t* elapsed) {
        std::atomic<uint64_t> start{0};
        std::atomic<uint64_t> end{0};
        const int32_t r = tslink_test::run_while_waiting<int32_t>(
            [&] {
                LinkMessage m = stop_request();
                start = olza::clock_now_ms();
                const int32_t result = ImExchange(91, m);
                end = olza::clock_now_ms();
                return result;
            },
            50);
        *elapsed = end - start;
        return r;
    }
};

TEST_F(Transaction, AReplyIsAwaitedForOnePeriodOrTenSecondsOnTheRadio) {
    StatusBar bar;
    connect();
    instrument().control("mute");
    uint64_t elapsed = 0;
    EXPECT_EQ(timed_exchange(&elapsed), kImTimedOut);
    EXPECT_GE(elapsed, 2000u);
    EXPECT_LT(elapsed, 3000u);
    EXPECT_EQ(ImReplyTimeout(), 2000u);
    EXPECT_FALSE(TsLink::LongTimeoutMode());

    // A connection over the radio link layer waits longer.
    ImOnConnected(ConnectedRecord{1});
    EXPECT_TRUE(TsLink::LongTimeoutMode());
    EXPECT_EQ(ImReplyTimeout(), 10000u);
    EXPECT_EQ(timed_exchange(&elapsed), kImTimedOut);
    EXPECT_GE(elapsed, 10000u);
    EXPECT_LT(elapsed, 11000u);
    ImOnConnected(ConnectedRecord{0});
}

TEST_F(Transaction, WhileHeldARequestWaitsUntilTheLinkIsLost) {
    StatusBar bar;
    connect();
    instrument().control("mute");
    SetReplyDeadline(0);
    std::atomic<bool> done{false};
    int32_t result = 0;
    std::thread t([&] {
        result = LinkStop();
        done = true;
    });
    // Period after period, far beyond one.
    EXPECT_FALSE(pump_until([&] { return done.load(); }, 500, 300));
    olza::clock_advance(20000);
    EXPECT_FALSE(pump_until([&] { return done.load(); }, 0, 100));
    // The command gate: a second request waits 7500 ms for the first, then reports busy.
    std::atomic<uint64_t> start{0};
    std::atomic<uint64_t> busy_at{0};
    EXPECT_EQ(tslink_test::run_while_waiting<int32_t>(
                  [&] {
                      start = olza::clock_now_ms();
                      const int32_t r = LinkStop();
                      busy_at = olza::clock_now_ms();
                      return r;
                  },
                  100),
              kImBusy);
    EXPECT_GE(busy_at - start, 7500u);
    EXPECT_LT(busy_at - start, 8500u);
    // The link goes: the waiting request ends at once, and so does every later one.
    ImOnLinkLost();
    ASSERT_TRUE(pump_until([&] { return done.load(); }));
    t.join();
    EXPECT_EQ(result, kImDisconnected);
    EXPECT_EQ(LinkStop(), kImDisconnected);
    EXPECT_FALSE(LinkConnection().connected);
}

TEST_F(Transaction, ARequestWithoutAReplyResetsTheLinkLayerWhichThenReconnects) {
    StatusBar bar;
    connect();
    LogCapture log;
    instrument().control("mute");
    std::atomic<uint64_t> start{0};
    std::atomic<uint64_t> end{0};
    EXPECT_EQ(tslink_test::run_while_waiting<int32_t>(
                  [&] {
                      start = olza::clock_now_ms();
                      const int32_t r = LinkStop();
                      end = olza::clock_now_ms();
                      return r;
                  },
                  100),
              kImTimedOut);
    // One reply period, then up to 5000 ms for the server to report the link lost itself.
    EXPECT_GE(end - start, 7000u);
    EXPECT_LT(end - start, 8500u);
    EXPECT_TRUE(log.has("ERROR: KLP comms problem encountered."));
    EXPECT_TRUE(log.has("Command that timed out91"));
    EXPECT_TRUE(log.has("Expected response     91"));
    EXPECT_TRUE(log.has("KLP COM: Resetting Active Network Connection"));
    EXPECT_FALSE(LinkConnection().connected);
    EXPECT_EQ(LinkStop(), kImDisconnected); // at once, without reaching the server

    // The poll thread's next attempts find the instrument again: a new session.
    instrument().control("unmute");
    for (int i = 0; i < 3 && !LinkConnection().connected; ++i)
        LinkLookForInstrument();
    ASSERT_TRUE(LinkConnection().connected);
    EXPECT_EQ(LinkStop(), kImAccessDenied);
    ASSERT_EQ(LinkHandshake(), kImSuccess);
    EXPECT_EQ(LinkStop(), kImSuccess);
}

TEST_F(Transaction, ReportsSentToTheWaitingThreadAreServedAndTheReplyArrives) {
    StatusBar bar;
    connect();
    ASSERT_EQ(LinkSetReportMode(7), kImSuccess); // every 10 ms
    std::atomic<bool> in_request{false};
    int served_during_request = 0;
    int32_t nested = -1;
    bar.on_report = [&](const tslink_test::Received& r) {
        if (!in_request || r.kind != kReportAngles)
            return;
        ++served_during_request;
        if (nested == -1)
            nested = LinkStop(); // a request from inside the wait would take it over
    };
    // Reports queue up at the server; its thread blocks sending the first one to this window.
    olza::clock_advance(300);
    ASSERT_TRUE(pump_until([&] { return olza::waiting_thread_count() > 0 && bar.count(kReportAngles) > 0; }));
    olza::clock_advance(300);
    // The reports of those 300 ms are at the server, behind the blocked one.
    instrument().wait_caught_up(5000);
    ASSERT_GE(instrument().caught_up_to(), olza::clock_now_ms());
    // A plain wait would leave the reply behind the blocked reports until the time-out. The
    // clock moves in small steps, each once this thread waits, the library's threads are at rest
    // and the link server has delivered all it holds (every report served, the reply too if it
    // has come): a wait that serves the reports gets its reply before the clock moves on. One
    // that leaves them blocked never comes to rest; after a bound only such a run reaches, the
    // clock moves a whole reply period, and the time-out fails the test instead of hanging it.
    std::atomic<bool> finished{false};
    const DWORD requester = GetCurrentThreadId();
    std::thread clock_mover([&] {
        const auto at_rest = [&] {
            return olza::thread_is_waiting(requester) &&
                   instrument().caught_up_to() >= olza::clock_now_ms() && !linkhost::callbacks_pending();
        };
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!finished) {
            DWORD step = 100;
            if (!olza::testkit::wait_threads_at_rest(at_rest, std::chrono::milliseconds(10))) {
                if (std::chrono::steady_clock::now() < give_up)
                    continue;
                step = ImReplyTimeout();
            }
            olza::clock_advance(step);
            give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        }
    });
    const uint64_t start = olza::clock_now_ms();
    in_request = true;
    const int32_t result = LinkStop();
    in_request = false;
    finished = true;
    clock_mover.join();
    EXPECT_EQ(result, kImSuccess);
    EXPECT_LT(olza::clock_now_ms() - start, 2000u);
    EXPECT_GT(served_during_request, 0);
    EXPECT_EQ(nested, kImBusy);
}

} // namespace
