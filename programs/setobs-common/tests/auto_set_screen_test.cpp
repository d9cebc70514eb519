// The automatic set on the control-point observation screen, headless with the fake instrument:
// the start dialog's texts, modes and refusals; a full-automatic run's steps as a message
// sequence (turn, search, lock, face-2 adjustment, record, next target); the progress window's
// "中止"; the set change's beeps in semi-automatic mode; the end turning back from face 2 and
// opening the accuracy check. Screenshots are saved.

#include "programs/setobs-common/observation_screen.h"
#include "programs/setobs-common/tests/numbered_beeps.h"
#include "programs/setobs-common/tests/observation_screen_fixture.h"

#include "common/shell_messages.h"
#include "platform/device/sound.h"
#include "platform/testkit/message_log.h"
#include "platform/user/controls/button.h"

#include <algorithm>
#include <string>
#include <vector>

namespace olza::setobs {
namespace {

using test::MessageLog;
using test::Msg;

// The observation screen's step messages and instrument events, in the order they arrive.
WNDPROC g_screenProc = nullptr;
LRESULT StepsLogged(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_AUTOSTEP || message == WM_RECSTEP || message == WM_INSTEVENT)
        MessageLog::get().add({hwnd, message, 0, wp, lp});
    return CallWindowProc(g_screenProc, hwnd, message, wp, lp);
}

constexpr unsigned kArgs = test::wparam | test::lparam;

class SetObsAutoSet : public SetObsObservationScreen {
protected:
    void TearDown() override {
        g_screenProc = nullptr;
        MessageLog::get().reset();
        SetObsObservationScreen::TearDown();
    }
    // Route of two set pairs, 1r keyed (backsight 2 at 0° without distance unless given,
    // foresight 3 at 123°45'30" 50.123 m); the screen on the 1L foresight, its steps logged.
    void FirstHalfSet(const char16_t* backsightDistance = nullptr) {
        ASSERT_NO_FATAL_FAILURE(ToObservation(2));
        instrument->Set("status0", 0);
        if (backsightDistance != nullptr) {
            tap(Item(IDC_OB_DISTANCE));
            ASSERT_EQ(Keyed(u"0", u"90", backsightDistance).text, u"");
        } else {
            ASSERT_EQ(Keyed(u"0", u"90").text, u"");
        }
        enter_text(Item(IDC_OB_POINT_NO), u"3");
        ASSERT_EQ(Keyed(u"123.4530", u"85.1020", u"50.123").text, u"");
        ASSERT_EQ(text_of(Item(IDC_BUTTON3)), u"自動");
        HWND screen = Screen(IDC_OB_HA);
        g_screenProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(screen, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StepsLogged)));
        MessageLog::get().reset();
    }
    // Starts a run from "自動": mode given, the start confirmed.
    void Start(bool full) {
        testkit::on_next_modal([full](HWND d) {
            if (full)
                tap(GetDlgItem(d, IDC_AS_FULL));
            answer_box(IDC_TMB_OC_OK);
            tap(GetDlgItem(d, IDOK));
            formkit::screen_test::end_if_open(d);
        });
        tap(Item(IDC_BUTTON3));
        testkit::forget_pending_answers();
    }
    void Event(int code) {
        m_event(code, 0);
        testkit::pump();
    }
    // The progress window (its banner shares its id with the screen's first button).
    static bool ProgressShown() {
        HWND counter = Item(IDC_AP_COUNTER);
        return counter != nullptr && IsWindowVisible(GetParent(counter)) != FALSE;
    }
    static std::vector<int> Beeps() { return NumberedBeeps(); }
    using SetObsObservationScreen::Start;
};

