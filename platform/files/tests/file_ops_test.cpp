/*
 * Exercises the atomic replacement of a file and the file_ops layer beneath it. A write goes to a
 * temporary beside the target, which is flushed and renamed over it before the folder is flushed;
 * the tests count these steps, break each one in turn, kill a process at the rename and listen to
 * the changes as they are made. Counters, armed faults and the recorder belong to file_ops and not
 * to the fixture, so a test that sets a recorder must take it off before the list it fills goes
 * away.
 */
#include "device_fixture.h"

#include "platform/core/errors.h"
#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"
#include "platform/files/file_system.h"
#include "platform/testkit/self_writer.h"

#include <stdlib.h>

#include <cstdio>

namespace fs = std::filesystem;

namespace olza {
namespace {

class FileOpsTest : public testing::DeviceRootTest {
protected:
    std::vector<std::string> names_in(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        // The order of a directory iteration is unspecified, so the names are sorted to compare
        // with a fixed list. Names that begin with a dot are listed too, which is how a forgotten
        // temporary shows up.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FileOpsTest, AtomicWriteTakesFourSteps) {
    fs::path file = root() / "settings.dat";
    write_host(file, "old");
    ASSERT_TRUE(write_file_atomically(file, "new content"));
    EXPECT_EQ(read_host(file), "new content");
    // The write_host call above is not counted, only what goes through file_ops.
    EXPECT_EQ(file_ops::count(FileOp::write), 1u);
    EXPECT_EQ(file_ops::count(FileOp::flush), 2u); // the file, then its folder
    EXPECT_EQ(file_ops::count(FileOp::rename), 1u);
    // One write, two flushes and one rename make four: creating the temporary does not count as a
    // step.
    EXPECT_EQ(file_ops::count(FileOp::any), 4u);
}

TEST_F(FileOpsTest, AtomicWriteLeavesAReadOnlyFileAlone) {
    fs::path file = root() / "settings.dat";
    write_host(file, "old");
    // Only the file loses its write bits. On a POSIX host a rename over it needs no more than a
    // writable folder, so the refusal has to come from a look at the file itself.
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(write_file_atomically(file, "new content"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(read_host(file), "old");
    EXPECT_EQ(names_in(root()), std::vector<std::string>{"settings.dat"});
    // The refusal comes before the first step, so no temporary was written.
    EXPECT_EQ(file_ops::count(FileOp::any), 0u);
}

TEST_F(FileOpsTest, AtomicWriteInterruptedAtEveryStep) {
    fs::path file = root() / "settings.dat";
    // Steps 1-3 (write, flush, rename) leave the old content; a failing flush of the folder
    // comes after the rename, so the new content is there but the call still reports it.
    struct Case {
        unsigned nth;
        size_t partial;
        const char* after;
    };
    const Case cases[] = {
        {1, 0, "old"}, {1, 4, "old"}, {2, 0, "old"}, {3, 0, "old"}, {4, 0, "new content"},
    };
    // The file is reset in each round because the last case leaves the new content. Steps count
    // from the moment a fault is armed, so nth 1 works in two rounds running.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.nth << " partial " << c.partial);
        write_host(file, "old");
        file_ops::inject({FileOp::any, c.nth, EIO, c.partial});
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(write_file_atomically(file, "new content"));
        // EIO from the host reaches the caller as ERROR_GEN_FAILURE.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_GEN_FAILURE));
        EXPECT_EQ(read_host(file), c.after);
        EXPECT_EQ(names_in(root()), std::vector<std::string>{"settings.dat"}); // no temporary left
    }
    // A fault armed beyond the last step never fires.
    file_ops::inject({FileOp::any, 5, EIO, 0});
    EXPECT_TRUE(write_file_atomically(file, "new content"));
}

TEST_F(FileOpsTest, FaultsCountPerKind) {
    fs::path file = root() / "f";
    write_host(file, "");
    // The second rename fails: the first atomic write passes, the second does not.
    file_ops::inject({FileOp::rename, 2, EACCES, 0});
    EXPECT_TRUE(write_file_atomically(file, "one"));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(write_file_atomically(file, "two"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(read_host(file), "one");
    // A fault fires once: rename 1 passes, rename 2 fails and rename 3 passes without arming
    // anything again.
    EXPECT_TRUE(write_file_atomically(file, "three"));
    EXPECT_EQ(read_host(file), "three");
}

// The writer half of the next test: an atomic write of the file the killer names.
TEST_F(FileOpsTest, CHILD_WritesAtomically) {
    // The path comes through the environment from the process that starts this one; without it the
    // test fails at once.
    const char* file = std::getenv("OLZA_FILE_OPS_CHILD_FILE");
    ASSERT_NE(file, nullptr);
    std::printf("writing\n");
    // Flushed straight away, since a killed process loses what stdio still holds and the parent
    // looks for this line.
    std::fflush(stdout);
    EXPECT_TRUE(write_file_atomically(file, "new content"));
    std::printf("survived\n");
    std::fflush(stdout);
}

// A process started with OLZA_KILL_AT_RENAME is killed at the rename onto the path it names,
// before the rename: the file keeps its old content, the whole new one waits beside it. A rename
// onto another path is made.
TEST_F(FileOpsTest, AProcessIsKilledAtTheRenameItsEnvironmentNames) {
    const fs::path file = root() / "settings.dat";
    const struct {
        // The end of the path is enough to name the target, whatever folder the root is in.
        const char* named;
        bool killed;
    } cases[] = {{"/settings.dat", true}, {"/other.dat", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        // The killed round leaves its temporary behind, which would spoil the count of names in
        // the next round.
        fs::remove_all(root());
        fs::create_directories(root());
        write_host(file, "old");
        ::setenv("OLZA_FILE_OPS_CHILD_FILE", file.c_str(), 1);
        ::setenv("OLZA_KILL_AT_RENAME", c.named, 1);
        // The child inherits both variables, which are removed right after so that they do not
        // reach later processes. A killed child never prints "survived", so the text returned then
        // ends earlier.
        const std::string said = testkit::run_self_until("FileOpsTest.CHILD_WritesAtomically", "survived\n");
        ::unsetenv("OLZA_KILL_AT_RENAME");
        ::unsetenv("OLZA_FILE_OPS_CHILD_FILE");
        // Expected in both cases: a child that never got as far as the write would otherwise pass
        // for a killed one.
        EXPECT_NE(said.find("writing\n"), std::string::npos) << said;
        EXPECT_EQ(said.find("survived") == std::string::npos, c.killed) << said;
        EXPECT_EQ(read_host(file), c.killed ? "old" : "new content");
        const std::vector<std::string> names = names_in(root());
        // Must stop the test on a mismatch, because names[1] is read next.
        ASSERT_EQ(names.size(), c.killed ? 2u : 1u);
        if (c.killed) {
            // The temporary's name is not assumed: it is whichever of the two is not settings.dat.
            EXPECT_EQ(read_host(root() / (names[0] == "settings.dat" ? names[1] : names[0])), "new content");
        }
    }
}

TEST_F(FileOpsTest, RenameWithoutReplace) {
    write_host(root() / "a", "a");
    write_host(root() / "b", "b");
    EXPECT_FALSE(file_ops::rename(root() / "a", root() / "b", false));
    // This layer reports through errno, while write_file_atomically above it sets the last error.
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(read_host(root() / "b"), "b");
    EXPECT_TRUE(file_ops::rename(root() / "a", root() / "b", true));
    EXPECT_EQ(read_host(root() / "b"), "a");
}

TEST_F(FileOpsTest, AtomicWriteKeepsPermissions) {
    fs::path file = root() / "p";
    write_host(file, "x");
    // The target is replaced by a new file, so its mode has to be carried over. Owner-only access
    // differs from what a new file gets under the usual umask.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(write_file_atomically(file, "y"));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// The recorder hears every change the device's file calls make, in order, with where it went.
TEST_F(FileOpsTest, RecorderHearsEveryChangeInOrder) {
    std::vector<std::string> heard;
    file_ops::record_changes([&](const file_ops::Change& c) {
        using K = file_ops::Change::Kind;
        switch (c.kind) {
        case K::write:
            // The data comes with a size and need not end in a null, so the string is built from
            // both.
            heard.push_back("write " + std::to_string(c.offset) + " " +
                            std::string(static_cast<const char*>(c.data), c.size));
            break;
        case K::resize:
            heard.push_back("resize " + std::to_string(c.offset));
            break;
        case K::flush:
            heard.push_back("flush");
            break;
        case K::create:
            heard.push_back("create");
            break;
        case K::rename:
            heard.push_back("rename");
            break;
        case K::remove:
            heard.push_back(std::string("remove ") + c.name);
            break;
        case K::make_folder:
            heard.push_back(std::string("make folder ") + c.name);
            break;
        }
    });
    HANDLE h = CreateFile(u"\\f", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    WriteFile(h, "abc", 3, &n, nullptr);
    SetFilePointer(h, 1, nullptr, FILE_BEGIN);
    // Cuts the file at the pointer, which was just moved to 1, hence "resize 1". Moving the
    // pointer and closing the handle are not changes and are not heard.
    SetEndOfFile(h);
    FlushFileBuffers(h);
    CloseHandle(h);
    EXPECT_TRUE(DeleteFile(u"\\f"));
    EXPECT_TRUE(CreateDirectory(u"\\d", nullptr));
    EXPECT_TRUE(RemoveDirectory(u"\\d"));
    // An empty function takes the recorder off.
    file_ops::record_changes({});
    WriteFile(INVALID_HANDLE_VALUE, "x", 1, &n, nullptr);
    // A removed folder is heard as the same kind as a deleted file.
    EXPECT_EQ(heard, (std::vector<std::string>{"create", "write 0 abc", "resize 1", "flush", "remove f",
                                               "make folder d", "remove d"}));
    heard.clear();
    file_ops::record_changes([&](const file_ops::Change& c) {
        // Only the first nine characters of the source name, ".olza-tmp", are compared, so the
        // test does not depend on the rest. Other kinds are noted as numbers, so reordering Kind
        // changes the expected strings.
        if (c.kind == file_ops::Change::Kind::rename)
            heard.push_back(std::string("rename ") + fs::path(c.name).filename().string().substr(0, 9) + " " +
                            fs::path(c.to).filename().string());
        else
            heard.push_back(std::to_string(static_cast<int>(c.kind)));
    });
    ASSERT_TRUE(write_file_atomically(root() / "s", "new"));
    file_ops::record_changes({});
    // Made, written, flushed, renamed over the file, the folder flushed.
    EXPECT_EQ(heard, (std::vector<std::string>{"3", "0", "2", "rename .olza-tmp s", "2"}));
}

} // namespace
} // namespace olza
