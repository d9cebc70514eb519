// The utility loaded as the main program loads it, its items run through UtlMain headless: the
// coordinate area initialisation, the send and receive screens with their file runs and the
// serial settings, and the list and plot display with the instrument held while it fills.

#include "utilities/filexfer/filexfer_resource.h"
#include "utilities/filexfer/tests/drive.h"
#include "utilities/filexfer/tests/utility_fixture.h"
#include "utilities/filexfer/xfer_settings.h"

#include "common/program_contract.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tests/proxy_fixture.h"
#include "outside/charmap/charmap.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"
#include "platform/kernel/module.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/listbox.h"
#include "platform/user/window.h"
#include "utilities/filexfer/tests/points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <string_view>
#include <vector>

namespace olza::filexfer {
namespace {

using namespace formkit::screen_test;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

// Reads the label on show in a combo box, so the tests compare what the user sees and not an
// index.
std::u16string ComboText(HWND screen, int id) {
    return text_of(item(screen, id));
}

using drive::Choose;
using drive::Lines;
using drive::RunToEnd;

// One index below the table and two above it; 7 is the highest item these tests run, so 8 probes
// the edge. Run answers 0 and no box is prepared.
TEST_F(Utility, ItemsOutsideTheTableAndItemsStillToComeDoNothing) {
    for (int i : {-1, 8, 100})
        EXPECT_EQ(Run(i), 0) << i;
}

// Two passes over one point: Cancel must leave the count at 1, then OK must bring it to 0.
TEST_F(Utility, AreaInitialisationAsksAndCancelKeepsTheList) {
    Point(1, u"A", 1, 2);
    Box asked;
    int icon = 0;
    // The handler has to be in place before Run, because the box is modal and Run comes back only
    // after it is closed. It may fill the locals by reference, as they outlive that call.
    testkit::on_next_modal([&](HWND box) {
        // The kind of icon is told by which of the four icon controls is visible; icon stays 0 if
        // none is.
        for (int id :
             {IDC_TMB_ICON_STOP, IDC_TMB_ICON_QUESTION, IDC_TMB_ICON_EXCLAMATION, IDC_TMB_ICON_INFORMATION})
            if (IsWindowVisible(GetDlgItem(box, id)))
                icon = id;
        // Text, caption and focus are taken before the tap below, which ends the box and with it
        // the focus that shows the default button.
        asked = {without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT))), text_of(box),
                 GetDlgCtrlID(GetFocus())};
        tap(GetDlgItem(box, IDC_TMB_OC_CANCEL));
        end_if_open(box);
    });
    EXPECT_EQ(Run(7), 0);
    EXPECT_EQ(asked.text, u"登録されている座標、点名をすべて消去します。よろしいですか？");
    EXPECT_EQ(asked.caption, u"座標領域初期化");
    EXPECT_EQ(asked.focused, IDC_TMB_OC_CANCEL); // Cancel is the default
    EXPECT_EQ(icon, IDC_TMB_ICON_EXCLAMATION);   // 0x131: OK and Cancel, the exclamation mark
    EXPECT_EQ(JZaGetCnt(), 1);
    Box done;
    // Answers are used up in the order in which the boxes open: first the question, then the
    // closing message. Only the second is kept for checking.
    answer_box(IDC_TMB_OC_OK);
    answer_box(IDC_TMB_OK, &done);
    EXPECT_EQ(Run(7), 0);
    EXPECT_EQ(JZaGetCnt(), 0);
    EXPECT_EQ(done.text, u"初期化を終了しました。");
    EXPECT_EQ(done.caption, u"初期化終了");
}

// A reset the disk refuses is said, not reported as done.
TEST_F(Utility, AreaInitialisationTheDiskRefusesIsNotReportedAsDone) {
    Point(1, u"A", 1, 2);
    Box done;
    answer_box(IDC_TMB_OC_OK);
    answer_box(IDC_TMB_OK, &done);
    // Set after Point has stored its record, so that the refused write falls in the reset and not
    // in the preparation.
    file_ops::inject({FileOp::write, 1, ENOSPC, 0});
    EXPECT_EQ(Run(7), 0);
    // Taken away before the checks, so that no later file work of the test meets the fault.
    file_ops::reset();
    // Run returns 0 here as it does on success, so only the text and caption of the second box
    // tell the two outcomes apart.
    EXPECT_EQ(done.text, u"座標領域の初期化に失敗しました。");
    EXPECT_EQ(done.caption, u"初期化エラー");
}

