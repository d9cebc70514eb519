// olza-stakeroute run as a process on a fresh device root: the width-stake route it writes, block
// by block, against bytes written out by hand, its points in the coordinate list; and bad
// descriptions refused with the line named and nothing written.
#include "libs/pointstore/pointstore.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct WriterRun {
    int status = -1;
    std::string output;
};

WriterRun RunWriter(const olza::testkit::TempDevice& device, const std::string& description) {
    const auto file = device.outside() / "route.txt";
    std::ofstream(file) << description;
    const auto log = device.outside() / "stakeroute.log";
    const pid_t pid = olza::testkit::spawn_program({olza::testkit::bin_dir() + "/olza-stakeroute",
                                                    "--device-root", device.root().string(), file.string()},
                                                   log);
    WriterRun run;
    if (pid > 0)
        run.status = olza::testkit::wait_program_end(pid, std::chrono::seconds(60));
    run.output = olza::testkit::read_output(log);
    return run;
}

// The blocks of a node, in order.
std::vector<Bytes> Blocks(const JDbNodeLoc& node) {
    std::vector<Bytes> out;
    int at = -1;
    if (JDbData0top(node.part, node.node, node.slot, &at) != 0)
        return out;
    for (Bytes b(24); JDbData0get(node.part, node.node, node.slot, &at, 24, b.data()) == 0;)
        out.push_back(b);
    return out;
}

// A stake record as the width-stake program lays it out: kind, 4 bytes not read, the value as
// an IEEE double, the point number, the done flag, 3 bytes not read; all little-endian.
Bytes Stake(uint8_t kind, std::initializer_list<uint8_t> value, uint8_t point) {
    Bytes b(8 + value.size() + 8, 0);
    b[0] = kind;
    std::copy(value.begin(), value.end(), b.begin() + 8);
    b[8 + value.size()] = point;
    return b;
}

