// A whole transfer from the send transport through the serial library and a pty to the
// receiving computer: what it accepted equals what the same lines give in a file.

#include "sim/pcpeer/peer_thread.h"

#include "programs/planesend/send_settings.h"
#include "programs/planesend/send_transport.h"

#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace olza::planesend;
using pcpeer::PeerThread;

// Runs the real send code on a test device. The same Transfer() goes to a file or to the serial
// port, depending on the device set just before it, so the two results can be compared.
class Send : public olza::testkit::DeviceTest {
protected:
    olza::testkit::DeviceOptions device_options() const override {
        olza::testkit::DeviceOptions o;
        o.manual_clock = false; // the receiver runs on its own thread
        return o;
    }
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        SetProgramContext(33, u"send");
        LoadSendSettings();
        // The port has no far end yet: each test writes the COM2 entry of ports.conf before it
        // transfers.
        SetRsPort(u"COM2:");
        SetRsPara(0, 1, 2, 0);
    }
    // The lines of two work records, then the end; the result of each step in turn.
    static int Transfer(const std::vector<std::string>& lines) {
        // A device that did not open is neither aborted nor closed.
        if (const int rc = OpenSendDevice(); rc != 0)
            return rc;
        int rc = StartTransfer();
        // The first step that fails ends the loop and skips the later steps, so rc keeps that
        // step's result through the abort and the close.
        for (size_t i = 0; i < lines.size() && rc == 0; ++i)
            rc = SendLine(lines[i].c_str());
        if (rc == 0)
            rc = SendEndOfData();
        if (rc == 0)
            rc = FinishTransfer();
        if (rc != 0)
            AbortTransfer();
        CloseSendDevice();
        return rc;
    }
    std::string ToFile(int format, const std::vector<std::string>& lines) {
        // Leaves the device set to the file, so a caller that wants the serial port has to set
        // device 0 afterwards.
        SetSendDevice(1);
        SetSendFormat(format);
        SetSendFileName(u"\\out.txt");
        EXPECT_EQ(Transfer(lines), 0);
        return read_host(root() / "out.txt");
    }
    static std::vector<std::string> Lines() {
        // The lines come to 1897 characters without their ends, more than the 1024 one block
        // carries, and the x runs grow from 0 to 78 so that lines of many lengths are sent.
        std::vector<std::string> lines = {"/HEAD,35,1.0", "K1,12.345,6.789"};
        for (int i = 0; i < 40; ++i)
            lines.push_back("/OBS," + std::to_string(i) + "," + std::string(static_cast<size_t>(i * 2), 'x'));
        return lines;
    }
};

TEST_F(Send, BothProtocolsArriveWhole) {
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        // The file is written first and serves as the expected text for the same format.
        const std::string file = ToFile(format, Lines());
        PeerThread peer(format == 0 ? pcpeer::Protocol::block : pcpeer::Protocol::line, {});
        // The pty's path is known only once the peer exists, and the port entry has to be there
        // before Transfer() opens the port.
        write_host(root() / "ports.conf", "COM2=" + peer.near_end() + "\n");
        SetSendDevice(0);
        SetSendFormat(format);
        EXPECT_EQ(Transfer(Lines()), 0);
        // The receiver belongs to the peer's thread until the join; reading its state earlier
        // would race with it.
        peer.join();
        EXPECT_TRUE(peer.receiver().done());
        EXPECT_FALSE(peer.receiver().failed()) << peer.receiver().problem();
        EXPECT_EQ(peer.receiver().accepted(), file);
    }
}

// One wrong answer ends a block transfer with kSendRefused. In the line format two NAKs are made
// good by sending again and the result is 0, while five in a row give kSendRefused.
TEST_F(Send, RefusalsReachTheSender) {
    struct Case {
        int format;
        std::deque<pcpeer::Answer> script;
        int result;
    } cases[] = {
        {0, {pcpeer::Answer::wrong}, kSendRefused},
        {1, {pcpeer::Answer::nak, pcpeer::Answer::nak, pcpeer::Answer::ok}, 0},
        {1, std::deque<pcpeer::Answer>(5, pcpeer::Answer::nak), kSendRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format * 10 + c.result);
        PeerThread peer(c.format == 0 ? pcpeer::Protocol::block : pcpeer::Protocol::line, c.script);
        write_host(root() / "ports.conf", "COM2=" + peer.near_end() + "\n");
        SetSendDevice(0);
        SetSendFormat(c.format);
        EXPECT_EQ(Transfer(Lines()), c.result);
    }
}

} // namespace
