// The APA and SIMA formats over RS-232C from the send and receive screens, headless, with the test
// as the computer at the far end of a pseudo-terminal named COM2: the stored line settings used,
// the APA exchange both ways with its reply lines, the APA send's two error ends with the port
// closed before the box, the SIMA stream both ways, a SIMA point outside the coordinates named in
// the end box, a SIMA receive without "G99," ended by the user, and the box of a port that does not
// open.

#include "utilities/filexfer/filexfer_resource.h"
#include "utilities/filexfer/tests/drive.h"
#include "utilities/filexfer/tests/points.h"
#include "utilities/filexfer/tests/serial_fixture.h"
#include "utilities/filexfer/xfer_settings.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "outside/seriallink/seriallink_testing.h"
#include "platform/testkit/screen_layout.h"

#include <gtest/gtest.h>

#include <termios.h>

namespace olza::filexfer {
namespace {

using namespace formkit::screen_test;
using drive::Choose;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

// The character before the last comma is a check over the bytes in front of it: their sum modulo
// 64, plus 32. Here 0x06 and the comma give 6 + 44 = 50, and 50 + 32 = 82 is 'R'.
const std::string kAckLine = "\x06,R,\r\n";
// By the same sum, 21 + 44 = 65, which leaves 1 modulo 64, and 1 + 32 = 33 is '!'.
const std::string kNakLine = "\x15,!,\r\n";

// The end box: what it said, its icon, and whether the port was closed before it showed.
struct EndBox {
    // An empty text also means that the box has not shown yet; WaitFor relies on it, so each run
    // needs a fresh EndBox.
    Box box;
    bool stop = false;
    bool portClosed = false;
};

// Only registers the answer, so call it before the step that can end the run. The handler writes
// through `end`, which must live until the box has shown.
void AnswerEnd(EndBox* end) {
    testkit::on_next_modal([end](HWND box) {
        end->box = {without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT))), text_of(box), 0};
        end->stop = IsWindowVisible(GetDlgItem(box, IDC_TMB_ICON_STOP)) != FALSE;
        // Read while the box still stands, before OK is tapped; later it could not tell whether
        // the port was closed first.
        end->portClosed = seriallink::open_port_handle() == INVALID_HANDLE_VALUE;
        tap(GetDlgItem(box, IDC_TMB_OK));
        end_if_open(box);
    });
}

// The run screen's script; what it leaves open is ended, so a failed expectation never hangs.
void Drive(std::function<void(HWND)> script) {
    // A failed ASSERT inside the script returns from the script alone, so the closing step after
    // it still runs.
    testkit::on_next_modal([script = std::move(script)](HWND run) {
        script(run);
        end_if_open(run);
    });
}

// Each test queues its answers before the tap that raises the windows, in the order they show: the
// start question, the run screen's script, then from within that script the end box. The tap on
// Start therefore comes last.
class LineScreens : public SerialUtility {
protected:
    void SetUp() override {
        SerialUtility::SetUp();
        SetRsPara(0, 1, 2, 0); // 9600 bps, 8 bit, none, 1 stop bit
    }
    // RS-232C, the format, every point, and the start question answered OK.
    void StartSend(HWND s, int format) {
        Choose(s, IDC_SEND_DEVICE, kSerial);
        Choose(s, IDC_SEND_FORMAT, format);
        tap(item(s, IDC_SEND_ALL));
        // Queued here, used only when the caller taps Start.
        answer_box(IDC_TMB_OC_OK);
    }
    void StartReceive(HWND s, int format) {
        Choose(s, IDC_RECV_DEVICE, kSerial);
        Choose(s, IDC_RECV_FORMAT, format);
        answer_box(IDC_TMB_OC_OK);
    }
    // What the run sends until it ends with `tail` or a while passed.
    std::string SentUntil(const std::string& tail) {
        // A tail of "\r\n" yields a single APA line because the sender then waits for its answer;
        // the SIMA stream does not wait and needs its last line as the tail. On running out of
        // rounds the partial text is returned, so the failed comparison shows it.
        std::string got;
        for (int i = 0; i < 40 && !got.ends_with(tail); ++i) {
            testkit::advance(100);
            got += pty.read(1);
        }
        return got;
    }
    // Timer messages do not pile up: one tick per advance at most.
    void WaitFor(const EndBox& end) {
        // The silent APA end takes 500 ticks, so at least 500 advances; 2000 leaves room for
        // advances that bring no tick.
        for (int i = 0; i < 2000 && end.box.text.empty(); ++i)
            testkit::advance(20);
    }
    // Binding to a const reference lets the address be taken even if settings() returns a
    // temporary, which lives until the call is over.
    bool Speed9600() const { return cfgetospeed(&static_cast<const termios&>(pty.settings())) == B9600; }
};

