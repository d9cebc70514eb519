/*
 * Drives the NMEA receiver's step sequence by hand against a fake port, host and event recorder. A
 * test puts sentences on the port, runs step 244 to have them read, and then looks at the recorded
 * events, the solution or the satellites. The clock is set to manual so that real time plays no
 * part, and the fakes keep their state between runs, which is why the tests clear the event log
 * between sentences.
 */
#include "libs/gnsslink/engine/nmea_receiver.h"
#include "libs/gnsslink/tests/fake_link.h"
#include "platform/kernel/clock.h"

#include "libs/gnsslink/tests/fake_events.h"

#include <gtest/gtest.h>

namespace olza::gnss {
namespace {

using Events = test::RecordingFixEvents;

class NmeaReceiverTest : public ::testing::Test {
protected:
    void SetUp() override { clock_set_manual(true); }
    // The manual clock outlives the fixture, so it is put back for the tests that follow.
    void TearDown() override { clock_reset_for_tests(); }
    int run(int step) { return receiver.NmeaSequence(step); }
    // Adds the `$`, the checksum and the line end, so the body gets past the checksum test.
    void gga(const std::string& body) { port.arrive(NmeaSentence(body)); }

    test::FakePort port;
    test::FakeHost host;
    Events events;
    int line_sets = 0;
    // Declared last because its initialiser is handed the port, host and events, which must be
    // constructed by then.
    NmeaReceiver receiver{port, host, events, {2, 1, FixLimits{3, 5, 2}, false}, [this] {
                              ++line_sets;
                              return true;
                          }};
};

// Each step served queues the next one, 1 to 6, 48, 243 and 244, and 244 queues itself again to go
// on reading. Six runs leave five messages, as the unserved step 7 queues none. Step 6 sets the
// line and drops the bytes that came in before it.
TEST_F(NmeaReceiverTest, SequenceQueuesTheReader) {
    EXPECT_EQ(run(1), 0);
    port.arrive(std::string_view("junk before the line settings"));
    EXPECT_EQ(run(6), 0);
    EXPECT_EQ(line_sets, 1);
    EXPECT_TRUE(port.incoming.empty());
    EXPECT_EQ(run(48), 0);
    EXPECT_EQ(run(243), 0);
    EXPECT_EQ(run(244), kStepWaiting);
    EXPECT_EQ(run(7), kStepNotServed);
    std::vector<std::pair<int, int>> want = {{1, 6}, {1, 48}, {1, 243}, {1, 244}, {1, 244}};
    EXPECT_EQ(host.messages, want);
}

TEST_F(NmeaReceiverTest, RoverFixLossAndBadSums) {
    gga("GPGGA,010203.00,3530.0000,N,13915.0000,E,2,08,0.9,10.0,M,30.0,M,1.0,0000");
    run(244);
    EXPECT_EQ(events.log, (std::vector<std::string>{"S483", "N301", "N303", "N12", "B1"}));
    ASSERT_TRUE(receiver.solution());
    // The height is the sum of the two GGA heights, 10.0 + 30.0.
    EXPECT_DOUBLE_EQ(receiver.solution()->height(), 40.0);
    EXPECT_EQ(events.line1, u"HDOP=0.9\nDGPS");

    // Southern hemisphere stays south; a wrong checksum is dropped.
    events.log.clear();
    port.arrive(
        std::string_view("$GPGGA,010204.00,3530.0000,S,13915.0000,W,2,08,0.9,10.0,M,30.0,M,1.0,0000*00\r\n"));
    run(244);
    // The rejected sentence leaves no event at all, not even a lost fix.
    EXPECT_TRUE(events.log.empty());
    gga("GNGGA,010205.00,3530.0000,S,13915.0000,W,2,08,0.9,10.0,M,30.0,M,1.0,0000");
    run(244);
    EXPECT_LT(receiver.solution()->latitude, 0);
    EXPECT_LT(receiver.solution()->longitude, 0);

    // Correction age 3.0 s over the limit of 2 s.
    events.log.clear();
    // The quality is still 2 here; the age of the corrections alone turns the fix into a lost one.
    gga("GPGGA,010206.00,3530.0000,N,13915.0000,E,2,08,0.9,10.0,M,30.0,M,3.0,0000");
    run(244);
    EXPECT_EQ(events.line1, u"補正遅延=3.0\nNOT DGPS");
    EXPECT_EQ(events.log, (std::vector<std::string>{"S482", "N302", "B0"}));
    events.log.clear();
    gga("GPGGA,010207.00,,,,,0,00,,,M,,M,,");
    run(244);
    EXPECT_EQ(events.log, (std::vector<std::string>{"N302", "B0"}));
    EXPECT_EQ(events.line1, u"測位は無効\nNOT DGPS");
}

// Both sentences have arrived before the first run, yet one run takes only the first, so the cycle
// is complete after the second, with 4 + 1 satellites.
TEST_F(NmeaReceiverTest, GsvCycle) {
    port.arrive(NmeaSentence("GPGSV,2,1,05,01,10,100,40,02,20,110,41,03,30,120,42,04,40,130,43"));
    port.arrive(NmeaSentence("GPGSV,2,2,05,05,50,140,44"));
    run(244);
    EXPECT_FALSE(receiver.cycle_complete());
    run(244);
    EXPECT_TRUE(receiver.cycle_complete());
    EXPECT_EQ(receiver.satellites().size(), 5u);
}

} // namespace
} // namespace olza::gnss
