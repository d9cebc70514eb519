// The delete, copy and move runs over a fresh store: the order of deletion, the two copy and
// move modes, the limit of 99999, and moves into their own range that never leave two points
// under one number.

#include "utilities/filexfer/edit_runs.h"
#include "utilities/filexfer/tests/store_fixture.h"

#include "platform/files/file_ops.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace olza::filexfer {
namespace {

class EditRuns : public StoreTest {
protected:
    template <typename Run>
    static std::vector<EditLines> RunAll(Run& run, EditStep* last = nullptr) {
        std::vector<EditLines> shown;
        for (int i = 0; i < 1000000; ++i) {
            EditLines l;
            const EditStep s = run.Step(&l);
            if (s == EditStep::kMore) {
                shown.push_back(l);
                continue;
            }
            if (s == EditStep::kRead) {
                if (!l.first.empty())
                    shown.push_back(l);
                continue;
            }
            if (s == EditStep::kLimit && !l.first.empty())
                shown.push_back(l);
            if (last)
                *last = s;
            break;
        }
        return shown;
    }
    // Number → name of every point in the store.
    static std::map<int, std::u16string> Numbers() {
        std::map<int, std::u16string> out;
        for (int r = JZaFindFirst(0xFF); r >= 0; r = JZaFindNext(r, 0xFF)) {
            int no = 0;
            JZaGetNo(r, &no);
            EXPECT_TRUE(out.emplace(no, NameAt(no)).second) << "two points numbered " << no;
        }
        return out;
    }
};

TEST_F(EditRuns, DeleteGoesRowAfterRowInListOrder) {
    for (int no : {5, 6, 8, 9})
        Point(no, u"P", 1, 2);
    DeleteRun run({{8, 9}, {5, 5}, {20, 21}});
    EXPECT_EQ(run.total(), 5);
    const auto shown = RunAll(run);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].first, u"    8:P");
    EXPECT_EQ(shown[0].second, u"を削除中です.....");
    EXPECT_EQ(shown[2].first, u"    5:P");
    EXPECT_EQ(shown[3].first, u"   20:");
    EXPECT_EQ(shown[3].second, u"を検索しました.....");
    EXPECT_EQ(Numbers(), (std::map<int, std::u16string>{{6, u"P"}}));
}

TEST_F(EditRuns, CopyModesAndTheLimit) {
    struct Case {
        int mode;
        std::map<int, std::u16string> after;
    };
    const Case cases[] = {
        {kNextFree,
         {{1, u"A"}, {2, u"B"}, {3, u"C"}, {5, u"T5"}, {6, u"T6"}, {7, u"A"}, {8, u"B"}, {9, u"C"}}},
        {kReplace, {{1, u"A"}, {2, u"B"}, {3, u"C"}, {5, u"A"}, {6, u"B"}, {7, u"C"}}},
    };
    for (const Case& c : cases) {
        JZaReset();
        Point(1, u"A", 1, 2, 3);
        Point(2, u"B", 4, 5);
        Point(3, u"C");
        Point(5, u"T5", 9, 9);
        Point(6, u"T6", 9, 9);
        CopyRun run(1, 3, 5, c.mode);
        EditStep end{};
        const auto shown = RunAll(run, &end);
        EXPECT_EQ(end, EditStep::kDone);
        EXPECT_EQ(Numbers(), c.after) << c.mode;
        EXPECT_EQ(shown[0].second, u"のデータを読み取り中です.....");
        EXPECT_EQ(shown[3].first, u"    1:A   を");
        EXPECT_EQ(shown[3].third, u"に複写中です.....");
        // Coordinates travel with the flags: A has XY and Z, B only XY, C none.
        const int to = c.mode == kNextFree ? 7 : 5;
        double x = 0, y = 0, z = 0;
        JZaGetXY(JZaSearchNo(to), &x, &y);
        JZaGetZ(JZaSearchNo(to), &z);
        EXPECT_EQ(x + y + z, 6.0);
        EXPECT_EQ(JZaHasZ(JZaSearchNo(to + 1)), -1);
        EXPECT_EQ(JZaHasXY(JZaSearchNo(to + 2)), -1);
    }
    // A copy whose last point lands on 99999 is whole; one with a point still to come is over.
    JZaReset();
    Point(4, u"LAST", 1, 1);
    CopyRun one(4, 4, 99999, kNextFree);
    EditStep end{};
    RunAll(one, &end);
    EXPECT_EQ(end, EditStep::kDone);
    EXPECT_EQ(NameAt(99999), u"LAST");
    Point(3, u"PREV", 1, 1);
    CopyRun two(3, 4, 99998, kReplace);
    RunAll(two, &end);
    EXPECT_EQ(end, EditStep::kDone);
    EXPECT_EQ(NameAt(99998), u"PREV");
    CopyRun over(3, 4, 99999, kReplace);
    RunAll(over, &end);
    EXPECT_EQ(end, EditStep::kLimit);
    EXPECT_EQ(NameAt(99999), u"PREV");
    JZaDelete(JZaSearchNo(3));
    JZaDelete(JZaSearchNo(99998));
    // No free number up to 99999: nothing written.
    Point(99998, u"X");
    CopyRun none(4, 4, 99998, kNextFree);
    RunAll(none, &end);
    EXPECT_EQ(end, EditStep::kLimit);
    EXPECT_EQ(Numbers().size(), 3u);
}

