// The coordinate list's files kept in memory between calls: a copy is used only while it is
// what the file holds, so writes through another handle or process, a file put in the place of
// another and a cut file are seen by the very next read. And runs of data blocks read at once.

#include "libs/pointstore/data_run.h"
#include "libs/pointstore/file_image.h"
#include "libs/pointstore/point_list_hold.h"
#include "libs/pointstore/tests/store_test.h"
#include "platform/files/file_api.h"
#include "platform/files/file_system.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace pointstore_test {
namespace {

using olza::pointstore::file_images_read;
namespace fs = std::filesystem;

constexpr size_t kPointRecord = 52;
constexpr size_t kNameOffset = 8;

class KeptCopyTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_EQ(JZaAppendNoName(1, u"A"), 0);
        ASSERT_EQ(JZaAppendNoName(2, u"B"), 1);
        ASSERT_EQ(JZaPutXY(0, 10.0, 20.0), 0);
        ASSERT_EQ(JZaPutZ(0, 30.0), 0);
        ASSERT_EQ(JZaPutXY(1, 40.0, 50.0), 0);
    }

    void TearDown() override {
        olza::pointstore::real_settling_clock();
        StoreTest::TearDown();
    }

    // Reads until the files a read looks at (`files` of them) have all been copied and the next
    // read is answered from the copies alone. A file is copied only once about 100 ms have passed
    // since its last change, so that a later write always gets a later stamp: once a file written
    // now is stamped later than the store's files, the settling time is passed on the copies'
    // clock, which stands still from then on (until the next call).
    bool until_copied(const std::function<void()>& read, unsigned files) const {
        if (!until_later_stamps())
            return false;
        olza::pointstore::pass_settling_time();
        const unsigned start = file_images_read();
        read();
        const unsigned copied = file_images_read();
        if (copied - start < files)
            return false;
        read();
        return file_images_read() == copied;
    }

    // Stamps come from the file system's clock, which may move only every few milliseconds:
    // waits (at most 10 s of real time, which only a broken run reaches) until a file written now
    // is stamped later than the store's files were last changed.
    bool until_later_stamps() const {
        const uint64_t latest = std::max(last_change(zdat), last_change(zxyz));
        const std::u16string probe = u"\\stamp-probe";
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            put_file(probe, "x");
            const bool later = last_change(probe) > latest;
            if (later || std::chrono::steady_clock::now() >= give_up) {
                fs::remove(host(probe));
                return later;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The later of a file's last-write and creation times, in 100 ns units.
    static uint64_t last_change(const std::u16string& device_path) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        EXPECT_TRUE(GetFileAttributesEx(device_path.c_str(), GetFileExInfoStandard, &data));
        const auto ticks = [](const FILETIME& t) {
            return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
        };
        return std::max(ticks(data.ftLastWriteTime), ticks(data.ftCreationTime));
    }

    // The name's file and the coordinates' file.
    static void read_both() {
        WCHAR name[20] = {};
        double x = 0, y = 0, z = 0;
        JZaGetName(0, name);
        JZaGetXY(0, &x, &y);
        JZaGetZ(0, &z);
    }

    // Writes bytes at offset of a store file through a handle of its own, as another program.
    static void write_through_own_handle(std::u16string_view device_path, uint64_t offset,
                                         const std::string& bytes) {
        std::u16string path(device_path);
        HANDLE h = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        ASSERT_NE(SetFilePointer(h, static_cast<LONG>(offset), nullptr, FILE_BEGIN),
                  INVALID_SET_FILE_POINTER);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        CloseHandle(h);
    }

    static std::optional<std::array<double, 3>> coordinates(int record) {
        std::array<double, 3> v{};
        if (JZaGetXY(record, &v[0], &v[1]) != 0 || JZaGetZ(record, &v[2]) != 0)
            return std::nullopt;
        return v;
    }

    static std::optional<std::array<double, 2>> xy(int record) {
        std::array<double, 2> v{};
        if (JZaGetXY(record, &v[0], &v[1]) != 0)
            return std::nullopt;
        return v;
    }

    static std::u16string name_of(int record) {
        WCHAR name[20] = {};
        if (JZaGetName(record, name) != 0)
            return u"(refused)";
        return std::u16string(name);
    }

    const std::u16string zdat = site_file(u"\\MAN\\ZDAT.DAT");
    const std::u16string zxyz = site_file(u"\\MAN\\ZXYZ.DAT");
};

