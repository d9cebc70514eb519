// The main screen per program, the range screen, the question and end boxes, and the recovery
// screen stepping one safety-log record per tick; opened headless with the real store and log.

#include "programs/restorer/drivers.h"
#include "programs/restorer/main_dialog.h"
#include "programs/restorer/range_dialog.h"
#include "programs/restorer/recovery_dialog.h"
#include "programs/restorer/recovery_kinds.h"
#include "programs/restorer/restorer_resource.h"
#include "programs/restorer/tests/screen_fixture.h"
#include "programs/restorer/tests/store_tree.h"

#include "libs/formkit/local_time.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "platform/core/utf.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/utf.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/window.h"

namespace olza::restorer::test {
namespace {

using namespace formkit::screen_test;
using testkit::advance;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

class Screens : public RestorerScreenTest {
protected:
    void SetUp() override { RestorerScreenTest::SetUp(); }
    void TearDown() override {
        VigilancyEnd();
        ScreenTest::TearDown();
    }
    // Plane records as planeobs logs them: a station and two sightings.
    static void LogPlaneStation(int station) {
        ASSERT_EQ(VigilancyStt(nullptr, 31, u"平面観測", 0), 0);
        Bytes st = Zero(96), s = Zero(96);
        Put<int32_t>(st, 0, 2);
        Put<int32_t>(st, 16, station);
        Put<int32_t>(s, 0, 4);
        ASSERT_EQ(VigilancyWrite(31, st.data(), 96), 0);
        ASSERT_EQ(VigilancyWrite(31, s.data(), 96), 0);
        ASSERT_EQ(VigilancyWrite(31, s.data(), 96), 0);
        VigilancyEnd();
    }
    static void Start(int program) {
        ASSERT_EQ(VigilancyStt(nullptr, program, u"", 0), 0);
        StartSelection(program, u"平面データ復旧");
        // The whole day.
        Selection().start = {2000, 1, 1, 0, 0};
        Selection().end = {9999, 12, 31, 23, 59};
    }
    static int Main(std::function<void(HWND)> script) {
        next_screen(std::move(script));
        RecoveryMainDialog screen;
        return static_cast<int>(screen.DoModal());
    }
    static std::vector<std::u16string> Items(HWND dialog, int id) {
        HWND box = GetDlgItem(dialog, id);
        std::vector<std::u16string> out;
        const int n = static_cast<int>(SendMessage(box, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            WCHAR t[64] = {};
            SendMessage(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(t));
            out.push_back(t);
        }
        return out;
    }
    static void Choose(HWND dialog, int id, int index) {
        SendMessage(GetDlgItem(dialog, id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    // The next box answered with `button` after noting it and saving its screenshot.
    static void AnswerWithShot(int button, Box* seen, const std::string& shot) {
        testkit::on_next_modal([button, seen, shot](HWND box) {
            *seen = {without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT))), text_of(box),
                     GetDlgCtrlID(GetFocus())};
            save_screenshot(shot);
            tap(GetDlgItem(box, button));
            end_if_open(box);
        });
    }
    // What the next boxes said (when asked), each answered with OK; the first one's screenshot
    // saved.
    struct Seen {
        std::u16string text, caption;
        bool stop = false;
    };
    static void NoteBoxes(std::vector<Seen>* boxes, int count, const char* shot) {
        for (int i = 0; i < count; ++i)
            testkit::on_next_modal([boxes, shot](HWND box) {
                if (boxes != nullptr)
                    boxes->push_back({without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT))),
                                      text_of(box),
                                      IsWindowVisible(GetDlgItem(box, IDC_TMB_ICON_STOP)) != FALSE});
                if (shot != nullptr && boxes != nullptr && boxes->size() == 1)
                    save_screenshot(shot);
                tap(GetDlgItem(box, IDC_TMB_OK));
            });
    }
    // The recovery screen run to the end of the log (`inside` first arms what boxes it opens);
    // the end box's text.
    static std::u16string RecoverToTheEnd(const std::function<void()>& inside = [] {}) {
        Box end;
        next_screen([inside, &end](HWND screen) {
            inside();
            answer_box(IDC_TMB_OK, &end); // after the screen's own boxes
            TickUntilClosed(screen, 60, 20);
        });
        RunRecovery();
        return end.text;
    }
};