// Esc leaves the send and the receive screen alike, whichever control has the focus.
TEST_F(Utility, EscClosesTheSendAndTheReceiveScreen) {
    // If a screen ignored Esc, RunWith would be left waiting for it; the short limit keeps such a
    // failure from holding up the test run.
    testkit::set_unanswered_modal_limit(std::chrono::seconds(2));
    struct Case {
        int utilityItem;
        int focus;
    };
    // The focus goes in turn to different kinds of control, among them combo boxes, number fields,
    // the range list and buttons, since each kind handles keys in its own way and could swallow
    // Esc.
    for (Case c :
         {Case{1, IDC_SEND_DEVICE}, Case{1, IDC_SEND_FROM}, Case{1, IDC_SEND_TO}, Case{1, IDC_SEND_RANGES},
          Case{1, IDC_SEND_START}, Case{2, IDC_RECV_DEVICE}, Case{2, IDC_RECV_SERIAL}}) {
        SCOPED_TRACE(c.focus);
        // Proves that the callback ran to its end; a screen that never opened would otherwise pass
        // unnoticed.
        bool pressed = false;
        RunWith(c.utilityItem, [&](HWND s) {
            SetFocus(item(s, c.focus));
            testkit::press(VK_ESCAPE);
            pressed = true;
        });
        EXPECT_TRUE(pressed);
    }
}

// Three screens in a row: receive with its defaults, a send to a file, then receive again. The
// last one has to show the choices of the send, so the order matters.
TEST_F(Utility, SettingsDefaultsAndTheReceiveScreenFollowsTheLastSend) {
    EXPECT_EQ(ReadComName(), u"COM2:");
    RunWith(2, [](HWND s) {
        EXPECT_EQ(ComboText(s, IDC_RECV_DEVICE), u"RS-232C");
        EXPECT_EQ(ComboText(s, IDC_RECV_FORMAT), u"標準");
        EXPECT_EQ(ComboText(s, IDC_RECV_MODE), u"２次元");
        // The path field and the serial button are opposites: with RS-232C chosen only the button
        // is enabled, and with a file only the path, as the last part of this test checks.
        EXPECT_FALSE(IsWindowEnabled(item(s, IDC_RECV_PATH)));
        EXPECT_TRUE(IsWindowEnabled(item(s, IDC_RECV_SERIAL)));
        save_screenshot("filexfer_receive_default");
    });
    // A send to a file in SIMA 3D: the receive screen opens with the same choice.
    Point(12, u"A-1", 100.00005, 200.0, 30.0);
    RunWith(1, [](HWND s) {
        // The screen opens on the selected ranges with none listed, so there is nothing to send
        // yet. Tapping "all" below lifts this without any range.
        EXPECT_FALSE(IsWindowEnabled(item(s, IDC_SEND_START)));
        Choose(s, IDC_SEND_DEVICE, kFile);
        Choose(s, IDC_SEND_FORMAT, kSima);
        Choose(s, IDC_SEND_MODE, k3D);
        tap(item(s, IDC_SEND_ALL));
        enter_text(item(s, IDC_SEND_PATH), u"\\out.sim");
        // Three modals follow the tap on start: the confirmation, the run screen and the end
        // message. Their answers are queued here in that order, before the tap, which returns only
        // when all three are closed.
        answer_box(IDC_TMB_OC_OK);
        testkit::on_next_modal([](HWND run) {
            // The conversion bracket is open for the run.
            EXPECT_EQ(CharmapTCharToChar_Close(), 0);
            // The Close above served as a probe: 0 means that a conversion was open. It is opened
            // again so that the run can go on converting names and finds its bracket as it left
            // it.
            CharmapTCharToChar_Open();
            RunToEnd(run);
        });
        Box end;
        answer_box(IDC_TMB_OK, &end);
        tap(item(s, IDC_SEND_START));
        EXPECT_EQ(end.text, u"座標送信を終了しました。");
        EXPECT_EQ(end.caption, u"確認");
        EXPECT_EQ(CharmapTCharToChar_Close(), -1);             // closed after the run
        EXPECT_TRUE(IsWindowEnabled(item(s, IDC_SEND_START))); // "すべて" stays ready
    });
    // Pins the SIMA layout: the number is padded to five places and the name to sixteen, and
    // coordinates are rounded to four decimals, so 100.00005 goes out as 100.0001.
    EXPECT_NE(read_host(Host(u"out.sim")).find("A01,   12,A-1             ,100.0001,200.0000,30.0000,\r\n"),
              std::string::npos);
    // Zeroed first, so that a failed read compares as an empty text and not as stray memory.
    WCHAR stored[64] = {};
    GetAppJkn(99998, u"RcvJkn", stored);
    EXPECT_EQ(std::u16string(stored), u"1 2 1");
    RunWith(2, [](HWND s) {
        EXPECT_EQ(ComboText(s, IDC_RECV_DEVICE), u"ファイル");
        EXPECT_EQ(ComboText(s, IDC_RECV_FORMAT), u"ＳＩＭＡ");
        EXPECT_EQ(ComboText(s, IDC_RECV_MODE), u"３次元");
        EXPECT_TRUE(IsWindowEnabled(item(s, IDC_RECV_PATH)));
        EXPECT_FALSE(IsWindowEnabled(item(s, IDC_RECV_SERIAL)));
    });
}

