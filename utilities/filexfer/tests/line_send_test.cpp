// The APA and SIMA sends over RS-232C against a scripted computer: each APA line waits for its
// answer and is resent on NAK, 60 NAKs or 500 ticks without ACK end the run, a resend does not
// restart the count; SIMA goes as a stream of the export's lines without waiting.

#include "utilities/filexfer/coord_lines.h"
#include "utilities/filexfer/line_send.h"
#include "utilities/filexfer/tests/scripted_port.h"
#include "utilities/filexfer/tests/store_fixture.h"
#include "utilities/filexfer/xfer_settings.h"

namespace olza::filexfer {
namespace {

const Wire kAckLine = {0x06, 0x2C, 0x52, 0x2C, 0x0D, 0x0A};
const Wire kNakLine = {0x15, 0x2C, 0x21, 0x2C, 0x0D, 0x0A};

std::string Sent(ScriptedPort& port) {
    std::string s(port.sent.begin(), port.sent.end());
    port.sent.clear();
    return s;
}

class LineSend : public StoreTest {
protected:
    ScriptedPort port;
    ShownLines shown;
};

TEST_F(LineSend, ApaLinesWaitForTheirAnswers) {
    Point(1, u"P1", 100.0, 200.0);
    Point(2, u"NOXY");
    Point(3, u"", 1.5, 2.25, 30.125);
    LineSendRun run(kApa, true, port);
    ASSERT_EQ(run.Step(&shown), StepResult::kMore);
    EXPECT_EQ(Sent(port), "A,01,Z,\r\n");
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(run.Step(&shown), StepResult::kMore);
    EXPECT_EQ(Sent(port), "") << "nothing more before the answer";
    port.Put(kAckLine);
    ASSERT_EQ(run.Step(&shown), StepResult::kMore);
    ASSERT_EQ(run.Step(&shown), StepResult::kMore);
    EXPECT_EQ(Sent(port), "G,P1,100.0000,200.0000,,C,\r\n");
    EXPECT_EQ(shown.point, u"    1:P1              ");
    EXPECT_EQ(shown.what, u"を送信中です.....");
    port.Put(kNakLine);
    ASSERT_EQ(run.Step(&shown), StepResult::kMore);
    EXPECT_EQ(Sent(port), "G,P1,100.0000,200.0000,,C,\r\n") << "resent on NAK";
    port.Put(kAckLine);
    ASSERT_EQ(run.Step(&shown), StepResult::kMore);
    ASSERT_EQ(run.Step(&shown), StepResult::kMore);
    EXPECT_EQ(Sent(port), "") << "a point without XY is passed over";
    EXPECT_EQ(shown.what, u"の座標を検索しました.....");
    ASSERT_EQ(run.Step(&shown), StepResult::kMore);
    EXPECT_EQ(Sent(port), "G,3,1.5000,2.2500,30.1250,Z,\r\n") << "no name: the number; Z in 3D";
    port.Put(kAckLine);
    ASSERT_EQ(run.Step(&shown), StepResult::kMore);
    ASSERT_EQ(run.Step(&shown), StepResult::kMore);
    EXPECT_EQ(Sent(port), "Z,&,\r\n");
    ASSERT_EQ(run.Step(&shown), StepResult::kMore);
    port.Put(kAckLine);
    EXPECT_EQ(run.Step(&shown), StepResult::kDone);
    EXPECT_EQ(run.end(), LineSendEnd::kNone);
    EXPECT_EQ(run.percent(), 100);
}

TEST_F(LineSend, SixtyNaksOrFiveHundredTicksWithoutAckEndTheRun) {
    {
        LineSendRun run(kApa, false, port);
        ASSERT_EQ(run.Step(&shown), StepResult::kMore);
        Sent(port);
        for (int nak = 1; nak < 60; ++nak) {
            port.Put(kNakLine);
            ASSERT_EQ(run.Step(&shown), StepResult::kMore) << nak;
            ASSERT_EQ(Sent(port), "A,01,Z,\r\n") << nak;
        }
        port.Put(kNakLine);
        EXPECT_EQ(run.Step(&shown), StepResult::kFailed);
        EXPECT_EQ(run.end(), LineSendEnd::kRefused);
        EXPECT_EQ(Sent(port), "") << "the 60th NAK is not answered by a resend";
    }
    {
        LineSendRun run(kApa, false, port);
        ASSERT_EQ(run.Step(&shown), StepResult::kMore);
        // Answers that are neither ACK nor NAK, and NAKs, leave the count of ticks running.
        for (int tick = 1; tick < 500; ++tick) {
            port.Put(tick % 100 == 0 ? kNakLine : Wire{'x'});
            ASSERT_EQ(run.Step(&shown), StepResult::kMore) << tick;
        }
        EXPECT_EQ(run.Step(&shown), StepResult::kFailed);
        EXPECT_EQ(run.end(), LineSendEnd::kSilent);
    }
}

// The computer's port takes fewer bytes than a line holds.
class ShortPort : public ScriptedPort {
public:
    int Send(const uint8_t* bytes, int count) override {
        return ScriptedPort::Send(bytes, count > 2 ? 2 : count);
    }
};

TEST_F(LineSend, SimaStreamsTheExportsLines) {
    Point(12, u"A-1", 100.00005, 200.0, 30.0);
    Point(13, u"NOXY");
    LineSendRun run(kSima, false, port, {{12, 14}});
    WCHAR site[101] = {};
    GetGenbaName(site);
    ASSERT_EQ(run.Step(&shown), StepResult::kMore);
    EXPECT_EQ(Sent(port), FormatHeader(kSima, site));
    ASSERT_EQ(run.Step(&shown), StepResult::kMore);
    EXPECT_EQ(Sent(port), "A01,   12,A-1             ,100.0001,200.0000,,\r\n");
    ASSERT_EQ(run.Step(&shown), StepResult::kMore);
    ASSERT_EQ(run.Step(&shown), StepResult::kMore);
    EXPECT_EQ(shown.point, u"   14:");
    EXPECT_EQ(shown.what, u"を検索しました.....");
    EXPECT_EQ(Sent(port), "");
    EXPECT_EQ(run.Step(&shown), StepResult::kDone);
    EXPECT_EQ(Sent(port), "A99,\r\nG99,\r\n");

    // A line the port does not take whole ends the run; it never says the list went.
    ShortPort shortPort;
    LineSendRun broken(kSima, false, shortPort);
    EXPECT_EQ(broken.Step(&shown), StepResult::kFailed);
    EXPECT_EQ(broken.end(), LineSendEnd::kBroken);
}

} // namespace
} // namespace olza::filexfer