TEST_F(LineScreens, ApaSendWaitsForEachReplyLine) {
    Connect();
    Point(1, u"P1", 100.0, 200.0);
    EndBox end;
    RunWith(kSend, [&](HWND s) {
        StartSend(s, kApa);
        Drive([&](HWND run) {
            EXPECT_EQ(Ticks(9), "A,01,Z,\r\n");
            EXPECT_TRUE(Speed9600()) << "the stored line settings";
            pty.write(kAckLine);
            EXPECT_EQ(SentUntil("\r\n"), "G,P1,100.0000,200.0000,,C,\r\n");
            pty.write(kNakLine);
            EXPECT_EQ(SentUntil("\r\n"), "G,P1,100.0000,200.0000,,C,\r\n") << "resent on NAK";
            EXPECT_EQ(text_of(item(run, IDC_RUN_POINT)), u"    1:P1              ");
            save_screenshot("filexfer_apa_send");
            testkit::expect_reads_whole(run);
            pty.write(kAckLine);
            EXPECT_EQ(SentUntil("\r\n"), "Z,&,\r\n");
            // Must precede the last ACK: that answer to the closing line ends the run and raises
            // the box.
            AnswerEnd(&end);
            pty.write(kAckLine);
            WaitFor(end);
        });
        tap(item(s, IDC_SEND_START));
    });
    EXPECT_EQ(end.box.text, u"座標送信を終了しました。");
    EXPECT_EQ(end.box.caption, u"確認");
    EXPECT_FALSE(end.stop);
}

TEST_F(LineScreens, ApaSendEndsOnSixtyNaksOrSilence) {
    Connect();
    for (bool naks : {true, false}) {
        // Declared inside the loop, so the second pass does not take the first pass's text for its
        // own box.
        EndBox end;
        RunWith(kSend, [&](HWND s) {
            StartSend(s, kApa);
            Drive([&](HWND) {
                ASSERT_EQ(Ticks(9), "A,01,Z,\r\n");
                AnswerEnd(&end);
                if (naks) {
                    // NAKs 1 to 59 each bring the opening line again; the sixtieth, written after
                    // the loop, brings the end box instead. In the other pass nothing is written
                    // and the run ends by its tick count.
                    for (int i = 1; i < 60; ++i) {
                        pty.write(kNakLine);
                        ASSERT_EQ(SentUntil("\r\n"), "A,01,Z,\r\n") << i;
                    }
                    pty.write(kNakLine);
                }
                WaitFor(end);
            });
            tap(item(s, IDC_SEND_START));
        });
        EXPECT_EQ(end.box.text,
                  naks ? u"タイムアウトエラーが発生しました。通信先を確認ください。" : u"返答がありません。");
        EXPECT_EQ(end.box.caption, u"通信エラー");
        EXPECT_TRUE(end.stop);
        EXPECT_TRUE(end.portClosed) << "the port is closed before the box";
        EXPECT_EQ(pty.read(100), "") << "nothing more was sent";
    }
}

TEST_F(LineScreens, ApaReceiveAnswersAndStores) {
    Connect();
    EndBox end;
    RunWith(kReceive, [&](HWND s) {
        StartReceive(s, kApa);
        Drive([&](HWND run) {
            testkit::advance(100);
            EXPECT_EQ(text_of(item(run, IDC_LINE_STATE)), u"開始ｺｰﾄﾞ受信中");
            pty.write("A,01,Z,\r\n");
            EXPECT_EQ(Ticks(6), kAckLine);
            pty.write("G,P1,100.0000,200.0000,30.0000,T,\r\n");
            EXPECT_EQ(Ticks(6), kAckLine);
            // The bytes up to the comma before the check sum to 996, which leaves 36 modulo 64; 36
            // + 32 = 68 is 'D', so 'E' is refused.
            pty.write("G,P2,1.0000,2.0000,,E,\r\n"); // wrong checksum
            EXPECT_EQ(Ticks(6), kNakLine);
            EXPECT_EQ(text_of(item(run, IDC_LINE_STATE)), u"座標ﾃﾞｰﾀ受信中(2)");
            save_screenshot("filexfer_apa_receive");
            AnswerEnd(&end);
            pty.write("Z,&,\r\n");
            EXPECT_EQ(Ticks(6), kAckLine);
            WaitFor(end);
        });
        tap(item(s, IDC_RECV_START));
    });
    EXPECT_EQ(end.box.text, u"座標受信を終了しました。");
    EXPECT_EQ(end.box.caption, u"確認");
    EXPECT_EQ(NameAt(1), u"P1");
    // The refused P2 was never resent, so only P1 is in the list, and the closing line still ends
    // the run normally.
    EXPECT_EQ(JZaGetCnt(), 1);
}

