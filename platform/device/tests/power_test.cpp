// Power notifications, the battery and the refused forced suspend.

#include "platform/device/power.h"

#include "platform/core/errors.h"
#include "platform/files/registry.h"
#include "platform/kernel/wait.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace olza::test {
namespace {

// Fixture for the power tests. The power module is reset on both sides of each test, so a queue
// registration, a battery level or a recorded request from one test is not there to disturb the
// next.
class PowerTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        power_reset_for_tests();
    }
    void TearDown() override {
        // Runs before the base class takes the device down, the reverse of the order in SetUp.
        power_reset_for_tests();
        DeviceTest::TearDown();
    }

    // A queue as the suite's power threads make it: 20 messages of 538 bytes, flags 2.
    static HANDLE make_queue() {
        MSGQUEUEOPTIONS options{};
        // The size field has to match the structure: QueueErrors passes 12 here and gets no queue.
        options.dwSize = sizeof(options);
        options.dwFlags = MSGQUEUE_ALLOW_BROKEN;
        options.dwMaxMessages = 20;
        options.cbMaxMessage = 538;
        options.bReadAccess = TRUE;
        return CreateMsgQueue(nullptr, &options);
    }

    struct Note {
        DWORD message;
        DWORD flags;
    };
    // Reads with a zero time-out until a read fails, so it never blocks and leaves the queue
    // empty; a second call sees only messages that came after the first.
    static std::vector<Note> drain(HANDLE queue) {
        std::vector<Note> notes;
        BYTE buffer[538];
        DWORD read = 0, flags = 0;
        while (ReadMsgQueue(queue, buffer, sizeof(buffer), &read, 0, &flags)) {
            EXPECT_GE(read, 12u);
            POWER_BROADCAST b{};
            // The first 12 bytes are the three DWORDs Message, Flags and Length. They are copied
            // out because a BYTE buffer need not be aligned for the structure.
            std::memcpy(&b, buffer, 12);
            notes.push_back({b.Message, b.Flags});
        }
        // The loop ends on any failed read, so the error is checked: a time-out means the queue
        // was empty, and anything else would have cut the list short.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
        return notes;
    }
};

// One suspend and one resume give three messages to the queue that asked for both kinds: the
// transition down, the resume, then the transition up. The queue that asked for PBT_RESUME alone
// gets just the middle one.
TEST_F(PowerTest, SuspendAndResumeReachTheQueuesThatAskedForThem) {
    HANDLE all = make_queue();
    HANDLE resume_only = make_queue();
    ASSERT_NE(all, nullptr);
    HANDLE n_all = RequestPowerNotifications(all, PBT_TRANSITION | PBT_RESUME);
    HANDLE n_resume = RequestPowerNotifications(resume_only, PBT_RESUME);
    ASSERT_NE(n_all, nullptr);

    EXPECT_EQ(WaitForSingleObject(all, 0), WAIT_TIMEOUT);
    power_suspend();
    // A wait on the handle does not take the message out: the drain below still finds all three.
    EXPECT_EQ(WaitForSingleObject(all, 0), WAIT_OBJECT_0) << "the queue handle signals a message";
    power_resume();

    auto notes = drain(all);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].message, PBT_TRANSITION);
    // Masked, so other state bits in Flags make no difference to the check.
    EXPECT_EQ(notes[0].flags & POWER_STATE_SUSPEND, POWER_STATE_SUSPEND);
    EXPECT_EQ(notes[1].message, PBT_RESUME);
    EXPECT_EQ(notes[2].message, PBT_TRANSITION);
    EXPECT_EQ(notes[2].flags & POWER_STATE_SUSPEND, 0u);

    auto resumes = drain(resume_only);
    ASSERT_EQ(resumes.size(), 1u);
    EXPECT_EQ(resumes[0].message, PBT_RESUME);

    // Stopped notifications no longer arrive.
    EXPECT_TRUE(StopPowerNotifications(n_all));
    power_suspend();
    // The earlier drain emptied this queue, so any message found here would have come from the
    // suspend just above.
    EXPECT_TRUE(drain(all).empty());

    EXPECT_TRUE(StopPowerNotifications(n_resume));
    EXPECT_TRUE(CloseMsgQueue(all));
    EXPECT_TRUE(CloseMsgQueue(resume_only));
    power_suspend(); // nobody listens: nothing happens
}

