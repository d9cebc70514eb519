// The program table: built-in rows, the automatic arrangement, add-on files and the layout file.

#include "shell/program_table.h"
#include "shell/text_file_reader.h"

#include "platform/testkit/device_test.h"
#include "platform/testkit/power_cut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace olza::shell::test {
namespace {

class ProgramTableTest : public testkit::DeviceTest {
protected:
    std::vector<int> page(const ProgramTable& table, int p) {
        std::vector<int> out;
        for (int b = 1; b <= kButtonsPerPage; ++b) {
            int number = 0;
            if (table.GetMenuCell(p, b, &number))
                out.push_back(number);
        }
        return out;
    }
    void write_ini(std::string_view text) { write_host(root() / "Disk/olzadata/olza.ini", text); }
    // Add-on files go to a private program folder, so the build's own folder stays untouched.
    void write_prg(const std::string& name, std::string_view text) { write_host(bin() / name, text); }
    testkit::DeviceOptions device_options() const override { return {.private_program_folder = true}; }
};

TEST_F(ProgramTableTest, WithoutLayoutFileEveryProgramIsArrangedOnThirteenPages) {
    ProgramTable table;
    ASSERT_EQ(table.BuildProgramTable(), 1);
    EXPECT_EQ(table.max_pages(), 13);
    const std::vector<std::vector<int>> expected = {
        {31, 30, 32, 112, 33, 111},
        {113, 34, 35, 36, 37, 132},
        {301, 302, 303, 304},
        {41, 42, 104, 121, 122, 123},
        {105},
        {101, 102, 103, 106, 107},
        {310},
        {340, 330, 331, 332, 323},
        {341, 320, 321, 322, 323},
        {327, 325, 326, 328},
        {350, 351, 352, 353, 354},
        {360, 361, 362},
        {370},
    };
    for (int p = 1; p <= 13; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(page(table, p), expected[p - 1]);
    }
    EXPECT_EQ(table.GetCellTitle(1, 1), u"平面観測");
    EXPECT_EQ(table.GetCellTitle(13, 2), u"");
    COLORREF text = 1, back = 1;
    EXPECT_EQ(table.GetCellColours(1, 1, &text, &back), 1);
    EXPECT_EQ(text, 0u);
    EXPECT_EQ(back, kDefaultButtonBack);
    // The program list: 51 rows by sort number, equal numbers in the order added.
    ProgramRow row;
    ASSERT_TRUE(table.GetProgramListEntry(0, &row));
    EXPECT_EQ(row.number, 31);
    ASSERT_TRUE(table.GetProgramListEntry(11, &row));
    EXPECT_EQ(row.number, 132);
    ASSERT_TRUE(table.GetProgramListEntry(12, &row));
    EXPECT_EQ(row.number, 301) << "sort 21 comes before the calculation group's 31";
    EXPECT_TRUE(table.GetProgramListEntry(50, &row));
    EXPECT_FALSE(table.GetProgramListEntry(51, &row));
}

TEST_F(ProgramTableTest, PageCountAndCellKeysAreReadExactly) {
    struct Case {
        const char* ini;
        int max_pages;
        std::vector<int> page1;
    };
    const Case cases[] = {
        {"[Page]\r\nMax=0\r\n[Menu]\r\n01-01=31\r\n", 1, {31}},
        {"[Page]\r\nMax=25\r\n[Menu]\r\n01-02=30\r\n", 20, {30}},
        // Blanks around "=" belong to the key: the default of 20 pages holds.
        {"[Page]\r\nMax = 5\r\n[Menu]\r\n01-01=33\r\n", 20, {33}},
        // "3-5" is no key; only "03-05" is. Without any cell, everything is arranged again.
        {"[Page]\r\nMax=5\r\n[Menu]\r\n3-5=31\r\n", 13, {31, 30, 32, 112, 33, 111}},
        // Cells of pages above the page count are not read.
        {"[Page]\r\nMax=2\r\n[Menu]\r\n03-05=31\r\n01-06=35\r\n", 2, {35}},
        // Line feeds only, and trailing blanks, still read.
        {"[Page]\nMax=3  \n[Menu]\n01-01=104\n", 3, {104}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        write_ini(c.ini);
        ProgramTable table;
        table.BuildProgramTable();
        EXPECT_EQ(table.max_pages(), c.max_pages);
        EXPECT_EQ(page(table, 1), c.page1);
    }
}

TEST_F(ProgramTableTest, SavedLayoutIsAsciiWithCrLfAndReadsBackEqual) {
    write_ini(
        "[Color]\r\nText02=255\r\nBack02=65280\r\n[Page]\r\nMax=3\r\n[Menu]\r\n01-01=31\r\n02-06=360\r\n");
    ProgramTable table;
    table.BuildProgramTable();
    table.SetMenuCell(3, 5, 352);
    table.SetMenuCell(1, 1, 0);
    ASSERT_EQ(table.SaveMenuLayout(), 1);

    // Written out by hand: groups by code, then the page count, then the cells.
    const std::string expected = "[Color]\r\n"
                                 "Text02=255\r\nBack02=65280\r\n"
                                 "Text04=0\r\nBack04=10526880\r\n"
                                 "Text08=0\r\nBack08=10526880\r\n"
                                 "Text16=0\r\nBack16=10526880\r\n"
                                 "Text32=0\r\nBack32=10526880\r\n"
                                 "Text64=0\r\nBack64=10526880\r\n"
                                 "Text256=0\r\nBack256=10526880\r\n"
                                 "Text1024=0\r\nBack1024=10526880\r\n"
                                 "Text2048=0\r\nBack2048=10526880\r\n"
                                 "[Page]\r\nMax=3\r\n"
                                 "[Menu]\r\n02-06=360\r\n03-05=352\r\n";
    EXPECT_EQ(read_host(root() / "Disk/olzadata/olza.ini"), expected);

    ProgramTable again;
    again.BuildProgramTable();
    EXPECT_EQ(again.LayoutText(), expected);
    COLORREF text = 0, back = 0;
    ASSERT_TRUE(again.GetCellColours(2, 6, &text, &back)) << "360 is group 1024, default colours";
    EXPECT_EQ(back, kDefaultButtonBack);
    table.SetMenuCell(1, 1, 31);
    ASSERT_TRUE(table.GetCellColours(1, 1, &text, &back));
    EXPECT_EQ(text, 255u);
    EXPECT_EQ(back, 65280u);
}

// The next start reads the layout back: a power cut while it is saved leaves the old layout or
// the new, never one cut short (a cell line missing its last digits names another program).
TEST_F(ProgramTableTest, APowerCutLeavesTheOldLayoutOrTheNew) {
    write_ini("[Page]\r\nMax=3\r\n[Menu]\r\n01-01=31\r\n02-06=360\r\n");
    ProgramTable table;
    table.BuildProgramTable();
    ASSERT_EQ(table.SaveMenuLayout(), 1);
    const std::string old_layout = read_host(root() / "Disk/olzadata/olza.ini");
    table.SetMenuCell(3, 5, 352);
    const std::string new_layout = table.LayoutText();
    ASSERT_NE(old_layout, new_layout);
    testkit::PowerCut cut(root());
    cut.call([&] { EXPECT_EQ(table.SaveMenuLayout(), 1); });
    size_t states = 0;
    cut.each_state([&](const testkit::PowerCut::Cut& at) {
        ++states;
        const std::string now = read_host(root() / "Disk/olzadata/olza.ini");
        if (at.returned == 1)
            EXPECT_EQ(now, new_layout);
        else
            EXPECT_TRUE(now == old_layout || now == new_layout) << at.kept << ": " << now.size() << " bytes";
    });
    EXPECT_GT(states, 2u);
}

TEST_F(ProgramTableTest, FailedSaveIsReported) {
    ProgramTable table;
    table.BuildProgramTable();
    // No data folder: the file cannot be created.
    EXPECT_EQ(table.SaveMenuLayout(), 0);
}

TEST_F(ProgramTableTest, AddOnFileReplacesARowAndLoadsOnlyFromTheProgramFolder) {
    write_prg("mine.prg",
              "[PROGRAM]\r\nPROG_NUM=31\r\nPROG_NAM=MY OBS\r\nPROG_FIL=\\Disk\\evil\\PLANE2.DLL\r\n"
              "PACK_COD=2\r\nSORT_NUM=1\r\n");
    write_prg("none.prg", "[PROGRAM]\r\nPROG_NAM=ignored\r\n");
    ProgramTable table;
    table.BuildProgramTable();
    EXPECT_EQ(table.GetCellTitle(1, 1), u"MY OBS");
    ProgramRow row;
    ASSERT_TRUE(table.GetProgramRow(31, &row));
    EXPECT_EQ(row.library, u"PLANE2.DLL");
    // Listed twice, both times with the replacing row.
    int count = 0;
    for (size_t i = 0; table.GetProgramListEntry(i, &row); ++i)
        count += row.number == 31 ? 1 : 0;
    EXPECT_EQ(count, 2);
    ASSERT_TRUE(table.GetProgramListEntry(1, &row));
    EXPECT_EQ(row.title, u"MY OBS");
    EXPECT_EQ(row.number, 31);
}

TEST(TextFileReader, LinesSectionsAndLongLines) {
    TextFileReader reader;
    std::string long_line(300, 'x');
    reader.Load("[A]\r\nK=1\r\n" + long_line + "\nK2=two  \r\n[B]\r\nK=2\r\n[A]\r\nK=3\r\ntail");
    EXPECT_EQ(reader.GetText(u"A", u"K", u"-"), u"3") << "a repeated header replaces the earlier one";
    EXPECT_EQ(reader.GetText(u"B", u"K", u"-"), u"2");
    EXPECT_EQ(reader.GetText(u"A", u"K2", u"-"), u"-");
    EXPECT_EQ(reader.GetText(u"a", u"K", u"-"), u"-") << "sections are case-sensitive";
    EXPECT_EQ(reader.GetNumber(u"C", u"K", 42), 42);
    EXPECT_EQ(wide_to_long(u"  12ab"), 12);
    EXPECT_EQ(wide_to_long(u"x"), 0);
    // The 300-byte line was dropped at its 260th byte; its remaining 40 bytes and "K2=two" made
    // a line of their own.
    EXPECT_EQ(reader.lines().back(), u"K=3");
}

} // namespace
} // namespace olza::shell::test
