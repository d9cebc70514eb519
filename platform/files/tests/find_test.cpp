/*
 * Checks the device's file search calls against real host files in a temporary layout that the
 * fixture sets up afresh. Most checks go through one helper, which runs a whole search and returns
 * either the names in the order given or the error of the first call. The expected lists therefore
 * pin the order as well as the contents: names sort without regard to case, so README falls
 * between c.Frm and sub. One test calls the search functions directly to look at the fields of an
 * entry and the life of the handle.
 */
#include "device_fixture.h"

#include "platform/files/find.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <vector>

namespace fs = std::filesystem;

namespace olza {
namespace {

class FindTest : public testing::DeviceRootTest {
protected:
    void SetUp() override {
        DeviceRootTest::SetUp();
        // Five bytes go into each file, the size EntryDetails expects back. The mixed cases make
        // both matching and sorting show whether case is ignored.
        for (const char* name :
             {"b.txt", "A.TXT", "README", "x.frm", "c.Frm", ".olza-hidden", "two.dots.sim"})
            write_host(root() / "Disk" / "olzadata" / name, "12345");
        fs::create_directories(root() / "Disk" / "olzadata" / "sub");
    }

    // The names FindFirstFile/FindNextFile give, or the error of FindFirstFile.
    std::vector<std::u16string> list(const char16_t* pattern, DWORD* error) {
        std::vector<std::u16string> names;
        WIN32_FIND_DATA data;
        // A marker value, so that an error read later must have been set by the search calls and
        // not left over from before.
        SetLastError(0xdeadbeef);
        HANDLE h = FindFirstFile(pattern, &data);
        if (h == INVALID_HANDLE_VALUE) {
            *error = GetLastError();
            return names;
        }
        *error = 0;
        // FindFirstFile has already filled in the first entry, so the name is taken before
        // FindNextFile overwrites the data.
        do
            names.emplace_back(data.cFileName);
        while (FindNextFile(h, &data));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(h));
        return names;
    }
};

TEST_F(FindTest, Patterns) {
    using Names = std::vector<std::u16string>;
    struct Case {
        const char16_t* pattern;
        Names names;
        DWORD error;
    };
    const Names all = {u"A.TXT", u"b.txt", u"c.Frm", u"README", u"sub", u"two.dots.sim", u"x.frm"};
    // An error of 0 means the search succeeded. Both *.* and * give names without a dot, and
    // readme.* finds README. A pattern without wildcards gives the entry itself in its stored
    // spelling, so OLZADATA returns olzadata. A missing folder, or a file used as one, is a path
    // error, while a wildcard in a folder part is an invalid name.
    const Case cases[] = {
        {u"\\Disk\\olzadata\\*.*", all, 0},
        {u"/disk/OLZADATA/*", all, 0},
        {u"\\Disk\\olzadata\\*.FRM", {u"c.Frm", u"x.frm"}, 0},
        {u"\\Disk\\olzadata\\?.txt", {u"A.TXT", u"b.txt"}, 0},
        {u"\\Disk\\olzadata\\*.sim", {u"two.dots.sim"}, 0},
        {u"\\Disk\\olzadata\\re*", {u"README"}, 0},
        {u"\\Disk\\olzadata\\readme.*", {u"README"}, 0},
        {u"\\Disk\\olzadata\\t*s*", {u"two.dots.sim"}, 0},
        {u"\\Disk\\olzadata\\??", {}, ERROR_FILE_NOT_FOUND},
        {u"\\Disk\\OLZADATA", {u"olzadata"}, 0},
        {u"\\Disk\\olzadata\\*.none", {}, ERROR_FILE_NOT_FOUND},
        {u"\\Disk\\olzadata\\.olza-*", {}, ERROR_FILE_NOT_FOUND},
        {u"\\Disk\\olzadata\\", {}, ERROR_FILE_NOT_FOUND},
        {u"\\Disk\\none\\*.*", {}, ERROR_PATH_NOT_FOUND},
        {u"\\Disk\\olzadata\\b.txt\\*", {}, ERROR_PATH_NOT_FOUND},
        {u"\\Disk\\*\\*.*", {}, ERROR_INVALID_NAME},
        {u"\\Disk\\olzadata\\a|b", {}, ERROR_INVALID_NAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case #" << (&c - cases));
        DWORD error = 0;
        EXPECT_EQ(list(c.pattern, &error), c.names);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(FindTest, EntryDetails) {
    // The first time is for access and the second for modification; they differ so that mixing
    // them up fails the check below.
    const timespec times[2] = {{1'112'358'000, 0}, {1'112'358'896, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (root() / "Disk" / "olzadata" / "b.txt").c_str(), times, 0), 0);
    WIN32_FIND_DATA data;
    HANDLE h = FindFirstFile(u"\\Disk\\olzadata\\B.TXT", &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    uint64_t write =
        (uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    // FILETIME counts 100 ns steps from 1601, which is 11,644,473,600 seconds before the Unix
    // epoch: 12,756,832,496 seconds give 127,568,324,960,000,000 steps.
    EXPECT_EQ(write, (1'112'358'896ull + 11'644'473'600ull) * 10'000'000ull);
    EXPECT_NE(data.ftCreationTime.dwHighDateTime, 0u);
    EXPECT_EQ(std::u16string(data.cFileName), u"b.txt");
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(FindNextFile(h, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));

    h = FindFirstFile(u"\\Disk\\olzadata\\sub", &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(data.nFileSizeLow, 0u);
    // CloseHandle ends a search as well as FindClose does.
    EXPECT_TRUE(CloseHandle(h));

    // The handle was already closed above, so ending the search again must fail.
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(FindClose(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FindTest, MountsAppearInTheirParentHiddenFilesNowhere) {
    write_host(root() / ".olza-registry", "x");
    DWORD error = 0;
    EXPECT_EQ(list(u"\\Disk\\Program Files\\*.*", &error), std::vector<std::u16string>{u"olza"});
    EXPECT_EQ(list(u"\\*", &error), std::vector<std::u16string>{u"Disk"});
    fs::create_directories(outside() / "card");
    // The mount is listed under its device name, not as the host folder card.
    mount(u"\\ﾒﾓﾘ ｶｰﾄﾞ", outside() / "card", false);
    EXPECT_EQ(list(u"\\*", &error), (std::vector<std::u16string>{u"Disk", u"ﾒﾓﾘ ｶｰﾄﾞ"}));
    unmount(u"\\ﾒﾓﾘ ｶｰﾄﾞ");
    EXPECT_EQ(list(u"\\*", &error), std::vector<std::u16string>{u"Disk"});
    // Relative patterns list "\".
    EXPECT_EQ(list(u"*.*", &error), std::vector<std::u16string>{u"Disk"});
}

TEST_F(FindTest, SymlinksOutOfTheRootAreNotListed) {
    fs::create_symlink(outside(), root() / "Disk" / "olzadata" / "escape");
    // This link's target stays in the root, so it is listed under its own name beside b.txt.
    fs::create_symlink("b.txt", root() / "Disk" / "olzadata" / "inside.txt");
    DWORD error = 0;
    EXPECT_EQ(list(u"\\Disk\\olzadata\\*", &error),
              (std::vector<std::u16string>{u"A.TXT", u"b.txt", u"c.Frm", u"inside.txt", u"README", u"sub",
                                           u"two.dots.sim", u"x.frm"}));
}

} // namespace
} // namespace olza
