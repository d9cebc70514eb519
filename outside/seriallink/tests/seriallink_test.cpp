// The serial transfer library on pty pairs: the far end sees the settings, bytes pass both
// ways (a long stream whole and in order), reads never wait, a wait sleeps until a byte comes, line errors
// stay until a flush, the settings screen edits the store.

#include "outside/seriallink/line_params.h"
#include "outside/seriallink/seriallink.h"
#include "outside/seriallink/seriallink_resource.h"
#include "outside/seriallink/seriallink_testing.h"

#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/serial/comm.h"
#include "platform/serial/serial_testing.h"
#include "platform/testkit/pty_pair.h"
#include "platform/testkit/screen_layout.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/queue.h"

#include <gtest/gtest.h>

#include <termios.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>

namespace {

using olza::testkit::PtyPair;

class SerialLink : public olza::testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        write_host(root() / "ports.conf", "COM2=" + pty.near_end() + "\n");
    }
    void TearDown() override {
        Rs_Close();
        ScreenTest::TearDown();
    }
    // The next byte the port has, polled for up to five seconds; -1 when none came. A pty hands
    // written bytes to the other end later, from a kernel worker: on a busy machine that can take
    // longer than any fixed number of polls.
    int recv_byte() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            unsigned char b = 0;
            if (Rs_Recv(&b, 1) == 1)
                return b;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        } while (std::chrono::steady_clock::now() < until);
        return -1;
    }
    PtyPair pty;
};

TEST_F(SerialLink, FarEndSeesTheSettings) {
    // A pty keeps speed, stop bits and the odd-parity flag but forces 8 bits without parity:
    // those two are read back from the port itself.
    struct Case {
        const char16_t* params;
        speed_t speed;
        BYTE size, parity;
        bool odd, two_stop;
    } cases[] = {
        {u"9600,N,8,1", B9600, 8, NOPARITY, false, false},
        {u"1200,N,8,2", B1200, 8, NOPARITY, false, true},
        {u"4800,E,7,2", B4800, 7, EVENPARITY, false, true},
        {u"2400,O,7,1", B2400, 7, ODDPARITY, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.params, c.params + std::char_traits<char16_t>::length(c.params)));
        ASSERT_EQ(Rs_Open(u"COM2:", c.params), 0);
        const termios t = pty.settings();
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ((t.c_cflag & PARODD) != 0, c.odd);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.two_stop);
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        ASSERT_TRUE(GetCommState(olza::seriallink::open_port_handle(), &dcb));
        EXPECT_EQ(dcb.ByteSize, c.size);
        EXPECT_EQ(dcb.Parity, c.parity);
        Rs_Close();
    }
    // The second way of opening takes the same text.
    ASSERT_EQ(Rs_OpenX(u"COM2:", u"1200,N,8,2"), 0);
    const termios t = pty.settings();
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B1200));
}

TEST_F(SerialLink, BytesBothWaysAndReadsNeverWait) {
    ASSERT_EQ(Rs_Open(u"COM2:", u"9600,N,8,1"), 0);
    unsigned char b = 0;
    EXPECT_EQ(Rs_Recv(&b, 1), 0); // nothing there: back at once
    EXPECT_EQ(Rs_Send("\x01"
                      "AB\x04",
                      4),
              4);
    EXPECT_EQ(pty.read(4), std::string("\x01"
                                       "AB\x04"));
    pty.write("\x15");
    EXPECT_EQ(recv_byte(), 0x15);
    EXPECT_EQ(Rs_Recv(&b, 1), 0);
}

