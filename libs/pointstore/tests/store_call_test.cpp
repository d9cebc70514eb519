// What one store call writes reaches the disk before it returns, at one flush per file (a work
// record's index twice when the call adds an entry: the entry before the links to it), and a
// call whose flush fails leaves its records as they were; a new point stored with its coordinates
// in one call leaves the files as the three calls would.

#include "libs/pointstore/point_append.h"
#include "libs/pointstore/tests/store_test.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/sync_recorder.h"

#include <functional>
#include <map>
#include <string>

namespace pointstore_test {
namespace {

using olza::pointstore::append_point_with_coordinates;
using olza::pointstore::NewCoordinates;

// Checks the store's writes from three sides: which files a call flushes, what remains when a
// flush fails, and whether the combined point call writes the same bytes as separate calls. The
// first test runs its steps in sequence on one store, so later steps use records that earlier ones
// made. The other two rebuild a known state before each attempt, so every comparison starts from
// the same records. Flush failures are injected through file_ops, and flushes are observed through
// SyncRecorder.
class StoreCallTest : public StoreTest {};

TEST_F(StoreCallTest, EachCallLeavesWhatItWroteOnTheDiskAtOneFlushPerFile) {
    // The index of a call that adds an entry: the entry, then the links to it.
    const std::string kIndex = "001.IDX";
    // The work record is made before any recording starts, so its own flushes are not counted
    // against a step.
    ASSERT_EQ(JDbPart0add(0, 1, u"WORK", 31, u"Title", 1), 0);
    // Both block steps capture this by reference, so the second add starts from whatever the first
    // one left in it.
    int block = 0;
    const std::string bytes(96, 'x');
    struct Step {
        const char* name;
        std::function<int()> call;
        bool adds_entry = false;
    };
    // The order matters: the point steps work on record 0 made by the first step, and the deletion
    // comes after them. The field book steps likewise need the set that is appended just before.
    const Step steps[] = {
        {"append a point", [] { return JZaAppendNoName(1, u"P1"); }},
        {"its X and Y", [] { return JZaPutXY(0, 10.5, 20.5); }},
        {"its height", [] { return JZaPutZ(0, 3.25); }},
        {"its angles and distance", [] { return JZaPutAVD(0, 1.0, 2.0, 3.0); }},
        {"a new number and name", [] { return JZaPutNoName(0, 2, u"P2"); }},
        {"a point with its coordinates",
         [] {
             return append_point_with_coordinates(3, u"P3", {1.0, 2.0, 3.0});
         }},
        {"the point deleted", [] { return JZaDelete(0); }},
        {"a set of the field book", [] { return JYaAppendNo(1, 2, 3); }},
        {"its angles", [] { return JYaPutAVD(0, 1.0, 2.0, 3.0); }},
        {"its heights", [] { return JYaPutIHFS(0, 1.5, 1.6); }},
        {"a first block", [&] { return JDbData0add(1, 0, 0, &block, 96, bytes.data()); }, true},
        {"a second block, linked after it", [&] { return JDbData0add(1, 0, 0, &block, 96, bytes.data()); },
         true},
        {"a child node",
         [] {
             JDbNodeLoc h{};
             return JDbNode0add(1, 0, 0, &h);
         },
         true},
    };
    auto& recorder = olza::testkit::SyncRecorder::get();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Recording starts afresh around each call, so the counts below belong to that step alone.
        recorder.start(root());
        const int result = step.call();
        recorder.stop();
        // Appending calls return the new record's index and others 0, so success is anything not
        // negative.
        EXPECT_GE(result, 0);
        // The store's files; the settings registry's journal (a point's branch-number mark) is
        // written back on the platform's own schedule.
        EXPECT_EQ(recorder.not_durable(root() / "Disk"), std::vector<std::string>{});
        // Counts file flushes by path and leaves folder syncs out, since the limit is per file.
        std::map<std::string, int> flushes;
        for (const auto& s : recorder.syncs())
            if (!s.folder)
                ++flushes[s.path];
        // A first block may flush 001.IDX twice and any other file once. A file that was written
        // but not flushed has no entry in this map; the durability check above is what catches it.
        for (const auto& [path, count] : flushes)
            EXPECT_EQ(count, step.adds_entry && path.ends_with(kIndex) ? 2 : 1) << path;
    }
}

// Fails the first flush of a call, then the second, and so on, until the call finishes before the
// chosen flush is reached. A call with three flushes fails for n = 1, 2 and 3 and succeeds at n =
// 4, which ends its loop.
TEST_F(StoreCallTest, AWorkRecordCallWhoseFlushFailsLeavesItsChainsAsTheyWere) {
    const std::string bytes(96, 'x');
    struct Case {
        const char* name;
        std::function<int()> call;
    };
    const Case cases[] = {
        {"add a block",
         [&] {
             int d = 0;
             return JDbData0add(1, 0, 0, &d, 96, bytes.data());
         }},
        {"insert a block",
         [&] {
             int d = 2;
             return JDbData0ins(1, 0, 0, &d, 96, bytes.data());
         }},
        {"delete a block", [] { return JDbData0del(1, 0, 0, 1); }},
        {"add a node",
         [] {
             JDbNodeLoc h{};
             return JDbNode0add(1, 0, 0, &h);
         }},
        {"delete a node", [] { return JDbNode0del(1, 3, 0); }},
    };
    // Sums up the state as two counts, data blocks and nodes under the same place in record 1, so
    // a link left behind by a failed call would change the text.
    auto chains = [] {
        return std::to_string(JDbData0cnt(1, 0, 0)) + "/" + std::to_string(JDbNode0cnt(1, 0, 0));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool reached_end = false;
        // The limit leaves room for calls of up to eight flushes: such a call gets through at n =
        // 9. With more, reached_end stays false and the test fails instead of ending early.
        for (unsigned n = 1; n < 10 && !reached_end; ++n) {
            SCOPED_TRACE(n);
            // Each attempt starts from an emptied store with two blocks and one node, so the
            // insert and delete cases have something to work on and no earlier attempt shows
            // through.
            ASSERT_EQ(JDbReset(), 0);
            ASSERT_EQ(JDbPart0add(0, 1, u"WORK", 31, u"Title", 1), 0);
            int d = 0;
            ASSERT_EQ(JDbData0add(1, 0, 0, &d, 96, bytes.data()), 0);
            ASSERT_EQ(JDbData0add(1, 0, 0, &d, 96, bytes.data()), 0);
            JDbNodeLoc h{};
            ASSERT_EQ(JDbNode0add(1, 0, 0, &h), 0);
            const std::string before = chains();
            // Injected only after the set-up and the snapshot, so the nth flush is counted within
            // the call under test.
            olza::file_ops::inject({olza::FileOp::flush, n, EIO, 0});
            const int result = c.call();
            // Read before reset() ends the injection. Fewer than n flushes means the fault was not
            // met, and the call must then have succeeded.
            const bool hit = olza::file_ops::count(olza::FileOp::flush) >= n;
            olza::file_ops::reset();
            if (!hit) {
                EXPECT_EQ(result, 0);
                reached_end = true;
                continue;
            }
            // The fault is already lifted here, so the counts are read from a store working
            // normally after the failed call.
            EXPECT_LT(result, 0);
            EXPECT_EQ(chains(), before);
        }
        EXPECT_TRUE(reached_end);
    }
}

// Writes the same point twice from the same starting state, first with the separate calls and then
// with the combined one, and compares both files byte for byte.
TEST_F(StoreCallTest, ANewPointWithItsCoordinatesLeavesTheFilesAsTheThreeCallsDo) {
    const std::u16string zdat = site_file(u"\\MAN\\ZDAT.DAT");
    const std::u16string zxyz = site_file(u"\\MAN\\ZXYZ.DAT");
    struct Case {
        const char* name;
        bool height;
        bool reused; // the new point takes the slot of a deleted point, with its ZXYZ record
    };
    const Case cases[] = {
        {"a fresh slot, with a height", true, false},
        {"a fresh slot, without a height", false, false},
        {"a reused slot, with a height", true, true},
        {"a reused slot, without a height", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves OLD in record 0 with a height and KEPT in record 1 without one. In the reused
        // cases record 0 is then deleted, so the new point meets the old coordinates 7, 8 and 9 in
        // its slot.
        auto before = [&] {
            ASSERT_EQ(JZaReset(), 0);
            ASSERT_EQ(JZaAppendNoName(1, u"OLD"), 0);
            ASSERT_EQ(JZaPutXY(0, 7.0, 8.0), 0);
            ASSERT_EQ(JZaPutZ(0, 9.0), 0);
            ASSERT_EQ(JZaAppendNoName(2, u"KEPT"), 1);
            ASSERT_EQ(JZaPutXY(1, 5.0, 6.0), 0);
            if (c.reused) {
                ASSERT_EQ(JZaDelete(0), 0);
            }
        };
        // A deleted record is taken again before the list grows: slot 0 when OLD is gone,
        // otherwise 2, after the two existing points.
        const int slot = c.reused ? 0 : 2;
        before();
        ASSERT_EQ(JZaAppendNoName(40, u"NEW"), slot);
        ASSERT_EQ(JZaPutXY(slot, -12345.678, 23456.789), 0);
        if (c.height) {
            ASSERT_EQ(JZaPutZ(slot, 12.5), 0);
        }
        // The bytes are kept now because the next before() resets the store and overwrites both
        // files.
        const std::string points = file(zdat), coordinates = file(zxyz);

        before();
        // An absent height stands for leaving out the JZaPutZ call, so the reused slot must not
        // bring back the old 9.0.
        NewCoordinates xyz{-12345.678, 23456.789, std::nullopt};
        if (c.height)
            xyz.z = 12.5;
        ASSERT_EQ(append_point_with_coordinates(40, u"NEW", xyz), slot);
        EXPECT_EQ(file(zdat), points);
        EXPECT_EQ(file(zxyz), coordinates);
        EXPECT_EQ(JZaSearchNo(40), slot);
        // JZaHasZ answers 0 when the point has a height, hence the comparison with 0.
        EXPECT_EQ(JZaHasZ(slot) == 0, c.height);
        double x = 0, y = 0;
        ASSERT_EQ(JZaGetXY(slot, &x, &y), 0);
        EXPECT_EQ(x, -12345.678);
        EXPECT_EQ(y, 23456.789);
    }
}

} // namespace
} // namespace pointstore_test
