// The receiver port over a pty pair: the test holds the master end as the receiver.
#include "libs/gnsslink/protocol/receiver_port.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace olza::gnss {
namespace {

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
        int fd = ::open(m_slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        int n = -1;
        if (fd >= 0 && ::ioctl(fd, FIONREAD, &n) != 0)
            n = -1;
        if (fd >= 0)
            ::close(fd);
        return n;
    }
    // Real time for the line and the drainer's thread, bounded.
    template <typename F>
    bool waiting_becomes(F holds) const {
        for (int i = 0; i < 1000 && !holds(waiting()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return holds(waiting());
    }
    void send(std::string_view text) {
        ASSERT_EQ(::write(m_master, text.data(), text.size()), ssize_t(text.size()));
    }
    std::string receive() {
        std::string out;
        char b[256];
        for (int i = 0; i < 100; ++i) {
            ssize_t n = ::read(m_master, b, sizeof b);
            if (n > 0)
                out.append(b, static_cast<size_t>(n));
            else if (!out.empty())
                break;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return out;
    }

private:
    int m_master = -1;
    std::string m_slave;
};

class ReceiverPortTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ::setenv("OLZA_COM7", pty.slave().c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("OLZA_COM7");
        DeviceTest::TearDown();
    }
    // Bytes already written by the peer reach the port after a moment.
    static bool read_within(ReceiverPort& port, uint8_t& byte) {
        for (int i = 0; i < 200; ++i) {
            if (port.read_byte(byte))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    Pty pty;
};

TEST_F(ReceiverPortTest, ReadsWritesAndLineSettings) {
    ReceiverPort port;
    EXPECT_EQ(port.open(3), -1); // not configured
    ASSERT_EQ(port.open(7), 0);
    EXPECT_TRUE(port.set_line(9600, 1, 8, 0));
    const uint8_t hello[] = {0x02, 0x00, 0x4A, 0x00, 0x4A, 0x03};
    EXPECT_TRUE(port.write(hello));
    EXPECT_EQ(pty.receive(), std::string("\x02\x00\x4A\x00\x4A\x03", 6));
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
    ASSERT_TRUE(pty.waiting_becomes([](int n) { return n > 0; })) << "the byte reaches the line";
    drainer.start();
    EXPECT_TRUE(pty.waiting_becomes([](int n) { return n == 0; })) << "the drainer empties the line";
    drainer.stop();
    uint8_t byte = 0;
    EXPECT_FALSE(port.read_byte(byte));
}

} // namespace
} // namespace olza::gnss
