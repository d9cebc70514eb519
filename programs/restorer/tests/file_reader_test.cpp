// The readers of the standard observation files against files and records written by hand:
// line and field rules, the plane, control-point, spur/boundary-point and collector readers.

#include "programs/restorer/file_readers.h"
#include "programs/restorer/std_file_lines.h"
#include "programs/restorer/tests/file_fixture.h"

#include <cmath>

namespace olza::restorer::test {
namespace {

// Pads a three-character name to 16 characters, the width of the blank name that RouteLines gives
// point 0.
const std::string k13(13, ' ');

TEST(StdLines, NumbersFieldsNamesAndMarkers) {
    // A number is read from the front of the text and reading stops at the first character that
    // does not fit, so "12abc" gives 12 and "0.5" gives 0. A value too large for an int is held at
    // the nearest limit instead of wrapping.
    struct IntCase {
        const char* text;
        int want;
    } ints[] = {{"", 0},
                {"  12abc", 12},
                {"abc", 0},
                {"-30", -30},
                {" +7", 7},
                {"0.5", 0},
                {"2.0", 2},
                {"99999999999", 2147483647},
                {"-99999999999", -2147483647 - 1}};
    for (const auto& c : ints)
        EXPECT_EQ(LeadingInt(c.text), c.want) << c.text;
    // Words and prefixes that the C library's strtod would accept must read 0 here: "inf", "nan"
    // and hexadecimal, where "0x10" ends after its first zero. An exponent without digits is
    // ignored, so "1e" is 1.
    struct RealCase {
        const char* text;
        double want;
    } reals[] = {{"", 0},    {" 12.345", 12.345}, {"-3.5x", -3.5}, {".5", 0.5}, {"1e2", 100},
                 {"inf", 0}, {"nan", 0},          {"0x10", 0},     {"-", 0},    {"1e", 1}};
    for (const auto& c : reals)
        EXPECT_EQ(LeadingReal(c.text), c.want) << c.text;

    // The calls below share one cursor, so their order is the order of the fields. An empty field
    // still uses up one call; if it were skipped, every later value would shift by one.
    StdFields f("a,,  3 ," + std::string(40, 'x') + ",last,field");
    EXPECT_EQ(f.Take(), "a");
    EXPECT_EQ(f.Int(), 0); // empty field
    EXPECT_EQ(f.Int(), 3);
    // The 9 bytes beyond the cut are dropped with their field. They must not turn up as the next
    // field, which is why "last" is expected straight after.
    EXPECT_EQ(f.Take(), std::string(31, 'x')); // cut to 31 bytes
    EXPECT_EQ(f.Take(), "last");
    EXPECT_EQ(f.Take(), "field");
    EXPECT_EQ(f.Take(), ""); // exhausted
    EXPECT_EQ(f.Real(), 0);

    // Names lose their trailing padding, hold 30 characters at most, and are turned from the
    // file's bytes into UTF-16, as the Japanese name shows.
    EXPECT_EQ(StdName("ROUTE1      "), u"ROUTE1");
    EXPECT_EQ(StdName(std::string(31, 'N')), std::u16string(30, u'N'));
    EXPECT_EQ(StdName(kTaKaku + " "), u"多角");

    // A "/HEAD" line gets its kind from its second field, and an unknown second field makes it no
    // marker at all. "/SHIJYUN,4" shows that a sequence number may follow the marker, and "
    // /KIKAI" that the slash must be the first character.
    struct MarkerCase {
        const char* line;
        StandardMarkerKind want;
    } markers[] = {{"/HEAD,ROUTECALC,3.3", StandardMarkerKind::headRoute},
                   {"/HEAD,TUIKAI,3.3", StandardMarkerKind::headStation},
                   {"/HEAD,OTHER", StandardMarkerKind::none},
                   {"/ROUTECALC", StandardMarkerKind::route},
                   {"/KIKAI", StandardMarkerKind::station},
                   {"/SHIJYUN,4", StandardMarkerKind::sight},
                   {"/END", StandardMarkerKind::stationEnd},
                   {"/EOP", StandardMarkerKind::workEnd},
                   {"/EOF", StandardMarkerKind::fileEnd},
                   {" /KIKAI", StandardMarkerKind::none},
                   {"", StandardMarkerKind::none}};
    for (const auto& c : markers)
        EXPECT_EQ(MarkerOf(c.line), c.want) << c.line;
}

class StdLinesFile : public FileTest {};

TEST_F(StdLinesFile, LinesEndAtLineFeedsCarriageReturnsEndTheTextLongLinesAreCut) {
    // One byte run of 327 characters: the line keeps the 127 A's, and the 200 B's must vanish up
    // to the line feed. Were they returned as a further line, every reader that counts lines would
    // lose its place.
    const std::string longLine = std::string(127, 'A') + std::string(200, 'B');
    write_host(root() / "My Documents" / "l.35", "one\r\ntwo\rdropped\n\n" + longLine + "\nnext\nlast");
    StdFile file;
    ASSERT_TRUE(file.Open(u"\\My Documents\\l.35"));
    std::string line;
    // "two" ends at its carriage return although the line runs on, the empty line is returned as a
    // line, and "last" counts although no line feed follows it.
    const std::vector<std::string> want = {"one", "two", "", std::string(127, 'A'), "next", "last"};
    for (const std::string& w : want) {
        ASSERT_TRUE(file.ReadLine(&line));
        EXPECT_EQ(line, w);
    }
    // Asked twice because the end must stay the end: a second call may not start over or return
    // the last line again.
    EXPECT_FALSE(file.ReadLine(&line));
    EXPECT_FALSE(file.ReadLine(&line));
    file.Close();
    EXPECT_FALSE(file.Open(u"\\My Documents\\missing.35"));
}

TEST(RouteClass, ParametersByCode) {
    using P = std::array<uint8_t, 9>;
    // In codes 1 to 6 and 11 to 16 the first value tells the two groups apart and the second
    // counts up from 0 within the group, so 13 gives 1 and 2. Code 0 reads as code 1.
    const std::pair<int, P> rows[] = {
        {0, {0, 0, 2, 1, 2, 20, 30, 60, 15}}, {1, {0, 0, 2, 1, 2, 20, 30, 60, 15}},
        {2, {0, 1, 2, 1, 2, 40, 60, 60, 20}}, {3, {0, 2, 1, 1, 2, 20, 0, 60, 25}},
        {4, {0, 3, 1, 1, 1, 20, 0, 60, 30}},  {5, {0, 4, 1, 1, 1, 40, 0, 60, 30}},
        {6, {0, 5, 1, 1, 1, 40, 0, 60, 30}},  {11, {1, 0, 1, 1, 1, 40, 0, 90, 10}},
        {12, {1, 1, 1, 1, 1, 40, 0, 90, 15}}, {13, {1, 2, 1, 1, 1, 60, 0, 90, 20}},
        {14, {1, 3, 1, 1, 1, 60, 0, 90, 30}}, {15, {1, 4, 1, 1, 1, 60, 0, 90, 30}},
        {16, {1, 5, 1, 1, 1, 60, 0, 90, 30}},
    };
    for (const auto& [code, want] : rows) {
        const auto got = RouteClassParams(code);
        ASSERT_TRUE(got) << code;
        EXPECT_EQ(*got, want) << code;
    }
    // The gap between the two groups and the codes outside them give no value, which a caller has
    // to test before using the result.
    for (int code : {-1, 7, 8, 9, 10, 17, 99})
        EXPECT_FALSE(RouteClassParams(code)) << code;
}

// A station record of the plane and control/spur layouts, the common part written by hand.
Bytes StationBytes(int32_t kind) {
    // These values must stay in step with StationLinesOf, whose lines they are worked out from.
    // The record is 96 bytes in the plane layout; the control and spur tests lengthen it to 104
    // and set the fields from byte 88 on themselves.
    Bytes b = Zero(96);
    Put<int32_t>(b, 0, kind);
    // The line "261214,090507,102030" split into two-digit numbers, one byte each.
    const uint8_t stamp[9] = {26, 12, 14, 9, 5, 7, 10, 20, 30};
    std::memcpy(b.data() + 4, stamp, 9);
    Put<int32_t>(b, 16, 10);
    Put<double>(b, 24, 0.999912);
    Put<double>(b, 32, 12.345);
    Put<int32_t>(b, 40, 7);
    Put<double>(b, 48, 3.5);
    b[56] = 2; // weather code 23
    b[57] = 1;
    Put<double>(b, 64, 20.0);
    // The factor is 1013 / 760, so 760 mmHg would give 1013 hPa and the 750 of the weather line
    // gives about 999.67.
    Put<double>(b, 72, 750 * 1.3328947368421051); // no hPa field: from the mmHg one
    Put<double>(b, 80, 1.45);
    return b;
}

// The reader takes these lines by position after the marker, so none may be left out or moved. The
// third line is a parameter because its last fields differ between the readers, the foresight
// because a test may want another target.
std::vector<std::string> StationLinesOf(const std::string& line3, const std::string& foresight) {
    return {"/KIKAI",
            "   10,A10" + k13 + ",     100.000,     200.000,       5.000",
            "    1,BM1" + k13 + ",       1.500,      -2.250,",
            line3,
            "B=C=P,TS-9 A1,ABCDEFGHIJKLMNO,YAMADA.T,TS-9,A1",
            "261214,090507,102030",
            "23," + kKumori + ", 20.0, 750,  7, 3.5",
            foresight};
}

// The head, three lines of settings, then the route block, again read by position. The four points
// at the end cover the coordinate cases: full, Z empty, X alone, and point 0 with nothing. The
// line passed in carries the class code in its fourth field, which only the control-point test
// fills.
std::vector<std::string> RouteLines(const std::string& head, const std::string& line3) {
    return {head,
            kTaKaku + " ,2.0,3.0,1.0",
            kKyokai + " ,0.5,0.5,0.5",
            kTosshutsu + " ,1.0,2.0,1.0",
            "/ROUTECALC",
            "  5,ROUTE1      ",
            "ROUTE1      ",
            line3,
            "261214,YAMADA.T,TS-9 A1,TS-9,A1",
            "11," + kHare + ", 20.0, 760,1013.00",
            "   10,A10" + k13 + ",     100.000,     200.000,       5.000",
            "    1,BM1" + k13 + ",       1.500,      -2.250,",
            "   30,P30" + k13 + ",     300.000,,",
            "    0," + std::string(16, ' ') + ",,,"};
}

// Sections are joined in call order, which matters because a sight belongs to the station block
// before it.
void Append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
}

// A sight section: marker, class/face line, point line, distance line, source line.
std::vector<std::string> SightLines(int seq, const std::string& l1, const std::string& point,
                                    const std::string& l3, const std::string& l4) {
    // The point line may be given padded or bare ("    1,BM1"); the tests use both forms for the
    // same point.
    return {"/SHIJYUN," + std::to_string(seq), l1, point, l3, l4};
}

// Both head forms are run over the same body, so a difference in the result can come only from the
// head line.
class PlaneFile : public FileTest {
protected:
    std::vector<std::string> File(const std::string& head) {
        // A station block before any route block: skipped line by line; a sight block reads its
        // lines and stores nothing.
        std::vector<std::string> f = {"/KIKAI",   "    9,X9", "/SHIJYUN,9", "1,0,   0,",
                                      "    9,X9", " 1.0,2.0", "1,,0"};
        Append(f, RouteLines(head, " 2,  12.345,0.999912,"));
        Append(f, StationLinesOf("2,  12.345, 1.450,0.999912,,", "   30,P30"));
        // Class 1, face 0. Its first two distances belong to this sight; the last two, 150.127 and
        // 150.129, are for the face-1 sight of the same class and point, which comes three
        // sections later.
        Append(f, SightLines(1, "1,0, -30,", "    1,BM1" + k13,
                             "  0.0000, 90.0000, 150.123, 150.125, 150.127, 150.129, 1.600", "1,    ,0"));
        // Class 2 sits between the two faces of class 1, so a reader that paired a face-1 line
        // with the sight just before it would give sight 4 the wrong distances.
        Append(f, SightLines(2, "2,0,   0,", "   30,P30",
                             "123.4530, 89.5959, 200.500, 200.502, 200.504, 200.506, 1.500", "2,   2,2"));
        Append(f, SightLines(3, "2,1,   0,", "   30,P30",
                             "303.4532,270.0001,   0.000,   0.000,   0.000,   0.000, 0.000", "2,   2,2"));
        Append(f, SightLines(4, "1,1,   0,", "    1,BM1",
                             "180.0002,269.5958,   0.000,   0.000,   0.000,   0.000, 0.000", "1,    ,0"));
        // Face 1L of class 2 has no face-1r partner: its zeros stay.
        Append(f, SightLines(5, "3,1,   0,", "    1,BM1",
                             " 10.0000,270.0000,   0.000,   0.000,   0.000,   0.000, 0.000", "1,    ,0"));
        Append(f, {"/END", "/EOP"}); // no "/EOF": the file just ends
        return f;
    }

