// Phone jobs of the GNSS window: dial-up, hang-up and base-data transfer with their progress,
// outcome boxes and notifications; refusals and a suspend in the middle.

#include "libs/formkit/formkit_resource.h"
#include "libs/gnsslink/face/dialog_rules.h"
#include "libs/gnsslink/face/tests/face_fixture.h"
#include "libs/prefstore/prefstore.h"

#include "platform/core/constants.h"
#include "platform/files/file_system.h"
#include "platform/user/beep.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace olza::gnss::face_test {
namespace {

class PhoneJobs : public FaceTest {
protected:
    void SetUp() override {
        FaceTest::SetUp();
        open_window();
        FillReadyReceiver(engine.data);
        run_steps({64});
        engine.ran.clear();
    }
    // The steps of a job, each queueing the next; the bar is read after each.
    void chain(std::vector<int> steps, int success_at = 0) {
        engine.on_step = [this, steps, success_at](int step) {
            if (step == success_at)
                engine.data.modem_success = true;
            for (size_t i = 0; i + 1 < steps.size(); ++i)
                if (steps[i] == step)
                    window->Runner().queues().append_main(steps[i + 1]);
        };
    }
    void run_job(size_t steps) {
        for (size_t i = 0; i < steps + 2; ++i) {
            tick();
            bars.push_back(window->Progress().Bar());
        }
    }
    static void add_phone_book_entry() {
        CreateDirectory(u"\\Disk\\olzadata", nullptr);
        JtelInit();
        JtelAdd(u"基地局", u"0298001234", 2);
        JtelSave();
    }
    // A dial-up whose modem answered CONNECT, its last steps still to run; the box of its end
    // is answered.
    void start_connected_dial() {
        chain({145, 146, 148});
        engine.ran.clear();
        ASSERT_EQ(window->StartPhoneJob(2, false), 0);
        for (int i = 0; i < 20 && engine.ran.size() < 2; ++i)
            tick();
        ASSERT_EQ(engine.ran, (std::vector<int>{145, 146}));
        engine.data.modem_success = true;
        answer_box(IDC_TMB_OK);
    }
    std::vector<int> bars;
};

TEST_F(PhoneJobs, DialUpFromThePhoneBooksDefaultEntry) {
    add_phone_book_entry();
    const std::vector<int> steps = {145, 146, 147, 148, 150, 152, 153, 155,
                                    157, 158, 159, 160, 162, 164, 166};
    chain(steps, 164);
    std::u16string question;
    answer_box(IDC_TMB_YN_YES, &question);
    ASSERT_EQ(window->StartPhoneJob(2, true), 0);
    EXPECT_EQ(question, flat(u"基地局\n0298001234\nにダイヤルを行います。\n\nよろしいですか？"));
    EXPECT_EQ(engine.phone_mode, 1);
    EXPECT_EQ(engine.dialled, u"0298001234");
    EXPECT_FALSE(IsWindowEnabled(caller));
    ASSERT_TRUE(window->Progress().IsWindowVisible());
    EXPECT_EQ(testkit::text_of(window->Progress().GetSafeHwnd()), u"接続中");
    // Whole on the screen, bar and button: no wider than the screen's 480 pixels.
    RECT shown{};
    GetWindowRect(window->Progress().GetSafeHwnd(), &shown);
    EXPECT_TRUE(shown.left >= 0 && shown.right <= 480) << shown.left << ".." << shown.right;
    window->Progress().SetBar(40);
    testkit::pump();
    testkit::save_screenshot("gnsslink_progress_dialup");
    window->Progress().SetBar(0);
    std::u16string text, caption;
    answer_box(IDC_TMB_OK, &text, &caption);
    run_job(steps.size());
    EXPECT_EQ(std::vector<int>(engine.ran.begin(), engine.ran.begin() + steps.size()), steps);
    // After 146 the bar reads 10, 147 leaves it, 152 sets 30, and 166 ends the job.
    EXPECT_EQ(std::vector<int>(bars.begin(), bars.begin() + 6), (std::vector<int>{0, 10, 10, 20, 40, 30}));
    EXPECT_EQ(text, u"電話が繋がりました。");
    EXPECT_EQ(caption, u"完了");
    EXPECT_EQ(notices, std::vector<int>{101});
    EXPECT_TRUE(IsWindowEnabled(caller));
    EXPECT_FALSE(window->Progress().IsWindowVisible());
    EXPECT_EQ(engine.ran.back(), 48); // the receiver is configured again
}

TEST_F(PhoneJobs, NoCarrierEndsTheDialUpAsFailed) {
    add_phone_book_entry();
    chain({145, 146, 148, 150});
    engine.results[150] = -2; // the modem answered NO CARRIER
    answer_box(IDC_TMB_YN_YES);
    ASSERT_EQ(window->StartPhoneJob(2, true), 0);
    std::u16string text;
    answer_box(IDC_TMB_OK, &text);
    run_job(4);
    EXPECT_EQ(text, flat(u"電話が繋がりませんでした。\n通信状況を確認ください。"));
    EXPECT_EQ(notices, std::vector<int>{102});
    EXPECT_TRUE(IsWindowEnabled(caller));
    EXPECT_EQ(window->PhoneJob(), 0);
}

TEST_F(PhoneJobs, HangUpAndBaseDataTransfer) {
    const struct {
        int kind;
        std::vector<int> steps;
        std::vector<int> bars;
        std::u16string box;
        int notice;
    } cases[] = {
        {3,
         {145, 167, 168, 170, 172, 174, 176, 178},
         {0, 30, 50, 70, 50, 70, 90},
         u"通話を切断しました。",
         103},
        {1,
         {193, 194, 212, 214, 216, 218, 219, 220, 221, 223, 225, 197, 199, 201, 203, 205, 207, 209, 211},
         {0, 10, 20, 30, 40, 50, 50, 50, 30, 40, 50, 60, 60, 70, 80, 80, 90, 90},
         u"転送を完了しました。\n[OK]ボタンを押して、移動局の観測に移って下さい。",
         201},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        notices.clear();
        bars.clear();
        engine.data.modem_success = false;
        chain(c.steps, c.steps[c.steps.size() - 2]);
        answer_box(IDC_TMB_YN_YES);
        ASSERT_EQ(window->StartPhoneJob(c.kind, true), 0);
        EXPECT_EQ(testkit::text_of(window->Progress().GetSafeHwnd()), PhoneJobTitle(c.kind));
        std::u16string text;
        answer_box(IDC_TMB_OK, &text);
        run_job(c.steps.size());
        EXPECT_EQ(std::vector<int>(bars.begin(), bars.begin() + c.bars.size()), c.bars);
        EXPECT_EQ(text, flat(c.box));
        EXPECT_EQ(notices, std::vector<int>{c.notice});
    }
    EXPECT_EQ(engine.phone_mode, 2); // the hang-up set the modem up
}

TEST_F(PhoneJobs, EmptyPhoneBookOrDeclinedQuestionStartsNothing) {
    JtelInit();
    JtelSave();
    std::u16string text, caption;
    answer_box(IDC_TMB_OK, &text, &caption);
    EXPECT_EQ(window->StartPhoneJob(2, true), -1);
    EXPECT_EQ(text, u"電話帳が未登録です。");
    EXPECT_EQ(caption, u"エラー");
    EXPECT_TRUE(IsWindowEnabled(caller));
    for (int kind : {1, 3}) {
        answer_box(IDC_TMB_YN_NO);
        EXPECT_EQ(window->StartPhoneJob(kind, true), -1);
    }
    EXPECT_TRUE(IsWindowEnabled(caller));
    EXPECT_TRUE(window->Runner().queues().empty());
    EXPECT_EQ(window->StartPhoneJob(7, false), -1);
    EXPECT_EQ(window->EndPhoneJob(true), -1);
}

// A job cancelled, or broken off by a failed step, after the modem answered (or the base took
// its record) has not run its last steps: it is reported as not done, and the line is set up
// again from the break.
TEST_F(PhoneJobs, ACancelledOrBrokenOffJobIsNeverReportedDone) {
    const struct {
        int kind;
        std::vector<int> steps;
        bool cancel; // else the third step fails
        std::u16string box;
        int notice;
    } cases[] = {
        {2, {145, 146, 148}, true, u"電話が繋がりませんでした。\n通信状況を確認ください。", 102},
        {2, {145, 146, 148}, false, u"電話が繋がりませんでした。\n通信状況を確認ください。", 102},
        {1, {193, 194, 212}, true, u"転送を中止しました。", 202},
        {1, {193, 194, 212}, false, u"転送を中止しました。", 202},
        {3, {145, 167, 168}, true, u"通話を切断できませんでした。\n通信状況を確認ください。", 104},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << (c.cancel ? " cancelled" : " failed"));
        notices.clear();
        engine.ran.clear();
        engine.results.clear();
        engine.data.modem_success = false;
        chain(c.steps);
        ASSERT_EQ(window->StartPhoneJob(c.kind, false), 0); // resumed: no question
        tick();
        tick();
        ASSERT_EQ(engine.ran, std::vector<int>(c.steps.begin(), c.steps.begin() + 2));
        engine.data.modem_success = true;
        std::u16string text;
        answer_box(IDC_TMB_OK, &text);
        if (c.cancel) {
            testkit::tap(GetDlgItem(window->Progress().GetSafeHwnd(), IDCANCEL));
        } else {
            engine.results[c.steps[2]] = -2;
            tick();
        }
        EXPECT_EQ(text, flat(c.box));
        EXPECT_EQ(notices, std::vector<int>{c.notice});
        EXPECT_FALSE(window->Progress().IsWindowVisible());
        EXPECT_EQ(window->PhoneJob(), 0);
        EXPECT_TRUE(IsWindowEnabled(caller));
        for (int i = 0; i < 3; ++i)
            tick();
        EXPECT_EQ(std::count(engine.ran.begin(), engine.ran.end(), 48), 0) << "not set up for a call";
        testkit::forget_pending_answers();
    }
}

