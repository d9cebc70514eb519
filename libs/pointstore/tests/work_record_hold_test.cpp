// While a work-record hold keeps the files open, every call leaves the files as it would without
// the hold; a part's files can still be deleted, copied and started anew (the hold lets go of them
// first); a call whose flush fails under the hold still leaves its chains as they were; and the
// files are let go when the hold ends.

#include "libs/pointstore/tests/store_test.h"
#include "libs/pointstore/work_record_hold.h"
#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"
#include "platform/files/file_system.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace pointstore_test {
namespace {

using olza::pointstore::WorkRecordHold;

class WorkRecordHoldTest : public StoreTest {
protected:
    // Every file of the device's disk, by its path under the root.
    std::map<std::string, std::string> disk() const {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root() / "Disk"))
            if (e.is_regular_file())
                files[std::filesystem::relative(e.path(), root()).string()] = read_host(e.path());
        return files;
    }
};

TEST_F(WorkRecordHoldTest, CallsUnderAHoldLeaveTheFilesAsWithoutIt) {
    const std::string a(96, 'a'), b(96, 'b'), c(40, 'c');
    int block = 0;
    struct Step {
        const char* name;
        std::function<int()> call;
    };
    const Step steps[] = {
        {"a part", [] { return JDbPart0add(0, 1, u"WORK", 31, u"Title", 1); }},
        {"a first block", [&] { return JDbData0add(1, 0, 0, &block, 96, a.data()); }},
        {"a second block", [&] { return JDbData0add(1, 0, 0, &block, 96, b.data()); }},
        {"a block inserted before it", [&] { return JDbData0ins(1, 0, 0, &block, 40, c.data()); }},
        {"the first block read back",
         [&] {
             std::string got(96, '\0');
             return JDbData0top(1, 0, 0, &block) == 0 && JDbData0get(1, 0, 0, &block, 96, got.data()) == 0 &&
                            got == a
                        ? 0
                        : -1;
         }},
        {"a block rewritten in place",
         [&] { return JDbData0top(1, 0, 0, &block) == 0 ? JDbData0put(1, 0, 0, &block, 96, b.data()) : -1; }},
        {"a block rewritten shorter",
         [&] { return JDbData0top(1, 0, 0, &block) == 0 ? JDbData0put(1, 0, 0, &block, 40, c.data()) : -1; }},
        {"a child node",
         [] {
             JDbNodeLoc h{};
             return JDbNode0add(1, 0, 0, &h);
         }},
        {"a block deleted",
         [&] { return JDbData0top(1, 0, 0, &block) == 0 ? JDbData0del(1, 0, 0, block) : -1; }},
        {"the part copied", [] { return JDbPart0copy(1, 2); }},
        {"a block of the copy", [&] { return JDbData0add(2, 0, 0, &block, 96, a.data()); }},
        {"the part deleted", [] { return JDbPart0del(1); }},
        {"the part started anew", [] { return JDbPart0add(0, 1, u"AGAIN", 31, u"Title", 2); }},
        {"a block of the new part", [&] { return JDbData0add(1, 0, 0, &block, 96, b.data()); }},
        {"every part gone", [] { return JDbReset(); }},
        {"a part after the reset", [] { return JDbPart0add(0, 3, u"LAST", 31, u"Title", 3); }},
        {"its block", [&] { return JDbData0add(3, 0, 0, &block, 40, c.data()); }},
    };
    std::vector<std::map<std::string, std::string>> without;
    ASSERT_EQ(JDbReset(), 0);
    for (const Step& step : steps) {
        ASSERT_EQ(step.call(), 0) << step.name;
        without.push_back(disk());
    }
    ASSERT_EQ(JDbReset(), 0);
    {
        WorkRecordHold hold;
        for (size_t i = 0; i < std::size(steps); ++i) {
            SCOPED_TRACE(steps[i].name);
            ASSERT_EQ(steps[i].call(), 0);
            EXPECT_EQ(disk(), without[i]);
        }
    }
    // Let go: the platform deletes only files nobody holds open.
    WCHAR index[MAX_PATH] = {}, data[MAX_PATH] = {};
    ASSERT_EQ(JDbPart0fil(3, index, data), 0);
    EXPECT_TRUE(DeleteFile(index));
    EXPECT_TRUE(DeleteFile(data));
}

TEST_F(WorkRecordHoldTest, ACallWhoseFlushFailsUnderAHoldLeavesItsChainsAsTheyWere) {
    const std::string bytes(96, 'x');
    ASSERT_EQ(JDbPart0add(0, 1, u"WORK", 31, u"Title", 1), 0);
    WorkRecordHold hold;
    int d = 0;
    ASSERT_EQ(JDbData0add(1, 0, 0, &d, 96, bytes.data()), 0);
    const auto before = disk();
    olza::file_ops::inject({olza::FileOp::flush, 1, EIO, 0});
    EXPECT_LT(JDbData0add(1, 0, 0, &d, 96, bytes.data()), 0);
    olza::file_ops::reset();
    EXPECT_EQ(JDbData0cnt(1, 0, 0), 1);
    // The next call, flushed as it should be, links its block after the first.
    ASSERT_EQ(JDbData0add(1, 0, 0, &d, 96, bytes.data()), 0);
    EXPECT_EQ(JDbData0cnt(1, 0, 0), 2);
    EXPECT_NE(disk(), before);
}

} // namespace
} // namespace pointstore_test
