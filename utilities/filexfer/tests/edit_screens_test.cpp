// "座標複写", "座標移動" and "座標削除" headless: the checks before a run, the run stepped by its
// timer with the progress window, the end and limit boxes, and cancelling from the window.

#include "utilities/filexfer/filexfer_resource.h"
#include "utilities/filexfer/tests/drive.h"
#include "utilities/filexfer/tests/points.h"
#include "utilities/filexfer/tests/utility_fixture.h"
#include "utilities/filexfer/xfer_settings.h"

#include "utilities/filexfer/file_runs.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "platform/files/file_ops.h"
#include "platform/gdi/gdi.h"
#include "platform/screen/screen.h"
#include "platform/testkit/screen_layout.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/button.h"
#include "platform/user/focus.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <string>

namespace olza::filexfer {
namespace {

using namespace formkit::screen_test;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

// RunWith takes these numbers to choose what to open: 3 the delete screen, 4 the move screen, 5
// the copy screen. The cases table further down also tells its rows apart by them.
constexpr int kDelete = 3;
constexpr int kMove = 4;
constexpr int kCopy = 5;

// Adds nothing to Utility; the class gives these tests their own suite name, which gtest takes
// from the fixture.
class EditScreens : public Utility {
protected:
};

using drive::RunUntilIdle;

// Matches the whole title with a window of any class, and gives null when there is none. A copy
// changes its title between reading and writing, so the title asked for must be that of the phase
// the run is in; the handle stays good after the change.
HWND Progress(const char16_t* title) {
    return FindWindow(nullptr, title);
}

// Copies 1 to 3 onto 5 in mode 0, after walking through the input checks in the order the screen
// makes them: source, destination, then the question before the start.
TEST_F(EditScreens, CopyChecksThenCopiesOntoTheNextFreeNumbers) {
    Point(1, u"A", 1, 2, 3);
    Point(2, u"B", 4, 5);
    Point(3, u"C");
    Point(5, u"T5", 9, 9);
    Point(6, u"T6", 9, 9);
    RunWith(kCopy, [](HWND s) {
        EXPECT_EQ(text_of(s), u"座標複写");
        EXPECT_EQ(text_of(item(s, IDC_COPY_MODE)), u"前優先");
        EXPECT_EQ(text_of(item(s, IDC_COPY_EXPLAIN)), u"複写する先の番号に、既にデータが存在した時は、次に複"
                                                      u"写できる番号（一番若い空き番号）に複写します。");
        // The explanation follows the mode as soon as it is chosen. The test then goes back to
        // mode 0, which the run uses and which ReadCopyMode must give at the end.
        drive::Choose(s, IDC_COPY_MODE, 1);
        EXPECT_EQ(text_of(item(s, IDC_COPY_EXPLAIN)),
                  u"複写する先の番号に、既にデータが存在した時は、そのデータを消去して複写します。");
        drive::Choose(s, IDC_COPY_MODE, 0);
        Box box;
        // The answer has to be set before the tap: the box opens and closes inside it, and its
        // text is compared as soon as the tap returns.
        answer_box(IDC_TMB_OK, &box);
        tap(item(s, IDC_COPY_START));
        EXPECT_EQ(box.text, u"複写元を指示してください。");
        EXPECT_EQ(box.caption, u"入力エラー");
        // After an input error the focus stands in the field that has to be filled.
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_COPY_FIRST);
        enter_text(item(s, IDC_COPY_FIRST), u"3");
        enter_text(item(s, IDC_COPY_LAST), u"1"); // the smaller to the larger
        // With the source filled and the destination empty, the next check is the one that must
        // stop the start.
        enter_text(item(s, IDC_COPY_DEST), u"");
        answer_box(IDC_TMB_OK, &box);
        tap(item(s, IDC_COPY_START));
        EXPECT_EQ(box.text, u"複写先を指示してください。");
        enter_text(item(s, IDC_COPY_DEST), u"5");
        answer_box(IDC_TMB_OC_OK, &box);
        tap(item(s, IDC_COPY_START));
        EXPECT_EQ(box.text, u"座標複写を開始します。よろしいですか？");
        // The screen is disabled while the run goes on, so its fields cannot change under the run;
        // the progress window takes the input.
        EXPECT_FALSE(IsWindowEnabled(s));
        HWND progress = Progress(u"座標読取中");
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(IsWindowVisible(progress));
        // Each advance lets the timer take one step. Two steps read points 1 and 2, so the window
        // shows "2:B".
        testkit::advance(1);
        testkit::advance(1);
        EXPECT_EQ(text_of(item(progress, IDC_RUN_POINT)), u"    2:B");
        EXPECT_EQ(text_of(item(progress, IDC_RUN_WHAT)), u"のデータを読み取り中です.....");
        save_screenshot("filexfer_copy_reading");
        // Three more steps finish the reading with point 3 and reach the writing. With three
        // copies to write, the run cannot have ended yet, so its end box needs no answer until
        // below.
        for (int i = 0; i < 3; ++i)
            testkit::advance(1);
        // The same window serves both phases; its title alone tells which one is running.
        EXPECT_EQ(text_of(progress), u"座標複写中");
        EXPECT_EQ(text_of(item(progress, IDC_RUN_THIRD)), u"に複写中です.....");
        save_screenshot("filexfer_copy_writing");
        answer_box(IDC_TMB_OK, &box);
        RunUntilIdle(s);
        EXPECT_EQ(box.text, u"座標複写を終了しました。");
        EXPECT_EQ(box.caption, u"確認");
        EXPECT_FALSE(IsWindowVisible(progress));
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_COPY_FIRST);
    });
    // 5 and 6 are taken, so the first copy passes on to 7 and the others follow on 8 and 9. That A
    // comes first also shows that the range entered as 3 to 1 was turned round.
    EXPECT_EQ(NameAt(7), u"A");
    EXPECT_EQ(NameAt(8), u"B");
    EXPECT_EQ(NameAt(9), u"C");
    EXPECT_EQ(NameAt(5), u"T5");
    EXPECT_EQ(ReadCopyMode(), 0);
}

