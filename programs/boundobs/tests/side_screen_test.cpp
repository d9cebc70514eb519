// The side observation screen (131) in the loaded program with the fake instrument: the step
// layouts of the four methods, the two readings of a distance, the record step, Enter moving on,
// the missing-field messages with their step, the result screen's cancel and OK, the carry-over
// to the next side, a refused store, the way back and the 300th side.

#include "programs/boundobs/bound_work.h"
#include "programs/boundobs/boundobs_resource.h"
#include "programs/boundobs/tests/program_fixture.h"
#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"

#include "common/records/vertical_zero.h"
#include "common/shell_messages.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/files/file_ops.h"
#include "platform/mfc/win_app.h"
#include "platform/testkit/ui.h"
#include "platform/user/input.h"
#include "platform/user/queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace olza::boundobs {
namespace {

using namespace formkit::screen_test;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

// Drives the side observation screen from outside, as a surveyor and an instrument would. The
// fixture starts the program, passes the conditions and the method menu, and then feeds it taps,
// typed fields and instrument events. The fake instrument holds the values the program asks for
// and logs the calls it receives, so a test can check both the screen and what was asked of the
// instrument. Values have to be set before the event that makes the program read them, and answers
// to boxes and screens have to be armed before the tap that opens them. Angles go to the
// instrument in seconds of arc, 3600 to the degree.
constexpr int kDegree = 3600;

class SideScreenTest : public BoundProgramFixture {
protected:
    void SetUp() override {
        // The instrument has to exist before the base fixture sets the program up, and TearDown
        // releases it after the base fixture is done with it.
        instrument = std::make_unique<setobs::SetObsInstrument>();
        instrument->Set("status0", 1);
        BoundProgramFixture::SetUp();
        SetIntJkn(u"ZhyChk", 0);
        // The four points are the corners of a 20 m square, so neighbours such as K1-K2 or K2-K3
        // lie exactly 20 m apart. The verdicts below rest on that: an observed 20.000 between
        // neighbours agrees with the coordinates.
        for (auto [no, name, x, y] : {std::tuple{1, u"K1", 0.0, 0.0}, std::tuple{2, u"K2", 0.0, 20.0},
                                      std::tuple{3, u"K3", 20.0, 20.0}, std::tuple{4, u"K4", 20.0, 0.0}}) {
            const int i = JZaAppendNoName(no, name);
            ASSERT_GE(i, 0);
            ASSERT_EQ(JZaPutXY(i, x, y), 0);
        }
    }
    void TearDown() override {
        // File faults are cleared first, so that a test that stopped early with a fault still
        // armed does not disturb the base fixture's own teardown.
        file_ops::reset();
        BoundProgramFixture::TearDown();
        instrument.reset();
    }
    // The program started on work record `workNo`, the conditions accepted, then `method`.
    void OpenSide(int method, int workNo = 0) {
        Begin(records::kBoundProgram, u"境界点間観測", workNo);
        tap(Item(IDC_BOUND_NEXT));
        testkit::pump();
        // A failed ASSERT only leaves this helper, not the test that called it. The callers
        // therefore wrap OpenSide in ASSERT_NO_FATAL_FAILURE, otherwise they would go on tapping
        // controls that are not there.
        ASSERT_NE(Item(method), nullptr);
        tap(Item(method));
        testkit::pump();
        ASSERT_NE(Item(IDC_BOUND_STEP_TITLE), nullptr) << "the side observation screen";
    }
    // Delivers the event and then runs the queue, so whatever the screen posted to itself in
    // response has happened when this returns. A test that needs several events to pile up calls
    // m_event directly instead.
    void Event(int code) {
        m_event(code, 0);
        testkit::pump();
    }
    // A distance result of the instrument.
    void Distance(double d) {
        instrument->Set("dist4", d);
        Event(22);
    }
    // Sets what the instrument would read, without telling the program. The angles reach the
    // screen with a later event, such as 41 or 42.
    void Aim(int haSeconds, int vaSeconds) {
        instrument->Set("angle1", haSeconds);
        instrument->Set("angle3", vaSeconds);
    }
    // A control that does not exist counts as not shown, so this can be asked before the screen is
    // up.
    static bool Shown(int id) {
        HWND w = Item(id);
        return w != nullptr && IsWindowVisible(w) != FALSE;
    }
    static bool Enabled(int id) { return IsWindowEnabled(Item(id)) != FALSE; }
    static std::u16string Text(int id) { return text_of(Item(id)); }
    static void Type(int id, std::u16string_view text) { enter_text(Item(id), text); }
    // The ids have to come in the order horizontal angle, vertical angle, first distance, second
    // distance. The one distance text goes into both distance fields, so the two readings agree.
    static void Sighting(const int (&ids)[4], const char16_t* ha, const char16_t* va, const char16_t* d) {
        for (int i = 0; i < 4; ++i)
            Type(ids[i], i == 0 ? ha : i == 1 ? va : d);
    }
    // Taps and notes the box it opens, answered by its OK.
    static Box TapBox(int id) {
        Box seen;
        // The answer is armed before the tap, because the tap does not return until the box has
        // been closed. If no box opens, the unused answer is dropped afterwards and the returned
        // text stays empty, so it cannot be spent on a later box.
        answer_box(IDC_TMB_OK, &seen);
        tap(Item(id));
        testkit::forget_pending_answers();
        return seen;
    }
    // 次へ> with the result screen answered by its OK (or closed); what it showed.
    struct Result {
        std::u16string observed, computed, verdict;
    };
    static Result Finish(bool ok, std::function<void()> beforeAnswer = {}) {
        Result r;
        // The texts are read inside the callback, while the result screen still exists; once it is
        // answered its controls are gone. If the callback does not run, the strings stay empty and
        // a check of the verdict fails.
        next_screen([&](HWND screen) {
            r = {text_of(GetDlgItem(screen, IDC_BOUND_OBSERVED)),
                 text_of(GetDlgItem(screen, IDC_BOUND_COMPUTED)),
                 text_of(GetDlgItem(screen, IDC_BOUND_VERDICT))};
            if (beforeAnswer)
                beforeAnswer();
            if (ok)
                tap_caption_ok(screen);
            else
                SendMessage(screen, WM_COMMAND, IDCANCEL, 0);
        });
        tap(Item(IDC_BOUND_NEXT));
        testkit::pump();
        return r;
    }
    // Loads the work record and reads its sides one after the other, so a test compares what was
    // stored and not what the screen shows. A program started with work number 0 on the fresh
    // device gets its record when the conditions are accepted, which is why the tests ask for
    // record 1.
    std::vector<records::SideRecord> Stored(int workNo) {
        BoundWork& w = work;
        w.Load(records::kBoundProgram, u"", workNo);
        std::vector<records::SideRecord> sides;
        for (int k = 0; k < w.count(); ++k) {
            records::SideRecord s;
            int carried = 0;
            EXPECT_EQ(w.ReadSide(k, &s, &carried), 1);
            sides.push_back(s);
        }
        return sides;
    }
    // Enter as the main program's loop hands it over: through the screens' pretranslation.
    static void PressEnter() {
        input_key_down(VK_RETURN);
        input_key_up(VK_RETURN);
        MSG m{};
        // Each message is offered to the pretranslation first and dispatched only if that did not
        // consume it. Enter moves the steps on in that first stage, so dispatching the key
        // straight to the field would not test it.
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            if (!AfxPreTranslateMessage(&m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
        testkit::pump();
    }
    size_t Calls(const std::string& prefix) const { return instrument->Calls(prefix).size(); }

    // The index order is the one Sighting relies on. There is no array for the instrument point of
    // the eccentric method, because that step has a horizontal angle and nothing else.
    static constexpr int kG1[4] = {IDC_BOUND_G1_HA, IDC_BOUND_G1_VA, IDC_BOUND_G1_SD1, IDC_BOUND_G1_SD2};
    static constexpr int kG2[4] = {IDC_BOUND_G2_HA, IDC_BOUND_G2_VA, IDC_BOUND_G2_SD1, IDC_BOUND_G2_SD2};
    static constexpr int kG4[4] = {IDC_BOUND_G4_HA, IDC_BOUND_G4_VA, IDC_BOUND_G4_SD1, IDC_BOUND_G4_SD2};
    std::unique_ptr<setobs::SetObsInstrument> instrument;
};

// Table-driven: each row returns to the method menu, opens its method and walks to its step, so no
// row depends on the step where the previous one ended.
TEST_F(SideScreenTest, StepLayoutsOfTheFourMethods) {
    // The step is the number of taps on the step-next button after the method opens, so 3 is the
    // fourth step of the eccentric method. One control that belongs to the step and one that does
    // not stand for the whole layout. The back, next and unit flags are the expected button and
    // unit states, and a null shot takes no screenshot.
    struct Layout {
        int method, step;
        const char16_t *caption, *title, *label1, *label2;
        int shown, hidden;
        bool back, next, unit;
        const char* shot;
    };
    const Layout layouts[] = {
        {IDC_BOUND_METHOD_TWO_SIDES, 0, u"２辺夾角観測", u"Ａ点観測", u"水平角", u"鉛直角", IDC_BOUND_G1_SD2,
         IDC_BOUND_G2_HA, false, true, false, "boundobs_side_two_sides"},
        {IDC_BOUND_METHOD_TWO_SIDES, 1, u"２辺夾角観測", u"Ｂ点観測", u"水平角", u"鉛直角", IDC_BOUND_G2_HA,
         IDC_BOUND_G1_HA, true, false, false, nullptr},
        {IDC_BOUND_METHOD_DIRECT, 0, u"直接観測", u"Ｂ点観測", u"水平角", u"鉛直角", IDC_BOUND_G1_HA,
         IDC_BOUND_ELEVATION_A, false, false, false, nullptr},
        {IDC_BOUND_METHOD_ECCENTRIC, 1, u"相互偏心観測", u"偏心点観測", u"水平角", u"鉛直角",
         IDC_BOUND_G2_SD1, IDC_BOUND_STATION_HA, true, true, false, nullptr},
        {IDC_BOUND_METHOD_ECCENTRIC, 2, u"相互偏心観測", u"器械点観測", u"水平角", u"", IDC_BOUND_STATION_HA,
         IDC_BOUND_G2_VA, true, true, false, "boundobs_side_station"},
        {IDC_BOUND_METHOD_ECCENTRIC, 3, u"相互偏心観測", u"Ｂ点観測", u"水平角", u"鉛直角", IDC_BOUND_G4_VA,
         IDC_BOUND_STATION_HA, true, false, false, nullptr},
        {IDC_BOUND_METHOD_TAPE, 0, u"テープ観測", u"テープ観測データ", u"A点標高", u"B点標高",
         IDC_BOUND_AIR_TEMP, IDC_BOUND_G1_HA, false, false, true, "boundobs_side_tape"},
    };
    ASSERT_NO_FATAL_FAILURE(OpenSide(IDC_BOUND_METHOD_TWO_SIDES));
    EXPECT_EQ(Text(IDC_BOUND_TITLE), u"境界点間観測");
    // The first number is the side on the screen, the second the number of stored sides. A new
    // side stands one past the stored ones, so an empty record shows 1 of 0.
    EXPECT_EQ(Text(IDC_BOUND_SIDE_POSITION), u"[  1/  0]");
    EXPECT_FALSE(Enabled(IDC_BOUND_SIDE_DELETE)) << "a new side";
    EXPECT_TRUE(checked(GetParent(Item(IDC_BOUND_CONTINUOUS)), IDC_BOUND_CONTINUOUS));
    for (const Layout& l : layouts) {
        SCOPED_TRACE(testing::Message() << "method button " << l.method << " step " << l.step);
        // This also leaves the screen opened before the loop, so the first row starts from the
        // menu like the others.
        tap(Item(IDC_BOUND_END));
        testkit::pump();
        ASSERT_NE(Item(l.method), nullptr) << "終了 goes back to the menu";
        tap(Item(l.method));
        testkit::pump();
        for (int i = 0; i < l.step; ++i)
            tap(Item(IDC_BOUND_STEP_NEXT));
        EXPECT_EQ(Text(IDC_BOUND_METHOD_CAPTION), l.caption);
        EXPECT_EQ(Text(IDC_BOUND_STEP_TITLE), l.title);
        EXPECT_EQ(Text(IDC_BOUND_LABEL1), l.label1);
        EXPECT_EQ(Text(IDC_BOUND_LABEL2), l.label2);
        EXPECT_TRUE(Shown(l.shown));
        EXPECT_TRUE(Enabled(l.shown));
        // Hidden and disabled are checked separately, since in Windows a hidden control can still
        // be enabled.
        EXPECT_FALSE(Shown(l.hidden));
        EXPECT_FALSE(Enabled(l.hidden));
        EXPECT_EQ(Enabled(IDC_BOUND_STEP_BACK), l.back);
        EXPECT_EQ(Enabled(IDC_BOUND_STEP_NEXT), l.next);
        EXPECT_EQ(Shown(IDC_BOUND_UNIT_AIR_TEMP), l.unit);
        if (l.shot != nullptr)
            save_screenshot(l.shot);
    }
}

TEST_F(SideScreenTest, ReadingsAlternateAndTheRecordStepMeasuresOnlyWhatIsMissing) {
    ASSERT_NO_FATAL_FAILURE(OpenSide(IDC_BOUND_METHOD_DIRECT));
    Type(IDC_BOUND_A_NO, u"1");
    Type(IDC_BOUND_B_NO, u"2");
    Event(40);
    EXPECT_EQ(Calls("StartDist"), 1u);
    // Results fill the first reading, then the second, then the first again. The sequence 20.001,
    // 20.002, 20.000, 20.000 therefore ends with 20.000 in both fields, the two later results
    // having replaced the earlier ones.
    Distance(20.001);
    EXPECT_EQ(Text(IDC_BOUND_G1_SD1), u"20.001");
    EXPECT_EQ(Text(IDC_BOUND_G1_SD2), u"");
    Distance(20.002);
    EXPECT_EQ(Text(IDC_BOUND_G1_SD2), u"20.002");
    Distance(20.000);
    EXPECT_EQ(Text(IDC_BOUND_G1_SD1), u"20.000") << "further results alternate";
    Distance(20.000);
    EXPECT_EQ(Text(IDC_BOUND_G1_SD2), u"20.000");

    // Both distances there: REC captures the angles and finishes the side at once.
    Aim(10 * kDegree, 90 * kDegree);
    Result r;
    // REC itself opens the result screen here, without a tap on the next button, so the screen's
    // answer is armed by hand before event 41 instead of through Finish.
    next_screen([&](HWND screen) {
        r.verdict = text_of(GetDlgItem(screen, IDC_BOUND_VERDICT));
        r.observed = text_of(GetDlgItem(screen, IDC_BOUND_OBSERVED));
        SendMessage(screen, WM_COMMAND, IDCANCEL, 0);
    });
    Event(41);
    testkit::forget_pending_answers();
    EXPECT_EQ(Calls("StartDist"), 1u) << "nothing measured";
    EXPECT_EQ(Text(IDC_BOUND_G1_HA), u"10.0000");
    EXPECT_EQ(Text(IDC_BOUND_G1_VA), u"90.0000");
    // The captured sighting is also handed to the instrument, in seconds of arc: 10 degrees is
    // 36000 and 90 degrees is 324000.
    EXPECT_EQ(Calls("SetFrontPointAngle 36000 324000"), 1u);
    EXPECT_EQ(r.verdict, u"ＯＫ");
    EXPECT_NE(r.observed.find(u"20.000"), std::u16string::npos);
    EXPECT_EQ(Text(IDC_BOUND_SIDE_POSITION), u"[  1/  0]") << "cancel keeps the side";
    EXPECT_EQ(Text(IDC_BOUND_G1_SD1), u"20.000");

    // One distance 0: REC measures twice first, then captures and finishes by itself.
    Type(IDC_BOUND_G1_SD2, u"0");
    // Since lists the calls from this mark on, which leaves out the StartDist of the first part of
    // the test.
    instrument->Mark();
    Aim(11 * kDegree, 90 * kDegree);
    Event(41);
    // A single start serves both readings; the two results that follow come from the same
    // measurement.
    EXPECT_EQ(instrument->Since(), (std::vector<std::string>{"StartDist"}));
    Distance(20.003);
    // The angle field still holds the 10 degrees of the first capture although the telescope now
    // points to 11. Angles are taken when the second reading is in, not when REC is pressed.
    EXPECT_EQ(Text(IDC_BOUND_G1_HA), u"10.0000") << "not yet captured";
    bool resultShown = false;
    next_screen([&](HWND screen) {
        resultShown = true;
        tap_caption_ok(screen);
    });
    Distance(20.003);
    testkit::forget_pending_answers();
    EXPECT_TRUE(resultShown);
    EXPECT_EQ(Text(IDC_BOUND_SIDE_POSITION), u"[  2/  1]") << "OK stored the side";
    const auto sides = Stored(1);
    ASSERT_EQ(sides.size(), 1u);
    EXPECT_EQ(sides[0].method, records::kSideDirect);
    EXPECT_EQ(sides[0].pointA, 1);
    EXPECT_EQ(sides[0].pointB, 2);
    // The second capture replaced the first, so the stored angle is 11 and not the 10 that was on
    // the screen when the result was cancelled.
    EXPECT_DOUBLE_EQ(sides[0].obs1.ha, 11.0);
    EXPECT_DOUBLE_EQ(sides[0].obs1.va, 90.0);
    EXPECT_DOUBLE_EQ(sides[0].obs1.sd1, 20.003);
    EXPECT_DOUBLE_EQ(sides[0].obs1.sd2, 20.003);
    // The next side: A carried from B, the focus on B.
    EXPECT_EQ(Text(IDC_BOUND_A_NO), u"2");
    EXPECT_EQ(Text(IDC_BOUND_B_NO), u"");
    EXPECT_EQ(GetFocus(), Item(IDC_BOUND_B_NO));
    EXPECT_EQ(Text(IDC_BOUND_G1_SD1), u"");
}

// The record step's distance repeats until it is stopped: results that come in behind the second
// reading, before the screen's own step runs, capture nothing more. One capture, one step on; B
// does not take A's sighting, nor is the side finished without B.
TEST_F(SideScreenTest, ResultsBehindTheSecondReadingMoveOneStepOnly) {
    ASSERT_NO_FATAL_FAILURE(OpenSide(IDC_BOUND_METHOD_TWO_SIDES));
    Type(IDC_BOUND_A_NO, u"1");
    Type(IDC_BOUND_B_NO, u"2");
    Aim(10 * kDegree, 90 * kDegree);
    Event(41);
    ASSERT_EQ(Calls("StartDist"), 1u);
    instrument->Set("dist4", 20.0);
    // The events go in without running the queue between them. Two readings complete the step and
    // the third arrives while the screen's move to the next step is still waiting, which is the
    // situation Event would hide by pumping each time.
    for (int i = 0; i < 3; ++i)
        m_event(22, 0);
    // Armed to catch a missing-field message. Had a result behind the second reading finished the
    // side, B's empty sighting would have raised one.
    Box box;
    answer_box(IDC_TMB_OK, &box);
    testkit::pump();
    testkit::forget_pending_answers();
    EXPECT_EQ(box.text, u"") << "no message: the side is not finished";
    EXPECT_EQ(Text(IDC_BOUND_STEP_TITLE), u"Ｂ点観測");
    EXPECT_EQ(Text(IDC_BOUND_G1_HA), u"10.0000");
    EXPECT_EQ(Text(IDC_BOUND_G1_SD1), u"20.000");
    EXPECT_EQ(Text(IDC_BOUND_G2_HA), u"") << "B is not sighted yet";
    EXPECT_EQ(Calls("SetFrontPointAngle 36000 324000"), 1u) << "one capture";
}

TEST_F(SideScreenTest, EccentricEnterAdvanceAndTheStationAngleOnly) {
    ASSERT_NO_FATAL_FAILURE(OpenSide(IDC_BOUND_METHOD_ECCENTRIC));
    // The text goes into the last field of the step, because Enter there leads to the next step
    // and not to another field.
    type_into(Item(IDC_BOUND_G1_SD2), u"5.000");
    PressEnter();
    EXPECT_EQ(Text(IDC_BOUND_STEP_TITLE), u"偏心点観測");
    EXPECT_EQ(GetFocus(), Item(IDC_BOUND_G2_HA));
    type_into(Item(IDC_BOUND_G2_SD2), u"5.000");
    PressEnter();
    EXPECT_EQ(Text(IDC_BOUND_STEP_TITLE), u"器械点観測");
    EXPECT_EQ(GetFocus(), Item(IDC_BOUND_STATION_HA));
    // REC on the instrument point: the horizontal angle only, no distance.
    instrument->Mark();
    Aim(123 * kDegree, 95 * kDegree);
    Event(41);
    EXPECT_EQ(Calls("StartDist"), 0u);
    EXPECT_EQ(Text(IDC_BOUND_STATION_HA), u"123.0000");
    // 123 degrees is 442800 seconds. The vertical angle is passed as -1 although the telescope
    // reads 95 degrees, since this step takes the horizontal angle alone.
    EXPECT_EQ(Calls("SetFrontPointAngle 442800 -1"), 1u);
    EXPECT_EQ(Text(IDC_BOUND_STEP_TITLE), u"Ｂ点観測");
    EXPECT_EQ(GetFocus(), Item(IDC_BOUND_G4_HA));
    tap(Item(IDC_BOUND_STEP_BACK));
    EXPECT_EQ(Text(IDC_BOUND_STEP_TITLE), u"器械点観測");
    EXPECT_GE(Calls("StopDist"), 1u);
    // The angle key on a measuring step takes both angles.
    tap(Item(IDC_BOUND_STEP_BACK));
    Aim(1 * kDegree, 88 * kDegree);
    Event(42);
    EXPECT_EQ(Text(IDC_BOUND_G2_HA), u"1.0000");
    EXPECT_EQ(Text(IDC_BOUND_G2_VA), u"88.0000");
}

TEST_F(SideScreenTest, InjectedObservationAndANewSideInFaceOne) {
    // The telescope in face 2: a new side turns it to face 1.
    instrument->Set("angle3", 300 * kDegree);
    ASSERT_NO_FATAL_FAILURE(OpenSide(IDC_BOUND_METHOD_TWO_SIDES));
    // Exactly one reversal: opening the side must not turn the telescope a second time.
    EXPECT_EQ(Calls("ReverseVAngle"), 1u);
    // An observation handed in whole fills both readings and the angles, then points on.
    instrument->Set("dist21", 15.432);
    // The whole observation has its own distance and angle values, apart from the ones Aim and
    // Distance set.
    instrument->Set("angle19", 30 * kDegree);
    instrument->Set("angle20", 91 * kDegree);
    Event(70);
    // Only one distance is handed in, and it is written to both readings so that the step counts
    // as complete.
    EXPECT_EQ(Text(IDC_BOUND_G1_SD1), u"15.432");
    EXPECT_EQ(Text(IDC_BOUND_G1_SD2), u"15.432");
    EXPECT_EQ(Text(IDC_BOUND_G1_HA), u"30.0000");
    EXPECT_EQ(Text(IDC_BOUND_G1_VA), u"91.0000");
    EXPECT_EQ(GetFocus(), Item(IDC_BOUND_STEP_NEXT));
    tap(Item(IDC_BOUND_STEP_NEXT));
    // The instrument still holds the same observation, so group 2 receives the same values as
    // group 1. What differs is the focus: with no further step it goes to the button that finishes
    // the side.
    Event(70);
    EXPECT_EQ(Text(IDC_BOUND_G2_SD2), u"15.432");
    EXPECT_EQ(GetFocus(), Item(IDC_BOUND_NEXT)) << "the last step";
    // No instrument any more: a measurement in progress stops.
    instrument->Mark();
    Event(0);
    EXPECT_EQ(instrument->Since(), (std::vector<std::string>{"StopDist"}));
}

TEST_F(SideScreenTest, MissingFieldsReportedInOrderOnTheirStep) {
    ASSERT_NO_FATAL_FAILURE(OpenSide(IDC_BOUND_METHOD_TWO_SIDES));
    // Each attempt reports one field, the first one missing, and puts the focus there. The test
    // fills just that much and tries again, which walks through the checks in their order.
    Box b = TapBox(IDC_BOUND_NEXT);
    EXPECT_EQ(b.text, u"Ａ点を入力してください");
    EXPECT_EQ(b.caption, u"入力エラー");
    EXPECT_EQ(GetFocus(), Item(IDC_BOUND_A_NO));
    Type(IDC_BOUND_A_NO, u"1");
    EXPECT_EQ(TapBox(IDC_BOUND_NEXT).text, u"Ｂ点を入力してください");
    Type(IDC_BOUND_B_NO, u"3");
    b = TapBox(IDC_BOUND_NEXT);
    EXPECT_EQ(b.text, u"Ａ点の水平角を入力してください");
    EXPECT_EQ(GetFocus(), Item(IDC_BOUND_G1_HA));
    Sighting(kG1, u"0.0000", u"90.0000", u"20.000");
    b = TapBox(IDC_BOUND_NEXT);
    EXPECT_EQ(b.text, u"Ｂ点の水平角を入力してください");
    EXPECT_EQ(Text(IDC_BOUND_STEP_TITLE), u"Ｂ点観測") << "switched to B's step";
    EXPECT_EQ(GetFocus(), Item(IDC_BOUND_G2_HA));
    Sighting(kG2, u"90.0000", u"90.0000", u"20.000");
    // With the rest of B's group filled, emptying the first distance alone shows that the message
    // names the reading and not just the point.
    Type(IDC_BOUND_G2_SD1, u"");
    EXPECT_EQ(TapBox(IDC_BOUND_NEXT).text, u"Ｂ点の斜距離1を入力してください");
    // None of the refused attempts may leave a record behind.
    EXPECT_EQ(JDbPart0cnt(), 1) << "only the work record of the conditions";

    // The eccentric method's instrument point, and the tape's fields.
    tap(Item(IDC_BOUND_END));
    tap(Item(IDC_BOUND_METHOD_ECCENTRIC));
    Type(IDC_BOUND_A_NO, u"1");
    Type(IDC_BOUND_B_NO, u"3");
    Sighting(kG1, u"0.0000", u"90.0000", u"10.000");
    tap(Item(IDC_BOUND_STEP_NEXT));
    Sighting(kG2, u"45.0000", u"90.0000", u"10.000");
    tap(Item(IDC_BOUND_STEP_NEXT));
    // The second tap passes the instrument point without filling it. B's group is then completed,
    // so the station angle is the only gap and the screen has to go back one step to report it.
    tap(Item(IDC_BOUND_STEP_NEXT));
    Sighting(kG4, u"45.0000", u"90.0000", u"10.000");
    b = TapBox(IDC_BOUND_NEXT);
    EXPECT_EQ(b.text, u"器械点の水平角を入力してください");
    EXPECT_EQ(Text(IDC_BOUND_STEP_TITLE), u"器械点観測");
    EXPECT_EQ(GetFocus(), Item(IDC_BOUND_STATION_HA));
    tap(Item(IDC_BOUND_END));
    tap(Item(IDC_BOUND_METHOD_TAPE));
    Type(IDC_BOUND_A_NO, u"1");
    Type(IDC_BOUND_B_NO, u"2");
    // Each pair fills one field and expects the message for the next one, so the order checked is
    // elevation A, elevation B, air temperature, distance.
    for (auto [fill, message] : {std::pair{IDC_BOUND_ELEVATION_A, u"Ｂ点の標高を入力してください"},
                                 std::pair{IDC_BOUND_ELEVATION_B, u"気温を入力してください"},
                                 std::pair{IDC_BOUND_AIR_TEMP, u"距離を入力してください"}}) {
        Type(fill, u"20");
        EXPECT_EQ(TapBox(IDC_BOUND_NEXT).text, message);
    }
}

// Works on one instrument position for two sides in a row, so that the second side can reuse a
// sighting of the first. Stepping back and deleting then run over the two stored sides.
TEST_F(SideScreenTest, CancelKeepsOkStoresAndTheNextSideCarriesOn) {
    ASSERT_NO_FATAL_FAILURE(OpenSide(IDC_BOUND_METHOD_TWO_SIDES));
    Type(IDC_BOUND_A_NO, u"1");
    Type(IDC_BOUND_B_NO, u"2");
    // The instrument at K4 (20, 0): A 20 m west at 0°, B 28.284 m north-west at 45°.
    Sighting(kG1, u"0.0000", u"90.0000", u"20.000");
    tap(Item(IDC_BOUND_STEP_NEXT));
    Sighting(kG2, u"45.0000", u"90.0000", u"28.284");
    Result r = Finish(false);
    // With sides of 20 and 28.284 and 45 degrees between them, the cosine rule gives 400 + 799.98
    // - 799.99, whose root is 20.000 to the millimetre.
    EXPECT_EQ(r.verdict, u"ＯＫ") << "A-B from the two sides and the angle: 20 m";
    EXPECT_NE(r.observed.find(u"20.000"), std::u16string::npos);
    EXPECT_EQ(Text(IDC_BOUND_G2_SD2), u"28.284") << "cancel keeps the values";
    EXPECT_EQ(Text(IDC_BOUND_SIDE_POSITION), u"[  1/  0]");
    EXPECT_TRUE(Stored(1).empty());
    Finish(true);
    EXPECT_EQ(Text(IDC_BOUND_SIDE_POSITION), u"[  2/  1]");
    // Continuous: A is the previous B, its sighting in group 1, the screen on B's step.
    EXPECT_EQ(Text(IDC_BOUND_A_NO), u"2");
    EXPECT_EQ(Text(IDC_BOUND_G1_HA), u"45.0000");
    EXPECT_EQ(Text(IDC_BOUND_G1_SD2), u"28.284");
    EXPECT_EQ(Text(IDC_BOUND_STEP_TITLE), u"Ｂ点観測");
    EXPECT_EQ(GetFocus(), Item(IDC_BOUND_B_NO));
    save_screenshot("boundobs_side_carried");
    // Radial, chosen now and kept in the settings: the side after keeps this A and its sighting.
    tap(Item(IDC_BOUND_RADIAL));
    WCHAR ren[16] = {};
    // The choice is in the settings as soon as the button is tapped, before the side is finished.
    ASSERT_EQ(GetAppJkn(records::kBoundProgram, u"Ren", ren), 0);
    EXPECT_EQ(std::u16string(ren), u"1");
    Type(IDC_BOUND_B_NO, u"3");
    // K3 lies 20 m from the instrument at 90 degrees. Against the carried sighting of K2 at 45
    // degrees and 28.284 m this is again a 45 degree angle, and K2-K3 comes out at 20 m.
    Sighting(kG2, u"90.0000", u"90.0000", u"20.000");
    EXPECT_EQ(Finish(true).verdict, u"ＯＫ");
    EXPECT_EQ(Text(IDC_BOUND_SIDE_POSITION), u"[  3/  2]");
    // In the continuous mode A would now be 3 with the sighting at 90 degrees. Radial keeps 2 and
    // its 45 degrees.
    EXPECT_EQ(Text(IDC_BOUND_A_NO), u"2");
    EXPECT_EQ(Text(IDC_BOUND_G1_HA), u"45.0000");
    // Back through the stored sides to the menu; a stored side can be deleted.
    tap(Item(IDC_BOUND_SIDE_BACK));
    // The new, still empty side 3 is left without being stored, so the count stays at 2.
    EXPECT_EQ(Text(IDC_BOUND_SIDE_POSITION), u"[  2/  2]");
    EXPECT_EQ(Text(IDC_BOUND_B_NO), u"3");
    EXPECT_EQ(Text(IDC_BOUND_G2_SD1), u"20.000");
    EXPECT_TRUE(Enabled(IDC_BOUND_SIDE_DELETE));
    tap(Item(IDC_BOUND_SIDE_BACK));
    EXPECT_EQ(Text(IDC_BOUND_SIDE_POSITION), u"[  1/  2]");
    Box b;
    answer_box(IDC_TMB_OC_OK, &b);
    tap(Item(IDC_BOUND_SIDE_DELETE));
    EXPECT_EQ(b.text, u"選択中のデータを削除します。削除後はデータを戻せません。よろしいですか？");
    // The later side moves up into the place of the deleted one, so position 1 now shows the side
    // to point 3.
    EXPECT_EQ(Text(IDC_BOUND_SIDE_POSITION), u"[  1/  1]") << "the side that followed";
    EXPECT_EQ(Text(IDC_BOUND_B_NO), u"3");
    tap(Item(IDC_BOUND_SIDE_BACK));
    EXPECT_NE(Item(IDC_BOUND_MENU_COUNT), nullptr) << "<前へ on the first side: the menu";
    EXPECT_EQ(Text(IDC_BOUND_MENU_COUNT), u"1");
}

TEST_F(SideScreenTest, AStoredSideIsNotJudgedUnderAnotherVerticalZero) {
    ASSERT_NO_FATAL_FAILURE(OpenSide(IDC_BOUND_METHOD_DIRECT));
    Type(IDC_BOUND_A_NO, u"1");
    Type(IDC_BOUND_B_NO, u"2");
    // Read under horizon zero: the level sighting shows 0°.
    instrument->Set("mode10", 1);
    instrument->Set("dist21", 20.0);
    instrument->Set("angle19", 0);
    // The instrument value is the same 90 degrees under both settings; it is the mode that makes
    // the screen show it as 0 or as 90.
    instrument->Set("angle20", 90 * kDegree);
    Event(70);
    EXPECT_EQ(Text(IDC_BOUND_G1_VA), u"0.0000");
    EXPECT_EQ(Finish(true).verdict, u"ＯＫ");
    ASSERT_EQ(Stored(1).size(), 1u);
    EXPECT_EQ(Stored(1)[0].verticalZero, records::kVerticalZeroHorizon);

    // The instrument set back to zenith zero: the stored side is refused, not judged with 0° as
    // the zenith, and stays as it was.
    instrument->Set("mode10", 0);
    tap(Item(IDC_BOUND_SIDE_BACK));
    EXPECT_EQ(Text(IDC_BOUND_SIDE_POSITION), u"[  1/  1]");
    // Taken as a zenith angle, the stored 0 would point straight up and leave nothing of the 20 m
    // in the horizontal.
    const Box refused = TapBox(IDC_BOUND_NEXT);
    EXPECT_EQ(refused.text, u"観測時の鉛直角設定（水平０度）が現在の設定（天頂０度）と異なります。"
                            u"鉛直角設定を戻してから再計算してください。");
    EXPECT_EQ(Text(IDC_BOUND_SIDE_POSITION), u"[  1/  1]");
    ASSERT_EQ(Stored(1).size(), 1u);
    EXPECT_EQ(Stored(1)[0].obs1.va, 0.0);
    EXPECT_EQ(Stored(1)[0].verticalZero, records::kVerticalZeroHorizon);

    // Read again under zenith zero: judged and stored with the new note.
    Event(70);
    EXPECT_EQ(Text(IDC_BOUND_G1_VA), u"90.0000");
    EXPECT_EQ(Finish(true).verdict, u"ＯＫ");
    // The new reading replaces the stored side in its place; it does not add a second one.
    ASSERT_EQ(Stored(1).size(), 1u);
    EXPECT_EQ(Stored(1)[0].verticalZero, records::kVerticalZeroZenith);
    EXPECT_EQ(Stored(1)[0].obs1.va, 90.0);
}

TEST_F(SideScreenTest, RefusedStoreStaysOnTheSideWithItsValues) {
    ASSERT_NO_FATAL_FAILURE(OpenSide(IDC_BOUND_METHOD_DIRECT));
    Type(IDC_BOUND_A_NO, u"1");
    Type(IDC_BOUND_B_NO, u"2");
    Sighting(kG1, u"0.0000", u"90.0000", u"20.000");
    Box refused;
    next_screen([&](HWND screen) {
        // The fault is armed once the result screen is up, so it strikes the store that follows OK
        // and not a file access made earlier.
        file_ops::inject({FileOp::any, 1, ENOSPC, 0});
        tap_caption_ok(screen);
    });
    // One tap leads through the result screen and then the error box, so both answers have to be
    // waiting before it.
    answer_box(IDC_TMB_OK, &refused);
    tap(Item(IDC_BOUND_NEXT));
    testkit::pump();
    testkit::forget_pending_answers();
    // The fault is lifted before the record is read and before the second try, so both run against
    // a working store.
    file_ops::reset();
    EXPECT_EQ(refused.caption, u"書き込みエラー");
    EXPECT_EQ(Text(IDC_BOUND_SIDE_POSITION), u"[  1/  0]") << "still side 1";
    EXPECT_EQ(Text(IDC_BOUND_A_NO), u"1");
    EXPECT_EQ(Text(IDC_BOUND_B_NO), u"2");
    EXPECT_EQ(Text(IDC_BOUND_G1_SD2), u"20.000");
    EXPECT_TRUE(Stored(1).empty());
    // Nothing is typed again: the retry succeeds with the values the screen kept.
    Finish(true);
    EXPECT_EQ(Text(IDC_BOUND_SIDE_POSITION), u"[  2/  1]") << "stored on the next try";
    EXPECT_EQ(Stored(1).size(), 1u);
}

// A deletion the store refuses is said; the side stays on the screen and in the work record.
TEST_F(SideScreenTest, RefusedDeletionKeepsTheSide) {
    const int workNo = StoredWork(2);
    Begin(records::kBoundProgram, u"境界点間観測", workNo);
    tap(Item(IDC_BOUND_NEXT));
    testkit::pump();
    tap(Item(IDC_BOUND_METHOD_DIRECT));
    testkit::pump();
    ASSERT_NE(Item(IDC_BOUND_STEP_TITLE), nullptr);
    // The screen opens on the new side 3 of 2, so two steps back reach the first stored side.
    tap(Item(IDC_BOUND_SIDE_BACK));
    tap(Item(IDC_BOUND_SIDE_BACK));
    EXPECT_EQ(Text(IDC_BOUND_SIDE_POSITION), u"[  1/  2]");
    EXPECT_EQ(delete_refused_by_store(Item(IDC_BOUND_SIDE_DELETE)).caption, u"書き込みエラー");
    EXPECT_EQ(Text(IDC_BOUND_SIDE_POSITION), u"[  1/  2]") << "still two sides";
    EXPECT_TRUE(Enabled(IDC_BOUND_SIDE_DELETE));
    EXPECT_EQ(Stored(workNo).size(), 2u);
}

TEST_F(SideScreenTest, TheThreeHundredthSideEndsTheProgram) {
    // One side short of the limit, so the next side stored is the last one allowed.
    const int workNo = StoredWork(records::kBoundMaxSides - 1);
    ASSERT_NO_FATAL_FAILURE(OpenSide(IDC_BOUND_METHOD_DIRECT, workNo));
    EXPECT_EQ(Text(IDC_BOUND_SIDE_POSITION), u"[300/299]");
    // Point A comes from the B of the last stored side, so the carry-over also works when a record
    // is reopened.
    EXPECT_EQ(Text(IDC_BOUND_A_NO), u"2");
    Type(IDC_BOUND_B_NO, u"3");
    Sighting(kG1, u"0.0000", u"90.0000", u"20.000");
    Box last;
    next_screen([](HWND screen) { tap_caption_ok(screen); });
    // The closing message comes after the result screen within the same tap, so both answers are
    // armed in advance.
    answer_box(IDC_TMB_OK, &last);
    tap(Item(IDC_BOUND_NEXT));
    testkit::forget_pending_answers();
    EXPECT_EQ(last.text, u"最大辺数を観測しました。");
    EXPECT_EQ(last.caption, u"確認");
    EXPECT_TRUE(EndRequested());
    EXPECT_EQ(Stored(workNo).size(), size_t(records::kBoundMaxSides));
}

} // namespace
} // namespace olza::boundobs