// Walks one open screen through its states, so each step starts from what the one before left: the
// two range rows added early on are still needed by the checks at the end.
TEST_F(Utility, SendScreenRangesFormatsAndTheOverwriteQuestion) {
    // The content serves as a marker: if the refused overwrite touched the file at all, "keep"
    // would be gone.
    write_host(Host(u"old.ZHY"), "keep");
    RunWith(1, [this](HWND s) {
        Choose(s, IDC_SEND_DEVICE, kFile);
        enter_text(item(s, IDC_SEND_PATH), u"\\a.ZHY");
        Choose(s, IDC_SEND_FORMAT, kSima);
        // A change of format replaces the extension in the path, here .ZHY by .sim. A path without
        // a dot has nothing to replace and stays as typed, which the next choice checks.
        EXPECT_EQ(text_of(item(s, IDC_SEND_PATH)), u"\\a.sim");
        enter_text(item(s, IDC_SEND_PATH), u"nodot");
        Choose(s, IDC_SEND_FORMAT, kApa);
        EXPECT_EQ(text_of(item(s, IDC_SEND_PATH)), u"nodot");
        // "選択" without rows: no start.
        EXPECT_FALSE(IsWindowEnabled(item(s, IDC_SEND_START)));
        tap(item(s, IDC_SEND_ADD)); // both fields empty: nothing
        EXPECT_EQ(row_count(item(s, IDC_SEND_RANGES)), 0);
        // Only the upper field is filled. The single number moves to the first column and the
        // second stays empty, so the row stands for point 25 alone.
        enter_text(item(s, IDC_SEND_TO), u"25");
        tap(item(s, IDC_SEND_ADD));
        // Bounds given the wrong way round are swapped when added: 30 and 10 become the row 10 to
        // 30.
        enter_text(item(s, IDC_SEND_FROM), u"30");
        enter_text(item(s, IDC_SEND_TO), u"10");
        tap(item(s, IDC_SEND_ADD));
        HWND list = item(s, IDC_SEND_RANGES);
        ASSERT_EQ(row_count(list), 2);
        EXPECT_EQ(cell(list, 0, 0), u"    25");
        EXPECT_EQ(cell(list, 0, 1), u"");
        EXPECT_EQ(cell(list, 1, 0), u"    10");
        EXPECT_EQ(cell(list, 1, 1), u"    30");
        EXPECT_EQ(text_of(item(s, IDC_SEND_FROM)), u"");
        EXPECT_TRUE(IsWindowEnabled(item(s, IDC_SEND_START)));
        save_screenshot("filexfer_send_ranges");
        // "All" greys the range controls but keeps the rows; going back to "selected" enables the
        // list again.
        tap(item(s, IDC_SEND_ALL));
        EXPECT_FALSE(IsWindowEnabled(item(s, IDC_SEND_FROM)));
        EXPECT_FALSE(IsWindowEnabled(list));
        tap(item(s, IDC_SEND_SELECTED));
        EXPECT_TRUE(IsWindowEnabled(list));
        // The overwrite question answered No starts nothing.
        Choose(s, IDC_SEND_FORMAT, kStandard);
        // Typed after the format is chosen, because choosing a format may rewrite the extension.
        enter_text(item(s, IDC_SEND_PATH), u"\\old.ZHY");
        Box overwrite;
        // Only one answer is prepared: after No, neither the start confirmation nor the run screen
        // may open.
        answer_box(IDC_TMB_YN_NO, &overwrite);
        tap(item(s, IDC_SEND_START));
        EXPECT_EQ(overwrite.text, u"\\old.ZHY は既に存在します。上書きしますか？");
        EXPECT_EQ(overwrite.caption, u"上書き確認");
        EXPECT_EQ(read_host(Host(u"old.ZHY")), "keep");
        // A finished send empties this list, so two rows still there show that no run took place.
        EXPECT_EQ(row_count(list), 2);
        // An empty path is refused.
        enter_text(item(s, IDC_SEND_PATH), u"");
        Box empty;
        answer_box(IDC_TMB_OK, &empty);
        tap(item(s, IDC_SEND_START));
        EXPECT_EQ(empty.text, u"送信ファイル名を入力してください。");
        EXPECT_EQ(empty.caption, u"入力エラー");
    });
    WCHAR stored[64] = {};
    EXPECT_NE(GetAppJkn(99998, u"RcvJkn", stored), 0); // no run started: nothing stored
}

