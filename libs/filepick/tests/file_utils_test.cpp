// The file functions other libraries import: existence, name check, free space, memory card and
// the display form of long paths.

#include "libs/filepick/filepick.h"

#include "platform/core/utf.h"
#include "platform/files/device_root.h"
#include "platform/files/disk.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace olza::filepick {
namespace {

namespace fs = std::filesystem;

// Every test finds one file, site.frm, and one folder, old, side by side in \Disk\data, so that
// functions which must tell files from folders can be tried on both.
class FileUtilsTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        write_host(root() / "Disk" / "data" / "site.frm", "form");
        fs::create_directories(root() / "Disk" / "data" / "old");
    }
};

TEST_F(FileUtilsTest, AccessFileFindsFilesOnly) {
    struct Case {
        const WCHAR* path;
        int expected;
    };
    static const Case cases[] = {
        {u"\\Disk\\data\\site.frm", 0},
        {u"\\DISK\\DATA\\SITE.FRM", 0}, // names compare without regard to case
        {u"\\Disk\\data\\old", -1},
        {u"\\Disk\\data\\missing.frm", -1},
        {u"\\Disk\\nowhere\\site.frm", -1},
        {u"\\Disk\\data\\*.frm", -1}, // a pattern names no file, whatever it matches
        {u"\\Disk\\data\\site.fr?", -1},
        {u"", -1},
        {nullptr, -1},
    };
    for (const Case& c : cases) {
        // A null path is replaced by a word here, because to_utf8 needs a text to convert.
        SCOPED_TRACE(c.path ? to_utf8(c.path) : "null");
        EXPECT_EQ(AccessFile(c.path), c.expected);
    }
}

TEST_F(FileUtilsTest, CheckFileNameTriesANewNameAndLeavesNothingBehind) {
    EXPECT_EQ(CheckFileName(u"\\Disk\\data\\new.frm"), 0);
    // The check may create the file to try the name, so it must also have deleted it again.
    EXPECT_FALSE(fs::exists(root() / "Disk" / "data" / "new.frm"));

    struct Case {
        const WCHAR* path;
    };
    // Reserved characters, a parent folder that does not exist, a name held by a folder, and no
    // name at all.
    static const Case refused[] = {
        {u"\\Disk\\data\\a*b.frm"},
        {u"\\Disk\\data\\a:b.frm"},
        {u"\\Disk\\data\\a|b.frm"},
        {u"\\Disk\\nowhere\\new.frm"},
        {u"\\Disk\\data\\old"},
        {u""},
        {nullptr},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.path ? to_utf8(c.path) : "null");
        EXPECT_EQ(CheckFileName(c.path), -1);
    }
    // The refused folder must still be there: a check that cleaned up by path after a failed try
    // could have removed it.
    EXPECT_TRUE(fs::is_directory(root() / "Disk" / "data" / "old"));
}

TEST_F(FileUtilsTest, CheckFileNameLeavesAnExistingFileIntact) {
    const fs::path file = root() / "Disk" / "data" / "site.frm";
    EXPECT_EQ(CheckFileName(u"\\Disk\\data\\site.frm"), 0);
    EXPECT_EQ(CheckFileName(u"\\disk\\DATA\\Site.FRM"), 0);
    ASSERT_TRUE(fs::exists(file));
    // The content is compared as well, since creating the file anew would leave it in place but
    // empty.
    EXPECT_EQ(read_host(file), "form");
    // Not even a file the device may not write is touched.
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // The answer stays 0 without write permission: for an existing file it rests on existence
    // alone.
    EXPECT_EQ(CheckFileName(u"\\Disk\\data\\site.frm"), 0);
    EXPECT_EQ(read_host(file), "form");
}

TEST_F(FileUtilsTest, CardFreeSizeIsInKilobytes) {
    struct Case {
        uint64_t free_bytes;
        double expected_kb;
    };
    // Fractions are kept: 1536 * 1024 + 512 bytes are 1536.5 KB. The last case is 5 * 2^32 + 1024
    // bytes, or 20971521 KB; a count cut to 32 bits would give 1.
    static const Case cases[] = {
        {0, 0.0}, {1536 * 1024 + 512, 1536.5}, {(5ull << 32) + 1024, 5.0 * 4194304.0 + 1.0}, // beyond 32 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free_bytes);
        set_free_space_override(c.free_bytes);
        EXPECT_DOUBLE_EQ(GetCardFreeSize(u"\\Disk\\data"), c.expected_kb);
    }
    // A folder that is not there has no volume to ask.
    EXPECT_EQ(GetCardFreeSize(u"\\ﾒﾓﾘ ｶｰﾄﾞ"), 0.0);
    // A file's path names no folder, so the answer is 0 although its volume exists and has a free
    // size set.
    EXPECT_EQ(GetCardFreeSize(u"\\Disk\\data\\site.frm"), 0.0);
}

