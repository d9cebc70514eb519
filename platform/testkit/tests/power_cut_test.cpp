// The power-cut harness: the states it lays out are those a cut can leave, no fewer (it finds a
// flag written before its data) and none that a cut cannot (nothing flushed goes missing).

#include "platform/testkit/power_cut.h"

#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"
#include "platform/files/file_system.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using olza::testkit::PowerCut;

class PowerCutTest : public olza::testkit::DeviceTest {
protected:
    // Writes bytes at offset of a device file (made when missing), flushed when told.
    static void put(const char16_t* name, uint32_t offset, std::string_view bytes, bool flush) {
        HANDLE h = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        SetFilePointer(h, static_cast<LONG>(offset), nullptr, FILE_BEGIN);
        DWORD n = 0;
        EXPECT_TRUE(WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr));
        if (flush) {
            EXPECT_TRUE(FlushFileBuffers(h));
        }
        CloseHandle(h);
    }

    // Every state as "a|b" (the two files' bytes, '-' for a missing file), with where it fell.
    std::set<std::string> states(PowerCut& cut) {
        std::set<std::string> seen;
        cut.each_state([&](const PowerCut::Cut& at) {
            auto text = [&](const char* name) {
                return std::filesystem::exists(root() / name) ? read_host(root() / name) : std::string("-");
            };
            std::string s = text("a") + "|" + text("b");
            for (char& c : s)
                if (c == '\0')
                    c = '0';
            seen.insert(std::to_string(at.returned) + (at.inside ? "+ " : " ") + s);
        });
        return seen;
    }
};

TEST_F(PowerCutTest, AFlushedWriteStaysAndAnUnflushedOneMayGoOrLeaveItsSizeOnly) {
    write_host(root() / "a", "AAAA");
    write_host(root() / "b", "BB");
    PowerCut cut(root());
    cut.call([] {
        put(u"\\a", 0, "xx", true);  // flushed in place
        put(u"\\b", 2, "yy", false); // grows b, never flushed
    });
    EXPECT_EQ(cut.changes(), 3u);
    const std::set<std::string> expected = {
        "0 AAAA|BB",   // before the call
        "0+ AAAA|BB",  // a's write not yet on the disk
        "0+ xxAA|BB",  // or already, and surely after its flush
        "1 xxAA|BB",   // b's write lost
        "1 xxAA|BByy", // made
        "1 xxAA|BB00", // b's new size without its bytes
    };
    EXPECT_EQ(states(cut), expected);
    // The folder holds what the call left.
    EXPECT_EQ(read_host(root() / "a"), "xxAA");
    EXPECT_EQ(read_host(root() / "b"), "BByy");
}

TEST_F(PowerCutTest, WritesOfOneFileBetweenFlushesReachTheDiskInAnyOrder) {
    write_host(root() / "a", "....");
    PowerCut cut(root());
    cut.call([] {
        put(u"\\a", 0, "1", false);
        put(u"\\a", 3, "2", false);
        put(u"\\a", 0, "", true); // a flush of both
    });
    std::set<std::string> inside;
    for (const std::string& s : states(cut))
        if (s.starts_with("0+"))
            inside.insert(s.substr(3));
    EXPECT_EQ(inside, (std::set<std::string>{"....|-", "1...|-", "...2|-", "1..2|-"}));
}