TEST_F(Utility, RangedSendToAFileAndTheCancelQuestionPausesTheRun) {
    // Forty points against a range of 3 to 30, so that numbers wrongly taken from either side of
    // the range would show in the line count.
    for (int no = 1; no <= 40; ++no)
        Point(no, u"P", no, no);
    RunWith(1, [](HWND s) {
        Choose(s, IDC_SEND_DEVICE, kFile);
        enter_text(item(s, IDC_SEND_PATH), u"\\r.zhy");
        enter_text(item(s, IDC_SEND_FROM), u"3");
        enter_text(item(s, IDC_SEND_TO), u"30");
        tap(item(s, IDC_SEND_ADD));
        answer_box(IDC_TMB_OC_OK);
        testkit::on_next_modal([](HWND run) {
            // Advances one tick at a time until the first point is shown, which puts the question
            // in the middle of the run, with points still to send.
            while (text_of(item(run, IDC_RUN_POINT)).empty())
                testkit::advance(1);
            const std::u16string before = text_of(item(run, IDC_RUN_POINT));
            EXPECT_EQ(text_of(item(run, IDC_RUN_WHAT)), u"を送信中です.....");
            Box question;
            // Runs while the question is open, inside the tap on Cancel below. Once that tap
            // returns, the captured text can be checked.
            testkit::on_next_modal([&](HWND box) {
                question = {without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT))), text_of(box), 0};
                testkit::advance(20); // no tick runs while the question is open
                EXPECT_EQ(text_of(item(run, IDC_RUN_POINT)), before);
                tap(GetDlgItem(box, IDC_TMB_YN_NO));
            });
            tap(item(run, IDCANCEL));
            EXPECT_EQ(question.text, u"中止してもよろしいですか？");
            EXPECT_EQ(question.caption, u"確認");
            save_screenshot("filexfer_send_running");
            // The end message is queued only now; earlier, it would have been in line together
            // with the handler for the question.
            answer_box(IDC_TMB_OK);
            RunToEnd(run);
        });
        tap(item(s, IDC_SEND_START));
        // A finished run clears its ranges, and without a range start is greyed again.
        EXPECT_EQ(row_count(item(s, IDC_SEND_RANGES)), 0);
        EXPECT_FALSE(IsWindowEnabled(item(s, IDC_SEND_START)));
    });
    const std::string sent = read_host(Host(u"r.ZHY"));
    // Both bounds are included: 30 - 3 + 1 = 28 lines.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), '\n'), 28);
    // Forty characters are exactly the first line with its line end: 7 up to the name, 16 for the
    // padded name, 2 for the closing quote and comma, 13 for the two values and 2 for the line
    // end. No Z field follows in 2D.
    EXPECT_EQ(sent.substr(0, 40), "\"Z\",3,\"P               \",3.0000,3.0000\r\n");
    EXPECT_EQ(read_host(Host(u"r.IDX")), "Z,\r\n");
    // Yes to the question: the partial file goes, no companion.
    std::filesystem::remove(Host(u"r.ZHY"));
    // With both files gone, no overwrite question can take the answer queued for the start, and
    // the checks at the end cannot be met by files of the first run.
    std::filesystem::remove(Host(u"r.IDX"));
    RunWith(1, [](HWND s) {
        tap(item(s, IDC_SEND_ALL));
        answer_box(IDC_TMB_OC_OK);
        testkit::on_next_modal([](HWND run) {
            while (text_of(item(run, IDC_RUN_POINT)).empty())
                testkit::advance(1);
            // Nothing is queued for an end message, since a run stopped by Yes closes without one.
            answer_box(IDC_TMB_YN_YES);
            tap(item(run, IDCANCEL));
        });
        tap(item(s, IDC_SEND_START));
    });
    EXPECT_FALSE(std::filesystem::exists(Host(u"r.ZHY")));
    EXPECT_FALSE(std::filesystem::exists(Host(u"r.IDX")));
}

