// The serial tunnel's own parts: the byte queue, the worker's waits and control texts, the
// receive side, and the data-received notices with their counts checked against the message.

#include "libs/tslinkT/driver/serial_channel.h"
#include "libs/tslinkT/driver/thread_registry.h"
#include "libs/tslinkT/tests/log_capture.h"
#include "protocols/tswire/testing/test_bytes.h"

#include "platform/files/registry.h"
#include "platform/kernel/sync.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tslink_test::hex;
using tslink_test::LogCapture;

// Records the line settings instead of sending them.
class RecordingChannel : public TsSerialChannel {
public:
    RecordingChannel() : TsSerialChannel(0) {}
    // The worker is stopped here, while the override and `settings` still exist; by the time the
    // base destructor runs, both are gone and a call to SetPort would no longer reach this class.
    ~RecordingChannel() override { StopWorker(); }
    int32_t SetPort(uint32_t baud, uint8_t parity) override {
        settings.emplace_back(baud, parity);
        return 0;
    }
    std::vector<std::pair<uint32_t, uint8_t>> settings;
};

// Drains the receive side, so each case in a loop starts with nothing left over from the one
// before. The count ends the loop, not the byte, because an empty channel also hands out 0.
std::string take_all(TsSerialChannel& c) {
    std::string out;
    while (c.ReceivedCount() > 0)
        out += static_cast<char>(c.TakeReceivedByte());
    return out;
}

using SerialChannel = olza::testkit::DeviceTest;