// A dial-up that ends before its last step after the modem connected leaves a call open: it is
// hung up with the hang-up's steps once the line is set up again, and the link goes on.
TEST_F(PhoneJobs, ACallLeftOpenIsHungUpOnceTheLineIsBack) {
    enum class End { cancel, failed_step, suspend };
    const struct {
        End end;
        std::vector<int> notices;
    } cases[] = {{End::cancel, {102}}, {End::failed_step, {102}}, {End::suspend, {1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.end));
        notices.clear();
        ASSERT_NO_FATAL_FAILURE(start_connected_dial());
        if (c.end == End::cancel) {
            testkit::tap(GetDlgItem(window->Progress().GetSafeHwnd(), IDCANCEL));
        } else if (c.end == End::failed_step) {
            engine.results[148] = -2;
            for (int i = 0; i < 20 && notices.empty(); ++i)
                tick();
            engine.results.clear();
        } else {
            SendMessage(window->GetSafeHwnd(), kStepMessage, 6 * 256, 0);
        }
        testkit::forget_pending_answers();
        EXPECT_EQ(notices, c.notices);
        window->ClearQueues();

        // The hang-up's steps, its answer making the modem-success flag.
        engine.ran.clear();
        engine.phone_mode = 0;
        chain({145, 167, 178}, 167);
        std::u16string box;
        answer_box(IDC_TMB_OK, &box); // taken only if a box wrongly opened
        run_steps({64});
        EXPECT_EQ(engine.phone_mode, 2);
        EXPECT_EQ(engine.ran, (std::vector<int>{64, 145, 167, 178, 48}));
        EXPECT_EQ(box, u"");
        EXPECT_EQ(notices, c.notices); // the caller asked for no hang-up
        EXPECT_TRUE(IsWindowEnabled(caller));
        testkit::forget_pending_answers();

        // Once hung up, the line's next start leaves the modem alone.
        engine.ran.clear();
        run_steps({64});
        EXPECT_EQ(engine.ran, std::vector<int>{64});
    }
}

