// The boundary-distance reader against a TENKEN file and records written by hand: every
// conditions block a work record, the four observation types, a block before any conditions
// block storing nothing but putting its points, padded names kept, a refused write.

#include "programs/restorer/file_readers.h"
#include "programs/restorer/tests/file_fixture.h"

namespace olza::restorer::test {
namespace {

const std::string kTapeA = "  101,K1              ,  12.345,  102,K2              ,  12.500";

std::vector<std::string> Conditions(const std::string& nameLine) {
    return {"/JYOKYO", nameLine, "2000,20,1.000000,   0.000", "20, 0.00, 0.0000116"};
}

Bytes ConditionsBlock() {
    Bytes b = Zero(120);
    Put<double>(b, 16, 1.0);
    Put<int32_t>(b, 24, 2000);
    Put<int32_t>(b, 28, 20);
    Put<int32_t>(b, 32, 20);
    Put<double>(b, 40, 0.0000116);
    return b;
}

// Type, points and the doubles from offset 16 on.
Bytes Side(int32_t type, int32_t a, int32_t b, const std::vector<double>& values) {
    Bytes r = Zero(120);
    Put<int32_t>(r, 0, type);
    Put<int32_t>(r, 4, a);
    Put<int32_t>(r, 8, b);
    for (size_t i = 0; i < values.size(); ++i)
        Put<double>(r, 16 + 8 * i, values[i]);
    return r;
}

Bytes Tape() {
    Bytes r = Side(4, 101, 102, {12.345, 12.5});
    Put<int32_t>(r, 32, 20);
    Put<double>(r, 40, 25.123);
    return r;
}

void AppendLines(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
}

class BoundFile : public FileTest {};

TEST_F(BoundFile, EveryConditionsBlockAWorkRecordWithItsObservations) {
    std::vector<std::string> f = {"/HEAD,TENKEN,2.0", kTaKaku + " ,1.0,1.0,1.0", kKyokai + " ,1.0,1.0,1.0",
                                  kTosshutsu + " ,1.0,1.0,1.0",
                                  // No work record yet: stores nothing, its points go to the list.
                                  "/TAPE", "2", kTapeA, " 20.0,  25.123"};
    AppendLines(f, Conditions("  1,BOUND-A     "));
    AppendLines(f, {"/NIHEN", "1", "    1,P1              , 150.123, 150.125, 10.1530, 90.0000",
                    "    2,P2              , 160.000, 160.002, 20.0000, 89.5959", "/CYOKUSETU", "2",
                    "    1,P1              ", "    2,P2              ,  12.345,  12.346, 30.0000, 90.0000",
                    "/DHENSIN", "0", "    3,P3              ,   1.000,   1.001,  1.0000, 90.0000",
                    "    4,P4              ,   2.000,   2.001,  2.0000, 90.0000",
                    "   3.000,   3.001,  3.0000, 90.0000, 45.3000", "/TAPE", "2", kTapeA, " 20.0,  25.123",
                    "/EOP"});
    AppendLines(f, Conditions("  2,B"));
    AppendLines(f, {"/TAPE", "2", kTapeA, " 20.0,  25.123", "/EOP", "/EOF"});
    ASSERT_EQ(Run(1, WriteFile(f, "a.34")), RecoveryState::finished);
    ASSERT_EQ(JDbPart0cnt(), 2);
    const int first = view.work.at(0).first;
    const int second = view.work.at(2).first;
    EXPECT_EQ(view.work[1], (std::pair<int, std::u16string>{0, u""}));
    EXPECT_EQ(Info(first).name, u"BOUND-A     "); // padding kept
    EXPECT_EQ(Info(first).program, 32);
    EXPECT_EQ(Info(second).name, u"B");
    const Tree t = ReadPart(first);
    EXPECT_EQ(t.blocks, (std::vector<Bytes>{ConditionsBlock()}));
    ASSERT_EQ(t.children.size(), 1u);
    EXPECT_EQ(t.children[0].blocks,
              (std::vector<Bytes>{
                  Side(1, 1, 2, {10.153, 90.0, 150.123, 150.125, 20.0, 89.5959, 160.0, 160.002}),
                  Side(2, 1, 2, {30.0, 90.0, 12.345, 12.346}),
                  Side(3, 3, 4, {1.0, 90.0, 1.0, 1.001, 2.0, 90.0, 2.0, 2.001, 3.0, 90.0, 3.0, 3.001, 45.3}),
                  Tape()}));
    EXPECT_EQ(ReadPart(second).children.at(0).blocks, (std::vector<Bytes>{Tape()}));
    EXPECT_EQ(PointName(101), u"K1");
    EXPECT_EQ(PointName(4), u"P4");
}

TEST_F(BoundFile, ATapeBlockBeforeAnyConditionsStoresNothingButItsPoints) {
    ASSERT_EQ(Run(1, WriteFile({"/TAPE", "2", kTapeA, " 20.0,  25.123", "/EOF"}, "b.34")),
              RecoveryState::finished);
    EXPECT_EQ(JDbPart0cnt(), 0);
    EXPECT_EQ(PointName(101), u"K1");
    EXPECT_EQ(PointName(102), u"K2");
}

TEST_F(BoundFile, RefusedWriteStopsTheRun) {
    std::vector<std::string> f = Conditions("  1,A");
    // The second tape block's points are already in the list: its only write is the store's.
    AppendLines(f, {"/TAPE", "2", kTapeA, " 20.0,  25.123", "/TAPE", "2", kTapeA, " 20.0,  25.123"});
    ExpectRefusedWriteStops(1, WriteFile(f, "c.34"), 2);
}

} // namespace
} // namespace olza::restorer::test
