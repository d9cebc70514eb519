// The send transport against bytes written out by hand: file framings, the block protocol and
// the line protocol with a scripted receiver on the manual clock, the abort paths and a failed
// write.

#include "programs/planesend/send_settings.h"
#include "programs/planesend/send_transport.h"
#include "programs/planesend/send_transport_testing.h"

#include "libs/prefstore/prefstore.h"
#include "platform/files/file_ops.h"
#include "platform/kernel/clock.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/power_cut.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <deque>
#include <string>

namespace {

using namespace olza::planesend;

// The receiving computer: what it was sent, and the bytes it answers with, one per read. With
// no answer left it is silent, and each read lets 100 ms pass on the manual clock.
struct Receiver {
    std::string sent;
    std::deque<unsigned char> answers;
    bool open = false;
    int openResult = 0;
    int opens = 0;
    int closes = 0;
    std::u16string params;
    bool lineError = false;
    int flushes[2] = {0, 0};
};
Receiver* g_peer = nullptr;

int peer_open(const WCHAR*, const WCHAR* params) {
    ++g_peer->opens;
    g_peer->params = params;
    g_peer->open = g_peer->openResult == 0;
    return g_peer->openResult;
}
void peer_close() {
    ++g_peer->closes;
    g_peer->open = false;
}
int peer_send(const void* data, int n) {
    g_peer->sent.append(static_cast<const char*>(data), static_cast<size_t>(n));
    return n;
}
int peer_recv(void* buf, int) {
    if (g_peer->answers.empty()) {
        olza::clock_advance(100);
        return 0;
    }
    *static_cast<unsigned char*>(buf) = g_peer->answers.front();
    g_peer->answers.pop_front();
    return 1;
}
void peer_flush(int which) {
    ++g_peer->flushes[which != 0 ? 1 : 0];
    if (g_peer->lineError)
        g_peer->answers.clear(); // the bytes that came with the error
    g_peer->lineError = false;
}
int peer_error() {
    return g_peer->lineError ? 1 : 0;
}
constexpr SerialCalls kPeer{peer_open, peer_open, peer_close, peer_send, peer_recv, peer_flush, peer_error};

const std::string kAck = "\x06", kNak = "\x15", kEot = "\x04", kSoh = "\x01";

class Transport : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        SetProgramContext(33, u"平面データ送信");
        LoadSendSettings();
        g_peer = &peer;
        SetSerialCalls(&kPeer);
        SetRsPort(u"COM2:");
        SetRsPara(1, 0, 0, 1); // 4800,E,7,2
        std::filesystem::create_directories(root() / "My Documents");
    }
    void TearDown() override {
        SetSerialCalls(nullptr);
        g_peer = nullptr;
        DeviceTest::TearDown();
    }
    void use(int device, int format) {
        SetSendDevice(device);
        SetSendFormat(format);
        SetSendFileName(u"\\My Documents\\data.35");
    }
    void answer(const std::string& bytes) {
        for (char c : bytes)
            peer.answers.push_back(static_cast<unsigned char>(c));
    }
    std::filesystem::path file() const { return root() / "My Documents" / "data.35"; }
    Receiver peer;
};

TEST_F(Transport, FileFramings) {
    use(1, 0);
    ASSERT_EQ(OpenSendDevice(), 0);
    ASSERT_EQ(StartTransfer(), 0);
    ASSERT_EQ(SendLine("/HEAD,35"), 0);
    ASSERT_EQ(SendLine(""), 0);
    ASSERT_EQ(SendEndOfData(), 0);
    EXPECT_EQ(FinishTransfer(), 0);
    CloseSendDevice();
    EXPECT_EQ(read_host(file()), "/HEAD,35\r\n\r\n/EOF\r\n");

    // APA: line, checksum character, comma, CR LF; the start line's checksum is 0x5C.
    use(1, 1);
    ASSERT_EQ(OpenSendDevice(), 0);
    ASSERT_EQ(StartTransfer(), 0);
    ASSERT_EQ(SendLine("L1"), 0);
    ASSERT_EQ(SendEndOfData(), 0);
    EXPECT_EQ(FinishTransfer(), 0);
    CloseSendDevice();
    EXPECT_EQ(read_host(file()), "A,02,Morvane Field Computer Sysytem,,\x5C,\r\n"
                                 "L1],\r\n"
                                 "Z,&,\r\n");
    EXPECT_EQ(peer.opens, 0);
}