TEST_F(Screens, MainScreenPerProgram) {
    struct Case {
        int program;
        std::vector<std::u16string> kinds;
        bool sources;
    };
    const Case cases[] = {
        {37, {u"平面観測", u"境界点間観測", u"座標コレクタ"}, true},
        {304, {u"横断観測", u"縦断観測"}, true},
        {328, {u"VRS観測", u"RTK観測"}, true},
        {354, {u"図根点観測", u"突出点観測", u"筆界点観測"}, true},
        {362, {u"基準座標観測", u"定点観測"}, false},
        {999, {u"平面観測", u"境界点間観測", u"座標コレクタ"}, true}, // acts as 37
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Start(c.program);
        Main([&](HWND d) {
            EXPECT_EQ(Items(d, IDC_REC_KIND), c.kinds);
            EXPECT_EQ(SendMessage(GetDlgItem(d, IDC_REC_KIND), CB_GETCURSEL, 0, 0), 0);
            EXPECT_EQ(Items(d, IDC_REC_PROCESS),
                      (std::vector<std::u16string>{u"データ復旧", u"データリスト"}));
            EXPECT_EQ(IsWindowVisible(GetDlgItem(d, IDC_REC_SOURCE)) != 0, c.sources);
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(d, IDC_REC_SOURCE)) != 0, c.sources);
            EXPECT_EQ(IsWindowVisible(GetDlgItem(d, IDC_REC_SAFETY_ONLY)) != 0, !c.sources);
            EXPECT_EQ(text_of(GetDlgItem(d, IDC_REC_LOG_RANGE)), u"\n未登録です。");
            EXPECT_EQ(text_of(GetDlgItem(d, IDC_REC_TITLE)), u"平面データ復旧");
            if (c.program == 37 || c.program == 362)
                save_screenshot("restorer_main_" + std::to_string(c.program));
            // Enter and Esc close nothing; "終了" does.
            testkit::press(VK_RETURN);
            testkit::press(VK_ESCAPE);
            EXPECT_TRUE(IsWindow(d));
            tap(GetDlgItem(d, IDC_REC_END));
        });
        VigilancyEnd();
    }
}

TEST_F(Screens, LogRangeAndTheDefaultRange) {
    SYSTEMTIME utc{2026, 3, 2, 10, 12, 0, 0, 0};
    ASSERT_TRUE(clock_set_wall(utc));
    uint16_t y, mo, d, h, mi, s;
    formkit::SplitLocalTime(&y, &mo, &d, &h, &mi, &s);
    const int offset = h - 12; // the device's zone
    LogPlaneStation(5);
    StartSelection(37, u"T");
    EXPECT_EQ(Selection().start.hour, 6);
    EXPECT_EQ(Selection().start.minute, 0);
    EXPECT_EQ(Selection().end.hour, 12 + offset);
    ASSERT_EQ(VigilancyStt(nullptr, 37, u"", 0), 0);
    Main([&](HWND dlg) {
        const std::u16string t = text_of(GetDlgItem(dlg, IDC_REC_LOG_RANGE));
        const std::u16string hour = std::u16string(u"12") + u"時";
        EXPECT_NE(t.find(u"2026年 3月10日 "), std::u16string::npos) << std::string(t.begin(), t.end());
        EXPECT_NE(t.find(u" から\n"), std::u16string::npos);
        EXPECT_NE(t.find(u" まで\n登録されています。"), std::u16string::npos);
        // Over the work area down to the status bar (80 of the 640 pixels): 次へ> bottom right.
        const formkit::screen_test::ScreenShare next =
            formkit::screen_test::screen_share(GetDlgItem(dlg, IDC_REC_NEXT));
        EXPECT_GT(next.right, 0.95);
        EXPECT_GT(next.bottom, 0.8);
        EXPECT_LE(next.bottom, 560.0 / 640);
        save_screenshot("restorer_main_log_range");
        tap(GetDlgItem(dlg, IDC_REC_END));
    });
    // A start at 05:30 on the 1st of March runs from 06:00 the day before, the last of February,
    // so that the range screen takes it as it is offered.
    const int hour = 5 - offset; // in UTC, on the day before in a zone east of it by more than five
    utc.wMonth = static_cast<WORD>(hour < 0 ? 2 : 3);
    utc.wDay = static_cast<WORD>(hour < 0 ? 28 : (hour >= 24 ? 2 : 1));
    utc.wHour = static_cast<WORD>((hour + 24) % 24);
    utc.wMinute = 30;
    ASSERT_TRUE(clock_set_wall(utc));
    StartSelection(37, u"T");
    EXPECT_EQ(Selection().start.year, 2026);
    EXPECT_EQ(Selection().start.month, 2);
    EXPECT_EQ(Selection().start.day, 28);
    EXPECT_EQ(Selection().start.hour, 6);
    EXPECT_EQ(Selection().end.day, 1);
    EXPECT_EQ(Selection().end.hour, 5);
    EXPECT_EQ(Selection().end.minute, 30);
    next_screen([](HWND d) { SendMessage(d, WM_COMMAND, IDOK, 0); });
    RecoveryRangeDialog range;
    EXPECT_EQ(range.DoModal(), IDOK) << "the default range is one the range screen takes";
}

