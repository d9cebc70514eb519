// A receive over held numbers cut off by a power cut anywhere in it: every state of the files a
// cut can leave (platform/testkit/power_cut.h) is opened afresh. Each number reads as before the
// run or as the run leaves it, whole: never a received X and Y under the old name or beside the
// old height where the run gave one; a 2-D receive keeps the old height. Once the run has ended
// the list is as it left it.

#include "utilities/filexfer/file_runs.h"
#include "utilities/filexfer/sima_receive.h"
#include "utilities/filexfer/tests/every_cut.h"
#include "utilities/filexfer/tests/list_on_disk.h"
#include "utilities/filexfer/tests/scripted_port.h"
#include "utilities/filexfer/tests/store_fixture.h"
#include "utilities/filexfer/xfer_settings.h"

#include "platform/testkit/power_cut.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace olza::filexfer {
namespace {

using testkit::PowerCut;

// Six numbers held: with a height, without one, a height alone, a name alone.
HeldList SixHeld() {
    return {{1, {kHeldP1}}, {2, {kHeldP2}}, {3, {kHeldP3}}, {4, {{u"T4", std::nullopt, std::nullopt}}},
            {5, {kHeldT5}}, {6, {kHeldT6}}};
}

// Three points over held numbers (one without a height) and one new between them.
constexpr char kStandardLines[] = "\"Z\",5,\"R5\",-15105.125,26105.5,155.5\r\n"
                                  "\"Z\",9,\"N9\",-15109.25,26109.75,199.5\r\n"
                                  "\"Z\",2,\"R2\",-12446.5,23557.25,132.75\r\n"
                                  "\"Z\",4,\"R4\",-14404.5,24404.25\r\n";
constexpr char kSimaLines[] = "G00,01,Genba1,\r\nA00,\r\n"
                              "A01,    5,R5,-15105.125,26105.5,155.5,\r\n"
                              "A01,    9,N9,-15109.25,26109.75,199.5,\r\n"
                              "A01,    2,R2,-12446.5,23557.25,132.75,\r\n"
                              "A01,    4,R4,-14404.5,24404.25,,\r\n"
                              "A99,\r\nG99,\r\n";

HeldList AfterReceive(bool threeD) {
    HeldList out = SixHeld();
    out[5] = {{u"R5", std::pair(-15105.125, 26105.5), threeD ? std::optional(155.5) : kHeldT5.z}};
    out[9] = {{u"N9", std::pair(-15109.25, 26109.75), threeD ? std::optional(199.5) : std::nullopt}};
    out[2] = {{u"R2", std::pair(-12446.5, 23557.25), threeD ? std::optional(132.75) : kHeldP2.z}};
    out[4] = {{u"R4", std::pair(-14404.5, 24404.25), std::nullopt}};
    return out;
}

struct ReceiveCase {
    const char* what;
    bool sima; // over the port, else a standard file import
    bool threeD;
};

const ReceiveCase kReceiveCases[] = {
    {"file import, 2D", false, false},
    {"file import, 3D", false, true},
    {"SIMA receive, 3D", true, true},
};

class ReceivePowerCut : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        PutList(SixHeld());
        Put(u"\\in.ZHY", kStandardLines);
        m_baseline = outside() / "baseline";
        std::filesystem::copy(root(), m_baseline, std::filesystem::copy_options::recursive);
    }
    void RestoreBaseline() {
        std::filesystem::remove_all(root());
        std::filesystem::copy(m_baseline, root(), std::filesystem::copy_options::recursive);
        ASSERT_EQ(JZaInit(), 0);
    }
    std::filesystem::path m_baseline;
};

StepResult ImportToEnd(bool threeD) {
    ImportRun run(kStandard, threeD);
    if (!run.Open(u"\\in.ZHY"))
        return StepResult::kFailed;
    StepResult r = StepResult::kMore;
    for (int guard = 0; guard < 100 && r == StepResult::kMore; ++guard) {
        ShownLines shown;
        r = run.Step(&shown);
    }
    return r;
}

