/*
 * Exercises the Win32-style file calls against a device root that is a host folder, checking both
 * the API results and the bytes, times and names left on the host. Most tests open a handle with
 * CreateFile, work through it and compare the last error with the one expected. The last error is
 * preset to 0xdeadbeef before many calls, so that a code left over from earlier cannot pass for a
 * fresh one. The final test swaps the disk for a registered device opener that hands out an
 * in-memory port.
 */
#include "device_fixture.h"

#include "platform/files/file_api.h"
#include "platform/files/file_object.h"
#include "platform/files/file_system.h"
#include "platform/files/filetime.h"

#include <sys/stat.h>

#include <cstring>

namespace fs = std::filesystem;

namespace olza {
namespace {

class CreateFileTest : public testing::DeviceRootTest {};

TEST_F(CreateFileTest, CreationModes) {
    // One creation mode tried with or without the file in place. Here last_error is checked for
    // calls that open too: CREATE_ALWAYS and OPEN_ALWAYS report ERROR_ALREADY_EXISTS along with a
    // valid handle.
    struct Case {
        DWORD creation;
        bool exists;
        bool opens;
        DWORD last_error;
        const char* content_after; // nullptr: no file afterwards
    };
    const Case cases[] = {
        {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "creation " << c.creation << (c.exists ? " existing" : " new"));
        // The cases share one name, so whatever an earlier one left must go before exists decides
        // whether the file is there. DATA.TXT, the other spelling, is removed at the end of the
        // case that creates it.
        fs::remove(root() / "Data.txt");
        if (c.exists)
            write_host(root() / "Data.txt", "old");
        // ERROR_SUCCESS is expected from a plain open, so CreateFile has to clear this value
        // itself and not merely leave it alone.
        SetLastError(0xdeadbeef);
        // The name differs from Data.txt in case only, so the rows with an existing file also show
        // that lookup ignores case on a host that may not.
        HANDLE h = CreateFile(u"\\DATA.TXT", GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.creation,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_EQ(GetLastError(), c.last_error);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
        if (h != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(h));
        }
        if (c.content_after) {
            // A new file keeps the case it was given; an existing one keeps its own.
            fs::path host = root() / (c.exists ? "Data.txt" : "DATA.TXT");
            EXPECT_EQ(read_host(host), c.content_after);
            fs::remove(host);
        } else {
            // Both spellings are checked, since a file wrongly created would take the case of the
            // request.
            EXPECT_FALSE(fs::exists(root() / "DATA.TXT"));
            EXPECT_FALSE(fs::exists(root() / "Data.txt"));
        }
    }
}

TEST_F(CreateFileTest, FailuresOfTheName) {
    write_host(root() / "ro.txt", "x");
    // Without the owner's write bit the host file stands for a read-only one: the cases below
    // expect both GENERIC_WRITE and CREATE_ALWAYS to be refused on it, the latter even with read
    // access, because it would truncate.
    fs::permissions(root() / "ro.txt", fs::perms::owner_read | fs::perms::group_read);
    write_host(bin() / "prog.dll", "x");
    fs::create_directories(root() / "folder");
    struct Case {
        const char16_t* name;
        DWORD access;
        DWORD creation;
        DWORD error;
    };
    // The program folder refuses a write to an existing file and also the creation of a new one,
    // even for reading. A missing folder gives ERROR_PATH_NOT_FOUND, not ERROR_FILE_NOT_FOUND. The
    // last two rows lie just outside the valid creation modes: 0 is below CREATE_NEW, and
    // TRUNCATE_EXISTING is the highest.
    const Case cases[] = {
        {u"\\missing\\a.txt", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {u"\\missing\\a.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {u"\\RO.TXT", GENERIC_WRITE, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {u"\\ro.txt", GENERIC_READ, CREATE_ALWAYS, ERROR_ACCESS_DENIED},
        {u"\\folder", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {u"\\Disk\\Program Files\\olza\\PROG.DLL", GENERIC_WRITE, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {u"\\Disk\\Program Files\\olza\\new.dll", GENERIC_READ, OPEN_ALWAYS, ERROR_ACCESS_DENIED},
        {u"\\a?.txt", GENERIC_READ, OPEN_EXISTING, ERROR_INVALID_NAME},
        {u"\\.olza-registry", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {u"\\x.txt", GENERIC_READ, 0, ERROR_INVALID_PARAMETER},
        {u"\\x.txt", GENERIC_READ, TRUNCATE_EXISTING + 1, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case #" << (&c - cases));
        SetLastError(0xdeadbeef);
        EXPECT_EQ(CreateFile(c.name, c.access, 0, nullptr, c.creation, 0, nullptr), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // Reading a file in the read-only program folder is fine, OPEN_ALWAYS included.
    HANDLE h = CreateFile(u"\\Disk\\Program Files\\olza\\prog.dll", GENERIC_READ, 0, nullptr, OPEN_ALWAYS, 0,
                          nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(h);
    // The calls with an invalid creation mode must fail before they touch the disk.
    EXPECT_FALSE(fs::exists(root() / "x.txt"));
}

TEST_F(CreateFileTest, ReadWriteSeekAndSize) {
    HANDLE h = CreateFile(u"\\f.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
    EXPECT_EQ(n, 11u);
    EXPECT_EQ(GetFileSize(h, nullptr), 11u);
    // Offset 6 is the w of the 11 bytes "hello world", so a read of up to 16 bytes gets the
    // remaining 5.
    EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
    char buf[16] = {};
    ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(std::string(buf, n), "world");
    // At the end a read succeeds with nothing.
    ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(n, 0u);
    // From here the position goes 11 - 6 = 5, then 5 + 2 = 7, then 7 - 2 = 5, which is where
    // SetEndOfFile cuts the file down to "hello".
    EXPECT_EQ(SetFilePointer(h, -6, nullptr, FILE_END), 5u);
    EXPECT_EQ(SetFilePointer(h, 2, nullptr, FILE_CURRENT), 7u);
    EXPECT_EQ(SetFilePointer(h, -2, nullptr, FILE_CURRENT), 5u);
    ASSERT_TRUE(SetEndOfFile(h));
    // Starts nonzero so that the check sees GetFileSize write the zero high part.
    DWORD high = 0xdeadbeef;
    EXPECT_EQ(GetFileSize(h, &high), 5u);
    EXPECT_EQ(high, 0u);

    SetLastError(0xdeadbeef);
    EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    // A move of zero from the current position reads it back: the refused seek must have left it
    // at 5.
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 5u);
    SetLastError(0xdeadbeef);
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, 7), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // The high part moves beyond 4 GiB; the low part alone cannot.
    LONG move_high = 1;
    // High 1 and low 3 make 4294967296 + 3. The return value carries only the low part, and the
    // high part comes back through move_high.
    EXPECT_EQ(SetFilePointer(h, 3, &move_high, FILE_BEGIN), 3u);
    EXPECT_EQ(move_high, 1);
    // Cleared first because it is input as well: a 1 left here would move another 4 GiB instead of
    // only asking for the position.
    move_high = 0;
    EXPECT_EQ(SetFilePointer(h, 0, &move_high, FILE_CURRENT), 3u);
    EXPECT_EQ(move_high, 1);
    // High -1 with low 0xFFFFFFFF is the 64-bit distance -1, so this has to fail as a negative
    // seek and not as a huge positive one.
    move_high = -1;
    SetLastError(0xdeadbeef);
    EXPECT_EQ(SetFilePointer(h, static_cast<LONG>(0xFFFFFFFFu), &move_high, FILE_BEGIN),
              INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    EXPECT_TRUE(FlushFileBuffers(h));
    EXPECT_TRUE(CloseHandle(h));
    // Seeking past the end without writing has not made the file longer.
    EXPECT_EQ(read_host(root() / "f.bin"), "hello");
}

TEST_F(CreateFileTest, AccessOfTheHandleIsChecked) {
    write_host(root() / "a.txt", "abc");
    // Both handles share reading and writing, so the two opens do not conflict and the refusals
    // below come from each handle's own access.
    HANDLE r = CreateFile(u"\\a.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
    HANDLE w = CreateFile(u"\\a.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(r, INVALID_HANDLE_VALUE);
    ASSERT_NE(w, INVALID_HANDLE_VALUE);
    // Starts nonzero so that the refused write is seen to reset the count to 0.
    DWORD n = 7;
    char buf[4];
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(WriteFile(r, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(n, 0u);
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(ReadFile(w, buf, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(SetEndOfFile(r));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    SetLastError(0xdeadbeef);
    // Flushing counts as a write operation: a handle opened for reading alone is refused.
    EXPECT_FALSE(FlushFileBuffers(r));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(r);
    CloseHandle(w);

    // A value that no CreateFile call here returned; it must be reported as an invalid handle, not
    // used as a pointer.
    HANDLE bogus = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x1234));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(ReadFile(bogus, buf, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetFileSize(bogus, nullptr), INVALID_FILE_SIZE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(CreateFileTest, ShortWriteIsAFailure) {
    HANDLE h = CreateFile(u"\\short.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The write is made to stop with ENOSPC after 3 bytes. The call then has to return failure and
    // still report the 3 bytes that reached the file, which is why the host file ends as "abc".
    file_ops::inject({FileOp::write, 1, ENOSPC, 3});
    DWORD n = 0;
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(WriteFile(h, "abcdef", 6, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(n, 3u);
    // A failing flush is reported too.
    file_ops::inject({FileOp::flush, 1, EIO, 0});
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(FlushFileBuffers(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_GEN_FAILURE));
    CloseHandle(h);
    EXPECT_EQ(read_host(root() / "short.bin"), "abc");
}

TEST_F(CreateFileTest, ShareModesBetweenHandles) {
    write_host(root() / "s.txt", "x");
    struct Case {
        // The access and share mode of the first open, then those of the second, made while the
        // first handle is still open.
        DWORD access1, share1, access2, share2;
        bool second_opens;
    };
    // Sharing is checked both ways: each open's access must be allowed by the other's share mode.
    // In case #3 the first handle shares reading, but it writes and the second shares only
    // reading, so the second is refused; case #4 adds FILE_SHARE_WRITE to the second and it opens.
    // In the last case a first handle without read or write access blocks nobody, though it shares
    // nothing.
    const Case cases[] = {
        {GENERIC_READ, 0, GENERIC_READ, FILE_SHARE_READ, false},
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, FILE_SHARE_READ, false},
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, false},
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_WRITE,
         FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {0, 0, GENERIC_READ, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case #" << (&c - cases));
        HANDLE a = CreateFile(u"\\s.txt", c.access1, c.share1, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(a, INVALID_HANDLE_VALUE);
        SetLastError(0xdeadbeef);
        // The other spelling must reach the same file, or the share modes would never meet.
        HANDLE b = CreateFile(u"\\S.TXT", c.access2, c.share2, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(b != INVALID_HANDLE_VALUE, c.second_opens);
        if (b == INVALID_HANDLE_VALUE) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        } else {
            CloseHandle(b);
        }
        CloseHandle(a);
    }
    // An exclusively open file is neither truncated nor deleted by someone else.
    HANDLE a = CreateFile(u"\\s.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(a, INVALID_HANDLE_VALUE);
    SetLastError(0xdeadbeef);
    // CREATE_ALWAYS would empty the file, so the sharing check has to come before the truncation;
    // the host content is compared below to prove it.
    EXPECT_EQ(CreateFile(u"\\s.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(DeleteFile(u"\\s.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(read_host(root() / "s.txt"), "x");
    CloseHandle(a);
    // The same delete succeeds once the exclusive handle is closed.
    EXPECT_TRUE(DeleteFile(u"\\s.txt"));
}

TEST_F(CreateFileTest, NewReadOnlyFileGivesAWritableHandle) {
    // The read-only attribute applies to later opens, not to the handle that creates the file;
    // otherwise a read-only file could never be given its content.
    HANDLE h =
        CreateFile(u"\\ro.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_READONLY, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(h, "data", 4, &n, nullptr));
    CloseHandle(h);
    EXPECT_EQ(GetFileAttributes(u"\\ro.txt"), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(read_host(root() / "ro.txt"), "data");
}

TEST_F(CreateFileTest, FileTimes) {
    // 1970-01-01 00:00:00 UTC is 116444736000000000 in 100 ns units since 1601.
    FILETIME epoch = filetime_from_timespec(timespec{0, 0});
    EXPECT_EQ((uint64_t(epoch.dwHighDateTime) << 32) | epoch.dwLowDateTime, 116444736000000000ull);
    // One second is 10000000 units and 500 ns are 5 more, which gives the 10000005.
    FILETIME later = filetime_from_timespec(timespec{1, 500});
    EXPECT_EQ((uint64_t(later.dwHighDateTime) << 32) | later.dwLowDateTime, 116444736000000000ull + 10000005);
    // 1601 lies 11644473600 seconds before 1970, so this is one second too early for a FILETIME
    // and has to become 0 instead of wrapping around.
    FILETIME before = filetime_from_timespec(timespec{-11644473601LL, 0});
    EXPECT_EQ(before.dwLowDateTime | before.dwHighDateTime, 0u);
    timespec back = timespec_from_filetime(later);
    EXPECT_EQ(back.tv_sec, 1);
    EXPECT_EQ(back.tv_nsec, 500);

    HANDLE h = CreateFile(u"\\t.txt", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // 2005-04-01 12:34:56.789 UTC.
    FILETIME write = filetime_from_timespec(timespec{1112358896, 789000000});
    FILETIME access = filetime_from_timespec(timespec{1112358000, 0});
    // A null creation time is left out of the change; only access and write times are set.
    ASSERT_TRUE(SetFileTime(h, nullptr, &access, &write));
    FILETIME c{}, a{}, w{};
    ASSERT_TRUE(GetFileTime(h, &c, &a, &w));
    EXPECT_EQ(w.dwLowDateTime, write.dwLowDateTime);
    EXPECT_EQ(w.dwHighDateTime, write.dwHighDateTime);
    EXPECT_EQ(a.dwLowDateTime, access.dwLowDateTime);
    // The creation time was not set here, so only its being filled in is checked.
    EXPECT_NE(c.dwHighDateTime, 0u);
    CloseHandle(h);
    struct stat st;
    ASSERT_EQ(::stat((root() / "t.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1112358896);
    EXPECT_EQ(st.st_mtim.tv_nsec, 789000000);
}

// Size, times, links and identity in one look; a name deleted or renamed over leaves the open
// file without links.
TEST_F(CreateFileTest, InformationByHandle) {
    HANDLE h = CreateFile(u"\\i.txt", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, "12345", 5, &written, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    ASSERT_TRUE(GetFileInformationByHandle(h, &info));
    struct stat st;
    ASSERT_EQ(::stat((root() / "i.txt").c_str(), &st), 0);
    EXPECT_EQ(info.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(info.nFileSizeHigh, 0u);
    EXPECT_EQ(info.nFileSizeLow, 5u);
    EXPECT_EQ(info.nNumberOfLinks, 1u);
    // The file index is the host's inode number, split into two 32-bit halves.
    EXPECT_EQ((uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow, static_cast<uint64_t>(st.st_ino));
    FILETIME w{};
    ASSERT_TRUE(GetFileTime(h, nullptr, nullptr, &w));
    EXPECT_EQ(info.ftLastWriteTime.dwLowDateTime, w.dwLowDateTime);
    EXPECT_EQ(info.ftLastWriteTime.dwHighDateTime, w.dwHighDateTime);
    // Another file renamed over the name (host side, as another process would).
    write_host(root() / "other.txt", "x");
    // The rename replaces the name i.txt, but the handle still refers to the old file: no links
    // remain, and its size is still 5, not the 1 byte of the new one.
    std::filesystem::rename(root() / "other.txt", root() / "i.txt");
    ASSERT_TRUE(GetFileInformationByHandle(h, &info));
    EXPECT_EQ(info.nNumberOfLinks, 0u);
    EXPECT_EQ(info.nFileSizeLow, 5u);
    EXPECT_FALSE(GetFileInformationByHandle(h, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    CloseHandle(h);
    EXPECT_FALSE(GetFileInformationByHandle(h, &info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// A stand-in port that records what it was opened with and echoes writes back to reads.
class FakePort final : public FileObject {
public:
    // Takes bytes from the front of the queue, at most as many as are waiting. An empty queue
    // gives a successful read of 0 bytes instead of a wait.
    bool read(void* buffer, DWORD size, DWORD* got) override {
        DWORD n = std::min<DWORD>(size, static_cast<DWORD>(m_data.size()));
        std::memcpy(buffer, m_data.data(), n);
        m_data.erase(0, n);
        *got = n;
        return true;
    }
    bool write(const void* buffer, DWORD size, DWORD* written) override {
        m_data.append(static_cast<const char*>(buffer), size);
        *written = size;
        return true;
    }

private:
    // Bytes written and not yet read, oldest first.
    std::string m_data;
};

TEST_F(CreateFileTest, DeviceNamesGoToTheirOpener) {
    std::u16string seen_name;
    // The share mode starts at 1 because the call passes 0; a start value of 0 could not show that
    // the opener received it.
    DWORD seen_access = 0, seen_share = 1, seen_creation = 0;
    // Registered in lower case and opened as TST12:, so the prefix has to match without case. The
    // opener gets the whole name as the caller wrote it, with number and colon.
    register_device_opener(
        u"tst", [&](std::u16string_view name, DWORD access, DWORD share, DWORD creation, DWORD) {
            seen_name = name, seen_access = access, seen_share = share, seen_creation = creation;
            return handle_insert(std::make_shared<FakePort>());
        });
    HANDLE h = CreateFile(u"TST12:", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(seen_name, u"TST12:");
    EXPECT_EQ(seen_access, GENERIC_READ | GENERIC_WRITE);
    EXPECT_EQ(seen_share, 0u);
    EXPECT_EQ(seen_creation, static_cast<DWORD>(OPEN_EXISTING));
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(h, "ping", 4, &n, nullptr));
    char buf[8] = {};
    EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "ping");
    // FakePort defines no flush of its own, yet flushing a port is expected to succeed.
    EXPECT_TRUE(FlushFileBuffers(h));
    // Disk-only calls refuse a port.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    CloseHandle(h);
    // An empty opener takes the prefix out again, in the other case this time. It must go before
    // the test returns, since the lambda refers to this function's locals.
    register_device_opener(u"TST", nullptr);

    struct Case {
        const char16_t* name;
        DWORD error;
    };
    // Three letters, a digit and a colon make a device name, and one without an opener is simply
    // not found. Names that miss this form are treated as disk names, where a colon is invalid.
    const Case cases[] = {
        {u"TST1:", ERROR_FILE_NOT_FOUND}, // unregistered again
        {u"XYZ1:", ERROR_FILE_NOT_FOUND},
        {u"COM:", ERROR_INVALID_NAME},   // not a device name: a disk name with a colon
        {u"COM1", ERROR_FILE_NOT_FOUND}, // a disk file that does not exist
        {u"CO1:", ERROR_INVALID_NAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case #" << (&c - cases));
        SetLastError(0xdeadbeef);
        EXPECT_EQ(CreateFile(c.name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

} // namespace
} // namespace olza
