// Receives and imports into a store whose disk fills up: a real small file system under the
// coordinate list, and a failed write at each place of an import. The run ends and says so,
// and no point is left listed without the coordinates that came with it.

#include "utilities/filexfer/apa_receive.h"
#include "utilities/filexfer/block_frames.h"
#include "utilities/filexfer/file_runs.h"
#include "utilities/filexfer/sima_receive.h"
#include "utilities/filexfer/tests/scripted_port.h"
#include "utilities/filexfer/tests/store_fixture.h"
#include "utilities/filexfer/xfer_settings.h"

#include "platform/core/format.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/small_disk.h"

#include <vector>

namespace olza::filexfer {
namespace {

class FullDisk : public StoreTest {
protected:
    // The host folder holding the coordinate list's folder.
    std::filesystem::path SiteFolder() const {
        for (const auto& e : std::filesystem::recursive_directory_iterator(root()))
            if (e.path().filename() == "ZDAT.DAT")
                return e.path().parent_path().parent_path();
        return {};
    }
    // Every listed point has the XY it was sent with (x = number, y = 2 * number).
    static int CheckListed() {
        int listed = 0;
        for (int r = JZaFindFirst(1); r >= 0; r = JZaFindNext(r, 1), ++listed) {
            int no = 0;
            double x = 0, y = 0;
            JZaGetNo(r, &no);
            EXPECT_EQ(JZaGetXY(r, &x, &y), 0) << "point " << no << " listed without coordinates";
            EXPECT_EQ(std::pair(x, y), std::pair(double(no), 2.0 * no)) << no;
        }
        return listed;
    }
};

TEST_F(FullDisk, SimaReceiveOnAFullDiskEndsTheRunAndLeavesNoNameWithoutCoordinates) {
    const auto site = SiteFolder();
    ASSERT_FALSE(site.empty());
    testkit::SmallDisk disk(site, 1 << 20);
    if (!disk.usable())
        GTEST_SKIP() << disk.why();
    ASSERT_EQ(JZaReset(), 0);
    disk.fill_leaving(32 * 1024);
    ScriptedPort port;
    std::u16string state;
    std::string lines = "Z00,head,\r\nA00,\r\n";
    for (int no = 1; no <= 3000; ++no)
        lines += "A01," + std::to_string(no) + ",P" + std::to_string(no) + "," + std::to_string(no) + "," +
                 std::to_string(2 * no) + ",,\r\n";
    lines += "A99,\r\nG99,\r\n";
    port.Put(Wire(lines.begin(), lines.end()));
    int listed = 0;
    {
        SimaReceiveRun run(false, port);
        StepResult r = StepResult::kMore;
        for (int guard = 0; guard < 4000 && r == StepResult::kMore; ++guard)
            r = run.Step(&state);
        EXPECT_EQ(r, StepResult::kFailed);
        EXPECT_TRUE(run.writeFailed());
        listed = CheckListed();
        EXPECT_LT(listed, 3000);
        EXPECT_GT(listed, 100);
        EXPECT_EQ(run.count(), listed + 1);
    }
    // What the list says survives a fresh start.
    ASSERT_EQ(JZaInit(), 0);
    EXPECT_EQ(JZaGetCnt(), listed);
    EXPECT_EQ(CheckListed(), listed);
}

// Runs a run to its end: its last result.
template <class Step>
StepResult RunOut(Step step) {
    StepResult r = StepResult::kMore;
    for (int guard = 0; guard < 1000 && r == StepResult::kMore; ++guard)
        r = step();
    return r;
}

TEST_F(FullDisk, EveryFailedWriteOfAReceiveOrImportEndsItAndKeepsTheListWhole) {
    // The nth write of the run fails as on a full disk, for every write the run makes: the run
    // ends, tells a write failure, and each listed point has its own coordinates.
    std::string file;
    std::string sima = "A00,\r\n";
    std::vector<std::string> apa = {"A,01,Z,\r\n"}; // the computer waits for each answer
    // Five points: a new point costs the store two writes, and the run must meet enough faults.
    constexpr int kPoints = 5;
    for (int no = 1; no <= kPoints; ++no) {
        const std::string x = std::to_string(no), y = std::to_string(2 * no);
        file += "\"Z\"," + x + ",\"P" + x + "\"," + x + "," + y + "," + y + "\r\n";
        sima += "A01," + x + ",P" + x + "," + x + "," + y + ",3,\r\n";
        const std::string g = "G,P" + x + "," + x + "," + y + ",3,";
        apa.push_back(g + char(FrameChecksum(reinterpret_cast<const uint8_t*>(g.data()), g.size())) +
                      ",\r\n");
    }
    sima += "G99,\r\n";
    apa.push_back("Z,&,\r\n");
    Put(u"\\in.ZHY", file);
    enum Kind { kImport, kSimaRun, kApaRun };
    for (Kind kind : {kImport, kSimaRun, kApaRun}) {
        int failedRuns = 0;
        for (unsigned nth = 1;; ++nth) {
            JZaReset();
            ScriptedPort port;
            if (kind == kSimaRun)
                port.Put(Wire(sima.begin(), sima.end()));
            std::u16string state;
            file_ops::inject({FileOp::write, nth, ENOSPC, 0});
            StepResult r = StepResult::kMore;
            bool writeFailed = false;
            if (kind == kImport) {
                ImportRun run(kStandard, true);
                ASSERT_TRUE(run.Open(u"\\in.ZHY"));
                r = RunOut([&] {
                    ShownLines shown;
                    return run.Step(&shown);
                });
                writeFailed = run.writeFailed();
            } else if (kind == kSimaRun) {
                SimaReceiveRun run(true, port);
                r = RunOut([&] { return run.Step(&state); });
                writeFailed = run.writeFailed();
            } else {
                ApaReceiveRun run(true, port);
                size_t next = 0;
                r = RunOut([&] {
                    if (port.sent.size() == 6 * next && next < apa.size()) {
                        port.Put(Wire(apa[next].begin(), apa[next].end()));
                        ++next;
                    }
                    return run.Step(&state);
                });
                writeFailed = run.writeFailed();
            }
            const unsigned writes = file_ops::count(FileOp::write);
            file_ops::reset();
            const int listed = CheckListed();
            if (writes < nth) { // every write came before the fault: the whole list arrived
                EXPECT_EQ(r, StepResult::kDone) << kind;
                EXPECT_EQ(listed, kPoints) << kind;
                break;
            }
            // Some writes may fail without harm (a point's branch-number mark): the run then
            // ends whole.
            if (r == StepResult::kDone) {
                EXPECT_EQ(listed, kPoints) << kind << " write " << nth;
                continue;
            }
            EXPECT_EQ(r, StepResult::kFailed) << kind << " write " << nth;
            EXPECT_TRUE(writeFailed) << kind << " write " << nth;
            EXPECT_LT(listed, kPoints) << kind << " write " << nth;
            ++failedRuns;
        }
        EXPECT_GE(failedRuns, 8) << kind;
    }
}

} // namespace
} // namespace olza::filexfer
