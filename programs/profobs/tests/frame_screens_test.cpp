// The menu (129), the method (131) and the station settings (130) of the loaded program, headless,
// with screenshots: the work record made by the menu, the header by the method screen, the
// settings' checks.

#include "programs/profobs/profobs_resource.h"
#include "programs/profobs/tests/program_fixture.h"
#include "programs/profobs/work_record.h"
#include "programs/section-common/settings_resource.h"
#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"

#include "common/records/prof_records.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/files/file_ops.h"
#include "platform/user/controls/button.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/focus.h"
#include "platform/user/queue.h"

#include <cerrno>
#include <cstring>

namespace olza::profobs {
namespace {

using namespace records;

std::u16string Stored(int program, const char16_t* key) {
    WCHAR text[260] = {};
    return GetAppJkn(program, key, text) == 0 ? std::u16string(text) : u"(missing)";
}

int OnlyWorkRecord() {
    int part = 0;
    return JDbPart0first(&part, 302) == 0 ? part : 0;
}

ProfHeaderRecord StoredHeader(int part) {
    ProfHeaderRecord h;
    JDbNodeLoc root{};
    int at = -1;
    if (JDbNode0serch(1, &root, 2, part, u"") == 0 && JDbData0top(root.part, root.node, root.slot, &at) == 0)
        JDbData0get(root.part, root.node, root.slot, &at, sizeof h, &h);
    return h;
}

class FrameScreensTest : public ProgramTest {};

TEST_F(FrameScreensTest, MenuSettingsAndEnd) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(Text(IDC_PROF_TITLE), u"縦断観測");
    EXPECT_EQ(Text(IDC_PROF_TO_OBSERVE), u"観測作業へ");
    save_screenshot("profobs_129_menu");

    // 20 and 25 are refused with the focus on the intermediate pitch; 20 and 20 go in, and a
    // cleared prefix box stores an empty prefix.
    formkit::screen_test::Box box;
    bool closed = false;
    HWND settings = nullptr;
    testkit::on_next_modal([&](HWND d) {
        settings = d;
        EXPECT_EQ(text_of(d), u"縦横断設定");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_SECTION_STATION_PITCH)), u"20");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_SECTION_PREFIX)), u"No.");
        save_screenshot("profobs_130_settings");
        Enter(IDC_SECTION_INTER_PITCH, u"25");
        formkit::screen_test::answer_box(IDC_TMB_OK, &box);
        SendMessage(d, WM_COMMAND, IDOK, 0);
        testkit::pump();
        EXPECT_EQ(box.text, u"中間ﾋﾟｯﾁの入力に誤りがあります。");
        EXPECT_EQ(box.caption, u"入力エラー");
        EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_SECTION_INTER_PITCH));
        SetWindowText(GetDlgItem(d, IDC_SECTION_STATION_PITCH), u"");
        formkit::screen_test::answer_box(IDC_TMB_OK, &box);
        SendMessage(d, WM_COMMAND, IDOK, 0);
        testkit::pump();
        EXPECT_EQ(box.text, u"ｽﾃｰｼｮﾝﾋﾟｯﾁを入力してください。");
        Enter(IDC_SECTION_STATION_PITCH, u"20");
        Enter(IDC_SECTION_INTER_PITCH, u"20");
        tap(GetDlgItem(d, IDC_SECTION_PREFIX_ON));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_SECTION_PREFIX)));
        SendMessage(d, WM_COMMAND, IDOK, 0);
        testkit::pump();
        closed = true;
    });
    tap(Id(IDC_PROF_SETTINGS));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(IsWindow(settings));
    EXPECT_EQ(Stored(99999, u"StPichi"), u"20");
    EXPECT_EQ(Stored(99999, u"ClPichi"), u"20");
    EXPECT_EQ(Stored(99999, u"FKname"), u"");
    // The settings press saved the (empty) name: the work record is there.
    EXPECT_NE(OnlyWorkRecord(), 0);

    box = TapAnswering(IDC_PROF_CONNECT);
    EXPECT_EQ(box.text, u"観測データが不足しています。");
    EXPECT_EQ(box.caption, u"エラー");
    EXPECT_EQ(TapAnswering(IDC_PROF_CONNECT_CHECK).text, u"「結線作成」を行って下さい。");

    EXPECT_FALSE(EndRequested());
    tap(Id(IDC_PROF_B2002));
    EXPECT_TRUE(EndRequested());
    Stop();
    EXPECT_EQ(Id(IDC_PROF_TITLE), nullptr);
    EXPECT_EQ(Stored(99999, u"Fs"), u"0.000");
}