// With and without a PointListHold (whose kept handles the copies then come through).
TEST_F(KeptCopyTest, WritesThroughAnotherHandleAreReadAtOnce) {
    for (bool hold : {false, true}) {
        SCOPED_TRACE(hold ? "held" : "not held");
        std::optional<olza::pointstore::PointListHold> held;
        if (hold)
            held.emplace();
        write_through_own_handle(zxyz, 0, f64(10.0) + f64(20.0) + f64(30.0));
        ASSERT_EQ(JZaPutZ(0, 30.0), 0); // the files changed just now
        ASSERT_TRUE(until_copied(read_both, 2));
        EXPECT_EQ(coordinates(0), (std::array<double, 3>{10.0, 20.0, 30.0}));
        write_through_own_handle(zxyz, 0, f64(11.0) + f64(21.0) + f64(31.0));
        EXPECT_EQ(coordinates(0), (std::array<double, 3>{11.0, 21.0, 31.0}));
        write_through_own_handle(zdat, kNameOffset, wide(u"RENAMED         ", 16));
        EXPECT_EQ(name_of(0), u"RENAMED         ");
        ASSERT_EQ(JZaPutNoName(0, 1, u"A"), 0);
    }
}

TEST_F(KeptCopyTest, WritesOfAnotherProcessAreReadAtOnce) {
    ASSERT_TRUE(until_copied(read_both, 2));
    ASSERT_EQ(name_of(1), u"B               ");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The same store in another process: its own calls, its own copies.
        bool ok = JZaPutZ(0, 7.5) == 0 && JZaPutNoName(1, 2, u"FROM CHILD") == 0;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(coordinates(0), (std::array<double, 3>{10.0, 20.0, 7.5}));
    EXPECT_EQ(name_of(1), u"FROM CHILD      ");
}

TEST_F(KeptCopyTest, AFilePutInThePlaceOfAnotherIsRead) {
    ASSERT_TRUE(until_copied(read_both, 2));
    std::string replaced = file(zxyz);
    replaced.replace(0, 24, f64(1.0) + f64(2.0) + f64(3.0));
    put_file(site_file(u"\\MAN\\NEW.DAT"), replaced);
    fs::rename(host(site_file(u"\\MAN\\NEW.DAT")), host(zxyz));
    EXPECT_EQ(coordinates(0), (std::array<double, 3>{1.0, 2.0, 3.0}));
    // And removed: nothing is answered from the copy.
    fs::remove(host(zxyz));
    EXPECT_EQ(coordinates(0), std::nullopt);
}

TEST_F(KeptCopyTest, ACutFileIsStillRefused) {
    ASSERT_TRUE(until_copied(read_both, 2));
    ASSERT_EQ(xy(1), (std::array<double, 2>{40.0, 50.0}));
    // Record 1's coordinates torn in two, and the last points' records of ZDAT cut off.
    fs::resize_file(host(zxyz), 24 + 12);
    EXPECT_EQ(xy(1), std::nullopt);
    EXPECT_EQ(coordinates(0), (std::array<double, 3>{10.0, 20.0, 30.0}));
    fs::resize_file(host(zdat), kPointRecord + 10);
    EXPECT_EQ(name_of(1), u"(refused)");
    EXPECT_EQ(name_of(0), u"A               ");
}