// Three copies in one opening of the screen, all replacing: 1 onto 5, 1 onto 99999, then 1 to 5
// onto 99999. The first one matters to the last, since it leaves a point on 5.
TEST_F(EditScreens, CopyReplacingAndTheLimitBox) {
    Point(1, u"A", 1, 2);
    Point(5, u"T5", 9, 9);
    RunWith(kCopy, [](HWND s) {
        drive::Choose(s, IDC_COPY_MODE, 1);
        enter_text(item(s, IDC_COPY_FIRST), u"1");
        // The last number is left empty, which makes the range the single point 1.
        enter_text(item(s, IDC_COPY_DEST), u"5");
        answer_box(IDC_TMB_OC_OK);
        tap(item(s, IDC_COPY_START));
        Box end;
        answer_box(IDC_TMB_OK, &end);
        RunUntilIdle(s);
        EXPECT_EQ(end.text, u"座標複写を終了しました。");
        // The last point landing on 99999: the copy is whole.
        enter_text(item(s, IDC_COPY_FIRST), u"1");
        enter_text(item(s, IDC_COPY_DEST), u"99999");
        answer_box(IDC_TMB_OC_OK);
        tap(item(s, IDC_COPY_START));
        answer_box(IDC_TMB_OK, &end);
        RunUntilIdle(s);
        EXPECT_EQ(end.text, u"座標複写を終了しました。");
        EXPECT_EQ(end.caption, u"確認");
        // A point still to come after 99999 is over the limit.
        enter_text(item(s, IDC_COPY_FIRST), u"1");
        enter_text(item(s, IDC_COPY_LAST), u"5");
        // The range 1 to 5 holds two points, 1 and 5. Point 1 is written onto 99999 again, and
        // point 5 would need 100000, so the run stops there with the limit box.
        enter_text(item(s, IDC_COPY_DEST), u"99999");
        answer_box(IDC_TMB_OC_OK);
        tap(item(s, IDC_COPY_START));
        answer_box(IDC_TMB_OK, &end);
        RunUntilIdle(s);
        EXPECT_EQ(end.text, u"複写先座標Ｎｏが制限を超える為、座標複写を中止しました。");
        EXPECT_EQ(end.caption, u"制限オーバー");
    });
    EXPECT_EQ(NameAt(5), u"A");
    EXPECT_EQ(NameAt(99999), u"A");
    EXPECT_EQ(ReadCopyMode(), 1);
}

