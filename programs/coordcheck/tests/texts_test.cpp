// The result texts, the CSV file against a file written out by hand, CSV quoting and the run's
// time estimate.

#include "programs/coordcheck/check_texts.h"
#include "platform/testkit/power_cut.h"
#include "programs/coordcheck/tests/store_fixture.h"

#include <fstream>
#include <iterator>

namespace olza::coordcheck {
namespace {

using TextsTest = CheckStoreTest;

// Binary mode keeps each CRLF as written. A file that cannot be opened gives an empty string, not
// an error, so callers must rule that out themselves.
std::string FileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Angles are written as degrees.minutes-seconds: 45.3015 is 45°30'15", not a decimal fraction of a
// degree.
CheckPointRecord Measured(int no, double th, double ha, double va, double sd, double x, double y, double z) {
    CheckPointRecord r;
    r.pointNo = no;
    r.state = records::kCheckMeasured;
    r.targetHeight = th;
    r.horizontalAngle = ha;
    r.verticalAngle = va;
    r.slopeDistance = sd;
    r.x = x;
    r.y = y;
    r.z = z;
    return r;
}

TEST_F(TextsTest, CsvMatchesTheFileWrittenByHand) {
    Point(5, u"P5", 100, 200, 10);
    // The quote and the comma in this name make the written file depend on CSV quoting as well.
    Point(7, u"NA\"ME,1", 1, 1, 1);
    Point(11, u"境界杭", 5, 6, 7);
    const CheckGeometry& g = CheckGeometry::Get();
    // Only the number is set, so this row goes through the writer without a measurement.
    CheckPointRecord open;
    open.pointNo = 7;
    const std::vector<CheckPointView> views{
        g.MakeView(Measured(5, 1.5, 45.3015, 89.5959, 12.345, 100.004, 200.003, 10.012)),
        g.MakeView(open),
        g.MakeView(Measured(9, 0, 10, 90, 5, 1, 2, 3)), // no longer listed: no differences
        g.MakeView(Measured(11, 2, 0, 0, 0, 5, 6, 7)),
    };
    ASSERT_EQ(WriteCheckCsv(u"\\check.csv", views), 0);
    const std::string expected = FileBytes(std::filesystem::path(COORDCHECK_TEST_DATA) / "check_results.csv");
    // Without this, a missing data file and a missing output would both read as empty and compare
    // equal.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(FileBytes(root() / "check.csv"), expected);
    // Written again over a longer file: truncated.
    ASSERT_EQ(WriteCheckCsv(u"\\check.csv", {views[0]}), 0);
    // The first CRLF ends the heading; searching from two characters further finds the end of the
    // first result row, and the last + 2 counts that row's own CRLF. The size must be exactly
    // heading plus one row, with nothing left of the longer file.
    EXPECT_EQ(FileBytes(root() / "check.csv").size(), expected.find("\r\n", expected.find("\r\n") + 2) + 2);
    // A folder that does not exist.
    EXPECT_EQ(WriteCheckCsv(u"\\no such folder\\check.csv", views), -1);
}

// The results are read in the office: a power cut while they are written leaves the old file or
// the new, never one cut short (a last row without its differences would read as a check passed).
TEST_F(TextsTest, APowerCutLeavesTheOldResultsOrTheNew) {
    Point(5, u"P5", 100, 200, 10);
    Point(11, u"境界杭", 5, 6, 7);
    const CheckGeometry& g = CheckGeometry::Get();
    const std::vector<CheckPointView> views{
        g.MakeView(Measured(5, 1.5, 45.3015, 89.5959, 12.345, 100.004, 200.003, 10.012)),
        g.MakeView(Measured(11, 2, 0, 0, 0, 5, 6, 7)),
    };
    // Both versions are written once to learn their bytes, then the one-row file is put back, so
    // that the interrupted write is the one from one row to two.
    ASSERT_EQ(WriteCheckCsv(u"\\check.csv", {views[0]}), 0);
    const std::string old_file = FileBytes(root() / "check.csv");
    ASSERT_EQ(WriteCheckCsv(u"\\check.csv", views), 0);
    const std::string new_file = FileBytes(root() / "check.csv");
    ASSERT_EQ(WriteCheckCsv(u"\\check.csv", {views[0]}), 0);
    testkit::PowerCut cut(root());
    cut.call([&] { EXPECT_EQ(WriteCheckCsv(u"\\check.csv", views), 0); });
    size_t states = 0;
    cut.each_state([&](const testkit::PowerCut::Cut& at) {
        ++states;
        const std::string now = FileBytes(root() / "check.csv");
        // Once the write has returned, the old file is no longer acceptable: a caller told 0 must
        // find the new results after the cut. Before that, either whole file will do.
        if (at.returned == 1)
            EXPECT_EQ(now, new_file);
        else
            EXPECT_TRUE(now == old_file || now == new_file) << at.kept << ": " << now.size() << " bytes";
    });
    // Guards against a pass in which hardly any cut was examined.
    EXPECT_GT(states, 2u);
}

// A comma, a quote, a line feed or a carriage return puts the field in quotes, and a quote inside
// is doubled. Leading or trailing blanks and Japanese text do not, so padded numbers such as "
// 5.000" stay as they are.
TEST_F(TextsTest, OnlyFieldsThatWouldShiftColumnsAreQuoted) {
    struct {
        std::u16string field, written;
    } const cases[] = {
        {u"plain", u"plain"},         {u"", u""},
        {u"a,b", u"\"a,b\""},         {u"say \"hi\"", u"\"say \"\"hi\"\"\""},
        {u"two\nlines", u"\"two\nlines\""}, {u"cr\r", u"\"cr\r\""},
        {u"  5.000", u"  5.000"},     {u"境界杭 ", u"境界杭 "},
    };
    for (const auto& c : cases) {
        std::array<std::u16string, 13> fields;
        // The field stands third among empty ones, so the expected line also fixes the separators
        // on both sides and the closing CRLF.
        fields[2] = c.field;
        EXPECT_EQ(CsvLine(fields), u",," + c.written + u",,,,,,,,,,,\r\n");
    }
}

// The time left is elapsed time per turned point, multiplied by the points still to do: 20000 ms
// over 2 points is 10 s each, and 8 - 2 = 6 to go make 60 s. The text is coarse on purpose of the
// steps tested here: 59 s shows as 50, 75 s as one minute, 76 s as 1 min 15 s, and 106 s goes up
// to two minutes. Blanks stand in for absent seconds after the minutes.
TEST_F(TextsTest, TimeEstimates) {
    struct {
        long elapsedMs, turned, toMeasure, done;
        std::u16string text;
    } const cases[] = {
        {125000, 1, 2, 1, u"推定残り  2分    "},  // 125 s
        {59000, 1, 2, 1, u"推定残り 50秒"},       // 59 s
        {40000, 1, 2, 1, u"推定残り 40秒"},
        {9000, 1, 2, 1, u"推定残り  9秒"},
        {10000, 1, 2, 1, u"推定残り 10秒"},
        {106000, 1, 2, 1, u"推定残り  2分    "},  // 1 min 46 s
        {91000, 1, 2, 1, u"推定残り  1分30秒"},
        {76000, 1, 2, 1, u"推定残り  1分15秒"},
        {75000, 1, 2, 1, u"推定残り  1分    "},
        {20000, 2, 8, 2, u"推定残り  1分    "},  // 10 s a point, 6 to go
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeEstimate(c.elapsedMs, c.turned, c.toMeasure, c.done), c.text) << c.elapsedMs;
}

TEST_F(TextsTest, ResultCellsByState) {
    Point(3, u"P3", 1, 2, 3);
    // Only x is off the listed point, by 1.001 - 1 = 0.001, so columns 1 and 5 show 0.001 while 6
    // and 7 stay at 0.000. The angle 1.5 means 1°50' and shows as 1.5000.
    CheckPointRecord r = Measured(3, 1.25, 1.5, 90.01, 7.5, 1.001, 2, 3);
    const CheckPointView v = CheckGeometry::Get().MakeView(r);
    const std::u16string measured[] = {u" 済 ",  u" 0.001",  u"    3",   u"P3              ", u" 1.250",
                                       u" 0.001", u" 0.000", u" 0.000", u"1.5000",           u"90.0100",
                                       u"7.500",  u"1.001",  u"2.000",  u"3.000"};
    for (int c = 0; c < kResultColumns; ++c)
        EXPECT_EQ(ResultColumnText(v, c), measured[c]) << c;
    // The record keeps its measured values and only the state changes, so the blank cells below
    // prove that the state decides what is shown. The target height in column 4 stays, as it is
    // not a result.
    r.state = records::kCheckFailed;
    const CheckPointView f = CheckGeometry::Get().MakeView(r);
    EXPECT_EQ(ResultColumnText(f, 0), u" × ");
    for (int c : {1, 5, 6, 7, 8, 9, 10, 11, 12, 13})
        EXPECT_EQ(ResultColumnText(f, c), u"") << c;
    EXPECT_EQ(ResultColumnText(f, 4), u" 1.250");
}

} // namespace
} // namespace olza::coordcheck
