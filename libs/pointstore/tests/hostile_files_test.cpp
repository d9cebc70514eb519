// Files changed behind the store's back: swapped for links out of the device, or damaged so
// that two points share one coordinate record.

#include "libs/pointstore/point_list_hold.h"
#include "libs/pointstore/tests/store_test.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <optional>

namespace pointstore_test {
namespace {

namespace fs = std::filesystem;

using HostileStoreTest = StoreTest;

// A write refused as damage: -1, ERROR_INVALID_DATA and one box.
template <typename Write>
void expect_refused_as_damage(Write write) {
    shown_boxes().clear();
    SetLastError(0);
    EXPECT_EQ(write(), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_EQ(shown_boxes().size(), 1u);
}

// The secondary files of the coordinate list, each with a write and a read of one point.
struct CoordinateFile {
    const char* path;
    int index_offset; // of the point's index into it in a ZDAT.DAT record
    int (*put)(int record);
    int (*get)(int record);
};
const CoordinateFile kCoordinateFiles[] = {
    {"\\MAN\\ZXYZ.DAT", 44, [](int r) { return JZaPutXY(r, 5.0, 6.0); },
     [](int r) {
         double x = 0, y = 0;
         return JZaGetXY(r, &x, &y);
     }},
    {"\\MAN\\ZAVD.DAT", 48, [](int r) { return JZaPutAVD(r, 5.0, 6.0, 7.0); },
     [](int r) {
         double a = 0, b = 0, c = 0;
         return JZaGetAVD(r, &a, &b, &c);
     }},
};

TEST_F(HostileStoreTest, FilesSwappedForLinksOutOfTheDeviceAreNotRead) {
    ASSERT_EQ(JZaAppendNoName(5, u"A"), 0);
    WCHAR name[32] = {};
    ASSERT_EQ(JZaGetName(0, name), 0);
    fs::path zdat = host(site_file(u"\\MAN\\ZDAT.DAT"));
    std::string saved = read_host(zdat);
    // The same bytes outside, but with another name in record 0.
    std::string outside_bytes = saved;
    const char16_t other[] = u"OUTSIDE";
    std::memcpy(outside_bytes.data() + 8, other, sizeof other - 2);
    write_host(outside() / "ZDAT.DAT", outside_bytes);
    fs::remove(zdat);
    fs::create_symlink(outside() / "ZDAT.DAT", zdat);
    std::memset(name, 0, sizeof name);
    JZaGetName(0, name);
    EXPECT_NE(std::u16string(name).substr(0, 7), u"OUTSIDE");
    // The folder swapped instead of the file.
    fs::remove(zdat);
    write_host(zdat, saved);
    fs::path folder = zdat.parent_path();
    fs::rename(folder, outside() / "MAN-real");
    fs::create_directories(outside() / "MAN");
    write_host(outside() / "MAN" / zdat.filename(), outside_bytes);
    fs::create_symlink(outside() / "MAN", folder);
    std::memset(name, 0, sizeof name);
    JZaGetName(0, name);
    EXPECT_NE(std::u16string(name).substr(0, 7), u"OUTSIDE");
}

TEST_F(HostileStoreTest, PipesInPlaceOfTheFilesNeverBlock) {
    ASSERT_EQ(JZaAppendNoName(5, u"A"), 0);
    ASSERT_EQ(JDbPart0add(0, 1, u"W", 31, u"T", 1), 0);
    struct Case {
        const char16_t* file;
        int (*call)();
    };
    const Case cases[] = {
        {u"\\MAN\\ZDAT.DAT",
         [] {
             WCHAR name[32] = {};
             return JZaGetName(0, name);
         }},
        {u"\\MAN\\ZDAT.DAT", [] { return JZaInit(); }},
        {u"\\INP\\001.IDX",
         [] {
             JDbNodeLoc h{};
             return JDbNode0serch(0, &h, 2, 1, u"");
         }},
        {u"\\INP\\001.IDX", [] { return JDbNode0cnt(1, 0, 2); }},
    };
    for (const Case& c : cases) {
        fs::path path = host(site_file(c.file));
        SCOPED_TRACE(path.filename().string());
        fs::remove(path);
        ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
        auto done = std::async(std::launch::async, c.call);
        if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            int unblock = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
            done.wait();
            if (unblock >= 0)
                ::close(unblock);
            ADD_FAILURE() << "the call blocked on the pipe";
        }
        EXPECT_EQ(done.get(), -1);
        fs::remove(path);
    }
}

TEST_F(HostileStoreTest, PointsSharingACoordinateRecordAreNotWrittenThrough) {
    ASSERT_EQ(JZaAppendNoName(1, u"A"), 0);
    ASSERT_EQ(JZaAppendNoName(2, u"B"), 1);
    ASSERT_EQ(JZaPutXY(0, 10.0, 20.0), 0);
    ASSERT_EQ(JZaPutXY(1, 30.0, 40.0), 0);
    // Damage: record 1 names record 0's coordinates.
    std::u16string zdat = site_file(u"\\MAN\\ZDAT.DAT");
    std::string bytes = file(zdat);
    std::memcpy(bytes.data() + 52 + 44, bytes.data() + 44, 4);
    put_file(zdat, bytes);
    ASSERT_EQ(JZaInit(), 0);
    expect_refused_as_damage([] { return JZaPutXY(1, 50.0, 60.0); });
    EXPECT_EQ(JZaPutAVD(1, 1.0, 2.0, 3.0), 0); // its angle record is its own
    double x = 0, y = 0;
    ASSERT_EQ(JZaGetXY(0, &x, &y), 0);
    EXPECT_EQ(x, 10.0);
    EXPECT_EQ(y, 20.0);
}

TEST_F(HostileStoreTest, AnAppendDoesNotTakeARecordAnotherPointNames) {
    // A cut secondary file: point B names a record past its end, the very one the next append
    // would take for point C.
    // Cut at B's record, or inside it: C's append past the torn record would make it whole.
    for (size_t cut : {size_t{24}, size_t{27}})
        for (const CoordinateFile& c : kCoordinateFiles) {
            SCOPED_TRACE(c.path);
            SCOPED_TRACE(cut);
            ASSERT_EQ(JZaReset(), 0);
            ASSERT_EQ(JZaAppendNoName(1, u"A"), 0);
            ASSERT_EQ(JZaAppendNoName(2, u"B"), 1);
            ASSERT_EQ(JZaAppendNoName(3, u"C"), 2);
            ASSERT_EQ(c.put(0), 0);
            ASSERT_EQ(c.put(1), 0);
            std::u16string path = site_file(olza::from_utf8(c.path));
            put_file(path, file(path).substr(0, cut));
            ASSERT_EQ(JZaInit(), 0);
            ASSERT_EQ(c.get(1), -1);
            expect_refused_as_damage([&] { return c.put(2); });
            EXPECT_EQ(c.get(1), -1) << "B reads C's values";
            EXPECT_EQ(file(path).size(), cut);
            EXPECT_EQ(c.put(0), 0); // A's own record is still written in place
        }
}

TEST_F(HostileStoreTest, AnAppendDoesNotMakeWholeATornRecordAnotherPointNames) {
    // A cut inside record 0, which A names; an append by B lands at record 1 and so pads
    // record 0 whole: A would read ten of its bytes and zeros as values. B's own index is the
    // very record it appends (the fuzzer's case), none, or stale far past the end; with the
    // files opened per call, and held open as a batch holds them.
    for (bool held : {false, true})
        for (const CoordinateFile& f : kCoordinateFiles)
            for (int32_t b_index : {1, -1, 500}) {
                SCOPED_TRACE(held ? "held" : "not held");
                SCOPED_TRACE(f.path);
                SCOPED_TRACE(b_index);
                ASSERT_EQ(JZaReset(), 0);
                ASSERT_EQ(JZaAppendNoName(1, u"A"), 0);
                ASSERT_EQ(JZaAppendNoName(2, u"B"), 1);
                ASSERT_EQ(f.put(0), 0);
                ASSERT_EQ(f.put(1), 0);
                std::u16string zdat = site_file(u"\\MAN\\ZDAT.DAT");
                std::string points = file(zdat);
                std::memcpy(points.data() + 52 + f.index_offset, &b_index, 4);
                put_file(zdat, points);
                std::u16string path = site_file(olza::from_utf8(f.path));
                put_file(path, file(path).substr(0, 10));
                ASSERT_EQ(JZaInit(), 0);
                std::optional<olza::pointstore::PointListHold> hold;
                if (held)
                    hold.emplace();
                ASSERT_EQ(f.get(0), -1);
                expect_refused_as_damage([&] { return f.put(1); });
                EXPECT_EQ(f.get(0), -1) << "A reads values it was never given";
                EXPECT_EQ(file(path).size(), 10u);
            }
}

TEST_F(HostileStoreTest, AStaleIndexPastTheEndNeitherPadsTheFileNorTakesAnotherPointsRecord) {
    // A's coordinates were removed but it keeps index 7935; B names record 0, which the cut
    // ZXYZ.DAT does not hold. Writing A must not pad the file up to 7935 (B would read zeros
    // as its coordinates), nor take record 0 by appending.
    ASSERT_EQ(JZaAppendNoName(1, u"A"), 0);
    ASSERT_EQ(JZaAppendNoName(2, u"B"), 1);
    ASSERT_EQ(JZaAppendNoName(3, u"C"), 2);
    std::u16string zdat = site_file(u"\\MAN\\ZDAT.DAT");
    std::string bytes = file(zdat);
    auto set = [&](int record, int32_t flags, int32_t xyz) {
        std::memcpy(bytes.data() + 52 * record, &flags, 4);
        std::memcpy(bytes.data() + 52 * record + 44, &xyz, 4);
    };
    set(0, 1, 7935);
    set(1, 1 | 2, 0);
    set(2, 1, 7000);
    put_file(zdat, bytes);
    std::u16string zxyz = site_file(u"\\MAN\\ZXYZ.DAT");
    put_file(zxyz, "");
    ASSERT_EQ(JZaInit(), 0);
    double x = 0, y = 0;
    ASSERT_EQ(JZaGetXY(1, &x, &y), -1);
    expect_refused_as_damage([] { return JZaPutXY(0, 5.0, 6.0); });
    EXPECT_EQ(file(zxyz).size(), 0u);
    EXPECT_EQ(JZaGetXY(1, &x, &y), -1) << "B reads coordinates it was never given";
    // Once B's record exists, C's stale index appends after it instead of padding.
    put_file(zxyz, std::string(24, '\0'));
    ASSERT_EQ(JZaInit(), 0);
    ASSERT_EQ(JZaPutXY(2, 7.0, 8.0), 0);
    EXPECT_EQ(file(zxyz).size(), 48u);
    ASSERT_EQ(JZaGetXY(2, &x, &y), 0);
    EXPECT_EQ(x, 7.0);
    EXPECT_EQ(y, 8.0);
}

} // namespace
} // namespace pointstore_test
