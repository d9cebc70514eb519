// The pass-through port over "COM1:" and "COM2:" (pty pairs): its line settings, bytes both
// ways, the key bytes, the arrival notice, and the exports without a port.

#include "libs/tslinkT/core/pass_kind.h"
#include "libs/tslinkT/core/pass_port.h"
#include "libs/tslinkT/driver/controller_hooks.h"
#include "libs/tslinkT/tests/core/core_fixture.h"
#include "libs/tslinkT/tests/link_test_kit.h"

#include "libs/tslink/tslink.h"

#include "platform/device/play_sound.h"
#include "platform/files/registry.h"
#include "platform/testkit/pty_pair.h"

namespace tscore_test {
namespace {

using tslink_test::pump_until;

using Pty = olza::testkit::PtyPair;

class PassPort : public CoreTest {
protected:
    olza::testkit::DeviceOptions device_options() const override {
        olza::testkit::DeviceOptions o;
        o.manual_clock = false; // the worker polls its port every 20 ms
        return o;
    }
    void SetUp() override {
        CoreTest::SetUp();
        SetRequestedPassKind(0);
        SetOpenPassKind(0);
        write_host(root() / "ports.conf", "COM1=" + com1.near_end() + "\nCOM2=" + com2.near_end() + "\n");
        open_library(bar().hwnd());
        connect(3);
        port = std::make_unique<TsPassPort>();
        bar().on_bytes_arrived = [this] { HandleBytesArrived(*m_core); };
    }
    void TearDown() override {
        port.reset();
        CoreTest::TearDown();
    }
    void open_port(int kind) {
        ASSERT_EQ(TSLINKComInit(kind), 0);
        port->SetUp(); // command 28, as the link thread runs it
        ASSERT_EQ(TSLINKGetStatus(4), kind);
    }
    // "Bps", the rate of "COM1:" and "COM2:".
    static void set_rate(DWORD rate) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza\\Data\\System\\TS", 0, nullptr,
                                 0, 0, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueEx(key, u"Bps", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&rate), sizeof rate);
        RegCloseKey(key);
    }
    std::vector<int> keys_pressed() {
        std::vector<int> keys;
        for (const BarMessage& m : bar().messages)
            if (m.message == WM_INSTREPORT && m.wparam == kReportPressKey)
                keys.push_back(static_cast<int>(m.lparam));
        return keys;
    }
    int arrivals() {
        int n = 0;
        for (const BarMessage& m : bar().messages)
            n += m.message == WM_INSTREPORT && m.wparam == kReportBytesArrived;
        return n;
    }

    Pty com1, com2;
    std::unique_ptr<TsPassPort> port;
};

TEST_F(PassPort, WithoutAPortNothingIsSentOrReceived) {
    char out = 'u';
    EXPECT_EQ(TSLINKComRecv(&out), -1);
    EXPECT_EQ(out, 'u');
    EXPECT_EQ(TSLINKComSend("abc", 3), -1); // nothing queued, and the caller is told
    EXPECT_EQ(port->TakeSend(), nullptr);
    EXPECT_EQ(TSLINKComInit(2), 0);
    EXPECT_EQ(host.commands, std::vector<int>{28});
    EXPECT_EQ(TSLINKGetStatus(4), 0); // opened only by command 28
    EXPECT_EQ(RequestedPassKind(), 2);
}

TEST_F(PassPort, Com1CarriesBytesBothWaysAt9600Baud8N1) {
    open_port(2);
    const termios t = com1.settings();
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_EQ(TSLINKComSend("hello", 5), 0);
    EXPECT_EQ(com1.read(5), "hello");

    std::vector<int> taken;
    host.on_event = [&](int code) {
        char c = 0;
        while (code == 60 && TSLINKComRecv(&c) == 0)
            taken.push_back(static_cast<unsigned char>(c));
    };
    com1.write("\x41\x07\x42");
    ASSERT_TRUE(pump_until([&] { return keys_pressed().size() == 1; }));
    EXPECT_EQ(taken, (std::vector<int>{0x41, 0x42}));
    EXPECT_EQ(keys_pressed(), std::vector<int>{kRecordKey});

    taken.clear();
    bar().messages.clear();
    com1.write("\x07\x08");
    ASSERT_TRUE(pump_until([&] { return keys_pressed().size() == 1; }));
    EXPECT_TRUE(taken.empty());
    char none = 'u';
    EXPECT_EQ(TSLINKComRecv(&none), -1);
    EXPECT_EQ(none, 'u');
    EXPECT_EQ(keys_pressed(), std::vector<int>{kMeasureKey});
    port->Close();
    EXPECT_EQ(TSLINKGetStatus(4), 0);
}

// A port asked to open again (a program's settings saved) is about to close: what a program
// wrote to it would be dropped with it, or answered after it had gone. It is reported open only
// once command 28 has opened it again, at the rate set meanwhile.
TEST_F(PassPort, APortAskedToReopenIsReportedOpenOnlyOnceReopened) {
    open_port(2);
    set_rate(4800);
    ASSERT_EQ(TSLINKComInit(2), 0);
    EXPECT_EQ(host.commands, (std::vector<int>{28, 28}));
    EXPECT_EQ(TSLINKGetStatus(4), 0) << "reported open while about to close";
    port->SetUp();
    EXPECT_EQ(TSLINKGetStatus(4), 2);
    const termios t = com1.settings();
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B4800));
    EXPECT_EQ(TSLINKComSend("hello", 5), 0);
    EXPECT_EQ(com1.read(5), "hello");
}

TEST_F(PassPort, Com2TakesItsRateFromTheSettingAndAScreenGetsTheSoundInstead) {
    set_rate(19200);
    open_port(3);
    const termios t = com2.settings();
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B19200));

    host.blocking = true; // a library screen is open
    olza::wave_log_clear();
    com2.write("xyz");
    ASSERT_TRUE(pump_until([&] { return arrivals() >= 1 && !olza::wave_log().empty(); }));
    EXPECT_TRUE(host.events.empty());
    EXPECT_EQ(olza::wave_log()[0].name, u"#893");
    EXPECT_TRUE(pump_until([&] { return port->ReceivedCount() == 0; })); // dropped
    char c = 0;
    EXPECT_EQ(TSLINKComRecv(&c), -1);
}

} // namespace
} // namespace tscore_test
