// The set-up screens before observation: the VRS method and its known point, the caption and the
// phone button by command and radio, the link's state on "観測開始", a call made and its result,
// the caster connection and the question before leaving with a call up.

#include "plugins/satplot/base_record.h"
#include "plugins/satplot/tests/satplot_fixture.h"

#include "common/records/table_records.h"
#include "platform/testkit/menu_ui.h"
#include "platform/user/controls/combobox.h"

namespace olza::satplot::testing {
namespace {

class SetupTest : public SatplotTest {
protected:
    static std::u16string Text(int dialog, int id) { return text_of(Item(dialog, id)); }
    static void Method(int method) {
        SendMessage(Item(IDD_GS_VRS_SETUP, IDC_GS_INPUT_METHOD), CB_SETCURSEL, method, 0);
        SendMessage(Dialog(IDD_GS_VRS_SETUP), WM_COMMAND, MAKEWPARAM(IDC_GS_INPUT_METHOD, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(Item(IDD_GS_VRS_SETUP, IDC_GS_INPUT_METHOD)));
        pump();
    }
    static std::u16string Stored(const char16_t* key) {
        WCHAR text[260]{};
        GetAppJkn(records::kTableProgram, key, text);
        return text;
    }
    // The phone button's menu: its item texts, then the item chosen (none: closed).
    static std::vector<std::u16string> Phone(int dialog, const char16_t* choose = nullptr) {
        std::vector<std::u16string> items;
        testkit::on_next_menu([&](HMENU menu) {
            items = testkit::menu_texts(menu);
            if (choose != nullptr)
                testkit::choose_menu_item(menu, choose);
            else
                testkit::close_menu();
        });
        Tap(dialog, IDC_GS_PHONE);
        return items;
    }
};

TEST_F(SetupTest, KnownPointMethodNeedsAStoredPoint) {
    Start(1);
    ASSERT_TRUE(Shown(IDD_GS_VRS_SETUP));
    HWND method = Item(IDD_GS_VRS_SETUP, IDC_GS_INPUT_METHOD);
    ASSERT_EQ(SendMessage(method, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessage(method, CB_GETCURSEL, 0, 0), 0);
    EXPECT_FALSE(IsWindowEnabled(Item(IDD_GS_VRS_SETUP, IDC_GS_KNOWN)));
    Method(1);
    EXPECT_TRUE(IsWindowEnabled(Item(IDD_GS_VRS_SETUP, IDC_GS_KNOWN)));
    Box seen;
    answer_box(IDC_TMB_OK, &seen);
    Tap(IDD_GS_VRS_SETUP, IDC_GS_START);
    EXPECT_EQ(seen.text, u"既知点情報を入力してください。");
    EXPECT_TRUE(Shown(IDD_GS_VRS_SETUP));
    EXPECT_EQ(link.pauses, (std::vector<int>{1, 0}));
    testkit::save_screenshot("satplot_vrs_setup");

    // "既知点" pauses the GNSS window around it like every command of the screen.
    link.pauses.clear();
    Tap(IDD_GS_VRS_SETUP, IDC_GS_KNOWN);
    EXPECT_TRUE(Shown(IDD_GS_KNOWN_POINT));
    EXPECT_FALSE(Shown(IDD_GS_VRS_SETUP));
    EXPECT_EQ(link.pauses, (std::vector<int>{1, 0}));
    Post(IDD_GS_KNOWN_POINT, IDCANCEL); // back to the set-up screen
    ASSERT_TRUE(Shown(IDD_GS_VRS_SETUP));

    plugin().base = {2, 1000.0, 2000.0, 10.0};
    Tap(IDD_GS_VRS_SETUP, IDC_GS_START);
    EXPECT_EQ(Stored(u"HeiVrsMode"), u"1");
    EXPECT_FALSE(Shown(IDD_GS_VRS_SETUP));
    EXPECT_TRUE(Shown(IDD_GS_OBSERVE));
}

TEST_F(SetupTest, NetworkReferencePointsLeaveOneMethod) {
    SetVrsService(1);
    SetAppJkn(records::kTableProgram, u"HeiVrsMode", u"1");
    Start(1);
    HWND method = Item(IDD_GS_VRS_SETUP, IDC_GS_INPUT_METHOD);
    ASSERT_EQ(SendMessage(method, CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(text_of(method), u"電子基準点利用");
    EXPECT_FALSE(IsWindowEnabled(method));
    EXPECT_FALSE(IsWindowEnabled(Item(IDD_GS_VRS_SETUP, IDC_GS_KNOWN)));
    Tap(IDD_GS_VRS_SETUP, IDC_GS_START);
    EXPECT_EQ(Stored(u"HeiVrsMode"), u"0");
}

TEST_F(SetupTest, CaptionAndPhoneButtonByCommandAndRadio) {
    struct Case {
        int subCommand, radio, dgpsProtocol, dgpsTel;
        const char16_t* caption;
        bool phone;
    };
    const Case kCases[] = {
        {3, 1, 0, 0, u"RTK観測", true},   {3, 3, 0, 0, u"RTK観測", true},  {3, 0, 0, 1, u"RTK観測", false},
        {4, 1, 1, 1, u"DGPS観測", false}, {4, 0, 0, 1, u"DGPS観測", true}, {4, 1, 0, 0, u"DGPS観測", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.subCommand << " " << c.radio << " " << c.dgpsProtocol);
        SetGpsRadio(0, c.radio);
        SetDgpsProtcal(c.dgpsProtocol);
        SetDgpsRadioJkn(1, 9600, 0, c.dgpsTel, 0);
        Start(c.subCommand);
        ASSERT_TRUE(Shown(IDD_GS_RTK_SETUP));
        EXPECT_EQ(text_of(Dialog(IDD_GS_RTK_SETUP)), c.caption);
        EXPECT_EQ(IsWindowVisible(Item(IDD_GS_RTK_SETUP, IDC_GS_PHONE)) != 0, c.phone);
        FrameClose();
    }
}

TEST_F(SetupTest, StartFollowsTheLink) {
    link.connected = 0;
    Start(3);
    EXPECT_FALSE(IsWindowEnabled(Item(IDD_GS_RTK_SETUP, IDC_GS_START)));
    link.connected = 1;
    Notify(2);
    EXPECT_TRUE(IsWindowEnabled(Item(IDD_GS_RTK_SETUP, IDC_GS_START)));
    link.connected = 0;
    Notify(1);
    EXPECT_FALSE(IsWindowEnabled(Item(IDD_GS_RTK_SETUP, IDC_GS_START)));
}

TEST_F(SetupTest, ADialledCallHoldsTheScreenUntilItsResultOrALostLink) {
    SetGpsRadio(0, 1);
    for (WPARAM result : {WPARAM{101}, WPARAM{102}, WPARAM{1}}) {
        SCOPED_TRACE(result);
        Start(3);
        testkit::save_screenshot("satplot_rtk_setup");
        const std::vector<std::u16string> items = Phone(IDD_GS_RTK_SETUP, u"通話接続");
        EXPECT_EQ(items, (std::vector<std::u16string>{u"電話帳", u"通話接続", u"通話切断"}));
        EXPECT_EQ(link.dialups, 1);
        EXPECT_FALSE(IsWindowEnabled(host));
        EXPECT_FALSE(IsWindowEnabled(Dialog(IDD_GS_RTK_SETUP)));
        Notify(result);
        EXPECT_TRUE(IsWindowEnabled(host));
        EXPECT_TRUE(IsWindowEnabled(Dialog(IDD_GS_RTK_SETUP)));
        EXPECT_EQ(plugin().callUp, result == 101 ? 1 : 0);
        Box end;
        answer_box(IDC_TMB_OK, &end); // the reminder to hang up by hand
        FrameClose();
        EXPECT_EQ(end.text, result == 101 ? u"GPS観測を終了しました。携帯電話の通話状況を確認してください。通"
                                            u"話切断は手動で行ってください。"
                                          : u"");
        testkit::forget_pending_answers();
        link.dialups = 0;
    }
}

TEST_F(SetupTest, ACasterConnectionIsTheCallAndLeavingAsksFirst) {
    SetGpsRadio(1, 3);
    link.connected = 0;
    Start(1);
    const std::vector<std::u16string> items = Phone(IDD_GS_VRS_SETUP, u"通話接続");
    EXPECT_EQ(items, (std::vector<std::u16string>{u"通話接続", u"通話切断"})); // no phone book, not greyed
    EXPECT_EQ(link.ntrip, std::vector<int>{1});
    EXPECT_EQ(plugin().callUp, 1);

    Box seen;
    answer_box(IDC_TMB_YN_NO, &seen);
    Post(IDD_GS_VRS_SETUP, IDCANCEL);
    EXPECT_EQ(seen.text, u"通話を切断しましたか？プログラムを終了します。よろしいですか？");
    EXPECT_TRUE(Shown(IDD_GS_VRS_SETUP));
    EXPECT_EQ(Host().closes, 0);
    answer_box(IDC_TMB_YN_YES);
    answer_box(IDC_TMB_OK); // the reminder to hang up by hand as the command ends
    Post(IDD_GS_VRS_SETUP, IDCANCEL);
    EXPECT_EQ(Host().closes, 1);
}

// Esc as the plane-table program's loop hands it on: through the screen's pretranslation.
void Esc(HWND dialog) {
    MSG m{GetFocus() != nullptr ? GetFocus() : dialog, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    if (!CWnd::WalkPreTranslateTree(dialog, &m)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    pump();
}

// Esc is a command of the screens like the others: the GNSS window is paused around it, the
// question before leaving with a call up included; on the panel a registration under way stops.
TEST_F(SetupTest, EscPausesTheGnssWindowAroundItsAction) {
    SetGpsRadio(1, 3);
    Start(1);
    Phone(IDD_GS_VRS_SETUP, u"通話接続");
    ASSERT_EQ(plugin().callUp, 1);
    link.pauses.clear();
    std::vector<int> pausesInBox;
    testkit::on_next_modal([&](HWND box) {
        pausesInBox = link.pauses;
        SendMessage(box, WM_COMMAND, IDC_TMB_YN_NO, 0);
    });
    Esc(Dialog(IDD_GS_VRS_SETUP));
    EXPECT_EQ(pausesInBox, std::vector<int>{1}) << "paused while the question is open";
    EXPECT_EQ(link.pauses, (std::vector<int>{1, 0}));
    EXPECT_TRUE(Shown(IDD_GS_VRS_SETUP));
    plugin().callUp = 0;
    FrameClose();
    testkit::forget_pending_answers();

    struct Case {
        int subCommand;
        int setup;
    } cases[] = {{1, IDD_GS_VRS_SETUP}, {3, IDD_GS_RTK_SETUP}, {4, IDD_GS_RTK_SETUP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subCommand);
        Start(c.subCommand);
        Tap(c.setup, IDC_GS_START);
        ASSERT_TRUE(Shown(IDD_GS_OBSERVE));
        link.pauses.clear();
        const int recOffs = link.recOffs;
        Esc(Dialog(IDD_GS_OBSERVE)); // the panel: back to the set-up
        EXPECT_EQ(link.pauses, (std::vector<int>{1, 0}));
        EXPECT_EQ(link.recOffs, recOffs + 1);
        EXPECT_FALSE(Shown(IDD_GS_OBSERVE));
        ASSERT_TRUE(Shown(c.setup));
        link.pauses.clear();
        answer_box(IDC_TMB_OK);
        Esc(Dialog(c.setup)); // the set-up: the command ends
        EXPECT_EQ(link.pauses, (std::vector<int>{1, 0}));
        EXPECT_EQ(Dialog(c.setup), nullptr);
        testkit::forget_pending_answers();
    }
}

} // namespace
} // namespace olza::satplot::testing