// Moves 10 to 13 onto 20: 10 goes to 20; 11 is missing and uses up no number; 12 should get 21,
// but T holds it, so it goes to 22; 13 follows on 23.
TEST_F(EditScreens, MovePassesOverTakenNumbersAndMissingOnesUseNone) {
    Point(10, u"A", 1, 1);
    Point(12, u"C", 3, 3);
    Point(13, u"D", 4, 4);
    Point(21, u"T", 9, 9);
    RunWith(kMove, [](HWND s) {
        EXPECT_EQ(text_of(s), u"座標移動");
        EXPECT_EQ(text_of(item(s, IDC_MOVE_EXPLAIN)), u"移動する先の番号に、既にデータが存在した時は、次に移"
                                                      u"動できる番号（一番若い空き番号）に移動します。");
        Box box;
        answer_box(IDC_TMB_OK, &box);
        tap(item(s, IDC_MOVE_START));
        EXPECT_EQ(box.text, u"移動元を指示してください。");
        enter_text(item(s, IDC_MOVE_FIRST), u"10");
        enter_text(item(s, IDC_MOVE_LAST), u"13");
        enter_text(item(s, IDC_MOVE_DEST), u"20");
        answer_box(IDC_TMB_OC_OK, &box);
        tap(item(s, IDC_MOVE_START));
        EXPECT_EQ(box.text, u"座標移動を開始します。よろしいですか？");
        HWND progress = Progress(u"座標移動中");
        ASSERT_NE(progress, nullptr);
        testkit::advance(1);
        // The first line names the point by its old number, the second by the number it moves to.
        // Both keep the number right-aligned in five places.
        EXPECT_EQ(text_of(item(progress, IDC_RUN_POINT)), u"   10:A   を");
        EXPECT_EQ(text_of(item(progress, IDC_RUN_WHAT)), u"   20:A");
        save_screenshot("filexfer_move_running");
        answer_box(IDC_TMB_OK, &box);
        RunUntilIdle(s);
        EXPECT_EQ(box.text, u"座標移動を終了しました。");
    });
    EXPECT_EQ(NameAt(20), u"A");
    EXPECT_EQ(NameAt(21), u"T");
    EXPECT_EQ(NameAt(22), u"C");
    EXPECT_EQ(NameAt(23), u"D");
    // JZaSearchNo gives -1 for a number no point holds: the move leaves nothing behind on 10.
    EXPECT_EQ(JZaSearchNo(10), -1);
}

