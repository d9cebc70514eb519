// The APA and SIMA lines as they travel: the reply lines against bytes written out by hand, the
// APA line check as a table of lines, the points of both formats' lines, and the line buffer
// keeping one line at a time and never more than its 80 bytes.

#include "utilities/filexfer/line_frames.h"
#include "utilities/filexfer/tests/scripted_port.h"

#include <gtest/gtest.h>

namespace olza::filexfer {
namespace {

TEST(LineFrames, ReplyLines) {
    EXPECT_EQ(ApaReply(0x06), (std::array<uint8_t, 6>{0x06, 0x2C, 0x52, 0x2C, 0x0D, 0x0A}));
    EXPECT_EQ(ApaReply(0x15), (std::array<uint8_t, 6>{0x15, 0x2C, 0x21, 0x2C, 0x0D, 0x0A}));
}

TEST(LineFrames, CheckApaLine) {
    struct Case {
        std::string line;
        bool cut;
        int result;
        int type;
    };
    const Case cases[] = {
        {"A,01,Z,\r\n", false, 0, 'A'},
        {"Z,&,\r\n", false, 0, 'Z'},
        {"B,x,2,\r\n", false, 0, 'B'},
        {"C,O,\r\n", false, 0, 'C'},
        {"\x06,R,\r\n", false, 0, 0x06}, // a reply line is a line of the protocol too
        {"G,P1,100.0000,200.0000,,C,\r\n", false, 0, 'G'},
        {"A,01,Y,\r\n", false, 12, 0},                    // wrong checksum
        {"G,P1,100.0000,200.0001,,C,\r\n", false, 12, 0}, // a changed digit
        {"A,01,Z,\n", false, 12, 0},                      // no CR before the LF
        {"A,01,Z,\r\n", true, 12, 0},                     // cut by the buffer
        {"AZ\r\n", false, 12, 0},                         // too short to hold a checksum
        {"A\r\n", false, 12, 0},
        {"H,01,x,\r\n", false, 11, 0}, // a type the protocol does not know
        {"\r\n", false, 11, 0},
        {"1,2,3,4,5,6,\r\n", false, 11, 0},
        {"G,P,1,2^,\r\n", false, 11, 0},    // a 'G' line with four commas
        {"G,NOX,,2,,*,\r\n", false, 11, 0}, // no X
    };
    for (const Case& c : cases) {
        int type = 0;
        LinePoint p;
        EXPECT_EQ(CheckApaLine(c.line, c.cut, &type, &p), c.result) << c.line;
        if (c.result == 0) {
            EXPECT_EQ(type, c.type) << c.line;
        }
    }
}

TEST(LineFrames, ApaPoints) {
    auto p = ParseApaPoint("G,P1,100.0000,200.0000,,C,\r\n");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, "P1");
    EXPECT_EQ(std::pair(p->x, p->y), std::pair(100.0, 200.0));
    EXPECT_FALSE(p->z);
    p = ParseApaPoint("G,Q,1.00004,2.00005,30.12345,X,\r\n");
    ASSERT_TRUE(p);
    EXPECT_EQ(std::pair(p->x, p->y), std::pair(1.0, 2.0001)) << "rounded to four decimals, half up";
    EXPECT_EQ(p->z, 30.1235);
    // 17 bytes of name cut to 16; a two-byte character never cut in half.
    EXPECT_EQ(ParseApaPoint("G,ABCDEFGHIJKLMNOPQ,1,2,,x,\r\n")->name, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(ParseApaPoint("G,ABCDEFGHIJKLMNO\x8c\xbb,1,2,,x,\r\n")->name, "ABCDEFGHIJKLMNO");
    for (const char* bad : {"G,P,1,2\r\n", "G,P,x,2,,a,\r\n", "G,P,1,,,a,\r\n", "G,P,1,2,z,a,\r\n",
                            "G,P,inf,2,,a,\r\n", "G,P,1e999,2,,a,\r\n"})
        EXPECT_FALSE(ParseApaPoint(bad)) << bad;
}

TEST(LineFrames, SimaPoints) {
    auto p = ParseSimaPoint("A01,   12,A-1             ,100.0001,200.0000,,\r\n");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->number, 12);
    EXPECT_EQ(p->name, "A-1             ");
    EXPECT_EQ(std::pair(p->x, p->y), std::pair(100.0001, 200.0));
    EXPECT_FALSE(p->z);
    p = ParseSimaPoint("A01,99999,P,-1.23456,2,3.5,\r\n");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->number, 99999);
    EXPECT_EQ(p->x, -1.2346);
    EXPECT_EQ(p->z, 3.5);
    // Five commas at least: the Z field may run to the line's end.
    EXPECT_EQ(ParseSimaPoint("A01,5,P,1,2,7\r\n")->z, 7.0);
    for (const char* bad : {"A01,5,P,1,2\r\n", "A01,,P,1,2,,\r\n", "A01,x5,P,1,2,,\r\n", "A01,-5,P,1,2,,\r\n",
                            "A01,5,P,,2,,\r\n", "A01,99999999999,P,1,2,,\r\n"})
        EXPECT_FALSE(ParseSimaPoint(bad)) << bad;
}

TEST(LineFrames, TheBufferHoldsOneLineAndNeverMoreThanItsSize) {
    ScriptedPort port;
    LineBuffer line;
    EXPECT_FALSE(line.Drain(port));
    port.Put({'A', ',', '0'});
    EXPECT_FALSE(line.Drain(port));
    const std::string rest = "1,Z,\r\nZ,&,\r\n";
    port.Put(Wire(rest.begin(), rest.end()));
    ASSERT_TRUE(line.Drain(port));
    EXPECT_EQ(line.line(), "A,01,Z,\r\n");
    EXPECT_EQ(port.waiting.size(), 6u) << "the next line stays at the port";
    EXPECT_TRUE(line.Drain(port)) << "nothing more is read while a line is held";
    line.Clear();
    ASSERT_TRUE(line.Drain(port));
    EXPECT_EQ(line.line(), "Z,&,\r\n");
    EXPECT_FALSE(line.cut());

    // 100 bytes and a line feed: the first 80 kept, the rest of the line read and dropped.
    line.Clear();
    port.Put(Wire(100, 'B'));
    port.Put({'\r', '\n', 'C'});
    ASSERT_TRUE(line.Drain(port));
    EXPECT_EQ(line.line(), std::string(80, 'B'));
    EXPECT_TRUE(line.cut());
    EXPECT_EQ(port.waiting.size(), 1u);
    line.Clear();
    EXPECT_FALSE(line.Drain(port));
    EXPECT_EQ(line.line(), "C");
    EXPECT_FALSE(line.cut());
}

} // namespace
} // namespace olza::filexfer