TEST_F(Utility, ReceiveChecksTheFileThenImportsAndReportsARefusal) {
    RunWith(2, [](HWND s) {
        Choose(s, IDC_RECV_DEVICE, kFile);
        Box b;
        // An empty path and a missing file are both refused before the start confirmation, so one
        // answer is enough for each tap.
        answer_box(IDC_TMB_OK, &b);
        tap(item(s, IDC_RECV_START));
        EXPECT_EQ(b.text, u"受信ファイルを指示してください。");
        EXPECT_EQ(b.caption, u"選択エラー");
        enter_text(item(s, IDC_RECV_PATH), u"\\none.ZHY");
        answer_box(IDC_TMB_OK, &b);
        tap(item(s, IDC_RECV_START));
        EXPECT_EQ(b.text, u"ファイルが見つかりません。");
    });
    // The middle line carries a number the store refuses. The points before it stay and the lines
    // after it are not read: 7 ends up listed, 9 does not.
    write_host(Host(u"in.ZHY"),
               "\"Z\",7,\"SEVEN\",7.5,8.5\r\n\"Z\",100000,\"BAD\",1,1\r\n\"Z\",9,\"NINE\",9,9\r\n");
    RunWith(2, [](HWND s) {
        Choose(s, IDC_RECV_DEVICE, kFile);
        enter_text(item(s, IDC_RECV_PATH), u"\\in.ZHY");
        Box ask, store, refused;
        answer_box(IDC_TMB_OC_OK, &ask);
        testkit::on_next_modal([](HWND run) {
            // Receiving converts in the other direction, so it is the CharToTChar bracket that is
            // probed here and opened again.
            EXPECT_EQ(CharmapCharToTChar_Close(), 0);
            CharmapCharToTChar_Open();
            RunToEnd(run);
        });
        // The refusal brings two messages after the run, first that the data is over the limit and
        // then that storing failed, so two answers are queued behind the run's handler.
        answer_box(IDC_TMB_OK, &store);
        answer_box(IDC_TMB_OK, &refused);
        tap(item(s, IDC_RECV_START));
        EXPECT_EQ(ask.text, u"受信を開始します。よろしいですか？");
        EXPECT_EQ(ask.caption, u"受信確認");
        EXPECT_EQ(store.text, u"座標データがオーバーしました。");
        EXPECT_EQ(refused.text, u"座標の登録に失敗しました。");
        EXPECT_EQ(refused.caption, u"登録エラー");
    });
    EXPECT_GE(JZaSearchNo(7), 0);
    EXPECT_LT(JZaSearchNo(9), 0);
    // A clean file ends with the end message.
    write_host(Host(u"ok.ZHY"), "\"Z\",9,\"NINE\",9,9");
    RunWith(2, [](HWND s) {
        Choose(s, IDC_RECV_DEVICE, kFile);
        enter_text(item(s, IDC_RECV_PATH), u"\\ok.ZHY");
        answer_box(IDC_TMB_OC_OK);
        testkit::on_next_modal([](HWND run) { RunToEnd(run); });
        Box end;
        answer_box(IDC_TMB_OK, &end);
        tap(item(s, IDC_RECV_START));
        EXPECT_EQ(end.text, u"座標受信を終了しました。");
        EXPECT_EQ(end.caption, u"終了");
    });
    // The only line of the file has no line end, yet it is imported like the others.
    EXPECT_GE(JZaSearchNo(9), 0);
}