// Two runs in one opening of the screen: rows 5 and 8 to 9 deleted to the end, then row 30 to 32
// cancelled after one point.
TEST_F(EditScreens, DeleteInListOrderAndACancelledRunKeepsTheList) {
    for (int no : {5, 6, 8, 9, 30, 31, 32})
        Point(no, u"P", 1, 1);
    RunWith(kDelete, [](HWND s) {
        EXPECT_FALSE(IsWindowEnabled(item(s, IDC_DEL_START)));
        enter_text(item(s, IDC_DEL_FROM), u"5");
        tap(item(s, IDC_DEL_ADD));
        enter_text(item(s, IDC_DEL_FROM), u"9");
        enter_text(item(s, IDC_DEL_TO), u"8");
        tap(item(s, IDC_DEL_ADD));
        EXPECT_TRUE(IsWindowEnabled(item(s, IDC_DEL_START)));
        // The second row was entered as 9 to 8 and is listed from its smaller number.
        EXPECT_EQ(cell(item(s, IDC_DEL_LIST), 1, 0), u"     8");
        save_screenshot("filexfer_delete_rows");
        Box box;
        answer_box(IDC_TMB_OC_OK, &box);
        tap(item(s, IDC_DEL_START));
        EXPECT_EQ(box.text, u"座標削除を開始します。よろしいですか？");
        HWND progress = Progress(u"座標削除中");
        ASSERT_NE(progress, nullptr);
        testkit::advance(1);
        EXPECT_EQ(text_of(item(progress, IDC_RUN_POINT)), u"    5:P");
        EXPECT_EQ(text_of(item(progress, IDC_RUN_WHAT)), u"を削除中です.....");
        // One step deletes one point, at once in the store: 5 is gone while 8, in the next row, is
        // still there.
        EXPECT_EQ(JZaSearchNo(5), -1);
        EXPECT_GE(JZaSearchNo(8), 0);
        answer_box(IDC_TMB_OK, &box);
        RunUntilIdle(s);
        EXPECT_EQ(box.text, u"座標削除を終了しました。");
        // A run that reaches its end empties the list, and with no rows the start is disabled
        // again.
        EXPECT_EQ(row_count(item(s, IDC_DEL_LIST)), 0);
        EXPECT_FALSE(IsWindowEnabled(item(s, IDC_DEL_START)));
        // A cancelled run: what is done stays, the list stays, start enabled again.
        enter_text(item(s, IDC_DEL_FROM), u"30");
        enter_text(item(s, IDC_DEL_TO), u"32");
        tap(item(s, IDC_DEL_ADD));
        answer_box(IDC_TMB_OC_OK);
        tap(item(s, IDC_DEL_START));
        testkit::advance(1);
        // The handle from the first run still serves: the window was hidden, not destroyed. The
        // tap only asks for the stop; the box comes on a later step, so its answer can still be
        // set after the tap.
        tap(item(progress, IDCANCEL));
        answer_box(IDC_TMB_OK, &box);
        RunUntilIdle(s);
        EXPECT_EQ(box.text, u"座標削除を中止しました。");
        EXPECT_EQ(row_count(item(s, IDC_DEL_LIST)), 1);
        EXPECT_TRUE(IsWindowEnabled(item(s, IDC_DEL_START)));
    });
    EXPECT_EQ(JZaSearchNo(8), -1);
    EXPECT_EQ(JZaSearchNo(9), -1);
    // 6 lies between the two rows but in neither, so it stays. Of 30 to 32 only 30 went, in the
    // one step before the cancel.
    EXPECT_GE(JZaSearchNo(6), 0);
    EXPECT_EQ(JZaSearchNo(30), -1);
    EXPECT_GE(JZaSearchNo(31), 0);
    EXPECT_GE(JZaSearchNo(32), 0);
}