TEST_F(LineScreens, SimaBothWays) {
    Connect();
    // The fifth decimal shows the rounding: 100.00005 goes out as 100.0001. The height is set to
    // show that the SIMA line leaves its Z field empty.
    Point(12, u"A-1", 100.00005, 200.0, 30.0);
    EndBox sent;
    RunWith(kSend, [&](HWND s) {
        StartSend(s, kSima);
        Drive([&](HWND) {
            // Registered before anything is read, since the stream waits for no answer and may
            // reach its end box while SentUntil is still advancing.
            AnswerEnd(&sent);
            const std::string all = SentUntil("G99,\r\n");
            EXPECT_TRUE(all.starts_with("Z00,*** ")) << all;
            EXPECT_TRUE(
                all.ends_with("A00,\r\nA01,   12,A-1             ,100.0001,200.0000,,\r\nA99,\r\nG99,\r\n"))
                << all;
            EXPECT_TRUE(Speed9600());
            WaitFor(sent);
        });
        tap(item(s, IDC_SEND_START));
    });
    EXPECT_EQ(sent.box.text, u"座標送信を終了しました。");

    EndBox received;
    RunWith(kReceive, [&](HWND s) {
        StartReceive(s, kSima);
        Drive([&](HWND run) {
            // Number 12 is already in the list and takes the new name; 40 is new.
            pty.write("G00,01,Genba1,\r\nA01,   12,NEW,1.5,2.5,3.5,\r\nA01,   40,Q,7,8,,\r\n");
            // The search gives a negative result until the point is stored. Waiting for the second
            // point makes the counter below read 2; the G00 line is not counted.
            for (int i = 0; i < 50 && JZaSearchNo(40) < 0; ++i)
                testkit::advance(100);
            EXPECT_EQ(text_of(item(run, IDC_LINE_STATE)), u"座標ﾃﾞｰﾀ受信中(2)");
            save_screenshot("filexfer_sima_receive");
            AnswerEnd(&received);
            pty.write("A99,\r\nG99,\r\n");
            WaitFor(received);
            EXPECT_EQ(pty.read(1), "") << "SIMA answers nothing";
        });
        tap(item(s, IDC_RECV_START));
    });
    EXPECT_EQ(received.box.text, u"座標受信を終了しました。");
    EXPECT_EQ(NameAt(12), u"NEW");
    EXPECT_EQ(NameAt(40), u"Q");
}

TEST_F(LineScreens, ASimaPointOutsideTheCoordinatesEndsTheReceiveNamingItsLine) {
    Connect();
    EndBox end;
    RunWith(kReceive, [&](HWND s) {
        StartReceive(s, kSima);
        Drive([&](HWND) {
            AnswerEnd(&end);
            pty.write(
                "G00,01,Genba1,\r\nA01,    3,P,1,2,,\r\nA01,    4,Q,100000000,2,,\r\nA01,    5,R,1,2,,\r\n");
            WaitFor(end);
        });
        tap(item(s, IDC_RECV_START));
    });
    EXPECT_EQ(end.box.text, u"3行目の座標を読めません。座標受信を中断しました。");
    EXPECT_EQ(end.box.caption, u"エラー");
    EXPECT_TRUE(end.stop);
    EXPECT_TRUE(end.portClosed);
    EXPECT_EQ(NameAt(3), u"P") << "what came before stays";
    EXPECT_LT(JZaSearchNo(4), 0);
    EXPECT_LT(JZaSearchNo(5), 0) << "the run ended at the point it could not take";
}

TEST_F(LineScreens, ASimaStreamWithoutItsEndRunsUntilCancelled) {
    Connect();
    Box question;
    RunWith(kReceive, [&](HWND s) {
        StartReceive(s, kSima);
        Drive([&](HWND run) {
            pty.write("G00,01,Genba1,\r\nA01,    3,P,1,2,,\r\nA99,\r\n");
            // Far more ticks than the three lines need, so a run that took A99 for the end would
            // have closed by now.
            for (int i = 0; i < 150; ++i)
                testkit::advance(20);
            EXPECT_TRUE(drive::Open(run)) << "no end without G99";
            answer_box(IDC_TMB_YN_YES, &question);
            tap(item(run, IDCANCEL));
            // Checked without advancing the clock after the tap.
            EXPECT_FALSE(drive::Open(run)) << "Yes closes the screen at once";
        });
        tap(item(s, IDC_RECV_START));
    });
    EXPECT_EQ(question.text, u"中止してもよろしいですか？");
    EXPECT_EQ(NameAt(3), u"P") << "what came before stays";
    // Cancelling has to release the port as well, not just close the screen.
    EXPECT_EQ(seriallink::open_port_handle(), INVALID_HANDLE_VALUE);
}

TEST_F(LineScreens, APortThatDoesNotOpenSaysSo) {
    // Connect is not called here, so no far end stands behind the port.
    for (int format : {kApa, kSima}) {
        for (int which : {kSend, kReceive}) {
            Box failed;
            RunWith(which, [&](HWND s) {
                if (which == kSend)
                    StartSend(s, format);
                else
                    StartReceive(s, format);
                // Second in the queue after the start question. The failure box comes in place of
                // the run screen, so no run script is queued.
                answer_box(IDC_TMB_OK, &failed);
                tap(item(s, which == kSend ? IDC_SEND_START : IDC_RECV_START));
            });
            EXPECT_EQ(failed.text, u"通信開始に失敗しました。") << format << which;
            EXPECT_EQ(failed.caption, u"通信エラー") << format << which;
        }
    }
}

} // namespace
} // namespace olza::filexfer