TEST_F(Utility, ReceiveOfAFileThatCannotBeOpenedSaysSo) {
    write_host(Host(u"held.ZHY"), "\"Z\",7,\"SEVEN\",7.5,8.5\r\n");
    // There, but held by another writer that shares it with no one.
    HANDLE held =
        CreateFile(u"\\held.ZHY", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Without this handle the import would simply succeed and the checks below would fail for a
    // misleading reason.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    RunWith(2, [](HWND s) {
        Choose(s, IDC_RECV_DEVICE, kFile);
        enter_text(item(s, IDC_RECV_PATH), u"\\held.ZHY");
        // The file is opened only after the start is confirmed, so the confirmation comes first
        // and the failure second. No run screen is expected between them.
        answer_box(IDC_TMB_OC_OK);
        Box failed;
        answer_box(IDC_TMB_OK, &failed);
        tap(item(s, IDC_RECV_START));
        EXPECT_EQ(failed.text, u"ファイルのオープンに失敗しました。");
        EXPECT_EQ(failed.caption, u"エラー");
    });
    // Released only after the screen has closed; the exclusive hold must last through the attempt
    // to open the file.
    CloseHandle(held);
    EXPECT_EQ(JZaGetCnt(), 0);
}

TEST_F(Utility, SerialSettingsGreyedForTheStandardFormatStoreOnlyThePort) {
    // Starts from settings that differ from what the standard format shows, and from a port that
    // the list does not offer, so that stored and merely displayed values can be told apart.
    SetRsPara(0, 0, 0, 0);
    SetAppJkn(99998, u"ComNam", u"COM9:");
    RunWith(1, [](HWND s) {
        next_screen([](HWND rs) {
            EXPECT_EQ(ComboText(rs, IDC_RS_PORT), u"COM2:"); // not in the list: the first entry
            // These are fixed values for the standard format, not the stored ones: with the same
            // stored 0 the APA format further down shows 9600 bps.
            EXPECT_EQ(ComboText(rs, IDC_RS_SPEED), u"1200 bps");
            EXPECT_EQ(ComboText(rs, IDC_RS_LENGTH), u"8 bit");
            EXPECT_EQ(ComboText(rs, IDC_RS_PARITY), u"なし");
            EXPECT_EQ(ComboText(rs, IDC_RS_STOP), u"2 bit");
            EXPECT_FALSE(IsWindowEnabled(item(rs, IDC_RS_SPEED)));
            EXPECT_TRUE(IsWindowVisible(item(rs, IDC_RS_NOTE)));
            save_screenshot("filexfer_serial_standard");
            tap(item(rs, IDOK));
        });
        tap(item(s, IDC_SEND_SERIAL));
    });
    // Starting at -1 makes a read that fills nothing fail, as the sum would be -4. The 0 shows
    // that OK did not write the greyed values back, while the port did change.
    int speed = -1, length = -1, parity = -1, stop = -1;
    GetRsPara(&speed, &length, &parity, &stop);
    EXPECT_EQ(speed + length + parity + stop, 0);
    EXPECT_EQ(ReadComName(), u"COM2:");
    RunWith(1, [](HWND s) {
        // Another format enables the same fields, and now OK has to store the chosen speed and
        // parity.
        Choose(s, IDC_SEND_FORMAT, kApa);
        next_screen([](HWND rs) {
            EXPECT_EQ(ComboText(rs, IDC_RS_SPEED), u"9600 bps");
            EXPECT_TRUE(IsWindowEnabled(item(rs, IDC_RS_SPEED)));
            EXPECT_FALSE(IsWindowVisible(item(rs, IDC_RS_NOTE)));
            Choose(rs, IDC_RS_SPEED, 2);
            Choose(rs, IDC_RS_PARITY, 1);
            tap(item(rs, IDOK));
        });
        tap(item(s, IDC_SEND_SERIAL));
    });
    GetRsPara(&speed, &length, &parity, &stop);
    EXPECT_EQ(speed, 2);
    EXPECT_EQ(parity, 1);
}