TEST_F(FrameScreensTest, MethodChecksAndStoresTheHeader) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Enter(IDC_PROF_NAME, u"ROUTE1");
    tap(Id(IDC_PROF_TO_OBSERVE));
    ASSERT_NE(Id(IDC_PROF_LINK), nullptr);
    const int part = OnlyWorkRecord();
    ASSERT_NE(part, 0);
    EXPECT_TRUE(IsWindowEnabled(Id(IDC_PROF_ARRIVAL_NAME)));
    save_screenshot("profobs_131_method");

    struct Step {
        int field;
        const char16_t* value;
        const char16_t* message;
    };
    const Step steps[] = {
        {IDC_PROF_START_NAME, u"BM1", u"出発点名を入力してください。"},
        {IDC_PROF_START_HEIGHT, u"10.5", u"出発点杭標高を入力してください。"},
        {IDC_PROF_ARRIVAL_NAME, u"BM2", u"到着点名を入力してください。"},
        {IDC_PROF_ARRIVAL_HEIGHT, u"11.25", u"到着点杭標高を入力してください。"},
    };
    for (const Step& s : steps) {
        const formkit::screen_test::Box box = TapAnswering(IDC_PROF_B2007);
        EXPECT_EQ(box.text, s.message);
        EXPECT_EQ(box.caption, u"入力エラー");
        EXPECT_EQ(GetFocus(), Id(s.field));
        Enter(s.field, s.value);
    }
    // 閉合 stores no arrival BM even with the fields filled.
    tap(Id(IDC_PROF_LOOP));
    EXPECT_FALSE(IsWindowEnabled(Id(IDC_PROF_ARRIVAL_NAME)));
    bool defaults = false;
    testkit::on_next_modal([&](HWND d) { // 測点登録 stores the method first, then opens 135
        defaults = text_of(d) == u"測点デフォルト登録";
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    tap(Id(IDC_PROF_B2004));
    EXPECT_TRUE(defaults);
    ProfHeaderRecord h = StoredHeader(part);
    EXPECT_EQ(h.method, kProfLoop);
    EXPECT_EQ(std::u16string(h.startName), u"BM1");
    EXPECT_DOUBLE_EQ(h.startHeight, 10.5);
    EXPECT_EQ(h.arrivalName[0], u'\0');
    EXPECT_DOUBLE_EQ(h.arrivalHeight, 0.0);

    tap(Id(IDC_PROF_LINK));
    tap(Id(IDC_PROF_B2007));
    h = StoredHeader(part);
    EXPECT_EQ(h.method, kProfLink);
    EXPECT_EQ(std::u16string(h.arrivalName), u"BM2");
    EXPECT_DOUBLE_EQ(h.arrivalHeight, 11.25);
    EXPECT_EQ(Id(IDC_PROF_LINK), nullptr); // on to the run choice

    // A restart on the work record shows its name and, on 131, its method and BMs.
    Stop();
    ASSERT_NO_FATAL_FAILURE(Start(part));
    EXPECT_EQ(Text(IDC_PROF_NAME), u"ROUTE1");
    tap(Id(IDC_PROF_TO_OBSERVE));
    EXPECT_EQ(IsDlgButtonChecked(GetParent(Id(IDC_PROF_LINK)), IDC_PROF_LINK), BST_CHECKED);
    EXPECT_EQ(Text(IDC_PROF_START_NAME), u"BM1");
    EXPECT_EQ(Text(IDC_PROF_ARRIVAL_HEIGHT), u"11.250");
    tap(Id(IDC_PROF_B2002));
    EXPECT_NE(Id(IDC_PROF_NAME), nullptr);

    // Only the header's own copies are in the safety log, 136 bytes each.
    VigilancyReadInit(2000, 1, 1, 0, 0, 2099, 12, 31, 23, 59, 302);
    uint8_t buf[300];
    int copies = 0;
    for (int n; (n = VigilancyRead(nullptr, nullptr, nullptr, nullptr, nullptr, buf)) > 0; ++copies)
        EXPECT_EQ(n, 136);
    EXPECT_EQ(copies, 2);
}

// Loading a stored work record at the start holds the instrument's reports under the wait cursor
// and gives the cursor back afterwards.
TEST_F(FrameScreensTest, LoadingAWorkRecordHoldsTheInstrumentUnderTheWaitCursor) {
    ProfObsContext c;
    ProfLoadWork(c, 302, u"縦断観測", 0);
    ASSERT_EQ(ProfSaveWork(c, u"ROUTE1"), 0);
    setobs::SetObsInstrument instrument;
    instrument.Set("noteHolds", 1);
    instrument.Set("noteCursor", 1);
    const HCURSOR before = LoadCursor(nullptr, IDC_ARROW);
    SetCursor(before);
    ASSERT_NO_FATAL_FAILURE(Start(c.workNo));
    EXPECT_EQ(Text(IDC_PROF_NAME), u"ROUTE1");
    EXPECT_EQ(instrument.Calls("ProcessEnable"),
              (std::vector<std::string>{"ProcessEnable 0 wait", "ProcessEnable 1 wait"}));
    EXPECT_EQ(GetCursor(), before);
}

// A name or a method the store refuses is said with the write error and keeps the screen as typed,
// on every way on from it; each method stores its own arrival BM, 開放 none.
TEST_F(FrameScreensTest, RefusedNameAndMethodKeepTheScreen) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Enter(IDC_PROF_NAME, u"ROUTE2");
    for (int button : {IDC_PROF_TO_OBSERVE, IDC_PROF_SETTINGS, IDC_PROF_ACCURACY, IDC_PROF_CONNECT,
                       IDC_PROF_CONNECT_CHECK}) {
        file_ops::inject({FileOp::any, 1, ENOSPC, 0});
        const formkit::screen_test::Box box = TapAnswering(button);
        file_ops::reset();
        EXPECT_EQ(box.caption, u"書き込みエラー") << button;
        EXPECT_NE(Id(IDC_PROF_NAME), nullptr) << button << ": the menu stays";
        EXPECT_EQ(Text(IDC_PROF_NAME), u"ROUTE2");
    }
    EXPECT_EQ(OnlyWorkRecord(), 0) << "no work record from a refused first save";
    tap(Id(IDC_PROF_TO_OBSERVE));
    const int part = OnlyWorkRecord();
    ASSERT_NE(part, 0);
    Enter(IDC_PROF_START_NAME, u"BM1");
    Enter(IDC_PROF_START_HEIGHT, u"10.5");
    Enter(IDC_PROF_ARRIVAL_NAME, u"BM2");
    Enter(IDC_PROF_ARRIVAL_HEIGHT, u"11.25");

    struct Case {
        int method;
        uint8_t stored;
        const char16_t* arrival;
        double arrivalHeight;
    };
    const Case cases[] = {{IDC_PROF_LINK, kProfLink, u"BM2", 11.25},
                          {IDC_PROF_LOOP, kProfLoop, u"", 0.0},
                          {IDC_PROF_OPEN, kProfOpen, u"", 0.0}};
    for (const Case& c : cases) {
        tap(Id(c.method));
        const uint8_t before = StoredHeader(part).method;
        for (int button : {IDC_PROF_B2007, IDC_PROF_B2004}) {
            bool opened = false;
            formkit::screen_test::Box box;
            formkit::screen_test::answer_box(IDC_TMB_OK, &box);
            testkit::on_next_modal([&](HWND d) {
                opened = true;
                SendMessage(d, WM_COMMAND, IDCANCEL, 0);
            });
            file_ops::inject({FileOp::any, 1, ENOSPC, 0});
            tap(Id(button));
            file_ops::reset();
            testkit::forget_pending_answers(); // the list screen did not open
            EXPECT_EQ(box.caption, u"書き込みエラー") << c.method << " " << button;
            EXPECT_FALSE(opened) << "no 測点デフォルト登録 on a refused method";
            EXPECT_NE(Id(IDC_PROF_LINK), nullptr) << "the method screen stays";
            EXPECT_EQ(StoredHeader(part).method, before);
            EXPECT_EQ(Text(IDC_PROF_START_NAME), u"BM1");
        }
        bool opened = false;
        testkit::on_next_modal([&](HWND d) {
            opened = true;
            SendMessage(d, WM_COMMAND, IDCANCEL, 0);
        });
        tap(Id(IDC_PROF_B2004));
        EXPECT_TRUE(opened);
        const ProfHeaderRecord h = StoredHeader(part);
        EXPECT_EQ(h.method, c.stored);
        EXPECT_EQ(std::u16string(h.arrivalName), c.arrival);
        EXPECT_DOUBLE_EQ(h.arrivalHeight, c.arrivalHeight);
    }
    tap(Id(IDC_PROF_B2007));
    EXPECT_EQ(Id(IDC_PROF_LINK), nullptr) << "on to the run choice once stored";
}

// A safety log found damaged at the start is said once, and the menu shows all the same.
TEST_F(FrameScreensTest, ADamagedSafetyLogIsSaidOnceAndTheMenuShows) {
    ASSERT_NO_FATAL_FAILURE(DamageSafetyLog());
    formkit::screen_test::Box box;
    formkit::screen_test::answer_box(IDC_TMB_OK, &box);
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(box.caption, u"セーフティーデータエラー");
    EXPECT_EQ(box.text, u"セーフティーデータが壊れていたため新しく作成しました。");
    ASSERT_NE(Id(IDC_PROF_NAME), nullptr);
    testkit::set_unanswered_modal_limit(std::chrono::milliseconds(500));
    tap(Id(IDC_PROF_TO_OBSERVE)); // no second box: the new log takes the copies
    EXPECT_NE(Id(IDC_PROF_LINK), nullptr);
}

} // namespace
} // namespace olza::profobs
