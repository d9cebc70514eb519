// The RTK reader against files written by hand: its field rules (suffix, degree text, the date
// before 09:00, antenna codes), the records a file's lines fill, writes waiting for the first
// "GC1", a file of the other kind, and the limits ending the run as stopped.

#include "programs/restorer/file_readers.h"
#include "programs/restorer/tests/file_fixture.h"

#include "outside/gnsscalc/gnsscalc.h"

namespace olza::restorer::test {
namespace {

TEST(RtkFields, SuffixDateDegreesAndAntenna) {
    const std::pair<std::u16string, int> suffixes[] = {
        {u"0420-B", 2}, {u"0420-3", 30},       {u"0420", 7},    {u"-B", 7},
        {u"0420-", 27}, {u"0420-12345", 1261}, {u"0420-Z9", 26}};
    for (const auto& [token, want] : suffixes)
        EXPECT_EQ(RtkSuffix(token, 7), want);
    struct DateCase {
        int32_t date, time, want;
        bool moved;
    } dates[] = {{20240301, 85959, 20240229, true},
                 {20240301, 90000, 20240301, false},
                 {20250101, 0, 20241231, true},
                 {0, 10000, 0, false},
                 {20241340, 10000, 20241340, false}};
    for (const DateCase& c : dates) {
        int32_t d = c.date;
        EXPECT_EQ(AdjustObservationDate(&d, c.time), c.moved) << c.date;
        EXPECT_EQ(d, c.want) << c.date;
    }
    const double packed = 35.39291234;
    EXPECT_EQ(RtkDegreeText("35-39-29.1234"), gc_PackedToDeg(&packed));
    EXPECT_EQ(RtkDegreeText("-35-39-29.1234"), -gc_PackedToDeg(&packed)); // south: negative, not kept
    EXPECT_FALSE(RtkDegreeText("35.5"));
    EXPECT_FALSE(RtkDegreeText(""));
    EXPECT_EQ(FindAntennaCode(u"KZ"), 85);
    EXPECT_EQ(FindAntennaCode(u"XX"), -1);
}

class RtkFile : public FileTest {
protected:
    // The header lines of a file with base station 7 and one point.
    static std::vector<std::string> Head(const std::string& ga3 = "GA3,0,1") {
        return {"GA,x,20240301,0420-B,x,x,x,x,9",
                ga3,
                "GB,BR,BS,x,BAS,x,x,x,x,GZ",
                "GC1,x,x,x,x,7,BASESTATION-15C,1.5,x,x,C",
                "GC2,x,x,50.0,36.5",
                "GC3,35-39-29.1234,139-45-12.345"};
    }
};

TEST_F(RtkFile, LinesFillTheRecordsWritesWaitForTheFirstBaseStation) {
    std::vector<std::string> f = {"GD,EARLY,ES,x,EA,x,x,x,x,KZ", "GG7,9,9,9,9,9,9,9"}; // nothing written yet
    for (const std::string& l : Head())
        f.push_back(l);
    for (const char* l :
         {"GD,ROVER,RSER,x,RANT,x,x,x,x,KZ", "GE,x,x,15,8", "GF,x,x,x,x,x,x,x,x,x,3", "GG0,x,2,2",
          "GG1,5,101,P101,08:59:59,09:01:00,0,12,1.6,x,x,x,x,x,2", "GG0,x,1,1", "GG2,x,x,x,36.6",
          "GG4,x,x,x,35-40-00.0,-139-00-00.0,80.5", "GG5,FIX-A,10.5", "GG7,0.01,1,2,3,4,5,6", "GG8,4",
          "GG9,7,3", "GG1,5,102,P102,09:05:00,09:06:00,10,11,1.7", "GG7,0,0,0,0,0,0,0",
          "GG1,6,103,P103,09:07:00,09:08:00,10,11,1.7", "GG7,0,0,0,0,0,0,0"})
        f.push_back(l);
    ASSERT_EQ(Run(6, WriteFile(f, "a.rtk")), RecoveryState::finished);
    ASSERT_EQ(JDbPart0cnt(), 1);
    const int part = view.work.at(0).first;
    EXPECT_EQ(Info(part).name, u"BASESTATION-");
    EXPECT_EQ(Info(part).program, 320);
    EXPECT_EQ(PointName(7), u"BASESTATION-15C");
    EXPECT_EQ(view.stations, (std::vector<std::u16string>{u"7"}));
    const Tree t = ReadPart(part);
    Bytes head = Zero(12);
    Put<int32_t>(head, 0, 9);
    Put<int32_t>(head, 8, 500);
    EXPECT_EQ(t.blocks, (std::vector<Bytes>{head}));
    ASSERT_EQ(t.children.size(), 3u);
    const double lat = 35.39291234, lon = 139.4512345;
    Bytes base = Zero(40);
    Put<int32_t>(base, 0, 7);
    Put<double>(base, 8, gc_PackedToDeg(&lat));
    Put<double>(base, 16, gc_PackedToDeg(&lon));
    Put<double>(base, 24, 50.0);
    Put<double>(base, 32, 36.5);
    EXPECT_EQ(t.children[0].blocks, (std::vector<Bytes>{base}));
    // The point: the second "GD" (sequence 2), rewritten with the date moved to 29 February.
    ASSERT_EQ(t.children[1].blocks.size(), 1u);
    const Bytes& p = t.children[1].blocks[0];
    EXPECT_EQ(Get<int16_t>(p, 0), 2);
    EXPECT_EQ(p[2], 2); // "GA3" 0,1
    EXPECT_EQ(Get<int32_t>(p, 4), 7);
    EXPECT_EQ(Get<char16_t>(p, 8), u'B');
    EXPECT_EQ(Get<int32_t>(p, 72), 86); // "GZ"
    EXPECT_EQ(Get<double>(p, 120), 1.5);
    EXPECT_EQ(p[128], 255); // "C"
    EXPECT_EQ(Get<int32_t>(p, 132), 85);
    EXPECT_EQ(Get<int32_t>(p, 180), 20240229);
    // Base 7's node: its key, then three observations with counters 1, 1, 2.
    const auto& obs = t.children[2].blocks;
    ASSERT_EQ(obs.size(), 4u);
    EXPECT_EQ(Get<int32_t>(obs[0], 0), 7);
    const Bytes& o = obs[1];
    EXPECT_EQ(Get<int16_t>(o, 0), 2);
    EXPECT_EQ(Get<char16_t>(o, 2), u'R');
    EXPECT_EQ(Get<double>(o, 72), 1.6);
    EXPECT_EQ(o[80], 3);
    EXPECT_EQ(Get<int32_t>(o, 84), 101);
    EXPECT_EQ(o[88], 1); // "GG0" after "GG1"
    EXPECT_EQ(o[89], 1);
    EXPECT_EQ(o[91], 0); // token 15 = 2, mode 2
    EXPECT_EQ(Get<int32_t>(o, 92), 1);
    EXPECT_LT(Get<double>(o, 104), 0); // west
    EXPECT_EQ(Get<double>(o, 112), 80.5);
    EXPECT_EQ(Get<double>(o, 120), 36.6);
    EXPECT_EQ(o[128], 8);
    EXPECT_EQ(o[129], 12);
    EXPECT_EQ(o[130], 15);
    EXPECT_EQ(Get<float>(o, 132), 1.0f);
    EXPECT_EQ(Get<float>(o, 136), 4.0f);
    EXPECT_EQ(Get<float>(o, 152), 3.0f);
    EXPECT_EQ(Get<double>(o, 160), 0.01);
    EXPECT_EQ(Get<double>(o, 168), 10.5);
    EXPECT_EQ(Get<int32_t>(o, 176), 1); // 0 read as 1
    EXPECT_EQ(Get<int32_t>(o, 180), 20240229);
    EXPECT_EQ(Get<int32_t>(o, 184), 2);
    EXPECT_EQ(Get<int32_t>(o, 188), 85959);
    EXPECT_EQ(Get<int32_t>(o, 192), 90100);
    EXPECT_EQ(Get<int32_t>(o, 196), 4);
    EXPECT_EQ(o[200], 1);
    EXPECT_EQ(o[201], 7);
    EXPECT_EQ(o[202], 3);
    EXPECT_EQ(Get<int32_t>(obs[2], 92), 1);
    EXPECT_EQ(Get<int32_t>(obs[3], 92), 2);
    EXPECT_EQ(Get<int32_t>(obs[3], 180), 20240229); // kept until the next "GA"
}

TEST_F(RtkFile, ValuesReadBeforeTheFirstBaseStationReachLaterRecordsARefusedWriteStops) {
    std::vector<std::string> f = {"GD,EARLY,ES,x,EA,x,x,x,x,KZ", "GG7,0.5,0,0,0,0,0,0"};
    for (const std::string& l : Head())
        f.push_back(l);
    f.push_back("GG7,0,0,0,0,0,0,0");
    f.push_back("GG7,0,0,0,0,0,0,0");
    auto reader = MakeFileRecovery(6, view);
    ASSERT_TRUE(reader->Open(WriteFile(f, "e.rtk")));
    for (size_t i = 0; i < f.size() - 1; ++i)
        ASSERT_EQ(reader->Step(), RecoveryState::running) << i;
    const auto obs = ReadPart(view.work.at(0).first).children.at(2).blocks;
    ASSERT_EQ(obs.size(), 2u);                 // the key and the observation after "GC3"
    EXPECT_EQ(Get<int16_t>(obs[1], 0), 1);     // the early "GD"'s sequence
    EXPECT_EQ(Get<char16_t>(obs[1], 2), u'E'); // and its rover text
    EXPECT_EQ(Get<double>(obs[1], 160), 0.0);  // overwritten by the later "GG7"
    FailWrite();
    EXPECT_EQ(reader->Step(), RecoveryState::stopped);
    EXPECT_FALSE(reader->IsOpen());
}

TEST_F(RtkFile, TextsLongerThanTheirFieldAreCutAtAWholeCharacter) {
    std::vector<std::string> f = Head();
    f[2] = "GB,ABCDEFGHIJKLMNO,BS,x,BAS,x,x,x,x,GZ"; // 15 characters into 10 and the terminator
    f.push_back("GD," + std::string(30, 'R') + ",S,x,A,x,x,x,x,KZ");
    ASSERT_EQ(Run(6, WriteFile(f, "f.rtk")), RecoveryState::finished);
    const Bytes p = ReadPart(view.work.at(0).first).children.at(1).blocks.at(0);
    EXPECT_EQ(Get<char16_t>(p, 8 + 18), u'J');
    EXPECT_EQ(Get<char16_t>(p, 8 + 20), 0);
    EXPECT_EQ(Get<char16_t>(p, 30), u'B'); // the next field starts clean
}

TEST_F(RtkFile, AFileOfTheOtherKindEndsStoppedWithNothingWritten) {
    auto reader = MakeFileRecovery(5, view); // VRS screen, an RTK file
    ASSERT_TRUE(reader->Open(WriteFile(Head(), "b.rtk")));
    RecoveryState s = RecoveryState::running;
    for (int i = 0; i < 10 && s == RecoveryState::running; ++i)
        s = reader->Step();
    EXPECT_EQ(s, RecoveryState::stopped);
    EXPECT_FALSE(reader->IsOpen());
    EXPECT_EQ(view.errors,
              (std::vector<std::u16string>{u"選択されたファイルは、\nVRS観測データではありません。"}));
    EXPECT_EQ(JDbPart0cnt(), 0);
}

TEST_F(RtkFile, The501stObservationAndThe11thBaseStationEndTheRunStopped) {
    std::vector<std::string> f = Head();
    f.push_back("GD,R,S,x,A,x,x,x,x,KZ");
    for (int i = 0; i < 501; ++i)
        f.push_back("GG7,0,0,0,0,0,0,0");
    EXPECT_EQ(Run(6, WriteFile(f, "c.rtk")), RecoveryState::stopped);
    EXPECT_EQ(ReadPart(view.work.at(0).first).children.at(2).blocks.size(), 501u); // key and 500
    f = Head();
    for (int b = 1; b <= 11; ++b) {
        f.push_back("GC1,x,x,x,x," + std::to_string(b) + ",B,1.5");
        f.push_back("GC3,35-39-29.1234,139-45-12.345");
    }
    EXPECT_EQ(Run(6, WriteFile(f, "d.rtk")), RecoveryState::stopped);
}

// A damaged time field (a date where the clock time belongs) is no time at all: the observation
// is kept with 0, a sound time beside it is read, and nothing overflows on the way.
TEST_F(RtkFile, ADamagedClockTimeReadsAsNoTime) {
    std::vector<std::string> f = Head();
    for (const char* l : {"GD,ROVER,RSER,x,RANT,x,x,x,x,KZ", "GE,x,x,15,8", "GF,x,x,x,x,x,x,x,x,x,3",
                          "GG0,x,2,2", "GG1,5,101,P101,20240301,09:01:00,0,12,1.6", "GG7,0,0,0,0,0,0,0"})
        f.push_back(l);
    ASSERT_EQ(Run(6, WriteFile(f, "t.rtk")), RecoveryState::finished);
    ASSERT_EQ(JDbPart0cnt(), 1);
    const Tree t = ReadPart(view.work.at(0).first);
    ASSERT_EQ(t.children.size(), 3u);
    const auto& obs = t.children[2].blocks;
    ASSERT_EQ(obs.size(), 2u);
    EXPECT_EQ(Get<int32_t>(obs[1], 84), 101);
    EXPECT_EQ(Get<int32_t>(obs[1], 188), 0);
    EXPECT_EQ(Get<int32_t>(obs[1], 192), 90100);
}

} // namespace
} // namespace olza::restorer::test
