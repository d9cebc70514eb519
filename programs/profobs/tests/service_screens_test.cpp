// The screens of the profile service in the loaded program over work records written beforehand,
// headless with screenshots: the accuracy check (136), the line connection (139) with its check
// (138), and the host's recalculation.

#include "programs/profobs/profobs_resource.h"
#include "programs/profobs/service_feed.h"
#include "programs/profobs/tests/program_fixture.h"
#include "programs/profobs/work_record.h"

#include "common/records/prof_records.h"
#include "platform/files/file_ops.h"
#include "platform/mfc/dialog.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/focus.h"

#include <cerrno>
#include <cstring>

namespace olza::profobs {
namespace {

using namespace records;

ProfObsRecord Ts(uint32_t kind, uint8_t type, const std::u16string& name, double distance, double target,
                 double slope) {
    ProfObsRecord r;
    r.kind = kind;
    r.method = kProfTotalStation;
    r.type = type;
    ProfPutText(r.name, name);
    r.distance = distance;
    r.reading = target;
    r.horizontal = 0.0;
    r.vertical = 90.0;
    r.slope = slope;
    r.pile = kProfNoValue;
    return r;
}

ProfObsRecord Level(uint32_t kind, uint8_t type, const std::u16string& name, double distance, double staff) {
    ProfObsRecord r;
    r.kind = kind;
    r.method = kProfLevel;
    r.type = type;
    ProfPutText(r.name, name);
    r.distance = distance;
    r.reading = staff;
    r.pile = kProfNoValue;
    return r;
}

class AccuracyTest : public ProgramTest {
protected:
    // The modal screen has not ended yet (its window lives until its loop returns).
    static bool Running(HWND d) {
        auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(d));
        return dialog != nullptr && dialog->ContinueModal();
    }
    static std::u16string Cell(HWND list, int row, int column) {
        WCHAR text[64] = {};
        LVITEM item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        return text;
    }
    // A work record written through the data layer as the screens would: BM1 10.000 and BM2
    // 10.050; outbound by total station, sights level, BM1 100 m back, BM2 150 m ahead.
    int Write(uint8_t method, const std::u16string& arrival) {
        ProfObsContext c;
        c.onWriteError = [] { ADD_FAILURE() << "write error"; };
        ProfLoadWork(c, 302, u"縦断観測", 0);
        EXPECT_EQ(ProfSaveWork(c, u"R1"), 0);
        ProfHeaderRecord h = c.header;
        h.method = method;
        ProfPutText(h.startName, u"BM1");
        h.startHeight = 10.0;
        ProfPutText(h.arrivalName, u"BM2");
        h.arrivalHeight = 10.05;
        EXPECT_EQ(ProfWriteHeader(c, h), 0);
        ProfLoadTpRecords(c);
        EXPECT_EQ(ProfWriteRecord(c, 0, Ts(kProfKindTp, kProfBackBm, u"BM1", kProfNoValue, 1.5, 100.0)), 0);
        // No.0 to No.4 every 20 m, each 0.1 m lower: 10.000 to 9.600.
        for (int i = 0; i < 5; ++i) {
            const std::u16string name = u"No." + std::u16string(1, static_cast<char16_t>(u'0' + i));
            EXPECT_EQ(ProfWriteRecord(c, 1 + i,
                                      Ts(kProfKindObs, kProfStation, name, 20.0 * i, 1.5 + 0.1 * i, 20.0)),
                      0);
        }
        EXPECT_EQ(ProfWriteRecord(c, 6, Ts(kProfKindObs, kProfArrival, arrival, 150.0, 1.46, 150.0)), 0);
        if (method == kProfLoop) {
            // The return run by level, on BM1 and back to it without distances: S is 0.
            c.run = kReturn;
            ProfLoadTpRecords(c);
            EXPECT_EQ(ProfWriteRecord(c, 0, Level(kProfKindTp, kProfBackBm, u"BM1", kProfNoValue, 1.0)), 0);
            EXPECT_EQ(ProfWriteRecord(c, 1, Level(kProfKindObs, kProfArrival, u"BM1", 0.0, 1.0)), 0);
        }
        return c.workNo;
    }