// The store's own writes drop the copies; the next copies (made at once here, however recently
// the files changed) hold what was written, a file grown by a record included.
TEST_F(KeptCopyTest, CopiesAfterTheStoresOwnWritesHoldWhatWasWritten) {
    struct Unsettled {
        Unsettled() { olza::pointstore::copy_unsettled_files(true); }
        ~Unsettled() { olza::pointstore::copy_unsettled_files(false); }
    } unsettled;
    ASSERT_EQ(coordinates(0), (std::array<double, 3>{10.0, 20.0, 30.0}));
    for (double z : {31.0, 32.5}) {
        ASSERT_EQ(JZaPutZ(0, z), 0);
        const unsigned before = file_images_read();
        EXPECT_EQ(coordinates(0), (std::array<double, 3>{10.0, 20.0, z}));
        EXPECT_GT(file_images_read(), before);
    }
    ASSERT_EQ(JZaAppendNoName(3, u"C"), 2);
    ASSERT_EQ(JZaPutXY(2, 60.0, 70.0), 0);
    const unsigned before = file_images_read();
    EXPECT_EQ(xy(2), (std::array<double, 2>{60.0, 70.0}));
    EXPECT_EQ(xy(1), (std::array<double, 2>{40.0, 50.0}));
    EXPECT_EQ(coordinates(0), (std::array<double, 3>{10.0, 20.0, 32.5}));
    EXPECT_EQ(name_of(2), u"C               ");
    EXPECT_GT(file_images_read(), before);
}

// Runs give what JDbData0get gives block after block, and stop where it would refuse.
TEST_F(KeptCopyTest, DataRunsReadAsSingleReadsDo) {
    ASSERT_EQ(JDbPart0add(0, 4, u"RUN", 31, u"T", 1), 0);
    JDbNodeLoc h{};
    ASSERT_EQ(JDbNode0serch(0, &h, 2, 4, u""), 0);
    int data = 0;
    for (char c : {'a', 'b', 'c'})
        ASSERT_EQ(JDbData0add(4, 0, 0, &data, 8, std::string(8, c).data()), 0);
    ASSERT_EQ(JDbData0add(4, 0, 0, &data, 5, "other"), 0);
    ASSERT_EQ(JDbData0add(4, 0, 0, &data, 8, std::string(8, 'e').data()), 0);

    int at = 0;
    ASSERT_EQ(JDbData0top(4, 0, 0, &at), 0);
    std::string buffer(8 * 10, '\0');
    EXPECT_EQ(olza::pointstore::read_data_run(4, 0, &at, 8, 2, buffer.data()), 2);
    EXPECT_EQ(buffer.substr(0, 16), std::string(8, 'a') + std::string(8, 'b'));
    // Stops before the block of another length, where a single read would refuse too.
    EXPECT_EQ(olza::pointstore::read_data_run(4, 0, &at, 8, 10, buffer.data()), 1);
    EXPECT_EQ(buffer.substr(0, 8), std::string(8, 'c'));
    int single = at;
    EXPECT_EQ(JDbData0get(4, 0, 0, &single, 8, buffer.data()), -1);
    EXPECT_EQ(olza::pointstore::read_data_run(4, 0, &at, 5, 10, buffer.data()), 1);
    EXPECT_EQ(olza::pointstore::read_data_run(4, 0, &at, 8, 10, buffer.data()), 1);
    EXPECT_EQ(at, -1);
    EXPECT_EQ(olza::pointstore::read_data_run(4, 0, &at, 8, 10, buffer.data()), 0);

    EXPECT_EQ(olza::pointstore::read_data_run(4, 0, nullptr, 8, 1, buffer.data()), -1);
    EXPECT_EQ(olza::pointstore::read_data_run(4, 9, &at, 8, 1, buffer.data()), -1);
    EXPECT_EQ(olza::pointstore::read_data_run(4, 0, &at, 8, -1, buffer.data()), -1);
}

} // namespace
} // namespace pointstore_test
