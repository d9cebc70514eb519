// The loaded program's main menu (129) headless, with screenshots: the station stored with the
// next proposed added distance, the generated name, the checks before the connection, 新規断面
// on a work record with a set-up, the end request and the host's recalculation.

#include "programs/xsecobs/tests/observe_fixture.h"

#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/program_host.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/ui.h"
#include "platform/user/cursor.h"
#include "platform/user/queue.h"

#include <gtest/gtest.h>

namespace olza::xsecobs {
namespace {

using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

std::u16string Setting(int program, const char16_t* key) {
    WCHAR text[260] = {};
    return GetAppJkn(program, key, text) == 0 ? std::u16string(text) : u"(missing)";
}

std::vector<int> WorkRecords() {
    std::vector<int> out;
    int part = 0;
    for (int rc = JDbPart0first(&part, 301); rc == 0; rc = JDbPart0next(&part, 301))
        out.push_back(part);
    return out;
}

class XsecMenuTest : public XsecObserveTest {
protected:
    // Taps a control and answers the box it shows with OK, noting it.
    static formkit::screen_test::Box Answered(int id) {
        formkit::screen_test::Box seen;
        formkit::screen_test::answer_box(IDC_TMB_OK, &seen);
        tap(Id(id));
        return seen;
    }
};

TEST_F(XsecMenuTest, StationStoredNameGeneratedAndTheChecksBeforeTheConnection) {
    SetAppJkn(99999, u"StPichi", u"0"); // out of range: reads as 20
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_EQ(WorkRecords().size(), 1u);
    EXPECT_EQ(Text(IDC_XSEC_TITLE), u"横断観測");
    EXPECT_EQ(Text(IDC_XSEC_B1117), u""); // no set-up yet
    EXPECT_EQ(Text(IDC_XSEC_B1112), u"終了");
    save_screenshot("xsecobs_129_menu");

    // An empty added distance stops every work button with the focus on it.
    SetWindowText(Id(IDC_XSEC_ADDED), u"");
    auto box = Answered(IDC_XSEC_CONNECT_CHECK);
    EXPECT_EQ(box.text, u"追加距離を入力してください。");
    EXPECT_EQ(box.caption, u"入力エラー");
    EXPECT_EQ(GetFocus(), Id(IDC_XSEC_ADDED));

    // 25 with the name box entered empty: the generated name.
    formkit::screen_test::enter_text(Id(IDC_XSEC_ADDED), u"25");
    tap(Id(IDC_XSEC_STATION));
    testkit::pump();
    EXPECT_EQ(Text(IDC_XSEC_STATION), u"No.1+5.000");
    save_screenshot("xsecobs_129_generated_name");

    box = Answered(IDC_XSEC_CONNECT_CHECK);
    EXPECT_EQ(box.text, u"「結線作成」を行って下さい。");
    EXPECT_EQ(Setting(301, u"NextTuikaL"), u"40.0000");
    WCHAR name[64] = {}, title[64] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(WorkRecords()[0], name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"No.1+5.000");
    box = Answered(IDC_XSEC_CONNECT);
    EXPECT_EQ(box.text, u"観測データが不足しています。");
    EXPECT_EQ(box.caption, u"エラー");

    // 名称作成 off: the setting at once, and an emptied name box stays empty.
    tap(Id(IDC_XSEC_AUTO_NAME));
    EXPECT_EQ(Setting(301, u"AutoFlg"), u"0");
    SetWindowText(Id(IDC_XSEC_STATION), u"");
    formkit::screen_test::enter_text(Id(IDC_XSEC_ADDED), u"40");
    tap(Id(IDC_XSEC_STATION));
    testkit::pump();
    EXPECT_EQ(Text(IDC_XSEC_STATION), u"");

    tap(Id(IDC_XSEC_B1112));
    EXPECT_TRUE(EndRequested());
}

// The generated name rounds the added distance with the distance format at every setting of its
// digits, 0 (whole metres) included, and becomes the work record's name when the station is stored.
TEST_F(XsecMenuTest, GeneratedNameRoundsWithTheDistanceFormatAtEveryDigitSetting) {
    SetIntJkn(u"DisHoho", 1); // half up
    ASSERT_NO_FATAL_FAILURE(Start());
    const struct {
        int digits;
        const char16_t* name;
    } cases[] = {
        {0, u"No.1+6.000"}, {1, u"No.1+5.700"}, {2, u"No.1+5.680"}, {3, u"No.1+5.679"}, {4, u"No.1+5.679"},
    };
    for (const auto& c : cases) {
        SetIntJkn(u"DisKeta", c.digits);
        SetWindowText(Id(IDC_XSEC_STATION), u"");
        formkit::screen_test::enter_text(Id(IDC_XSEC_ADDED), u"25.6789");
        tap(Id(IDC_XSEC_STATION));
        testkit::pump();
        EXPECT_EQ(Text(IDC_XSEC_STATION), c.name) << c.digits << " digits";
        if (c.digits == 0)
            save_screenshot("xsecobs_129_name_whole_metres");
        EXPECT_EQ(Answered(IDC_XSEC_CONNECT_CHECK).text, u"「結線作成」を行って下さい。");
        testkit::forget_pending_answers();
        WCHAR name[64] = {}, title[64] = {};
        int program = 0, value = 0;
        ASSERT_EQ(JDbPart0inf(WorkRecords()[0], name, &program, title, &value), 0);
        EXPECT_EQ(std::u16string(name), c.name) << c.digits << " digits";
    }
}

TEST_F(XsecMenuTest, NewSectionOnAWorkRecordWithASetup) {
    SetAppJkn(301, u"NextTuikaL", u"60.0000");
    int first = 0;
    {
        XsecWork w;
        ASSERT_EQ(w.Open(301, u"横断観測", 0), 0);
        ASSERT_EQ(w.SetStation(40.0, u"No.2"), 0);
        w.Select(0);
        records::XsecSetupRecord s;
        std::u16string(u"CL").copy(s.name, 6);
        s.height = 1.5;
        ASSERT_EQ(w.WritePoint(0, FromSetup(s)), 0);
        first = w.workNo();
    }
    ASSERT_NO_FATAL_FAILURE(Start(first));
    EXPECT_EQ(Text(IDC_XSEC_B1117), u"新規断面");
    EXPECT_EQ(Text(IDC_XSEC_STATION), u"No.2");
    EXPECT_EQ(Text(IDC_XSEC_ADDED), u"40.0000");
    save_screenshot("xsecobs_129_new_section");

    tap(Id(IDC_XSEC_B1117));
    testkit::pump();
    ASSERT_EQ(WorkRecords().size(), 2u);
    EXPECT_EQ(Text(IDC_XSEC_B1117), u"");
    EXPECT_EQ(Text(IDC_XSEC_ADDED), u"60.0000"); // the proposal
    EXPECT_EQ(Text(IDC_XSEC_STATION), u"");
    // The previous work record is left as it was.
    XsecWork before;
    ASSERT_EQ(before.Open(301, u"横断観測", first), 0);
    EXPECT_EQ(before.SetupCount(), 1);
    EXPECT_EQ(before.stationName(), u"No.2");

    // The host's recalculation on the new work record: no set-up, nothing to do.
    EXPECT_EQ(m_calc(m_host, 301, u"横断観測", WorkRecords()[1]), 0);
}

// Loading a stored work record at the start holds the instrument's reports under the wait cursor
// and gives the cursor back afterwards.
TEST_F(XsecMenuTest, LoadingAWorkRecordHoldsTheInstrumentUnderTheWaitCursor) {
    int part = 0;
    {
        XsecWork w;
        ASSERT_EQ(w.Open(301, u"横断観測", 0), 0);
        ASSERT_EQ(w.SetStation(40.0, u"No.2"), 0);
        part = w.workNo();
    }
    setobs::SetObsInstrument instrument;
    instrument.Set("noteHolds", 1);
    instrument.Set("noteCursor", 1);
    const HCURSOR before = LoadCursor(nullptr, IDC_ARROW);
    SetCursor(before);
    ASSERT_NO_FATAL_FAILURE(Start(part));
    EXPECT_EQ(Text(IDC_XSEC_STATION), u"No.2");
    EXPECT_EQ(instrument.Calls("ProcessEnable"),
              (std::vector<std::string>{"ProcessEnable 0 wait", "ProcessEnable 1 wait"}));
    EXPECT_EQ(GetCursor(), before);
}

// 結線作成 on the manual clock: nothing before the first 30 ms, one step a tick, the end message
// and the list; 中止 after two points leaves none; the host's recalculation runs the batch.
TEST_F(XsecMenuTest, ConnectionBatchOnTheManualClock) {
    int part = 0;
    {
        XsecWork w;
        ASSERT_EQ(w.Open(301, u"横断観測", 0), 0);
        ASSERT_EQ(w.SetStation(25.0, u"No.1+5.000"), 0);
        w.Select(0);
        records::XsecSetupRecord s;
        std::u16string(u"CL").copy(s.name, 6);
        s.height = 1.5;
        ASSERT_EQ(w.WritePoint(0, FromSetup(s)), 0);
        for (int i = 1; i <= 4; ++i) {
            records::XsecObsRecord r;
            r.connect = 1;
            r.side = static_cast<uint8_t>(i % 2);
            r.height = 1.5;
            r.horizontal = 90;
            r.vertical = 90;
            r.distance = 2.0 * i;
            ASSERT_EQ(w.WritePoint(i, r), 0);
        }
        part = w.workNo();
    }
    ASSERT_NO_FATAL_FAILURE(Start(part));
    auto running = [](HWND d) {
        auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(d));
        return dialog != nullptr && dialog->ContinueModal();
    };
    int ticks = 0;
    std::u16string caption, added, name;
    testkit::on_next_modal([&](HWND d) {
        caption = text_of(d);
        added = text_of(GetDlgItem(d, IDC_XSEC_CONNECT_ADDED));
        name = text_of(GetDlgItem(d, IDC_XSEC_CONNECT_NAME));
        save_screenshot("xsecobs_140_connecting");
        testkit::advance(29);
        EXPECT_TRUE(running(d)) << "nothing before the first tick";
        while (running(d) && ticks < 100) {
            testkit::advance(30);
            ++ticks;
        }
    });
    formkit::screen_test::Box done;
    formkit::screen_test::answer_box(IDC_TMB_OK, &done);
    int rows = 0;
    testkit::on_next_modal([&](HWND d) {
        rows = formkit::screen_test::row_count(GetDlgItem(d, IDC_XSEC_CONNECT_LIST));
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    tap(Id(IDC_XSEC_CONNECT));
    testkit::pump();
    testkit::forget_pending_answers();
    EXPECT_EQ(caption, u"横断結線作成中...");
    EXPECT_EQ(added, u"25.0000");
    EXPECT_EQ(name, u"No.1+5.000");
    EXPECT_EQ(done.text, u"結線作成を終了しました。");
    // CL and the four points: the computation, five points, the end of each section.
    EXPECT_EQ(ticks, 1 + 5 + 2);
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(Stored().ConnCount(), 5);

    // 中止 after two more steps: no connection point remains.
    testkit::on_next_modal([&](HWND d) {
        testkit::advance(30);
        testkit::advance(30);
        testkit::advance(30);
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    formkit::screen_test::Box stopped;
    formkit::screen_test::answer_box(IDC_TMB_OK, &stopped);
    tap(Id(IDC_XSEC_CONNECT));
    testkit::pump();
    testkit::forget_pending_answers();
    EXPECT_EQ(stopped.text, u"結線作成を中止しました。");
    EXPECT_EQ(stopped.caption, u"エラー");
    EXPECT_EQ(Stored().ConnCount(), 0);
    EXPECT_EQ(Answered(IDC_XSEC_CONNECT_CHECK).text, u"「結線作成」を行って下さい。");
    testkit::forget_pending_answers();

    // The host's recalculation: the batch to its end, 0.
    testkit::on_next_modal([&](HWND d) {
        for (int i = 0; i < 100 && running(d); ++i)
            testkit::advance(30);
    });
    EXPECT_EQ(m_calc(m_host, 301, u"横断観測", part), 0);
    EXPECT_EQ(Stored().ConnCount(), 5);
    testkit::on_next_modal([](HWND d) { SendMessage(d, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(m_calc(m_host, 301, u"横断観測", part), 1) << "stopped";
}

// A safety log found damaged at the start is said once, and the menu shows all the same; the
// new log takes the copies without a second box.
TEST_F(XsecMenuTest, ADamagedSafetyLogIsSaidOnceAndTheMenuShows) {
    ASSERT_NO_FATAL_FAILURE(DamageSafetyLog());
    Box box;
    formkit::screen_test::answer_box(IDC_TMB_OK, &box);
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(box.caption, u"セーフティーデータエラー");
    EXPECT_EQ(box.text, u"セーフティーデータが壊れていたため新しく作成しました。");
    ASSERT_NE(Id(IDC_XSEC_TITLE), nullptr);
    EXPECT_EQ(WorkRecords().size(), 1u);
    testkit::set_unanswered_modal_limit(std::chrono::milliseconds(500));
    ToObserve();
    EXPECT_NE(Id(IDC_XSEC_TS_DIRECT), nullptr);
}

} // namespace
} // namespace olza::xsecobs
