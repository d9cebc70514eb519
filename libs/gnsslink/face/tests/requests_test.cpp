// The exports' requests carried out by the GNSS window, and its pause.

#include "libs/formkit/formkit_resource.h"
#include "libs/gnsslink/face/tests/face_fixture.h"

#include <gtest/gtest.h>

namespace olza::gnss::face_test {
namespace {

// Drives the open window with numbered requests, icon taps and step messages, and checks what
// reaches the engine and in which order. SetUp brings the window to a ready receiver with step 64
// and then empties engine.ran, so each test sees only the steps it causes itself. Requests are
// read back from engine.requests, steps from engine.ran and the window's notice codes from
// notices. requesting() reads the queue flag that marks a request as still running.
class Requests : public FaceTest {
protected:
    void SetUp() override {
        FaceTest::SetUp();
        open_window();
        FillReadyReceiver(engine.data);
        run_steps({64});
        engine.ran.clear();
    }
    bool requesting() { return (window->Runner().queues().flags() & kRequestRunning) != 0; }
};

TEST_F(Requests, RestartStopsTheRegistrationFirstAndAsks) {
    const struct {
        int code;
        bool confirm;
        int button; // 0: no box
        std::vector<std::u16string> requests;
        int result;
    } cases[] = {
        {3, true, IDC_TMB_YN_YES, {u"stop", u"rtk restart"}, 0},
        {3, true, IDC_TMB_YN_NO, {u"stop"}, -1},
        {3, false, 0, {u"stop", u"rtk restart"}, 0},
        {4, false, IDC_TMB_YN_YES, {u"stop", u"vrs move"}, 0}, // the move always asks
        {4, true, IDC_TMB_YN_NO, {u"stop"}, -1},
        {0, true, 0, {u"start"}, 0},
        {2, true, 0, {u"start"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.confirm << " " << c.button);
        engine.requests.clear();
        std::u16string question;
        if (c.button != 0)
            answer_box(c.button, &question);
        // For codes 3 and 4 the stop goes out before the question is put: answering No gives -1,
        // yet the log holds {stop} and no start follows it.
        EXPECT_EQ(window->RunRequest(c.code, c.confirm), c.result);
        EXPECT_EQ(engine.requests, c.requests);
        EXPECT_FALSE(requesting()); // the nested stop left the flag to the outer request
        if (c.code == 3 && c.button != 0) {
            EXPECT_EQ(question, u"再初期化を行います。よろしいですか？");
        }
    }
    // With a registration running, code 2 turns from a start into a stop.
    engine.registering = true;
    engine.requests.clear();
    window->RunRequest(2, true);
    EXPECT_EQ(engine.requests, std::vector<std::u16string>{u"stop"});
    EXPECT_EQ(window->RunRequest(9, true), -1);
}

TEST_F(Requests, ModeChangeOnlyWhileConnected) {
    engine.data.link_up = false;
    EXPECT_EQ(window->RunRequest(5, true), -1);
    EXPECT_TRUE(window->Runner().queues().empty());
    engine.data.link_up = true;
    // The result is -1 with the link up as well, so it cannot tell the two cases apart. The
    // difference is the single stop in the log and step 48, which is queued here and runs in the
    // ticks below.
    EXPECT_EQ(window->RunRequest(5, true), -1);
    EXPECT_EQ(engine.requests, std::vector<std::u16string>{u"stop"});
    tick(2);
    EXPECT_EQ(engine.ran, std::vector<int>{48});
}

TEST_F(Requests, RecordingIconStartsOrStopsTheRegistration) {
    SendMessage(window->GetSafeHwnd(), kRecordIconMessage, 1, 0);
    testkit::tap(item(IDC_RECORDING_ICON));
    EXPECT_EQ(notices, std::vector<int>{322});
    // A step message carries kind * 256 + value. Kind 7 sets the recording icon's value, here to
    // 1, and that value turns the next tap from notice 322 into a stop request.
    SendMessage(window->GetSafeHwnd(), kStepMessage, 7 * 256 + 1, 0);
    testkit::tap(item(IDC_RECORDING_ICON));
    EXPECT_EQ(engine.requests, std::vector<std::u16string>{u"stop"});
    EXPECT_EQ(notices, std::vector<int>{322});
}

TEST_F(Requests, PauseHoldsTheMainQueueAndDrainsANmeaReceiver) {
    engine.data.protocol_kind = 2;
    window->SetPaused(true);
    EXPECT_TRUE(engine.draining);
    SendMessage(window->GetSafeHwnd(), kStepMessage, 1 * 256 + 244, 0);
    SendMessage(window->GetSafeHwnd(), kStepMessage, 5 * 256 + 241, 0);
    tick(3);
    // The kind 1 step 244 waits in the main queue while paused, but the kind 5 step 241 still
    // runs, so it overtakes 244 although it was sent later.
    EXPECT_EQ(engine.ran, std::vector<int>{241});
    window->SetPaused(false);
    EXPECT_FALSE(engine.draining);
    tick(2);
    EXPECT_EQ(engine.ran, (std::vector<int>{241, 244}));
    engine.data.protocol_kind = 0;
    window->SetPaused(true);
    EXPECT_FALSE(engine.draining); // the data-collector protocol answers only when asked
    window->SetPaused(false);
}

} // namespace
} // namespace olza::gnss::face_test