// A range that ends before it starts (06:00 to 05:30 of one day) selects nothing: OK says so and
// keeps the screen, the focus on the start's hour, where the two ends first differ. An empty field
// keeps it too, with the focus there.
TEST_F(Screens, RangeScreenStaysOnAnEndBeforeTheStartOrAnEmptyField) {
    Start(37);
    Selection().start = {2026, 12, 14, 6, 0};
    Selection().end = {2026, 12, 14, 5, 30};
    Box said;
    next_screen([&said](HWND d) {
        EXPECT_EQ(text_of(d), u"日時指定");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_REC_LOG_RANGE)), u"\n未登録です。"); // as on the main screen
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_REC_START_HOUR)), u"6");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_REC_END_MINUTE)), u"30");
        // Maximised: the fields run across the screen, the buttons stand low, above the bar.
        const formkit::screen_test::ScreenShare cancel =
            formkit::screen_test::screen_share(GetDlgItem(d, IDCANCEL));
        EXPECT_GT(cancel.right, 0.95);
        EXPECT_GT(cancel.bottom, 0.8);
        EXPECT_LE(cancel.bottom, 560.0 / 640);
        save_screenshot("restorer_range");
        AnswerWithShot(IDC_TMB_OK, &said, "restorer_range_end_before_start");
        SendMessage(d, WM_COMMAND, IDOK, 0);
        testkit::pump();
        EXPECT_TRUE(IsWindow(d));
        EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_REC_START_HOUR));
        SetWindowText(GetDlgItem(d, IDC_REC_END_DAY), u"");
        SetWindowText(GetDlgItem(d, IDC_REC_START_MONTH), u"");
        SendMessage(d, WM_COMMAND, IDOK, 0);
        testkit::pump();
        EXPECT_TRUE(IsWindow(d));
        EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_REC_START_MONTH));
        SetWindowText(GetDlgItem(d, IDC_REC_START_MONTH), u"11");
        SendMessage(d, WM_COMMAND, IDOK, 0);
        testkit::pump();
        EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_REC_END_DAY));
        SetWindowText(GetDlgItem(d, IDC_REC_END_DAY), u"31");
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    RecoveryRangeDialog range;
    EXPECT_EQ(range.DoModal(), IDOK);
    EXPECT_EQ(said.text, u"終了日時が開始日時より前になっています。日時を確認してください。");
    EXPECT_EQ(said.caption, u"エラー");
    // Accepted as typed once the end follows the start: 14 November 06:00 to 31 December 05:30.
    EXPECT_EQ(Selection().start.month, 11);
    EXPECT_EQ(Selection().end.day, 31);
    EXPECT_EQ(Selection().end.hour, 5);
}

TEST_F(Screens, QuestionThenRecoveryAndTheEndBox) {
    LogPlaneStation(11);
    LogPlaneStation(12);
    Start(37);
    Main([&](HWND d) {
        // The range screen, then No at the question: nothing happens.
        next_screen([](HWND range) { SendMessage(range, WM_COMMAND, IDOK, 0); });
        Box question;
        answer_box(IDC_TMB_YN_NO, &question);
        tap(GetDlgItem(d, IDC_REC_NEXT));
        EXPECT_EQ(question.text, u"データの復旧を開始します。よろしいですか？");
        EXPECT_EQ(question.caption, u"確認");
        EXPECT_EQ(JDbPart0cnt(), 0);
        // Yes: the recovery screen runs to the end of the log, then the end box.
        next_screen([](HWND range) { SendMessage(range, WM_COMMAND, IDOK, 0); });
        answer_box(IDC_TMB_YN_YES);
        next_screen([](HWND screen) {
            EXPECT_EQ(text_of(screen), u"平面観測データ復旧中です．．．");
            advance(60);
            EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_PART_NO)), u"1");
            EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_PART_NAME)), u"復旧(11)");
            EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_STATION)), u"11");
            save_screenshot("restorer_recovering_plane");
            TickUntilClosed(screen, 60, 6);
        });
        Box end;
        answer_box(IDC_TMB_OK, &end);
        tap(GetDlgItem(d, IDC_REC_NEXT));
        EXPECT_EQ(end.text, u"データ復旧を終了しました。");
        EXPECT_EQ(JDbPart0cnt(), 2);
        EXPECT_TRUE(IsWindow(d)); // the main screen stays
        tap(GetDlgItem(d, IDC_REC_END));
    });
}

