// The serial runs from the main program's utility tab on the manual clock, with olza-pcpeer's
// computer on a pty as COM2 answering as scripted: an empty list goes as the protocol's frames
// alone; a record refused five times ends the standard send, which still closes the exchange and
// says it broke off; cancelling it sends ETB; the APA send gives up after 60 NAKs and after
// silence; the standard receive NAKs a record with a wrong checksum and takes its resend, and
// ends on the fifth.

#include "utilities/filexfer/block_frames.h"
#include "utilities/filexfer/tests/e2e/utility_tab.h"

#include "libs/pointstore/pointstore.h"
#include "sim/pcpeer/peer_thread.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace olza::filexfer {
namespace {

using pcpeer::Answer;
using pcpeer::Fault;
using pcpeer::Protocol;

std::string Frame(int kind) {
    const auto f = TextFrame(kind);
    return std::string(f->begin(), f->end());
}

std::string Record(int no) {
    const auto r = RecordFrame({kRecordXY, no, "P" + std::to_string(no), 100.0 + no, 200.0 + no, 0.0});
    return std::string(r->begin(), r->end());
}

class SerialFaults : public UtilityTab {
protected:
    // The page opens an item when its row becomes the selected one: the same item again needs
    // the selection cleared first.
    void Again() { SendMessage(item(IDC_UTL_ITEMS), LB_SETCURSEL, static_cast<WPARAM>(-1), 0); }
};

TEST_F(SerialFaults, SendsEndAsTheComputerAnswers) {
    const std::deque<Answer> fiveNaks = {Answer::ok,  Answer::ok,  Answer::ok,  Answer::nak,
                                         Answer::nak, Answer::nak, Answer::nak, Answer::nak};
    std::deque<Answer> sixtyNaks(61, Answer::nak);
    sixtyNaks.front() = Answer::ok; // the opening line
    const struct Case {
        const char* what;
        int format;
        int points;
        Protocol protocol;
        std::deque<Answer> script;
        int cancelAfter; // ticks; -1 never
        const char16_t* end;
        std::string kept; // by the computer; "-" not checked
    } cases[] = {
        {"an empty list",
         kStandard,
         0,
         Protocol::zhy,
         {},
         -1,
         u"座標送信を終了しました。",
         Frame('V') + Frame('M') + Frame('A') + Frame('E')},
        {"five NAKs for a record", kStandard, 2, Protocol::zhy, fiveNaks, -1, u"座標送信を中断しました。",
         Frame('V') + Frame('M') + Frame('A') + Frame('E')},
        {"cancelled", kStandard, 300, Protocol::zhy, {}, 30, u"座標送信を中断しました。", "-"},
        {"60 NAKs", kApa, 1, Protocol::apa, sixtyNaks, -1,
         u"タイムアウトエラーが発生しました。通信先を確認ください。", "-"},
        {"silence", kApa, 1, Protocol::apa, {Answer::ok, Answer::silent}, -1, u"返答がありません。", "-"},
    };
    for (const Case& c : cases) {
        JZaReset();
        for (int no = 1; no <= c.points; ++no)
            Point(no, u"P", 100.0 + no, 200.0 + no);
        pcpeer::PeerThread computer(c.protocol, c.script);
        Connect(computer.near_end());
        Box end;
        Again();
        Transfer(kSendItem, c.format, k2D, u"", &end, [&](HWND run) {
            if (c.cancelAfter >= 0) {
                for (int i = 0; i < c.cancelAfter; ++i) {
                    computer.settle();
                    testkit::advance(20);
                }
                // 中止, and "yes" to its question; then the end box.
                testkit::forget_pending_answers();
                answer_box(IDC_TMB_YN_YES);
                answer_box(IDC_TMB_OK, &end);
                testkit::tap(GetDlgItem(run, IDCANCEL));
            }
            Pace(run, computer);
        });
        EXPECT_EQ(end.text, c.end) << c.what;
        if (c.format == kStandard) {
            // The exchange is closed however the points went: the computer is done (ETB).
            computer.settle();
            EXPECT_TRUE(computer.receiver().done()) << c.what;
        }
        computer.join();
        if (c.kept != "-") {
            EXPECT_EQ(computer.receiver().accepted(), c.kept) << c.what;
        }
    }
}

TEST_F(SerialFaults, TheStandardReceiveRefusesABadRecordUntilTheFifthTime) {
    const std::string frames = Frame('V') + Frame('M') + Frame('A') + Record(1) + Record(2) + Frame('E');
    const struct Case {
        const char* what;
        std::deque<Fault> faults; // of the sendings in turn
        const char16_t* end;
        int stored;
        int naks; // the computer heard
    } cases[] = {
        {"one bad checksum",
         {Fault::ok, Fault::ok, Fault::ok, Fault::bad},
         u"座標受信を終了しました。",
         2,
         1},
        {"five",
         {Fault::ok, Fault::ok, Fault::ok, Fault::bad, Fault::bad, Fault::bad, Fault::bad, Fault::bad},
         u"座標受信を中断しました。",
         0,
         5},
    };
    for (const Case& c : cases) {
        JZaReset();
        pcpeer::SenderThread computer(Protocol::zhy, frames, c.faults);
        Connect(computer.near_end());
        Box end;
        Again();
        Transfer(kReceiveItem, kStandard, k2D, u"", &end, [&](HWND run) {
            computer.start();
            Pace(run, computer);
        });
        computer.settle();
        computer.join();
        EXPECT_EQ(end.text, c.end) << c.what;
        EXPECT_EQ(JZaGetCnt(), c.stored) << c.what;
        EXPECT_EQ(computer.sender().naks(), c.naks) << c.what;
        if (c.stored > 0) {
            EXPECT_EQ(NameAt(1), u"P1");
            EXPECT_EQ(NameAt(2), u"P2");
        }
    }
}

} // namespace
} // namespace olza::filexfer
