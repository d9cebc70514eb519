// The accuracy check's fields from a run summary, and the work record fed to the real service.

#include "programs/profobs/service_feed.h"
#include "programs/profobs/tests/store_fixture.h"

#include "outside/profserv/profserv.h"

namespace olza::profobs {
namespace {

using namespace records;

JdnSyuboInf Summary(const std::u16string& start, const std::u16string& end, double known, double diff,
                    double s) {
    JdnSyuboInf x{};
    ProfPutText(x.startName, start);
    ProfPutText(x.endName, end);
    x.startElevation = 10.0;
    x.knownArrival = known;
    x.observedDiff = diff;
    x.misclosure = 10.0 + diff - known;
    x.distanceM = s;
    return x;
}

TEST(ProfAccuracyFields, FromTheRunSummary) {
    struct Case {
        const char* what;
        int count;
        JdnSyuboInf s;
        ProfAccuracyRow want;
    } cases[] = {
        {"loop, LimitKan 40, S 250 m",
         3,
         Summary(u"BM1", u"BM1", 10.0, 0.004, 250.0),
         {u"10.000", u"10.004", u"0.004", u"0.020"}},
        {"known to known, LimitHei 50",
         3,
         Summary(u"BM1", u"BM2", 10.5, 0.49, 250.0),
         {u"10.500", u"10.490", u"-0.010", u"0.025"}},
        {"S 0.0001 m: no limit",
         3,
         Summary(u"BM1", u"BM2", 10.5, 0.5, 0.0001),
         {u"10.500", u"10.500", u"0.000", u""}},
        {"no arrival elevation: no difference",
         3,
         Summary(u"BM1", u"X", kProfNoValue, 0.25, 100.0),
         {u"", u"10.250", u"", u"0.016"}},
        {"no observed difference",
         3,
         Summary(u"BM1", u"BM2", 10.5, kProfNoValue, 100.0),
         {u"10.500", u"", u"", u"0.016"}},
        {"no entries", 0, Summary(u"BM1", u"BM1", 10.0, 0.0, 250.0), {u"", u"", u"", u""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProfAccuracyFields(c.count, &c.s, 40, 50), c.want) << c.what;
}

class ServiceFeedTest : public ProfStoreTest {};

// Both runs walked TP by TP: every stored record reaches the service in order, the return run
// is left current on its last TP, and the limits are stored.
TEST_F(ServiceFeedTest, EveryStoredRecordReachesTheService) {
    ASSERT_NO_FATAL_FAILURE(NewWithTp());
    ASSERT_EQ(ProfWriteRecord(c, 1, Obs(kProfStation, u"No.0", 0.0, true)), 0);
    ProfInsertSlot(c, 1); // an insertion slot is not passed
    ProfAdvanceTp(c);
    ProfLoadTpRecords(c);
    ASSERT_EQ(ProfWriteRecord(c, 0, Tp(kProfBackTp, u"No.0", 0.0)), 0);
    ASSERT_EQ(ProfWriteRecord(c, 1, Obs(kProfStation, u"No.1", 20.0)), 0);
    c.run = kReturn;
    ProfLoadTpRecords(c);
    ASSERT_EQ(ProfWriteRecord(c, 0, Tp(kProfBackBm, u"BM1", 12.0)), 0);

    const ProfAccuracy a = ProfComputeAccuracy(c, 30, 60);
    EXPECT_EQ(c.run, kReturn);
    c.run = kOutbound;
    EXPECT_EQ(ProfTpIndex(c), 1);
    EXPECT_EQ(a.outbound, (ProfAccuracyRow{u"", u"", u"", u"0.012"}))
        << "no arrival BM; S = 20 + 20 m, 60 mm × √0.04";
    WCHAR text[16] = {};
    ASSERT_EQ(GetAppJkn(302, u"LimitKan", text), 0);
    EXPECT_EQ(std::u16string(text), u"30");

    // Fed again and kept open: the field book holds the five outbound records and the one
    // return record in order, with heights carried from BM1 over No.0.
    ProfOpenService(c);
    ProfFeedRun(c, kOutbound);
    ProfFeedRun(c, kReturn);
    ASSERT_EQ(Jdn_CalcSyubo(0, 0), 0);
    int n = 0;
    ASSERT_EQ(Jdn_GetSyuboCnt(kOutbound, &n), 0);
    ASSERT_EQ(n, 4);
    const std::u16string names[] = {u"BM1", u"No.0", u"No.0", u"No.1"};
    for (int i = 0; i < n; ++i) {
        JdnSyubo b;
        ASSERT_EQ(Jdn_GetSyubo(kOutbound, i, &b), 0);
        EXPECT_EQ(ProfText(b.name), names[i]);
        const double want[] = {10.0, 9.9, 9.9, 9.8}; // target 1.5 back, 1.6 ahead, level sights
        EXPECT_NEAR(b.pileHeight, want[i], 1e-9) << i;
    }
    ASSERT_EQ(Jdn_GetSyuboCnt(kReturn, &n), 0);
    EXPECT_EQ(n, 1);
    Jdn_ClsLib();
}

} // namespace
} // namespace olza::profobs
