// The receiver port over a pty pair: the test holds the master end as the receiver. Port 4 is the
// Bluetooth port, whose radio the platform's stand-in plays.
#include "libs/gnsslink/protocol/receiver_port.h"
#include "platform/core/errors.h"
#include "platform/core/handles.h"
#include "platform/core/utf.h"
#include "platform/device/bluetooth.h"
#include "platform/device/standins.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/wait.h"
#include "platform/serial/comm.h"
#include "platform/serial/serial_testing.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace olza::gnss {
namespace {

// What the pty carries reaches its other end through the kernel's own work, after the write has
// returned: a wait for it is a poll(2) of that end, bounded by a time-out only a broken run
// reaches.
constexpr int kLineBoundMs = 10000;

// Waits until fd has something to read; false when the bound ran out first.
bool readable(int fd, int limit_ms = kLineBoundMs) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, limit_ms) == 1 && (p.revents & POLLIN) != 0;
}

class Pty {
public:
    Pty() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        grantpt(m_master);
        unlockpt(m_master);
        char name[128] = {};
        ptsname_r(m_master, name, sizeof name);
        m_slave = name;
    }
    ~Pty() { ::close(m_master); }
    const std::string& slave() const { return m_slave; }
    // Bytes waiting in the line for the port (the input queue of the slave end), -1 on error.
    int waiting() const {
        int fd = open_slave();
        int n = -1;
        if (fd >= 0 && ::ioctl(fd, FIONREAD, &n) != 0)
            n = -1;
        if (fd >= 0)
            ::close(fd);
        return n;
    }
    // Waits until at least n bytes wait in the line for the port.
    bool line_holds(int n) const {
        const int fd = open_slave();
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLineBoundMs);
        int held = 0;
        while (fd >= 0 && ::ioctl(fd, FIONREAD, &held) == 0 && held < n &&
               std::chrono::steady_clock::now() < give_up) {
            // Part of them there already: the rest comes with the same push.
            if (held > 0 || !readable(fd))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (fd >= 0)
            ::close(fd);
        return held >= n;
    }
    // Waits until the port can read what was sent to it.
    bool port_can_read() const {
        const int fd = open_slave();
        const bool ready = fd >= 0 && readable(fd);
        if (fd >= 0)
            ::close(fd);
        return ready;
    }
    // The drainer's thread empties the line on a period of real time (10 ms), with no event to
    // wait on: a poll bounded like the line's.
    bool drained() const {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLineBoundMs);
        while (waiting() != 0 && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return waiting() == 0;
    }
    void send(std::string_view text) {
        ASSERT_EQ(::write(m_master, text.data(), text.size()), ssize_t(text.size()));
    }
    // What the port wrote, once `size` bytes of it have arrived (fewer only when the bound ran out).
    std::string receive(size_t size) {
        std::string out;
        char b[256];
        while (out.size() < size && readable(m_master)) {
            const ssize_t n = ::read(m_master, b, sizeof b);
            if (n > 0)
                out.append(b, static_cast<size_t>(n));
        }
        return out;
    }

private:
    int open_slave() const { return ::open(m_slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); }

    int m_master = -1;
    std::string m_slave;
};

class ReceiverPortTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ::setenv("OLZA_COM7", pty.slave().c_str(), 1);
        bluetooth_reset_for_tests();
        device_requests_reset_for_tests();
    }
    void TearDown() override {
        ::unsetenv("OLZA_COM7");
        ::unsetenv("OLZA_COM4");
        bluetooth_reset_for_tests();
        device_requests_reset_for_tests();
        DeviceTest::TearDown();
    }
    // Bytes already written by the peer reach the port once the line has them.
    bool read_within(ReceiverPort& port, uint8_t& byte) {
        return pty.port_can_read() && port.read_byte(byte);
    }
    Pty pty;
};