TEST_F(Transport, BlocksOverThePort) {
    use(0, 0);
    answer(kNak);
    ASSERT_EQ(OpenSendDevice(), 0);
    EXPECT_EQ(peer.params, u"9600,N,8,1"); // whatever the user's settings say
    ASSERT_EQ(StartTransfer(), 0);
    EXPECT_EQ(peer.sent, kAck);
    const std::string line(100, 'a');
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(SendLine(line.c_str()), 0);
    EXPECT_EQ(peer.sent, kAck); // ten lines fill 1010 bytes: nothing sent yet
    answer(kAck);
    ASSERT_EQ(SendLine(line.c_str()), 0); // the eleventh does not fit
    std::string block;
    for (int i = 0; i < 10; ++i)
        block += line + "\r";
    block += std::string(14, ' ');
    // 10 x (100 x 0x61 + 0x0D) + 14 x 0x20 = 97578; & 0x3F = 0x2A; + 0x20 = 'J'.
    EXPECT_EQ(peer.sent, kAck + kSoh + block + "J");
    EXPECT_EQ(peer.flushes[0], 1); // before the block

    // The rest goes out at the finish, then EOT, each acknowledged.
    peer.sent.clear();
    ASSERT_EQ(SendEndOfData(), 0);
    answer(kAck + kAck);
    EXPECT_EQ(FinishTransfer(), 0);
    const std::string last = line + "\r/EOF\r";
    ASSERT_EQ(peer.sent.size(), 1u + 1024 + 1 + 1);
    EXPECT_EQ(peer.sent.substr(1, last.size()), last);
    EXPECT_EQ(peer.sent.substr(1 + last.size(), 1024 - last.size()), std::string(1024 - last.size(), ' '));
    EXPECT_EQ(peer.sent.back(), '\x04');
    CloseSendDevice();
    EXPECT_FALSE(peer.open);
}

TEST_F(Transport, LineOfExactlyTheRestStaysInTheBlock) {
    use(0, 0);
    answer(kNak);
    ASSERT_EQ(OpenSendDevice(), 0);
    ASSERT_EQ(StartTransfer(), 0);
    ASSERT_EQ(SendLine(std::string(1000, 'b').c_str()), 0);
    ASSERT_EQ(SendLine(std::string(22, 'c').c_str()), 0); // 1001 + 22 + 1 = 1024
    EXPECT_EQ(peer.sent, kAck);
    answer(kAck);
    ASSERT_EQ(SendLine("y"), 0);
    // 1000 x 0x62 + 0x0D + 22 x 0x63 + 0x0D = 100204; & 0x3F = 0x2C; + 0x20 = 'L'; no padding.
    EXPECT_EQ(peer.sent, kAck + kSoh + std::string(1000, 'b') + "\r" + std::string(22, 'c') + "\rL");
}

