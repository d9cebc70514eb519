// The serial runs of the three formats through the serial library and a pty with olza-pcpeer's
// computer at the far end, stepped as the run screens' timer steps them: what is sent and
// answered (a NAK among the answers) arrives whole; what is received (a bad checksum among it)
// is stored.

#include "utilities/filexfer/apa_receive.h"
#include "utilities/filexfer/block_receive.h"
#include "utilities/filexfer/block_send.h"
#include "utilities/filexfer/line_send.h"
#include "utilities/filexfer/sima_receive.h"
#include "utilities/filexfer/tests/store_fixture.h"
#include "utilities/filexfer/xfer_settings.h"

#include "outside/seriallink/seriallink.h"
#include "platform/kernel/clock.h"
#include "sim/pcpeer/peer_thread.h"

namespace olza::filexfer {
namespace {

using pcpeer::Protocol;

class LibraryPort : public SerialPort {
public:
    int Send(const uint8_t* bytes, int count) override { return Rs_Send(bytes, count); }
    bool Receive(uint8_t* byte) override { return Rs_Recv(byte, 1) == 1; }
};

class PcpeerFlow : public StoreTest {
protected:
    void Open(const std::string& pty, bool openX) {
        write_host(root() / "ports.conf", "COM2=" + pty + "\n");
        const auto open = openX ? Rs_OpenX : Rs_Open;
        ASSERT_EQ(open(u"COM2:", u"9600,N,8,1"), 0);
    }
    void TearDown() override {
        Rs_Close();
        StoreTest::TearDown();
    }
    // Steps every 20 ms of the manual clock, as the screen's timer does, each step once the
    // computer has answered the one before, until the run ends; its result.
    template <class Run, class Out>
    static StepResult Tick(pcpeer::PtyThread& computer, Run& run, Out* out) {
        StepResult r = StepResult::kMore;
        for (int i = 0; i < 3000 && r == StepResult::kMore; ++i) {
            r = run.Step(out);
            computer.settle();
            clock_advance(20);
        }
        return r;
    }
    // The run sends to the computer until both are done; what the computer accepted.
    template <class Run>
    std::string SendTo(pcpeer::PeerThread& peer, Run& run, bool openX) {
        Open(peer.near_end(), openX);
        ShownLines shown;
        EXPECT_EQ(Tick(peer, run, &shown), StepResult::kDone);
        peer.settle(); // the run's last bytes taken in
        peer.join();
        Rs_Close();
        EXPECT_TRUE(peer.receiver().done());
        return peer.receiver().accepted();
    }
    // The computer sends to the run until both are done; the sendings it had to repeat.
    template <class Run>
    void ReceiveFrom(pcpeer::SenderThread& computer, bool openX, bool threeD, int naks) {
        Open(computer.near_end(), openX);
        Run run(threeD, port);
        computer.start();
        std::u16string state;
        EXPECT_EQ(Tick(computer, run, &state), StepResult::kDone);
        computer.settle(); // the run's last answer taken in
        computer.join();
        Rs_Close();
        EXPECT_TRUE(computer.sender().done());
        EXPECT_EQ(computer.sender().naks(), naks);
    }
    LibraryPort port;
};

TEST_F(PcpeerFlow, SendsArriveWhole) {
    Point(1, u"P1", 100.0, 200.0);
    Point(70000, u"", 1.5, 2.25, 30.125);
    for (const Protocol protocol : {Protocol::apa, Protocol::sima}) {
        const bool apa = protocol == Protocol::apa;
        pcpeer::PeerThread peer(protocol, {pcpeer::Answer::ok, pcpeer::Answer::nak});
        LineSendRun run(apa ? kApa : kSima, true, port);
        const std::string got = SendTo(peer, run, !apa);
        if (apa) {
            EXPECT_EQ(
                got, "A,01,Z,\r\nG,P1,100.0000,200.0000,,C,\r\nG,70000,1.5000,2.2500,30.1250,^,\r\nZ,&,\r\n");
        } else {
            EXPECT_TRUE(
                got.ends_with("A00,\r\nA01,    1,P1              ,100.0000,200.0000,,\r\n"
                              "A01,70000,                ,1.5000,2.2500,30.1250,\r\nA99,\r\nG99,\r\n"))
                << got;
        }
    }
}

TEST_F(PcpeerFlow, ReceivesAreStored) {
    pcpeer::SenderThread apa(Protocol::apa,
                             "A,01,Z,\r\nG,P1,100.0000,200.0000,30.0000,T,\r\nG,Q,1.5,2.25,,/,\r\nZ,&,\r\n",
                             {pcpeer::Fault::ok, pcpeer::Fault::bad});
    ReceiveFrom<ApaReceiveRun>(apa, false, true, 1);
    EXPECT_EQ(NameAt(1), u"P1");
    EXPECT_EQ(NameAt(2), u"Q");
    double x = 0, y = 0, z = 0;
    JZaGetXY(JZaSearchNo(1), &x, &y);
    JZaGetZ(JZaSearchNo(1), &z);
    EXPECT_EQ(std::tuple(x, y, z), std::tuple(100.0, 200.0, 30.0));

    pcpeer::SenderThread sima(Protocol::sima,
                              "G00,01,,\r\nA00,\r\nA01,   40,R,7.0000,8.0000,,\r\nA99,\r\nG99,\r\n", {});
    ReceiveFrom<SimaReceiveRun>(sima, true, false, 0);
    EXPECT_EQ(NameAt(40), u"R");
}

// Point 300 "P1" in 2D as a record: type 29, number 300, name length 10 (the padded name), X 100, Y 200, Z 0.
const std::string kRecord = std::string("\x01\x1D\x00\x2C\x01\x0AP1        ", 16) +
                            std::string("\0\0\0\0\0\0\x59\x40\0\0\0\0\0\0\x69\x40\0\0\0\0\0\0\0\0", 24) +
                            "\x03\x37\x04";
const std::string kFrames = std::string("\x01VER1\x03\x3E\x04\x01MAIN\x03\x45\x04\x01"
                                        "A234567890\x03\x3D\x04") +
                            kRecord +
                            "\x01"
                            "EOF456789012345678901234567890123456789\x03\x28\x04";

TEST_F(PcpeerFlow, TheBlockProtocolBothWays) {
    Point(300, u"P1", 100.0, 200.0, 5.0);
    pcpeer::PeerThread peer(
        Protocol::zhy, {pcpeer::Answer::ok, pcpeer::Answer::ok, pcpeer::Answer::ok, pcpeer::Answer::nak});
    BlockSendRun send(false, port);
    EXPECT_EQ(SendTo(peer, send, false), kFrames);

    JZaDelete(JZaSearchNo(300));
    pcpeer::SenderThread computer(
        Protocol::zhy, kFrames,
        {pcpeer::Fault::ok, pcpeer::Fault::ok, pcpeer::Fault::ok, pcpeer::Fault::bad});
    ReceiveFrom<BlockReceiveRun>(computer, false, true, 1);
    EXPECT_EQ(NameAt(300), u"P1");
    double x = 0, y = 0;
    JZaGetXY(JZaSearchNo(300), &x, &y);
    EXPECT_EQ(std::pair(x, y), std::pair(100.0, 200.0));
}

} // namespace
} // namespace olza::filexfer