TEST_F(EditScreens, CancellingACopyOrAMoveKeepsWhatIsDone) {
    Point(1, u"A", 1, 1);
    Point(2, u"B", 2, 2);
    Point(3, u"C", 3, 3);
    RunWith(kMove, [](HWND s) {
        enter_text(item(s, IDC_MOVE_FIRST), u"1");
        enter_text(item(s, IDC_MOVE_LAST), u"3");
        enter_text(item(s, IDC_MOVE_DEST), u"40");
        answer_box(IDC_TMB_OC_OK);
        tap(item(s, IDC_MOVE_START));
        testkit::advance(1);
        tap(item(Progress(u"座標移動中"), IDCANCEL));
        Box box;
        answer_box(IDC_TMB_OK, &box);
        RunUntilIdle(s);
        EXPECT_EQ(box.text, u"座標移動を中止しました。");
        EXPECT_TRUE(IsWindowEnabled(s));
    });
    EXPECT_EQ(NameAt(40), u"A");
    EXPECT_EQ(NameAt(2), u"B");
    // "-" is the name given for a number without a point: the cancelled move did not reach 41.
    EXPECT_EQ(NameAt(41), u"-");
    RunWith(kCopy, [](HWND s) {
        enter_text(item(s, IDC_COPY_FIRST), u"2");
        enter_text(item(s, IDC_COPY_LAST), u"3");
        enter_text(item(s, IDC_COPY_DEST), u"50");
        answer_box(IDC_TMB_OC_OK);
        tap(item(s, IDC_COPY_START));
        // One step reads point 2. The copy reads its whole range before it writes, so a cancel
        // here leaves nothing on 50 and the count at three: 40, 2 and 3.
        testkit::advance(1);
        tap(item(Progress(u"座標読取中"), IDCANCEL));
        Box box;
        answer_box(IDC_TMB_OK, &box);
        RunUntilIdle(s);
        EXPECT_EQ(box.text, u"座標複写を中止しました。");
    });
    EXPECT_EQ(NameAt(50), u"-");
    EXPECT_EQ(JZaGetCnt(), 3);
}

// A list written by an older build may hold a number twice: a move that meets it moves what it
// can and its end box says how many points it left where they were.
TEST_F(EditScreens, AMoveOverANumberHeldTwiceSaysHowManyStayed) {
    Point(1, u"A", 1, 1);
    Point(2, u"C", 2, 2);
    Point(3, u"D", 3, 3);
    // D numbered 2 as well, in the file.
    const auto points = root() / "Disk/olzadata/00/MAN/ZDAT.DAT";
    std::string bytes = read_host(points);
    const int32_t two = 2;
    // D is the third record, index 2. Records are 52 bytes and the number starts at byte 4 of
    // each, so 2 * 52 + 4 = 108 is where its four bytes lie.
    bytes.replace(2 * 52 + 4, 4, reinterpret_cast<const char*>(&two), 4);
    write_host(points, bytes);
    // The store reads the changed file afresh; without this the run would still see D under 3.
    ASSERT_EQ(JZaInit(), 0);
    std::vector<std::u16string> boxes;
    RunWith(kMove, [&](HWND s) {
        enter_text(item(s, IDC_MOVE_FIRST), u"1");
        enter_text(item(s, IDC_MOVE_LAST), u"2");
        enter_text(item(s, IDC_MOVE_DEST), u"2");
        // Answers are used in the order they are set: this one for the question before the start,
        // then the two from the loop below.
        answer_box(IDC_TMB_OC_OK);
        // The store's refusal, then the end.
        for (int i = 0; i < 2; ++i)
            testkit::on_next_modal([&boxes](HWND box) {
                boxes.push_back(without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT))));
                if (boxes.size() == 2)
                    save_screenshot("filexfer_move_some_stayed");
                tap(GetDlgItem(box, IDC_TMB_OK));
                end_if_open(box);
            });
        tap(item(s, IDC_MOVE_START));
        RunUntilIdle(s);
    });
    // C moved up to 3; A's destination 2 is still D's, and D is the second record of 2.
    EXPECT_EQ(boxes, (std::vector<std::u16string>{
                         u"指示された点番号は既に登録されています。",
                         u"座標移動を終了しました。同じ番号の点が重複している為、2 点は移動していません。"}));
    EXPECT_EQ(NameAt(1), u"A");
    EXPECT_EQ(NameAt(2), u"D");
    EXPECT_EQ(NameAt(3), u"C");
}