TEST_F(FileUtilsTest, MemoryCardIsThereOnlyWhileItsFolderIs) {
    WCHAR name[16];
    // The marks show how far the function writes: nine characters and the zero fill indexes 0 to
    // 9, so index 10 must keep its mark.
    std::fill(std::begin(name), std::end(name), u'#');
    GetCardDriveName(name);
    EXPECT_EQ(std::u16string(name), u"\\ﾒﾓﾘ ｶｰﾄﾞ");
    EXPECT_EQ(name[10], u'#');

    EXPECT_EQ(CheckCardDrive(), -1);
    // A file of that name is no card.
    write_host(root() / to_utf8(u"ﾒﾓﾘ ｶｰﾄﾞ"), "x");
    EXPECT_EQ(CheckCardDrive(), -1);
    fs::remove(root() / to_utf8(u"ﾒﾓﾘ ｶｰﾄﾞ"));

    // An inserted card is a folder mounted in the root.
    fs::create_directories(outside() / "card");
    write_host(outside() / "card" / "a.frm", "card");
    mount(u"\\ﾒﾓﾘ ｶｰﾄﾞ", outside() / "card", false);
    EXPECT_EQ(CheckCardDrive(), 0);
    EXPECT_EQ(AccessFile(u"\\ﾒﾓﾘ ｶｰﾄﾞ\\a.frm"), 0);
    set_free_space_override(2048);
    EXPECT_DOUBLE_EQ(GetCardFreeSize(u"\\ﾒﾓﾘ ｶｰﾄﾞ"), 2.0);
    unmount(u"\\ﾒﾓﾘ ｶｰﾄﾞ");
    // Nothing may be remembered from the successful check before: the card counts as gone as soon
    // as it is unmounted.
    EXPECT_EQ(CheckCardDrive(), -1);
}

TEST(DisplayPathTest, LongPathsAreShortenedToTheMaximum) {
    struct Case {
        std::u16string_view path;
        int max;
        std::u16string_view expected;
    };
    // The first path has 21 characters, so it is kept at 21 and shortened to 18 at 20. The short
    // form needs its whole length: the path ending in dddd\export gets it at 18, but at 17 it
    // becomes five dots and the last 12 characters. At 8, three characters follow the dots; at 5
    // there is no room beside them, and the last five characters stand alone. Zero and negative
    // maxima give the empty text.
    static const Case cases[] = {
        {u"\\Disk\\olzadata\\export", 21, u"\\Disk\\olzadata\\export"},
        {u"\\Disk\\olzadata\\export", 20, u"\\Disk\\.....\\export"},
        {u"\\Disk\\a\\bb\\ccc\\dddd\\export", 18, u"\\Disk\\.....\\export"},
        {u"Disk\\a\\bb\\ccc\\dddd\\export", 17, u"Disk\\.....\\export"},
        {u"\\", 1, u"\\"},
        {u"", 0, u""},
        // Where the volume and the last name do not fit, the end of the path is shown.
        {u"\\Disk\\a\\bb\\ccc\\dddd\\export", 17, u".....\\dddd\\export"},
        {u"\\Disk\\olzadata\\export", 8, u".....ort"},
        {u"\\Disk\\olzadata\\export", 5, u"xport"},
        {u"\\abcdefghijklmnopqrstuvwxyz", 12, u".....tuvwxyz"},
        {u"\\Disk\\olzadata\\export", 0, u""},
        {u"\\Disk\\olzadata\\export", -3, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.path) + " in " + std::to_string(c.max));
        WCHAR out[64];
        // Marks the whole buffer, so that a write beyond the permitted part can be seen.
        std::fill(std::begin(out), std::end(out), u'#');
        const std::u16string path(c.path);
        GetDispPathName(path.c_str(), out, c.max);
        EXPECT_EQ(std::u16string(out), c.expected);
        EXPECT_LE(static_cast<int>(std::u16string(out).size()), std::max(c.max, 0));
        // Index max + 1 is the first one past the text and its zero, for example 22 when max is
        // 21. A negative max counts as 0, which still allows the zero at index 0.
        EXPECT_EQ(out[std::max(c.max, 0) + 1], u'#') << "wrote past max + 1 characters";
    }
}

} // namespace
} // namespace olza::filepick
