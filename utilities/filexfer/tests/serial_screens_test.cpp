// The standard format over RS-232C from the send and receive screens, headless, with the test as
// the computer at the far end of a pseudo-terminal named COM2: the frames of an empty send, a
// point received and stored, and the box of a port that does not open.

#include "utilities/filexfer/block_frames.h"
#include "utilities/filexfer/filexfer_resource.h"
#include "utilities/filexfer/tests/drive.h"
#include "utilities/filexfer/tests/points.h"
#include "utilities/filexfer/tests/serial_fixture.h"
#include "utilities/filexfer/xfer_settings.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "platform/testkit/ui.h"

#include <gtest/gtest.h>

namespace olza::filexfer {
namespace {

using namespace formkit::screen_test;
using drive::Choose;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

// Index of the RS-232C entry in the device combo, which the send and receive screens fill with
// that entry first and the file entry second.
constexpr int kSerial = 0;

// Copies the frame by iterators rather than as a C string, so a zero byte inside a frame could not
// cut the expected text short.
std::string Frame(int kind) {
    const auto f = TextFrame(kind);
    return std::string(f->begin(), f->end());
}

// RS-232C, every point, and the start question answered OK.
void SerialSendOfAll(HWND s) {
    Choose(s, IDC_SEND_DEVICE, kSerial);
    tap(item(s, IDC_SEND_ALL));
    // The answer is queued now because the question comes up inside the later tap on Start, which
    // does not return until the run has ended.
    answer_box(IDC_TMB_OC_OK);
}

using SerialScreens = SerialUtility;

// Connect() is not called here, so no COM2 entry is written to ports.conf. A fresh Box for each
// screen keeps one screen's text from passing for the other's.
TEST_F(SerialScreens, APortThatDoesNotOpenSaysSo) {
    for (int which : {kSend, kReceive}) {
        Box failed;
        RunWith(which, [&](HWND s) {
            Choose(s, which == kSend ? IDC_SEND_DEVICE : IDC_RECV_DEVICE, kSerial);
            // The send screen opens with Start disabled until a range is added or all points are
            // chosen; the receive screen needs no such step.
            if (which == kSend)
                tap(item(s, IDC_SEND_ALL));
            ASSERT_TRUE(IsWindowEnabled(item(s, which == kSend ? IDC_SEND_START : IDC_RECV_START)));
            // Answers are used in the order queued: first the start question, then the failure
            // box, whose text is kept.
            answer_box(IDC_TMB_OC_OK);
            answer_box(IDC_TMB_OK, &failed);
            tap(item(s, which == kSend ? IDC_SEND_START : IDC_RECV_START));
        });
        EXPECT_EQ(failed.text, u"通信開始に失敗しました。") << which;
        EXPECT_EQ(failed.caption, u"通信エラー") << which;
    }
}

TEST_F(SerialScreens, AnEmptyListGoesAsTheProtocolsFramesAlone) {
    Connect();
    // This point must not be sent: the end frame is expected straight after the start frame, with
    // no record between them.
    Point(1, u"NOXY");
    Box end;
    RunWith(kSend, [&](HWND s) {
        SerialSendOfAll(s);
        // The script has to be in place before Start is tapped, since it plays the computer while
        // the run's own modal loop is active.
        testkit::on_next_modal([&](HWND run) {
            EXPECT_EQ(Ticks(8), Frame('V'));
            pty.write("\x06");
            EXPECT_EQ(Ticks(8), Frame('M'));
            pty.write("\x06");
            testkit::advance(200);
            EXPECT_EQ(pty.read(1), "") << "the start frame waits for the computer's poll";
            pty.write("\x05");
            EXPECT_EQ(Ticks(14), Frame('A'));
            save_screenshot("filexfer_block_send");
            pty.write("\x06\x05"); // the ACK and the first poll at once
            EXPECT_EQ(Ticks(43), Frame('E'));
            // The closing box can appear during the ticks that read the final byte, so its answer
            // must be waiting before the last ACK is written.
            answer_box(IDC_TMB_OK, &end);
            pty.write("\x06");
            EXPECT_EQ(Ticks(1), "\x17");
            (void)run;
        });
        tap(item(s, IDC_SEND_START));
    });
    EXPECT_EQ(end.text, u"座標送信を終了しました。");
    EXPECT_EQ(end.caption, u"確認");
}

TEST_F(SerialScreens, CancellingTheSendSendsEtbAndSaysItBrokeOff) {
    Connect();
    Box end;
    RunWith(kSend, [&](HWND s) {
        SerialSendOfAll(s);
        testkit::on_next_modal([&](HWND run) {
            EXPECT_EQ(Ticks(8), Frame('V'));
            // Tapping Cancel raises a yes/no question and later the closing box, so both answers
            // are queued before the tap.
            answer_box(IDC_TMB_YN_YES);
            answer_box(IDC_TMB_OK, &end);
            tap(item(run, IDCANCEL));
            EXPECT_EQ(pty.read(1), "\x17");
            // The closing box comes some time after the ETB; the clock moves in steps of 20, at
            // most 2000 in all, and stops once the box text is caught.
            for (int i = 0; i < 100 && end.text.empty(); ++i)
                testkit::advance(20);
        });
        tap(item(s, IDC_SEND_START));
    });
    EXPECT_EQ(end.text, u"座標送信を中断しました。");
    EXPECT_EQ(end.caption, u"確認");
}

TEST_F(SerialScreens, APointIsReceivedAndStored) {
    Connect();
    Box end;
    RunWith(kReceive, [&](HWND s) {
        Choose(s, IDC_RECV_DEVICE, kSerial);
        answer_box(IDC_TMB_OC_OK);
        testkit::on_next_modal([&](HWND run) {
            pty.write(Frame('V'));
            EXPECT_EQ(Ticks(1), "\x06");
            pty.write(Frame('M'));
            // One ACK answers the frame and the ENQ after it polls for the next one; after the
            // first frame only the ACK came.
            EXPECT_EQ(Ticks(2), "\x06\x05");
            const auto r = RecordFrame({kRecordXYZ, 300, "P1", 100.0, 200.0, 30.0});
            pty.write(std::string(r->begin(), r->end()));
            EXPECT_EQ(Ticks(2), "\x06\x05");
            EXPECT_EQ(text_of(item(run, IDC_RECV_STATE)), u"座標ﾃﾞｰﾀ受信中(2)");
            save_screenshot("filexfer_block_receive");
            answer_box(IDC_TMB_OK, &end);
            pty.write("\x17");
            // The read in each round takes whatever the run still sends, while the ticks let it
            // reach its closing box.
            for (int i = 0; i < 20 && end.text.empty(); ++i) {
                testkit::advance(200);
                pty.read(1);
            }
        });
        tap(item(s, IDC_RECV_START));
    });
    EXPECT_EQ(end.text, u"座標受信を終了しました。");
    EXPECT_EQ(NameAt(300), u"P1");
    // Reads the point back through the store by its number, 300, so the check covers what was
    // stored and not just what the screen showed.
    double x = 0, y = 0;
    JZaGetXY(JZaSearchNo(300), &x, &y);
    EXPECT_EQ(std::pair(x, y), std::pair(100.0, 200.0));
}

} // namespace
} // namespace olza::filexfer
