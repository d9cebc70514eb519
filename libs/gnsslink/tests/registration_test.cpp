/*
 * Drives Registration with made-up positions and a clock moved by hand, and checks when a point is
 * registered and what the surveyor sees and hears. A test sets the conditions, calls Start once
 * and then Step with each new position. A result of 1 means still waiting; 0 means the position
 * was registered or nothing is being recorded any more. Because 0 is ambiguous, the tests also
 * count entries in the event log, where N321 goes with a registered point and N323 with the end of
 * a recording.
 */
#include "libs/gnsslink/engine/registration.h"
#include "libs/gnsslink/tests/fake_events.h"
#include "libs/gnsslink/tests/fake_link.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

namespace olza::gnss {
namespace {

class RegistrationTest : public testkit::DeviceTest {
protected:
    // The epoch count also moves the time stamp: Fix(9) is at 3609 s and Fix(3) at 3603 s, so a
    // lower count is also an earlier position. The precisions are in metres.
    RegistrationFix Fix(int epochs, double h = 0.008, double v = 0.012) {
        RegistrationFix f;
        f.pdop = 1.5;
        f.h_precision = h;
        f.v_precision = v;
        f.statistics_valid = true;
        f.statistics_epochs = epochs;
        f.week = 1500;
        f.seconds_of_week = 3600 + epochs;
        return f;
    }
    // Counts exact matches over the whole log, so numbers add up across a test until the log is
    // cleared.
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(events.log.begin(), events.log.end(), entry));
    }

    test::FakeHost host;
    test::RecordingFixEvents events;
    // Declared after host and events, which it keeps using after construction: members are built
    // in this order and destroyed in reverse.
    Registration reg{host, events};
};

TEST_F(RegistrationTest, ConditionsAreScaledFromTheSettings) {
    ASSERT_EQ(JKJknInit(), 0);
    SetIntJkn(u"SaveMode", 2);
    // In mode 2 this is a distance in hundredths of a metre: 150 becomes 1.5, and the interval
    // stays 0.
    SetIntJkn(u"SaveIntpal", 150);
    SetIntJkn(u"SaveHensaFlg", 1);
    // The deviation limits are stored in thousandths of a metre, so 20 becomes 0.020.
    SetIntJkn(u"SaveHensaH", 20);
    SetIntJkn(u"SaveHensaV", 30);
    SetIntJkn(u"SaveEpocFlg", 0);
    SetIntJkn(u"SaveEpoc", 7); // flag off: not read
    RegistrationConditions c = LoadRegistrationConditions(false);
    EXPECT_EQ(c.mode, 2);
    EXPECT_DOUBLE_EQ(c.distance, 1.5);
    EXPECT_EQ(c.interval, 0);
    EXPECT_DOUBLE_EQ(c.h_limit, 0.020);
    EXPECT_DOUBLE_EQ(c.v_limit, 0.030);
    EXPECT_EQ(c.epochs, 0);
    EXPECT_EQ(c.flags, kDeviationCondition | kSilentRegistration);

    // A DGPS job reads its own mode and value only.
    SetIntJkn(u"DgpsSaveMode", 1);
    // Mode 1 takes its value unscaled, as the interval.
    SetIntJkn(u"DgpsIntpalDgps", 10);
    RegistrationConditions d = LoadRegistrationConditions(true);
    EXPECT_EQ(d.mode, 1);
    EXPECT_EQ(d.interval, 10);
    EXPECT_EQ(d.flags, kSilentRegistration);
    // SaveHensaFlg is still 1 from above, so the zero limit shows that the DGPS branch does not
    // read it.
    EXPECT_DOUBLE_EQ(d.h_limit, 0.0);
}

TEST_F(RegistrationTest, CountdownBeepsInItsLastFiveSecondsOnly) {
    RegistrationConditions c;
    c.delay = 10;
    reg.set_conditions(c);
    EXPECT_EQ(reg.Start(Fix(0), 0), 1);
    EXPECT_EQ(reg.line2(), u"H=0.008m V=0.012m\n観測10秒前");
    // 99 steps of 100 ms bring the clock to 9.9 s. The remaining 0.1 s is shown as 1 second, so
    // the display rounds up; one more step completes the 10 s.
    for (int t = 0; t < 9900; t += 100) {
        clock_advance(100);
        EXPECT_EQ(reg.Step(Fix(0)), 1) << t;
    }
    EXPECT_EQ(count("S486"), 5);
    EXPECT_EQ(reg.line1(), u"PDOP=1.5\n観測 1秒前");
    clock_advance(100);
    EXPECT_EQ(reg.Step(Fix(0)), 0);
    EXPECT_EQ(count("N321"), 1);
}

