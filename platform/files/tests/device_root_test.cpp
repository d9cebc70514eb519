/*
 * Checks the translation between device paths, which are UTF-16 and match host names in any case,
 * and host paths under the root, the read-only program folder or a mounted card folder. The
 * fixture builds a small host tree with links that stay inside or lead out, then the tests send
 * paths through map_device_path and back through device_path_of. Mounts are shared state, so the
 * card is mounted before a test and unmounted after it. Failures are read from GetLastError,
 * preset to a marker so that an untouched value shows.
 */
#include "device_fixture.h"

#include "platform/core/errors.h"
#include "platform/files/device_root.h"

#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace olza {
namespace {

// The card lies inside outside(), the same host folder the link \out leads to: its files can be
// reached through the mount, while the link is refused.
class DeviceRootMapping : public testing::DeviceRootTest {
protected:
    void SetUp() override {
        DeviceRootTest::SetUp();
        write_host(root() / "Disk" / "OlzaData" / "inp" / "part.dat", "x");
        write_host(root() / "ＡＢＣ.txt", "x");
        write_host(bin() / "plot.dll", "x");
        fs::create_directories(outside() / "card");
        fs::create_symlink(outside(), root() / "out");                   // leads outside
        fs::create_symlink(outside() / "none" / "x", root() / "dangle"); // dangling, outside
        fs::create_symlink("Disk/OlzaData/inp", root() / "in");          // stays inside
        fs::create_symlink(root(), outside() / "card" / "up");           // out of the card into the root
        mount(u"\\ﾒﾓﾘ ｶｰﾄﾞ", outside() / "card", false);
    }
    // The card goes before the base class takes the device down. A test that unmounts it must
    // mount it again, as UnmountedFolderMapsUnderTheRoot does.
    void TearDown() override {
        unmount(u"\\ﾒﾓﾘ ｶｰﾄﾞ");
        DeviceRootTest::TearDown();
    }
};

TEST_F(DeviceRootMapping, MapsDevicePathsUnderTheRootOrAMount) {
    // base: 'R' root, 'B' program folder, 'C' card; error 0 means the mapping succeeds.
    struct Case {
        // A string and not a pointer, so that one case can hold a null character: its length 4
        // counts the backslash, 'a', the null and 'b'.
        std::u16string path;
        bool for_write;
        char base;
        const char* host;
        DWORD error;
    };
    // Parts that exist take the host's spelling, missing ones keep the spelling given. ".." is
    // resolved on the text and stops at the root, so \..\..\etc\passwd becomes etc/passwd under
    // the root, and \Disk\Program Files\olza\..\..\x is a writable Disk/x. A link keeps its own
    // name in the result (in/part.dat) but must not leave its mount: even card/up, which leads
    // back into the root, is refused.
    const Case cases[] = {
        {u"\\Disk\\olzadata\\INP\\PART.DAT", false, 'R', "Disk/OlzaData/inp/part.dat", 0},
        {u"/disk/OLZADATA/inp/Part.dat", true, 'R', "Disk/OlzaData/inp/part.dat", 0},
        {u"\\DISK\\olzadata\\New Folder\\File.TXT", true, 'R', "Disk/OlzaData/New Folder/File.TXT", 0},
        {u"debug.txt", true, 'R', "debug.txt", 0},
        {u"\\", false, 'R', "", 0},
        {u"\\\\Disk\\\\.\\olzadata\\", false, 'R', "Disk/OlzaData", 0},
        {u"\\..\\..\\etc\\passwd", false, 'R', "etc/passwd", 0},
        {u"/etc/passwd", false, 'R', "etc/passwd", 0},
        {u"\\Disk\\..\\..\\disk\\OLZADATA", false, 'R', "Disk/OlzaData", 0},
        {u"\\ａｂｃ.TXT", false, 'R', "ＡＢＣ.txt", 0},
        {u"\\in\\PART.dat", true, 'R', "in/part.dat", 0},
        {u"\\Disk\\Program Files\\olza\\PLOT.DLL", false, 'B', "plot.dll", 0},
        {u"\\disk\\program files\\OLZA", false, 'B', "", 0},
        {u"\\Disk\\Program Files\\olza\\PLOT.DLL", true, '-', nullptr, ERROR_ACCESS_DENIED},
        {u"\\Disk\\Program Files\\olza\\new.txt", true, '-', nullptr, ERROR_ACCESS_DENIED},
        {u"\\Disk\\Program Files\\olza\\..\\..\\x", true, 'R', "Disk/x", 0},
        {u"\\ﾒﾓﾘ ｶｰﾄﾞ\\Photo.JPG", true, 'C', "Photo.JPG", 0},
        {u"\\ﾒﾓﾘ ｶｰﾄﾞ\\..\\x", false, 'R', "x", 0},
        {u"\\ﾒﾓﾘ ｶｰﾄﾞ\\up\\x", false, '-', nullptr, ERROR_ACCESS_DENIED},
        {u"\\out\\etc", false, '-', nullptr, ERROR_ACCESS_DENIED},
        {u"\\out", false, '-', nullptr, ERROR_ACCESS_DENIED},
        {u"\\dangle", true, '-', nullptr, ERROR_ACCESS_DENIED},
        {std::u16string(u"\\a\0b", 4), false, '-', nullptr, ERROR_INVALID_NAME},
        {u"\\a*b", false, '-', nullptr, ERROR_INVALID_NAME},
        {u"\\a\xD800"
         u"b",
         true, '-', nullptr, ERROR_INVALID_NAME}, // a lone surrogate has no host spelling
        {u"C:\\x", false, '-', nullptr, ERROR_INVALID_NAME},
        {u"\\a\x01", false, '-', nullptr, ERROR_INVALID_NAME},
        {u"", false, '-', nullptr, ERROR_PATH_NOT_FOUND},
        {u"\\.olza-registry", false, '-', nullptr, ERROR_ACCESS_DENIED},
        {u"\\Disk\\.OLZA-tmp-1", true, '-', nullptr, ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "path #" << (&c - cases));
        // A mapping that succeeds must leave the marker in place, one that fails must replace it.
        SetLastError(0xdeadbeef);
        auto mapped = map_device_path(c.path, c.for_write);
        if (c.error) {
            EXPECT_FALSE(mapped.has_value());
            EXPECT_EQ(GetLastError(), c.error);
            continue;
        }
        ASSERT_TRUE(mapped.has_value()) << GetLastError();
        fs::path base = c.base == 'R' ? root() : c.base == 'B' ? bin() : outside() / "card";
        // Joining an empty path would add a trailing separator, and a path with one does not
        // compare equal to the plain base.
        fs::path expected = std::string(c.host).empty() ? base : base / c.host;
        // Paths are compared as text, so a wrong case in a folder name fails here.
        EXPECT_EQ(*mapped, expected);
        EXPECT_EQ(GetLastError(), 0xdeadbeefu);
    }
}

TEST_F(DeviceRootMapping, DevicePathOfHostPaths) {
    EXPECT_EQ(device_path_of(root()), u"\\");
    EXPECT_EQ(device_path_of(root() / "Disk" / "OlzaData" / "inp"), u"\\Disk\\OlzaData\\inp");
    EXPECT_EQ(device_path_of(bin() / "plot.dll"), u"\\Disk\\Program Files\\olza\\plot.dll");
    // No a.jpg exists on the card: the way back works on the path alone.
    EXPECT_EQ(device_path_of(outside() / "card" / "a.jpg"), u"\\ﾒﾓﾘ ｶｰﾄﾞ\\a.jpg");
    EXPECT_EQ(program_folder_device_path(), u"\\Disk\\Program Files\\olza");
    EXPECT_EQ(program_folder_host(), bin());
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(device_path_of("/etc/passwd").has_value());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(DeviceRootMapping, RootAndFoldersLeadingToMountsExist) {
    EXPECT_EQ(device_root(), root());
    EXPECT_TRUE(fs::is_directory(root() / "Disk" / "Program Files"));
    // The mount point itself is not made in the root: unmounted, the card folder is gone.
    EXPECT_FALSE(fs::exists(root() / "Disk" / "Program Files" / "olza"));
    EXPECT_FALSE(fs::exists(root() / "ﾒﾓﾘ ｶｰﾄﾞ"));
    // The mounts outlive a change of root, so the folders leading to them are made again in the
    // new one.
    set_device_root(outside() / "second");
    EXPECT_TRUE(fs::is_directory(device_root() / "Disk" / "Program Files"));
}

TEST_F(DeviceRootMapping, UnmountedFolderMapsUnderTheRoot) {
    unmount(u"\\ﾒﾓﾘ ｶｰﾄﾞ");
    // With the mount gone the same device path falls through to the root, though no such folder
    // exists there.
    EXPECT_EQ(map_device_path(u"\\ﾒﾓﾘ ｶｰﾄﾞ\\a"), root() / "ﾒﾓﾘ ｶｰﾄﾞ" / "a");
    // The mount point is given with other slashes and a trailing one, and still answers to the
    // backslash form. Mounted read-only this time, it maps for reading but not for writing.
    mount(u"/ﾒﾓﾘ ｶｰﾄﾞ/", outside() / "card", true);
    EXPECT_EQ(map_device_path(u"\\ﾒﾓﾘ ｶｰﾄﾞ\\a"), outside() / "card" / "a");
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(map_device_path(u"\\ﾒﾓﾘ ｶｰﾄﾞ\\a", true).has_value());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// One thread mounts and unmounts 200 times while three others map a path outside that mount, whose
// result must not change.
TEST_F(DeviceRootMapping, ConcurrentMappingAndMounting) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is copied because the loop changes it while the threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                if (t == 0) {
                    mount(u"\\Extra", outside() / "card", false);
                    unmount(u"\\Extra");
                } else {
                    auto m = map_device_path(u"\\disk\\OLZADATA\\inp\\part.dat");
                    EXPECT_EQ(m, root() / "Disk" / "OlzaData" / "inp" / "part.dat");
                }
            }
        });
    }
    // Joined before the vector goes out of scope, as destroying a joinable thread ends the
    // process.
    for (auto& th : threads)
        th.join();
}

} // namespace
} // namespace olza