// A work record is listed only once whole: when the next one begins, or at the end of the log.
// "中止" keeps the whole ones and drops the one cut short.
TEST_F(Screens, OneRecordPerTickAndStopKeepsTheWholeWorkRecordsOnly) {
    LogPlaneStation(11);
    LogPlaneStation(12);
    Start(37);
    next_screen([](HWND screen) {
        advance(59);
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_PART_NO)), u"");
        // The screen's texts show from the start, around the still empty work record.
        for (const char16_t* text : {u"：", u"に", u"器械点：", u"を復旧中です。"})
            EXPECT_NE(testkit::find_window_by_text(text, screen), nullptr) << to_utf8(text);
        save_screenshot("restorer_recovery_before_the_first_record");
        advance(1); // the station: its work record built aside
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_PART_NO)), u"1");
        for (const char16_t* text : {u"：", u"に", u"器械点：", u"を復旧中です。"})
            EXPECT_NE(testkit::find_window_by_text(text, screen), nullptr) << to_utf8(text);
        save_screenshot("restorer_recovery_first_record");
        EXPECT_EQ(JDbPart0cnt(), 0);
        advance(60);
        advance(60); // its two sightings
        EXPECT_EQ(JDbPart0cnt(), 0);
        advance(60); // the second station: the first is whole and listed
        EXPECT_EQ(JDbPart0cnt(), 1);
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_PART_NO)), u"2");
        advance(60); // one of its sightings
        tap(GetDlgItem(screen, IDCANCEL));
        EXPECT_FALSE(Open(screen));
    });
    Box end;
    answer_box(IDC_TMB_OK, &end);
    RunRecovery();
    EXPECT_EQ(end.text, u"データ復旧を中止しました。");
    EXPECT_EQ(JDbPart0cnt(), 1);
    EXPECT_EQ(ReadPart(1).children[0].children[0].blocks.size(), 2u);
    EXPECT_EQ(Get<int32_t>(ReadPart(1).children[0].blocks[0], 88), 1);
    EXPECT_EQ(Info(2).program, 0) << "the second, cut short, is not listed";
}

// A second run over the same log rebuilds work records the store holds already: it asks once; No
// leaves them and says so, Yes makes copies whose names tell them apart.
TEST_F(Screens, ASecondRunAsksBeforeMakingTheSameWorkRecordsAgain) {
    LogPlaneStation(11);
    LogPlaneStation(12);
    Start(37);
    EXPECT_EQ(RecoverToTheEnd(), u"データ復旧を終了しました。");
    ASSERT_EQ(JDbPart0cnt(), 2);

    Box question;
    EXPECT_EQ(RecoverToTheEnd([&] { AnswerWithShot(IDC_TMB_YN_NO, &question, "restorer_same_work_record"); }),
              u"復旧するデータは既に作成されています。");
    EXPECT_EQ(question.text,
              u"作業データ "
              u"1「復旧(11)」と同じデータが既にあります。もう一度作成しますか？（いいえ：作成しません）");
    EXPECT_EQ(question.caption, u"確認");
    EXPECT_EQ(JDbPart0cnt(), 2);

    // Asked once for the run.
    EXPECT_EQ(RecoverToTheEnd([] { answer_box(IDC_TMB_YN_YES); }), u"データ復旧を終了しました。");
    ASSERT_EQ(JDbPart0cnt(), 4);
    EXPECT_EQ(Info(3).name, u"復旧(11)-2");
    EXPECT_EQ(Info(4).name, u"復旧(12)-2");
    EXPECT_EQ(ReadPart(3).children.size(), ReadPart(1).children.size());
}

TEST_F(Screens, ALogWithNothingInTheRangeSaysSo) {
    LogPlaneStation(11);
    Start(37);
    Selection().start = {2000, 1, 1, 0, 0};
    Selection().end = {2000, 1, 2, 0, 0};
    EXPECT_EQ(RecoverToTheEnd(), u"指定された日時の範囲に復旧するデータがありませんでした。");
    EXPECT_EQ(JDbPart0cnt(), 0);
}