    // Takes the values as stored, not as written in the file: the class counts from 0 here and
    // from 1 in the file. Bytes that are not set stay 0 and are compared too, so stray data
    // between the fields would fail the test.
    static Bytes Sight(int32_t kind, int cls, int face, int point, double th, int flag, int attr, double ha,
                       double va, double d1, double d2, int source, int prism, int seq) {
        Bytes b = Zero(96);
        Put<int32_t>(b, 0, kind);
        b[4] = static_cast<uint8_t>(cls);
        b[5] = static_cast<uint8_t>(face);
        Put<int32_t>(b, 8, point);
        Put<double>(b, 16, th);
        b[24] = static_cast<uint8_t>(flag);
        Put<int32_t>(b, 28, attr);
        Put<double>(b, 32, ha);
        Put<double>(b, 40, va);
        Put<double>(b, 48, d1);
        Put<double>(b, 56, d2);
        b[64] = static_cast<uint8_t>(source);
        Put<int32_t>(b, 68, prism);
        Put<int32_t>(b, 72, seq);
        return b;
    }
};

TEST_F(PlaneFile, RouteFormRebuildsSettingsRouteStationAndSets) {
    // Counts the calls of Step, which handles one block or one stray line at a time. The
    // refused-write tests below rely on the same division to stop just before a sight.
    int steps = 0;
    EXPECT_EQ(Run(0, WriteFile(File("/HEAD,ROUTECALC,3.3"), "a.35", false), &steps), RecoveryState::finished);
    // Two stray lines and a sight, head, route, station, five sights, end, end of work record,
    // end of file.
    EXPECT_EQ(steps, 3 + 1 + 1 + 1 + 5 + 1 + 1 + 1);
    ASSERT_EQ(JDbPart0cnt(), 1);
    EXPECT_EQ(Info(1).name, u"ROUTE1");
    EXPECT_EQ(Info(1).program, 31);
    const Tree t = ReadPart(1);
    ASSERT_EQ(t.blocks.size(), 2u);
    Bytes settings = Zero(96);
    // From the three settings lines, cut to whole numbers, with the third field stored before the
    // second: "2.0,3.0,1.0" becomes 2, 1, 3, the three 0.5 become 0, and "1.0,2.0,1.0" becomes 1,
    // 1, 2.
    const uint8_t counts[12] = {2, 1, 3, 0, 0, 0, 1, 1, 2, 0, 0, 0}; // 0.5 reads 0
    std::memcpy(settings.data() + 4, counts, 12);
    EXPECT_EQ(t.blocks[0], settings);
    // Kind 1, with the route's points from byte 8 on in the order of the file: 10, 1, 30.
    Bytes route = Zero(96);
    Put<int32_t>(route, 0, 1);
    route[4] = 2;
    Put<int32_t>(route, 8, 10);
    Put<int32_t>(route, 12, 1);
    Put<int32_t>(route, 16, 30);
    // Closing point 0: number 0 and flag 0.
    EXPECT_EQ(t.blocks[1], route);

    ASSERT_EQ(t.children.size(), 1u);
    Bytes station = StationBytes(2);
    Put<int32_t>(station, 88, 1);
    ASSERT_EQ(t.children[0].blocks.size(), 1u);
    EXPECT_EQ(t.children[0].blocks[0], station);
    ASSERT_EQ(t.children[0].children.size(), 1u); // set codes 0 and 1: the first set
    // Sight 1 shows the usual translation: class 1 is stored as 0, the -30 of its first line goes
    // to byte 68, and source 1 gives kind 3. Byte 24 is 1 where the sight ends up with distances,
    // even borrowed ones as in sight 4, and 0 in sight 5, which has none.
    const std::vector<Bytes> want = {
        Sight(3, 0, 0, 1, 1.6, 1, 0, 0.0, 90.0, 150.123, 150.125, 1, -30, 1),
        // Source 2: a superseded target, byte 64 = 9.
        Sight(6, 1, 0, 30, 1.5, 1, 2, 123.4530, 89.5959, 200.5, 200.502, 9, 0, 2),
        // Face 1L takes the face-1r line's second-face distances.
        Sight(6, 1, 1, 30, 0, 1, 2, 303.4532, 270.0001, 200.504, 200.506, 9, 0, 3),
        Sight(3, 0, 1, 1, 0, 1, 0, 180.0002, 269.5958, 150.127, 150.129, 1, 0, 4),
        Sight(3, 2, 1, 1, 0, 0, 0, 10.0, 270.0, 0, 0, 1, 0, 5),
    };
    EXPECT_EQ(t.children[0].children[0].blocks, want);

    EXPECT_EQ(PointName(10), u"A10");
    EXPECT_EQ(PointName(1), u"BM1");
    EXPECT_EQ(PointName(30), u"P30");
    EXPECT_EQ(PointName(9), u"(none)"); // the skipped station's point
    // The view is told the name when the work record begins and gets 0 with an empty name when it
    // ends, so the display does not keep a finished record.
    EXPECT_EQ(view.work.front(), (std::pair<int, std::u16string>{1, u"ROUTE1"}));
    EXPECT_EQ(view.work.back(), (std::pair<int, std::u16string>{0, u""}));
    EXPECT_EQ(view.stations, (std::vector<std::u16string>{u"10", u""}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PlaneFile, StationFormKeepsNoRouteAndIgnoresTheRoutePoints) {
    EXPECT_EQ(Run(0, WriteFile(File("/HEAD,TUIKAI,3.3"))), RecoveryState::finished);
    const Tree t = ReadPart(1);
    ASSERT_EQ(t.blocks.size(), 1u); // settings only
    EXPECT_EQ(t.children.size(), 1u);
    // The route block's point 30 is not put; the station and sight points are.
    EXPECT_EQ(PointName(30), u"P30");
    // Point 30 above may have come from the foresight or a sight, so it proves nothing about the
    // route block. The second file has route points alone, on an empty list, with the empty
    // strings keeping them at their usual line positions.
    JZaReset();
    EXPECT_EQ(Run(0, WriteFile({"/HEAD,TUIKAI,3.3", "", "", "", "/ROUTECALC", "  5,R", "", "", "", "",
                                "   77,P77", "   78,P78", "   79,P79", "   80,P80", "/EOP"},
                               "b.35")),
              RecoveryState::finished);
    for (int p : {77, 78, 79, 80})
        EXPECT_EQ(PointName(p), u"(none)") << p;
}

// The work record cut short goes with the stopped run: nothing half-written is listed.
TEST_F(PlaneFile, ARefusedWriteStopsAtOnceAndListsNoHalfWorkRecord) {
    const std::u16string path = WriteFile(File("/HEAD,ROUTECALC,3.3"));
    auto reader = MakeFileRecovery(0, view);
    ASSERT_TRUE(reader->Open(path));
    RecoveryState s = RecoveryState::running;
    // Six steps: two stray lines, the stray sight, the head, the route and the station. The next
    // step is the first sight, when the work record already has content.
    for (int i = 0; i < 6 && s == RecoveryState::running; ++i)
        s = reader->Step(); // stray lines, head, route, station
    ASSERT_EQ(s, RecoveryState::running);
    FailWrite();
    EXPECT_EQ(reader->Step(), RecoveryState::stopped);
    EXPECT_EQ(boxes, std::vector<std::u16string>{kWriteBox});
    reader.reset(); // closes the file
    // The reader must be gone first, since it holds the file open. Ending the run as unfinished
    // then takes the partly written work record away, so the list is empty.
    EXPECT_TRUE(EndRun(false));
    EXPECT_EQ(JDbPart0cnt(), 0);
}

// Whichever write of a sight fails, its point's in the coordinate list or its observation's,
// the run stops at that step with the one write box: a point the list did not take is not
// passed over as recovered.
TEST_F(PlaneFile, AFailedPointWriteStopsTheRunAsARecordWriteDoes) {
    // The station form keeps the route's points out of the coordinate list. With the route form,
    // point 1 would already be there and the sight would have no point to write.
    const std::u16string path = WriteFile(File("/HEAD,TUIKAI,3.3"));
    bool reached_end = false;
    // Each round lets a later write of the same step fail. The loop ends once the step makes fewer
    // than n writes: with three writes, the fourth round finds nothing to refuse. The limit of 50
    // keeps a fault from looping for ever.
    for (unsigned n = 1; n < 50 && !reached_end; ++n) {
        SCOPED_TRACE(n);
        // Both stores are emptied each round, as a point or record left by the round before would
        // change which writes the sight makes.
        JZaReset();
        JDbReset();
        boxes.clear();
        auto reader = MakeFileRecovery(0, view);
        ASSERT_TRUE(reader->Open(path));
        for (int i = 0; i < 6; ++i)
            ASSERT_EQ(reader->Step(), RecoveryState::running); // stray lines, head, route, station
        ASSERT_EQ(PointName(1), u"(none)") << "the sight's point is new to the list";
        FailWrite(n);
        const RecoveryState s = reader->Step();
        // The count has to be read before the reset below. If it is under n, the refused write was
        // never reached and the step ran undisturbed.
        reached_end = file_ops::count(FileOp::write) < n;
        file_ops::reset();
        if (s == RecoveryState::running) {
            // The failed write was none the sight needs: its point is there.
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(PointName(1), u"BM1");
        } else {
            // A run can stop here only because a write was refused, so the nth write must have
            // taken place.
            EXPECT_FALSE(reached_end);
            EXPECT_EQ(boxes, std::vector<std::u16string>{kWriteBox});
        }
        reader.reset();
        EndRun(false);
    }
    // Guards the loop itself: without it, leaving at the limit of 50 would pass although not every
    // write had been tried.
    EXPECT_TRUE(reached_end);
}

class CtrlFile : public FileTest {};

TEST_F(CtrlFile, ClassRouteCoordinatesAndOnlyTheStationsTwoSights) {
    // The 2 in the last field is the class code, and the class record expected below is the row
    // for code 2 in the RouteClass table.
    std::vector<std::string> f = RouteLines("/HEAD,ROUTECALC,3.3", " 2,  12.345,0.999912,2");
    Append(f, StationLinesOf("2,  12.345, 1.450,0.999912,,", "   30,P30"));
    const std::string face0 = " 10.0000, 90.0000, 100.100, 100.102, 100.104, 100.106, 1.500";
    Append(f, SightLines(1, "1,0,   5,mark1", "    1,BM1", face0, "1,1203,0"));
    // The station looks back to point 1 and forward to point 30. This sight to 99 must leave
    // neither a record nor a point in the list.
    Append(f, SightLines(2, "1,0,   0,", "   99,P99", face0, "1,,0")); // neither backsight nor foresight
    Append(f, SightLines(3, "1,0,   0,", "   30,P30", face0, "2,,0"));
    Append(f, SightLines(4, "1,1,   0,", "    1,BM1",
                         "190.0000,270.0000,   0.000,   0.000,   0.000,   0.000, 0.000", "1,,0"));
    Append(f, {"/END", "/EOP", "/EOF"});
    EXPECT_EQ(Run(7, WriteFile(f)), RecoveryState::finished);
    ASSERT_EQ(JDbPart0cnt(), 1);
    EXPECT_EQ(Info(1).program, 350);
    const Tree t = ReadPart(1);
    ASSERT_EQ(t.blocks.size(), 2u);
    // Kind 0, with the nine class parameters from byte 4 on. Records of this reader are 104 bytes
    // long, eight more than in the plane layout.
    Bytes cls = Zero(104);
    const uint8_t params[9] = {0, 1, 2, 1, 2, 40, 60, 60, 20};
    std::memcpy(cls.data() + 4, params, 9);
    EXPECT_EQ(t.blocks[0], cls);
    Bytes route = Zero(104);
    Put<int32_t>(route, 0, 1);
    route[4] = 2;
    Put<int32_t>(route, 8, 10);
    Put<int32_t>(route, 12, 1);
    Put<int32_t>(route, 16, 30);
    EXPECT_EQ(t.blocks[1], route);
    ASSERT_EQ(t.children.size(), 1u);
    Bytes station = StationBytes(2);
    station.resize(104);
    Put<int32_t>(station, 88, 1);
    EXPECT_EQ(t.children[0].blocks, std::vector<Bytes>{station});
    ASSERT_EQ(t.children[0].children.size(), 1u);
    const auto& sights = t.children[0].children[0].blocks;
    ASSERT_EQ(sights.size(), 3u);
    Bytes s1 = Zero(104);
    Put<int32_t>(s1, 0, 3);
    Put<int32_t>(s1, 8, 1);
    Put<double>(s1, 16, 1.5);
    s1[24] = 1;
    // The code 1203 is split into its first and last two digits, 12 and 3.
    s1[25] = 12;
    s1[26] = 3;
    Put<double>(s1, 32, 10.0);
    Put<double>(s1, 40, 90.0);
    Put<double>(s1, 48, 100.1);
    Put<double>(s1, 56, 100.102);
    s1[64] = 1;
    Put<int32_t>(s1, 68, 5);
    Put<int32_t>(s1, 72, 1);
    PutText(s1, 76, u"mark1");
    EXPECT_EQ(sights[0], s1);
    EXPECT_EQ(Get<int32_t>(sights[1], 0), 6); // source 2: superseded foresight
    EXPECT_EQ(sights[1][64], 9);
    EXPECT_EQ(Get<int32_t>(sights[2], 0), 3);
    EXPECT_EQ(Get<double>(sights[2], 48), 100.104); // face 1 takes the face-0 line's second pair
    EXPECT_EQ(Get<double>(sights[2], 56), 100.106);
    // X and Y only from a non-empty X field, Z only from a non-empty Z field.
    double x = 0, y = 0, z = 0;
    // The search gives the point's place in the list, negative when it is missing; the other
    // coordinate calls take that place, not the point number.
    const int a10 = JZaSearchNo(10), bm1 = JZaSearchNo(1), p30 = JZaSearchNo(30);
    ASSERT_GE(a10, 0);
    ASSERT_EQ(JZaGetXY(a10, &x, &y), 0);
    ASSERT_EQ(JZaGetZ(a10, &z), 0);
    EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({100.0, 200.0, 5.0}));
    EXPECT_EQ(JZaHasXY(bm1), 0); // 0: has them
    EXPECT_EQ(JZaHasZ(bm1), -1);
    // The file gives point 30 an X but an empty Y, and that is enough for the pair to count as
    // present.
    EXPECT_EQ(JZaHasXY(p30), 0);
    EXPECT_EQ(PointName(99), u"(none)");
}

// Points the list holds with other names or coordinates change only when the surveyor says so,
// asked once per run; points that would not change ask nothing.
TEST_F(CtrlFile, PointsTheListHoldsAreRewrittenOnlyWhenTheSurveyorSaysSo) {
    std::vector<std::string> f = RouteLines("/HEAD,ROUTECALC,3.3", " 2,  12.345,0.999912,2");
    Append(f, {"/EOP", "/EOF"});
    const std::u16string path = WriteFile(f);
    for (const bool rewrite : {false, true}) {
        SCOPED_TRACE(rewrite);
        JZaReset();
        // Point 10 differs from the file in name and in all coordinates, point 1 agrees with it,
        // and point 30 is missing. Together they cover the three cases: ask, leave alone, add.
        const int a10 = JZaAppendNoName(10, u"OLD10");
        ASSERT_EQ(JZaPutXY(a10, 1.0, 2.0), 0);
        ASSERT_EQ(JZaPutZ(a10, 3.0), 0);
        ASSERT_EQ(JZaPutXY(JZaAppendNoName(1, u"BM1"), 1.5, -2.25), 0); // as in the file
        // A new view sets the question count back to 0, so each round counts its own.
        view = KeepView{};
        view.rewrite = rewrite;
        EXPECT_EQ(Run(7, path), RecoveryState::finished);
        // One question although the name, X and Y, and Z of point 10 all differ.
        EXPECT_EQ(view.questions, 1);
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(JZaGetXY(JZaSearchNo(10), &x, &y), 0);
        ASSERT_EQ(JZaGetZ(JZaSearchNo(10), &z), 0);
        EXPECT_EQ(PointName(10), rewrite ? u"A10" : u"OLD10");
        EXPECT_EQ(std::vector<double>({x, y, z}),
                  rewrite ? std::vector<double>({100.0, 200.0, 5.0}) : std::vector<double>({1.0, 2.0, 3.0}));
        EXPECT_EQ(PointName(30), u"P30"); // new points go in either way
    }
    // The list now agrees with the file: a further run asks nothing.
    view = KeepView{};
    // The last round allowed rewriting, so point 10 now has the file's values. This run depends on
    // that round coming second.
    EXPECT_EQ(Run(7, path), RecoveryState::finished);
    EXPECT_EQ(view.questions, 0);
    // The three runs rebuilt the same work record: it is listed once.
    EXPECT_EQ(JDbPart0cnt(), 1);
}

TEST_F(CtrlFile, StationFormIsRefusedWithItsBox) {
    // The refusal goes to the view's errors, not to the box for failed writes. It comes from the
    // head line, before any work record is begun, so none is listed.
    EXPECT_EQ(Run(7, WriteFile(RouteLines("/HEAD,TUIKAI,3.3", ""))), RecoveryState::stopped);
    EXPECT_EQ(view.errors,
              std::vector<std::u16string>{u"選択されたファイルは\n路線データではないため\n復旧できません。"});
    EXPECT_EQ(JDbPart0cnt(), 0);
}

TEST_F(CtrlFile, ClassCodesWithoutParametersWriteNoClassRecord) {
    // One code from the gap between the groups and one above them. The run still finishes; the
    // route record, kind 1, simply becomes the first block.
    for (int code : {7, 17}) {
        JDbReset();
        EXPECT_EQ(Run(7, WriteFile(RouteLines("/HEAD,ROUTECALC,3.3", " 2,,," + std::to_string(code)))),
                  RecoveryState::finished);
        const Tree t = ReadPart(1);
        ASSERT_EQ(t.blocks.size(), 1u) << code;
        EXPECT_EQ(Get<int32_t>(t.blocks[0], 0), 1) << code;
    }
}

class SpurFile : public FileTest {
protected:
    std::vector<std::string> File() {
        std::vector<std::string> f = RouteLines("/HEAD,TUIKAI,3.3", "");
        // The 0 at the end of the third line is the grade field that the station record below is
        // checked for.
        Append(f, StationLinesOf("2,  12.345, 1.450,0.999912,,0", "   30,P30"));
        const std::string d = " 10.0000, 90.0000, 100.100, 100.102,,, 1.500";
        // The text has 17 characters so that the cut to 13 shows, and the code 0805 has leading
        // zeros in both halves, which must read as 8 and 5.
        Append(f, SightLines(1, "1,0,   5,abcdefghijklmnopq", "    1,BM1", d, "9,0805,2"));
        // This face 1 and the face 2 after it go to points of their own, so the points found in
        // the result tell which faces were kept.
        Append(f, SightLines(2, "1,1,   0,", "   40,P40", d, "9,,3"));
        Append(f, SightLines(3, "1,2,   0,", "   41,P41", d, "9,,3"));
        Append(f, {"/END", "/EOP"});
        return f;
    }
};

TEST_F(SpurFile, SpurPointsKeepFaces0And1BoundaryPointsFace0) {
    struct Row {
        int kind, program;
        std::vector<int> points;
        std::vector<int> byte5;
    } rows[] = {{8, 351, {1, 40}, {0, 1}}, {9, 352, {1}, {1}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.program);
        JDbReset();
        EXPECT_EQ(Run(row.kind, WriteFile(File())), RecoveryState::finished);
        ASSERT_EQ(JDbPart0cnt(), 1);
        EXPECT_EQ(Info(1).program, row.program);
        const Tree t = ReadPart(1);
        EXPECT_TRUE(t.blocks.empty()); // no settings record
        ASSERT_EQ(t.children.size(), 1u);
        // The station record has kind 0 in this layout, not 2 as in the plane and control-point
        // layouts.
        Bytes station = StationBytes(0);
        station.resize(104);
        station[88] = 0; // the field holds grade + 1; 0 reads as 1, grade 0
        Put<int32_t>(station, 92, 1);
        EXPECT_EQ(t.children[0].blocks, std::vector<Bytes>{station});
        ASSERT_EQ(t.children[0].children.size(), 1u);
        const auto& sights = t.children[0].children[0].blocks;
        ASSERT_EQ(sights.size(), row.points.size());
        for (size_t i = 0; i < sights.size(); ++i) {
            EXPECT_EQ(Get<int32_t>(sights[i], 8), row.points[i]);
            EXPECT_EQ(Get<int32_t>(sights[i], 0), row.points[i] == 1 ? 1 : 2);
            EXPECT_EQ(sights[i][5], row.byte5[i]);
        }
        Bytes s1 = Zero(104);
        Put<int32_t>(s1, 0, 1);
        Put<int32_t>(s1, 8, 1);
        Put<double>(s1, 16, 1.5);
        s1[24] = 1;
        s1[25] = 8;
        s1[26] = 5;
        Put<double>(s1, 32, 10.0);
        Put<double>(s1, 40, 90.0);
        Put<double>(s1, 48, 100.1);
        Put<double>(s1, 56, 100.102);
        s1[64] = 9;
        Put<int32_t>(s1, 68, 5);
        Put<int32_t>(s1, 72, 1);
        PutText(s1, 76, u"abcdefghijklm"); // 13 characters
        s1[5] = static_cast<uint8_t>(row.byte5[0]);
        EXPECT_EQ(sights[0], s1);
    }
}

class GrabFile : public FileTest {
protected:
    // The point is named after its number, "S10" for 10, so the coordinate list shows which
    // station was read.
    static std::vector<std::string> Station(int point) {
        const std::string p = std::to_string(point);
        return {"/KIKAI", "   " + p + ",S" + p,   "    1,BM1", "2,  12.345, 1.450,0.999912,,",
                "x",      "261214,090507,102030", "11,,",      "   30,P30"};
    }
};

TEST_F(GrabFile, EachStationAWorkRecordWithAnEmptyName) {
    std::vector<std::string> f = RouteLines("/HEAD,TUIKAI,3.3", "");
    Append(f, Station(10));
    // Sequence 0 is the set-up's backsight line: not an observation.
    Append(f, SightLines(0, "1,0,   0,", "    1,BM1", "  0.0000, 90.0000,   0.000", "9,    ,0"));
    Append(f,
           SightLines(1, "1,0, -30,", "   40,P40", " 10.0000, 90.0000, 100.100, 100.102,,, 1.500", "1,,0"));
    Append(f, SightLines(2, "1,0,   0,1", "   41,P41", " 10.0000", "1,,0")); // code 1: not stored
    Append(f, {"/END"});
    Append(f, Station(20));
    // The second station has no sights, yet it must get a work record with its header.
    Append(f, {"/END", "/EOP"});
    EXPECT_EQ(Run(2, WriteFile(f)), RecoveryState::finished);
    ASSERT_EQ(JDbPart0cnt(), 2);
    Bytes header = Zero(48);
    Put<int32_t>(header, 4, 10);
    Put<int32_t>(header, 8, 1);
    Put<double>(header, 16, 1.45);
    const uint8_t stamp[9] = {26, 12, 14, 9, 5, 7, 10, 20, 30};
    // The nine date and time bytes start at 25 here, not at 4 as in the longer station records.
    std::memcpy(header.data() + 25, stamp, 9);
    for (int part : {1, 2}) {
        EXPECT_EQ(Info(part).name, u"");
        EXPECT_EQ(Info(part).program, 113);
    }
    const Tree a = ReadPart(1);
    ASSERT_EQ(a.blocks.size(), 1u);
    EXPECT_EQ(a.blocks[0], header);
    ASSERT_EQ(a.children.size(), 1u);
    // The 48-byte record keeps one distance: the 100.100 of the sight is stored and the 100.102
    // after it is not.
    Bytes obs = Zero(48);
    Put<int32_t>(obs, 0, 1);
    Put<int32_t>(obs, 4, 40);
    Put<double>(obs, 8, 1.5);
    Put<double>(obs, 16, 10.0);
    Put<double>(obs, 24, 90.0);
    Put<double>(obs, 32, 100.1);
    Put<int32_t>(obs, 40, 1);
    Put<int32_t>(obs, 44, -30);
    EXPECT_EQ(a.children[0].blocks, std::vector<Bytes>{obs});
    EXPECT_EQ(Get<int32_t>(ReadPart(2).blocks[0], 4), 20);
    EXPECT_EQ(PointName(20), u"S20");
}

TEST_F(GrabFile, The901stSightEndsTheRunSayingWhy) {
    std::vector<std::string> f = {"/HEAD,TUIKAI,3.3", "", "", ""};
    Append(f, Station(10));
    // Points count from 1000, so the 901st sight is the one to point 1900, the number the message
    // must name.
    for (int i = 0; i < 901; ++i)
        Append(f, SightLines(i + 1, "1,0,   0,", "   " + std::to_string(1000 + i), " 1.0,90.0,10.0", ""));
    EXPECT_EQ(Run(2, WriteFile(f)), RecoveryState::stopped);
    EXPECT_TRUE(boxes.empty()); // no write was refused
    EXPECT_EQ(view.errors, std::vector<std::u16string>{u"1つの作業データに復旧できる観測は900点までです。\n"
                                                       u"器械点 10 の観測 1900 で復旧を中止しました。"});
    // The refused sight does not cost the earlier ones: the 900 already written stay in the work
    // record.
    EXPECT_EQ(ReadPart(1).children[0].blocks.size(), 900u);
}

} // namespace
} // namespace olza::restorer::test