TEST_F(EditRuns, MoveModesAndMissingNumbers) {
    struct Case {
        int mode;
        std::map<int, std::u16string> after;
    };
    const Case cases[] = {
        {kNextFree, {{20, u"A"}, {21, u"T"}, {22, u"C"}, {23, u"D"}}},
        {kReplace, {{20, u"A"}, {21, u"C"}, {22, u"D"}}},
    };
    for (const Case& c : cases) {
        JZaReset();
        Point(10, u"A", 1, 1);
        Point(12, u"C", 3, 3); // 11 missing: uses no destination
        Point(13, u"D", 4, 4, 4);
        Point(21, u"T", 9, 9);
        MoveRun run(10, 13, 20, c.mode);
        EditStep end{};
        const auto shown = RunAll(run, &end);
        EXPECT_EQ(end, EditStep::kDone);
        EXPECT_EQ(Numbers(), c.after) << c.mode;
        EXPECT_EQ(shown[1].first, u"   11:");
        EXPECT_EQ(shown[0].second, u"   20:A");
        EXPECT_EQ(shown[0].third, u"に移動中です.....");
    }
    double z = 0;
    JZaGetZ(JZaSearchNo(22), &z);
    EXPECT_EQ(z, 4.0); // the coordinates stay with the point
    // Past 99999 the run stops; what moved stays moved.
    JZaReset();
    Point(1, u"A");
    Point(2, u"B");
    MoveRun limit(1, 2, 99999, kNextFree);
    EditStep end{};
    RunAll(limit, &end);
    EXPECT_EQ(end, EditStep::kLimit);
    EXPECT_EQ(Numbers(), (std::map<int, std::u16string>{{2, u"B"}, {99999, u"A"}}));
}

// A list written before the store kept one record per number may hold two records of the
// destination: replacing it deletes both, and the point goes in under the number alone (the
// store refuses a second record of a number).
TEST_F(EditRuns, ReplacingANumberHeldTwiceLeavesOneRecord) {
    for (bool copy : {true, false}) {
        SCOPED_TRACE(copy ? "copy" : "move");
        JZaReset();
        Point(1, u"A", 1, 2);
        Point(5, u"T5", 9, 9);
        Point(6, u"T5", 8, 8);
        NumberTwice(2, 5);
        ASSERT_EQ(JZaGetCnt(), 3);
        EditStep end{};
        if (copy) {
            CopyRun run(1, 1, 5, kReplace);
            RunAll(run, &end);
        } else {
            MoveRun run(1, 1, 5, kReplace);
            RunAll(run, &end);
        }
        EXPECT_EQ(end, EditStep::kDone);
        const std::map<int, std::u16string> copied{{1, u"A"}, {5, u"A"}}, moved{{5, u"A"}};
        EXPECT_EQ(Numbers(), copy ? copied : moved);
        double x = 0, y = 0;
        EXPECT_EQ(JZaGetXY(JZaSearchNo(5), &x, &y), 0);
        EXPECT_EQ(x + y, 3.0);
        EXPECT_TRUE(pointstore_bench::shown_boxes().empty());
    }
}