// The Nth store write of a recovery fails, for every N the recovery makes: the write-back's box
// (stop icon, "書き込みエラー"), then "中止"; once N lies beyond the last write, no box and "終了".
TEST_F(Screens, ARefusedWriteEndsTheRecoveryWithItsBoxes) {
    LogPlaneStation(11);
    Start(37);
    for (unsigned n = 1; n < 100; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(JDbReset(), 0);
        next_screen([n](HWND screen) {
            file_ops::inject({FileOp::write, n});
            TickUntilClosed(screen, 60, 6);
        });
        std::vector<Seen> boxes;
        NoteBoxes(&boxes, 2, n == 1 ? "restorer_write_error" : nullptr);
        RunRecovery();
        const bool met = file_ops::count(FileOp::write) >= n;
        file_ops::reset();
        testkit::forget_pending_answers();
        if (!met) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, u"データ復旧を終了しました。");
            EXPECT_GT(n, 3u) << "a station and two sights take more than three writes";
            return;
        }
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_TRUE(boxes[0].text ==
                        u"データを書き込む事ができませんでした。本機のメモリ残量を確認してください。" ||
                    boxes[0].text == u"新規データを作成する事ができませんでした。")
            << olza::to_utf8(boxes[0].text);
        EXPECT_EQ(boxes[0].caption, u"書き込みエラー");
        EXPECT_TRUE(boxes[0].stop);
        EXPECT_EQ(boxes[1].text, u"データ復旧を中止しました。");
    }
    ADD_FAILURE() << "the recovery never got past the injected failure";
}

// Each flush of a recovery refused in turn: one in the run is a refused write (its box), the
// run's last, where what it wrote reaches the disk, says so; either way the run ends as stopped
// ("中止"), never as done.
TEST_F(Screens, ARefusedFlushEndsTheRecoveryAsStopped) {
    LogPlaneStation(11);
    Start(37);
    unsigned flushes = 0;
    next_screen([&flushes](HWND screen) {
        file_ops::reset();
        TickUntilClosed(screen, 60, 6);
        flushes = file_ops::count(FileOp::flush);
    });
    NoteBoxes(nullptr, 1, nullptr);
    RunRecovery();
    ASSERT_GT(flushes, 0u);
    bool lastSaid = false;
    for (unsigned n = 1; n <= flushes; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(JDbReset(), 0);
        next_screen([n](HWND screen) {
            file_ops::inject({FileOp::flush, n});
            TickUntilClosed(screen, 60, 6);
        });
        std::vector<Seen> boxes;
        NoteBoxes(&boxes, 2, n == flushes ? "restorer_flush_refused" : nullptr);
        RunRecovery();
        file_ops::reset();
        testkit::forget_pending_answers();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_TRUE(boxes[0].stop);
        EXPECT_EQ(boxes[1].text, u"データ復旧を中止しました。");
        if (boxes[0].text == u"復旧したデータをディスクに書き込めませんでした。") {
            EXPECT_EQ(boxes[0].caption, u"エラー");
            lastSaid = true;
        } else {
            EXPECT_EQ(boxes[0].caption, u"書き込みエラー") << olza::to_utf8(boxes[0].text);
        }
    }
    EXPECT_TRUE(lastSaid) << "no flush was the run's last";
}

// An RTK log of eleven base stations: the eleventh cannot be written, so the recovery ends as
// stopped and the surveyor reads "中止", not "終了", with ten work records kept (the eleventh,
// holding nothing, is not listed).
TEST_F(Screens, AnRtkRecoveryThatDroppedRecordsEndsAsStopped) {
    SetIntJkn(u"ZahyoKei", 9); // else the coordinate system is asked for
    ASSERT_EQ(VigilancyStt(nullptr, 320, u"RTK観測", 0), 0);
    for (int n = 1; n <= 11; ++n) {
        Bytes base = Zero(216);
        Put<int32_t>(base, 8, n);
        ASSERT_EQ(VigilancyWrite(320, base.data(), 216), 0);
    }
    VigilancyEnd();
    Start(328);
    Selection().kind = 6;
    next_screen([](HWND screen) {
        EXPECT_EQ(text_of(screen), u"RTK観測データを復旧中です．．．");
        TickUntilClosed(screen, 60, 20);
    });
    Box end;
    answer_box(IDC_TMB_OK, &end);
    RunRecovery();
    EXPECT_EQ(end.text, u"データ復旧を中止しました。");
    EXPECT_EQ(JDbPart0cnt(), 10);
}