TEST_F(ReceiverPortTest, ReadsWritesAndLineSettings) {
    ReceiverPort port;
    EXPECT_EQ(port.open(3), -1); // not configured
    ASSERT_EQ(port.open(7), 0);
    // A read returns at once with what waits; a write is given no total time-out of its own.
    COMMTIMEOUTS t{};
    ASSERT_TRUE(GetCommTimeouts(port.handle_for_tests(), &t));
    EXPECT_EQ(t.ReadIntervalTimeout, 0xFFFFFFFFu);
    EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 0u);
    EXPECT_EQ(t.ReadTotalTimeoutConstant, 0u);
    EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 0u);
    EXPECT_EQ(t.WriteTotalTimeoutConstant, 0u);
    EXPECT_TRUE(port.set_line(9600, 1, 8, 0));
    const uint8_t hello[] = {0x02, 0x00, 0x4A, 0x00, 0x4A, 0x03};
    EXPECT_TRUE(port.write(hello));
    EXPECT_EQ(pty.receive(6), std::string("\x02\x00\x4A\x00\x4A\x03", 6));
    uint8_t byte = 0;
    EXPECT_FALSE(port.read_byte(byte)); // nothing waits: no blocking
    pty.send("\x06");
    ASSERT_TRUE(read_within(port, byte));
    EXPECT_EQ(byte, 0x06);
    EXPECT_EQ(port.close(), 0);
    EXPECT_EQ(port.close(), -1);
    EXPECT_FALSE(port.write(hello));
}

TEST_F(ReceiverPortTest, DrainerNeverReadsAPortBeingClosed) {
    ReceiverPort port;
    ASSERT_EQ(port.open(7), 0);
    PortDrainer drainer(port);
    drainer.start();
    for (int i = 0; i < 50; ++i) {
        pty.send("$GPGGA,noise\r\n");
        port.close();
        ASSERT_EQ(port.open(7), 0);
    }
    drainer.stop();
    EXPECT_FALSE(drainer.running());
    EXPECT_EQ(port.reads_on_closed_port(), 0u);
    // Bytes waiting in the line (the X, and noise the stopped drainer may have left) are taken by
    // the drainer, not left for the next reader.
    pty.send("X");
    ASSERT_TRUE(pty.line_holds(1)) << "the byte reaches the line";
    drainer.start();
    EXPECT_TRUE(pty.drained()) << "the drainer empties the line";
    drainer.stop();
    uint8_t byte = 0;
    EXPECT_FALSE(port.read_byte(byte));
}

// A frame hit by a line error is lost whole: what waits at the port then is thrown away, and
// the bytes after it are read again.
TEST_F(ReceiverPortTest, BytesWaitingAtALineErrorAreThrownAway) {
    ReceiverPort port;
    ASSERT_EQ(port.open(7), 0);
    pty.send("\x02\x41\x31");
    ASSERT_TRUE(pty.line_holds(3)) << "the bytes reach the port";
    ASSERT_TRUE(serial_inject_line_error(port.handle_for_tests(), CE_FRAME));
    uint8_t byte = 0;
    EXPECT_FALSE(port.read_byte(byte)) << "got " << int{byte};
    EXPECT_EQ(pty.waiting(), 0);
    pty.send("\x06");
    ASSERT_TRUE(read_within(port, byte));
    EXPECT_EQ(byte, 0x06);
}