// The main program's frame behind the utility's screens, as on the device: shown and enabled, so
// that it takes the activation whenever nothing in front of it can. Magenta, to tell it apart.
HWND ShowFrameStandIn() {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    // DefWindowProc fills the background with the class brush, so wherever the frame is uncovered
    // a pixel reads exactly this colour. The end box test relies on that.
    wc.hbrBackground = CreateSolidBrush(RGB(255, 0, 255));
    wc.lpszClassName = u"FrameStandIn";
    RegisterClass(&wc);
    const RECT work = screen_work_area();
    // A popup without an owner over the whole work area: its place in the z-order is not tied to
    // the screens. The caller destroys it.
    HWND frame =
        CreateWindowEx(0, u"FrameStandIn", u"frame", WS_POPUP | WS_VISIBLE, work.left, work.top,
                       work.right - work.left, work.bottom - work.top, nullptr, nullptr, nullptr, nullptr);
    testkit::pump();
    return frame;
}

// The next shown window below `w` in the z-order.
HWND ShownBelow(HWND w) {
    // Hidden windows, such as a progress window after its run, may lie in between and are passed
    // over. Null means nothing shown is below.
    for (HWND below = GetWindow(w, GW_HWNDNEXT); below != nullptr; below = GetWindow(below, GW_HWNDNEXT))
        if (IsWindowVisible(below))
            return below;
    return nullptr;
}

// The test body acts on kCancelled, by tapping cancel, and on kNotWritten, by making a file
// operation fail. The other two endings follow from the case's numbers alone.
enum class Ending { kDone, kCancelled, kOverTheLimit, kNotWritten };