    std::array<std::u16string, 8> Shown(HWND d) {
        std::array<std::u16string, 8> out;
        for (int i = 0; i < 8; ++i)
            out[i] = text_of(GetDlgItem(d, IDC_PROF_OUT_ARRIVAL + i));
        return out;
    }
};

TEST_F(AccuracyTest, KnownToKnownAndLoopClosures) {
    const int link = Write(kProfLink, u"BM2");
    ASSERT_NE(link, 0);
    ASSERT_NO_FATAL_FAILURE(Start(link));
    bool ran = false;
    testkit::on_next_modal([&](HWND d) {
        EXPECT_EQ(text_of(d), u"精度検査");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_LIMIT_LOOP)), u"40");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_LIMIT_KNOWN)), u"50");
        // An empty limit: nothing is computed.
        SetWindowText(GetDlgItem(d, IDC_PROF_LIMIT_KNOWN), u"");
        formkit::screen_test::Box box;
        formkit::screen_test::answer_box(IDC_TMB_OK, &box);
        tap(GetDlgItem(d, IDC_PROF_CALC_START));
        EXPECT_EQ(box.text, u"閉合差を入力してください。");
        EXPECT_EQ(box.caption, u"入力エラー");
        EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_PROF_LIMIT_KNOWN));
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_OUT_LIMIT)), u"");

        // Axis 10 + 1.5 = 11.5; BM2 11.5 − 1.46 = 10.040 against 10.050; S 250 m, 50 mm × √0.25.
        Enter(IDC_PROF_LIMIT_KNOWN, u"50");
        for (int twice = 0; twice < 2; ++twice) {
            tap(GetDlgItem(d, IDC_PROF_CALC_START));
            const std::array<std::u16string, 8> want{u"10.050", u"10.040", u"-0.010", u"0.025",
                                                     u"",       u"",       u"",       u""};
            EXPECT_EQ(Shown(d), want) << twice;
        }
        save_screenshot("profobs_136_accuracy");
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
        ran = true;
    });
    tap(Id(IDC_PROF_ACCURACY));
    EXPECT_TRUE(ran);
    WCHAR text[16] = {};
    ASSERT_EQ(GetAppJkn(302, u"LimitHei", text), 0);
    EXPECT_EQ(std::u16string(text), u"50");
    Stop();

    // A loop: the run ends on BM1 (10.000), LimitKan 40 → 40 × √0.25 mm. The level return run
    // has no distance at all: no limit.
    const int loop = Write(kProfLoop, u"BM1");
    ASSERT_NO_FATAL_FAILURE(Start(loop));
    ran = false;
    testkit::on_next_modal([&](HWND d) {
        tap(GetDlgItem(d, IDC_PROF_CALC_START));
        const std::array<std::u16string, 8> want{u"10.000", u"10.040", u"0.040", u"0.020",
                                                 u"10.000", u"10.000", u"0.000", u""};
        EXPECT_EQ(Shown(d), want);
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
        ran = true;
    });
    tap(Id(IDC_PROF_ACCURACY));
    EXPECT_TRUE(ran);
}

// The limits at the ends of their range, 1 and 99 mm: each is used and stored as typed; 0 is
// outside it and leaves the last good value in the field.
TEST_F(AccuracyTest, LimitsAtTheEndsOfTheirRange) {
    const int link = Write(kProfLink, u"BM2");
    ASSERT_NO_FATAL_FAILURE(Start(link));
    struct Case {
        const char16_t* typed;
        const char16_t* shown;
        const char16_t* limit; // L × √0.25 mm in metres
    };
    const Case cases[] = {{u"1", u"1", u"0.001"}, {u"99", u"99", u"0.050"}, {u"0", u"99", u"0.050"}};
    bool ran = false;
    testkit::on_next_modal([&](HWND d) {
        for (const Case& c : cases) {
            Enter(IDC_PROF_LIMIT_KNOWN, c.typed);
            tap(GetDlgItem(d, IDC_PROF_CALC_START));
            EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_LIMIT_KNOWN)), c.shown);
            EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_OUT_LIMIT)), c.limit);
            WCHAR text[16] = {};
            ASSERT_EQ(GetAppJkn(302, u"LimitHei", text), 0);
            EXPECT_EQ(std::u16string(text), c.shown);
        }
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
        ran = true;
    });
    tap(Id(IDC_PROF_ACCURACY));
    EXPECT_TRUE(ran);
}

