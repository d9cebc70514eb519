// The cross-section reader against a file and records written by hand: the header with its
// additional distance, section lines (a second of one name replacing the first), the three
// set-up and three observation blocks, blocks outside their record or set-up, a refused write.

#include "programs/restorer/file_readers.h"
#include "programs/restorer/tests/file_fixture.h"

namespace olza::restorer::test {
namespace {

Bytes Head(double distance, int16_t y, int16_t m, int16_t d) {
    Bytes b = Zero(24);
    Put<double>(b, 0, distance);
    Put<int16_t>(b, 8, y);
    Put<int16_t>(b, 10, m);
    Put<int16_t>(b, 12, d);
    return b;
}

Bytes Section(const std::u16string& name, uint8_t side, double b16, double g24, double a32) {
    Bytes b = Zero(120);
    PutText(b, 0, name);
    b[14] = side;
    Put<double>(b, 16, b16);
    Put<double>(b, 24, g24);
    Put<double>(b, 32, a32);
    return b;
}

Bytes SetupRecord(uint8_t method, const std::u16string& name, double h24, double h32 = 0, double v40 = 0,
                  double s48 = 0) {
    Bytes b = Zero(104);
    b[4] = method;
    PutText(b, 6, name);
    Put<double>(b, 24, h24);
    Put<double>(b, 32, h32);
    Put<double>(b, 40, v40);
    Put<double>(b, 48, s48);
    return b;
}

// Observation: method, the point and memo texts, bytes 54 to 57, the doubles 64 to 96.
Bytes Obs(uint8_t method, const std::u16string& tp, const std::u16string& memo, std::array<uint8_t, 4> flags,
          std::array<double, 5> v) {
    Bytes b = Zero(104);
    Put<int32_t>(b, 0, 1);
    b[4] = method;
    b[5] = tp.empty() ? 0 : 1;
    PutText(b, 6, tp);
    PutText(b, 20, memo);
    for (size_t i = 0; i < flags.size(); ++i)
        b[54 + i] = flags[i];
    for (size_t i = 0; i < v.size(); ++i)
        Put<double>(b, 64 + 8 * i, v[i]);
    return b;
}

class XsecFile : public FileTest {};

TEST_F(XsecFile, SectionsSetUpsAndObservationsByTheirBlocks) {
    const std::vector<std::string> f = {
        "/OSET2", "CL,1.5", // before any work record: dropped
        "/HEAD,OUDAN", ",No.3+5.5,261214", "CL,12.000,0.000,0.500", "/HEAD2", "L1    ,11.000,-2.5,0.300",
        "/HEAD2", "L1,11.100,-3.0,0.200", // replaces the first L1
        "/TAKIO", "X,1,,1,1,1,1,1,0,0,0", // no set-up yet: dropped
        "/OSET2", "CL,1.500",
        // The eleventh field set clears the ninth.
        "/TAKIO", "TP1,2,MEMO,1.600,0.300,90.1530,12.345,88.3000,1,1,1", "/LEBEL", ",1,,1.2,0.1,5.0,1,0,0",
        "/POLL", "P,2,M2,0.8,3.5,0,1,2", "/END", "/TAKIO", "A,1,,1,1,1,1,1,0,0,0", // set-up ended: dropped
        "/OSET3", "BS,1.4,45.3000,20.000,89.5959", "/OSET1", "BM,0.9", "/EOP", "/HEAD,OUDAN", ",SEC2,",
        "CL,1,0,0", "/EOP", "/EOF"};
    ASSERT_EQ(Run(3, WriteFile(f, "a.57")), RecoveryState::finished);
    ASSERT_EQ(JDbPart0cnt(), 2);
    const int first = view.work.at(0).first;
    EXPECT_EQ(Info(first).name, u"No.3+5.5");
    EXPECT_EQ(Info(first).program, 301);
    const Tree t = ReadPart(first);
    EXPECT_EQ(t.blocks, (std::vector<Bytes>{Head(65.5, 2026, 12, 14)}));
    ASSERT_EQ(t.children.size(), 3u);
    EXPECT_EQ(t.children[0].blocks,
              (std::vector<Bytes>{Section(u"CL", 1, 0, 11.5, 12.0), Section(u"L1", 0, 3.0, 10.9, 11.1)}));
    ASSERT_EQ(t.children[2].children.size(), 3u);
    EXPECT_EQ(t.children[2].children[0].blocks,
              (std::vector<Bytes>{SetupRecord(0, u"CL", 1.5),
                                  Obs(0, u"TP1", u"MEMO", {1, 1, 0, 1}, {1.6, 0.3, 90.153, 88.3, 12.345}),
                                  Obs(1, u"", u"", {0, 0, 1, 0}, {1.2, 0.1, 0, 0, 5.0}),
                                  Obs(2, u"P", u"M2", {1, 0, 0, 1}, {0.8, 0, 0, 0, 3.5})}));
    EXPECT_EQ(t.children[2].children[1].blocks,
              (std::vector<Bytes>{SetupRecord(1, u"BS", 1.4, 45.3, 89.5959, 20.0)}));
    EXPECT_EQ(t.children[2].children[2].blocks, (std::vector<Bytes>{SetupRecord(2, u"BM", 0.9)}));
    // The second record: no date, the digits of its name times the pitch.
    const int second = view.work.at(2).first;
    EXPECT_EQ(Info(second).name, u"SEC2");
    EXPECT_EQ(ReadPart(second).blocks, (std::vector<Bytes>{Head(40.0, 0, 0, 0)}));
    EXPECT_EQ(view.stations, (std::vector<std::u16string>{u"65.5000", u"", u"40.0000", u""}));
}

TEST_F(XsecFile, RefusedWriteStopsTheRun) {
    ExpectRefusedWriteStops(
        3, WriteFile({"/HEAD,OUDAN", ",No.1,261214", "CL,1,0,0", "/OSET2", "CL,1.5"}, "b.57"), 1);
}

} // namespace
} // namespace olza::restorer::test
