// Every write of the store fails once in turn (through the platform's file-operations seam):
// the call must report a failure, and the files must read back as before the call or as after
// it, never as a mix.

#include "libs/pointstore/point_list_hold.h"
#include "libs/pointstore/tests/digest.h"
#include "libs/pointstore/tests/store_test.h"

#include <functional>

namespace pointstore_test {
namespace {

namespace fs = std::filesystem;

// Runs store calls again and again from one saved state, failing a later file operation each time.
// SetUp builds that state and copies it aside; restore_baseline puts it back before each run and
// reloads the store. A call is first run without a fault to get the digests before and after it,
// and each failed run must then match one of the two. The faults are counted up until the call
// finishes without reaching the injected one, which shows that its operations have all been tried.
class WriteFaultTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        add_first_points();
        ASSERT_EQ(JYaAppendNo(1, 2, 3), 0);
        ASSERT_EQ(JYaPutAVD(0, 10.0, 20.0, 30.0), 0);
        ASSERT_EQ(JDbPart0add(0, 1, u"W", 31, u"T", 1), 0);
        JDbNodeLoc h{};
        ASSERT_EQ(JDbNode0serch(0, &h, 2, 1, u""), 0);
        ASSERT_EQ(JDbNode0add(1, 0, 0, &h), 0);
        int data = 0;
        // The root of part 1 is index 0, its child node 1, and this block 2; the block added after
        // the backups is 3. The cases below use these numbers directly.
        ASSERT_EQ(JDbData0add(1, 0, 0, &data, 96, std::string(96, 'a').data()), 0);
        // A copy on the "card" for the restores, older than what follows.
        fs::create_directories(host(u"\\Card\\Disk\\olzadata\\00"));
        ASSERT_EQ(JZaBackup(u"\\Card"), 0);
        ASSERT_EQ(JDbBackup(u"\\Card"), 0);
        // This block and the point after it make the store differ from the card. Without them a
        // restore would put back what is already there, and its case would change nothing.
        ASSERT_EQ(JDbData0add(1, 0, 0, &data, 96, std::string(96, 'b').data()), 0);
        ASSERT_EQ(JZaAppendNoName(3, u"R"), 2);
        // Kept outside the root, because restore_baseline removes the whole root.
        m_baseline = outside() / "baseline";
        fs::copy(root(), m_baseline, fs::copy_options::recursive);
    }

    // Back to the state SetUp made, with the store loaded from it.
    void restore_baseline() {
        // A fault still armed must be gone before the store is loaded again.
        olza::file_ops::reset();
        fs::remove_all(root());
        fs::copy(m_baseline, root(), fs::copy_options::recursive);
        // Branch numbers go through the registry, so it is put back along with the files, or one
        // run would affect the next.
        olza::registry_reset_for_tests();
        JZaInit();
        JYaInit();
        JDbInit();
        JDbNodeLoc h{};
        // Loads part 1 into slot 0 again, which the cases rely on.
        JDbNode0serch(0, &h, 2, 1, u"");
    }

    fs::path m_baseline;
};

