// The automatic set's driver on hand-made stations: the order of the targets of one and two set
// pairs, the turning angles worked out by hand (horizon and zenith zero), the 2L backsight set to
// 270° without a turn, focusing only with a 1r distance, the prism released first, the progress
// texts, and the projection-point candidates with the Control key released before the labels.

#include "programs/setobs-common/auto_driver.h"
#include "programs/setobs-common/tests/tables_fixture.h"

#include <string>
#include <vector>

namespace olza::setobs {
namespace {

// Instrument commands the driver gives; the fake notes others too.
std::vector<std::string> Commands(const SetObsInstrument& instrument) {
    std::vector<std::string> out;
    for (const std::string& line : instrument.Log())
        for (const char* prefix : {"PrismHold", "RotateAngle", "AutoFocus", "InputHAngle"})
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
    return out;
}

class SetObsAutoDriver : public SetObsTables {
protected:
    // 1r: backsight 2 at 0° and foresight 3 at 123°45'30" (zenith 85°10'20", 50.123 m).
    void FirstHalfSet() {
        ASSERT_NO_FATAL_FAILURE(Read(2, 0, 90));
        ASSERT_NO_FATAL_FAILURE(Read(3, 123.4530, 85.1020, 50.123));
    }
    // What one Next gives: result, target (set index, point, kind) and the commands.
    struct Step {
        int result;
        int setIndex, point, kind;
        std::vector<std::string> commands;
        std::u16string counter, target;
    };
    Step Next() {
        const size_t before = Commands(*instrument).size();
        Step s{};
        s.result = driver.Next();
        s.setIndex = driver.target().setIndex;
        s.point = driver.target().point;
        s.kind = driver.target().sourceKind;
        const auto all = Commands(*instrument);
        s.commands.assign(all.begin() + static_cast<long>(before), all.end());
        s.counter = driver.progress().counter;
        s.target = driver.progress().target;
        return s;
    }