// A number held twice in the range moves one of its points; a point whose destination the other
// still holds stays where it is (the store refuses it with its box). The run counts both, for
// its end box. Every source number is in the list.
TEST_F(EditRuns, AMoveCountsThePointsANumberHeldTwiceKeptInPlace) {
    struct Case {
        const char* what;
        int twice; // the number given to a second record
        int first, last, destination;
        int unmoved;
        std::map<int, std::u16string> after;
    };
    const Case cases[] = {
        // 2 held by C and D: C goes up to 3; A's destination 2 is D's.
        {"the range's top held twice", 2, 1, 2, 2, 2, {{1, u"A"}, {2, u"D"}, {3, u"C"}}},
        // 3 held by C and D: C goes to 4, B's destination 3 is D's, and then A's, 2, is B's.
        {"a refusal that holds up the next", 3, 1, 3, 2, 3, {{1, u"A"}, {2, u"B"}, {3, u"D"}, {4, u"C"}}},
        // Onto free numbers: the second record of 2 stays, the rest move.
        {"onto free numbers", 2, 1, 2, 20, 1, {{2, u"D"}, {20, u"A"}, {21, u"C"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JZaReset();
        Point(1, u"A", 1, 1);
        if (c.twice == 3)
            Point(2, u"B", 2, 2);
        Point(c.twice, u"C", 3, 3);
        const int d = Point(9, u"D", 4, 4);
        NumberTwice(d, c.twice);
        pointstore_bench::shown_boxes().clear();
        MoveRun run(c.first, c.last, c.destination, kNextFree);
        EditStep end{};
        RunAll(run, &end);
        EXPECT_EQ(end, EditStep::kDone);
        EXPECT_EQ(run.unmoved(), c.unmoved);
        std::map<int, std::u16string> after;
        for (int r = JZaFindFirst(1); r >= 0; r = JZaFindNext(r, 1)) {
            int no = 0;
            JZaGetNo(r, &no);
            WCHAR name[17] = {};
            JZaGetName(r, name);
            std::u16string n(name);
            after[no] = n.substr(0, n.find(u' '));
        }
        EXPECT_EQ(after, c.after);
    }
}

// A write the disk refuses ends a run as failed, not as the copy's limit nor as done: a step says
// so, or, for the writes that wait for the run's end, its end does (the screen's box then says the
// points were not written); what was written before it stays whole.
TEST_F(EditRuns, AWriteTheDiskRefusesEndsTheRunAsFailed) {
    for (const char* kind : {"copy next free", "copy replacing", "move replacing", "delete"}) {
        for (unsigned nth = 1; nth <= 3; ++nth) {
            SCOPED_TRACE(std::string(kind) + " at write " + std::to_string(nth));
            JZaReset();
            Point(1, u"A", 1, 2, 3);
            Point(2, u"B", 4, 5);
            Point(5, u"T5", 9, 9);
            Point(6, u"T6", 8, 8);
            const std::string k = kind;
            file_ops::inject({FileOp::write, nth, ENOSPC, 0});
            EditStep end{};
            bool ended = true;
            if (k.starts_with("copy")) {
                CopyRun run(1, 2, 5, k == "copy replacing" ? kReplace : kNextFree);
                RunAll(run, &end);
                ended = run.Finish();
            } else if (k.starts_with("move")) {
                MoveRun run(1, 2, 5, kReplace);
                RunAll(run, &end);
                ended = run.Finish();
            } else {
                DeleteRun run({{1, 6}});
                RunAll(run, &end);
                ended = run.Finish();
            }
            file_ops::reset();
            if (end != EditStep::kFailed) {
                EXPECT_EQ(end, EditStep::kDone) << "never the limit";
                EXPECT_FALSE(ended) << "a run whose write failed ends as written";
            }
            // Read afresh: each number holds one whole point or none.
            ASSERT_EQ(JZaInit(), 0);
            for (int r = JZaFindFirst(1); r >= 0; r = JZaFindNext(r, 1)) {
                double x = 0, y = 0;
                EXPECT_EQ(JZaGetXY(r, &x, &y), 0) << "a point without its coordinates";
            }
            EXPECT_EQ(Numbers().size(), static_cast<size_t>(JZaGetCnt()));
        }
    }
}

// Random ranges moved onto numbers inside, below and above them: every point of the range ends
// where the ascending rule puts it, nothing else changes, and no number is held twice.
TEST_F(EditRuns, MovesIntoTheirOwnRangeNeverCollide) {
    std::mt19937 rng(77);
    for (int trial = 0; trial < 150; ++trial) {
        JZaReset();
        const int first = 10 + static_cast<int>(rng() % 10);
        const int last = first + static_cast<int>(rng() % 12);
        const int dest = first - 5 + static_cast<int>(rng() % (last - first + 15));
        const int mode = static_cast<int>(rng() % 2);
        std::map<int, std::u16string> before;
        for (int no = 1; no <= 45; ++no)
            if (rng() % 2 == 0) {
                const std::u16string name = u"N" + std::u16string(1, static_cast<char16_t>(u'A' + no % 26)) +
                                            std::u16string(1, static_cast<char16_t>(u'0' + no / 10)) +
                                            std::u16string(1, static_cast<char16_t>(u'0' + no % 10));
                Point(no, name.c_str(), no, no);
                before[no] = name;
            }
        // The ascending rule on the store as it was.
        std::map<int, std::u16string> expected;
        auto inside = [&](int n) { return n >= first && n <= last; };
        for (auto& [no, name] : before)
            if (!inside(no))
                expected[no] = name;
        int to = dest;
        for (int no = first; no <= last; ++no) {
            if (!before.count(no))
                continue;
            if (mode == kNextFree)
                while (!inside(to) && before.count(to))
                    ++to;
            expected[to] = before[no];
            ++to;
        }
        MoveRun run(first, last, dest, mode);
        EditStep end{};
        RunAll(run, &end);
        ASSERT_EQ(end, EditStep::kDone);
        EXPECT_EQ(Numbers(), expected) << first << "-" << last << " onto " << dest << " mode " << mode;
    }
}

} // namespace
} // namespace olza::filexfer
