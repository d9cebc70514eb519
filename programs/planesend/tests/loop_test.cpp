// The send loop with a table of test writers, and the progress screen over the selection
// screen: which work records go out in which order, skips, writer errors, the caption and the
// beep, a tick while a step's box is open, the messages at the end.

#include "programs/planesend/left_out.h"
#include "programs/planesend/planesend_resource.h"
#include "programs/planesend/select_dialog.h"
#include "programs/planesend/send_kinds.h"
#include "programs/planesend/send_loop.h"
#include "programs/planesend/send_settings.h"
#include "programs/planesend/send_transport.h"
#include "programs/planesend/send_transport_testing.h"
#include "programs/planesend/send_writers.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/device/sound.h"
#include "platform/kernel/clock.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/dialog/message_box.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace olza::planesend;
using olza::testkit::advance;
using olza::testkit::find_control;
using olza::testkit::on_next_modal;
using olza::testkit::tap;
using olza::testkit::text_of;

// The test writers: each record goes out as two lines, one per step; record 7 is refused by
// its start step; record 9's second step fails with `g_failCode`; record 8's start opens a box.
struct WriterLog {
    // Holds each record number handed to `test_start`, including a refused one, because the number
    // is logged before the refusal is decided.
    std::vector<int> starts;
    // Counts calls of `test_step`, failing ones too, across all records since the last reset.
    int steps = 0;
    int record = 0;
    // Lines of the current record already sent: 0 at its start, 1 after the "a" line, 2 once it is
    // complete.
    int part = 0;
};
// The writers are plain function pointers and carry no state of their own, so what they do is kept
// here. It has to be cleared before each separate run, or the starts of an earlier run are
// compared as well.
WriterLog g_log;
int g_failCode = 4;

// Returning -1 here means the record is refused and the loop goes on to the next one. In
// `test_step` the same value means that the record has more to send, so the two must not be mixed
// up.
int test_start(HWND progress, int record) {
    g_log.starts.push_back(record);
    if (record == 7)
        return -1;
    // The box runs its own message loop inside the start step, so timer ticks keep arriving while
    // this function has not returned. `record` and `part` are set only after the box is closed.
    if (record == 8)
        MessageBox(progress, u"step box", u"test", MB_OK);
    if (record == 6) // as a writer whose tables could not hold a station's sightings
        NoteLeftOutSights(12, 3);
    g_log.record = record;
    g_log.part = 0;
    return 0;
}

// Sends one line per call. For record 5 the first call sends "R5a", moves `part` to 1 and returns
// -1; the second sends "R5b", moves `part` to 2 and returns 0, which ends the record.
int test_step() {
    ++g_log.steps;
    // The failure comes after "R9a" has been sent, so the transfer already holds part of the
    // record when it stops.
    if (g_log.record == 9 && g_log.part == 1)
        return g_failCode;
    // No line end is added here; the CR LF expected in the output comes from below `SendLine`.
    const std::string line = "R" + std::to_string(g_log.record) + (g_log.part == 0 ? "a" : "b");
    // A transport error is passed on unchanged and leaves `part` as it was, since the line did not
    // go out.
    if (const int rc = SendLine(line.c_str()); rc != 0)
        return rc;
    return ++g_log.part == 2 ? 0 : -1;
}

// Each slot gets the same pair of functions, so whichever kind and format a test selects, the same
// writers run.
std::array<SendWriter, 26> TestTable() {
    std::array<SendWriter, 26> t;
    t.fill({test_start, test_step});
    return t;
}