// The registry reaches the disk before the device sleeps: its snapshot holds every change and its
// journal is empty again.
TEST_F(PowerTest, SuspendFlushesTheRegistry) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Suspend", 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    DWORD value = 42;
    ASSERT_EQ(RegSetValueEx(key, u"N", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // Clears the counters after the key is written and closed, so the flushes counted below belong
    // to the suspend alone.
    file_ops::reset();
    power_suspend();
    EXPECT_GE(file_ops::count(FileOp::flush), 2u);
    std::string snapshot = read_host(root() / ".olza-registry");
    // 42 is written in the snapshot as eight hex digits, 0x0000002a, on the line after its key.
    EXPECT_NE(snapshot.find("key HKEY_LOCAL_MACHINE \"Suspend\"\nvalue \"N\" dword 0x0000002a\n"),
              std::string::npos);
    std::string journal = read_host(root() / ".olza-registry-journal");
    // The first newline is also the last byte, so the journal is a single line with no change
    // recorded after it.
    EXPECT_EQ(journal.find('\n'), journal.size() - 1) << journal;
}

TEST_F(PowerTest, QueueErrors) {
    MSGQUEUEOPTIONS bad{};
    bad.dwSize = 12;
    bad.cbMaxMessage = 538;
    EXPECT_EQ(CreateMsgQueue(nullptr, &bad), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(CreateMsgQueue(nullptr, nullptr), nullptr);

    HANDLE queue = make_queue();
    HANDLE n = RequestPowerNotifications(queue, POWER_NOTIFY_ALL);
    power_suspend();
    // A buffer too small keeps the message for a later read.
    BYTE small[4];
    BYTE big[538];
    DWORD read = 0, flags = 0;
    // One suspend has queued one message, and 4 bytes cannot hold it. The read fails without
    // removing it, which is why the next read with the big buffer succeeds and the one after that
    // times out.
    EXPECT_FALSE(ReadMsgQueue(queue, small, sizeof(small), &read, 0, &flags));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_TRUE(ReadMsgQueue(queue, big, sizeof(big), &read, 0, &flags));
    // A timed read with nothing there ends when the (manual) clock passes the time-out.
    EXPECT_FALSE(ReadMsgQueue(queue, big, sizeof(big), &read, 0, &flags));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));

    // The queue holds at most 20 messages; more are dropped.
    for (int i = 0; i < 25; ++i)
        power_suspend();
    // The reads above left the queue empty, so the 25 suspends start from nothing: 20 messages fit
    // and 5 are dropped.
    int count = 0;
    while (ReadMsgQueue(queue, big, sizeof(big), &read, 0, &flags))
        ++count;
    EXPECT_EQ(count, 20);

    EXPECT_FALSE(ReadMsgQueue(n, big, sizeof(big), &read, 0, &flags)) << "a notification handle is no queue";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // The same wrong handle is refused as the target of a registration too, and it remains valid
    // to stop afterwards.
    EXPECT_EQ(RequestPowerNotifications(n, PBT_RESUME), nullptr);
    EXPECT_TRUE(StopPowerNotifications(n));
    EXPECT_TRUE(CloseMsgQueue(queue));
}

TEST_F(PowerTest, BatteryLevelAndCharging) {
    struct Case {
        int level;
        bool charging;
        BYTE ac, flag, percent;
    };
    // Charging decides the AC line and adds its own bit to the level's flag: 50 while charging is
    // online with LOW and CHARGING together. A level of -1 means not known, and both the flag and
    // the percentage then say so.
    const Case cases[] = {
        {100, false, AC_LINE_OFFLINE, BATTERY_FLAG_HIGH, 100},
        {50, true, AC_LINE_ONLINE, BATTERY_FLAG_LOW | BATTERY_FLAG_CHARGING, 50},
        {5, false, AC_LINE_OFFLINE, BATTERY_FLAG_CRITICAL, 5},
        {-1, false, AC_LINE_OFFLINE, BATTERY_FLAG_UNKNOWN, BATTERY_PERCENTAGE_UNKNOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        set_battery(c.level, c.charging);
        SYSTEM_POWER_STATUS_EX2 s{};
        EXPECT_EQ(GetSystemPowerStatusEx2(&s, sizeof(s), TRUE), sizeof(s));
        EXPECT_EQ(s.ACLineStatus, c.ac);
        EXPECT_EQ(s.BatteryFlag, c.flag);
        EXPECT_EQ(s.BatteryLifePercent, c.percent);
    }
    // A short buffer gets only what fits.
    BYTE three[4] = {0, 0, 0, 0xAA};
    // The length given is 3, so the fourth byte is a guard: it keeps 0xAA only if nothing is
    // written past the length.
    EXPECT_EQ(GetSystemPowerStatusEx2(reinterpret_cast<PSYSTEM_POWER_STATUS_EX2>(three), 3, TRUE), 3u);
    EXPECT_EQ(three[3], 0xAA);
}

TEST_F(PowerTest, ForcedSuspendIsRecordedAndNotAccepted) {
    HANDLE queue = make_queue();
    HANDLE n = RequestPowerNotifications(queue, POWER_NOTIFY_ALL);
    // The queue listens for everything before the request is made, so its being empty afterwards
    // shows that the refusal sent no notification, not that nobody was registered.
    EXPECT_NE(SetSystemPowerState(nullptr, POWER_STATE_SUSPEND, POWER_FORCE),
              static_cast<DWORD>(ERROR_SUCCESS));
    auto requests = power_state_requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].flags, POWER_STATE_SUSPEND);
    EXPECT_EQ(requests[0].options, POWER_FORCE);
    EXPECT_TRUE(drain(queue).empty()) << "a refused suspend notifies nobody";
    EXPECT_TRUE(StopPowerNotifications(n));
    EXPECT_TRUE(CloseMsgQueue(queue));
}

} // namespace
} // namespace olza::test
