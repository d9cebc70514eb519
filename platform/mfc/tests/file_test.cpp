/*
 * Exercises CFile against a device file system whose root is the host folder root(). Tests usually
 * prepare files with write_host, act through CFile using backslash paths, then read the bytes back
 * with content, so the outcome is judged by what reached the host and not by CFile's own report.
 * Failures are checked as a pair: the CFileException cause and the system error behind it. The
 * constructor and most operations report by throwing, while Open fills in an exception object
 * supplied by the caller. Files are closed before their content is compared.
 */
#include "platform/mfc/file.h"

#include "platform/core/errors.h"
#include "platform/files/file_ops.h"
#include "platform/files/file_system.h"
#include "platform/mfc/tests/print.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

namespace {

using olza::testkit::DeviceTest;

// Runs f; the cause of the CFileException it throws, or -1 when it throws none.
int cause_of(const std::function<void()>& f, LONG* os_error = nullptr) {
    // Only a CFileException pointer is handled; another exception type passes through to the test.
    // When nothing is thrown, *os_error keeps the caller's value.
    try {
        f();
    } catch (CFileException* e) {
        // Both values are copied out before Delete, since e may not be read afterwards.
        int cause = e->m_cause;
        if (os_error)
            *os_error = e->m_lOsError;
        e->Delete();
        return cause;
    }
    return -1;
}

// Fixture for the CFile tests; content takes a path relative to root() and reads it from the host
// side, without going through CFile.
class CFileTest : public DeviceTest {
protected:
    std::string content(const char* name) { return read_host(root() / name); }
};

TEST_F(CFileTest, OpenModes) {
    // One row is one open attempt. Rows expected to open go on to write, close and compare bytes;
    // rows expected to fail stop after the error checks.
    struct Row {
        const char* what;
        const char* existing; // null: no such file before
        UINT flags;
        int open_cause;    // -1: opens
        const char* write; // written at the start after opening (or at the end, see seek_end)
        bool seek_end;
        const char* after; // the file's bytes afterwards (null: no file)
    } rows[] = {
        {"read a missing file", nullptr, CFile::modeRead, CFileException::fileNotFound, nullptr, false,
         nullptr},
        {"create truncates", "old-content", CFile::modeCreate | CFile::modeWrite, -1, "new", false, "new"},
        {"create makes a new file", nullptr, CFile::modeCreate | CFile::modeWrite, -1, "new", false, "new"},
        {"no-truncate keeps and appends", "old-content",
         CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, -1, "+", true, "old-content+"},
        {"no-truncate creates when missing", nullptr,
         CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, -1, "x", true, "x"},
        {"write without create overwrites in place", "old-content", CFile::modeWrite, -1, "NEW", false,
         "NEW-content"},
        {"write without create on a missing file", nullptr, CFile::modeWrite, CFileException::fileNotFound,
         nullptr, false, nullptr},
        {"read-write keeps", "abc", CFile::modeReadWrite | CFile::shareDenyNone, -1, "X", true, "abcX"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // Clears the previous row's result, so a null existing really means a missing file.
        // Removing a file that is not there is no error.
        std::filesystem::remove(root() / "f.dat");
        if (r.existing)
            write_host(root() / "f.dat", r.existing);
        CFile file;
        // Lives on the stack and is filled in by Open, which returns FALSE here instead of
        // throwing.
        CFileException error;
        BOOL opened = file.Open(u"\\f.dat", r.flags, &error);
        if (r.open_cause >= 0) {
            EXPECT_FALSE(opened);
            EXPECT_EQ(error.m_cause, r.open_cause);
            EXPECT_EQ(error.m_strFileName, u"\\f.dat");
            EXPECT_EQ(file.m_hFile, CFile::hFileNull);
            // A failed open must not leave a new file behind where there was none.
            EXPECT_FALSE(std::filesystem::exists(root() / "f.dat") && !r.existing);
            continue;
        }
        // A failure here leaves the whole test, so later rows do not run; writing through an
        // unopened file would tell nothing.
        ASSERT_TRUE(opened);
        // Opening leaves the position at 0, even with modeNoTruncate. "NEW" over "old-content"
        // therefore gives "NEW-content", while the appending rows must seek first to get
        // "old-content+".
        if (r.seek_end)
            file.SeekToEnd();
        file.Write(r.write, static_cast<UINT>(std::char_traits<char>::length(r.write)));
        file.Close();
        EXPECT_EQ(content("f.dat"), r.after);
    }
}

TEST_F(CFileTest, RefusalsCarryTheirCauses) {
    write_host(root() / "ro.txt", "locked");
    // Two rows depend on this attribute or this file: opening it for writing, and renaming onto
    // it.
    ASSERT_TRUE(SetFileAttributes(u"\\ro.txt", FILE_ATTRIBUTE_READONLY));
    write_host(root() / "data.txt", "data");
    // Each run must throw exactly where its row says; the CFile objects are locals, so unwinding
    // closes them and the next row can open data.txt again.
    struct Row {
        const char* what;
        std::function<void()> run;
        int cause;
        LONG os_error;
    } rows[] = {
        {"missing folder", [] { CFile f(u"\\nope\\a.txt", CFile::modeCreate | CFile::modeWrite); },
         CFileException::badPath, ERROR_PATH_NOT_FOUND},
        {"read-only file for writing", [] { CFile f(u"\\ro.txt", CFile::modeWrite); },
         CFileException::accessDenied, ERROR_ACCESS_DENIED},
        {"write to a file opened for reading",
         [] {
             CFile f(u"\\data.txt", CFile::modeRead);
             f.Write("x", 1);
         },
         CFileException::accessDenied, ERROR_ACCESS_DENIED},
        {"exclusive open blocks a second one",
         [] {
             // first must still be open when second is constructed, so both live in the same
             // scope.
             CFile first(u"\\data.txt", CFile::modeRead | CFile::shareExclusive);
             CFile second(u"\\data.txt", CFile::modeRead | CFile::shareDenyNone);
         },
         CFileException::sharingViolation, ERROR_SHARING_VIOLATION},
        {"no share flag opens exclusively",
         [] {
             // With no share flag the first open blocks the second just as shareExclusive does in
             // the row above.
             CFile first(u"\\data.txt", CFile::modeRead);
             CFile second(u"\\data.txt", CFile::modeRead | CFile::shareDenyNone);
         },
         CFileException::sharingViolation, ERROR_SHARING_VIOLATION},
        {"seek before the start",
         [] {
             CFile f(u"\\data.txt", CFile::modeRead);
             f.Seek(-1, CFile::begin);
         },
         CFileException::badSeek, ERROR_NEGATIVE_SEEK},
        {"read after close",
         [] {
             CFile f(u"\\data.txt", CFile::modeRead);
             f.Close();
             char b[4];
             f.Read(b, sizeof b);
         },
         CFileException::invalidFile, ERROR_INVALID_HANDLE},
        {"remove a missing file", [] { CFile::Remove(u"\\missing.txt"); }, CFileException::fileNotFound,
         ERROR_FILE_NOT_FOUND},
        {"rename onto an existing file", [] { CFile::Rename(u"\\data.txt", u"\\ro.txt"); },
         CFileException::accessDenied, ERROR_ALREADY_EXISTS},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        LONG os_error = 0;
        // The cause is coarser than the system error: the rename row gives accessDenied for
        // ERROR_ALREADY_EXISTS, so both are compared.
        EXPECT_EQ(cause_of(r.run, &os_error), r.cause);
        EXPECT_EQ(os_error, r.os_error);
    }
    // Neither the refused write nor the refused rename may have changed the file.
    EXPECT_EQ(content("data.txt"), "data");
}

TEST_F(CFileTest, ConstructorThrowsWithTheFileName) {
    CString name;
    try {
        CFile f(u"\\Disk\\missing.dat", CFile::modeRead);
        ADD_FAILURE() << "opened";
    } catch (CFileException* e) {
        name = e->m_strFileName;
        e->Delete();
    }
    EXPECT_EQ(name, u"\\Disk\\missing.dat");
}

TEST_F(CFileTest, ReadSeekLengthAndPosition) {
    write_host(root() / "Disk" / "olzadata" / "PART.DAT", "0123456789");
    // The case differs from the names created on the host, so the lookup has to ignore case.
    CFile f(u"\\disk\\OLZADATA\\part.dat", CFile::modeReadWrite);
    EXPECT_EQ(f.GetLength(), 10u);
    char buf[16] = {};
    EXPECT_EQ(f.Read(buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "0123");
    EXPECT_EQ(f.GetPosition(), 4u);
    // Ten bytes, two back from the end, gives position 8; the next read asks for 16 bytes and gets
    // the 2 that remain.
    EXPECT_EQ(f.Seek(-2, CFile::end), 8u);
    EXPECT_EQ(f.Read(buf, sizeof buf), 2u);
    EXPECT_EQ(f.Read(buf, sizeof buf), 0u); // the end reads nothing, without an error
    EXPECT_EQ(f.Seek(3, CFile::begin), 3u);
    EXPECT_EQ(f.Seek(2, CFile::current), 5u);
    // The position was 5 and becomes 6: SetLength leaves it at the new end, so code that goes on
    // reading or writing must seek first.
    f.SetLength(6);
    EXPECT_EQ(f.GetLength(), 6u);
    EXPECT_EQ(f.GetPosition(), 6u);
    EXPECT_EQ(f.SeekToEnd(), 6u);
    f.SeekToBegin();
    EXPECT_EQ(f.GetPosition(), 0u);
    f.Flush();
    f.Close();
    f.Close(); // closing a closed file is harmless
    EXPECT_EQ(content("Disk/olzadata/PART.DAT"), "012345");
}

TEST_F(CFileTest, NamesAndPaths) {
    std::filesystem::create_directories(root() / "Disk" / "olzadata");
    // The path has no leading backslash, yet GetFilePath returns it with one, rooted at the
    // device's top folder.
    CFile f(u"Disk\\olzadata\\Castlink.cfg", CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(f.GetFilePath(), u"\\Disk\\olzadata\\Castlink.cfg");
    EXPECT_EQ(f.GetFileName(), u"Castlink.cfg");
    EXPECT_EQ(f.GetFileTitle(), u"Castlink");
    f.SetFilePath(u"\\a\\b.txt");
    EXPECT_EQ(f.GetFileName(), u"b.txt");
    bool thrown = false;
    try {
        // A null path is refused with CInvalidArgException, not CFileException, so cause_of could
        // not catch it.
        f.SetFilePath(nullptr);
    } catch (CInvalidArgException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    f.Close();
    EXPECT_TRUE(f.GetFilePath().IsEmpty());
}

TEST_F(CFileTest, RemoveAndRename) {
    write_host(root() / "a.txt", "A");
    CFile::Rename(u"\\a.txt", u"\\b.txt");
    EXPECT_FALSE(std::filesystem::exists(root() / "a.txt"));
    EXPECT_EQ(content("b.txt"), "A");
    CFile::Remove(u"\\B.TXT");
    EXPECT_FALSE(std::filesystem::exists(root() / "b.txt"));
}

TEST_F(CFileTest, AFailedWriteThrowsAndTheFileKeepsWhatReachedIt) {
    CFile f(u"\\log.dat", CFile::modeCreate | CFile::modeWrite);
    f.Write("head", 4);
    // Armed after "head" is written, so only the next write is hit. Three of its ten bytes still
    // land, which gives "head012" at the end, and ENOSPC surfaces as ERROR_DISK_FULL.
    olza::file_ops::inject({olza::FileOp::write, 1, ENOSPC, 3});
    LONG os_error = 0;
    EXPECT_EQ(cause_of([&] { f.Write("0123456789", 10); }, &os_error), CFileException::diskFull);
    EXPECT_EQ(os_error, ERROR_DISK_FULL);

    olza::file_ops::inject({olza::FileOp::flush, 1, EIO, 0});
    EXPECT_EQ(cause_of([&] { f.Flush(); }), CFileException::hardIO);
    // The injected faults live outside f, so they are cleared before Close goes on to use the
    // file.
    olza::file_ops::reset();
    f.Close();
    EXPECT_EQ(content("log.dat"), "head012");
}

TEST_F(CFileTest, AWrappedHandleIsNotClosedByTheDestructor) {
    HANDLE h =
        CreateFile(u"\\w.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    {
        // Wrapping an existing handle does not take ownership: h stays open after this scope and
        // the test must close it.
        CFile wrapper(h);
        wrapper.Write("wrapped", 7);
    }
    DWORD written = 0;
    // Success shows that h is still open. The position belongs to the handle, so "!" lands right
    // after "wrapped".
    EXPECT_TRUE(WriteFile(h, "!", 1, &written, nullptr));
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(content("w.txt"), "wrapped!");
}

} // namespace