class LoopFixture : public olza::testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JDbInit(), 0);
        // The program context is set before the settings are loaded, and the device, format and
        // file name after it, so that the values the tests rely on are the ones that stand.
        // `EveryKindItsLabelsAndItsCaption` repeats this order for each program.
        SetProgramContext(33, u"平面データ送信");
        LoadSendSettings();
        SetSendDevice(1);
        SetSendFormat(0);
        std::filesystem::create_directories(root() / "My Documents");
        SetSendFileName(u"\\My Documents\\out.35");
        g_log = {};
        g_failCode = 4;
        table = TestTable();
        // The table is handed over as a pointer into this fixture, so it is a member and not a
        // local; `TearDown` takes the pointer back before the fixture is destroyed.
        SetSendWriters(table.data());
        olza::sound_log_clear();
    }
    void TearDown() override {
        SetSendWriters(nullptr);
        ScreenTest::TearDown();
    }
    std::string output() const { return read_host(root() / "My Documents" / "out.35"); }
    // Tells a deleted file from an empty one, which `output` alone might not.
    bool output_exists() const { return std::filesystem::exists(root() / "My Documents" / "out.35"); }
    std::array<SendWriter, 26> table;
};

// The loop alone, over a list given as texts and ticks.
struct ListHost : SendLoopHost {
    // `texts` and `ticks` run in parallel and must have the same length, as the accessors index
    // them unchecked. The texts carry the record number padded with blanks on the left: "  101" is
    // record 101.
    std::vector<std::u16string> texts;
    std::vector<bool> ticks;
    int started = 0;
    std::vector<int> shown;
    int ItemCount() const override { return static_cast<int>(texts.size()); }
    bool ItemTicked(int i) const override { return ticks[static_cast<size_t>(i)]; }
    std::u16string ItemText(int i) const override { return texts[static_cast<size_t>(i)]; }
    HWND ProgressWindow() const override { return nullptr; }
    void TransferStarted() override { ++started; }
    void ShowRecordPart(int record) override { shown.push_back(record); }
};

// The beeps of the sound library (the boxes make sounds of their own).
std::vector<olza::SoundEvent> NumberedBeeps() {
    std::vector<olza::SoundEvent> out;
    for (const auto& e : olza::sound_log())
        if (e.kind == olza::SoundEvent::Kind::NumberedBeep)
            out.push_back(e);
    return out;
}

// The limit of 1000 steps turns a loop that never ends into a returned `LoopState::more`, which
// fails the caller's expectation instead of hanging the test.
LoopState RunToEnd(SendLoop& loop) {
    LoopState s = LoopState::more;
    for (int i = 0; i < 1000 && s == LoopState::more; ++i)
        s = loop.Step();
    return s;
}