// Every way a copy, a move or a delete ends: its box stands over the screen, which stays in view
// right under it (not the frame behind), and after OK the screen is active with the focus in its
// first field, where the surveyor goes on. Each progress window reads whole as it shows.
TEST_F(EditScreens, EachEndBoxStandsOverItsScreenAndTheFocusGoesBackToIt) {
    struct Case {
        const char* what;
        int item;
        const char16_t *first, *last, *destination;
        Ending ending;
        std::u16string box;
    };
    // Delete has no limit case, having no destination; its null is not read. Over the limit means
    // two points onto 99999: the first fits, the second does not.
    const Case cases[] = {
        {"delete-done", kDelete, u"1", u"2", nullptr, Ending::kDone, u"座標削除を終了しました。"},
        {"delete-cancelled", kDelete, u"1", u"2", nullptr, Ending::kCancelled, u"座標削除を中止しました。"},
        {"delete-not-written", kDelete, u"1", u"2", nullptr, Ending::kNotWritten,
         without_line_feeds(WriteFailedText(u"座標削除"))},
        {"copy-done", kCopy, u"1", u"2", u"20", Ending::kDone, u"座標複写を終了しました。"},
        {"copy-cancelled", kCopy, u"1", u"2", u"20", Ending::kCancelled, u"座標複写を中止しました。"},
        {"copy-over-the-limit", kCopy, u"1", u"2", u"99999", Ending::kOverTheLimit,
         u"複写先座標Ｎｏが制限を超える為、座標複写を中止しました。"},
        {"copy-not-written", kCopy, u"1", u"2", u"20", Ending::kNotWritten,
         without_line_feeds(WriteFailedText(u"座標複写"))},
        {"move-done", kMove, u"1", u"2", u"20", Ending::kDone, u"座標移動を終了しました。"},
        {"move-cancelled", kMove, u"1", u"2", u"20", Ending::kCancelled, u"座標移動を中止しました。"},
        {"move-over-the-limit", kMove, u"1", u"2", u"99999", Ending::kOverTheLimit,
         u"移動先座標Ｎｏが制限を超える為、座標移動を中止しました。"},
        {"move-not-written", kMove, u"1", u"2", u"20", Ending::kNotWritten,
         without_line_feeds(WriteFailedText(u"座標移動"))},
    };
    const HWND frame = ShowFrameStandIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(JZaReset(), 0);
        Point(1, u"A", 1, 1);
        Point(2, u"B", 2, 2);
        RunWith(c.item, [&](HWND s) {
            int start = IDC_DEL_START;
            if (c.item == kDelete) {
                enter_text(item(s, IDC_DEL_FROM), c.first);
                enter_text(item(s, IDC_DEL_TO), c.last);
                tap(item(s, IDC_DEL_ADD));
            } else {
                const bool copy = c.item == kCopy;
                enter_text(item(s, copy ? IDC_COPY_FIRST : IDC_MOVE_FIRST), c.first);
                enter_text(item(s, copy ? IDC_COPY_LAST : IDC_MOVE_LAST), c.last);
                enter_text(item(s, copy ? IDC_COPY_DEST : IDC_MOVE_DEST), c.destination);
                // The mode is set in each case because the screen remembers the last one used.
                drive::Choose(s, copy ? IDC_COPY_MODE : IDC_MOVE_MODE, 0);
                start = copy ? IDC_COPY_START : IDC_MOVE_START;
            }
            // A corner of the screen no box covers, as the screen shows it.
            POINT corner{3, 3};
            ClientToScreen(s, &corner);
            const COLORREF screen_there = screen_pixel(corner.x, corner.y);
            // If the sampled pixel were already magenta, comparing it later could not show whether
            // the frame had come in front.
            ASSERT_NE(screen_there, RGB(255, 0, 255));
            // The end box, as it opens; the store's own boxes before it are answered.
            bool seen = false;
            // The handler sets itself again for a box that is not the end box, before tapping OK,
            // since the next box may follow at once. It holds references to this scope, so it must
            // be used up or dropped before the next case.
            std::function<void(HWND)> at_a_box = [&](HWND box) {
                const std::u16string text = without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT)));
                if (text != c.box) {
                    testkit::on_next_modal(at_a_box);
                } else {
                    seen = true;
                    save_screenshot(std::string("filexfer_edit_end_") + c.what);
                    EXPECT_TRUE(IsWindowVisible(s));
                    EXPECT_EQ(ShownBelow(box), s) << "the frame came in front of the screen";
                    RECT r{};
                    GetWindowRect(box, &r);
                    // The box must not cover the corner, or the pixel compared next would be the
                    // box's own.
                    EXPECT_FALSE(corner.x >= r.left && corner.x < r.right && corner.y >= r.top &&
                                 corner.y < r.bottom);
                    EXPECT_EQ(screen_pixel(corner.x, corner.y), screen_there);
                }
                tap(GetDlgItem(box, IDC_TMB_OK));
                end_if_open(box);
            };
            answer_box(IDC_TMB_OC_OK);
            tap(item(s, start));
            // The start makes the progress window active, so it is found here without knowing the
            // title of each of the three runs.
            const HWND progress = GetActiveWindow();
            ASSERT_NE(progress, s);
            testkit::advance(1);
            EXPECT_TRUE(IsWindowVisible(progress));
            for (const std::string& problem : testkit::screen_layout_problems(progress))
                ADD_FAILURE() << problem;
            testkit::on_next_modal(at_a_box);
            if (c.ending == Ending::kCancelled)
                tap(item(progress, IDCANCEL));
            if (c.ending == Ending::kNotWritten)
                file_ops::inject({FileOp::any, 1, EIO, 0});
            RunUntilIdle(s);
            // Cleared as soon as the run has ended, so the fault cannot reach the closing of the
            // screen or the next case's reset.
            file_ops::reset();
            // The checks on the end box sit inside the handler; without this one, a box that never
            // came would pass unnoticed.
            EXPECT_TRUE(seen);
            EXPECT_FALSE(IsWindowVisible(progress));
            EXPECT_EQ(GetActiveWindow(), s);
            EXPECT_EQ(ShownBelow(s), frame);
            EXPECT_TRUE(IsChild(s, GetFocus()));
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.item == kDelete ? IDC_DEL_FROM
                                                : c.item == kCopy ? IDC_COPY_FIRST
                                                                  : IDC_MOVE_FIRST);
        });
        // Drops a handler still waiting when a case failed early, which would otherwise answer a
        // box of the next case.
        testkit::forget_pending_answers();
    }
    DestroyWindow(frame);
}

} // namespace
} // namespace olza::filexfer