TEST_F(Transport, StartAndBlockAnswers) {
    use(0, 0);
    struct Case {
        const char* what;
        std::string answers;
        int start;
    } cases[] = {
        {"ACK instead of NAK", kAck, kSendRefused},
        {"silence", "", kSendTimeout},
        {"NAK", kNak, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        peer.answers.clear();
        answer(c.answers);
        ASSERT_EQ(OpenSendDevice(), 0);
        const uint64_t before = olza::clock_now_ms();
        EXPECT_EQ(StartTransfer(), c.start);
        if (c.start == kSendTimeout) {
            EXPECT_GE(olza::clock_now_ms() - before, 4000u); // whole seconds of the device clock
            EXPECT_LE(olza::clock_now_ms() - before, 6100u);
        }
        CloseSendDevice();
    }
    // A refused block is not repeated.
    answer(kNak);
    ASSERT_EQ(OpenSendDevice(), 0);
    ASSERT_EQ(StartTransfer(), 0);
    peer.sent.clear();
    answer(kNak);
    ASSERT_EQ(SendLine(std::string(1023, 'x').c_str()), 0);
    EXPECT_EQ(SendLine("y"), kSendRefused);
    EXPECT_EQ(peer.sent.size(), 1026u);
}

TEST_F(Transport, TimeOutAcrossMidnight) {
    const char* tz = getenv("TZ");
    const std::string saved = tz ? tz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    olza::clock_set_wall(SYSTEMTIME{2026, 1, 0, 5, 23, 59, 58, 0});
    use(0, 0);
    ASSERT_EQ(OpenSendDevice(), 0);
    const uint64_t before = olza::clock_now_ms();
    EXPECT_EQ(StartTransfer(), kSendTimeout);
    EXPECT_LE(olza::clock_now_ms() - before, 6100u);
    if (tz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(Transport, UnconfirmedFinishIsReported) {
    use(0, 0);
    struct Case {
        const char* what;
        std::string answers;
        int result;
    } cases[] = {
        {"block refused", "\x15", kSendRefused},
        {"EOT refused", kAck + kNak, kSendRefused},
        {"EOT unanswered", kAck, kSendTimeout},
        {"both confirmed", kAck + kAck, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        peer.answers.clear();
        answer(kNak);
        ASSERT_EQ(OpenSendDevice(), 0);
        ASSERT_EQ(StartTransfer(), 0);
        ASSERT_EQ(SendEndOfData(), 0);
        answer(c.answers);
        EXPECT_EQ(FinishTransfer(), c.result);
        CloseSendDevice();
    }
}

TEST_F(Transport, ApaLinesOverThePort) {
    use(0, 1);
    ASSERT_EQ(OpenSendDevice(), 0);
    EXPECT_EQ(peer.params, u"4800,E,7,2"); // the user's settings
    answer(kAck + "\r\n");
    ASSERT_EQ(StartTransfer(), 0);
    EXPECT_EQ(peer.sent, "A,02,Morvane Field Computer Sysytem,,\x5C,\r\n");

    const std::string frame = "L1],\r\n";
    const std::string refusal = kNak + "\r\n";
    peer.sent.clear();
    answer(refusal + refusal + refusal + refusal + kAck + "\r\n");
    EXPECT_EQ(SendLine("L1"), 0);
    EXPECT_EQ(peer.sent, frame + frame + frame + frame + frame);

    peer.sent.clear();
    answer(refusal + refusal + refusal + refusal + refusal + kAck + "\r\n");
    EXPECT_EQ(SendLine("L1"), kSendRefused);
    EXPECT_EQ(peer.sent.size(), 5 * frame.size());

    // A reply line that stops before its LF is a time-out.
    peer.answers.clear();
    answer(kAck);
    EXPECT_EQ(SendLine("L1"), kSendTimeout);

    peer.answers.clear();
    peer.sent.clear();
    answer(kAck + "\r\n");
    EXPECT_EQ(SendEndOfData(), 0);
    EXPECT_EQ(peer.sent, "Z,&,\r\n");
    EXPECT_EQ(FinishTransfer(), 0); // nothing more for the line protocol
}

TEST_F(Transport, LineErrorDiscardsTheByte) {
    use(0, 0);
    ASSERT_EQ(OpenSendDevice(), 0);
    peer.lineError = true;
    answer(kNak);
    EXPECT_EQ(StartTransfer(), kSendTimeout); // the NAK came with an error and was flushed
    EXPECT_GE(peer.flushes[1], 1);
}

TEST_F(Transport, AbortPaths) {
    // File: nothing of an aborted send reaches the file; an older file of the name stays whole.
    write_host(file(), "older file");
    use(1, 0);
    AbortTransfer();
    EXPECT_EQ(read_host(file()), "older file");
    ASSERT_EQ(OpenSendDevice(), 0);
    ASSERT_EQ(SendLine("partial"), 0);
    AbortTransfer();
    EXPECT_EQ(read_host(file()), "older file");
    std::filesystem::remove(file());
    ASSERT_EQ(OpenSendDevice(), 0);
    ASSERT_EQ(SendLine("partial"), 0);
    AbortTransfer();
    EXPECT_FALSE(std::filesystem::exists(file()));

    struct Case {
        int format;
        int openResult;
        std::string mark;
    } cases[] = {
        {0, 0, kEot},
        {1, 0, "Z,&,\r\n"},
        {0, 5, kEot}, // after a failed open the mark and the close still go to the library
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format * 10 + c.openResult);
        use(0, c.format);
        peer = Receiver{};
        peer.openResult = c.openResult;
        EXPECT_EQ(OpenSendDevice(), c.openResult == 0 ? 0 : kSendPortFailed);
        const uint64_t before = olza::clock_now_ms();
        AbortTransfer();
        EXPECT_EQ(peer.sent, c.mark);
        EXPECT_EQ(olza::clock_now_ms() - before, 2000u);
        EXPECT_EQ(peer.closes, 1);
        CloseSendDevice(); // and closing again is harmless
    }
}

TEST_F(Transport, FailedWriteLeavesNoFile) {
    use(1, 0);
    const std::string line(79, 'd');
    std::string whole;
    for (int i = 0; i < 2000; ++i)
        whole += line + "\r\n";
    whole += "/EOF\r\n";
    bool reached_end = false;
    for (unsigned nth = 1; nth < 10 && !reached_end; ++nth) {
        SCOPED_TRACE(nth);
        for (const std::string older : {"", "older file"}) {
            if (older.empty())
                std::filesystem::remove(file());
            else
                write_host(file(), older);
            ASSERT_EQ(OpenSendDevice(), 0);
            olza::file_ops::inject({olza::FileOp::any, nth, ENOSPC, 10});
            int rc = 0;
            for (int i = 0; i < 2000 && rc == 0; ++i)
                rc = SendLine(line.c_str());
            if (rc == 0)
                rc = SendEndOfData();
            const bool hit = olza::file_ops::count(olza::FileOp::any) >= nth;
            olza::file_ops::reset();
            CloseSendDevice();
            if (!hit) {
                EXPECT_EQ(rc, 0);
                reached_end = true;
                continue;
            }
            EXPECT_EQ(rc, kSendWriteFailed);
            // The older file or none, or (when only the last flush of the folder failed) the
            // whole new one: never a part of it.
            const std::string now = std::filesystem::exists(file()) ? read_host(file()) : "(none)";
            EXPECT_TRUE(now == (older.empty() ? "(none)" : older) || now == whole) << now.size() << " bytes";
        }
    }
    EXPECT_TRUE(reached_end);
}

// A power cut during a send to a file leaves the older file of the name or the whole new one,
// and the new one once the send has ended.
TEST_F(Transport, APowerCutLeavesTheOlderFileOrTheWholeNewOne) {
    write_host(file(), "older file");
    use(1, 0);
    std::string sent;
    olza::testkit::PowerCut cut(root());
    cut.call([&] {
        ASSERT_EQ(OpenSendDevice(), 0);
        ASSERT_EQ(StartTransfer(), 0);
        for (int i = 0; i < 2000; ++i) {
            const std::string line = "line " + std::to_string(i) + std::string(70, '.');
            sent += line + "\r\n";
            ASSERT_EQ(SendLine(line.c_str()), 0);
        }
        ASSERT_EQ(SendEndOfData(), 0);
        sent += "/EOF\r\n";
        EXPECT_EQ(FinishTransfer(), 0);
        CloseSendDevice();
    });
    size_t states = 0;
    cut.each_state([&](const olza::testkit::PowerCut::Cut& at) {
        ++states;
        const std::string now = read_host(file());
        if (at.inside) {
            EXPECT_TRUE(now == "older file" || now == sent) << now.size() << " bytes";
        } else {
            EXPECT_EQ(now, at.returned == 0 ? "older file" : sent);
        }
    });
    EXPECT_GT(states, 2u);
}

TEST_F(Transport, ErrorTexts) {
    struct Case {
        int code;
        const char16_t* text;
    } cases[] = {
        {1, u"ファイルを作成できませんでした\nメモリ領域の残容量などを確認してください"},
        {2, u"ポートのオープンに失敗しました\n本機を一度リセットして再度実行してください"},
        {3, u"タイムアウトエラーが発生しました\n受信側を確認して再度実行してください"},
        {4, u"通信エラーが発生しました\n受信側を確認して再度実行してください"},
        {5, u"チェックサムエラーが発生しました\n受信側を確認して再度実行してください"},
        {6, u"ファイルを書き込む事ができませんでした\nメモリ領域の残容量などを確認してください"},
        {17, u"エラー：17"},
        {0, u"unchanged"},
    };
    for (const Case& c : cases) {
        WCHAR text[100] = u"unchanged";
        SendErrorText(c.code, text);
        EXPECT_EQ(std::u16string(text), c.text) << c.code;
    }
    // A file that cannot be created.
    use(1, 0);
    SetSendFileName(u"\\No Such Folder\\data.35");
    EXPECT_EQ(OpenSendDevice(), kSendCreateFailed);
}

} // namespace