// 結線作成 on the manual clock: a step every 30 ms, the end message, then the list with the
// figure; a pick of point 5 selects the fifth row. 結線確認 shows the list again.
TEST_F(AccuracyTest, LineConnectionAndItsCheck) {
    const int part = Write(kProfLink, u"BM2");
    ASSERT_NO_FATAL_FAILURE(Start(part));
    int ticks = 0;
    testkit::on_next_modal([&](HWND d) {
        EXPECT_EQ(text_of(d), u"縦断結線作成中...");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_CONNECT_NAME)), u"R1");
        save_screenshot("profobs_139_connecting");
        testkit::advance(29);
        EXPECT_TRUE(IsWindow(d)) << "nothing before the first tick";
        while (Running(d) && ticks < 100) {
            testkit::advance(30);
            ++ticks;
        }
    });
    formkit::screen_test::Box done;
    formkit::screen_test::answer_box(IDC_TMB_OK, &done);
    bool listed = false;
    testkit::on_next_modal([&](HWND d) {
        EXPECT_EQ(text_of(d), u"結線確認");
        HWND list = GetDlgItem(d, IDC_PROF_CONNECT_LIST);
        ASSERT_EQ(static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)), 5);
        EXPECT_EQ(Cell(list, 0, 1), u"No.0");
        EXPECT_EQ(Cell(list, 4, 0), u"  5");
        EXPECT_EQ(Cell(list, 4, 2), u"80.000");
        EXPECT_EQ(Cell(list, 4, 3), u"9.600");
        EXPECT_EQ(Cell(list, 4, 5), u"測点");
        SendMessage(d, WM_COMMAND, IDC_PROF_FIG_PICK, 5);
        testkit::pump();
        EXPECT_EQ(
            static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)), 4);
        save_screenshot("profobs_138_connection_check");
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
        listed = true;
    });
    WCHAR scale[16] = {};
    ASSERT_NE(GetAppJkn(302, u"KakTate", scale), 0) << "no scale factors stored before";
    tap(Id(IDC_PROF_CONNECT));
    // The figure's scale factors (1 and 1 when none were stored) are stored as 138 closes.
    ASSERT_EQ(GetAppJkn(302, u"KakTate", scale), 0);
    EXPECT_EQ(std::u16string(scale), u"1");
    ASSERT_EQ(GetAppJkn(302, u"KakYoko", scale), 0);
    EXPECT_EQ(std::u16string(scale), u"1");
    EXPECT_EQ(done.text, u"結線作成を終了しました。");
    EXPECT_EQ(done.caption, u"確認");
    EXPECT_TRUE(listed);
    // Outbound 10 steps (open, 7 records, next TP, close), return 2, field book, results, 5
    // results, the end: the 20th tick closes the screen.
    EXPECT_EQ(ticks, 20);

    testkit::on_next_modal([&](HWND d) {
        EXPECT_EQ(static_cast<int>(SendMessage(GetDlgItem(d, IDC_PROF_CONNECT_LIST), LVM_GETITEMCOUNT, 0, 0)),
                  5);
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    tap(Id(IDC_PROF_CONNECT_CHECK));

    // 中止 while collecting: the stop message.
    testkit::on_next_modal([&](HWND d) {
        testkit::advance(30);
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    formkit::screen_test::Box stopped;
    formkit::screen_test::answer_box(IDC_TMB_OK, &stopped);
    tap(Id(IDC_PROF_CONNECT));
    EXPECT_EQ(stopped.text, u"結線作成を中止しました。");
    EXPECT_EQ(stopped.caption, u"エラー");
    Stop();

    // The host's recalculation: 0 when the connection completes, 1 when it is stopped.
    testkit::on_next_modal([&](HWND d) {
        for (int i = 0; i < 100 && Running(d); ++i)
            testkit::advance(30);
    });
    EXPECT_EQ(m_calc(m_host, 302, u"縦断観測", part), 0);
    testkit::on_next_modal([&](HWND d) { SendMessage(d, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(m_calc(m_host, 302, u"縦断観測", part), 1);
}

// A connection result the store refuses: the write error, then the connection ends as stopped
// with the results stored before it kept and the older ones after it gone.
TEST_F(AccuracyTest, ARefusedConnectionResultStopsTheConnection) {
    const int part = Write(kProfLink, u"BM2");
    ASSERT_NO_FATAL_FAILURE(Start(part));
    testkit::on_next_modal([&](HWND d) {
        for (int i = 0; i < 100 && Running(d); ++i)
            testkit::advance(30);
    });
    formkit::screen_test::answer_box(IDC_TMB_OK); // 終了しました
    testkit::on_next_modal([&](HWND d) { SendMessage(d, WM_COMMAND, IDCANCEL, 0); });
    tap(Id(IDC_PROF_CONNECT));

    // Again, with the second of the five results refused (ticks 15 to 19 store them).
    testkit::on_next_modal([&](HWND d) {
        for (int i = 0; i < 15; ++i)
            testkit::advance(30);
        file_ops::inject({FileOp::any, 1, ENOSPC, 0});
        for (int i = 0; i < 100 && Running(d); ++i)
            testkit::advance(30);
        file_ops::reset();
    });
    formkit::screen_test::Box refused, ended;
    formkit::screen_test::answer_box(IDC_TMB_OK, &refused);
    formkit::screen_test::answer_box(IDC_TMB_OK, &ended);
    tap(Id(IDC_PROF_CONNECT));
    EXPECT_EQ(refused.caption, u"書き込みエラー");
    EXPECT_EQ(ended.text, u"結線作成を中止しました。");
    int rows = -1;
    testkit::on_next_modal([&](HWND d) {
        rows = static_cast<int>(SendMessage(GetDlgItem(d, IDC_PROF_CONNECT_LIST), LVM_GETITEMCOUNT, 0, 0));
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    tap(Id(IDC_PROF_CONNECT_CHECK));
    EXPECT_EQ(rows, 1) << "the first result kept, the older ones after it gone";
}

} // namespace
} // namespace olza::profobs