// Each case writes to the same file name, so comparing the whole content also shows that a new
// transfer replaces the previous file. In the refused case record 7 appears among the starts and
// the shown records but leaves no line in the file.
TEST_F(LoopFixture, TickedItemsGoOutInListOrder) {
    struct Case {
        const char* what;
        std::vector<std::u16string> texts;
        std::vector<bool> ticks;
        std::vector<int> starts;
        std::string file;
    } cases[] = {
        {"items 2 and 5 of six",
         {u"    1", u"   12", u"    3", u"    4", u"  101", u"    6"},
         {false, true, false, false, true, false},
         {12, 101},
         "R12a\r\nR12b\r\nR101a\r\nR101b\r\n/EOF\r\n"},
        {"a refused record is passed over silently",
         {u"    7", u"    5"},
         {true, true},
         {7, 5},
         "R5a\r\nR5b\r\n/EOF\r\n"},
        {"nothing ticked: start and end only", {u"    1"}, {false}, {}, "/EOF\r\n"},
        {"an empty list", {}, {}, {}, "/EOF\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_log = {};
        ListHost host;
        host.texts = c.texts;
        host.ticks = c.ticks;
        SendLoop loop(host);
        EXPECT_EQ(RunToEnd(loop), LoopState::finished);
        EXPECT_EQ(g_log.starts, c.starts);
        EXPECT_EQ(host.shown, c.starts);
        // The transfer counts as started once even with nothing to send, and the file then holds
        // only the end line.
        EXPECT_EQ(host.started, 1);
        EXPECT_EQ(output(), c.file);
    }
}

TEST_F(LoopFixture, ErrorsStopTheLoop) {
    // A writer's code stops the record at once.
    ListHost host;
    // The failing record comes first, so a start of record 5 would show that the loop went on
    // after the error.
    host.texts = {u"    9", u"    5"};
    host.ticks = {true, true};
    SendLoop loop(host);
    EXPECT_EQ(RunToEnd(loop), LoopState::failed);
    EXPECT_EQ(loop.error(), 4);
    EXPECT_EQ(g_log.starts, std::vector<int>{9});
    // The loop only reports the failure; ending the open transfer is left to its caller, here and
    // in the progress screen.
    AbortTransfer();

    // A device that does not open: no start, no beep of the start.
    SetSendFileName(u"\\No Such Folder\\out.35");
    // An empty list is enough, because the device is opened before the transfer is reported as
    // started and before an item is looked at.
    ListHost none;
    SendLoop failing(none);
    EXPECT_EQ(RunToEnd(failing), LoopState::failed);
    EXPECT_EQ(failing.error(), kSendCreateFailed);
    EXPECT_EQ(none.started, 0);
    AbortTransfer();
}

// A receiver that starts the transfer and takes the block, then refuses the end: a transfer it
// never confirmed is not reported as finished.
std::string g_answers;
int peer_open(const WCHAR*, const WCHAR*) {
    return 0;
}
void peer_close() {}
int peer_send(const void*, int n) {
    return n;
}
// Hands out one scripted byte per call and returns 1. With the script used up it returns 0 and
// moves the test clock on by 100, so that a wait measured on that clock can run out; without this
// the silent receiver case would never end.
int peer_recv(void* buf, int) {
    if (g_answers.empty()) {
        olza::clock_advance(100);
        return 0;
    }
    *static_cast<char*>(buf) = g_answers.front();
    g_answers.erase(0, 1);
    return 1;
}
void peer_flush(int) {}
int peer_error() {
    return 0;
}

TEST_F(LoopFixture, UnconfirmedEndFailsTheTransfer) {
    static constexpr olza::planesend::SerialCalls kPeer{peer_open, peer_open,  peer_close, peer_send,
                                                        peer_recv, peer_flush, peer_error};
    olza::planesend::SetSerialCalls(&kPeer);
    SetSendDevice(0);
    // 0x15 is NAK and 0x06 is ACK. The first NAK asks for the transfer, the ACK takes the block
    // with the end line, and the third byte answers the end: NAK gives error 4, silence gives 3,
    // and ACK gives 0, a finished transfer.
    for (const auto& [answers, result] : std::vector<std::pair<std::string, int>>{
             {"\x15\x06\x15", 4}, {"\x15\x06", 3}, {"\x15\x06\x06", 0}}) {
        g_answers = answers;
        ListHost host;
        SendLoop loop(host);
        const LoopState state = RunToEnd(loop);
        EXPECT_EQ(state, result == 0 ? LoopState::finished : LoopState::failed) << result;
        EXPECT_EQ(loop.error(), result);
        if (state == LoopState::failed)
            AbortTransfer();
    }
    // The calls are global to the transport, so they are put back before another test can use the
    // serial device.
    olza::planesend::SetSerialCalls(nullptr);
}

// Work records 1..6 of plane observation for the selection screen to list.
void AddRecords() {
    // The name is built from a single digit, W1 to W6, so this way of naming works only up to part
    // 9. A failed assertion leaves just this helper, which is why callers wrap it in
    // `ASSERT_NO_FATAL_FAILURE`.
    for (int part = 1; part <= 6; ++part) {
        const std::u16string name = u"W" + std::u16string(1, static_cast<char16_t>(u'0' + part));
        ASSERT_EQ(JDbPart0add(0, part, name.c_str(), 31, u"平面観測", 1), 0);
    }
}

using olza::formkit::screen_test::Box;

class ProgressScreen : public LoopFixture {
protected:
    // Opens the selection screen, ticks the rows, starts the transfer, answers the start
    // question with OK and drives the progress screen with `drive`; `inner` answers a modal
    // loop that opens during the transfer; the end message is kept.
    int Send(std::vector<int> rows, const std::function<void(HWND)>& drive,
             const std::function<void(HWND)>& inner = nullptr) {
        using namespace olza::formkit::screen_test;
        // `DoModal` blocks until the selection screen closes, so all the handling is set up
        // beforehand. The answers are registered in the order in which the windows open: start
        // question, progress screen, the box during the transfer if one is expected, end message.
        // The tap comes last, because it sets the whole chain going.
        next_screen([&](HWND select) {
            HWND list = find_control(select, IDC_SEND_LIST);
            EXPECT_GE(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 6);
            // Rows count from 0 and the records of `AddRecords` from 1, so row 1 is record 2.
            for (int r : rows)
                ListView_SetCheckState(list, r, TRUE);
            answer_box(IDC_TMB_OC_OK, &start);
            next_screen(drive);
            if (inner)
                on_next_modal(inner);
            answer_box(IDC_TMB_OK, &end);
            tap(find_control(select, IDC_SEND_NEXT));
        });
        SendSelectDialog screen;
        return static_cast<int>(screen.DoModal());
    }
    static void RunOut(HWND progress) {
        // One `advance(5)` gives the progress screen one tick. The loop stops as soon as the
        // window is gone, and after 200 ticks at the latest.
        for (int i = 0; i < 200 && IsWindow(progress); ++i)
            advance(5);
    }
    Box start, end;
};

TEST_F(ProgressScreen, WholeTransferCaptionAndBeep) {
    ASSERT_NO_FATAL_FAILURE(AddRecords());
    std::vector<std::u16string> captions;
    // 99 cannot pass the later check for 0, so the check fails if the progress handler never ran.
    size_t beepsBeforeStart = 99;
    const int result = Send({1, 4}, [&](HWND progress) {
        captions.push_back(text_of(progress));
        EXPECT_EQ(text_of(find_control(progress, IDC_SEND_A_LABEL)), u"器械点");
        EXPECT_EQ(text_of(find_control(progress, IDC_SEND_B_LABEL)), u"観測点");
        advance(5); // opens the file
        captions.push_back(text_of(progress));
        // Counted after the file is opened but before the start, which ties the single beep to the
        // start of the transfer and not to the opening.
        beepsBeforeStart = NumberedBeeps().size();
        advance(5); // the start
        captions.push_back(text_of(progress));
        // The unticked row of record 1 uses up a tick of its own before the ticked row is reached.
        advance(5);
        advance(5); // the ticked row 2
        advance(5); // its start
        EXPECT_EQ(text_of(find_control(progress, IDC_SEND_PART_NO)), u"2");
        EXPECT_EQ(text_of(find_control(progress, IDC_SEND_PART_NAME)), u"W2");
        olza::testkit::save_screenshot("planesend_progress");
        RunOut(progress);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(start.text, u"送信を開始します。よろしいですか？");
    EXPECT_EQ(start.caption, u"送信開始");
    EXPECT_EQ(end.text, u"送信が終了しました。");
    EXPECT_EQ(end.caption, u"送信終了");
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions[0], u"送信前処理中...");
    EXPECT_EQ(captions[1], u"送信前処理中...");
    EXPECT_EQ(captions[2], u"平面観測データ送信中...");
    EXPECT_EQ(beepsBeforeStart, 0u);
    const auto beeps = NumberedBeeps();
    ASSERT_EQ(beeps.size(), 1u);
    EXPECT_EQ(beeps[0].number, 48);
    EXPECT_EQ(beeps[0].flag, 0);
    EXPECT_EQ(output(), "R2a\r\nR2b\r\nR5a\r\nR5b\r\n/EOF\r\n");
}

TEST_F(ProgressScreen, WriterErrorShowsItsTextAndStops) {
    ASSERT_NO_FATAL_FAILURE(AddRecords());
    ASSERT_EQ(JDbPart0add(0, 9, u"W9", 31, u"平面観測", 1), 0);
    Box error;
    // Records 1 to 6 fill rows 0 to 5, so row 6 is record 9. Record 2 goes out whole, then record
    // 9 fails on its second line.
    const int result = Send(
        {1, 6}, [&](HWND progress) { RunOut(progress); },
        [&](HWND box) {
            // The text is read before the tap, because the box is gone afterwards. Line feeds are
            // removed so that the comparison does not depend on where the message is broken.
            error = {olza::formkit::screen_test::without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT))),
                     text_of(box), 0};
            tap(GetDlgItem(box, IDC_TMB_OK));
        });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(error.text, u"通信エラーが発生しました受信側を確認して再度実行してください");
    EXPECT_EQ(error.caption, u"エラー");
    EXPECT_EQ(end.text, u"送信を中止しました。");
    EXPECT_EQ(end.caption, u"送信中止");
    EXPECT_FALSE(output_exists()) << "an aborted file is deleted";
    EXPECT_EQ(g_log.starts, (std::vector<int>{2, 9}));
}