    AutoDriver driver;
};

using Cmds = std::vector<std::string>;

TEST_F(SetObsAutoDriver, OneSetObservesFaceLeftForesightThenBacksightAndFinishes) {
    ASSERT_NO_FATAL_FAILURE(Route(1));
    ASSERT_NO_FATAL_FAILURE(FirstHalfSet());
    const CtrlRemaining left = RemainingCtrl();
    EXPECT_EQ(std::pair(left.set1L, left.total), std::pair(2, 2));
    driver.Reset(left.total);
    EXPECT_EQ(driver.progress().counter, u"[  0/  2]");
    EXPECT_EQ(driver.progress().state, u"観測前処理中...");

    Step s = Next(); // status 1 answers 0: the prism is released before the turn
    EXPECT_EQ(s.result, kTurning);
    EXPECT_EQ(std::tuple(s.setIndex, s.point, s.kind), std::tuple(1, 3, 4));
    // 303°45'30", zenith 274°49'40"
    EXPECT_EQ(s.commands, (Cmds{"PrismHold 0", "RotateAngle 1093530 989380", "AutoFocus 50.123"}));
    EXPECT_EQ(s.counter, u"[  1/  2]");
    EXPECT_EQ(s.target, u"(1L) [視準点] [    3:]");
    EXPECT_EQ(driver.progress().state, u"を観測中...");
    EXPECT_EQ(driver.target().distanceFlag, 1);
    ASSERT_NO_FATAL_FAILURE(Read(3, 303.4530, 274.4940));

    instrument->Set("status1", 1);
    s = Next(); // no distance to the backsight: no focusing
    EXPECT_EQ(std::tuple(s.result, s.setIndex, s.point, s.kind), std::tuple(kTurning, 1, 2, 3));
    EXPECT_EQ(s.commands, (Cmds{"RotateAngle 648000 972000"}));
    EXPECT_EQ(s.target, u"(1L) [後視点] [    2:]");
    ASSERT_NO_FATAL_FAILURE(Read(2, 180, 270));

    s = Next();
    EXPECT_EQ(s.result, kFinished);
    EXPECT_TRUE(s.commands.empty());
    EXPECT_FALSE(driver.progress().visible);

    // A count short of the total: no target left in the last pair is the end too, labels cleared.
    driver.Reset(5);
    s = Next();
    EXPECT_EQ(s.result, kFinished);
    EXPECT_EQ(s.counter, u"");
    EXPECT_EQ(s.target, u"");
    EXPECT_EQ(driver.progress().state, u"");
}

TEST_F(SetObsAutoDriver, TwoSetsGoOnWithTheSecondPairFromThe270DegreeBacksight) {
    ASSERT_NO_FATAL_FAILURE(Route(2));
    ASSERT_NO_FATAL_FAILURE(FirstHalfSet());
    instrument->Set("status1", 1);
    driver.Reset(RemainingCtrl().total);
    EXPECT_EQ(driver.progress().total, 6);
    EXPECT_EQ(Next().point, 3);
    ASSERT_NO_FATAL_FAILURE(Read(3, 303.4530, 274.4940));
    EXPECT_EQ(Next().point, 2);
    ASSERT_NO_FATAL_FAILURE(Read(2, 180, 270));

    Step s = Next(); // the first pair has no open target, another pair follows
    EXPECT_EQ(s.result, kSetDone);
    EXPECT_TRUE(s.commands.empty());
    EXPECT_EQ(s.target, u"");
    Ctx().currentSetPair = 2;

    const struct {
        int setIndex, point, kind;
        Cmds commands;
        double ha, va;
        const char16_t* target;
    } steps[] = {
        // No turn: the reading set to 270° where 1L left the instrument.
        {2, 2, 3, {"InputHAngle 972000"}, 270, 270, u"(2L) [後視点] [    2:]"},
        // 270° + (303°45'30" - 180°) = 33°45'30"; the 1L zenith.
        {2,
         3,
         4,
         {"RotateAngle 121530 989380", "AutoFocus 50.123"},
         33.4530,
         274.4940,
         u"(2L) [視準点] [    3:]"},
        // 270° + 123°45'30" + 180° = 213°45'30"; the 1r zenith.
        {3,
         3,
         4,
         {"RotateAngle 769530 306620", "AutoFocus 50.123"},
         213.4530,
         85.1020,
         u"(2r) [視準点] [    3:]"},
        {3, 2, 3, {"RotateAngle 324000 324000"}, 90, 90, u"(2r) [後視点] [    2:]"},
    };
    int count = 2;
    for (const auto& step : steps) {
        SCOPED_TRACE(count);
        s = Next();
        EXPECT_EQ(std::tuple(s.result, s.setIndex, s.point, s.kind),
                  std::tuple(kTurning, step.setIndex, step.point, step.kind));
        EXPECT_EQ(s.commands, step.commands);
        EXPECT_EQ(s.target, step.target);
        EXPECT_EQ(driver.progress().count, ++count);
        ASSERT_NO_FATAL_FAILURE(Read(step.point, step.ha, step.va));
    }
    EXPECT_EQ(Next().result, kFinished);
}

TEST_F(SetObsAutoDriver, FaceLeftTurningAnglesForHorizonAndZenithZero) {
    constexpr double kDeg = kPi / 180;
    const struct {
        double h1r, v1r;
        bool horizonZero;
        double h, v; // degrees
    } cases[] = {
        {0, 90, false, 180, 270},      {270, 85.5, false, 90, 274.5},
        {359, 100, false, 179, 260},   {10, 4.5, true, 190, 175.5}, // above the horizon
        {10, 355.5, true, 190, 184.5},                              // below it: 3π - V
        {200, 180, true, 20, 360},                                  // V = π counts as below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v1r);
        double h = 0, v = 0;
        FaceLeftTurn(c.h1r * kDeg, c.v1r * kDeg, c.horizonZero, &h, &v);
        EXPECT_NEAR(h / kDeg, c.h, 1e-9);
        EXPECT_NEAR(v / kDeg, c.v, 1e-9);
    }
}

TEST_F(SetObsAutoDriver, HorizonZeroTurnPassesThroughTheVerticalExchange) {
    ASSERT_NO_FATAL_FAILURE(Route(1));
    instrument->Set("mode10", 1);
    instrument->Set("status1", 1);
    ASSERT_NO_FATAL_FAILURE(Read(2, 0, 0));
    ASSERT_NO_FATAL_FAILURE(Read(3, 123.4530, 4.4940, 50.123)); // 4°49'40" above the horizon
    driver.Reset(2);
    // 180° - 4°49'40" = 175°10'20" exchanged to the instrument's horizon zero: 274°49'40".
    EXPECT_EQ(Next().commands, (Cmds{"RotateAngle 1093530 989380", "AutoFocus 50.123"}));
}

TEST_F(SetObsAutoDriver, ProjectionPointCandidatesAndTheControlKeyFirst) {
    ASSERT_NO_FATAL_FAILURE(Work());
    ASSERT_EQ(StoreObservation(0, 0, Reading(1, 0, 2, 0, 90)), 1);
    ObservationRecord p10 = Reading(2, 0, 10, 45, 90, 20.5);
    p10.pointType = 1;
    ASSERT_EQ(StoreObservation(0, 1, p10), 2);
    ASSERT_EQ(StoreObservation(0, 2, Reading(2, 0, 11, 120, 88)), 3);
    ASSERT_EQ(StoreObservation(0, 3, Reading(2, 1, 11, 300, 272)), 4);
    instrument->Set("status1", 1);
    std::vector<std::u16string> seen; // the target label when the key was released
    driver.releaseControlKey = [&] { seen.push_back(u"key-up:" + driver.progress().target); };
    driver.Reset(RemainingSpur().total);
    EXPECT_EQ(driver.progress().total, 2);

    Step s = Next();
    EXPECT_EQ(std::tuple(s.result, s.setIndex, s.point, s.kind), std::tuple(kTurning, 1, 10, 2));
    EXPECT_EQ(driver.target().pointType, 1);
    EXPECT_EQ(s.commands, (Cmds{"RotateAngle 810000 972000", "AutoFocus 20.500"}));
    EXPECT_EQ(s.target, u"(1L) [視準点] [   10:]");
    ASSERT_EQ(StoreObservation(0, 4, Reading(2, 1, 10, 225, 270)), 5);

    s = Next();
    EXPECT_EQ(std::tuple(s.result, s.point, s.kind), std::tuple(kTurning, 2, 1));
    EXPECT_EQ(s.commands, (Cmds{"RotateAngle 648000 972000"}));
    EXPECT_EQ(s.target, u"(1L) [後視点] [    2:]");
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"key-up:", u"key-up:(1L) [視準点] [   10:]"}));
    ASSERT_EQ(StoreObservation(0, 5, Reading(1, 1, 2, 180, 270)), 6);
    EXPECT_EQ(Next().result, kSpurFinished);
    driver.Reset(1);
    EXPECT_EQ(Next().result, kSpurFinished); // nothing open
    EXPECT_EQ(seen.size(), 2u);
}

} // namespace
} // namespace olza::setobs