constexpr std::initializer_list<uint8_t> k0m = {0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::initializer_list<uint8_t> k5m = {0, 0, 0, 0, 0, 0, 0x14, 0x40};  // 5.0
constexpr std::initializer_list<uint8_t> k20m = {0, 0, 0, 0, 0, 0, 0x34, 0x40}; // 20.0

TEST(StakeRouteWriter, WritesTheRouteRecordsAndPoints) {
    olza::testkit::TempDevice device;
    const WriterRun run = RunWriter(device, "# 40 m north from (0, 0)\n"
                                            "alignment 1 NORTH 501\n"
                                            "main 0 0 0 straight\n"
                                            "main 40 0 40 end\n"
                                            "\n"
                                            "route 5 ROUTE 1 20 11 2 5   # two stations, 5 m each side\n");
    ASSERT_EQ(run.status, 0) << run.output;

    ASSERT_EQ(JDbInit(), 0);
    ASSERT_EQ(JZaInit(), 0);
    WCHAR name[15] = {}, title[21] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(5, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"ROUTE");
    EXPECT_EQ(program, 102);

    JDbNodeLoc root{};
    ASSERT_EQ(JDbNode0serch(1, &root, 2, 5, u""), 0);
    // The header: alignment 1, pitch 20, 16 bytes not read.
    const Bytes header = {1, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Blocks(root), std::vector<Bytes>{header});

    // Station 0 (a main point) and station 1 (a middle point at 20 m), each centre, left, right.
    const std::vector<std::vector<Bytes>> stations = {
        {Stake(0, k0m, 11), Stake(2, k5m, 12), Stake(3, k5m, 13)},
        {Stake(1, k20m, 14), Stake(2, k5m, 15), Stake(3, k5m, 16)},
    };
    std::vector<std::vector<Bytes>> stored;
    JDbNodeLoc node{};
    for (int rc = JDbNode0top(root.part, root.node, root.slot, &node); rc == 0; rc = JDbNode0next(&node))
        stored.push_back(Blocks(node));
    EXPECT_EQ(stored, stations);

    // The stakes in the coordinate list: left is west (-Y) of a route running north.
    struct Point {
        int no;
        double x, y;
    };
    for (const Point& p : {Point{11, 0, 0},
                           {12, 0, -5},
                           {13, 0, 5},
                           {14, 20, 0},
                           {15, 20, -5},
                           {16, 20, 5},
                           {501, 0, 0},
                           {502, 40, 0}}) {
        const int r = JZaSearchNo(p.no);
        ASSERT_GE(r, 0) << p.no;
        double x = 0, y = 0;
        ASSERT_EQ(JZaGetXY(r, &x, &y), 0);
        EXPECT_NEAR(x, p.x, 1e-9) << p.no;
        EXPECT_NEAR(y, p.y, 1e-9) << p.no;
    }
}

TEST(StakeRouteWriter, RefusesABadDescriptionNamingTheLine) {
    struct Case {
        const char* description;
        const char* message;
        const char* before = ""; // written first, on the same device
    };
    const char* north =
        "alignment 1 NORTH 501\nmain 0 0 0 straight\nmain 40 0 40 end\nroute 5 R 1 20 11 2 5\n";
    const Case cases[] = {
        {"alignment 1 NORTH 501\nmain 0 0 0 straight\nmain 40 0 x end\nroute 5 R 1 20 11 2 5\n",
         "line 3: the added distance must be a number (metres), not \"x\""},
        {"alignment 1 NORTH 501\nmain 0 0 0 straight\nmain 40 0 40 end\nroute 5 R 1 0 11 2 5\n",
         "line 4: the pitch must be a whole number from 1 to 100, not \"0\""},
        {"# a comment\nalignment 1 NORTH 501\nmain 0 0 0 straight\nroute 5 R 1 20 11 2 5\n",
         "line 2: an alignment needs two or more main lines, the last one \"end\""},
        {"main 0 0 0 straight\n", "line 1: a main point before any alignment line"},
        {"alignment 1 NORTH 501\nmain 0 0 0 straight\nmain 40 0 40 end\nstation 5\n",
         "line 4: unknown line \"station\" (alignment, main or route)"},
        {"alignment 1 NORTH 501\nmain 0 0 0 straight\nmain 40 0 40 end\nroute 5 R 1 20 11 2 -5\n",
         "line 4: a width must be more than 0, not \"-5\""},
        {"alignment 1 NORTH 501\nmain 0 0 0 straight\nmain 40 0 40 end\nroute 5 ABCDEFGHIJKLMNO 1 20 11 2 "
         "5\n",
         "line 4: a name has 1 to 14 characters"},
        {"alignment 1 NORTH 501\nmain 0 0 0 straight\nmain 40 0 40 end\nroute 5 R 2 20 11 2 5\n",
         "line 4: the route could not be written: alignment 2 cannot be opened"},
        // Nothing stored is written over: a part or a point already there, or twice in the text.
        {north, "line 1: part 1 is already in use", north},
        {north, "line 4: point 12 is already in use",
         "alignment 2 OTHER 601\nmain 0 0 0 straight\nmain 9 0 9 end\nroute 6 R 2 20 12 1 5\n"},
        {"alignment 1 NORTH 501\nmain 0 0 0 straight\nmain 40 0 40 end\nroute 5 R 1 20 500 2 5\n",
         "line 4: point 501 is already in use"},
        {"alignment 1 NORTH 501\nmain 0 0 0 straight\nmain 40 0 40 end\nroute 1 R 1 20 11 2 5\n",
         "line 4: part 1 is already in use"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        olza::testkit::TempDevice device;
        if (*c.before != '\0') {
            ASSERT_EQ(RunWriter(device, c.before).status, 0);
        }
        const WriterRun run = RunWriter(device, c.description);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        if (*c.before == '\0' && std::string(c.message).find("could not be written") == std::string::npos) {
            // Refused before anything was written.
            ASSERT_EQ(JDbInit(), 0);
            int part = 0;
            EXPECT_NE(JDbPart0first(&part, 102), 0);
            EXPECT_NE(JDbPart0first(&part, 101), 0);
        }
    }
}

// The README's example (example.txt) on a device already surveyed on: work records in the first
// parts and points numbered from 1 leave it room, where parts 1 and 5 and points 11 to 40 were
// refused.
TEST(StakeRouteWriter, TheShippedExampleRunsOnAUsedDevice) {
    olza::testkit::TempDevice device;
    ASSERT_EQ(RunWriter(device, "alignment 1 USED 501\nmain 0 0 0 straight\nmain 100 0 100 end\n"
                                "route 5 R 1 20 1 6 3 5\n")
                  .status,
              0);
    std::ifstream in(std::string(olza::testkit::source_dir()) + "/sim/stakeroute/example.txt");
    const std::string example(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(example.empty());
    const WriterRun run = RunWriter(device, example);
    EXPECT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(JDbInit(), 0);
    WCHAR name[15] = {}, title[21] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(1, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"USED") << "what was there stays";
}

// A route line of a million widths counts more points than an int holds: it is refused for
// running past the last point number, and the points already stored keep their places.
TEST(StakeRouteWriter, ARouteOfMorePointsThanTheListHoldsWritesNothing) {
    olza::testkit::TempDevice device;
    ASSERT_EQ(RunWriter(device, "alignment 1 NORTH 600\nmain 100 100 0 straight\nmain 109 100 9 end\n"
                                "route 5 R 1 20 11 1 5\n")
                  .status,
              0);
    struct Case {
        const char* what;
        int stations;
        size_t widths;
        const char* message;
    } cases[] = {
        // 999 x (1 + 2 x 1100000) wraps to a negative int.
        {"a count past what an int holds", 999, 1100000,
         "line 1: 2197800999 points from point 21 run past point 99999"},
        {"a count just past the last number", 1, 49990,
         "line 1: 99981 points from point 21 run past point 99999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string line = "route 6 BIG 1 100 21 " + std::to_string(c.stations);
        line.reserve(line.size() + 2 * c.widths + 1);
        for (size_t i = 0; i < c.widths; ++i)
            line += " 1";
        const WriterRun run = RunWriter(device, line + "\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output.substr(0, 300);

        ASSERT_EQ(JZaInit(), 0);
        EXPECT_EQ(JZaGetCnt(), 5) << "the alignment's two points and the route's three";
        const int r = JZaSearchNo(600);
        ASSERT_GE(r, 0);
        double x = 0, y = 0;
        ASSERT_EQ(JZaGetXY(r, &x, &y), 0);
        EXPECT_EQ(x, 100);
        EXPECT_EQ(y, 100);
        EXPECT_LT(JZaSearchNo(21), 0);
        ASSERT_EQ(JDbInit(), 0);
        EXPECT_EQ(JDbPart0cnt(), 2);
    }
}

} // namespace