// A hang-up of a call left open that fails is said, and is not tried again at every restart.
TEST_F(PhoneJobs, AFailedHangUpOfACallLeftOpenIsSaidOnce) {
    ASSERT_NO_FATAL_FAILURE(start_connected_dial());
    testkit::tap(GetDlgItem(window->Progress().GetSafeHwnd(), IDCANCEL));
    window->ClearQueues();

    chain({145, 167, 168});
    engine.results[168] = -2; // the modem does not answer
    std::u16string box, caption;
    answer_box(IDC_TMB_OK, &box, &caption);
    run_steps({64});
    EXPECT_EQ(box, flat(u"通話を切断できませんでした。\n通信状況を確認ください。"));
    EXPECT_EQ(caption, u"エラー");
    EXPECT_EQ(notices, std::vector<int>{102});

    window->ClearQueues();
    engine.ran.clear();
    run_steps({64});
    EXPECT_EQ(engine.ran, std::vector<int>{64});
}

TEST_F(PhoneJobs, ASuspendClosesTheProgressWithoutBoxOrNotice) {
    chain({145, 146, 148});
    ASSERT_EQ(window->StartPhoneJob(2, false), 0);
    tick(2);
    std::u16string box;
    answer_box(IDC_TMB_OK, &box); // taken only if a box wrongly opened
    SendMessage(window->GetSafeHwnd(), kStepMessage, 6 * 256, 0);
    EXPECT_EQ(box, u"");
    EXPECT_FALSE(window->Progress().IsWindowVisible());
    EXPECT_TRUE(IsWindowEnabled(caller));
    EXPECT_EQ(window->PhoneJob(), 0);
    EXPECT_EQ(notices, std::vector<int>{1}); // only the link going down
}

} // namespace
} // namespace olza::gnss::face_test