TEST_F(RegistrationTest, ClockTimeAlreadyPastWaitsForTomorrow) {
    RegistrationConditions c;
    c.flags |= kClockCondition;
    c.start_hour = 8;
    reg.set_conditions(c);
    EXPECT_EQ(reg.Start(Fix(0), 9 * 3600), 1);
    // From 09:00 to 08:00 the next day is 23 hours; this stops one second short.
    clock_advance(23 * 3600 * 1000 - 1000);
    EXPECT_EQ(reg.Step(Fix(0)), 1);
    clock_advance(1000);
    EXPECT_EQ(reg.Step(Fix(0)), 0);
}

TEST_F(RegistrationTest, EpochsCountUpToTheTargetThenTheDeviationDecides) {
    RegistrationConditions c;
    c.flags |= kEpochCondition | kDeviationCondition;
    c.epochs = 5;
    // The limits equal the precisions Fix gives by default, so a plain Fix lies exactly on both,
    // while 0.009 exceeds the horizontal one.
    c.h_limit = 0.008;
    c.v_limit = 0.012;
    reg.set_conditions(c);
    // A receiver still averaging from before: its averaging is restarted first.
    EXPECT_EQ(reg.Start(Fix(9), 0), 1);
    EXPECT_EQ(host.messages, (std::vector<std::pair<int, int>>{{kRecordingIcon, 1}, {kAppendMain, 91}}));
    ASSERT_EQ(host.delayed.size(), 1u);
    EXPECT_EQ(host.delayed[0].step, 89);
    EXPECT_EQ(reg.Step(Fix(9)), 1); // waits until the count drops
    EXPECT_EQ(reg.Step(Fix(3)), 1);
    EXPECT_EQ(reg.line1(), u"PDOP=1.5\nエポック= 3");
    EXPECT_EQ(count("S485"), 3);
    // Out of range: told once, beeped once.
    EXPECT_EQ(reg.Step(Fix(5, 0.009)), 1);
    EXPECT_EQ(reg.line1(), u"H=0.009m V=0.012m\n偏差範囲外");
    EXPECT_EQ(reg.Step(Fix(6, 0.009)), 1);
    EXPECT_EQ(count("S487"), 1);
    // Exactly at the limits passes.
    EXPECT_EQ(reg.Step(Fix(7)), 0);
    EXPECT_EQ(count("N321"), 1);
    EXPECT_EQ(count("N323"), 1); // a single registration ends the recording
    // The larger value is expected: the start's 3609 plus the 5 epochs gives 3614, which is later
    // than the 3607 of the last position.
    EXPECT_EQ(reg.last_seconds(), 3600 + 9 + 5 > 3600 + 7 ? 3600 + 9 + 5 : 3600 + 7);
    EXPECT_FALSE(reg.registering());
}

TEST_F(RegistrationTest, IntervalAndDistanceModesKeepRegistering) {
    RegistrationConditions c;
    c.mode = 1;
    c.interval = 5;
    reg.set_conditions(c);
    EXPECT_EQ(reg.Start(Fix(0), 0), 0); // at once
    // The interval runs from the point registered by Start: at 4.9 s the step still waits, at 5.0
    // s it registers.
    clock_advance(4900);
    EXPECT_EQ(reg.Step(Fix(0)), 1);
    clock_advance(100);
    EXPECT_EQ(reg.Step(Fix(0)), 0);
    EXPECT_EQ(count("N321"), 2);
    EXPECT_TRUE(reg.registering());

    // Shares events with reg, hence the cleared log below. reg is still recording but gets no
    // further steps, so the N321 and N323 entries counted afterwards come from this object.
    Registration far{host, events};
    RegistrationConditions d;
    d.mode = 2;
    d.distance = 1.5;
    far.set_conditions(d);
    RegistrationFix at = Fix(0);
    at.ecef = {1000, 2000, 3000};
    events.log.clear();
    EXPECT_EQ(far.Start(at, 0), 0);
    // Distance is measured from the point registered by Start; 1.499 m is just short of the 1.5 m
    // condition.
    at.ecef[0] += 1.499;
    EXPECT_EQ(far.Step(at), 1);
    EXPECT_EQ(far.line1(), u"PDOP=1.5\n距離=1.499m");
    at.ecef[0] += 0.001;
    EXPECT_EQ(far.Step(at), 0);
    EXPECT_EQ(count("N321"), 2);
    far.Stop(0);
    EXPECT_EQ(count("N323"), 1);
}