TEST_F(WriteFaultTest, EveryFailedWriteFailsTheCallAndLeavesOldOrNew) {
    // The appends return the index of the new record, so 0 or more is success for them; the other
    // calls return 0.
    auto ok_index = [](int r) { return r >= 0; };
    auto ok_zero = [](int r) { return r == 0; };
    struct Case {
        const char* name;
        std::function<int()> call;
        std::function<bool(int)> succeeded;
        // False for the backup, which writes to the card: its digests may be equal, so the check
        // for a change is skipped.
        bool changes_state = true;
    };
    // The fill x differs from the stored a and b, so a put really changes the block, and s has a
    // length other than the stored 96.
    const std::string a(96, 'x'), s(80, 's');
    const Case cases[] = {
        {"append point", [] { return JZaAppendNoName(100, u"N"); }, ok_index},
        {"first XY", [] { return JZaPutXY(1, 5.0, 6.0); }, ok_zero},
        {"overwrite XY", [] { return JZaPutXY(0, 5.0, 6.0); }, ok_zero},
        {"Z", [] { return JZaPutZ(1, 7.0); }, ok_zero},
        {"triple", [] { return JZaPutAVD(0, 1.0, 2.0, 3.0); }, ok_zero},
        {"rename point", [] { return JZaPutNoName(0, 77, u"S"); }, ok_zero},
        {"delete point", [] { return JZaDelete(0); }, ok_zero},
        {"reset points", [] { return JZaReset(); }, ok_zero},
        {"append set", [] { return JYaAppendNo(4, 5, 6); }, ok_index},
        {"set angles", [] { return JYaPutAVD(0, 1.0, 2.0, 3.0); }, ok_zero},
        {"set heights", [] { return JYaPutIHFS(0, 1.0, 2.0); }, ok_zero},
        {"set numbers", [] { return JYaPutNo(0, 7, 8, 9); }, ok_zero},
        {"delete set", [] { return JYaDelete(0); }, ok_zero},
        {"reset book", [] { return JYaReset(); }, ok_zero},
        {"add part", [] { return JDbPart0add(0, 5, u"N", 31, u"T", 2); }, ok_zero},
        {"rename part", [] { return JDbPart0add(0, 1, u"M", 31, u"T", 2); }, ok_zero},
        {"delete part", [] { return JDbPart0del(1); }, ok_zero},
        {"copy part", [] { return JDbPart0copy(1, 6); }, ok_zero},
        {"reset parts", [] { return JDbReset(); }, ok_zero},
        {"add node",
         [] {
             JDbNodeLoc h{};
             return JDbNode0add(1, 0, 0, &h);
         },
         ok_zero},
        {"insert node",
         [] {
             // Names the child node of part 1, index 1, as the place to insert before.
             JDbNodeLoc h{1, 1, 0};
             return JDbNode0ins(&h);
         },
         ok_zero},
        {"delete node", [] { return JDbNode0del(1, 1, 0); }, ok_zero},
        {"add block",
         [&] {
             int d = 0;
             return JDbData0add(1, 0, 0, &d, 96, a.data());
         },
         ok_zero},
        {"insert block",
         [&] {
             // Block 3 is the second in the root's chain, so the new block has to be linked
             // between two others.
             int d = 3;
             return JDbData0ins(1, 0, 0, &d, 96, a.data());
         },
         ok_zero},
        {"delete block", [] { return JDbData0del(1, 0, 0, 2); }, ok_zero},
        {"put block",
         [&] {
             int d = 2;
             return JDbData0put(1, 0, 0, &d, 96, a.data());
         },
         ok_zero},
        {"put longer block",
         [&] {
             int d = 2;
             return JDbData0put(1, 0, 0, &d, 80, s.data());
         },
         ok_zero},
        {"restore points", [] { return JZaRestore(u"\\Card"); }, ok_zero},
        {"restore parts", [] { return JDbRestore(u"\\Card"); }, ok_zero},
        {"backup points", [] { return JZaBackup(u"\\Card"); }, ok_zero, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restore_baseline();
        std::string before = digest();
        // Restored again so that the call starts from the same freshly loaded state as the runs
        // with a fault.
        restore_baseline();
        ASSERT_TRUE(c.succeeded(c.call()));
        std::string after = digest();
        if (c.changes_state) {
            ASSERT_NE(before, after) << "the case changes nothing";
        }
        bool reached_end = false;
        // A call with three file operations fails at n = 1, 2 and 3; at n = 4 the fault is not
        // reached, the call must succeed and the loop ends. The limit of 200 only stops an endless
        // run, and the check after the loop reports it.
        for (unsigned n = 1; n < 200 && !reached_end; ++n) {
            SCOPED_TRACE(n);
            restore_baseline();
            olza::file_ops::inject({olza::FileOp::any, n, EIO, 5});
            int result = c.call();
            // Operation n was reached if at least n were counted; otherwise the call ran
            // undisturbed.
            bool hit = olza::file_ops::count(olza::FileOp::any) >= n;
            olza::file_ops::reset();
            if (!hit) {
                EXPECT_TRUE(c.succeeded(result));
                reached_end = true;
                continue;
            }
            EXPECT_LT(result, 0) << "a failed write was reported as success";
            std::string now = digest();
            // Either state is accepted, since the failing operation may come after the change has
            // taken hold. The fault is already lifted, so the digest reads undisturbed.
            EXPECT_TRUE(now == before || now == after) << now;
        }
        EXPECT_TRUE(reached_end);
    }
}

// The same for the coordinate list's calls while a hold keeps its files open (opened by a
// lookup before the failing call): the failure is reported, the files are old or new, and the
// next call through the same open files works again.
TEST_F(WriteFaultTest, UnderAHoldEveryFailedWriteIsStillReported) {
    struct Case {
        const char* name;
        std::function<int()> call;
    };
    const Case cases[] = {
        {"append point", [] { return JZaAppendNoName(100, u"N") >= 0 ? 0 : -1; }},
        {"first XY", [] { return JZaPutXY(1, 5.0, 6.0); }},
        {"overwrite XY", [] { return JZaPutXY(0, 5.0, 6.0); }},
        {"Z", [] { return JZaPutZ(1, 7.0); }},
        {"triple", [] { return JZaPutAVD(0, 1.0, 2.0, 3.0); }},
        {"rename point", [] { return JZaPutNoName(0, 77, u"S"); }},
        {"delete point", [] { return JZaDelete(0); }},
    };
    // Looks up a pair and a triple to get the files open. Record 0 has an XY but no triple in the
    // baseline, so -1 is the right answer to the second lookup.
    auto open_files = [] {
        double x = 0, y = 0, a = 0;
        return JZaGetXY(0, &x, &y) == 0 && JZaGetAVD(0, &a, &a, &a) == -1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restore_baseline();
        std::string before = digest();
        std::string after;
        {
            // The hold ends with this block, before the next restore removes the files it keeps
            // open.
            olza::pointstore::PointListHold held;
            ASSERT_EQ(c.call(), 0);
            after = digest();
        }
        ASSERT_NE(before, after);
        bool reached_end = false;
        for (unsigned n = 1; n < 200 && !reached_end; ++n) {
            SCOPED_TRACE(n);
            restore_baseline();
            // Made after the restore and gone at the end of each round, so the files are neither
            // replaced nor removed while held.
            olza::pointstore::PointListHold held;
            // Has to come before the fault is armed, or the opening of the files would be counted
            // among the call's own operations.
            ASSERT_TRUE(open_files());
            olza::file_ops::inject({olza::FileOp::any, n, EIO, 5});
            int result = c.call();
            bool hit = olza::file_ops::count(olza::FileOp::any) >= n;
            olza::file_ops::reset();
            if (!hit) {
                EXPECT_EQ(result, 0);
                reached_end = true;
                continue;
            }
            EXPECT_LT(result, 0) << "a failed write was reported as success";
            std::string now = digest();
            EXPECT_TRUE(now == before || now == after) << now;
            // Record 2 is the point SetUp added last, and no case touches it. The write comes
            // after the digest because it changes the state itself.
            EXPECT_EQ(JZaPutXY(2, 8.0, 9.0), 0) << "the held files were left unusable";
        }
        EXPECT_TRUE(reached_end);
    }
}

// A branch number is only a hint for the next name: the point is stored whatever the registry
// says.
TEST_F(WriteFaultTest, FailedBranchNumberKeepsTheAppend) {
    restore_baseline();
    // Fails the first rename only. The append must succeed all the same, so the point cannot
    // depend on that rename.
    olza::file_ops::inject({olza::FileOp::rename, 1, EIO, 0});
    int record = JZaAppendNoName(50, u"K-1");
    olza::file_ops::reset();
    EXPECT_GE(record, 0);
    // Finding the point by its number shows that it is in the list and was not merely reported as
    // stored.
    EXPECT_EQ(JZaSearchNo(50), record);
}

} // namespace
} // namespace pointstore_test
