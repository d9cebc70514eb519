// The background drawing files against bytes written out by hand from their layout: records,
// extents, vertex offsets; counting, deleting, arcs and curves turned into polylines, and a
// failed write that leaves nothing behind.

#include "map_store_fixture.h"

#include "libs/geopane/store/background.h"

#include "platform/files/file_ops.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace geopane::testing {
namespace {

class BackgroundTest : public MapStoreTest {
protected:
    // Reads the whole file in binary, so no byte is translated. A missing file also gives an empty
    // string, which is why the tests that care about existence ask the file system instead.
    std::string host(const char* name) {
        std::ifstream in(root() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Copies the bytes in memory order, which is the file's order on a little-endian machine.
    static std::string le32(int32_t v) {
        std::string s(4, '\0');
        std::memcpy(s.data(), &v, 4);
        return s;
    }
    static std::string le64(double v) {
        std::string s(8, '\0');
        std::memcpy(s.data(), &v, 8);
        return s;
    }
    static BackgroundAttr attr(uint8_t fill) {
        BackgroundAttr a;
        std::memset(a.bytes, fill, sizeof a.bytes);
        return a;
    }
};

TEST_F(BackgroundTest, APointIsOneRecordWithItsWidenedExtent) {
    ASSERT_EQ(MapdbHai_Pnt(attr(0xAB), 100.5, 200.5), 0);
    std::string dat = host("HAI.DAT");
    ASSERT_EQ(dat.size(), 100u);
    EXPECT_EQ(dat[0], '\0');
    EXPECT_EQ(dat.substr(4, 24), std::string(24, '\xAB'));
    // Bytes 76 to 99 hold the vertex count 1, the vertex offset 0, then max x, max y, min x, min y
    // as integers: 101, 201, 99, 199. The length 24 is passed because the literal contains zero
    // bytes.
    EXPECT_EQ(dat.substr(76, 24),
              std::string("\x01\x00\x00\x00\x00\x00\x00\x00"
                          "\x65\x00\x00\x00\xC9\x00\x00\x00\x63\x00\x00\x00\xC7\x00\x00\x00",
                          24));
    EXPECT_EQ(host("HAI.XY"), le64(100.5) + le64(200.5));

    ASSERT_EQ(MapdbHai_Pnt(attr(0), -0.5, -0.5), 0);
    // The second record starts at byte 100, so its extent is at 184. One is added or taken before
    // the fraction is cut toward zero: 0.5 gives 0 and -1.5 gives -1. Cutting first would give a
    // maximum of 1.
    EXPECT_EQ(host("HAI.DAT").substr(184, 16), le32(0) + le32(0) + le32(-1) + le32(-1));
    Extent e;
    ASSERT_EQ(background()->extent(e), 0);
    // The overall extent keeps the exact coordinates, not the widened integers of the records.
    EXPECT_EQ(e.max_x, 100.5);
    EXPECT_EQ(e.min_y, -0.5);
}

TEST_F(BackgroundTest, ACircleKeepsItsCentreAndRadius) {
    ASSERT_EQ(MapdbHai_Cir(attr(1), 0, 0, 10), 0);
    std::string dat = host("HAI.DAT");
    EXPECT_EQ(dat[0], '\x03');
    // Two vertices are stored, but the extent encloses the whole circle: 0 plus and minus 10,
    // widened by one to 11 and -11.
    EXPECT_EQ(dat.substr(76, 24), le32(2) + le32(0) + le32(11) + le32(11) + le32(-11) + le32(-11));
    EXPECT_EQ(host("HAI.XY"), le64(0) + le64(0) + le64(10) + le64(0));
}

TEST_F(BackgroundTest, PolylinesFollowOneAnotherInTheVertexFile) {
    for (int n : {3, 4, 5}) {
        std::vector<double> x(static_cast<size_t>(n), 1.0), y(static_cast<size_t>(n), 2.0);
        ASSERT_EQ(MapdbHai_Ply(attr(2), n, x.data(), y.data()), 0);
    }
    std::string dat = host("HAI.DAT");
    ASSERT_EQ(dat.size(), 300u);
    // A vertex takes 16 bytes, so the offsets are 0, then 3 * 16 = 48, then 48 + 4 * 16 = 112, and
    // the file ends at 112 + 5 * 16 = 192.
    EXPECT_EQ(dat.substr(76, 8), le32(3) + le32(0));
    EXPECT_EQ(dat.substr(176, 8), le32(4) + le32(48));
    EXPECT_EQ(dat.substr(276, 8), le32(5) + le32(112));
    EXPECT_EQ(host("HAI.XY").size(), 192u);
    EXPECT_EQ(MapdbHai_Ply(attr(2), 0, nullptr, nullptr), -1);

    BackgroundRecord r{};
    std::vector<Vertex> v;
    ASSERT_EQ(background()->read_record(2, r), 0);
    ASSERT_EQ(background()->read_vertices(r, v), 0);
    EXPECT_EQ(v.size(), 5u);
    // Records count from 0, so index 3 is one past the last. The raised count then asks for 1600
    // bytes from offset 112 of a 192-byte file, which is refused as well.
    EXPECT_EQ(background()->read_record(3, r), -2);
    r.count = 100;
    EXPECT_EQ(background()->read_vertices(r, v), -3);
}

TEST_F(BackgroundTest, CountsTextsArcsCurvesAndDeleting) {
    EXPECT_EQ(MapdbHai_Cnt(), 0);
    BackgroundTextAttr text;
    std::memset(text.bytes, 7, sizeof text.bytes);
    ASSERT_EQ(MapdbHai_Str(text, 1, 2, 3, 4), 0);
    std::string dat = host("HAI.DAT");
    EXPECT_EQ(dat[0], '\x01');
    // A text's attributes fill all 72 bytes between the kind and the count, where a point uses the
    // first 24.
    EXPECT_EQ(dat.substr(4, 72), std::string(72, '\x07'));
    EXPECT_EQ(dat.substr(76, 4), le32(2));
    ASSERT_EQ(MapdbHai_Lin(attr(3), 0, 0, 5, 5), 0);
    EXPECT_EQ(MapdbHai_Cnt(), 2);

    EXPECT_EQ(MapdbHai_Arc(attr(4), 0, 0, 1, 1, 2, 2), -1); // on one line
    ASSERT_EQ(MapdbHai_Arc(attr(4), 0, 0, 1, 1, 2, 0), 0);
    // A straight start into radius 100 with A 50: the ends and seven vertices between.
    ASSERT_EQ(MapdbHai_Clo(attr(5), 0, 0, 0, 25, 0, 50, 100), 0);
    // Text, line, arc and curve make four; the refused arc added no record.
    EXPECT_EQ(MapdbHai_Cnt(), 4);
    BackgroundRecord r{};
    ASSERT_EQ(background()->read_record(3, r), 0);
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.count, 9);

    ASSERT_EQ(MapdbHai_Ini(), 0);
    EXPECT_EQ(MapdbHai_Cnt(), 0);
    // Emptying leaves the file in place with no bytes, unlike the close further down, which
    // removes it.
    EXPECT_EQ(host("HAI.DAT").size(), 0u);
    Extent e;
    EXPECT_EQ(background()->extent(e), -1);

    // The files live while the store is open.
    while (Mapdb_Cls() == 0) {
    }
    EXPECT_FALSE(std::filesystem::exists(root() / "HAI.DAT"));
    EXPECT_FALSE(std::filesystem::exists(root() / "HAI.XY"));
    EXPECT_EQ(MapdbHai_Pnt(attr(0), 0, 0), -2);
    ASSERT_EQ(Mapdb_Opn(1), 0);
    EXPECT_TRUE(std::filesystem::exists(root() / "HAI.XY"));
}

TEST_F(BackgroundTest, AFailedWriteAnswersMinusOneAndLeavesNoHalfItem) {
    ASSERT_EQ(MapdbHai_Pnt(attr(1), 1, 1), 0);
    // The record reaches its file, its vertices do not.
    olza::file_ops::inject({olza::FileOp::write, 2, ENOSPC, 3});
    double x[] = {5, 6}, y[] = {7, 8};
    EXPECT_EQ(MapdbHai_Ply(attr(2), 2, x, y), -1);
    olza::file_ops::reset();
    // Both files are back to the single point's 100 and 16 bytes, so the record already written
    // was taken out again.
    EXPECT_EQ(host("HAI.DAT").size(), 100u);
    EXPECT_EQ(host("HAI.XY").size(), 16u);
    Extent e;
    ASSERT_EQ(background()->extent(e), 0);
    // The failed polyline reached x 6, yet the running extent still ends at the point's 1.
    EXPECT_EQ(e.max_x, 1);
    ASSERT_EQ(MapdbHai_Ply(attr(2), 2, x, y), 0);
    // The retried polyline's vertices start at 16, straight after the point's, so the failure left
    // no gap in the offsets.
    EXPECT_EQ(host("HAI.DAT").substr(176, 8), le32(2) + le32(16));
}

} // namespace
} // namespace geopane::testing