TEST_F(SetObsAutoSet, StartDialogTextsModesAndRefusals) {
    ASSERT_NO_FATAL_FAILURE(FirstHalfSet());
    instrument->Set("status1", 1);
    struct {
        std::u16string title, remaining, semiText, fullText, manualText;
        bool semi = false, ok = false, robotic = false, manual = false;
        bool lockSemi = true, lockFull = true, lockManual = false, lockHiddenBy90 = false;
        std::vector<Box> boxes;
        size_t switchesAfterCancel = 9;
    } seen;
    testkit::on_next_modal([&](HWND d) {
        auto shown = [d](int id) { return IsWindowVisible(GetDlgItem(d, id)) != FALSE; };
        seen.title = text_of(d);
        seen.remaining = text_of(GetDlgItem(d, IDC_AS_REMAINING));
        seen.semi = IsDlgButtonChecked(d, IDC_AS_SEMI) == BST_CHECKED;
        seen.semiText = text_of(GetDlgItem(d, IDC_AS_EXPLANATION));
        seen.lockSemi = shown(IDC_AS_LOCK_OFF);
        seen.robotic = shown(IDC_AS_ROBOTIC);
        seen.manual = shown(IDC_AS_MANUAL);
        seen.ok = IsWindowEnabled(GetDlgItem(d, IDOK)) != FALSE;
        save_screenshot("ctrlobs_auto_start");
        // Full-automatic with a robotic instrument: every 1r reading needs its distance.
        tap(GetDlgItem(d, IDC_AS_FULL));
        seen.fullText = text_of(GetDlgItem(d, IDC_AS_EXPLANATION));
        seen.lockFull = shown(IDC_AS_LOCK_OFF);
        Box box;
        answer_box(IDC_TMB_OK, &box);
        tap(GetDlgItem(d, IDOK));
        seen.boxes.push_back(box);
        // Another instrument: the lock-off switch is offered; without prism it asks to switch.
        instrument->Set("status1", 0);
        tap(GetDlgItem(d, IDC_AS_FULL));
        seen.manualText = text_of(GetDlgItem(d, IDC_AS_EXPLANATION));
        seen.lockManual = shown(IDC_AS_LOCK_OFF);
        tap(GetDlgItem(d, IDC_AS_LOCK_OFF));
        instrument->Set("msr2", 1);
        answer_box(IDC_TMB_OC_CANCEL, &box);
        tap(GetDlgItem(d, IDOK));
        seen.boxes.push_back(box);
        seen.switchesAfterCancel = instrument->Calls("SetMsrMode").size();
        // Switched, then the start itself declined: still open.
        Box confirm;
        answer_box(IDC_TMB_OC_OK, &box);
        answer_box(IDC_TMB_OC_CANCEL, &confirm);
        tap(GetDlgItem(d, IDOK));
        seen.boxes.push_back(box);
        seen.boxes.push_back(confirm);
        // Lock-off not the program's to switch: hidden, and stored off.
        instrument->Set("mode90", 1);
        tap(GetDlgItem(d, IDC_AS_FULL));
        seen.lockHiddenBy90 = !shown(IDC_AS_LOCK_OFF);
        answer_box(IDC_TMB_OC_OK);
        tap(GetDlgItem(d, IDOK));
        formkit::screen_test::end_if_open(d);
    });
    tap(Item(IDC_BUTTON3));
    testkit::forget_pending_answers();
    EXPECT_EQ(seen.title, u"自動対回観測開始");
    EXPECT_EQ(seen.remaining, u"1L:  2点\n2L:  2点\n2r:  2点\n計:  6点");
    EXPECT_TRUE(seen.semi);
    EXPECT_EQ(seen.semiText,
              u"半自動は、観測対象点へ自動的に旋回します。\n※視準作業と記録作業は手動で行います。");
    EXPECT_FALSE(seen.lockSemi);
    EXPECT_TRUE(seen.robotic);
    EXPECT_FALSE(seen.manual);
    EXPECT_TRUE(seen.ok);
    const std::u16string full =
        u"全自動は、観測対象点への旋回→プリズムの捕捉\n→データの取得まで、すべて自動で行います。\n"
        u"※プリズムモードのみでの計測となります。";
    EXPECT_EQ(seen.fullText, full + u"\n※すべての1rデータに対して距離計測が必要です。");
    EXPECT_FALSE(seen.lockFull);
    EXPECT_EQ(seen.manualText, full);
    EXPECT_TRUE(seen.lockManual);
    ASSERT_EQ(seen.boxes.size(), 4u);
    EXPECT_EQ(seen.boxes[0].text, u"1rの観測データで距離が計測されていない点がありますので全自動で開始できま"
                                  u"せん。観測データを確認ください。");
    EXPECT_EQ(seen.boxes[0].caption, u"確認");
    EXPECT_EQ(seen.boxes[1].text, u"全自動での観測は、すべてプリズムモードで観測を行います。プリズムモードに"
                                  u"切り替えます。よろしいですか？");
    EXPECT_EQ(seen.switchesAfterCancel, 0u) << "Cancel changes nothing";
    EXPECT_EQ(seen.boxes[2].text, seen.boxes[1].text);
    EXPECT_EQ(seen.boxes[3].text,
              u"自動対回観測を開始します。よろしいですか？注意：精度劣化の原因となるため、"
              u"　　　機器動作中は手を触れないで　　　ください。");
    EXPECT_EQ(instrument->Calls("SetMsrMode"), (std::vector<std::string>{"SetMsrMode 2 0"}));
    EXPECT_TRUE(seen.lockHiddenBy90);
    // Started: the application flag on, the progress shown.
    EXPECT_TRUE(ProgressShown());
    const auto modes = instrument->Calls("SetCnfMode");
    EXPECT_NE(std::find(modes.begin(), modes.end(), "SetCnfMode 101 1"), modes.end());

    // Abort by "中止"; the lock-off box, ticked before, was stored off.
    Box aborted;
    answer_box(IDC_TMB_OK, &aborted);
    tap(GetDlgItem(GetParent(Item(IDC_AP_COUNTER)), IDCANCEL));
    testkit::forget_pending_answers();
    EXPECT_EQ(aborted.text, u"[中止]ボタンにより処理が中止されました。");
    EXPECT_EQ(aborted.caption, u"自動対回観測の中止");
    EXPECT_FALSE(ProgressShown());
    instrument->Set("mode90", 0);
    bool ticked = true;
    testkit::on_next_modal([&ticked](HWND d) {
        ticked = IsDlgButtonChecked(d, IDC_AS_LOCK_OFF) == BST_CHECKED;
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    tap(Item(IDC_BUTTON3));
    testkit::forget_pending_answers();
    EXPECT_FALSE(ticked);
}

TEST_F(SetObsAutoSet, FullAutomaticStepsAsAMessageSequence) {
    ASSERT_NO_FATAL_FAILURE(FirstHalfSet(u"30.000"));
    instrument->Set("status1", 1);
    instrument->Mark();
    Start(true);
    testkit::pump();
    // Started and turned to 1L F (303°45'30", 274°49'40"), focused at its 1r distance.
    const Msg started[] = {
        {WM_AUTOSTEP, kArgs, 0, 0},
        {WM_AUTOSTEP, kArgs, 1, 0},
        {},
    };
    ok_sequence(started, "start");
    EXPECT_EQ(Half(), "1L");
    EXPECT_EQ(text_of(Item(IDC_OB_POINT_NO)), u"3");
    EXPECT_EQ(text_of(Item(IDC_AP_COUNTER)), u"[  1/  6]");
    EXPECT_EQ(text_of(Item(IDC_AP_TARGET)), u"(1L) [視準点] [    3:]");
    save_screenshot("ctrlobs_auto_progress");
    auto said = instrument->Since();
    EXPECT_NE(std::find(said.begin(), said.end(), "RotateAngle 1093530 989380"), said.end());

    // The turn ends, the search locks; on face 2 with a 1r distance the face is adjusted first.
    instrument->Set("angle1", 1093540);
    instrument->Set("angle3", 989370);
    instrument->Set("dist4", 50.124);
    instrument->Mark();
    Event(12);
    Event(30);
    Event(14);
    Event(22);
    Event(22);
    const Msg recorded[] = {
        {WM_INSTEVENT, kArgs, 12, 0}, {WM_INSTEVENT, kArgs, 30, 0}, {WM_INSTEVENT, kArgs, 14, 0},
        {WM_RECSTEP, kArgs, 3, 0},    {WM_INSTEVENT, kArgs, 22, 0}, {WM_INSTEVENT, kArgs, 22, 0},
        {WM_RECSTEP, kArgs, 1, 0},    {WM_AUTOSTEP, kArgs, 1, 0},   {},
    };
    ok_sequence(recorded, "one observation");
    said = instrument->Since();
    const std::vector<std::string> expected = {"PrismHold 1", "AdjustFace2", "StartDist"};
    for (const std::string& call : expected)
        EXPECT_NE(std::find(said.begin(), said.end(), call), said.end()) << call;
    auto readings = Readings();
    ASSERT_EQ(readings.size(), 3u);
    EXPECT_EQ(readings[2].setIndex, 1);
    EXPECT_EQ(readings[2].pointNo, 3);
    EXPECT_DOUBLE_EQ(readings[2].sd1, 50.124);
    // On to 1L B.
    EXPECT_EQ(text_of(Item(IDC_OB_POINT_NO)), u"2");
    EXPECT_EQ(text_of(Item(IDC_AP_COUNTER)), u"[  2/  6]");

    // The prism not found: aborted with its reason, the progress hidden.
    Box aborted;
    answer_box(IDC_TMB_OK, &aborted);
    Event(32);
    testkit::forget_pending_answers();
    const Msg lost[] = {
        {WM_INSTEVENT, kArgs, 32, 0},
        {WM_AUTOSTEP, kArgs, 4, 1},
        {},
    };
    ok_sequence(lost, "prism lost");
    EXPECT_EQ(aborted.text, u"プリズムが見つからないため、処理を中止しました。");
    EXPECT_EQ(aborted.caption, u"自動対回観測の中止");
    EXPECT_FALSE(ProgressShown());
    EXPECT_EQ(instrument->Calls("SetCnfMode").back(), "SetCnfMode 101 0");
    // Events after the run do nothing.
    Event(15);
    EXPECT_EQ(Readings().size(), 3u);

    // Started again, it goes on with 1L B; a distance that cannot be measured stops it too.
    Start(true);
    testkit::pump();
    EXPECT_EQ(text_of(Item(IDC_OB_POINT_NO)), u"2");
    EXPECT_EQ(text_of(Item(IDC_AP_COUNTER)), u"[  1/  5]");
    MessageLog::get().clear();
    answer_box(IDC_TMB_OK, &aborted);
    Event(25);
    testkit::forget_pending_answers();
    const Msg noDistance[] = {
        {WM_INSTEVENT, kArgs, 25, 0},
        {WM_AUTOSTEP, kArgs, 4, 2},
        {},
    };
    ok_sequence(noDistance, "no distance");
    EXPECT_EQ(aborted.text, u"測距が行えないため、処理を中止しました。");
    EXPECT_FALSE(ProgressShown());
}

TEST_F(SetObsAutoSet, SemiAutomaticBeepsAndTheEndBackOnFaceOne) {
    ASSERT_NO_FATAL_FAILURE(FirstHalfSet());
    sound_log_clear();
    Start(false);
    testkit::pump();
    EXPECT_EQ(Half(), "1L");
    Event(12);
    Event(15);
    // The surveyor records 1L F and 1L B by hand; the set change beeps 8.
    EXPECT_EQ(Keyed(u"303.4540", u"274.4930", u"50.121").text, u"");
    testkit::pump();
    EXPECT_EQ(text_of(Item(IDC_OB_POINT_NO)), u"2");
    EXPECT_EQ(Keyed(u"180.0005", u"270.0010").text, u"");
    testkit::pump();
    EXPECT_EQ(Beeps(), (std::vector<int>{30, 56, 8}));
    EXPECT_EQ(Half(), "2L");
    EXPECT_EQ(instrument->Calls("InputHAngle"), (std::vector<std::string>{"InputHAngle 972000"}));
    EXPECT_EQ(Keyed(u"270", nullptr).text, u"");
    testkit::pump();
    EXPECT_EQ(Keyed(u"33.4550", nullptr).text, u"");
    testkit::pump();
    EXPECT_EQ(Keyed(u"213.4525", nullptr).text, u"");
    testkit::pump();
    // The last reading: done on face 2 turns back, releases the prism, beeps 29, the check opens.
    instrument->Set("angle3", 989370);
    instrument->Mark();
    std::u16string check;
    testkit::on_next_modal([&check](HWND d) {
        check = text_of(d);
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(Keyed(u"90.0005", nullptr).text, u"");
    testkit::pump();
    testkit::forget_pending_answers();
    EXPECT_EQ(check, u"精度検査");
    const auto said = instrument->Since();
    for (const char* call : {"SetCnfMode 101 0", "ReverseAngle", "PrismHold 0"})
        EXPECT_NE(std::find(said.begin(), said.end(), call), said.end()) << call;
    EXPECT_EQ(Beeps().back(), 29);
    EXPECT_EQ(Readings().size(), 8u);
    ASSERT_NE(Item(IDC_CS_SCALE), nullptr) << "accepted: the station screen";
}

} // namespace
} // namespace olza::setobs