TEST_F(ProgressScreen, CancelDeletesThePartialFile) {
    ASSERT_NO_FATAL_FAILURE(AddRecords());
    const int result = Send({0, 1, 2}, [&](HWND progress) {
        // Going by the ticks in `WholeTransferCaptionAndBeep`, five of them cover the opening, the
        // start, the ticked first row, its start and its first line. The cancel thus meets a file
        // that has been written in part.
        for (int i = 0; i < 5; ++i)
            advance(5);
        tap(find_control(progress, IDCANCEL));
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(end.text, u"送信を中止しました。");
    EXPECT_FALSE(output_exists());
}

TEST_F(ProgressScreen, TickDuringAStepBoxStartsNothing) {
    ASSERT_NO_FATAL_FAILURE(AddRecords());
    ASSERT_EQ(JDbPart0add(0, 8, u"W8", 31, u"平面観測", 1), 0);
    // Starts at -1 so that the expected 0 can only come from the box handler having run.
    int stepsWhileOpen = -1;
    size_t startsWhileOpen = 0;
    const int result = Send(
        {6, 1}, [&](HWND progress) { RunOut(progress); },
        [&](HWND box) {
            // Only the difference is of interest: record 2 has already added its two steps to the
            // count.
            const int steps = g_log.steps;
            for (int i = 0; i < 20; ++i)
                advance(5); // ticks reach the progress screen through the box's loop
            stepsWhileOpen = g_log.steps - steps;
            startsWhileOpen = g_log.starts.size();
            tap(find_control(box, IDOK));
        });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(stepsWhileOpen, 0);
    EXPECT_EQ(startsWhileOpen, 2u); // the box is record 8's, the second in list order
    EXPECT_EQ(end.text, u"送信が終了しました。");
    EXPECT_EQ(output(), "R2a\r\nR2b\r\nR8a\r\nR8b\r\n/EOF\r\n");
}

TEST_F(ProgressScreen, AnythingLeftOutIsNamedInsteadOfAWholeFinish) {
    ASSERT_NO_FATAL_FAILURE(AddRecords());
    // Row 5 is record 6, whose start step notes 3 sights left out at station 12. The record itself
    // is still sent, so the transfer finishes and only the end message differs.
    const int result = Send({1, 5}, [&](HWND progress) { RunOut(progress); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(end.text, u"送信が終了しましたが、次のデータは送信されていません。作業6 器械点12: 視準3件");
    EXPECT_EQ(end.caption, u"送信終了");
    // The next send starts with a clean list.
    const int again = Send({0}, [&](HWND progress) { RunOut(progress); });
    EXPECT_EQ(again, 0);
    EXPECT_EQ(end.text, u"送信が終了しました。");
}

// Every kind of every program gets its own labels on the progress screen and its own caption once
// the transfer has started.
TEST_F(ProgressScreen, EveryKindItsLabelsAndItsCaption) {
    struct Case {
        int kind;
        const char16_t *a, *b, *caption;
    } cases[] = {
        {0, u"器械点", u"観測点", u"平面観測データ送信中..."},
        {1, u"　Ａ点", u"　Ｂ点", u"境界点間観測データ送信中..."},
        {2, u"器械点", u"観測点", u"座標コレクタデータ送信中..."},
        {3, u"器械点", u"観測点", u"面計測データ送信中..."},
        {4, u"器械点", u"観測点", u"座標点検計測データ送信中..."},
        {5, u"器械点", u"観測点", u"定点計測データ送信中..."},
        {6, u"器械点", u"測設点", u"測設(結果)データ送信中..."},
        {7, u"器械点", u"観測点", u"測設(座標観測)データ送信中..."},
        {8, u"器械点", u"観測点", u"図根点観測データ送信中..."},
        {9, u"器械点", u"観測点", u"突出点観測データ送信中..."},
        {10, u"器械点", u"観測点", u"筆界点観測データ送信中..."},
        {11, u"器械点", u"観測点", u"基準座標観測データ送信中..."},
        {12, u"器械点", u"観測点", u"定点観測データ送信中..."},
    };
    // Raised before use, so the thirteen cases take parts 21 to 33 and none meets a part that
    // already exists.
    int part = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Kinds 0 to 7 belong to program 33, 8 to 10 to program 353, and 11 and 12 to program 361.
        const int program = c.kind >= 11 ? 361 : c.kind >= 8 ? 353 : 33;
        SetProgramContext(program, u"送信");
        LoadSendSettings();
        SetSendDevice(1);
        SetSendFormat(0);
        SetSendFileName(u"\\My Documents\\out.35");
        // `SetSendKind` takes the number within the current program, while `GetSendKind` and the
        // case table count over all programs; hence the offset is subtracted here and the result
        // checked on the next line.
        SetSendKind(c.kind - SendKindOffset(program));
        ASSERT_EQ(GetSendKind(), c.kind);
        const SendDataKind& k = SendKind(c.kind);
        ++part;
        ASSERT_EQ(JDbPart0add(0, part, u"K", k.recordProgram, u"t", k.layoutVersion), 0);
        if (program == 361) { // the first datum of the root tells the two fixed-point kinds apart
            JDbNodeLoc root{};
            ASSERT_EQ(JDbNode0serch(0, &root, 2, part, u""), 0);
            int index = 0;
            const int32_t datum = c.kind == 11 ? 0 : 2;
            ASSERT_EQ(JDbData0add(root.part, root.node, root.slot, &index, 4, &datum), 0);
        }
        // Declared outside the handlers, which fill them by reference, because the windows no
        // longer exist when the texts are compared after `DoModal`.
        std::u16string a, b, caption;
        using namespace olza::formkit::screen_test;
        next_screen([&](HWND select) {
            HWND list = find_control(select, IDC_SEND_LIST);
            ASSERT_GE(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 1);
            ListView_SetCheckState(list, 0, TRUE);
            answer_box(IDC_TMB_OC_OK);
            next_screen([&](HWND progress) {
                // The labels are there before the first tick, whereas the caption names the kind
                // only after the second, so the two are read at different moments.
                a = text_of(find_control(progress, IDC_SEND_A_LABEL));
                b = text_of(find_control(progress, IDC_SEND_B_LABEL));
                advance(5); // opens the file
                advance(5); // the start
                caption = text_of(progress);
                RunOut(progress);
            });
            answer_box(IDC_TMB_OK);
            tap(find_control(select, IDC_SEND_NEXT));
        });
        SendSelectDialog screen;
        EXPECT_EQ(screen.DoModal(), 0);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
        EXPECT_EQ(caption, c.caption);
    }
}

} // namespace