// A sixteen-character name of full-width letters is cut by the list box's width on the number's
// line: it gets a line of its own and shows whole there.
TEST_F(Utility, ALongNameShowsWholeInTheList) {
    Point(7, u"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰ", 1, 2, 3);
    RunWith(6, [](HWND s) {
        tap(item(s, IDC_LIST_ALL));
        answer_box(IDC_TMB_OC_OK);
        next_screen([](HWND view) {
            HWND list = item(view, IDC_VIEW_LINES);
            const auto lines = Lines(view);
            // Stops the callback here if lines are missing, since the first two are indexed next.
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(lines[0], u"NO[    7]");
            EXPECT_EQ(lines[1], u"[ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰ    ]");
            // The name's line shows whole at the list box's font.
            RECT client{};
            GetClientRect(list, &client);
            HDC dc = GetDC(list);
            // A fresh device context has the system font selected, so the list's own font must go
            // in before measuring or the width would be that of other glyphs.
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(list, WM_GETFONT, 0, 0)));
            SIZE size{};
            GetTextExtentPoint32(dc, lines[1].c_str(), static_cast<int>(lines[1].size()), &size);
            // The former font goes back in before the context is released, as GDI asks of borrowed
            // contexts.
            SelectObject(dc, old);
            ReleaseDC(list, dc);
            EXPECT_LE(size.cx, client.right);
            save_screenshot("filexfer_list_long_name");
        });
        tap(item(s, IDC_LIST_SHOW));
    });
}

TEST_F(Utility, ListAndPlotOfRangesAndNameOnlyPoints) {
    Point(6, u"SIX", 1.23456, -2.5, 3);
    Point(8, u"NAME");
    Point(12, u"A-1", 100.5, 200.25);
    RunWith(6, [](HWND s) {
        // The title counts every listed point, the name-only one included.
        EXPECT_EQ(text_of(s), u"座標リスト表示  全3点");
        EXPECT_FALSE(IsWindowEnabled(item(s, IDC_LIST_SHOW)));
        // The range 5 to 7 contains only point 6, hence the title with one point.
        enter_text(item(s, IDC_LIST_FROM), u"5");
        enter_text(item(s, IDC_LIST_TO), u"7");
        tap(item(s, IDC_LIST_ADD));
        EXPECT_TRUE(IsWindowEnabled(item(s, IDC_LIST_PLOT)));
        answer_box(IDC_TMB_OC_OK);
        next_screen([](HWND view) {
            EXPECT_EQ(text_of(view), u"座標リスト  1点");
            // The display cuts after four decimals and does not round: 1.23456 shows as 1.2345,
            // unlike the files sent, where 100.00005 becomes 100.0001. A point with a height takes
            // five lines, the rule included.
            EXPECT_EQ(Lines(view),
                      (std::vector<std::u16string>{u"NO[    6][SIX                 ]", u" X[       1.2345]",
                                                   u" Y[      -2.5000]", u" Z[       3.0000]",
                                                   u"-----------------------------------"}));
            save_screenshot("filexfer_list_range");
        });
        tap(item(s, IDC_LIST_SHOW));
        // Showing the list uses the ranges up, so both buttons are greyed until a new choice is
        // made.
        EXPECT_EQ(row_count(item(s, IDC_LIST_RANGES)), 0);
        EXPECT_FALSE(IsWindowEnabled(item(s, IDC_LIST_SHOW)));
        EXPECT_FALSE(IsWindowEnabled(item(s, IDC_LIST_PLOT)));
        // Every point, name-only ones with the check box.
        tap(item(s, IDC_LIST_ALL));
        tap(item(s, IDC_LIST_NAME_ONLY));
        Box ask;
        answer_box(IDC_TMB_OC_OK, &ask);
        next_screen([](HWND view) {
            EXPECT_EQ(text_of(view), u"座標リスト  3点");
            const auto lines = Lines(view);
            // Point 8 has no coordinates and is listed because the name-only box is ticked.
            EXPECT_NE(std::find(lines.begin(), lines.end(), u"NO[    8][NAME                ]"), lines.end());
        });
        tap(item(s, IDC_LIST_SHOW));
        EXPECT_EQ(ask.text, u"登録されている全座標リストを表示します。よろしいですか？");
        // The plot: the name-only point never drawn or counted.
        answer_box(IDC_TMB_OC_OK);
        next_screen([](HWND view) {
            // Points 6 and 12 are counted. The plot uses the same view screen as the list, with
            // the list box hidden.
            EXPECT_EQ(text_of(view), u"座標プロット  2点");
            EXPECT_FALSE(IsWindowVisible(item(view, IDC_VIEW_LINES)));
            save_screenshot("filexfer_plot");
            // A tap on point 6 as the figure reports it.
            Box tapped;
            answer_box(IDC_TMB_OK, &tapped);
            // Cleared just before the pick, so that the beeps checked below belong to it alone.
            sound_log_clear();
            // Stands in for the figure's own notice of a tap; the last argument is the number of
            // the picked point, which comes back in the box's caption.
            SendMessage(view, WM_COMMAND, MAKEWPARAM(IDC_VIEW_PICK, 0), 6);
            testkit::pump();
            EXPECT_EQ(tapped.caption, u"    6:SIX                 ");
            EXPECT_EQ(NumberedBeeps(), std::vector<int>{1});
            EXPECT_EQ(tapped.text, u" X[       1.2345] Y[      -2.5000] Z[       3.0000]");
        });
        tap(item(s, IDC_LIST_PLOT));
    });
}

