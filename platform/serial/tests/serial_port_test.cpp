// Serial ports over pty pairs: the test holds the master end as the peer, the port under test
// opens the slave through CreateFile(u"COMn:").

#include "platform/serial/comm.h"
#include "platform/serial/serial_testing.h"

#include "platform/files/device_root.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

namespace {

// Waits, bounded, until a call on the port is blocked in it: a wake or an abort reaches only
// calls already under way, and a loaded machine may start the calling thread late.
bool call_blocks(HANDLE port) {
    // Up to 10000 looks with at least 1 ms of sleep between them, so it gives up after ten seconds
    // or more. It counts blocked calls of any kind, so a test should have just one under way when
    // it asks.
    for (int i = 0; i < 10000; ++i) {
        if (olza::serial_blocked_calls(port) > 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

long long ms_since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The peer's end of a pty pair.
class Pty {
public:
    // The master is non-blocking because send and receive try first and poll afterwards; a
    // blocking read would ignore their time limits. grantpt and unlockpt must come before anyone
    // opens the slave.
    Pty() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(m_master, 0);
        EXPECT_EQ(grantpt(m_master), 0);
        EXPECT_EQ(unlockpt(m_master), 0);
        char name[128] = {};
        EXPECT_EQ(ptsname_r(m_master, name, sizeof name), 0);
        m_slave = name;
    }
    ~Pty() {
        if (m_master >= 0)
            ::close(m_master);
    }
    // A copy would close the same descriptor a second time.
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    const std::string& slave() const { return m_slave; }
    // The far end goes away: the slave's line hangs up.
    void hang_up() {
        ::close(m_master);
        // Keeps the destructor from closing the number again, which by then may belong to another
        // file.
        m_master = -1;
    }

    // The pty takes what fits, so the rest is offered again after a short poll, for at most about
    // five seconds. A failed ASSERT returns from send alone; the calling test runs on.
    void send(const Bytes& data) {
        size_t done = 0;
        auto start = Clock::now();
        while (done < data.size() && ms_since(start) < 5000) {
            ssize_t n = ::write(m_master, data.data() + done, data.size() - done);
            if (n > 0)
                done += static_cast<size_t>(n);
            else
                wait(POLLOUT, 10);
        }
        ASSERT_EQ(done, data.size());
    }
    void send(const std::string& text) { send(Bytes(text.begin(), text.end())); }

    // Reads until `count` bytes came or `ms` passed.
    Bytes receive(size_t count, int ms = 2000) {
        // May return fewer bytes than asked, which the caller sees by comparing. It does not read
        // past count, so surplus bytes stay for the next call: with count 5000 the first read asks
        // for 4096 and later ones for no more than what is left.
        Bytes out;
        auto start = Clock::now();
        while (out.size() < count && ms_since(start) < ms) {
            uint8_t buffer[4096];
            ssize_t n = ::read(m_master, buffer, std::min(sizeof buffer, count - out.size()));
            if (n > 0)
                out.insert(out.end(), buffer, buffer + n);
            else
                wait(POLLIN, 10);
        }
        return out;
    }

private:
    // The result of poll is ignored because the caller's loop tries its read or write again either
    // way and checks its own clock.
    void wait(short events, int ms) {
        pollfd p{m_master, events, 0};
        ::poll(&p, 1, ms);
    }

    // -1 means no descriptor: before the constructor opens one and after hang_up.
    int m_master = -1;
    std::string m_slave;
};

// Gives each test an empty device root of its own and no OLZA_COMn variables, so its ports come
// from what the test itself configures. Handles go through open_port and close_port, which keep
// m_open equal to the handles still to be closed.
class SerialTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters in place, so pattern holds the
        // real directory path afterwards.
        std::string pattern = (fs::path(testing::TempDir()) / "olza-serial-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        m_root = pattern;
        olza::set_device_root(m_root);
        // A variable inherited from the shell or left by another test would take precedence over
        // the ports.conf written here.
        for (int i = 1; i <= 9; ++i)
            unsetenv(("OLZA_COM" + std::to_string(i)).c_str());
        olza::serial_register();
    }
    void TearDown() override {
        // Closes what a test left open, also when an ASSERT ended it early.
        for (HANDLE h : m_open)
            CloseHandle(h);
        for (int i = 1; i <= 9; ++i)
            unsetenv(("OLZA_COM" + std::to_string(i)).c_str());
        // The error_code overload does not throw when the directory cannot be removed.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    // Replaces the whole file. The stream closes on return, so the text is in the file before the
    // next open looks for it.
    void write_ports_conf(const std::string& text) {
        std::ofstream out(m_root / "ports.conf", std::ios::binary | std::ios::trunc);
        out << text;
    }

    HANDLE open_port(const char16_t* name) {
        HANDLE h = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        // A failed open is not recorded, and nothing runs after it that would disturb the last
        // error the caller wants to check.
        if (h != INVALID_HANDLE_VALUE)
            m_open.push_back(h);
        return h;
    }
    void close_port(HANDLE h) {
        // Forgotten before it is closed, so TearDown cannot close it a second time.
        std::erase(m_open, h);
        EXPECT_TRUE(CloseHandle(h));
    }

    // COM1 on a fresh pty, configured through ports.conf.
    HANDLE open_com1(Pty& pty) {
        write_ports_conf("COM1=" + pty.slave() + "\n");
        HANDLE h = open_port(u"COM1:");
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void;
        // after a failure the caller gets the invalid handle.
        EXPECT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
        return h;
    }

    // The arguments are the three read time-outs; both write values are set to 0, so a write after
    // this waits as long as the peer makes it.
    static void set_timeouts(HANDLE h, DWORD interval, DWORD multiplier, DWORD constant) {
        COMMTIMEOUTS t{interval, multiplier, constant, 0, 0};
        ASSERT_TRUE(SetCommTimeouts(h, &t));
    }

    static Bytes read_port(HANDLE h, DWORD size) {
        Bytes buffer(size);
        // A value no read here can return. If ReadFile left it alone, the resize below would give
        // an empty buffer instead of passing off unread zeros as data.
        DWORD got = 12345;
        EXPECT_TRUE(ReadFile(h, buffer.data(), size, &got, nullptr)) << GetLastError();
        buffer.resize(got <= size ? got : 0);
        return buffer;
    }

    // Waits (bounded) until the port has `count` bytes waiting.
    static void wait_for_input(HANDLE h, DWORD count) {
        // Looks every 2 ms for up to two seconds. Each look goes through ClearCommError, which
        // also takes any recorded line errors, so a test that checks errors must not call this in
        // between.
        auto start = Clock::now();
        COMSTAT stat{};
        DWORD errors = 0;
        while (ms_since(start) < 2000) {
            ASSERT_TRUE(ClearCommError(h, &errors, &stat));
            if (stat.cbInQue >= count)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        FAIL() << "input did not arrive: " << stat.cbInQue << " of " << count;
    }

    fs::path m_root;
    std::vector<HANDLE> m_open;
};

TEST_F(SerialTest, OnlyConfiguredTerminalsAreOpened) {
    Pty pty;
    fs::path plain = m_root / "not-a-tty";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // port code meets the file.
    std::ofstream(plain) << "keep me";
    write_ports_conf("# the receiver\nCOM2=" + pty.slave() + "\nCOM3=" + plain.string() +
                     "\nCOM4=/nonexistent/tty\n");
    struct Case {
        const char16_t* name;
        bool opens;
    };
    static const Case cases[] = {
        {u"COM1:", false}, // not configured
        {u"COM2:", true},  // in ports.conf
        {u"COM3:", false}, // configured, but a plain file
        {u"COM4:", false}, // configured, but missing
        {u"COM5:", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + 5));
        // A marker that no call here sets, so the code checked below must come from the failed
        // open itself.
        SetLastError(0xdeadbeef);
        HANDLE h = open_port(c.name);
        if (c.opens) {
            EXPECT_NE(h, INVALID_HANDLE_VALUE);
            close_port(h);
        } else {
            EXPECT_EQ(h, INVALID_HANDLE_VALUE);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        }
    }
    // The refused open must not have truncated or written to the plain file.
    std::ifstream in(plain);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "keep me");

    // The environment overrides ports.conf, and ports.conf is read at each open.
    Pty other;
    // COM1 has no line in ports.conf, so this open can succeed only through the variable.
    setenv("OLZA_COM1", other.slave().c_str(), 1);
    HANDLE h = open_port(u"COM1:");
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(WriteFile(h, "x", 1, nullptr, nullptr));
    EXPECT_EQ(other.receive(1), Bytes{'x'});
    close_port(h);
    // COM2 opened a moment ago; with the file emptied it must be refused, which a cached
    // configuration would not do.
    write_ports_conf("");
    SetLastError(0xdeadbeef);
    EXPECT_EQ(open_port(u"COM2:"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(SerialTest, OpenIsExclusive) {
    Pty pty;
    write_ports_conf("COM1=" + pty.slave() + "\nCOM2=" + pty.slave() + "\n");
    HANDLE first = open_port(u"COM1:");
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    // The same name, the same name in another case, and another name for the same device: the
    // exclusion belongs to the device, not to the port name.
    for (const char16_t* name : {u"COM1:", u"com1:", u"COM2:"}) {
        SCOPED_TRACE(std::string(name, name + 5));
        SetLastError(0xdeadbeef);
        EXPECT_EQ(open_port(name), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    close_port(first);
    // Closing gives the device up, so the same name opens again.
    HANDLE again = open_port(u"COM1:");
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
}

TEST_F(SerialTest, DataRoundTripsUntouched) {
    Pty pty;
    HANDLE h = open_com1(pty);
    // Each read ends when its buffer is full or after 2 seconds, so lost bytes show up as a short
    // result rather than a hang.
    set_timeouts(h, 0, 0, 2000);
    // Every byte value, including those a cooked terminal would eat or translate
    // (CR, LF, XON, XOFF, ^C, ^D, DEL).
    Bytes all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<uint8_t>(i);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, all.data(), 256, &written, nullptr));
    EXPECT_EQ(written, 256u);
    EXPECT_EQ(pty.receive(256), all);
    pty.send(all);
    EXPECT_EQ(read_port(h, 256), all);

    // A block larger than the pty buffer, while the peer drains it.
    Bytes big(256 * 1024);
    // The low byte of i * 31 repeats every 256 bytes; i >> 9 shifts the pattern by one every 512,
    // so that i = 0 gives 0 and i = 512 gives 1. A lost or repeated block then shows in the
    // comparison.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 31 + (i >> 9));
    // The peer has to read while the write is under way: the block exceeds what the pty holds and
    // the write has no time-out, so draining it afterwards would wait forever.
    auto drained = std::async(std::launch::async, [&] { return pty.receive(big.size(), 10000); });
    ASSERT_TRUE(WriteFile(h, big.data(), static_cast<DWORD>(big.size()), &written, nullptr))
        << GetLastError();
    EXPECT_EQ(written, big.size());
    EXPECT_EQ(drained.get(), big);
}

TEST_F(SerialTest, ReadTimeOuts) {
    Pty pty;
    HANDLE h = open_com1(pty);
    struct Case {
        const char* what;
        // In the order interval, read multiplier, read constant, then the two for writes. The
        // total is multiplier times the bytes requested plus the constant: 20 * 5 + 50 = 150 ms in
        // the multiplier case, although just 2 bytes came. MAXDWORD as interval alone means return
        // at once; with MAXDWORD as multiplier too, wait up to the constant for a first byte.
        COMMTIMEOUTS timeouts;
        std::string before; // sent before the read
        std::string later;  // sent once the read waits (empty: nothing)
        DWORD request;
        std::string expected;
        // The lower bounds sit slightly under the nominal time (180 for 200 ms) and the upper ones
        // well over it, to leave room for timer rounding and a loaded machine.
        long long min_ms, max_ms; // from the start of the read, or from the send of `later`
    };
    static const Case cases[] = {
        {"at once, nothing there", {MAXDWORD, 0, 0, 0, 0}, "", "", 16, "", 0, 150},
        {"at once, with what is there", {MAXDWORD, 0, 0, 0, 0}, "abc", "", 16, "abc", 0, 150},
        {"total time-out, nothing comes", {0, 0, 200, 0, 0}, "", "", 16, "", 180, 1000},
        {"total time-out with multiplier", {0, 20, 50, 0, 0}, "ab", "", 5, "ab", 130, 1000},
        {"total time-out, buffer fills first", {0, 0, 3000, 0, 0}, "abcd", "efgh", 8, "abcdefgh", 0, 1500},
        {"interval ends the read", {50, 0, 0, 0, 0}, "abc", "", 16, "abc", 40, 1000},
        {"interval timer starts at the call", {150, 0, 0, 0, 0}, "", "", 16, "", 130, 1000},
        {"interval restarts with each byte", {300, 0, 0, 0, 0}, "ab", "cd", 16, "abcd", 250, 1500},
        {"first byte, data there", {MAXDWORD, MAXDWORD, 1000, 0, 0}, "xy", "", 16, "xy", 0, 300},
        {"first byte, waits for it", {MAXDWORD, MAXDWORD, 2000, 0, 0}, "", "z", 16, "z", 0, 1500},
        {"first byte, none comes", {MAXDWORD, MAXDWORD, 150, 0, 0}, "", "", 16, "", 130, 1000},
        {"no time-outs: until full", {0, 0, 0, 0, 0}, "12", "3456", 6, "123456", 0, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops anything an earlier case left unread, which would otherwise count as this case's
        // input.
        ASSERT_TRUE(PurgeComm(h, PURGE_RXCLEAR));
        COMMTIMEOUTS t = c.timeouts;
        ASSERT_TRUE(SetCommTimeouts(h, &t));
        if (!c.before.empty()) {
            pty.send(c.before);
            // Without this the "at once" reads could run before the bytes had crossed the pty and
            // rightly return nothing.
            wait_for_input(h, static_cast<DWORD>(c.before.size()));
        }
        // The later bytes go once the read waits for them, however late a busy machine starts it.
        std::thread peer;
        // Written by the peer thread. The plain `sent` needs no lock because it is read after
        // join.
        std::atomic<bool> waited{false};
        Clock::time_point sent{};
        if (!c.later.empty())
            peer = std::thread([&] {
                waited = call_blocks(h);
                sent = Clock::now();
                pty.send(c.later);
            });
        auto start = Clock::now();
        Bytes got = read_port(h, c.request);
        // Taken before the join, so the time the peer thread needs to finish is not charged to the
        // read.
        const auto end = Clock::now();
        if (peer.joinable()) {
            peer.join();
            EXPECT_TRUE(waited) << "the read never waited for the later bytes";
            // How long the peer took to notice the blocked read says nothing about the time-outs,
            // so the measurement starts at the send.
            start = sent;
        }
        const long long took = std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count();
        EXPECT_EQ(std::string(got.begin(), got.end()), c.expected);
        EXPECT_GE(took, c.min_ms);
        EXPECT_LE(took, c.max_ms);
    }
    COMMTIMEOUTS back{};
    // The last case set everything to 0, and that must be what comes back.
    ASSERT_TRUE(GetCommTimeouts(h, &back));
    EXPECT_EQ(back.ReadTotalTimeoutConstant, 0u);
    EXPECT_EQ(back.ReadIntervalTimeout, 0u);
}

// A read that waits on a line whose far end has gone ends at once with the bytes it has (a
// failure when none), instead of spinning on the readable hung-up line until its time-out.
TEST_F(SerialTest, AWaitingReadEndsWhenTheLineHangsUp) {
    struct Case {
        const char* what;
        COMMTIMEOUTS timeouts;
        std::string before;
        bool ok;
    } cases[] = {
        {"first byte", {MAXDWORD, MAXDWORD, 5000, 0, 0}, "", false},
        {"total time-out", {0, 0, 5000, 0, 0}, "", false},
        {"no time-outs", {0, 0, 0, 0, 0}, "", false},
        {"what came before", {0, 0, 5000, 0, 0}, "ab", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A hung-up line does not recover, so each case gets a new pty, and open_com1 points COM1
        // at it.
        Pty pty;
        HANDLE h = open_com1(pty);
        COMMTIMEOUTS t = c.timeouts;
        ASSERT_TRUE(SetCommTimeouts(h, &t));
        if (!c.before.empty()) {
            pty.send(c.before);
            wait_for_input(h, static_cast<DWORD>(c.before.size()));
        }
        // Once the read waits: a line already gone is another case.
        std::thread far([&] {
            EXPECT_TRUE(call_blocks(h));
            pty.hang_up();
        });
        Bytes buffer(16);
        DWORD got = 0;
        timespec cpu0{}, cpu1{};
        // This clock counts the processor time of the calling thread, the one that reads. A read
        // asleep in poll uses next to none, while one that spins uses about as much as the wall
        // clock shows.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
        auto start = Clock::now();
        EXPECT_EQ(ReadFile(h, buffer.data(), 16, &got, nullptr) != FALSE, c.ok);
        long long took = ms_since(start);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
        far.join();
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + got), c.before);
        // Half the 5000 ms time-out, so passing means the hang-up ended the read and not the
        // timer.
        EXPECT_LE(took, 2500);
        // The nanosecond part may be negative: from 1.9 s to 2.1 s gives 1000 - 800 = 200 ms.
        long long cpu_ms = (cpu1.tv_sec - cpu0.tv_sec) * 1000LL + (cpu1.tv_nsec - cpu0.tv_nsec) / 1000000;
        EXPECT_LE(cpu_ms, 100) << "a read that spins";
        close_port(h);
    }
}

TEST_F(SerialTest, PurgeDiscardsPendingInput) {
    Pty pty;
    HANDLE h = open_com1(pty);
    ASSERT_TRUE(SetupComm(h, 4096, 1024));
    // Reads return at once with what is there, so the read that must find nothing does not wait.
    set_timeouts(h, MAXDWORD, 0, 0);
    pty.send("stale data");
    // The purge can discard only bytes that have arrived; late ones would turn up after it and be
    // taken for a failed purge.
    wait_for_input(h, 10);
    ASSERT_TRUE(PurgeComm(h, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR));
    // Starts non-zero so that the 0 checked below must have been written by the call.
    DWORD errors = 1;
    COMSTAT stat{};
    ASSERT_TRUE(ClearCommError(h, &errors, &stat));
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(stat.cbInQue, 0u);
    EXPECT_TRUE(read_port(h, 16).empty());
    pty.send("fresh");
    wait_for_input(h, 5);
    Bytes got = read_port(h, 16);
    EXPECT_EQ(std::string(got.begin(), got.end()), "fresh");

    SetLastError(0xdeadbeef);
    // 0x10 lies outside the four PURGE_ flags, and unknown bits are refused, not ignored.
    EXPECT_FALSE(PurgeComm(h, 0x10));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(SerialTest, TrafficCountsWhatTheDevicesPortsMoved) {
    Pty pty;
    // The counts are the process's for the path, which an earlier pty may have had: from here.
    const olza::SerialTraffic before = olza::serial_traffic(pty.slave());
    EXPECT_EQ(before.open_ports, 0);
    // Subtracts the starting values from the two running totals. unread and open_ports describe
    // the present moment and are used as they are.
    auto moved = [&] {
        olza::SerialTraffic t = olza::serial_traffic(pty.slave());
        t.written -= before.written;
        t.taken -= before.taken;
        return t;
    };
    HANDLE h = open_com1(pty);
    set_timeouts(h, MAXDWORD, 0, 0);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, "hello", 5, &written, nullptr));
    pty.send("answer");
    // The answer must be in the port's queue before the counts are compared; on its way it would
    // be in neither side's.
    wait_for_input(h, 6);
    olza::SerialTraffic t = moved();
    EXPECT_EQ(t.open_ports, 1);
    EXPECT_EQ(t.written, 5u);
    EXPECT_EQ(t.taken, 0u);
    EXPECT_EQ(t.unread, 6u);
    // Two of the six bytes are read: taken goes from 0 to 2 and unread from 6 to 4, so their sum
    // stays 6.
    EXPECT_EQ(read_port(h, 2), (Bytes{'a', 'n'}));
    t = moved();
    EXPECT_EQ(t.taken, 2u);
    EXPECT_EQ(t.unread, 4u);
    // Thrown away by a purge counts as taken: nothing is left on its way.
    ASSERT_TRUE(PurgeComm(h, PURGE_RXCLEAR));
    t = moved();
    // The 2 bytes read plus the 4 the purge threw away.
    EXPECT_EQ(t.taken, 6u);
    EXPECT_EQ(t.unread, 0u);
    // The counts stay with the device after its port closed.
    close_port(h);
    t = moved();
    EXPECT_EQ(t.open_ports, 0);
    EXPECT_EQ(t.written, 5u);
    EXPECT_EQ(t.taken, 6u);
}

TEST_F(SerialTest, LineSettingsReachTheTerminal) {
    Pty pty;
    HANDLE h = open_com1(pty);
    // A second descriptor on the slave shows what the port set. A pty keeps speed, stop bits
    // and the odd-parity flag, but forces 8 bits without parity; termios_map_test covers those.
    int view = ::open(pty.slave().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(view, 0);
    struct Case {
        DWORD baud;
        BYTE size, parity, stop;
        speed_t speed;
        // What the terminal should show in CSTOPB and PARODD. PARODD is set for odd parity alone
        // in this table, so even parity and none look alike here.
        bool two_stop, odd;
    };
    // The order matters at the end: the last row leaves the line at 115200, which the check after
    // the refused rates expects to find.
    static const Case cases[] = {
        {1200, 8, NOPARITY, ONESTOPBIT, B1200, false, false},
        {2400, 7, EVENPARITY, ONESTOPBIT, B2400, false, false},
        {4800, 8, ODDPARITY, TWOSTOPBITS, B4800, true, true},
        {9600, 8, NOPARITY, ONESTOPBIT, B9600, false, false},
        {19200, 7, ODDPARITY, ONESTOPBIT, B19200, false, true},
        {38400, 8, EVENPARITY, TWOSTOPBITS, B38400, true, false},
        {57600, 8, NOPARITY, ONESTOPBIT, B57600, false, false},
        {115200, 8, NOPARITY, ONE5STOPBITS, B115200, true, false}, // 1.5 becomes 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.baud << " " << int(c.size) << " " << int(c.parity) << " " << int(c.stop));
        // Begins with the port's current DCB, so fields the test does not set keep valid values.
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        ASSERT_TRUE(GetCommState(h, &dcb));
        dcb.BaudRate = c.baud;
        dcb.ByteSize = c.size;
        dcb.Parity = c.parity;
        dcb.StopBits = c.stop;
        dcb.fBinary = 1;
        dcb.fParity = c.parity != NOPARITY;
        dcb.fDtrControl = DTR_CONTROL_ENABLE;
        dcb.fRtsControl = RTS_CONTROL_ENABLE;
        // Software flow control off in both directions, which is why IXON must be clear in the
        // terminal below.
        dcb.fOutxCtsFlow = dcb.fOutxDsrFlow = dcb.fOutX = dcb.fInX = 0;
        dcb.fErrorChar = dcb.fNull = dcb.fAbortOnError = 0;
        ASSERT_TRUE(SetCommState(h, &dcb)) << GetLastError();
        termios t{};
        ASSERT_EQ(tcgetattr(view, &t), 0);
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.two_stop);
        EXPECT_EQ((t.c_cflag & PARODD) != 0, c.odd);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(t.c_iflag & (IXON | ICRNL), 0u);
        // The port reports the settings as given.
        DCB back{};
        ASSERT_TRUE(GetCommState(h, &back));
        // These must be the values handed in, not ones read from the terminal: the pty holds 8
        // bits and 2 stop bits where the caller asked for 7 bits or 1.5 stop bits.
        EXPECT_EQ(back.BaudRate, c.baud);
        EXPECT_EQ(back.ByteSize, c.size);
        EXPECT_EQ(back.Parity, c.parity);
        EXPECT_EQ(back.StopBits, c.stop);
    }

    // Values termios cannot take fail and leave the port as it was.
    DCB good{};
    ASSERT_TRUE(GetCommState(h, &good));
    // 14400 is a real rate that the speed table lacks; 0 must not slip through as B0, which
    // termios takes as an order to hang up.
    for (DWORD baud : {14400u, 0u, 12345u}) {
        SCOPED_TRACE(baud);
        DCB bad = good;
        bad.BaudRate = baud;
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(SetCommState(h, &bad));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        DCB now{};
        ASSERT_TRUE(GetCommState(h, &now));
        EXPECT_EQ(now.BaudRate, good.BaudRate);
        // Looks at the terminal as well as the DCB, since a refused call could leave one changed
        // and the other not.
        termios t{};
        ASSERT_EQ(tcgetattr(view, &t), 0);
        EXPECT_EQ(cfgetospeed(&t), B115200);
    }
    ::close(view);
}

TEST_F(SerialTest, ShortWriteIsAFailure) {
    Pty pty; // the peer never reads
    HANDLE h = open_com1(pty);
    // The write multiplier is 0 and the constant 200, so the limit is 200 ms whatever the size of
    // the block.
    COMMTIMEOUTS t{MAXDWORD, 0, 0, 0, 200};
    ASSERT_TRUE(SetCommTimeouts(h, &t));
    // Far more than a pty buffers, so the write has to stall.
    Bytes big(4 * 1024 * 1024, 'w');
    DWORD written = 0;
    auto start = Clock::now();
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(WriteFile(h, big.data(), static_cast<DWORD>(big.size()), &written, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    // Part of the block may have gone out, and the count must say so even though the call fails.
    EXPECT_LT(written, big.size());
    EXPECT_LT(ms_since(start), 3000);
}

TEST_F(SerialTest, WaitCommEventWakesOnDataAndIsReleased) {
    Pty pty;
    HANDLE h = open_com1(pty);
    ASSERT_TRUE(SetCommMask(h, EV_RXCHAR | EV_ERR));
    DWORD mask = 0;
    ASSERT_TRUE(GetCommMask(h, &mask));
    EXPECT_EQ(mask, EV_RXCHAR | EV_ERR);

    // Runs on another thread each time, so it captures the handle by value. The marker in events
    // shows whether the call wrote a result, which matters where 0 is the expected answer.
    auto wait = [h] {
        DWORD events = 0xdeadbeef;
        BOOL ok = WaitCommEvent(h, &events, nullptr);
        return std::make_pair(ok, events);
    };
    using namespace std::chrono_literals;

    // Data arriving wakes it.
    auto data = std::async(std::launch::async, wait);
    ASSERT_TRUE(call_blocks(h));
    // Still waiting after another 20 ms: the call does not return by itself while nothing has
    // happened.
    EXPECT_EQ(data.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    pty.send("$");
    ASSERT_EQ(data.wait_for(2s), std::future_status::ready);
    auto [ok, events] = data.get();
    EXPECT_TRUE(ok);
    EXPECT_EQ(events, EV_RXCHAR);
    // The "$" was reported but not read; it is taken out so that the next wait begins on an empty
    // line.
    ASSERT_TRUE(PurgeComm(h, PURGE_RXCLEAR));

    // A line error wakes it, and ClearCommError reports the error once.
    auto error = std::async(std::launch::async, wait);
    ASSERT_TRUE(call_blocks(h));
    EXPECT_EQ(error.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    // A framing error must show as EV_ERR alone, without EV_RXCHAR, as no byte came with it.
    ASSERT_TRUE(olza::serial_inject_line_error(h, CE_FRAME));
    ASSERT_EQ(error.wait_for(2s), std::future_status::ready);
    EXPECT_EQ(error.get().second, EV_ERR);
    DWORD errors = 0;
    ASSERT_TRUE(ClearCommError(h, &errors, nullptr));
    EXPECT_EQ(errors, CE_FRAME);
    ASSERT_TRUE(ClearCommError(h, &errors, nullptr));
    EXPECT_EQ(errors, 0u);

    // SetCommMask from another thread releases it with no events.
    auto masked = std::async(std::launch::async, wait);
    ASSERT_TRUE(call_blocks(h));
    EXPECT_EQ(masked.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    ASSERT_TRUE(SetCommMask(h, 0));
    ASSERT_EQ(masked.wait_for(2s), std::future_status::ready);
    auto released = masked.get();
    // Success with no events is how a caller tells a changed mask from a closed port, where the
    // call fails.
    EXPECT_TRUE(released.first);
    EXPECT_EQ(released.second, 0u);

    // CloseHandle from another thread releases it with a failure.
    ASSERT_TRUE(SetCommMask(h, EV_RXCHAR));
    auto closing = std::async(std::launch::async, wait);
    ASSERT_TRUE(call_blocks(h));
    EXPECT_EQ(closing.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    close_port(h);
    ASSERT_EQ(closing.wait_for(2s), std::future_status::ready);
    EXPECT_FALSE(closing.get().first);
    // The port is free again once the waiter let go.
    EXPECT_NE(open_port(u"COM1:"), INVALID_HANDLE_VALUE);
}

TEST_F(SerialTest, BlockedCallsEndOnCloseAndOnAbort) {
    Pty pty; // the peer neither sends nor reads
    HANDLE h = open_com1(pty);
    set_timeouts(h, 0, 0, 0); // reads wait until the buffer is full, writes have no time-out
    using namespace std::chrono_literals;
    auto read = [h] {
        // Eight bytes that the peer never sends. With no time-outs set, the read can end only
        // through the abort or the close; 99 in got shows whether the count was written.
        char buffer[8];
        DWORD got = 99;
        BOOL ok = ReadFile(h, buffer, sizeof buffer, &got, nullptr);
        return std::make_pair(ok, got);
    };
    auto aborted = std::async(std::launch::async, read);
    ASSERT_TRUE(call_blocks(h));
    EXPECT_EQ(aborted.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    ASSERT_TRUE(PurgeComm(h, PURGE_RXABORT));
    ASSERT_EQ(aborted.wait_for(2s), std::future_status::ready);
    // An aborted read succeeds with the bytes it has, here none. The aborted write and the read on
    // a closed port further down fail instead.
    EXPECT_EQ(aborted.get(), std::make_pair(BOOL(TRUE), DWORD(0)));

    // The next waits reuse the ended one's wake-up, never its abort: each waits its whole time.
    set_timeouts(h, 0, 0, 150);
    // Called directly on this thread. An abort or wake left over from the ended wait would cut one
    // of these reads short of its 150 ms.
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        EXPECT_EQ(read(), std::make_pair(BOOL(TRUE), DWORD(0)));
        EXPECT_GE(ms_since(start), 140);
    }
    set_timeouts(h, 0, 0, 0);

    // A write the peer does not take ends with a failure when aborted.
    auto write = std::async(std::launch::async, [h] {
        Bytes big(4 * 1024 * 1024, 'w');
        DWORD written = 0;
        BOOL ok = WriteFile(h, big.data(), static_cast<DWORD>(big.size()), &written, nullptr);
        // The last error belongs to the thread that made the call, so it has to be fetched here
        // and carried back with the result.
        return std::make_tuple(ok, GetLastError(), written);
    });
    ASSERT_TRUE(call_blocks(h));
    EXPECT_EQ(write.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    // TXABORT ends the blocked write; TXCLEAR discards output the peer has not taken.
    ASSERT_TRUE(PurgeComm(h, PURGE_TXABORT | PURGE_TXCLEAR));
    ASSERT_EQ(write.wait_for(2s), std::future_status::ready);
    auto [ok, error, written] = write.get();
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_OPERATION_ABORTED));
    EXPECT_LT(written, 4u * 1024 * 1024);

    auto closed = std::async(std::launch::async, read);
    ASSERT_TRUE(call_blocks(h));
    EXPECT_EQ(closed.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    close_port(h);
    ASSERT_EQ(closed.wait_for(2s), std::future_status::ready);
    // Failure, where the aborted read reported success: the caller learns that the port is gone
    // and does not try again.
    EXPECT_FALSE(closed.get().first);
}

TEST_F(SerialTest, ModemLinesAndBreakOnAPty) {
    Pty pty;
    HANDLE h = open_com1(pty);
    // A pty has no modem lines: the calls succeed and the state is only recorded.
    for (DWORD f : {SETDTR, CLRDTR, SETRTS, CLRRTS, SETBREAK, CLRBREAK, SETXOFF, SETXON}) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(EscapeCommFunction(h, f));
    }
    EXPECT_TRUE(SetCommBreak(h));
    EXPECT_TRUE(ClearCommBreak(h));
    SetLastError(0xdeadbeef);
    // 77 is no function code, and the call must say so even on a line where the real codes have no
    // effect.
    EXPECT_FALSE(EscapeCommFunction(h, 77));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    DWORD status = 0;
    EXPECT_TRUE(GetCommModemStatus(h, &status));
    // Both lines read as on although a pty has none, so a caller that waits for the other side to
    // be ready carries on.
    EXPECT_EQ(status & (MS_CTS_ON | MS_DSR_ON), MS_CTS_ON | MS_DSR_ON);
    // Output still flows after the break.
    ASSERT_TRUE(WriteFile(h, "ok", 2, nullptr, nullptr));
    // A break left switched on, or output left stopped by SETXOFF, would keep these two bytes from
    // the peer.
    EXPECT_EQ(pty.receive(2), (Bytes{'o', 'k'}));
}

TEST_F(SerialTest, CallsOnOtherHandlesFail) {
    DCB dcb{};
    COMMTIMEOUTS t{};
    DWORD value = 0;
    struct Case {
        const char* what;
        // Wrapped in a function so that the call runs inside the loop, after the last error has
        // been set to the marker.
        std::function<BOOL()> call;
    };
    // Stands for a handle value that was never opened. With INVALID_HANDLE_VALUE and null in the
    // table, three sorts of bad handle are tried; the other arguments are valid, so the handle
    // alone can be the cause.
    HANDLE bogus = reinterpret_cast<HANDLE>(static_cast<intptr_t>(0x7770));
    const Case cases[] = {
        {"GetCommState", [&] { return GetCommState(bogus, &dcb); }},
        {"SetCommTimeouts", [&] { return SetCommTimeouts(INVALID_HANDLE_VALUE, &t); }},
        {"PurgeComm", [&] { return PurgeComm(nullptr, PURGE_RXCLEAR); }},
        {"WaitCommEvent", [&] { return WaitCommEvent(bogus, &value, nullptr); }},
        {"SetCommBreak", [&] { return SetCommBreak(bogus); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(c.call());
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
}

// No fixture: nothing here calls serial_register, so the opener comes from loading the library.
TEST(SerialRegistration, LoadingTheLibraryRegistersTheOpener) {
    // Makes its own device root, as the fixture's SetUp would call serial_register and hide what
    // is tested here.
    std::string pattern = (fs::path(testing::TempDir()) / "olza-serial-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    olza::set_device_root(pattern);
    Pty pty;
    // The new root has no ports.conf, so the variable is the one source for COM3.
    setenv("OLZA_COM3", pty.slave().c_str(), 1);
    HANDLE h = CreateFile(u"COM3:", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
    // Registering again changes nothing.
    olza::serial_register();
    olza::serial_register();
    SetLastError(0xdeadbeef);
    // The first handle is still open, so the right refusal is ERROR_ACCESS_DENIED.
    // ERROR_FILE_NOT_FOUND would mean that registering again had lost the opener or its record of
    // open ports.
    EXPECT_EQ(CreateFile(u"COM3:", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(CloseHandle(h));
    // No TearDown does this here, and the variable would otherwise outlive the test in the
    // process.
    unsetenv("OLZA_COM3");
    std::error_code ec;
    fs::remove_all(pattern, ec);
}

} // namespace
