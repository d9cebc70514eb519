// Snapshot file names: automatic and user names, unsafe parts, the image path, the memo path
// and the name tail's step.

#include "libs/tslinkT/screens/snapshot_names.h"

#include <gtest/gtest.h>

namespace {

TEST(SnapshotNames, AutomaticNames) {
    const SYSTEMTIME t{2024, 1, 2, 2, 3, 4, 5, 0};
    // The naming as its three values: a table of namings holding strings makes gcc 12 at -O3 warn of
    // an uninitialised string where there is none.
    const struct {
        bool on;
        int number;
        const char16_t* name;
        std::u16string site, expected;
    } cases[] = {
        {true, 25, u"", u"Genba1", u"Genba1_25.jpg"},
        {true, 0, u"P-7", u"Genba1", u"Genba1_P-7.jpg"},
        {true, -3, u"Q", u"Genba1", u"Genba1_Q.jpg"},
        {false, 25, u"P-7", u"Genba1", u"Genba1_20240102030405.jpg"},
        {true, 0, u"..\\..\\x", u"Genba1", u"Genba1_.._.._x.jpg"},
        {true, 0, u"a:b*c?\"d<e>f|g/h", u"..", u"___a_b_c__d_e_f_g_h.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutomaticFileName(c.site, AppNaming{c.on, c.number, c.name}, t), c.expected);
    EXPECT_EQ(UserFileName(u"North_1", u"A009"), u"North_1_A009.jpg");
}

TEST(SnapshotNames, SafePartsStayOneComponent) {
    const struct {
        std::u16string in, out;
    } cases[] = {
        {u"現場", u"現場"}, {u".", u"_"},  {u"..", u"__"}, {u"a..b", u"a..b"},
        {u"a\\b", u"a_b"},  {u"\t", u"_"}, {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeNamePart(c.in), c.out);
}

TEST(SnapshotNames, PathsAndMemoPaths) {
    EXPECT_EQ(ImageFilePath(u"\\Disk\\olzadata\\images\\North_1", u"North_1_A.jpg"),
              u"\\Disk\\olzadata\\images\\North_1\\North_1_A.jpg");
    EXPECT_EQ(ImageFilePath(u"\\", u"a.jpg"), u"\\a.jpg");
    EXPECT_EQ(ImageFilePath(u"\\Disk\\x\\", u"a.jpg"), u"\\Disk\\x\\a.jpg");
    // Only the file name's underscores: the folder keeps its name, so the memo tool finds it.
    EXPECT_EQ(MemoFilePath(u"\\Disk\\olzadata\\images\\North_1\\North_1_20240102030405.jpg"),
              u"\\Disk\\olzadata\\images\\North_1\\North(memo)_1(memo)_20240102030405.jpg");
    EXPECT_EQ(MemoFilePath(u"a_b.jpg"), u"a(memo)_b.jpg");
}

TEST(SnapshotNames, TailSteps) {
    const struct {
        std::u16string in;
        int step;
        std::u16string out;
    } cases[] = {
        {u"A009", 1, u"A010"}, {u"A000", -1, u"A"},
        {u"ABC", 1, u"ABC"},   {u"A999", 1, u"A1000"},
        {u"7", 1, u"8"},       {u"A010 ", -1, u"A009"},
        {u"", 1, u""},         {u"ABCDEFGHIJKLMNO9", 1, u"ABCDEFGHIJKLMNO1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepNameTail(c.in, c.step), c.out) << std::string(c.in.begin(), c.in.end());
}

} // namespace
