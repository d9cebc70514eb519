// The result-coordinate file: point lines against a row written out by hand, the lines refused,
// the file read line by line (a last line without a line feed, a line too long, a file that
// cannot be opened), and every station of a real list of reference stations.

#include "programs/refstation/result_file.h"

#include "programs/gnss-common/formats.h"

#include "outside/charmap/charmap.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace olza::refstation {
namespace {

using Row = std::array<uint8_t, 96>;

Row Bytes(const ResultRow& r) {
    Row out;
    std::memcpy(out.data(), &r, sizeof r);
    return out;
}

TEST(ResultLine, PointLineBecomesItsRow) {
    ResultRow r;
    ASSERT_TRUE(ParseResultLine(u"A01,12,BM-12,35.4012345,139.4512345,0,0,0,45.678,0,\r\n", &r));
    Row want{};
    want[0] = 12;
    const char* name = "BM-12";
    for (size_t i = 0; name[i]; ++i)
        want[4 + 2 * i] = static_cast<uint8_t>(name[i]);
    const uint8_t lat[] = {0x72, 0xC3, 0xEF, 0xA6, 0x5B, 0xB3, 0x41, 0x40};
    const uint8_t lon[] = {0x76, 0x8A, 0x55, 0x83, 0x70, 0x6E, 0x61, 0x40};
    const uint8_t height[] = {0x10, 0x58, 0x39, 0xB4, 0xC8, 0xD6, 0x46, 0x40};
    std::memcpy(&want[40], lat, 8);
    std::memcpy(&want[48], lon, 8);
    std::memcpy(&want[80], height, 8);
    EXPECT_EQ(Bytes(r), want);
}

TEST(ResultLine, LinesRefusedAndFieldsCut) {
    struct Case {
        const char16_t* line;
        bool accepted;
        int32_t number;
        const char16_t* name;
    };
    const Case cases[] = {
        {u"A01,12,BM-12,35.4012345,139.4512345,0,0,0,45.678,0", false, 0, u""},
        {u" A01,12,BM-12,35.4,139.4,0,0,0,45.678,0,", false, 0, u""},
        {u"a01,12,BM-12,35.4,139.4,0,0,0,45.678,0,", false, 0, u""},
        {u"A02,12,BM-12,35.4,139.4,0,0,0,45.678,0,", false, 0, u""},
        {u"A01,12,ABCDEFGHIJKLMNOPQRST,35.4,139.4,0,0,0,45.678,0,", true, 12, u"ABCDEFGHIJKLMNOP"},
        {u"A01,0759,三浦２,35.4,139.4,0,0,0,45.678,0,tail", true, 759, u"三浦２"},
        {u"A01,R015,x,abc,139.4,0,0,0,nan,0,", true, 0, u"x"},
        {u"A01,99999999999,x,1,2,3,4,5,6,7,", true, INT32_MAX, u"x"},
    };
    for (const Case& c : cases) {
        ResultRow r;
        EXPECT_EQ(ParseResultLine(c.line, &r), c.accepted) << std::string(c.line, c.line + 3);
        if (!c.accepted)
            continue;
        EXPECT_EQ(r.number, c.number);
        EXPECT_EQ(std::u16string(r.name), c.name);
        EXPECT_EQ(r.name[16], u'\0');
    }
    ResultRow r;
    ASSERT_TRUE(ParseResultLine(u"A01,R015,x,abc,139.4,0,0,0,nan,0,", &r));
    EXPECT_EQ(r.latitude, 0.0);
    EXPECT_EQ(r.height, 0.0);
}

class ResultFileTest : public testkit::DeviceTest {
protected:
    std::vector<ResultRow> Read(const std::string& bytes, bool* opened = nullptr) {
        write_host(root() / "r.txt", bytes);
        std::vector<ResultRow> rows;
        const bool ok = ReadResultFile(u"\\r.txt", &rows);
        if (opened)
            *opened = ok;
        return rows;
    }
};

std::string Point(int number) {
    return "A01," + std::to_string(number) + ",P,35.1,139.1,0,0,0,10.0,0,";
}

TEST_F(ResultFileTest, LastLineLongLinesAndMissingFiles) {
    // A last line without a line feed counts.
    std::vector<ResultRow> rows = Read("H00,x\r\n" + Point(1) + "\r\n" + Point(2));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].number, 2);
    // A line of 600 bytes is skipped, and the lines after it are read.
    rows = Read(Point(1) + "\n" + Point(2) + std::string(600 - Point(2).size() - 1, 'x') + "\n" + Point(3) +
                "\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].number, 1);
    EXPECT_EQ(rows[1].number, 3);
    // 512 bytes with the line feed is still a line; 513 is not.
    const std::string p = Point(4);
    rows = Read(p + std::string(511 - p.size(), 'x') + "\n" + Point(5) + std::string(512 - p.size(), 'x') +
                "\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].number, 4);
    // A long last line without a line feed is dropped too.
    rows = Read(Point(6) + "\n" + Point(7) + std::string(700, 'x'));
    ASSERT_EQ(rows.size(), 1u);
    // Nothing at all, and a file that is not there.
    bool opened = false;
    EXPECT_TRUE(Read("", &opened).empty());
    EXPECT_TRUE(opened);
    std::vector<ResultRow> none;
    EXPECT_FALSE(ReadResultFile(u"\\missing.txt", &none));
}

// A read that fails part way gives no rows at all, whichever line it cuts: a list of the points
// before it would pass for the whole file.
TEST_F(ResultFileTest, AReadFailingPartWayGivesNoRows) {
    std::string file;
    for (int n = 1; n <= 300; ++n)
        file += Point(n) + "\r\n";
    ASSERT_GT(file.size(), 2u * 4096);
    write_host(root() / "r.txt", file);
    struct Case {
        const char* what;
        olza::FileFault fault;
    } cases[] = {
        {"the first read", {olza::FileOp::read, 1, EIO, 0}},
        {"the second read, inside a line", {olza::FileOp::read, 2, EIO, 100}},
        {"the third read, nothing of it", {olza::FileOp::read, 3, EIO, 0}},
    };
    for (const Case& c : cases) {
        std::vector<ResultRow> rows{ResultRow{}};
        bool opened = false;
        olza::file_ops::inject(c.fault);
        EXPECT_FALSE(ReadResultFile(u"\\r.txt", &rows, &opened)) << c.what;
        olza::file_ops::reset();
        EXPECT_TRUE(opened) << c.what;
        EXPECT_TRUE(rows.empty()) << c.what;
    }
    std::vector<ResultRow> rows;
    ASSERT_TRUE(ReadResultFile(u"\\r.txt", &rows));
    EXPECT_EQ(rows.size(), 300u);
}

// The reference stations of a public list, written as a Shift-JIS result file the way a
// surveyor's file holds them: every station and its name comes back.
TEST_F(ResultFileTest, EveryStationOfARealListIsRead) {
    const std::filesystem::path source = "/usr/share/rtklib/geonet_F5.pos";
    std::ifstream in(source, std::ios::binary);
    if (!in)
        GTEST_SKIP() << source << " is absent (Debian package rtklib)";
    struct Station {
        int32_t number;
        std::string id, name;
    };
    std::vector<Station> stations;
    std::ostringstream file;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        double lat = 0, lon = 0, h = 0;
        std::string id, name;
        fields >> lat >> lon >> h >> id >> name;
        ASSERT_FALSE(name.empty()) << line;
        // Packed ddd.mmss with the seconds to five decimals.
        auto packed = [](double deg) {
            const long long total = std::llround(deg * 3600.0 * 1e5);
            const long long d = total / 360000000, m = total / 6000000 % 60, s = total % 6000000;
            char text[40];
            std::snprintf(text, sizeof text, "%lld.%02lld%07lld", d, m, s);
            return std::string(text);
        };
        file << "A01," << id << "," << name << "," << packed(lat) << "," << packed(lon) << ",0,0,0," << h
             << ",0,\r\n";
        stations.push_back({std::atoi(id.c_str()), id, name});
    }
    ASSERT_EQ(stations.size(), 1322u);
    const std::vector<ResultRow> rows = Read(file.str());
    ASSERT_EQ(rows.size(), stations.size());
    size_t miura = rows.size();
    for (size_t i = 0; i < rows.size(); ++i) {
        WCHAR wide[64] = {};
        CharmapCharToTChar(stations[i].name.c_str(), wide, 64);
        EXPECT_EQ(std::u16string(rows[i].name), std::u16string(wide).substr(0, 16)) << stations[i].id;
        EXPECT_EQ(rows[i].number, stations[i].number) << stations[i].id;
        if (stations[i].id == "0759")
            miura = i;
    }
    ASSERT_LT(miura, rows.size());
    EXPECT_EQ(std::u16string(rows[miura].name), u"三浦２");
    EXPECT_EQ(gnsscommon::FormatLatLon(rows[miura].latitude), u" 35-09-39.12396");
    EXPECT_NEAR(rows[miura].height, 68.4545, 1e-9);
}

} // namespace
} // namespace olza::refstation
