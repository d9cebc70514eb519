// The APA and SIMA receives over RS-232C against a scripted computer, with lines written out by
// hand: the APA exchange of a whole list with its reply lines, a 'G' line before the opening one
// passed over silently, a wrong checksum answered with NAK and the fifth NAK ending the run, an
// unknown line ending it; SIMA stored by number until "G99,", a stream without it running on, a
// point line too long or too short to read ending the run; the same APA lines taken twice by a file
// import and by the receive.

#include "utilities/filexfer/apa_receive.h"
#include "utilities/filexfer/sima_receive.h"
#include "utilities/filexfer/tests/list_on_disk.h"
#include "utilities/filexfer/tests/scripted_port.h"
#include "utilities/filexfer/tests/store_fixture.h"
#include "utilities/filexfer/xfer_settings.h"

namespace olza::filexfer {
namespace {

const Wire kLineAck = {0x06, 0x2C, 0x52, 0x2C, 0x0D, 0x0A};
const Wire kLineNak = {0x15, 0x2C, 0x21, 0x2C, 0x0D, 0x0A};

Wire Line(std::string_view s) {
    return Wire(s.begin(), s.end());
}

class LineReceive : public StoreTest {
protected:
    // Ticks until the run has sent `count` bytes in all or ends; the last result.
    template <class Run>
    StepResult Until(Run& run, size_t count) {
        StepResult r = StepResult::kMore;
        for (int guard = 0; guard < 100 && r == StepResult::kMore && port.sent.size() < count; ++guard)
            r = run.Step(&state);
        return r;
    }
    template <class Run>
    StepResult Ticks(Run& run, int ticks) {
        StepResult r = StepResult::kMore;
        for (int i = 0; i < ticks && r == StepResult::kMore; ++i)
            r = run.Step(&state);
        return r;
    }
    ScriptedPort port;
    std::u16string state;
};

TEST_F(LineReceive, ApaWholeListAnsweredLineByLine) {
    Point(1, u"TAKEN", 1, 1);
    ApaReceiveRun run(true, port);
    EXPECT_EQ(run.Step(&state), StepResult::kMore);
    EXPECT_EQ(state, u"開始ｺｰﾄﾞ受信中");
    port.Put(Line("G,P1,100.0000,200.0000,,C,\r\n"));
    EXPECT_EQ(Ticks(run, 5), StepResult::kMore);
    EXPECT_EQ(port.sent, Wire{}) << "a 'G' line before the opening one gets no answer";
    EXPECT_EQ(JZaGetCnt(), 1);
    port.Put(Line("A,01,Z,\r\n"));
    ASSERT_EQ(Until(run, 6), StepResult::kMore);
    EXPECT_EQ(state, u"応答ｺｰﾄﾞ送信中");
    EXPECT_EQ(port.sent, kLineAck);
    const std::string lines[] = {"G,P1,100.0000,200.0000,,C,\r\n", "G,Q,1.00004,2.00005,30.12345,L,\r\n",
                                 "B,x,2,\r\n"};
    for (const std::string& line : lines) {
        port.Put(Line(line));
        ASSERT_EQ(Until(run, port.sent.size() + 6), StepResult::kMore) << line;
    }
    EXPECT_EQ(state, u"座標ﾃﾞｰﾀ受信中(3)");
    port.Put(Line("Z,&,\r\n"));
    EXPECT_EQ(Until(run, SIZE_MAX), StepResult::kDone);
    EXPECT_EQ(port.sent, Joined({kLineAck, kLineAck, kLineAck, kLineAck, kLineAck}));
    EXPECT_EQ(run.stored(), 2);
    // Under the lowest free numbers; Z only where the line gave one.
    EXPECT_EQ(NameAt(2), u"P1");
    EXPECT_EQ(NameAt(3), u"Q");
    double x = 0, y = 0, z = 0;
    JZaGetXY(JZaSearchNo(3), &x, &y);
    EXPECT_EQ(std::pair(x, y), std::pair(1.0, 2.0001));
    ASSERT_EQ(JZaGetZ(JZaSearchNo(3), &z), 0);
    EXPECT_EQ(z, 30.1235);
    EXPECT_NE(JZaGetZ(JZaSearchNo(2), &z), 0);
}

// APA points carry no number: the same lines taken in twice, from a file or over the port, are
// appended twice under the lowest free numbers, beside a listed point of the same name and
// coordinates, and both ways leave the same list.
TEST_F(LineReceive, ApaLinesTakenTwiceByFileOrPortAppendEveryPointTwice) {
    const std::string lines[] = {"A,01,Z,\r\n", "G,P1,100.0000,200.0000,,C,\r\n",
                                 "G,Q,1.5000,2.2500,30.1250,8,\r\n", "Z,&,\r\n"};
    HeldList lists[2];
    for (const bool byFile : {true, false}) {
        SCOPED_TRACE(byFile ? "file" : "port");
        ASSERT_EQ(JZaReset(), 0);
        Point(1, u"P1", 100.0, 200.0);
        for (int pass = 0; pass < 2; ++pass) {
            StepResult r = StepResult::kMore;
            if (byFile) {
                Put(u"\\in.txt", lines[0] + lines[1] + lines[2] + lines[3]);
                ImportRun run(kApa, true);
                ASSERT_TRUE(run.Open(u"\\in.txt"));
                ShownLines shown;
                for (int guard = 0; guard < 100 && r == StepResult::kMore; ++guard)
                    r = run.Step(&shown);
            } else {
                ScriptedPort fresh;
                ApaReceiveRun run(true, fresh);
                for (const std::string& line : lines) {
                    fresh.Put(Line(line));
                    const size_t answered = fresh.sent.size() + kLineAck.size();
                    for (int guard = 0; guard < 20 && r == StepResult::kMore && fresh.sent.size() < answered;
                         ++guard)
                        r = run.Step(&state);
                }
                EXPECT_EQ(run.stored(), 2);
            }
            EXPECT_EQ(r, StepResult::kDone) << pass;
        }
        lists[byFile ? 0 : 1] = ListAfresh();
    }
    const HeldPoint p1{u"P1", std::pair(100.0, 200.0), std::nullopt};
    const HeldPoint q{u"Q", std::pair(1.5, 2.25), 30.125};
    const HeldList expected = {{1, {p1}}, {2, {p1}}, {3, {q}}, {4, {p1}}, {5, {q}}};
    EXPECT_EQ(lists[0], expected) << Describe(lists[0]);
    EXPECT_EQ(lists[1], expected) << Describe(lists[1]);
}

TEST_F(LineReceive, ApaWrongChecksumsAreRefusedAndTheFifthEndsTheRun) {
    ApaReceiveRun run(false, port);
    port.Put(Line("A,01,Z,\r\n"));
    ASSERT_EQ(Until(run, 6), StepResult::kMore);
    port.sent.clear();
    port.Put(Line("G,P1,100.0000,200.0001,,C,\r\n"));
    ASSERT_EQ(Until(run, 6), StepResult::kMore);
    EXPECT_EQ(port.sent, kLineNak);
    port.Put(Line("G,P1,100.0000,200.0000,,C,\r\n"));
    ASSERT_EQ(Until(run, 12), StepResult::kMore);
    EXPECT_EQ(port.sent, Joined({kLineNak, kLineAck})) << "the resend is taken";
    EXPECT_EQ(NameAt(1), u"P1");
    // Four more bad lines, each a different fault, make five NAKs in the run.
    port.sent.clear();
    const std::string bad[] = {"A,01,Y,\r\n", "A,01,Z,\n", std::string(90, 'C') + "\r\n", "AZ\r\n"};
    for (size_t i = 0; i < 4; ++i) {
        port.Put(Line(bad[i]));
        const StepResult r = Until(run, 6 * (i + 1));
        EXPECT_EQ(r, i < 3 ? StepResult::kMore : StepResult::kFailed) << i;
    }
    EXPECT_EQ(port.sent, Joined({kLineNak, kLineNak, kLineNak, kLineNak}));
    EXPECT_EQ(JZaGetCnt(), 1);
}

TEST_F(LineReceive, ApaLinesThatEndTheRun) {
    // Before the opening line any line that fails; after it a line of no known type or a point
    // that cannot be read. Nothing is answered.
    const std::pair<bool, std::string> cases[] = {
        {false, "A,01,Y,\r\n"}, {false, "H,01,x,\r\n"}, {true, "H,01,x,\r\n"}, {true, "G,NOX,,2,,*,\r\n"}};
    for (const auto& [opened, line] : cases) {
        ScriptedPort fresh;
        ApaReceiveRun run(false, fresh);
        if (opened) {
            fresh.Put(Line("A,01,Z,\r\n"));
            for (int i = 0; i < 3; ++i)
                run.Step(&state);
            ASSERT_EQ(fresh.sent, kLineAck) << line;
            fresh.sent.clear();
        }
        fresh.Put(Line(line));
        StepResult r = StepResult::kMore;
        for (int i = 0; i < 10 && r == StepResult::kMore; ++i)
            r = run.Step(&state);
        EXPECT_EQ(r, StepResult::kFailed) << line;
        EXPECT_EQ(fresh.sent, Wire{}) << line;
    }
}

TEST_F(LineReceive, SimaStoresByNumberUntilG99) {
    Point(12, u"OLD", 1, 1, 9);
    SimaReceiveRun run(true, port);
    port.Put(Line("Z00,*** any header ***,\r\nG00,01,Genba1,\r\nA00,\r\n"));
    EXPECT_EQ(Ticks(run, 3), StepResult::kMore);
    EXPECT_EQ(state, u"");
    port.Put(Line("A01,   12,A-1             ,100.0001,200.0000,,\r\n"));
    port.Put(Line("A01,    0,ZERO,1,2,,\r\n")); // refused by the store, counted all the same
    port.Put(Line("A01,99999,Q,-1.23456,2,3.5,\n"));
    EXPECT_EQ(Ticks(run, 3), StepResult::kMore);
    EXPECT_EQ(state, u"座標ﾃﾞｰﾀ受信中(3)");
    EXPECT_EQ(run.count(), 4);
    port.Put(Line("A99,\r\n"));
    EXPECT_EQ(Ticks(run, 20), StepResult::kMore) << "a stream without G99 runs on";
    port.Put(Line("G99,\r\n"));
    EXPECT_EQ(Ticks(run, 2), StepResult::kDone);
    EXPECT_EQ(NameAt(12), u"A-1");
    double x = 0, y = 0, z = 0;
    JZaGetXY(JZaSearchNo(12), &x, &y);
    JZaGetZ(JZaSearchNo(12), &z);
    EXPECT_EQ(std::pair(x, y), std::pair(100.0001, 200.0));
    EXPECT_EQ(z, 9.0) << "an empty Z field leaves the Z";
    JZaGetXY(JZaSearchNo(99999), &x, &y);
    JZaGetZ(JZaSearchNo(99999), &z);
    EXPECT_EQ(std::tuple(x, y, z), std::tuple(-1.2346, 2.0, 3.5));
    EXPECT_EQ(JZaGetCnt(), 2);
    EXPECT_EQ(port.sent, Wire{}) << "SIMA answers nothing";
}

TEST_F(LineReceive, SimaPointLinesThatCannotBeReadEndTheRun) {
    for (const std::string& line : std::vector<std::string>{
             "A01,5,P,1,2\r\n", "A01,  5," + std::string(70, 'N') + ",1.0000,2.0000,,\r\n",
             "A01,5,P,x,2,,\r\n"}) {
        ScriptedPort fresh;
        SimaReceiveRun run(false, fresh);
        fresh.Put(Line(line));
        EXPECT_EQ(run.Step(&state), StepResult::kFailed) << line;
    }
    // A long line of another kind is passed over by its beginning.
    SimaReceiveRun run(false, port);
    port.Put(Line("G00,01," + std::string(100, 'S') + ",\r\nG99,\r\n"));
    EXPECT_EQ(Ticks(run, 2), StepResult::kDone);
}

} // namespace
} // namespace olza::filexfer
