// The safety-log rules of each kind over the real store: where work records begin, which records
// belong to them, what is skipped; and the section names.

#include "programs/restorer/safety_rules.h"
#include "programs/restorer/section_names.h"
#include "programs/restorer/tests/store_tree.h"

#include <cmath>

namespace olza::restorer::test {
namespace {

class Shown : public RecoveryView {
public:
    void ShowWork(int number, const std::u16string& name) override { works.push_back({number, name}); }
    void ShowExtra(const std::u16string& text) override { extras.push_back(text); }
    std::vector<std::pair<int, std::u16string>> works;
    std::vector<std::u16string> extras;
};

class Rules : public StoreTest {
protected:
    Step Feed(SafetyRules& r, const Bytes& b, int hour = 9, int minute = 30) {
        return r.Handle(b.data(), static_cast<int>(b.size()), {2026, 12, 14, hour, minute});
    }
    Shown view;
};

Bytes Plane(int kind, int value16 = 0, int face = 0) {
    Bytes b = Zero(96);
    Put<int32_t>(b, 0, kind);
    b[5] = static_cast<uint8_t>(face);
    Put<int32_t>(b, 16, value16);
    return b;
}

TEST_F(Rules, PlaneStationsBecomeWorkRecordsOfTheirOwn) {
    auto rules = MakeSafetyRules(0, view);
    EXPECT_EQ(Feed(*rules, Plane(4, 0)), Step::more); // before any station: skipped
    EXPECT_EQ(Feed(*rules, Plane(0)), Step::more);    // settings and route of the log: not used
    EXPECT_EQ(Feed(*rules, Plane(2, 11)), Step::more);
    EXPECT_EQ(Feed(*rules, Plane(3, 0, 0), 10, 5), Step::more);
    EXPECT_EQ(Feed(*rules, Plane(4, 0, 1), 10, 7), Step::more);
    EXPECT_EQ(Feed(*rules, Plane(2, 12)), Step::more);
    // The first station's end: the minute of its last sighting, and the flag.
    const Bytes first = ReadPart(1).children[0].blocks[0];
    EXPECT_EQ(first[10], 10);
    EXPECT_EQ(first[11], 7);
    EXPECT_EQ(Get<int32_t>(first, 88), 1);
    EXPECT_EQ(Feed(*rules, Plane(4, 0, 2), 11, 0), Step::more);
    rules->Finish();
    EXPECT_EQ(view.works, (std::vector<std::pair<int, std::u16string>>{{1, u"復旧(11)"}, {2, u"復旧(12)"}}));
    EXPECT_EQ(view.extras, (std::vector<std::u16string>{u"11", u"12"}));
    EXPECT_EQ(Info(2).name, u"復旧(12)");
    const Tree second = ReadPart(2);
    ASSERT_EQ(second.blocks.size(), 1u); // the settings record
    EXPECT_EQ(second.children[0].blocks[0][11], 0);
    EXPECT_EQ(second.children[0].blocks[0][10], 11);
    EXPECT_EQ(ReadPart(1).children[0].children[0].blocks.size(), 2u);
    EXPECT_EQ(JDbPart0cnt(), 2);
}

TEST_F(Rules, AStationWithoutSightingsKeepsNoEndTime) {
    auto rules = MakeSafetyRules(0, view);
    Feed(*rules, Plane(2, 11));
    Feed(*rules, Plane(2, 12));
    rules->Finish();
    EXPECT_EQ(Get<int32_t>(ReadPart(1).children[0].blocks[0], 88), 0);
    EXPECT_EQ(Get<int32_t>(ReadPart(2).children[0].blocks[0], 88), 0);
}

TEST_F(Rules, ASectionIdentityChangeStartsAWorkRecord) {
    auto rules = MakeSafetyRules(3, view);
    auto rec = [](int identity, double d, int kind) {
        Bytes b = Zero(120);
        Put<int32_t>(b, 0, identity);
        Put<double>(b, 8, d);
        Put<int32_t>(b, 16, kind);
        b[119] = static_cast<uint8_t>(identity);
        return b;
    };
    Feed(*rules, rec(7, 45.5, 1)); // an observation before a set-up: skipped
    Feed(*rules, rec(7, 45.5, 0));
    Feed(*rules, rec(7, 45.5, 1));
    Feed(*rules, rec(7, 45.5, 0)); // same identity: a new set-up in the same record
    Feed(*rules, rec(8, 40.0, 0));
    rules->Finish();
    ASSERT_EQ(view.works.size(), 2u);
    EXPECT_EQ(view.works[0].second, u"No.2+5.500");
    EXPECT_EQ(view.works[1].second, u"No.2");
    EXPECT_EQ(view.extras, (std::vector<std::u16string>{u"45.5000", u"40.0000"}));
    const Tree t = ReadPart(1);
    Bytes cl = Zero(120);
    PutText(cl, 0, u"CL");
    EXPECT_EQ(t.children[0].blocks, (std::vector<Bytes>{cl}));
    ASSERT_EQ(t.children[2].children.size(), 2u);
    EXPECT_EQ(t.children[2].children[0].blocks.size(), 2u);
    const Bytes obs = rec(7, 45.5, 1);
    EXPECT_EQ(t.children[2].children[0].blocks[1], Bytes(obs.begin() + 16, obs.end()));
    Bytes head = Zero(24);
    Put<double>(head, 0, 45.5);
    Put<int16_t>(head, 8, 2026);
    Put<int16_t>(head, 10, 12);
    Put<int16_t>(head, 12, 14);
    Put<int16_t>(head, 14, 9);
    Put<int16_t>(head, 16, 30);
    EXPECT_EQ(t.blocks[0], head);
}

TEST_F(Rules, FixedPointKindsKeepToTheirClass) {
    auto rec = [](int kind, int cls, int value8) {
        Bytes b = Zero(248);
        Put<int32_t>(b, 0, kind);
        Put<int32_t>(b, 4, cls);
        Put<int32_t>(b, 8, value8);
        return b;
    };
    for (int kind : {10, 11}) {
        SCOPED_TRACE(kind);
        Shown seen;
        auto rules = MakeSafetyRules(kind, seen);
        const int mine = kind == 10 ? 0 : 2, other = 2 - mine;
        for (int cls : {other, mine}) {
            Feed(*rules, rec(0, cls, 4));
            Feed(*rules, rec(1, cls, 30 + cls));
            Feed(*rules, rec(2, cls, 0));
            Feed(*rules, rec(3, cls, 0));
            Feed(*rules, rec(3, cls, 0));
        }
        ASSERT_EQ(seen.works.size(), 1u);
        EXPECT_EQ(seen.works[0].second, RecoveryName(30 + mine));
        const Tree t = ReadPart(seen.works[0].first);
        EXPECT_EQ(Info(seen.works[0].first).title, kind == 10 ? u"基準座標観測" : u"定点観測");
        EXPECT_EQ(t.blocks[1], (Bytes{4, 0, 0, 0})); // the first integer of the conditions
        EXPECT_EQ(t.children[0].blocks.size(), 2u);
    }
}

TEST_F(Rules, ControlPointRecordsAreNamedAfterTheirRoute) {
    auto rules = MakeSafetyRules(7, view);
    auto rec = [](int kind, int station = 0) {
        Bytes b = Zero(136);
        PutText(b, 4, u"路線1");
        Put<int32_t>(b, 32, kind);
        Put<int32_t>(b, 48, station);
        return b;
    };
    Feed(*rules, rec(2, 5)); // a station before any class record: skipped
    Feed(*rules, rec(0));
    Feed(*rules, rec(2, 5)); // before a route: skipped
    Feed(*rules, rec(1));
    Feed(*rules, rec(2, 5));
    Feed(*rules, rec(3));
    Feed(*rules, rec(4), 13, 45);
    rules->Finish();
    EXPECT_EQ(view.works, (std::vector<std::pair<int, std::u16string>>{{1, u"路線1"}}));
    const Tree t = ReadPart(1);
    ASSERT_EQ(t.blocks.size(), 2u);
    ASSERT_EQ(t.children.size(), 1u);
    EXPECT_EQ(t.children[0].blocks[0][10], 13);
    EXPECT_EQ(t.children[0].blocks[0][11], 45);
    EXPECT_EQ(t.children[0].children[0].blocks.size(), 2u);
}

// Records an RTK recovery could not write: an eleventh base station, a 501st observation, a
// refused write. Each stops the recovery (2, "中止"), never "finished" with records dropped.
TEST_F(Rules, RtkDroppedRecordsStopTheRecovery) {
    SetIntJkn(u"ZahyoKei", 9);
    auto base = [](int n) {
        Bytes b = Zero(216);
        Put<int32_t>(b, 8, n);
        return b;
    };
    Bytes obs = Zero(216);
    Put<int16_t>(obs, 0, 2);
    struct Case {
        const char* what;
        int bases;          // base records fed first
        int observations;   // then observations, up to the one that stops
        unsigned failWrite; // the store write that fails once the bases are in (0: none)
        int fed;            // the record that stops, counted from the first observation (0: a base)
        int listed;         // work records listed once the run has stopped
    };
    const Case cases[] = {
        {"eleventh base station", 11, 0, 0, 0, 10},
        {"501st observation", 1, 600, 0, 501, 1},
        {"refused observation write", 1, 5, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(JDbReset(), 0);
        auto rules = MakeSafetyRules(6, view);
        Step last = Step::more;
        for (int n = 1; n <= c.bases && last == Step::more; ++n)
            last = Feed(*rules, base(n));
        if (c.observations == 0) {
            EXPECT_EQ(last, Step::stopped);
            // Each base record opened a work record of its own; the eleventh found ten keys known
            // and holds nothing: it goes with the stopped run.
            EXPECT_TRUE(EndRun(false));
            EXPECT_EQ(JDbPart0cnt(), c.listed);
            EXPECT_EQ(Info(11).program, 0);
            continue;
        }
        ASSERT_EQ(last, Step::more);
        if (c.failWrite != 0)
            FailWrite(c.failWrite);
        int fed = 0;
        while (last == Step::more && fed < c.observations) {
            last = Feed(*rules, obs);
            ++fed;
        }
        file_ops::reset();
        EXPECT_EQ(last, Step::stopped);
        EXPECT_EQ(fed, c.fed);
        EXPECT_TRUE(boxes.empty()) << "the RTK writes report no box of their own";
        // A work record at its limit holds all it can and is kept; one cut by a refused write goes.
        EXPECT_TRUE(EndRun(false));
        EXPECT_EQ(JDbPart0cnt(), c.listed);
        if (c.listed == 1) {
            EXPECT_EQ(ReadPart(1).children[2].blocks.size(), 501u) << "the key and 500 observations";
        }
    }
}

TEST_F(Rules, SectionDistancesAndNames) {
    const struct {
        const char16_t* name;
        double distance;
    } distances[] = {{u"No.3+5.5", 65.5}, {u"No.3", 60},     {u"CL+", 0},
                     {u"CL", 0},          {u"No.-1+2", -18}, {u"No.2+-4", 40}};
    for (const auto& c : distances)
        EXPECT_DOUBLE_EQ(SectionDistance(c.name), c.distance) << std::string(c.name, c.name + 3);
    const struct {
        double d;
        const char16_t* name;
    } names[] = {{40, u"No.2"},
                 {45.5, u"No.2+5.500"},
                 {0, u"No.0"},
                 {19.9996, u"No.1"},
                 {1234567.25, u"No.61728+7.2"},
                 {1.8e106, u""},
                 {-1.8e106, u""},
                 {std::nan(""), u""}};
    for (const auto& c : names)
        EXPECT_EQ(MakeStationName(c.d), c.name) << c.d;
    SetAppJkn(99999, u"FKname", u"K");
    EXPECT_EQ(MakeStationName(45.5), u"K2+5.500");
    SetAppJkn(301, u"AutoFlg", u"0");
    EXPECT_EQ(MakeStationName(45.5), u"");
    int n = 0;
    double r = 0;
    SplitStation(20, -5, &n, &r);
    EXPECT_EQ(n, -1);
    EXPECT_DOUBLE_EQ(r, 15);
}

// Names and distances round-trip through one pitch, the section programs' shared one, whatever
// another program's setting says.
TEST_F(Rules, SectionNamesAndDistancesShareOnePitch) {
    SetAppJkn(99999, u"StPichi", u"50");
    SetAppJkn(301, u"StPichi", u"20");
    EXPECT_EQ(MakeStationName(165.5), u"No.3+15.500");
    EXPECT_DOUBLE_EQ(SectionDistance(u"No.3+15.500"), 165.5);
    SetAppJkn(99999, u"StPichi", u"0"); // unusable: the default
    EXPECT_DOUBLE_EQ(SectionDistance(u"No.3"), 60);
}

} // namespace
} // namespace olza::restorer::test
