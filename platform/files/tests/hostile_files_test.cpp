// Names that try to lead a file call to what it must not touch: the platform's hidden files,
// special files that would block, and folders changed behind the cached name look-up.
#include "device_fixture.h"

#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"
#include "platform/files/file_system.h"
#include "platform/files/folder_stamps.h"
#include "platform/files/host_walk.h"
#include "platform/files/name_cache.h"
#include "platform/files/path_cache.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace olza {
namespace {

class HostileFilesTest : public testing::DeviceRootTest {
protected:
    // Runs call, and if it has not returned in five seconds, opens the pipe's other end so that a
    // blocked open comes back, and fails the test.
    template <typename F>
    void returns_at_once(const fs::path& pipe, F call) {
        auto done = std::async(std::launch::async, call);
        if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
            return done.get();
        int unblock = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
        done.wait();
        if (unblock >= 0)
            ::close(unblock);
        ADD_FAILURE() << "the call blocked on the pipe";
    }
};

HANDLE open_for(const char16_t* name, DWORD access, DWORD creation) {
    return CreateFile(name, access, FILE_SHARE_READ, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST_F(HostileFilesTest, LinksToTheHiddenFilesAreRefused) {
    write_host(root() / ".olza-registry", "secret");
    write_host(root() / "a.txt", "plain");
    fs::create_symlink(".olza-registry", root() / "reg.txt");
    fs::create_directories(root() / "Disk");
    fs::create_symlink("..", root() / "Disk" / "up");
    fs::create_symlink(root() / ".olza-registry", root() / "abs.txt");
    for (const char16_t* name : {u"\\reg.txt", u"\\Disk\\up\\REG.TXT", u"\\abs.txt"}) {
        SCOPED_TRACE(fs::path(std::u16string(name)).string());
        for (DWORD access :
             {DWORD(GENERIC_READ), DWORD(GENERIC_WRITE), DWORD(GENERIC_READ | GENERIC_WRITE)}) {
            for (DWORD creation : {DWORD(OPEN_EXISTING), DWORD(OPEN_ALWAYS), DWORD(CREATE_ALWAYS)}) {
                SetLastError(0);
                HANDLE h = open_for(name, access, creation);
                EXPECT_EQ(h, INVALID_HANDLE_VALUE);
                EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
                if (h != INVALID_HANDLE_VALUE)
                    CloseHandle(h);
            }
        }
        SetLastError(0);
        EXPECT_FALSE(CopyFile(name, u"\\copy.txt", FALSE));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_FALSE(CopyFile(u"\\a.txt", name, FALSE));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    EXPECT_EQ(read_host(root() / ".olza-registry"), "secret");
    EXPECT_FALSE(fs::exists(root() / "copy.txt"));
    // A link that stays among the device's own files still works.
    fs::create_symlink("../a.txt", root() / "Disk" / "b.txt");
    HANDLE h = open_for(u"\\DISK\\B.TXT", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
    CloseHandle(h);
    EXPECT_TRUE(CopyFile(u"\\Disk\\b.txt", u"\\Disk\\c.txt", TRUE));
    EXPECT_EQ(read_host(root() / "Disk" / "c.txt"), "plain");
}

TEST_F(HostileFilesTest, SpecialFilesAreRefusedWithoutWaiting) {
    fs::path pipe = root() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    fs::create_symlink("pipe", root() / "link");
    struct Case {
        DWORD access;
        DWORD creation;
    };
    const Case cases[] = {{GENERIC_READ, OPEN_EXISTING},
                          {GENERIC_WRITE, OPEN_ALWAYS},
                          {GENERIC_WRITE, CREATE_ALWAYS},
                          {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING}};
    for (const char16_t* name : {u"\\PIPE", u"\\link"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << "access " << c.access << " creation " << c.creation);
            returns_at_once(pipe, [&] {
                SetLastError(0);
                HANDLE h = open_for(name, c.access, c.creation);
                EXPECT_EQ(h, INVALID_HANDLE_VALUE);
                EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
                if (h != INVALID_HANDLE_VALUE)
                    CloseHandle(h);
            });
        }
        returns_at_once(pipe, [&] {
            SetLastError(0);
            EXPECT_FALSE(CopyFile(name, u"\\copy.txt", FALSE));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        });
    }
    EXPECT_FALSE(fs::exists(root() / "copy.txt"));
}

// Swaps two names of the root back and forth until stopped.
class NameSwapper {
public:
    NameSwapper(const fs::path& folder, const char* a, const char* b)
        : m_thread([this, folder, a, b] {
              while (!m_stop.load()) {
                  ::renameat2(AT_FDCWD, (folder / a).c_str(), AT_FDCWD, (folder / b).c_str(),
                              RENAME_EXCHANGE);
                  ++m_swaps;
              }
          }) {}
    ~NameSwapper() { stop(); }
    void stop() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    unsigned swaps() const { return m_swaps.load(); }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<unsigned> m_swaps{0};
    std::thread m_thread;
};

// A folder of the path, or the file itself, is swapped for a link to somewhere the device must
// not reach while the file is written as a whole, copied or deleted: whatever is written or
// deleted is in the device's own folder or nowhere. The swap runs while the calls run, so each iteration
// tries another moment between the look-up of the path and the write.
TEST_F(HostileFilesTest, WritesRacingALinkSwapStayInTheRoot) {
    write_host(root() / "a.txt", "source");
    write_host(root() / ".olza-registry", "secret");
    fs::path away = outside() / "away";
    fs::create_directories(away);
    fs::create_directories(root() / "D");
    fs::create_symlink(away, root() / "D.swap");
    write_host(root() / "x.txt", "plain");
    fs::create_symlink(".olza-registry", root() / "x.swap");
    {
        NameSwapper folder(root(), "D", "D.swap");
        NameSwapper file(root(), "x.txt", "x.swap");
        for (int i = 0; i < 400; ++i) {
            CopyFile(u"\\a.txt", u"\\D\\copy.txt", FALSE);
            CopyFile(u"\\a.txt", u"\\x.txt", FALSE);
            write_device_file_atomically(u"\\D\\whole.txt", "whole");
            write_device_file_atomically(u"\\x.txt", "whole");
            // Folder calls, attributes and moves, each undone when it landed in the root.
            write_host(away / "victim.txt", "keep");
            fs::create_directories(away / "keep");
            DeleteFile(u"\\D\\victim.txt");
            SetFileAttributes(u"\\D\\victim.txt", FILE_ATTRIBUTE_READONLY);
            SetFileAttributes(u"\\x.txt", FILE_ATTRIBUTE_READONLY);
            SetFileAttributes(u"\\x.txt", FILE_ATTRIBUTE_NORMAL);
            if (MoveFile(u"\\D\\victim.txt", u"\\moved.txt"))
                ADD_FAILURE() << "moved a file in from outside";
            MoveFile(u"\\a.txt", u"\\D\\a.txt");
            MoveFile(u"\\D\\a.txt", u"\\a.txt");
            RemoveDirectory(u"\\D\\keep");
            if (CreateDirectory(u"\\D\\made", nullptr))
                RemoveDirectory(u"\\D\\made");
            ASSERT_TRUE(fs::exists(away / "keep")) << "removed a folder outside the root";
            ASSERT_EQ(read_host(away / "victim.txt"), "keep") << "deleted or moved outside the root";
            ASSERT_EQ(fs::status(away / "victim.txt").permissions() & fs::perms::owner_write,
                      fs::perms::owner_write)
                << "made a file outside the root read-only";
            fs::remove(away / "victim.txt");
            fs::remove(away / "keep");
        }
        folder.stop();
        file.stop();
        EXPECT_GT(folder.swaps(), 0u);
    }
    std::vector<fs::path> escaped;
    for (const auto& entry : fs::directory_iterator(away))
        escaped.push_back(entry.path().filename());
    EXPECT_TRUE(escaped.empty()) << escaped.size() << " files written outside the root, "
                                 << (escaped.empty() ? fs::path() : escaped.front());
    EXPECT_EQ(read_host(root() / ".olza-registry"), "secret");
    EXPECT_EQ(fs::status(root() / ".olza-registry").permissions() & fs::perms::owner_write,
              fs::perms::owner_write);
}

// Waits, bounded, until the folders from `top` down to `folder` last changed longer ago than the
// margin within which the caches keep nothing.
void wait_until_settled(const fs::path& top, const fs::path& folder) {
    auto settled = [&] {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        for (fs::path p = folder;; p = p.parent_path()) {
            struct stat st;
            if (::stat(p.c_str(), &st) != 0)
                return false;
            int64_t changed = std::max(files_detail::ns_of(st.st_mtim), files_detail::ns_of(st.st_ctim));
            if (files_detail::ns_of(now) - changed <= files_detail::kRacyNs)
                return false;
            if (p == top || p == p.parent_path())
                return true;
        }
    };
    for (int i = 0; i < 500 && !settled(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(settled());
}

TEST_F(HostileFilesTest, NameLookUpSeesChangesAtOnceAndReadsASettledFolderOnce) {
    fs::path folder = root() / "Disk" / "Data";
    device_root(); // makes the folders that lead to the mounts
    write_host(folder / "Abc.txt", "1");
    auto attributes = [](const char16_t* name) { return GetFileAttributes(name); };
    // A change is trusted only once the folder's time stamps have settled.
    wait_until_settled(root(), folder);
    ASSERT_NE(attributes(u"\\disk\\data\\ABC.TXT"), INVALID_FILE_ATTRIBUTES);
    unsigned listings = files_detail::folder_listings_read();
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(attributes(u"\\DISK\\DATA\\abc.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(files_detail::folder_listings_read(), listings);

    // Changes by someone else, seen by the very next call.
    write_host(folder / "Second.TXT", "2");
    EXPECT_NE(attributes(u"\\disk\\data\\second.txt"), INVALID_FILE_ATTRIBUTES);
    fs::rename(folder / "Second.TXT", folder / "Third.txt");
    EXPECT_EQ(attributes(u"\\disk\\data\\second.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_NE(attributes(u"\\disk\\data\\THIRD.TXT"), INVALID_FILE_ATTRIBUTES);
    fs::remove(folder / "Abc.txt");
    EXPECT_EQ(attributes(u"\\disk\\data\\abc.txt"), INVALID_FILE_ATTRIBUTES);
    // A new file in another case lands on the one that is there now.
    write_host(folder / "ABC.txt", "3");
    HANDLE h = open_for(u"\\Disk\\Data\\abc.TXT", GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
    CloseHandle(h);
    EXPECT_EQ(read_host(folder / "ABC.txt"), "");
    EXPECT_FALSE(fs::exists(folder / "abc.TXT"));
}

// Runs a command as another process and waits for it.
void run_elsewhere(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0) << args[0];
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args[0];
}

// The contents of a device file, or "missing" with the error.
std::string read_device(const char16_t* name) {
    HANDLE h = CreateFile(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return "missing " + std::to_string(GetLastError());
    char buffer[64];
    DWORD got = 0;
    ReadFile(h, buffer, sizeof buffer, &got, nullptr);
    CloseHandle(h);
    return std::string(buffer, got);
}

// Whether the kernel can watch a folder opened here, as the name look-up does.
bool folders_can_be_watched(const fs::path& folder) {
    const int queue = ::inotify_init1(IN_CLOEXEC);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::string link = "/proc/self/fd/" + std::to_string(dir);
    const bool ok = queue >= 0 && dir >= 0 && ::inotify_add_watch(queue, link.c_str(), IN_CREATE) >= 0;
    for (int fd : {queue, dir})
        if (fd >= 0)
            ::close(fd);
    return ok;
}

// A large folder that this process and another keep changing: each change is seen by the very
// next look-up, and the folder's listing is read once for them all.
TEST_F(HostileFilesTest, NameLookUpInAFolderThatKeepsChangingReadsItsListingOnce) {
    const fs::path folder = root() / "Disk" / "Busy";
    device_root();
    fs::create_directories(folder);
    if (!folders_can_be_watched(folder))
        GTEST_SKIP() << "the kernel cannot watch folders here (inotify)";
    for (int i = 0; i < 300; ++i)
        write_host(folder / ("Old" + std::to_string(i) + ".dat"), "x");
    auto attributes = [](const std::u16string& name) { return GetFileAttributes(name.c_str()); };
    auto device = [](const std::string& name) {
        return u"\\disk\\busy\\" + std::u16string(name.begin(), name.end());
    };
    EXPECT_EQ(attributes(device("nothing.dat")), INVALID_FILE_ATTRIBUTES);
    const unsigned listings = files_detail::folder_listings_read();
    for (int i = 0; i < 20; ++i) {
        const std::string n = std::to_string(i);
        HANDLE h = open_for((u"\\Disk\\Busy\\New" + std::u16string(n.begin(), n.end()) + u".DAT").c_str(),
                            GENERIC_WRITE, CREATE_NEW);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
        CloseHandle(h);
        EXPECT_NE(attributes(device("new" + n + ".dat")), INVALID_FILE_ATTRIBUTES) << i;
        EXPECT_TRUE(DeleteFile(device("NEW" + n + ".dat").c_str())) << i;
        EXPECT_EQ(attributes(device("new" + n + ".DAT")), INVALID_FILE_ATTRIBUTES) << i;
        // Someone else: of two spellings the first in byte order, then the other.
        write_host(folder / "abc.txt", "lower");
        write_host(folder / "ABC.txt", "upper");
        EXPECT_EQ(read_device((u"\\disk\\busy\\Abc.TXT")), "upper") << i;
        fs::rename(folder / "ABC.txt", folder / "Other.txt");
        EXPECT_EQ(read_device((u"\\disk\\busy\\Abc.TXT")), "lower") << i;
        EXPECT_EQ(read_device((u"\\disk\\busy\\OTHER.txt")), "upper") << i;
        fs::remove(folder / "abc.txt");
        fs::remove(folder / "Other.txt");
        EXPECT_EQ(attributes(device("ABC.txt")), INVALID_FILE_ATTRIBUTES) << i;
    }
    EXPECT_EQ(files_detail::folder_listings_read(), listings);
}

// Files made, looked for while missing and deleted in a folder that opens as named take one call
// for the folder, not a walk from the root; a change of the folder on the way is seen at once.
TEST_F(HostileFilesTest, NamesMadeOrMissingInAFolderTakeNoWalk) {
    device_root();
    const fs::path folder = root() / "Disk" / "Deep" / "Busy";
    fs::create_directories(folder);
    const unsigned walks = files_detail::walks_from_base();
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        const std::u16string name = u"\\Disk\\Deep\\Busy\\New" + std::u16string(n.begin(), n.end()) + u".DAT";
        EXPECT_EQ(GetFileAttributes(name.c_str()), INVALID_FILE_ATTRIBUTES) << i;
        HANDLE h = open_for(name.c_str(), GENERIC_WRITE, CREATE_NEW);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
        CloseHandle(h);
        EXPECT_NE(GetFileAttributes(name.c_str()), INVALID_FILE_ATTRIBUTES) << i;
        EXPECT_TRUE(DeleteFile(name.c_str())) << i;
    }
    EXPECT_EQ(files_detail::walks_from_base(), walks);

    // Another process moves the folder away and puts a link to a folder outside in its place.
    run_elsewhere({"mv", folder.string(), (root() / "Disk" / "Deep" / "Moved").string()});
    EXPECT_EQ(open_for(u"\\Disk\\Deep\\Busy\\a.dat", GENERIC_WRITE, CREATE_NEW), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    fs::create_directories(outside() / "elsewhere");
    fs::create_directory_symlink(outside() / "elsewhere", folder);
    EXPECT_EQ(open_for(u"\\Disk\\Deep\\Busy\\a.dat", GENERIC_WRITE, CREATE_NEW), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(fs::exists(outside() / "elsewhere" / "a.dat"));
    // A folder in another case is found by the walk.
    HANDLE h = open_for(u"\\DISK\\DEEP\\MOVED\\b.dat", GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
    CloseHandle(h);
    EXPECT_TRUE(fs::exists(root() / "Disk" / "Deep" / "Moved" / "b.dat"));
}

TEST_F(HostileFilesTest, KeptPathsSeeWhatAnotherProcessChangedOnTheWay) {
    device_root();
    const fs::path disk = root() / "Disk";
    write_host(disk / "OlzaData" / "00" / "MAN" / "zdat.dat", "1");
    const char16_t* name = u"\\disk\\olzadata\\00\\man\\Zdat.dat";
    // A path is kept once its folders have settled: open until it is.
    const unsigned kept = files_detail::paths_kept();
    for (int i = 0; i < 1000 && files_detail::paths_kept() == kept; ++i) {
        ASSERT_EQ(read_device(name), "1");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(files_detail::paths_kept(), kept) << "the path was never kept";
    EXPECT_EQ(read_device(name), "1");

    const std::string man = (disk / "OlzaData" / "00" / "MAN").string();
    // The file renamed between two opens.
    run_elsewhere({"mv", man + "/zdat.dat", man + "/other.dat"});
    EXPECT_EQ(read_device(name), "missing " + std::to_string(ERROR_FILE_NOT_FOUND));
    // Back in another spelling, with other contents.
    write_host(disk / "OlzaData" / "00" / "MAN" / "ZDAT.dat", "2");
    EXPECT_EQ(read_device(name), "2");
    // A name earlier in byte order than the one found comes first.
    run_elsewhere({"cp", man + "/other.dat", man + "/ZDAT.DAT"});
    EXPECT_EQ(read_device(name), "1");
    // A folder on the way renamed, and another put in its place.
    const std::string data = (disk / "OlzaData").string();
    run_elsewhere({"mv", data + "/00", data + "/01"});
    EXPECT_EQ(read_device(name), "missing " + std::to_string(ERROR_PATH_NOT_FOUND));
    write_host(disk / "OlzaData" / "00" / "Man" / "zDat.dat", "3");
    EXPECT_EQ(read_device(name), "3");
    EXPECT_EQ(read_device(u"\\DISK\\OLZADATA\\01\\MAN\\ZDAT.DAT"), "1");
}

// Each change is made behind a kept path, by another process, once the path has been used from
// the cache: the very next open answers from the folders as they now are. Through the platform's
// own calls too: its rename of a folder on the way.
TEST_F(HostileFilesTest, AKeptPathGivesNoStaleAnswerAfterAChangeBehindIt) {
    device_root();
    const fs::path disk = root() / "Disk";
    const char16_t* name = u"\\disk\\olzadata\\00\\man\\Zdat.dat";
    const std::string data = (disk / "OlzaData").string();
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string now;
    } cases[] = {
        {"a folder renamed to the name as asked",
         [&] {
             run_elsewhere({"mv", data + "/00/X", data + "/00/man"});
         },
         "2"},
        {"a folder on the way renamed to the name as asked",
         [&] {
             run_elsewhere({"mv", data + "/Y", disk.string() + "/olzadata"});
         },
         "3"},
        {"the folder renamed and another renamed into its place",
         [&] {
             run_elsewhere({"mv", data + "/00/MAN", data + "/00/OLD"});
             run_elsewhere({"mv", data + "/00/X", data + "/00/MAN"});
         },
         "2"},
        {"the file renamed away",
         [&] {
             run_elsewhere({"mv", data + "/00/MAN/zdat.dat", data + "/00/MAN/gone"});
         },
         "missing " + std::to_string(ERROR_FILE_NOT_FOUND)},
        {"a folder on the way renamed by the platform",
         [&] { ASSERT_TRUE(MoveFile(u"\\Disk\\OlzaData\\00", u"\\Disk\\OlzaData\\01")); },
         "missing " + std::to_string(ERROR_PATH_NOT_FOUND)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove_all(disk, ec);
        write_host(disk / "OlzaData" / "00" / "MAN" / "zdat.dat", "1");
        write_host(disk / "OlzaData" / "00" / "X" / "zdat.dat", "2");
        write_host(disk / "OlzaData" / "Y" / "00" / "MAN" / "zdat.dat", "3");
        const unsigned kept = files_detail::paths_kept();
        for (int i = 0; i < 1000 && files_detail::paths_kept() == kept; ++i) {
            ASSERT_EQ(read_device(name), "1");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_GT(files_detail::paths_kept(), kept) << "the path was never kept";
        ASSERT_EQ(read_device(name), "1"); // from the kept path
        c.change();
        EXPECT_EQ(read_device(name), c.now);
    }
}

} // namespace
} // namespace olza