// Two control-point routes logged one after the other: the last station of the first ends with
// its last sighting when the second route's class record begins, as every other station of the
// log does, instead of being left open for 図根点観測 to resume.
TEST_F(Screens, AControlPointRouteEndsItsLastStationWhenTheNextRouteBegins) {
    ASSERT_EQ(VigilancyStt(nullptr, 350, u"図根点観測", 0), 0);
    auto log = [](const std::u16string& route, int kind, int station = 0) {
        Bytes b = Zero(136);
        PutText(b, 4, route);
        Put<int32_t>(b, 32, kind);
        Put<int32_t>(b, 48, station); // the station record's point; a sighting's target height
        ASSERT_EQ(VigilancyWrite(350, b.data(), 136), 0);
    };
    for (const auto& [route, station] : {std::pair{u"路線1", 5}, {u"路線2", 6}}) {
        log(route, 0);
        log(route, 1);
        log(route, 2, station);
        log(route, 3);
        log(route, 4);
    }
    VigilancyEnd();
    uint16_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    formkit::SplitLocalTime(&y, &mo, &d, &h, &mi, &s); // the log's time: the clock stands still
    Start(354);
    EXPECT_EQ(RecoverToTheEnd(), u"データ復旧を終了しました。");
    ASSERT_EQ(JDbPart0cnt(), 2);
    EXPECT_EQ(Info(1).name, u"路線1");
    for (int part : {1, 2}) {
        const Tree t = ReadPart(part);
        ASSERT_EQ(t.children.size(), 1u) << part;
        const Bytes& station = t.children[0].blocks[0];
        EXPECT_EQ(Get<int32_t>(station, 88), 1) << part << ": the station has ended";
        EXPECT_EQ(station[10], h) << part;
        EXPECT_EQ(station[11], mi) << part;
    }
}

// A cross section's rebuilt work record is named after its additional distance rounded by
// 距離丸め, at every number of digits and every method: 25.63462 m at a pitch of 20.
struct SectionRounding {
    int digits, method;
    const char16_t* name;
};

class SectionNames : public Screens, public ::testing::WithParamInterface<SectionRounding> {};

TEST_P(SectionNames, TheNameRoundsTheDistanceAsTheSettingSays) {
    SetIntJkn(u"DisKeta", GetParam().digits);
    SetIntJkn(u"DisHoho", GetParam().method);
    ASSERT_EQ(VigilancyStt(nullptr, 301, u"横断観測", 0), 0);
    Bytes setup = Zero(120);
    Put<int32_t>(setup, 0, 7);
    Put<double>(setup, 8, 25.63462);
    ASSERT_EQ(VigilancyWrite(301, setup.data(), 120), 0);
    VigilancyEnd();
    Start(304);
    Selection().kind = 3;
    EXPECT_EQ(RecoverToTheEnd(), u"データ復旧を終了しました。");
    ASSERT_EQ(JDbPart0cnt(), 1);
    EXPECT_EQ(Info(1).name, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    DigitsAndMethods, SectionNames,
    ::testing::Values(SectionRounding{0, 0, u"No.1+5.000"}, SectionRounding{0, 1, u"No.1+6.000"},
                      SectionRounding{0, 2, u"No.1+6.000"}, SectionRounding{0, 3, u"No.1+6.000"},
                      SectionRounding{1, 0, u"No.1+5.600"}, SectionRounding{1, 1, u"No.1+5.600"},
                      SectionRounding{1, 2, u"No.1+5.700"}, SectionRounding{1, 3, u"No.1+5.700"},
                      SectionRounding{2, 0, u"No.1+5.630"}, SectionRounding{2, 1, u"No.1+5.630"},
                      SectionRounding{2, 2, u"No.1+5.640"}, SectionRounding{2, 3, u"No.1+5.640"},
                      SectionRounding{3, 0, u"No.1+5.634"}, SectionRounding{3, 1, u"No.1+5.635"},
                      SectionRounding{3, 2, u"No.1+5.635"}, SectionRounding{3, 3, u"No.1+5.635"},
                      SectionRounding{4, 0, u"No.1+5.635"}, SectionRounding{4, 1, u"No.1+5.635"},
                      SectionRounding{4, 2, u"No.1+5.635"}, SectionRounding{4, 3, u"No.1+5.635"}));

} // namespace
} // namespace olza::restorer::test
