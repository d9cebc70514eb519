// A copy or a move cut off by a power cut anywhere in it: every state of the files a cut can
// leave (platform/testkit/power_cut.h) is opened afresh. A copy leaves each number as it was or
// as the copy leaves it, whole: never a name without its values, an old point with new values,
// or an old point gone with its copy not there. A move leaves each point under its old number
// or its new one, once, its values with it, and no number held by two points.

#include "utilities/filexfer/edit_runs.h"
#include "utilities/filexfer/tests/every_cut.h"
#include "utilities/filexfer/tests/list_on_disk.h"
#include "utilities/filexfer/tests/store_fixture.h"

#include "platform/testkit/power_cut.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace olza::filexfer {
namespace {

using testkit::PowerCut;

struct CutCase {
    const char* what;
    bool copy;
    int first, last, destination, mode;
    std::map<int, std::u16string> after; // number → name once the run is done
};

const CutCase kCutCases[] = {
    {"copy onto held numbers, next free",
     true,
     1,
     3,
     5,
     kNextFree,
     {{1, u"P1"}, {2, u"P2"}, {3, u"P3"}, {5, u"T5"}, {6, u"T6"}, {7, u"P1"}, {8, u"P2"}, {9, u"P3"}}},
    {"copy onto held numbers, replacing",
     true,
     1,
     3,
     5,
     kReplace,
     {{1, u"P1"}, {2, u"P2"}, {3, u"P3"}, {5, u"P1"}, {6, u"P2"}, {7, u"P3"}}},
    {"copy onto its own range, replacing",
     true,
     1,
     3,
     2,
     kReplace,
     {{1, u"P1"}, {2, u"P1"}, {3, u"P2"}, {4, u"P3"}, {5, u"T5"}, {6, u"T6"}}},
    {"move onto held numbers, next free",
     false,
     1,
     3,
     5,
     kNextFree,
     {{5, u"T5"}, {6, u"T6"}, {7, u"P1"}, {8, u"P2"}, {9, u"P3"}}},
    {"move onto held numbers, replacing", false, 1, 3, 5, kReplace, {{5, u"P1"}, {6, u"P2"}, {7, u"P3"}}},
    {"move up within its own range",
     false,
     1,
     3,
     2,
     kNextFree,
     {{2, u"P1"}, {3, u"P2"}, {4, u"P3"}, {5, u"T5"}, {6, u"T6"}}},
    {"move down within its own range, replacing",
     false,
     2,
     6,
     1,
     kReplace,
     {{1, u"P2"}, {2, u"P3"}, {3, u"T5"}, {4, u"T6"}}},
};

// Where each point (by its name, unique in these lists) lies, with its values.
std::map<std::u16string, std::vector<std::pair<int, HeldPoint>>> PlacesIn(const HeldList& list) {
    std::map<std::u16string, std::vector<std::pair<int, HeldPoint>>> out;
    for (const auto& [no, records] : list)
        for (const HeldPoint& p : records)
            out[p.name].push_back({no, p});
    return out;
}

// What is wrong with a state of the files, read as `now`; empty when nothing is. A copied number
// may also read as `also` has it, where given.
std::string CutFault(bool copy, const HeldList& before, const HeldList& after, const HeldList& now,
                     const HeldList* also = nullptr) {
    std::string why = copy ? NeitherBeforeNorAfter(before, after, now, also) : std::string();
    for (int no : NumbersIn({&before, &after, &now}))
        if (RecordsAt(now, no).size() > std::max(RecordsAt(before, no).size(), RecordsAt(after, no).size()))
            why += "number " + std::to_string(no) + " is held twice; ";
    if (copy)
        return why;
    const auto was = PlacesIn(before), will = PlacesIn(after), is = PlacesIn(now);
    std::set<std::u16string> names;
    for (const auto* places : {&was, &will, &is})
        for (const auto& [name, where] : *places)
            names.insert(name);
    const std::vector<std::pair<int, HeldPoint>> nowhere;
    auto of = [&](const auto& places, const std::u16string& name) -> const auto& {
        auto it = places.find(name);
        return it == places.end() ? nowhere : it->second;
    };
    for (const std::u16string& name : names)
        if (of(is, name) != of(was, name) && of(is, name) != of(will, name))
            why += "a point is neither where it was nor where it goes, or not whole; ";
    return why;
}

class EditPowerCut : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        PutList(StartingList());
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

template <typename Run>
EditStep StepToEnd(Run& run) {
    EditLines shown;
    EditStep s = EditStep::kMore;
    for (int i = 0; i < 1000 && (s == EditStep::kMore || s == EditStep::kRead); ++i)
        s = run.Step(&shown);
    return s;
}

// Every state, none of them a sample: the runs are small enough for that.

TEST_F(EditPowerCut, EveryCutLeavesEachPointAsBeforeOrAfterWhole) {
    for (const CutCase& c : kCutCases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(RestoreBaseline());
        const HeldList before = ListAfresh();
        PowerCut cut(root());
        cut.call([&] {
            // The run ends with its object, which ends its bulk run too.
            if (c.copy) {
                CopyRun run(c.first, c.last, c.destination, c.mode);
                EXPECT_EQ(StepToEnd(run), EditStep::kDone);
            } else {
                MoveRun run(c.first, c.last, c.destination, c.mode);
                EXPECT_EQ(StepToEnd(run), EditStep::kDone);
            }
        });
        const HeldList after = ListAfresh();
        std::map<int, std::u16string> names;
        for (const auto& [no, records] : after)
            for (const HeldPoint& p : records)
                names[no] = p.name;
        EXPECT_EQ(names, c.after);
        // The values travel with the points.
        for (const auto& [no, records] : after)
            for (const HeldPoint& p : records)
                for (const auto& [was, old] : before) {
                    if (old.front().name == p.name) {
                        EXPECT_EQ(old.front(), p) << no;
                    }
                }
        ExpectEveryCutSound(cut, c.what, before, after,
                            [&](const HeldList& now) { return CutFault(c.copy, before, after, now); });
    }
}

// A copy and a move of 1 to 3 onto 5 to 7 (後優先) in lists once full and emptied since
// (once_full_list.h: every point record used, each naming its own ZXYZ record), in every state a cut
// leaves: as above, and a later store goes in whole. With all 10,000 in use no ZXYZ record is spare:
// a copied point may read its name without coordinates, never its values under the old name.
TEST_F(EditPowerCut, AListOnceFullKeepsEachPointAsBeforeOrAfterWhole) {
    const auto read = [this] { return ListAfreshAround(root(), {1, 2, 3, 5, 6, 7}); };
    for (const int kept : {10, 1000, 9999, pointstore_test::kOnceFullRecords}) {
        for (const bool copy : {true, false}) {
            const std::string what = std::to_string(kept) + " points in use, " + (copy ? "copy" : "move");
            SCOPED_TRACE(what);
            ASSERT_NO_FATAL_FAILURE(PutOnceFullList(kept));
            const HeldList before = read();
            ASSERT_EQ(before, OnceFullList(kept));
            HeldList expected = before;
            for (int no : {1, 2, 3}) {
                expected[no + 4] = before.at(no);
                if (!copy)
                    expected.erase(no);
            }
            PowerCut cut(root());
            cut.call([&] {
                if (copy) {
                    CopyRun run(1, 3, 5, kReplace);
                    EXPECT_EQ(StepToEnd(run), EditStep::kDone);
                } else {
                    MoveRun run(1, 3, 5, kReplace);
                    EXPECT_EQ(StepToEnd(run), EditStep::kDone);
                }
            });
            const HeldList after = read();
            EXPECT_EQ(after, expected);
            const HeldList interim = WithoutCoordinates(after, {5, 6, 7});
            const bool full = kept == pointstore_test::kOnceFullRecords;
            ExpectEveryCutSound(
                cut, what.c_str(), before, after,
                [&](const HeldList& now) {
                    return CutFault(copy, before, after, now, full ? &interim : nullptr) +
                           LaterStoreGoesIn(9);
                },
                read);
        }
    }
}

} // namespace
} // namespace olza::filexfer
