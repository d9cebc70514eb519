// The route file read line by line from the device and its blocks merged; files written here
// byte for byte (Shift-JIS, CR LF).

#include "programs/profobs/route_file.h"
#include "programs/profobs/tests/store_fixture.h"

namespace olza::profobs {
namespace {

using namespace records;

class RouteFileTest : public ProfStoreTest {
protected:
    // Writes the file on the device and reads it through: the merged names and distances.
    std::vector<std::pair<std::u16string, double>> Read(std::string_view bytes) {
        write_host(root() / "route.sim", bytes);
        ProfRouteFile file;
        EXPECT_TRUE(file.Open(u"\\route.sim"));
        ProfRouteReader reader;
        std::string line;
        while (file.NextLine(&line))
            reader.Line(line);
        EXPECT_EQ(file.Percent(), 100);
        std::vector<std::pair<std::u16string, double>> out;
        for (const ProfDefStation& d : reader.Merged())
            out.emplace_back(ProfText(d.name), d.added);
        return out;
    }
};

constexpr double kNone = kProfNoValue;
using Rows = std::vector<std::pair<std::u16string, double>>;

// Main points BP, IP1 (its distance by F03, then a second B01 before any B03), EP without a
// distance; intermediate points BP, No.1, IP1, No.2 and EP.
constexpr std::string_view kMain = "G00,01,\x8b\x4e\x93\x5f\r\n"
                                   "F00,03,,2,\r\n"
                                   "B01,,BP,\r\nB03,0.000,\r\n"
                                   "B01,,IP1,\r\nF03,150.0\r\n"
                                   "B01,,EP,\r\n"
                                   "F99,\r\n";

TEST_F(RouteFileTest, MainAndIntermediatePointsMerged) {
    const std::string inter =
        "F00,03,,3,\r\nB01,,BP\r\nB03,0.0\r\nB01,,No.1\r\nB03,20.0\r\nB01,,IP1\r\nB03,35.0\r\n"
        "B01,,No.2\r\nB03,40.0\r\n";
    EXPECT_EQ(Read(std::string(kMain) + inter + "B01,,EP\r\nB03,55.5\r\nF99\r\n"),
              (Rows{{u"BP", 0.0}, {u"No.1", 20.0}, {u"IP1", 150.0}, {u"No.2", 40.0}, {u"EP", 55.5}}));
    // Without the intermediate EP, No.2 follows all main points.
    EXPECT_EQ(Read(std::string(kMain) + inter + "F99\r\n"),
              (Rows{{u"BP", 0.0}, {u"No.1", 20.0}, {u"IP1", 150.0}, {u"EP", kNone}, {u"No.2", 40.0}}));
}

TEST_F(RouteFileTest, NamesThatRecurMatchOnlyAfterTheLastMatch) {
    auto block = [](int type, std::initializer_list<std::pair<const char*, const char*>> points) {
        std::string b = "F00,03,," + std::to_string(type) + ",\r\n";
        // A point without a distance is one a B01 line starts and the next one adds.
        for (auto [name, added] : points)
            b += std::string("B01,,") + name + "\r\n" + (added ? std::string("B03,") + added + "\r\n" : "");
        return b + "F99\r\n";
    };
    struct Case {
        const char* what;
        std::string file;
        Rows merged;
    } cases[] = {
        {"a name before the last match is not matched again",
         block(2, {{"A", nullptr}, {"B", nullptr}, {"A", nullptr}}) +
             block(3, {{"A", "1"}, {"B", "2"}, {"C", "3"}}),
         {{u"A", 1.0}, {u"B", 2.0}, {u"A", kNone}, {u"C", 3.0}}},
        {"a name twice among the intermediate points: the first after the last match",
         block(2, {{"A", nullptr}, {"B", nullptr}, {"A", nullptr}}) +
             block(3, {{"A", "1"}, {"B", "2"}, {"A", "3"}, {"C", "4"}}),
         {{u"A", 1.0}, {u"B", 2.0}, {u"A", 3.0}, {u"C", 4.0}}},
        {"main points without a match keep their place",
         block(2, {{"X", "9"}, {"B", nullptr}, {"Y", nullptr}}) +
             block(3, {{"A", "1"}, {"B", "2"}, {"C", "3"}}),
         {{u"X", 9.0}, {u"A", 1.0}, {u"B", 2.0}, {u"Y", kNone}, {u"C", 3.0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.file), c.merged) << c.what;
}

TEST_F(RouteFileTest, BlocksOfOtherTypesAndUnfinishedPointsDrop) {
    EXPECT_EQ(Read("F00,03,,1,\r\nB01,,A\r\nB03,1\r\nF99\r\nF00,03,,4,\r\nB01,,B\r\nB03,2\r\nF99\r\n"),
              Rows{});
    // An F00 without F99 before it drops the pending point; lines outside a block are ignored.
    EXPECT_EQ(Read("F00,03,,3,\r\nB01,,C\r\nF00,03,,3,\r\nB01,,D\r\nB03,4\r\nF99\r\nB01,,E\r\nB03,5\r\n"),
              (Rows{{u"D", 4.0}}));
    // A B03 adds the point even without a name (OK on screen 135 refuses it later).
    EXPECT_EQ(Read("F00,03,,3,\r\nB03,7.5\r\nF99\r\n"), (Rows{{u"", 7.5}}));
}

TEST_F(RouteFileTest, ShiftJisNamesAndTheLastLineWithoutLineFeed) {
    // 起点 in Shift-JIS, names cut to 12 characters; the final F99 has no line feed.
    EXPECT_EQ(Read("F00,03,,3,\r\nB01,,\x8b\x4e\x93\x5f\r\nB03,0\r\nB01,,ABCDEFGHIJKLMNO\r\nF99"),
              (Rows{{u"起点", 0.0}, {u"ABCDEFGHIJKL", kNone}}));
    EXPECT_EQ(Read(""), Rows{});
}

TEST_F(RouteFileTest, LinesOfAnyLength) {
    // A line of 4096 bytes is read; one of 5000 is skipped whole, the line after it read.
    const std::string fits = "B01,,LONG," + std::string(4096 - 10, ' ');
    const std::string over = "B01,,OVER," + std::string(5000, 'x');
    EXPECT_EQ(Read("F00,03,,3,\r\n" + fits + "\nB03,1\r\n" + over + "\r\nB03,2\r\nF99\r\n"),
              (Rows{{u"LONG", 1.0}, {u"", 2.0}}));
    // An overlong last line without a line feed ends the file.
    EXPECT_EQ(Read("F00,03,,3,\r\nB01,,A\r\nB03,1\r\nF99\r\n" + over), (Rows{{u"A", 1.0}}));

    ProfRouteFile missing;
    EXPECT_FALSE(missing.Open(u"\\none.sim"));
}

TEST_F(RouteFileTest, WhatTheScreenShowsForEachPoint) {
    ProfRouteReader r;
    r.Line("F00,03,,2,");
    EXPECT_EQ(r.Line("B01,,BP"), u"[BP]");
    EXPECT_EQ(r.Line("B01,,IP1"), u"主要点[IP1]");
    EXPECT_EQ(r.Line("B01,,"), u"主要点情報");
    EXPECT_EQ(r.Line("B03,1"), u"");
}

} // namespace
} // namespace olza::profobs
