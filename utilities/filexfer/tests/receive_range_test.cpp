// The serial receives take the coordinates a file import takes, no more: a point with X, Y or a
// given Z outside them ends each run (SIMA, APA, block) before it is stored, the points before it
// stay, and the run names the line or the point for its box. Values at the very edges are taken.

#include "utilities/filexfer/apa_receive.h"
#include "utilities/filexfer/block_receive.h"
#include "utilities/filexfer/file_runs.h"
#include "utilities/filexfer/import_lines.h"
#include "utilities/filexfer/sima_receive.h"
#include "utilities/filexfer/tests/scripted_port.h"
#include "utilities/filexfer/tests/store_fixture.h"
#include "utilities/filexfer/xfer_settings.h"

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

namespace olza::filexfer {
namespace {

struct Case {
    const char* x;
    const char* y;
    const char* z; // "" for none
    bool taken;
};
constexpr Case kCases[] = {
    {"-9999999.9999", "99999999.9999", "-9999999.9999", true},
    {"99999999.9999", "0", "99999999.9999", true},
    {"100000000", "0", "", false},
    {"0", "-10000000", "", false},
    {"0", "-9999999.99991", "", false},
    {"1", "2", "100000000.5", false},
    {"1", "2", "-1e300", false},
    {"1e8", "2", "", false},
};

Wire Text(const std::string& s) {
    return Wire(s.begin(), s.end());
}

// An APA line with its checksum after the body (which ends in a comma).
Wire ApaLine(const std::string& body) {
    Wire w = Text(body);
    w.push_back(FrameChecksum(w.data(), w.size()));
    for (char c : std::string(",\r\n"))
        w.push_back(static_cast<uint8_t>(c));
    return w;
}

// A record carrying the values as they are, not rounded as our own sender would.
Wire BlockRecord(int type, int number, const char* name, const Case& c) {
    auto r = *RecordFrame({type, number, name, 0, 0, 0});
    const double values[] = {std::stod(c.x), std::stod(c.y), *c.z ? std::stod(c.z) : 0.0};
    std::memcpy(r.data() + offsetof(ZhyRecordFrame, x), values, sizeof values);
    r[offsetof(ZhyRecordFrame, checksum)] = FrameChecksum(r.data() + 1, 39);
    return Wire(r.begin(), r.end());
}

class ReceiveRange : public StoreTest {
protected:
    template <class Receive>
    StepResult Run(Receive& run) {
        StepResult r = StepResult::kMore;
        for (int guard = 0; guard < 200 && r == StepResult::kMore; ++guard)
            r = run.Step(&state);
        return r;
    }
    // Point `no` holds the case's coordinates, or the point before it is the only one listed.
    void CheckStored(int no, const Case& c, StepResult r) {
        if (!c.taken) {
            EXPECT_EQ(r, StepResult::kFailed);
            EXPECT_LT(JZaSearchNo(no), 0) << "the point out of range is not listed";
            EXPECT_EQ(JZaGetCnt(), 1) << "the point before it stays";
            return;
        }
        ASSERT_EQ(r, StepResult::kDone);
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(JZaGetXY(JZaSearchNo(no), &x, &y), 0);
        EXPECT_EQ(std::pair(x, y), std::pair(std::stod(c.x), std::stod(c.y)));
        ASSERT_EQ(JZaGetZ(JZaSearchNo(no), &z), 0);
        EXPECT_EQ(z, std::stod(c.z));
    }
    std::u16string state;
};

TEST_F(ReceiveRange, TheImportsRangeHoldsForEveryReceive) {
    for (const Case& c : kCases) {
        const std::string values = std::string(c.x) + "," + c.y + "," + c.z + ",";
        // The file import itself, for the same line.
        bool unreadable = false;
        const std::u16string line(values.begin(), values.end());
        EXPECT_EQ(ParseImportLine(kSima, u"A01,2,B," + line + u"\r", &unreadable).has_value(), c.taken)
            << values;
        EXPECT_EQ(unreadable, !c.taken) << values;
        {
            SCOPED_TRACE("SIMA " + values);
            ASSERT_EQ(JZaReset(), 0);
            ScriptedPort port;
            SimaReceiveRun run(true, port);
            port.Put(Text("Z00,head,\r\nA01,1,A,5,6,,\r\nA01,2,B," + values + "\r\nG99,\r\n"));
            CheckStored(2, c, Run(run));
            EXPECT_EQ(run.unreadableLine(), c.taken ? 0 : 3);
        }
        {
            SCOPED_TRACE("APA " + values);
            ASSERT_EQ(JZaReset(), 0);
            ScriptedPort port;
            ApaReceiveRun run(true, port);
            // Each line once the one before it is answered, as the computer sends them.
            StepResult r = StepResult::kMore;
            for (const Wire& line :
                 {Text("A,01,Z,\r\n"), ApaLine("G,A,5,6,,"), ApaLine("G,B," + values), Text("Z,&,\r\n")}) {
                port.Put(line);
                const size_t answered = port.sent.size() + 6;
                for (int guard = 0; guard < 50 && r == StepResult::kMore && port.sent.size() < answered;
                     ++guard)
                    r = run.Step(&state);
            }
            // Under the lowest free numbers: A is 1, B is 2.
            CheckStored(2, c, r == StepResult::kMore ? Run(run) : r);
            EXPECT_EQ(run.unreadablePoint(), c.taken ? 0 : 2);
        }
        {
            SCOPED_TRACE("block " + values);
            ASSERT_EQ(JZaReset(), 0);
            ScriptedPort port;
            BlockReceiveRun run(true, port);
            const int kind = *c.z ? 38 : 30;
            port.Put(Joined({*TextFrame('V'), *TextFrame('Z'), BlockRecord(30, 1, "A", {"5", "6", "", true}),
                             BlockRecord(kind, 2, "B", c), Wire{kEtb}}));
            CheckStored(2, c, Run(run));
            EXPECT_EQ(run.unreadablePoint(), c.taken ? 0 : 2);
        }
    }
}

TEST(ReceiveRangeTexts, TheBoxNamesTheLineOrThePoint) {
    EXPECT_EQ(UnreadableLineText(3), u"3行目の座標を読めません。\n座標受信を中断しました。");
    EXPECT_EQ(UnreadablePointText(12), u"12点目の座標を読めません。\n座標受信を中断しました。");
}

} // namespace
} // namespace olza::filexfer