// The event follows the blocks, not the bytes: after the first Pop takes "abc", the block "de"
// keeps it signalled, and only the Pop that empties the queue clears it. The waits of 0 ms just
// poll the state.
TEST_F(SerialChannel, ByteQueueCountsAndSignalsWhileItHoldsBlocks) {
    ByteQueue q;
    EXPECT_EQ(WaitForSingleObject(q.NotEmptyEvent(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    q.Push(MakeByteBlock(reinterpret_cast<const uint8_t*>("abc"), 3));
    q.Push(MakeByteBlock(reinterpret_cast<const uint8_t*>("de"), 2));
    EXPECT_EQ(q.ByteCount(), 5);
    EXPECT_EQ(WaitForSingleObject(q.NotEmptyEvent(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(q.Pop()->Count(), 3);
    EXPECT_EQ(WaitForSingleObject(q.NotEmptyEvent(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(q.Pop()->Count(), 2);
    EXPECT_EQ(q.Pop(), nullptr);
    EXPECT_EQ(q.ByteCount(), 0);
    EXPECT_EQ(WaitForSingleObject(q.NotEmptyEvent(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

// After the two header bytes comes a four-byte count, lowest byte first. A count smaller than the
// data cuts it (2 with "ABC" queues "AB"), while one larger than the data queues nothing at all: 9
// with three bytes present does not yield those three.
TEST_F(SerialChannel, DataReceivedNoticesAreQueuedWhenTheirCountFits) {
    LogCapture log;
    TsSerialChannel c(0);
    const struct Case {
        const char* name;
        const char* bytes; // the whole message, header first
        const char* queued;
        const char* logged;
    } cases[] = {
        {"three bytes", "14 C0 03 00 00 00 41 42 43", "ABC", nullptr},
        {"count 0", "14 C0 00 00 00 00", "", "Error: Received 0-length packet from FI_RS232."},
        {"count beyond the message", "14 C0 09 00 00 00 41 42 43", "",
         "Error: Received a packet from FI_RS232 shorter than its count."},
        {"bytes beyond the count", "14 C0 02 00 00 00 41 42 43", "AB", nullptr},
        {"no count", "14 C0 01 00", "", "Error: Received a packet from FI_RS232 without its count."},
        {"port status", "15 C0 01 00 00 00 41", "", nullptr},
        {"another class", "14 00 01 00 00 00 41", "", "Invalid KLP Message type in Data Streaming FI packet"},
    };
    // One log serves all the cases, so each expected text must be different, or an earlier case
    // could satisfy a later one. A null `logged` leaves the log unchecked.
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        const std::vector<uint8_t> m = hex(t.bytes);
        c.OnTunnelData(m.data(), m.size());
        EXPECT_EQ(take_all(c), t.queued);
        if (t.logged) {
            EXPECT_TRUE(log.has(t.logged));
        }
    }
}

TEST_F(SerialChannel, TheReceiveSideHandsOutWholeRunsOrNothing) {
    TsSerialChannel c(0);
    c.AppendReceived(MakeByteBlock(reinterpret_cast<const uint8_t*>("ab"), 2));
    c.AppendReceived(MakeByteBlock(reinterpret_cast<const uint8_t*>("c"), 1));
    EXPECT_EQ(c.ReceivedCount(), 3);
    EXPECT_EQ(c.TakeReceivedBytes(4), nullptr); // fewer buffered: nothing taken
    EXPECT_EQ(c.TakeReceivedBytes(0), nullptr);
    EXPECT_EQ(c.ReceivedCount(), 3);
    EXPECT_EQ(c.TakeReceivedByte(), 'a');
    ByteBlockPtr rest = c.TakeReceivedBytes(2); // across two blocks
    ASSERT_TRUE(rest);
    EXPECT_EQ(std::string(rest->data.begin(), rest->data.end()), "bc");
    EXPECT_EQ(c.ReceivedCount(), 0);
    // On an empty channel the result is 0, the same as a received zero byte, so callers have to
    // ask ReceivedCount() first.
    EXPECT_EQ(c.TakeReceivedByte(), 0);
}

TEST_F(SerialChannel, NothingIsQueuedForSendingWhileTheChannelIsClosed) {
    TsSerialChannel c(0);
    // The result is 0 rather than the 3 bytes offered, and the TakeSend() after it shows that
    // nothing was kept for later.
    EXPECT_EQ(c.QueueSend(reinterpret_cast<const uint8_t*>("abc"), 3), 0);
    EXPECT_EQ(c.TakeSend(), nullptr);
    EXPECT_EQ(c.ChannelKind(), 4);
    EXPECT_EQ(c.InstrumentSerialOpen(), 0);
    EXPECT_EQ(c.OpenInstrumentSerial(), 0); // no link server
}

// The inner scope destroys the channel before the log is read and before ShutdownRegistry().
// StopWorker() comes first on purpose: it must return even though no worker was ever started.
TEST_F(SerialChannel, AWorkerThatNeverRanStopsAtOnceAndAClosedPortEndsItsWorker) {
    LogCapture log;
    InitRegistry();
    ReleaseLinkLock();
    {
        TsSerialChannel c(0);
        c.StopWorker();
        c.StartWorker(); // the tunnel is not open: the worker ends at once
    }
    EXPECT_TRUE(log.has("Port not open in KLPQMXSerial threadMain()"));
    ShutdownRegistry();
}

// Parity arrives at SetPort as a number: O is 1, E is 2, N is 3, and a missing parity counts as N,
// so "Settings 115200" gives {115200, 3}. Data and stop bits are accepted but not passed on:
// "19200,O,7,2" gives just {19200, 1}. Without a rate SetPort is not called.
TEST_F(SerialChannel, ControlTextsSetTheLineOrDoNothing) {
    RecordingChannel c;
    const struct Case {
        const char* text;
        std::vector<std::pair<uint32_t, uint8_t>> settings;
    } cases[] = {
        {"Settings 9600,E,8,1", {{9600, 2}}},
        {"Settings:4800,N", {{4800, 3}}},
        {"Settings 19200,O,7,2", {{19200, 1}}},
        {"Settings 115200", {{115200, 3}}},
        {"SetBreak", {}},
        {"ClearDTR", {}},
        {"WaitHalfSecond 3", {}},
        {"Settings", {}},
        {"Other", {}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.text);
        c.settings.clear();
        c.OnControlText(t.text);
        // Comparing the whole list also catches a second call to SetPort for one text.
        EXPECT_EQ(c.settings, t.settings);
    }
}

// No worker is started, so the test plays its part by calling WaitChannel itself: 0 means nothing
// was waiting, 2 that a control text was handled.
TEST_F(SerialChannel, ControlTextsReachTheWorkersWait) {
    RecordingChannel c;
    EXPECT_EQ(c.WaitChannel(0), 0);
    c.PostControlText("Settings 2400,E");
    EXPECT_EQ(c.WaitChannel(0), 2);
    // Has to be an ASSERT, since settings[0] on an empty list would be undefined.
    ASSERT_EQ(c.settings.size(), 1u);
    EXPECT_EQ(c.settings[0], std::make_pair(2400u, static_cast<uint8_t>(2)));
}

// The first check holds only while no "Bps" value exists, so it must come before the write. The
// second call sees 38400 at once, which shows that the rate is not remembered from the first.
TEST_F(SerialChannel, TheRateComesFromTheSettingElse9600) {
    EXPECT_EQ(TsSerialChannel::SerialBaudRate(), 9600u);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza\\Data\\System\\TS", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD rate = 38400;
    RegSetValueEx(key, u"Bps", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&rate), sizeof rate);
    RegCloseKey(key);
    EXPECT_EQ(TsSerialChannel::SerialBaudRate(), 38400u);
}

} // namespace