// A wait sleeps (hardly any CPU) until a byte comes or its time-out passes; it comes back at
// once when a byte is there already, without a port, and when the line has hung up.
TEST_F(SerialLink, AWaitSleepsUntilAByteComesOrItsTimeOut) {
    using namespace std::chrono;
    struct Case {
        const char* what;
        // A byte from the far end: 0 before the wait, 1 once it waits; -1 none, -2 the line hangs up.
        int before_ms;
        bool open;
        int timeout_ms, want;
        long min_ms, max_ms;
    } cases[] = {
        {"nothing comes", -1, true, 150, 0, 130, 1500},    {"a byte comes", 1, true, 5000, 1, 0, 2500},
        {"a byte is there", 0, true, 5000, 1, 0, 2500},    {"no port", -1, false, 5000, 0, 0, 1000},
        {"the line hangs up", -2, true, 5000, 0, 0, 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        olza::testkit::PtyPair line;
        write_host(root() / "ports.conf", "COM2=" + line.near_end() + "\n");
        if (c.open) {
            ASSERT_EQ(Rs_Open(u"COM2:", u"9600,N,8,1"), 0);
        }
        if (c.before_ms == 0) {
            line.write("K");
            ASSERT_EQ(Rs_WaitRecv(5000), 1); // the pty hands it on a little later
        }
        if (c.before_ms == -2)
            line.hang_up();
        std::thread far;
        if (c.before_ms > 0)
            far = std::thread([&] {
                const auto give_up = steady_clock::now() + seconds(10);
                while (olza::serial_blocked_calls(olza::seriallink::open_port_handle()) == 0 &&
                       steady_clock::now() < give_up)
                    std::this_thread::sleep_for(milliseconds(1));
                line.write("K");
            });
        timespec cpu0{}, cpu1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
        const auto t0 = steady_clock::now();
        EXPECT_EQ(Rs_WaitRecv(c.timeout_ms), c.want);
        const long waited = duration_cast<milliseconds>(steady_clock::now() - t0).count();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
        if (far.joinable())
            far.join();
        EXPECT_GE(waited, c.min_ms);
        EXPECT_LE(waited, c.max_ms);
        const long cpu_ms = (cpu1.tv_sec - cpu0.tv_sec) * 1000 + (cpu1.tv_nsec - cpu0.tv_nsec) / 1000000;
        EXPECT_LE(cpu_ms * 10, std::max(waited, 20L)) << "a wait that spins";
        unsigned char b = 0;
        if (c.want == 1) {
            EXPECT_EQ(Rs_Recv(&b, 1), 1);
            EXPECT_EQ(b, 'K');
        }
        const auto t1 = steady_clock::now();
        EXPECT_EQ(Rs_Recv(&b, 1), 0) << "a read after the wait still never waits";
        EXPECT_LT(steady_clock::now() - t1, milliseconds(500));
        Rs_Close();
    }
}

TEST_F(SerialLink, RefusalsAndHarmlessCallsWithoutAPort) {
    EXPECT_NE(Rs_Open(u"COM5:", u"9600,N,8,1"), 0); // no device behind the name
    // After a failed open the abort path still sends and closes, twice.
    EXPECT_EQ(Rs_Send("\x04", 1), 0);
    unsigned char b = 0;
    EXPECT_EQ(Rs_Recv(&b, 1), 0);
    EXPECT_EQ(Rs_Error(), 0);
    Rs_Flush(0);
    Rs_Close();
    Rs_Close();
    for (const char16_t* bad : {u"", u"9600,N,8", u"9601,N,8,1", u"9600,X,8,1", u"9600,N,6,1", u"9600,N,8,3",
                                u"9600,N,8,1,0", u"96OO,N,8,1"})
        EXPECT_NE(Rs_Open(u"COM2:", bad), 0);
    EXPECT_NE(Rs_Open(nullptr, u"9600,N,8,1"), 0);
    EXPECT_NE(Rs_Open(u"COM2:", nullptr), 0);
    // Blanks around the fields are allowed.
    EXPECT_EQ(Rs_Open(u"COM2:", u" 9600 , n , 8 , 1 "), 0);
}

TEST_F(SerialLink, FlushDiscardsWhatCame) {
    ASSERT_EQ(Rs_Open(u"COM2:", u"9600,N,8,1"), 0);
    for (int which : {0, 1}) {
        pty.write("XYZ");
        ASSERT_EQ(recv_byte(), 'X');
        Rs_Flush(which);
        unsigned char b = 0;
        EXPECT_EQ(Rs_Recv(&b, 1), 0) << which;
        // The port still works after the flush.
        pty.write("Q");
        EXPECT_EQ(recv_byte(), 'Q');
    }
}

// The library takes what waits in one read and hands it out a byte at a time: a stream longer
// than it takes at once comes whole and in order, and what it took from a port is gone with it.
TEST_F(SerialLink, AStreamComesWholeAndInOrderAndGoesWithItsPort) {
    ASSERT_EQ(Rs_Open(u"COM2:", u"9600,N,8,1"), 0);
    std::string sent;
    for (int i = 0; i < 1500; ++i)
        sent += static_cast<char>(i * 7 % 256);
    pty.write(sent);
    std::string got;
    for (int b; got.size() < sent.size() && (b = recv_byte()) >= 0;)
        got += static_cast<char>(b);
    EXPECT_EQ(got, sent);
    pty.write("LEFT");
    ASSERT_EQ(recv_byte(), 'L');
    Rs_Close();
    unsigned char b = 0;
    EXPECT_EQ(Rs_Recv(&b, 1), 0);
    ASSERT_EQ(Rs_Open(u"COM2:", u"9600,N,8,1"), 0);
    EXPECT_EQ(Rs_Recv(&b, 1), 0) << "a byte of the closed port";
    pty.write("N");
    EXPECT_EQ(recv_byte(), 'N');
}

TEST_F(SerialLink, LineErrorStaysUntilAFlush) {
    ASSERT_EQ(Rs_Open(u"COM2:", u"4800,E,7,2"), 0);
    EXPECT_EQ(Rs_Error(), 0);
    ASSERT_TRUE(olza::serial_inject_line_error(olza::seriallink::open_port_handle(), CE_RXPARITY));
    EXPECT_NE(Rs_Error(), 0);
    EXPECT_NE(Rs_Error(), 0); // still pending: asking does not clear it
    Rs_Flush(1);
    EXPECT_EQ(Rs_Error(), 0);
    // One seen by a read is pending too.
    ASSERT_TRUE(olza::serial_inject_line_error(olza::seriallink::open_port_handle(), CE_FRAME));
    unsigned char b = 0;
    Rs_Recv(&b, 1);
    EXPECT_NE(Rs_Error(), 0);
    Rs_Flush(0);
    EXPECT_EQ(Rs_Error(), 0);
}

TEST_F(SerialLink, SettingsScreenEditsTheStore) {
    JKJknInit();
    SetRsPara(0, 1, 2, 0);
    WCHAR text[260] = {};
    GetRsParaSt(text);
    ASSERT_EQ(std::u16string(text), u"9600,N,8,1");
    olza::testkit::on_next_modal([](HWND screen) {
        auto pick = [&](int id, int index) {
            HWND box = olza::testkit::find_control(screen, id);
            ASSERT_NE(box, nullptr);
            SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        };
        EXPECT_EQ(SendMessage(olza::testkit::find_control(screen, IDC_RS_PARITY), CB_GETCURSEL, 0, 0), 2);
        pick(IDC_RS_SPEED, 1);
        pick(IDC_RS_PARITY, 0);
        pick(IDC_RS_LENGTH, 0);
        pick(IDC_RS_STOP, 1);
        olza::testkit::save_screenshot("seriallink_settings");
        olza::testkit::expect_reads_whole(screen);
        olza::testkit::tap(olza::testkit::find_control(screen, IDOK));
    });
    Rs_Joken_Set(u"");
    GetRsParaSt(text);
    EXPECT_EQ(std::u16string(text), u"4800,E,7,2");
    // Cancel stores nothing; what the screen stored opens the port.
    olza::testkit::on_next_modal([](HWND screen) {
        SendMessage(olza::testkit::find_control(screen, IDC_RS_SPEED), CB_SETCURSEL, 3, 0);
        olza::testkit::tap(olza::testkit::find_control(screen, IDCANCEL));
    });
    Rs_Joken_Set(u"");
    GetRsParaSt(text);
    EXPECT_EQ(std::u16string(text), u"4800,E,7,2");
    ASSERT_EQ(Rs_Open(u"COM2:", text), 0);
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    ASSERT_TRUE(GetCommState(olza::seriallink::open_port_handle(), &dcb));
    EXPECT_EQ(dcb.ByteSize, 7);
    EXPECT_EQ(dcb.Parity, EVENPARITY);
}

} // namespace