StepResult SimaToEnd(bool threeD) {
    ScriptedPort port;
    port.Put(Wire(std::begin(kSimaLines), std::end(kSimaLines) - 1));
    SimaReceiveRun run(threeD, port);
    StepResult r = StepResult::kMore;
    std::u16string state;
    for (int guard = 0; guard < 100 && r == StepResult::kMore; ++guard)
        r = run.Step(&state);
    return r;
}

// Every state, none of them a sample: the runs are small enough for that.

TEST_F(ReceivePowerCut, EveryCutLeavesEachPointAsBeforeOrAfterWhole) {
    for (const ReceiveCase& c : kReceiveCases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(RestoreBaseline());
        const HeldList before = ListAfresh();
        ASSERT_EQ(before, SixHeld());
        PowerCut cut(root());
        cut.call([&] {
            // The run ends with its object, which ends its bulk run too.
            EXPECT_EQ(c.sima ? SimaToEnd(c.threeD) : ImportToEnd(c.threeD), StepResult::kDone);
        });
        const HeldList after = ListAfresh();
        EXPECT_EQ(after, AfterReceive(c.threeD)) << Describe(after);
        ExpectEveryCutSound(cut, c.what, before, after,
                            [&](const HeldList& now) { return NeitherBeforeNorAfter(before, after, now); });
    }
}

// The lists once full and emptied since (once_full_list.h) the cut tests start from: every point
// record has been used, so each names its own ZXYZ record, the freed ones too.
constexpr int kOnceFullSizes[] = {10, 1000, 9999, pointstore_test::kOnceFullRecords};

// Three points over held numbers (names without a branch number: nothing goes to the registry).
constexpr char kOverOneToThree[] = "\"Z\",1,\"RA\",-15101.125,26101.5,151.5\r\n"
                                   "\"Z\",2,\"RB\",-15102.25,26102.75,152.25\r\n"
                                   "\"Z\",3,\"RC\",-15103.5,26103.25,153.75\r\n";

HeldList AfterReceiveOverOneToThree(int kept, bool threeD) {
    HeldList out = OnceFullList(kept);
    out[1] = {{u"RA", std::pair(-15101.125, 26101.5), threeD ? 151.5 : pointstore_test::once_full_z(0)}};
    out[2] = {{u"RB", std::pair(-15102.25, 26102.75), threeD ? 152.25 : pointstore_test::once_full_z(1)}};
    out[3] = {{u"RC", std::pair(-15103.5, 26103.25), threeD ? 153.75 : pointstore_test::once_full_z(2)}};
    return out;
}

// Three points received over held numbers of a list once full, 2-D and 3-D, in every state a cut
// leaves: each number as before or as after, whole; with all 10,000 in use no ZXYZ record is spare
// and a point may read its new name without coordinates, never its new values under its old name.
TEST_F(ReceivePowerCut, AListOnceFullKeepsEachPointAsBeforeOrAfterWhole) {
    const auto read = [this] { return ListAfreshAround(root(), {1, 2, 3}); };
    for (const int kept : kOnceFullSizes) {
        for (const bool threeD : {false, true}) {
            const std::string what =
                std::to_string(kept) + " points in use, file import, " + (threeD ? "3D" : "2D");
            SCOPED_TRACE(what);
            ASSERT_NO_FATAL_FAILURE(PutOnceFullList(kept));
            Put(u"\\in.ZHY", kOverOneToThree);
            const HeldList before = read();
            ASSERT_EQ(before, OnceFullList(kept));
            PowerCut cut(root());
            cut.call([&] { EXPECT_EQ(ImportToEnd(threeD), StepResult::kDone); });
            const HeldList after = read();
            EXPECT_EQ(after, AfterReceiveOverOneToThree(kept, threeD));
            const HeldList interim = WithoutCoordinates(after, {1, 2, 3});
            const bool full = kept == pointstore_test::kOnceFullRecords;
            ExpectEveryCutSound(
                cut, what.c_str(), before, after,
                [&](const HeldList& now) {
                    return NeitherBeforeNorAfter(before, after, now, full ? &interim : nullptr) +
                           LaterStoreGoesIn(9);
                },
                read);
        }
    }
}

} // namespace
} // namespace olza::filexfer