TEST_F(PowerCutTest, ANewFileIsThereOnceItsFolderWasFlushed) {
    PowerCut cut(root());
    cut.call([] {
        put(u"\\a", 0, "new", true); // the file, not its folder
    });
    cut.call([] {
        HANDLE h = CreateFile(u"\\a", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        CloseHandle(h);
        olza::file_ops::fsync_folder(olza::map_device_path(u"\\").value());
    });
    const std::set<std::string> got = states(cut);
    EXPECT_TRUE(got.count("1 -|-")) << "a file whose folder was not flushed may be missing";
    EXPECT_TRUE(got.count("1 new|-"));
    EXPECT_TRUE(got.count("2 new|-"));
    EXPECT_FALSE(got.count("2 -|-")) << "the folder's flush keeps it";
}

// A new folder's name is in its parent: flushing the file in it and the folder itself keeps
// neither until the parent is flushed too.
TEST_F(PowerCutTest, ANewFolderIsThereOnceItsParentWasFlushed) {
    PowerCut cut(root());
    cut.call([] {
        ASSERT_TRUE(CreateDirectory(u"\\d", nullptr));
        put(u"\\d\\a", 0, "new", true);
        olza::file_ops::fsync_folder(olza::map_device_path(u"\\d").value());
    });
    cut.call([] { olza::file_ops::fsync_folder(olza::map_device_path(u"\\").value()); });
    std::set<std::string> seen;
    cut.each_state([&](const PowerCut::Cut& at) {
        const bool folder = std::filesystem::is_directory(root() / "d");
        const bool file = std::filesystem::exists(root() / "d" / "a");
        EXPECT_TRUE(folder || !file) << "a file without its folder";
        seen.insert(std::to_string(at.returned) + (at.inside ? "+ " : " ") + (folder ? "d" : "-") +
                    (file ? read_host(root() / "d" / "a") : std::string("-")));
    });
    EXPECT_TRUE(seen.count("1 --")) << "the folder's own flush does not keep its name";
    EXPECT_TRUE(seen.count("1 dnew"));
    EXPECT_TRUE(seen.count("2 dnew"));
    EXPECT_FALSE(seen.count("2 --")) << "the parent's flush keeps it";
    EXPECT_FALSE(seen.count("2 d-")) << "and the file in it, flushed with its folder";
    EXPECT_TRUE(std::filesystem::is_directory(root() / "d"));
}

TEST_F(PowerCutTest, AnAtomicReplaceLeavesTheOldFileOrTheNewOne) {
    write_host(root() / "a", "old");
    PowerCut cut(root());
    cut.call([] { ASSERT_TRUE(olza::write_device_file_atomically(u"\\a", "new!")); });
    size_t checked = 0;
    cut.each_state([&](const PowerCut::Cut&) {
        ++checked;
        const std::string a = read_host(root() / "a");
        EXPECT_TRUE(a == "old" || a == "new!") << a;
    });
    EXPECT_GT(checked, 3u);
}

TEST_F(PowerCutTest, ManyUnflushedWritesAreSampledTheSameWayEachRun) {
    write_host(root() / "a", std::string(64, '.'));
    auto run = [&] {
        PowerCut cut(root());
        cut.call([] {
            for (uint32_t i = 0; i < 12; ++i)
                put(u"\\a", i * 4, "w", false);
        });
        return states(cut);
    };
    const auto first = run();
    write_host(root() / "a", std::string(64, '.'));
    EXPECT_EQ(run(), first);
    // 13 cut points, at most 48 states each, fewer where they repeat.
    EXPECT_LE(first.size(), 13u * 48u);
    EXPECT_GT(first.size(), 100u);
}

// A state says when its cut point was laid out as a sample, so that a test that must see every
// state can tell: here the cut points with more than 2^5 choices, the last seven of them.
TEST_F(PowerCutTest, AStateSaysWhetherItsCutPointWasSampled) {
    write_host(root() / "a", std::string(64, '.'));
    PowerCut cut(root());
    cut.call([] {
        for (uint32_t i = 0; i < 12; ++i)
            put(u"\\a", i * 4, "w", false);
    });
    std::set<size_t> sampled, whole;
    cut.each_state([&](const PowerCut::Cut& at) { (at.sampled ? sampled : whole).insert(at.changes); }, 32);
    EXPECT_EQ(whole, (std::set<size_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(sampled, (std::set<size_t>{6, 7, 8, 9, 10, 11, 12}));
}

} // namespace
