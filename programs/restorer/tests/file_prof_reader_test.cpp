// The profile reader against files and records written by hand: the header and its mode byte,
// runs and observations per direction, a direction measured again, lines outside their record or
// run, several profiles in one file, a refused write.

#include "programs/restorer/file_readers.h"
#include "programs/restorer/tests/file_fixture.h"

namespace olza::restorer::test {
namespace {

constexpr double kNo = 999999999.0;

Bytes Header(uint8_t mode, const std::u16string& first, double v1, const std::u16string& second, double v2,
             int16_t y, int16_t m, int16_t d) {
    Bytes b = Zero(96);
    b[0] = mode;
    PutText(b, 2, first);
    Put<double>(b, 32, v1);
    PutText(b, 40, second);
    Put<double>(b, 72, v2);
    Put<int16_t>(b, 80, y);
    Put<int16_t>(b, 82, m);
    Put<int16_t>(b, 84, d);
    return b;
}

// A run (kind 0) or observation (kind 1) record: the five doubles from 32, then for an
// observation the double at 72, the byte 1 at 80 and the second name at 82.
Bytes Record(int32_t kind, uint8_t method, uint8_t code, const std::u16string& name, std::array<double, 5> v,
             double pile = 0, const std::u16string& memo = u"") {
    Bytes b = Zero(120);
    Put<int32_t>(b, 0, kind);
    b[4] = method;
    b[5] = code;
    PutText(b, 6, name);
    for (size_t i = 0; i < v.size(); ++i)
        Put<double>(b, 32 + 8 * i, v[i]);
    if (kind == 1) {
        Put<double>(b, 72, pile);
        b[80] = 1;
        PutText(b, 82, memo);
    }
    return b;
}

class ProfFile : public FileTest {
protected:
    int Part(size_t shown = 0) const { return view.work.at(shown).first; }
};

TEST_F(ProfFile, HeaderModeByteAndDateByTheTable) {
    struct Case {
        const char* mode;
        const char* second;
        const char16_t* stored;
        uint8_t want;
    } cases[] = {
        {"1", "BM1", u"BM1", 1}, {"1", "BM2  ", u"BM2", 0}, {"2", "BM1", u"BM1", 2}, {"", "BM1", u"BM1", 2}};
    for (const Case& c : cases) {
        ASSERT_EQ(JDbReset(), 0); // two cases rebuild the same work record
        view.work.clear();
        const std::vector<std::string> f = {"J00,1,LINE-A      ",
                                            "J01,1,2,3,4,26/03/05",
                                            "J02,x",
                                            "J03,y",
                                            std::string("J04,1,2,") + c.mode + ",BM1         ,10.500," +
                                                c.second + ",11.250",
                                            "J99,"};
        ASSERT_EQ(Run(4, WriteFile(f, "a.59")), RecoveryState::finished) << c.mode << c.second;
        const Tree t = ReadPart(Part());
        EXPECT_EQ(t.blocks, (std::vector<Bytes>{Header(c.want, u"BM1", 10.5, c.stored, 11.25, 26, 3, 5)}))
            << c.mode << c.second;
        EXPECT_EQ(Info(Part()).name, u"LINE-A");
        EXPECT_EQ(Info(Part()).program, 302);
        EXPECT_EQ(view.work.back(), (std::pair<int, std::u16string>{0, u""})); // cleared by "J99,"
    }
}

TEST_F(ProfFile, RunsAndObservationsByDirectionRemeasuredOutwardReplacesOnlyItsRuns) {
    const std::vector<std::string> f = {
        "J07,11,BM0,,1.0,0,0", // before any work record: dropped
        "J00,1,LINE-B",
        "J04,1,2,1,BM1,10.0,BM1,10.0",
        "J05,1,1",
        "J07,3,EARLY,,1.0,0.2,X", // before any run of its direction: dropped
        "J08,11,BM1,,1.234,,,",
        "J08,3,No.1,20.000,1.500,90.1530,88.3000,25.123,0.300,MEMO1",
        "J06,1,1",
        "J07,4,LATE,,1.0,0.2,X", // after the return start, before its first run: dropped
        "J07,10,TP1,5.000,1.200,9,9",
        "J07,20,P1,,0.850,0.100,MEMO2",
        "J07,5,P2,3.0,0.5,,",
        "J07,99,P3,,0.4,,", // any other code is a plain station
        "J05,1,2",          // outward measured again
        "J07,11,BM9,2.0,1.0,0,0",
        "J99,"};
    ASSERT_EQ(Run(4, WriteFile(f, "b.59")), RecoveryState::finished);
    const Tree t = ReadPart(Part());
    ASSERT_EQ(t.children.size(), 4u);
    // The new outward run only; its level run line's fields 6 and 7 are not kept.
    ASSERT_EQ(t.children[0].children.size(), 1u);
    EXPECT_EQ(t.children[0].children[0].blocks,
              (std::vector<Bytes>{Record(0, 0, 1, u"BM9", {2.0, 1.0, 0, 0, 0})}));
    ASSERT_EQ(t.children[1].children.size(), 1u);
    EXPECT_EQ(t.children[1].children[0].blocks,
              (std::vector<Bytes>{Record(0, 0, 2, u"TP1", {5.0, 1.2, 0, 0, 0}),
                                  Record(1, 0, 14, u"P1", {kNo, 0.85, 0, 0, 0}, 0.1, u"MEMO2"),
                                  Record(1, 0, 15, u"P2", {3.0, 0.5, 0, 0, 0}),
                                  Record(1, 0, 11, u"P3", {kNo, 0.4, 0, 0, 0})}));
}

TEST_F(ProfFile, InstrumentLinesEmptyOptionalFieldsAndCutNames) {
    const std::vector<std::string> f = {"J00,1,ABCDEFGHIJKLMNOP",
                                        "J04,1,2,1,BM1,1.0,BM2,2.0",
                                        "J08,11,BM1,,1.234,,,",
                                        "J08,3,No.1,20.000,1.500,90.1530,88.3000,25.123,0.300,MEMO1",
                                        "J08,4,QRSTUVWXYZ0123,   ,1.0,   ,,1.5,0.2," + std::string(20, 'M'),
                                        "J99,"};
    ASSERT_EQ(Run(4, WriteFile(f, "c.59")), RecoveryState::finished);
    EXPECT_EQ(Info(Part()).name, u"ABCDEFGHIJKL");
    const Tree t = ReadPart(Part());
    ASSERT_EQ(t.children.at(0).children.size(), 1u);
    EXPECT_EQ(t.children[0].children[0].blocks,
              (std::vector<Bytes>{Record(0, 1, 1, u"BM1", {kNo, 1.234, kNo, kNo, kNo}),
                                  Record(1, 1, 12, u"No.1", {20.0, 1.5, 90.153, 88.3, 25.123}, 0.3, u"MEMO1"),
                                  Record(1, 1, 13, u"QRSTUVWXYZ01", {kNo, 1.0, kNo, kNo, 1.5}, 0.2,
                                         std::u16string(16, u'M'))}));
}

TEST_F(ProfFile, EveryProfileItsOwnRecordNameAndDateNotCarriedOver) {
    const std::vector<std::string> f = {"J00,1,FIRST", "J01,1,1,1,1,26-12-14", "J04,1,2,2,A,1,B,2",
                                        "J99,",        "J04,1,2,2,C,3,D,4",    "J08,11,C,,1,,,",
                                        "J99,"};
    ASSERT_EQ(Run(4, WriteFile(f, "d.59")), RecoveryState::finished);
    ASSERT_EQ(view.work.size(), 4u);
    EXPECT_EQ(Info(Part(0)).name, u"FIRST");
    EXPECT_EQ(Info(Part(2)).name, u"");
    EXPECT_NE(Part(0), Part(2));
    EXPECT_EQ(ReadPart(Part(0)).blocks, (std::vector<Bytes>{Header(2, u"A", 1, u"B", 2, 26, 12, 14)}));
    EXPECT_EQ(ReadPart(Part(2)).blocks, (std::vector<Bytes>{Header(2, u"C", 3, u"D", 4, 0, 0, 0)}));
    EXPECT_EQ(ReadPart(Part(2)).children.at(0).children.size(), 1u);
}

TEST_F(ProfFile, RefusedWriteStopsTheRun) {
    const std::vector<std::string> f = {"J00,1,X", "J04,1,2,2,A,1,B,2", "J08,11,C,,1,,,", "J99,"};
    ExpectRefusedWriteStops(4, WriteFile(f, "e.59"), 2);
}

} // namespace
} // namespace olza::restorer::test
