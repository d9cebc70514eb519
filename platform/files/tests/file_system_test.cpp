/*
 * Tests the calls that work on files by name: attributes, delete, move, copy, folders and free
 * space. The fixture lays out the same small tree on the host for each test; the calls then use
 * device paths, and their effect is checked through the return value, the last error and a direct
 * look at the host files. Tables of cases preset the last error to a marker, so a call that sets
 * no code is noticed. Steps inside a test build on each other, as when a file moved earlier is
 * later missing under its old name.
 */
#include "device_fixture.h"

#include "platform/files/disk.h"
#include "platform/files/file_system.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace olza {
namespace {

class FileSystemTest : public testing::DeviceRootTest {
protected:
    // The tests rely on this exact content of Disk: CopyFileThatFailsLeavesTheOldTargetWhole
    // counts its entries, so a file added here changes that number.
    void SetUp() override {
        DeviceRootTest::SetUp();
        write_host(root() / "Disk" / "a.txt", "aaa");
        write_host(root() / "Disk" / "b.txt", "bbb");
        write_host(root() / "Disk" / "ro.txt", "ro");
        // No write bit is left, which is what makes the file read-only for the device.
        fs::permissions(root() / "Disk" / "ro.txt", fs::perms::owner_read | fs::perms::group_read);
        // This folder holds one file so that removing it fails, while the one below has nothing in
        // it.
        write_host(root() / "Disk" / "full" / "x", "x");
        fs::create_directories(root() / "Disk" / "empty");
        write_host(bin() / "prog.dll", "p");
    }
};

TEST_F(FileSystemTest, Attributes) {
    struct Case {
        const char16_t* name;
        DWORD attributes;
        DWORD error;
    };
    // The error tells what is missing: \Disk\none.txt lacks only the last name and gives file not
    // found, \None\none.txt lacks the folder and gives path not found. So does \Disk\a.txt\x,
    // where a file stands in the place of a folder. Files in the program folder read as normal,
    // since the read-only mount does not show in their attributes.
    const Case cases[] = {
        {u"\\disk\\A.TXT", FILE_ATTRIBUTE_NORMAL, 0},
        {u"\\Disk\\ro.txt", FILE_ATTRIBUTE_READONLY, 0},
        {u"\\Disk\\Full", FILE_ATTRIBUTE_DIRECTORY, 0},
        {u"/Disk/", FILE_ATTRIBUTE_DIRECTORY, 0},
        {u"\\", FILE_ATTRIBUTE_DIRECTORY, 0},
        {u"\\Disk\\Program Files\\olza", FILE_ATTRIBUTE_DIRECTORY, 0},
        {u"\\Disk\\Program Files\\olza\\PROG.DLL", FILE_ATTRIBUTE_NORMAL, 0},
        {u"\\Disk\\none.txt", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
        {u"\\None\\none.txt", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
        {u"\\Disk\\a.txt\\x", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
        {u"\\Disk\\a|b", INVALID_FILE_ATTRIBUTES, ERROR_INVALID_NAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case #" << (&c - cases));
        SetLastError(0xdeadbeef);
        EXPECT_EQ(GetFileAttributes(c.name), c.attributes);
        // An error of 0 marks a case that succeeds and must leave the marker alone.
        EXPECT_EQ(GetLastError(), c.error ? c.error : 0xdeadbeefu);
    }
    // Read-only maps to the write bits of a file, both ways.
    ASSERT_TRUE(SetFileAttributes(u"\\Disk\\a.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    // The archive bit set along with read-only is not kept, so the value read back is read-only
    // alone.
    EXPECT_EQ(GetFileAttributes(u"\\Disk\\a.txt"), FILE_ATTRIBUTE_READONLY);
    // Write access has to go for owner, group and others alike, not just for the owner.
    EXPECT_EQ(fs::status(root() / "Disk" / "a.txt").permissions() &
                  (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write),
              fs::perms::none);
    ASSERT_TRUE(SetFileAttributes(u"\\Disk\\a.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributes(u"\\Disk\\a.txt"), FILE_ATTRIBUTE_NORMAL);
    SetLastError(0xdeadbeef);
    // Here the mount refuses the change, whatever the mode of the file itself.
    EXPECT_FALSE(SetFileAttributes(u"\\Disk\\Program Files\\olza\\prog.dll", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(SetFileAttributes(u"\\Disk\\none", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// The size and the times come with the attributes, as the handle's calls report them.
TEST_F(FileSystemTest, AttributesWithSizeAndTimes) {
    // 70000 does not fit in 16 bits, so a size cut short would show, while the high half must
    // still be 0.
    write_host(root() / "Disk" / "big.bin", std::string(70000, 'x'));
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesEx(u"\\DISK\\Big.bin", GetFileExInfoStandard, &data));
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.nFileSizeLow, 70000u);
    HANDLE h =
        CreateFile(u"\\Disk\\big.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    FILETIME c{}, w{};
    // The same file is asked again through a handle, and both halves of each time must agree. The
    // last-access time is neither requested nor compared.
    ASSERT_TRUE(GetFileTime(h, &c, nullptr, &w));
    CloseHandle(h);
    EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, w.dwLowDateTime);
    EXPECT_EQ(data.ftLastWriteTime.dwHighDateTime, w.dwHighDateTime);
    EXPECT_EQ(data.ftCreationTime.dwLowDateTime, c.dwLowDateTime);
    EXPECT_EQ(data.ftCreationTime.dwHighDateTime, c.dwHighDateTime);
    ASSERT_TRUE(GetFileAttributesEx(u"\\Disk\\Full", GetFileExInfoStandard, &data));
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);

    SetLastError(0xdeadbeef);
    EXPECT_FALSE(GetFileAttributesEx(u"\\Disk\\none.txt", GetFileExInfoStandard, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    SetLastError(0xdeadbeef);
    // The file exists, so the error can only come from the null output pointer.
    EXPECT_FALSE(GetFileAttributesEx(u"\\Disk\\a.txt", GetFileExInfoStandard, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(FileSystemTest, DeleteFile) {
    struct Case {
        const char16_t* name;
        DWORD error;
    };
    // Read-only is enforced by the call: a POSIX host would remove ro.txt, as that takes only a
    // writable folder. A folder is refused with access denied even when empty, and \.olza-registry
    // is a reserved name that the path mapping already turns down.
    const Case cases[] = {
        {u"\\Disk\\none.txt", ERROR_FILE_NOT_FOUND},
        {u"\\None\\a.txt", ERROR_PATH_NOT_FOUND},
        {u"\\Disk\\ro.txt", ERROR_ACCESS_DENIED},
        {u"\\Disk\\empty", ERROR_ACCESS_DENIED},
        {u"\\Disk\\Program Files\\olza\\prog.dll", ERROR_ACCESS_DENIED},
        {u"\\.olza-registry", ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case #" << (&c - cases));
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(DeleteFile(c.name));
        EXPECT_EQ(GetLastError(), c.error);
    }
    // A refused call must also have left the file in place, not just returned the right code.
    EXPECT_TRUE(fs::exists(root() / "Disk" / "ro.txt"));
    EXPECT_TRUE(fs::exists(bin() / "prog.dll"));
    SetLastError(0xdeadbeef);
    // Found in spite of the other case, and a success does not touch the last error.
    EXPECT_TRUE(DeleteFile(u"\\DISK\\A.TXT"));
    EXPECT_EQ(GetLastError(), 0xdeadbeefu);
    EXPECT_FALSE(fs::exists(root() / "Disk" / "a.txt"));
}

TEST_F(FileSystemTest, MoveFile) {
    // Onto an existing name: fails as on the device, both files intact.
    SetLastError(0xdeadbeef);
    // B.TXT counts as the existing b.txt, because the target is looked up without regard to case.
    EXPECT_FALSE(MoveFile(u"\\Disk\\a.txt", u"\\Disk\\B.TXT"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(read_host(root() / "Disk" / "a.txt"), "aaa");
    EXPECT_EQ(read_host(root() / "Disk" / "b.txt"), "bbb");

    // A change of case only renames; the new name keeps the case given.
    ASSERT_TRUE(MoveFile(u"\\Disk\\a.txt", u"\\Disk\\A.Txt"));
    EXPECT_EQ(read_host(root() / "Disk" / "A.Txt"), "aaa");
    // Holds because the host file system tells a.txt and A.Txt apart.
    EXPECT_FALSE(fs::exists(root() / "Disk" / "a.txt"));
    // Moving a file onto its own name succeeds: the check for an existing target must not trip
    // over the source.
    ASSERT_TRUE(MoveFile(u"\\Disk\\A.Txt", u"\\Disk\\A.Txt"));

    // The host name is A.Txt by now, yet a.txt still finds it, and Empty leads to the existing
    // folder empty.
    ASSERT_TRUE(MoveFile(u"\\disk\\a.txt", u"\\Disk\\Empty\\moved.txt"));
    EXPECT_EQ(read_host(root() / "Disk" / "empty" / "moved.txt"), "aaa");
    // A folder moves together with what is in it.
    ASSERT_TRUE(MoveFile(u"\\Disk\\full", u"\\Disk\\Renamed"));
    EXPECT_TRUE(fs::exists(root() / "Disk" / "Renamed" / "x"));

    struct Case {
        const char16_t* from;
        const char16_t* to;
        DWORD error;
    };
    // a.txt and full have been moved away by now, so the cases use b.txt and empty. Moving out of
    // the program folder is refused as well as moving in, because a move also removes the source.
    // The root itself cannot be moved.
    const Case cases[] = {
        {u"\\Disk\\none", u"\\Disk\\x", ERROR_FILE_NOT_FOUND},
        {u"\\Disk\\b.txt", u"\\None\\x", ERROR_PATH_NOT_FOUND},
        {u"\\Disk\\b.txt", u"\\Disk\\Empty", ERROR_ALREADY_EXISTS},
        {u"\\Disk\\Program Files\\olza\\prog.dll", u"\\Disk\\p.dll", ERROR_ACCESS_DENIED},
        {u"\\Disk\\b.txt", u"\\Disk\\Program Files\\olza\\b.txt", ERROR_ACCESS_DENIED},
        {u"\\", u"\\Disk\\root", ERROR_ACCESS_DENIED},
        {u"\\Disk\\b.txt", u"\\Disk\\b?.txt", ERROR_INVALID_NAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case #" << (&c - cases));
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(MoveFile(c.from, c.to));
        EXPECT_EQ(GetLastError(), c.error);
    }
    // b.txt was the source of four refused moves and must still be whole.
    EXPECT_EQ(read_host(root() / "Disk" / "b.txt"), "bbb");
}

TEST_F(FileSystemTest, CopyFile) {
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(CopyFile(u"\\Disk\\a.txt", u"\\Disk\\b.txt", TRUE));
    // Copying reports ERROR_FILE_EXISTS for a taken name, where MoveFile reports
    // ERROR_ALREADY_EXISTS.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(read_host(root() / "Disk" / "b.txt"), "bbb");
    ASSERT_TRUE(CopyFile(u"\\Disk\\A.TXT", u"\\Disk\\b.txt", FALSE));
    EXPECT_EQ(read_host(root() / "Disk" / "b.txt"), "aaa");

    // The copy keeps the last-write time and the read-only attribute.
    fs::last_write_time(root() / "Disk" / "ro.txt", fs::file_time_type(std::chrono::seconds(1'600'000'000)));
    // The source was just given a fixed time in the past, so a copy stamped with the current time
    // would fail the comparison below.
    ASSERT_TRUE(CopyFile(u"\\Disk\\ro.txt", u"\\Disk\\Empty\\Copy.txt", TRUE));
    EXPECT_EQ(read_host(root() / "Disk" / "empty" / "Copy.txt"), "ro");
    EXPECT_EQ(GetFileAttributes(u"\\Disk\\empty\\copy.txt"), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(fs::last_write_time(root() / "Disk" / "empty" / "Copy.txt"),
              fs::last_write_time(root() / "Disk" / "ro.txt"));

    struct Case {
        const char16_t* from;
        const char16_t* to;
        BOOL fail_if_exists;
        DWORD error;
    };
    // Each case passes FALSE, so no refusal here comes from the target merely existing. A folder
    // cannot be copied, and a read-only target is not overwritten. a.txt and A.TXT are one file
    // under two spellings, and copying it onto itself is a sharing violation.
    const Case cases[] = {
        {u"\\Disk\\none", u"\\Disk\\x", FALSE, ERROR_FILE_NOT_FOUND},
        {u"\\Disk\\a.txt", u"\\None\\x", FALSE, ERROR_PATH_NOT_FOUND},
        {u"\\Disk\\full", u"\\Disk\\x", FALSE, ERROR_ACCESS_DENIED},
        {u"\\Disk\\a.txt", u"\\Disk\\ro.txt", FALSE, ERROR_ACCESS_DENIED},
        {u"\\Disk\\a.txt", u"\\Disk\\A.TXT", FALSE, ERROR_SHARING_VIOLATION},
        {u"\\Disk\\a.txt", u"\\Disk\\Program Files\\olza\\a.txt", FALSE, ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case #" << (&c - cases));
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(CopyFile(c.from, c.to, c.fail_if_exists));
        EXPECT_EQ(GetLastError(), c.error);
    }
    // The program folder is readable: copying out of it works.
    EXPECT_TRUE(CopyFile(u"\\Disk\\Program Files\\olza\\prog.dll", u"\\prog.dll", TRUE));
}

TEST_F(FileSystemTest, CopyFileThatFailsLeavesTheOldTargetWhole) {
    // The copy is broken once at its first write and once at the rename. b.txt keeps its content
    // in both rounds because the bytes go to another file, which takes its name only at the end.
    for (FileOp op : {FileOp::write, FileOp::rename}) {
        SCOPED_TRACE(static_cast<int>(op));
        // ENOSPC from the host reaches the caller as ERROR_DISK_FULL.
        file_ops::inject({op, 1, ENOSPC, 1});
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(CopyFile(u"\\Disk\\a.txt", u"\\Disk\\b.txt", FALSE));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
        EXPECT_EQ(read_host(root() / "Disk" / "b.txt"), "bbb");
    }
    // No temporary is left behind.
    size_t entries = 0;
    // Counted on the host, where names beginning with a dot are listed too, so a leftover
    // temporary would make seven.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(root() / "Disk"))
        ++entries;
    // Five entries come from the fixture; "Program Files" is made in the root because the program
    // folder is mounted below it.
    EXPECT_EQ(entries, 6u); // a.txt b.txt ro.txt full empty "Program Files"
}

TEST_F(FileSystemTest, Directories) {
    SetLastError(0xdeadbeef);
    // The folder is made with the case given, and the removal below finds it under another.
    EXPECT_TRUE(CreateDirectory(u"\\Disk\\New Folder", nullptr));
    EXPECT_EQ(GetLastError(), 0xdeadbeefu);
    EXPECT_TRUE(fs::is_directory(root() / "Disk" / "New Folder"));
    EXPECT_TRUE(RemoveDirectory(u"\\DISK\\new folder"));
    EXPECT_FALSE(fs::exists(root() / "Disk" / "New Folder"));

    struct Case {
        bool create; // else remove
        const char16_t* name;
        DWORD error;
    };
    // Creating checks for an existing name before write access: the program folder itself already
    // exists, while a new folder inside it is denied. An existing file blocks the name just as a
    // folder does. "Program Files" has nothing in it on the host, but it counts as not empty
    // because the program folder is mounted there.
    const Case cases[] = {
        {true, u"\\Disk\\EMPTY", ERROR_ALREADY_EXISTS},
        {true, u"\\Disk\\a.txt", ERROR_ALREADY_EXISTS},
        {true, u"\\None\\x", ERROR_PATH_NOT_FOUND},
        {true, u"\\", ERROR_ALREADY_EXISTS},
        {true, u"\\Disk\\Program Files\\olza", ERROR_ALREADY_EXISTS},
        {true, u"\\Disk\\Program Files\\olza\\sub", ERROR_ACCESS_DENIED},
        {false, u"\\Disk\\full", ERROR_DIR_NOT_EMPTY},
        {false, u"\\Disk\\a.txt", ERROR_DIRECTORY},
        {false, u"\\Disk\\none", ERROR_FILE_NOT_FOUND},
        {false, u"\\None\\none", ERROR_PATH_NOT_FOUND},
        {false, u"\\", ERROR_ACCESS_DENIED},
        {false, u"\\Disk\\Program Files\\olza", ERROR_ACCESS_DENIED},
        {false, u"\\Disk\\Program Files", ERROR_DIR_NOT_EMPTY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case #" << (&c - cases));
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(c.create ? CreateDirectory(c.name, nullptr) : RemoveDirectory(c.name));
        EXPECT_EQ(GetLastError(), c.error);
    }
    // The host would have let the empty folder go, so this shows that the refusal came before the
    // host was asked.
    EXPECT_TRUE(fs::is_directory(root() / "Disk" / "Program Files"));
    EXPECT_TRUE(fs::is_directory(bin()));
}

TEST_F(FileSystemTest, FreeSpace) {
    ULARGE_INTEGER avail{}, total{}, free{};
    ASSERT_TRUE(GetDiskFreeSpaceEx(u"\\Disk", &avail, &total, &free));
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_LE(avail.QuadPart, total.QuadPart);

    // The override replaces both free figures, and the total is never reported below them.
    set_free_space_override(999'999);
    ASSERT_TRUE(GetDiskFreeSpaceEx(u"/Disk/", &avail, &total, &free));
    EXPECT_EQ(avail.QuadPart, 999'999u);
    EXPECT_EQ(free.QuadPart, 999'999u);
    EXPECT_GE(total.QuadPart, 999'999u);
    // A null path is accepted and still sees the override; outputs that are null are skipped.
    ASSERT_TRUE(GetDiskFreeSpaceEx(nullptr, &avail, nullptr, nullptr));
    EXPECT_EQ(avail.QuadPart, 999'999u);
    // The override is not tied to the fixture, so it is taken off here for the calls that follow.
    set_free_space_override(std::nullopt);
    ASSERT_TRUE(GetDiskFreeSpaceEx(u"\\", &avail, nullptr, nullptr));
    // The odd number makes a chance match unlikely, as free space on a host file system comes in
    // whole blocks.
    EXPECT_NE(avail.QuadPart, 999'999u);

    SetLastError(0xdeadbeef);
    // This fixture mounts no card, so the folder does not exist and there is no disk to report on.
    EXPECT_FALSE(GetDiskFreeSpaceEx(u"\\ﾒﾓﾘ ｶｰﾄﾞ", &avail, &total, &free));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

} // namespace
} // namespace olza