// A receiver that gives no statistics cannot show that the epochs and the deviation meet their
// conditions: the surveyor is asked once per recording; Yes registers with the next position, No
// waits (the status says why) until the statistics come.
TEST_F(RegistrationTest, WithoutStatisticsOnlyTheSurveyorsChoiceRegisters) {
    const struct {
        uint32_t flags;
        int mode;
        const char16_t* what; // the conditions the question names; none: not asked
    } cases[] = {
        {kEpochCondition, 0, u"エポック数"},
        {kDeviationCondition, 0, u"偏差"},
        {kEpochCondition | kDeviationCondition, 0, u"エポック数と偏差"},
        {kEpochCondition | kDeviationCondition, 1, u"偏差"}, // epochs count in mode 0 only
        {kEpochCondition, 1, nullptr},
    };
    for (const auto& c : cases) {
        for (bool yes : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.flags << " mode " << c.mode << (yes ? " yes" : " no"));
            events.log.clear();
            host.questions.clear();
            host.answer_yes = yes;
            RegistrationConditions conditions;
            conditions.mode = c.mode;
            conditions.interval = 5;
            conditions.flags |= c.flags;
            conditions.epochs = 5;
            // Both limits lie above the 0.008 and 0.012 of the position, so only the missing
            // statistics can hold the registration back.
            conditions.h_limit = 0.020;
            conditions.v_limit = 0.020;
            Registration r{host, events};
            r.set_conditions(conditions);
            RegistrationFix bare = Fix(0);
            bare.statistics_valid = false;
            if (c.what == nullptr) {
                // With no condition that needs statistics, interval mode registers its first point
                // at once, whatever the answer would be.
                EXPECT_EQ(r.Start(bare, 0), 0);
                EXPECT_EQ(host.questions.size(), 0u);
                EXPECT_EQ(count("N321"), 1);
                continue;
            }
            EXPECT_EQ(r.Start(bare, 0), 1);
            ASSERT_EQ(host.questions.size(), 1u);
            EXPECT_EQ(host.questions[0], std::u16string(u"受信機から統計情報が\n得られないため、\n") +
                                             c.what + u"を\n確認できません。\n\n確認せずに登録しますか？");
            EXPECT_EQ(r.line1(), u"PDOP=1.5\n統計情報なし");
            EXPECT_EQ(r.line2(), u"H=0.008m V=0.012m\n統計情報なし");
            EXPECT_EQ(count("N321"), 0) << "not with the position from before the answer";
            EXPECT_EQ(r.Step(bare), yes ? 0 : 1);
            // After Yes, mode 0 has ended its recording and returns 0 without a second point. Mode
            // 1 goes on recording and returns 1, because the clock has not moved towards its 5 s
            // interval. After No, both modes still wait.
            EXPECT_EQ(r.Step(bare), yes && c.mode == 0 ? 0 : 1);
            EXPECT_EQ(count("N321"), yes ? 1 : 0);
            EXPECT_EQ(host.questions.size(), 1u) << "asked once";
            r.Stop(0);
            // A new recording asks again.
            EXPECT_EQ(r.Start(bare, 0), 1);
            EXPECT_EQ(host.questions.size(), 2u);
        }
    }
}

// Registration stopped while the question is open (the link broke off): the answer registers
// nothing, and a position arriving meanwhile neither asks again nor registers.
TEST_F(RegistrationTest, AnAnswerAfterTheRecordingStoppedRegistersNothing) {
    // Plays what can happen while a question box is open: the host calls back into the same
    // Registration before returning its answer.
    struct StoppingHost : test::FakeHost {
        Registration* reg = nullptr;
        RegistrationFix fix;
        // No Step returns -1 in these tests, so this value would show that the question was never
        // put.
        int inner = -1;
        bool ask_yes_no(std::u16string_view question) override {
            questions.emplace_back(question);
            // Must come before Stop: the expected 1 shows that a position is held back while the
            // recording is still active and its question open.
            inner = reg->Step(fix);
            reg->Stop(0);
            return true;
        }
    } stopping;
    Registration r{stopping, events};
    RegistrationConditions conditions;
    conditions.flags |= kDeviationCondition;
    r.set_conditions(conditions);
    // Has to be set before Start, which asks the question and so uses this pointer.
    stopping.reg = &r;
    stopping.fix = Fix(0);
    stopping.fix.statistics_valid = false;
    // Here 0 means that nothing is being recorded, not that a point was taken; the N321 count of
    // zero below tells the two apart.
    EXPECT_EQ(r.Start(stopping.fix, 0), 0);
    EXPECT_EQ(stopping.inner, 1);
    EXPECT_EQ(stopping.questions.size(), 1u);
    EXPECT_FALSE(r.registering());
    EXPECT_EQ(r.Step(stopping.fix), 0);
    EXPECT_EQ(count("N321"), 0);
}

} // namespace
} // namespace olza::gnss