// Each TSLINKProcessEnable the fake instrument received: its argument and how many lines the
// display's list box held at that moment (-1: no display open).
struct HoldCall {
    int on;
    int lines;
    // Needed to compare the recorded calls with the expected ones as whole vectors.
    bool operator==(const HoldCall&) const = default;
    // Found by GoogleTest through the argument's type, so a failed comparison prints readable
    // calls and not raw bytes.
    friend void PrintTo(const HoldCall& h, std::ostream* os) {
        *os << "{on " << h.on << ", lines " << h.lines << "}";
    }
};
// Global because the observer is a plain function without a place for state of its own; the test
// empties it before use.
std::vector<HoldCall> g_holds;

// Looks through the top-level windows for one that has the display's list box. The callback writes
// the count through its LPARAM and returns FALSE to stop at the first match; if there is none, -1
// remains.
int OpenDisplayLines() {
    int lines = -1;
    EnumWindows(
        [](HWND w, LPARAM out) -> BOOL {
            HWND box = GetDlgItem(w, IDC_VIEW_LINES);
            if (box == nullptr)
                return TRUE;
            *reinterpret_cast<int*>(out) = static_cast<int>(SendMessage(box, LB_GETCOUNT, 0, 0));
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&lines));
    return lines;
}

// Runs at the moment of each observed call and counts the lines right then, which is what ties the
// hold to the state of the filling. Calls by other names are passed over.
void RecordHold(const FakeCall* call) {
    if (std::string_view(call->name) == "TSLINKProcessEnable")
        g_holds.push_back({call->ints[0], OpenDisplayLines()});
}

TEST_F(Utility, ListDisplayHoldsTheInstrumentReportsWhileItFills) {
    tslink_test::FakesInUse fakes;
    ASSERT_EQ(TSLINKInit(m_host), k_fake_int_result);
    tslink_test::Fake fake(tslink_test::k_fake_t);
    ASSERT_TRUE(fake.loaded());
    fake.reset({0, 0.0, nullptr});
    g_holds.clear();
    // Attached after TSLINKInit, so calls made while the library starts up are not recorded.
    fake.observe(RecordHold);
    Point(3, u"P3", 10, 20, 30);
    // The only one of the three without a height, so its entry is one line shorter.
    Point(4, u"P4", 11, 21);
    Point(9, u"P9", 12, 22, 32);
    RunWith(6, [](HWND s) {
        tap(item(s, IDC_LIST_ALL));
        answer_box(IDC_TMB_OC_OK);
        next_screen([](HWND view) {
            EXPECT_EQ(text_of(view), u"座標リスト  3点");
            const auto lines = Lines(view);
            // Points 3 and 9 take five lines each and point 4 takes four, as it has no Z line: 5 +
            // 4 + 5 = 14.
            EXPECT_EQ(lines.size(), 14u);
            for (const char16_t* no : {u"NO[    3][P3                  ]", u"NO[    4][P4                  ]",
                                       u"NO[    9][P9                  ]"})
                EXPECT_NE(std::find(lines.begin(), lines.end(), no), lines.end()) << "missing point line";
        });
        tap(item(s, IDC_LIST_SHOW));
    });
    // Detached before the comparison, so that nothing called later adds to the record.
    fake.observe(nullptr);
    // Held on an empty list, let go once all 14 lines are in; nothing else toggles the hold.
    EXPECT_EQ(g_holds, (std::vector<HoldCall>{{0, 0}, {1, 14}}));
}

} // namespace
} // namespace olza::filexfer