TEST(BluetoothAddress, TwelveHexDigitsAfterSpacesEndedByTheEndASpaceOrAFullStop) {
    const struct {
        const char16_t* text;
        std::optional<uint64_t> address;
    } cases[] = {
        {u"  0006660123aB", 0x0006'6601'23ABULL},
        {u"000666012345", 0x0006'6601'2345ULL},
        {u"000666012345 receiver", 0x0006'6601'2345ULL},
        {u"000666012345.", 0x0006'6601'2345ULL},
        {u"00066601234", std::nullopt},   // 11 digits
        {u"000666012345A", std::nullopt}, // 13
        {u"000666012345G", std::nullopt},
        {u"0006:6601:2345", std::nullopt},
        {u"", std::nullopt},
        {u" \t000666012345", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseBluetoothAddress(c.text), c.address) << to_utf8(c.text);
}

// Port 4: opened only while the stack is up (else the stack is asked to start, quietly), for a
// well-formed address, registered for it while open; a refused registration is told once.
TEST_F(ReceiverPortTest, TheBluetoothPortOpensRegisteredForTheReceiver) {
    ::setenv("OLZA_COM4", pty.slave().c_str(), 1);
    std::vector<std::u16string> told;
    ReceiverPort port;
    port.set_failure_notice([&](std::u16string_view text) { told.emplace_back(text); });
    constexpr char16_t kReceiver[] = u"0006660123AB";

    bluetooth_set_state(BluetoothState::Off);
    EXPECT_EQ(port.open(4, kReceiver), -1);
    EXPECT_FALSE(port.bluetooth_ready());
    ASSERT_FALSE(device_request_log().empty());
    EXPECT_EQ(device_request_log().back().kind, DeviceRequest::Kind::BluetoothStart);
    bluetooth_set_state(BluetoothState::Up);
    EXPECT_TRUE(port.bluetooth_ready());
    EXPECT_EQ(port.open(4, u"0006660123A"), -1) << "a malformed address";
    EXPECT_TRUE(bluetooth_registrations().empty());
    EXPECT_TRUE(told.empty()) << "neither is told";

    bluetooth_set_state(BluetoothState::Broken);
    EXPECT_EQ(port.open(4, kReceiver), -1);
    EXPECT_EQ(port.reopen(), -1);
    EXPECT_EQ(told, std::vector<std::u16string>{kBluetoothFailedText}) << "told once";

    bluetooth_set_state(BluetoothState::Up);
    ASSERT_EQ(port.reopen(), 0);
    const std::vector<BluetoothRegistration> live = bluetooth_registrations();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].index, 4u);
    const PORTEMUPortParams& p = live[0].params;
    EXPECT_EQ(p.channel, 1);
    EXPECT_EQ(p.flocal, 0);
    EXPECT_EQ(p.device, 0x0006'6601'23ABULL);
    EXPECT_EQ(std::vector<int>({p.imtu, p.iminmtu, p.imaxmtu, p.isendquota, p.irecvquota}),
              std::vector<int>({1023, 23, 32767, 512, 512}));
    EXPECT_TRUE(port.set_line(9600, 0, 8, 0));
    const uint8_t enq[] = {0x05};
    EXPECT_TRUE(port.write(enq));
    EXPECT_EQ(pty.receive(1), "\x05");
    pty.send("\x06");
    uint8_t byte = 0;
    ASSERT_TRUE(read_within(port, byte));
    EXPECT_EQ(byte, 0x06);
    EXPECT_EQ(port.close(), 0);
    EXPECT_TRUE(bluetooth_registrations().empty()) << "registered exactly while open";

    // Refused again after a registration went through: told again.
    bluetooth_set_state(BluetoothState::Broken);
    EXPECT_EQ(port.reopen(), -1);
    EXPECT_EQ(told.size(), 2u);
    // Registered, but the port behind it does not open: the registration is undone.
    bluetooth_set_state(BluetoothState::Up);
    ::unsetenv("OLZA_COM4");
    EXPECT_EQ(port.reopen(), -1);
    EXPECT_TRUE(bluetooth_registrations().empty());
    EXPECT_EQ(port.close(), -1);
}

// An open that hangs is given up after the watchdog's limit with ERROR_TIMEOUT; the handle it
// gets later is closed by its own thread.
TEST_F(ReceiverPortTest, AHangingOpenIsGivenUpAfterTheWatchdog) {
    const size_t handles = handle_count();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> hanging{false}, late_open{false}, returned{false};
    // The clock moves a step only once the worker hangs in its open (outside the clock) and
    // while the open waits for it, so that the watchdog's time passes on the clock alone.
    const DWORD opener = GetCurrentThreadId();
    std::thread clock([&] {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!returned && std::chrono::steady_clock::now() < give_up) {
            if (hanging && thread_is_waiting(opener))
                clock_advance(100);
            else
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    const uint64_t before = clock_now_ms();
    HANDLE h = OpenWatched([&] {
        hanging = true;
        released.wait();
        late_open = true;
        return CreateEvent(nullptr, TRUE, FALSE, nullptr);
    });
    const DWORD error = GetLastError();
    returned = true;
    clock.join();
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_TIMEOUT));
    EXPECT_GE(clock_now_ms() - before, uint64_t{kPortWatchdogMs});
    release.set_value();
    // The abandoned worker goes on by itself, past its thread's end as the kernel sees it:
    // nothing to wait on but what it leaves, bounded like the line.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLineBoundMs);
    while (!(late_open && handle_count() == handles) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(late_open);
    EXPECT_EQ(handle_count(), handles) << "the late handle was closed";

    // An open that ends in time gives its handle and its error.
    HANDLE quick = OpenWatched([] { return CreateEvent(nullptr, TRUE, FALSE, nullptr); });
    EXPECT_NE(quick, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseWatched(quick));
    EXPECT_EQ(OpenWatched([] {
                  SetLastError(ERROR_FILE_NOT_FOUND);
                  return INVALID_HANDLE_VALUE;
              }),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(handle_count(), handles);
}

} // namespace
} // namespace olza::gnss
