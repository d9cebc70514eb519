// The main screen headless: the empty list, both modes' panels with their views and warnings, the
// status buttons, the base list (139), deleting (a refused delete reported) and the transfer of a
// stored base, sent only on a current position.

#include "programs/refstation/base_views.h"
#include "programs/refstation/confirm_dialog.h"
#include "programs/refstation/tests/screens_fixture.h"

#include "programs/gnss-common/indicator_button.h"

#include "libs/formkit/formkit_resource.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/files/file_ops.h"

namespace olza::refstation::test {
namespace {

// The number is right-aligned in five places and grows when it needs more, as 123456 does. A short
// name is padded with blanks and a long one isn't cut. The combo box checks further down compare
// against this exact text, padding included.
TEST(BaseViews, TextsOfABase) {
    EXPECT_EQ(BaseItemText(12, u"AB"), u"   12:AB              ");
    EXPECT_EQ(BaseItemText(123456, u"ABCDEFGHIJKLMNOPQR"), u"123456:ABCDEFGHIJKLMNOPQR");
    records::BaseStationRec r;
    // The counts are bytes and include the terminator: nine characters and a zero make 10 units of
    // two bytes, so 20, and the four-character serials make 10.
    std::memcpy(r.receiverModel, u"Velmar 20", 20);
    std::memcpy(r.receiverSerial, u"RS-1", 10);
    std::memcpy(r.antennaSerial, u"AS-7", 10);
    r.antennaType = 85;
    r.antennaHeight = 2.046;
    EXPECT_EQ(DetailText(r, u"26/12/14", u"09:10:11"),
              u"登録日時　　：26/12/14 09:10:11\n\n受信機種別　：Velmar 20\n受信機 S/N　：RS-1\n\n"
              u"アンテナ高　：2.046m\nアンテナ種類：Sirocan\nアンテナ S/N：AS-7\n");
    // RTK has three columns more than VRS. Its last one has index 11, the one the base list test
    // reads for the geoid correction.
    EXPECT_EQ(BaseListHeaders(true).size(), 12u);
    EXPECT_EQ(BaseListHeaders(false),
              (std::vector<std::u16string>{u"ﾊﾟｰﾄNo", u"基準点No", u"基準点名称", u"Ｘ", u"Ｙ", u"標高",
                                           u"登録日", u"登録時刻", u"ジオイド補正"}));
}

// States 0 and 1 have colours of their own. The value 9 is there to show that a state beyond the
// usual ones gets the same blue as 2.
TEST(BaseViews, StatusButtonColours) {
    struct Case {
        uint8_t state;
        COLORREF colour;
    };
    for (const Case& c :
         {Case{0, RGB(255, 0, 0)}, Case{1, RGB(0, 192, 0)}, Case{2, RGB(0, 0, 255)}, Case{9, RGB(0, 0, 255)}})
        EXPECT_EQ(gnsscommon::IndicatorButton::FaceColour(c.state), c.colour) << int(c.state);
}

class MainScreen : public Screens {
protected:
    // A base on point `number` `north` metres north of the receiver, in plane coordinates.
    int32_t AddBase(int32_t number, const char16_t* name, double north, double geoid) {
        double x = 0, y = 0, h = 0;
        // The base is placed relative to the receiver's own position, converted to plane
        // coordinates, so a test sets the distance between them simply through the northward
        // offset.
        EXPECT_EQ(gc_GnssToPlane(0, 9, rx.lat, rx.lon, rx.h, &x, &y, &h), 0);
        records::BaseStationRec b;
        b.number = number;
        b.kind = records::kPosPlane;
        b.a = x + north;
        b.b = y;
        // A plane record holds an elevation, so a known geoid height is taken off the receiver's
        // ellipsoidal height. With the receiver at 50 m and a geoid height of 36.5 this gives the
        // 13.500 seen in the panel. The value 999.0 means no geoid height, and then the height
        // goes in unchanged.
        b.c = records::HasGeoid(geoid) ? rx.h - geoid : rx.h;
        b.geoid = geoid;
        std::memcpy(b.receiverModel, u"Velmar 20", 20);
        b.antennaType = 85;
        b.antennaHeight = 2.046;
        // The point is entered in the coordinate list by number and name before the base that
        // refers to it is written. WriteNewBase makes the new base current, so currentBase read
        // right afterwards identifies it for the caller.
        EXPECT_GE(JZaAppendNoName(number, name), 0);
        EXPECT_EQ(WriteNewBase(b, name), 1);
        return Program().currentBase;
    }
    std::u16string ItemText(int id) const { return text_of(Item(id)); }
    // Takes the id of the panel within the page and the id of a control within that panel. It
    // walks the page's direct children and returns null if none of them has the panel's id.
    HWND PanelItem(int dialog, int id) const {
        // Panel controls share ids with the main screen's: look inside the panel.
        for (HWND child = GetWindow(frame->Page()->GetSafeHwnd(), GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT))
            if (GetDlgCtrlID(child) == dialog)
                return find_control(child, id);
        return nullptr;
    }
};

TEST_F(MainScreen, NoBaseShowsUnregisteredAndDisablesDeleteAndTransfer) {
    Open(kProgramRtkBase, kPageMain);
    ASSERT_EQ(Shown(), kPageMain);
    EXPECT_EQ(ComboText(IDC_MAIN_LIST), u"未登録");
    // The button ids are shared by the screens and change their meaning with the page. Here
    // IDC_PAGE_RESULT deletes, IDC_PAGE_NEXT transfers, IDC_PAGE_EXTRA opens the base list and
    // IDC_PAGE_BACK goes to registration.
    EXPECT_FALSE(Enabled(IDC_PAGE_RESULT));
    EXPECT_FALSE(Enabled(IDC_PAGE_NEXT));
    EXPECT_EQ(ItemText(IDC_MAIN_DATUM), u"世界測地系:9系");
    EXPECT_EQ(ItemText(IDC_MAIN_GEOID), u"ジオイド補正なし");
    testkit::save_screenshot("refstation_130_main_unregistered");
    frame->DestroyWindow();
}

TEST_F(MainScreen, RtkPanelsViewsAndGeoidWarning) {
    SetIntJkn(u"GeoHosei", 1);
    const int32_t withN = AddBase(12, u"AB", 10.0, kTestGeoid);
    const int32_t withoutN = AddBase(13, u"CD", 20.0, 999.0);
    // Adding base 13 left it current, so base 12 is passed in here to open the page on it. The
    // geoid setting and the rebuilt list have to be in place before the frame is created, since
    // the page fills its combo box and panels from them.
    StartProgram(kProgramRtkBase, u"RTK基準局設置", withN);
    Program().settings.geoid = 1;
    RebuildBaseList();
    frame = std::make_unique<BaseFrame>();
    ASSERT_TRUE(frame->Create(IDD_BASE_FRAME, nullptr));
    frame->ShowPage(kPageMain);
    testkit::pump();
    EXPECT_EQ(ComboText(IDC_MAIN_LIST), u"   12:AB              ") << "the current base";
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ItemText(IDC_MAIN_GEOID), u"ジオイド補正あり");
    EXPECT_EQ(text_of(PanelItem(IDC_MAIN_PANEL1, IDC_PANEL_LABEL1)), u"Ｘ");
    EXPECT_EQ(text_of(PanelItem(IDC_MAIN_PANEL2, IDC_PANEL_VALUE1)), u"Velmar 20");
    EXPECT_EQ(text_of(PanelItem(IDC_MAIN_PANEL2, IDC_PANEL_VALUE2)), u"2.046");
    EXPECT_EQ(text_of(PanelItem(IDC_MAIN_PANEL1, IDC_PANEL_VALUE3)), u"13.500");
    testkit::save_screenshot("refstation_130_main_rtk");

    Select(IDC_MAIN_LIST, 1);
    EXPECT_EQ(Program().currentBase, withoutN);
    ASSERT_EQ(boxes.size(), 1u);
    // A recorded box is its caption and its text joined by a bar. The warning appears because the
    // geoid correction is on while base 13 was stored with 999.0, that is, without it.
    EXPECT_EQ(boxes[0], u"警告|選択されたデータは、ジオイド補正を「なし」で登録されています。");
    Select(IDC_MAIN_LIST, 1);
    EXPECT_EQ(boxes.size(), 2u) << "each time it is selected";

    // The latitude-longitude view, stored as the input method, with its height kind.
    HWND view = PanelItem(IDC_MAIN_PANEL1, IDC_PANEL_VIEW);
    // CB_SETCURSEL doesn't notify the parent, so the selection change a user would cause is sent
    // by hand. It goes to the panel, the combo box's parent, and not to the page.
    SendMessage(view, CB_SETCURSEL, 1, 0);
    SendMessage(GetParent(view), WM_COMMAND, MAKEWPARAM(IDC_PANEL_VIEW, CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(view));
    testkit::pump();
    EXPECT_EQ(GetIntJkn(u"GpsInpMode"), 1);
    EXPECT_EQ(text_of(PanelItem(IDC_MAIN_PANEL1, IDC_PANEL_LABEL1)), u"緯度");
    EXPECT_EQ(text_of(PanelItem(IDC_MAIN_PANEL1, IDC_PANEL_LABEL3)), u"楕円体高");
    HWND swap = PanelItem(IDC_MAIN_PANEL1, IDC_PANEL_HEIGHT_KIND);
    ASSERT_TRUE(IsWindowVisible(swap));
    tap(swap);
    EXPECT_EQ(text_of(PanelItem(IDC_MAIN_PANEL1, IDC_PANEL_LABEL3)), u"標高");
    // Base 13 has no geoid height to take off, so the elevation shown is the stored 50 m itself.
    EXPECT_EQ(text_of(PanelItem(IDC_MAIN_PANEL1, IDC_PANEL_VALUE3)), u"50.000");
    testkit::save_screenshot("refstation_130_main_latlon");
    // The setting is changed behind the screen's back, so a base is selected again to make the
    // panel refresh. The height kind must then fall back to ellipsoidal by itself, although
    // elevation was the last one chosen.
    Program().settings.geoid = 0;
    Select(IDC_MAIN_LIST, 0);
    EXPECT_FALSE(IsWindowVisible(swap)) << "no elevation without geoid correction";
    EXPECT_EQ(text_of(PanelItem(IDC_MAIN_PANEL1, IDC_PANEL_LABEL3)), u"楕円体高");

    tap(PanelItem(IDC_MAIN_PANEL2, IDC_PANEL_DETAILS));
    // Compares the fixed beginning alone, because the registration date and time that follow
    // differ from run to run.
    EXPECT_EQ(boxes.back().substr(0, 12), u"詳細情報|登録日時　　：");
    frame->DestroyWindow();
}

TEST_F(MainScreen, VrsHasNoReceiverPanelAndNoTransfer) {
    StartProgram(kProgramVrsBase, u"VRS基準局設置", 0);
    AddBase(7, u"BM", 0.0, 999.0);
    Open(kProgramVrsBase, kPageMain);
    EXPECT_EQ(ComboText(IDC_MAIN_LIST), u"    7:BM              ");
    EXPECT_EQ(ItemText(IDC_PAGE_NEXT), u"");
    EXPECT_FALSE(Enabled(IDC_PAGE_NEXT));
    HWND panel = nullptr;
    // Looks for the panel itself, where PanelItem would return a control inside it. The receiver
    // panel still exists in VRS mode and is merely hidden, so the search goes by id and leaves
    // visibility to the check after it.
    for (HWND child = GetWindow(frame->Page()->GetSafeHwnd(), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgCtrlID(child) == IDC_MAIN_PANEL2)
            panel = child;
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(IsWindowVisible(panel));
    testkit::save_screenshot("refstation_130_main_vrs");
    Tap(IDC_PAGE_BACK);
    EXPECT_EQ(Shown(), kPageRegister) << "追加";
    frame->DestroyWindow();
}

TEST_F(MainScreen, DeleteSelectsTheLastAndReportsARefusal) {
    AddBase(12, u"AB", 0.0, 999.0);
    const int32_t second = AddBase(13, u"CD", 0.0, 999.0);
    AddBase(14, u"EF", 0.0, 999.0);
    Open(kProgramRtkBase, kPageMain);
    ASSERT_EQ(BaseCount(), 3);
    ASSERT_EQ(SendMessage(Item(IDC_MAIN_LIST), CB_GETCOUNT, 0, 0), 3);
    Select(IDC_MAIN_LIST, 1);
    ASSERT_EQ(Program().currentBase, second);
    // Replies for the confirmation boxes are set before the tap, because the box is answered while
    // the tap is still being handled.
    answers = {IDNO};
    Tap(IDC_PAGE_RESULT);
    EXPECT_EQ(BaseCount(), 3);
    answers = {IDYES};
    // Makes the first file operation of the delete fail as if the storage were full. The reset
    // comes before the checks, so that the count and the second attempt work with files that
    // behave normally.
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    Tap(IDC_PAGE_RESULT);
    file_ops::reset();
    ASSERT_EQ(BaseCount(), 3) << "the store refused";
    EXPECT_EQ(boxes.back(), u"エラー|基準点情報を削除できませんでした。\n本機のメモリ残量を確認してください");
    // After a refusal the base still exists, so it must also stay the current one. The next tap
    // deletes that same base without selecting it again.
    EXPECT_EQ(Program().currentBase, second);
    answers = {IDYES};
    Tap(IDC_PAGE_RESULT);
    EXPECT_EQ(BaseCount(), 2);
    EXPECT_EQ(boxes[0], u"確認|選択されている基準点情報を削除します。\nよろしいですか？");
    EXPECT_EQ(ComboText(IDC_MAIN_LIST), u"   14:EF              ") << "the last one";
    frame->DestroyWindow();
}

// Base 13 is current when the page opens, having been added last, so picking row 0 in the list has
// to change the current base to 12. The callback is set up before the tap, since the tap doesn't
// return until the list closes.
TEST_F(MainScreen, BaseListChoosesTheCurrentBase) {
    const int32_t first = AddBase(12, u"AB", 0.0, kTestGeoid);
    AddBase(13, u"CD", 0.0, 999.0);
    Open(kProgramRtkBase, kPageMain);
    testkit::on_next_modal([&](HWND d) {
        EXPECT_EQ(text_of(find_control(d, IDC_BASE_COUNT)), u"基準局登録数：  2");
        HWND list = find_control(d, IDC_BASE_LIST);
        EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 2);
        WCHAR text[260] = {};
        LVITEM item{};
        // For LVM_GETITEMTEXT the row goes in wParam and the column in iSubItem. Column 2 is the
        // point's name and column 11 tells whether a geoid height was stored, which base 12 has.
        item.iSubItem = 2;
        item.pszText = text;
        item.cchTextMax = 260;
        SendMessage(list, LVM_GETITEMTEXT, 0, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(std::u16string(text), u"AB");
        item.iSubItem = 11;
        SendMessage(list, LVM_GETITEMTEXT, 0, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(std::u16string(text), u"あり");
        testkit::save_screenshot("refstation_139_base_list");
        SendMessage(d, WM_COMMAND, IDOK, 0);
        testkit::pump();
        EXPECT_TRUE(IsWindow(d)) << "no row chosen: it stays";
        LVITEM select{};
        select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        select.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessage(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&select));
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    Tap(IDC_PAGE_EXTRA);
    EXPECT_EQ(Program().currentBase, first);
    EXPECT_EQ(ComboText(IDC_MAIN_LIST), u"   12:AB              ");
    frame->DestroyWindow();
}

TEST_F(MainScreen, TransferSendsOnlyANearBaseOnACurrentPosition) {
    // The two bases lie 249 m and 251 m from the receiver, one on each side of the distance limit.
    // Base 13, the farther one, was added last and is current, so the first transfer made with a
    // position is the one that must be refused.
    AddBase(12, u"AB", 249.0, 999.0);
    AddBase(13, u"CD", 251.0, 999.0);
    Open(kProgramRtkBase, kPageMain);
    ASSERT_TRUE(Enabled(IDC_PAGE_NEXT));
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(rx.sent, 0) << "no position notified yet";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], u"エラー|受信機の現在位置が得られず、\n設定された座標を確認できません。\n"
                        u"測位できてから、\nもう一度転送してください。");
    // Once as the surveyor sees it: the suite's own box over the main screen.
    const BoxFunction hook = MessageBoxHook();
    // With the hook removed the real message box opens, and the modal callback photographs it and
    // presses OK. The hook is put back right after the tap, because the later checks read their
    // texts from the recorded boxes.
    MessageBoxHook() = nullptr;
    testkit::on_next_modal([](HWND box) {
        testkit::save_screenshot("refstation_transfer_without_position");
        tap(GetDlgItem(box, IDC_TMB_OK));
    });
    Tap(IDC_PAGE_NEXT);
    MessageBoxHook() = hook;
    EXPECT_EQ(rx.sent, 0);
    // This notification brings the position. The same tap that failed for want of one now gets as
    // far as the distance check and fails there instead.
    Notify(12);
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(rx.sent, 0);
    EXPECT_EQ(boxes.back(), u"エラー|設定された座標は、単独測位座標とかけ離れた値が設定されています。");
    Select(IDC_MAIN_LIST, 0);
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(rx.sent, 1);
    // A transfer also gives the receiver the base's antenna type, here the 85 that AddBase stored.
    EXPECT_EQ(rx.setAnt.back(), 85);
    EXPECT_EQ(BaseCount(), 2) << "nothing written";
    // The connection state is changed first and the notification follows, so that the screen finds
    // the receiver gone when it updates its transfer button.
    rx.connected = 0;
    Notify(1);
    EXPECT_FALSE(Enabled(IDC_PAGE_NEXT));
    Notify(201);
    EXPECT_FALSE(IsWindowVisible(Frame())) << "the transfer done ends the program";
}

TEST_F(MainScreen, ConfirmationShowsThePassedBaseInBothViews) {
    const int32_t part = AddBase(12, u"AB", 0.0, 999.0);
    // Runs the dialog once per program on the same stored base, which has no geoid height, while
    // the correction is on. RTK must show the receiver line and the warning, VRS neither of them.
    for (int program : {kProgramRtkBase, kProgramVrsBase}) {
        StartProgram(program, program == kProgramRtkBase ? u"RTK基準局設置" : u"VRS基準局設置", part);
        Program().settings.geoid = 1;
        boxes.clear();
        ConfirmDialog confirm;
        testkit::on_next_modal([&](HWND d) {
            testkit::pump();
            EXPECT_EQ(text_of(find_control(d, IDC_CONFIRM_POINT)), u"   12:AB              ");
            EXPECT_EQ(text_of(find_control(d, IDC_PANEL_LABEL1)), u"Ｘ ：");
            EXPECT_EQ(text_of(find_control(d, IDC_PANEL_VALUE1)).substr(0, 1) != u" ", true);
            EXPECT_EQ(text_of(find_control(d, IDC_PANEL_VALUE1))
                          .substr(text_of(find_control(d, IDC_PANEL_VALUE1)).size() - 2),
                      u"  ");
            EXPECT_EQ(IsWindowVisible(find_control(d, IDC_CONFIRM_RECEIVER)) != FALSE,
                      program == kProgramRtkBase);
            if (program == kProgramRtkBase) {
                EXPECT_EQ(text_of(find_control(d, IDC_CONFIRM_RECEIVER)),
                          u"受信機：Velmar 20\nｱﾝﾃﾅ高： 2.046m");
                testkit::save_screenshot("refstation_142_confirm");
                tap(find_control(d, IDC_PAGE_RESULT));
            }
            tap(find_control(d, IDC_PAGE_EXTRA));
            EXPECT_EQ(text_of(find_control(d, IDC_PANEL_LABEL1)), u"緯度：");
            // The base lies exactly at the receiver, so its plane coordinates convert back to
            // latitude 36.103 degrees: 0.103 of a degree is 6.18 minutes, and 0.18 of a minute is
            // 10.8 seconds. The degrees are padded to three places, hence the leading blank.
            EXPECT_EQ(text_of(find_control(d, IDC_PANEL_VALUE1)), u" 36-06-10.80000");
            EXPECT_EQ(GetIntJkn(u"GpsInpMode"), 1);
            // The second tap on the view button returns to plane coordinates, because the pass for
            // the next program again expects the dialog to open with Ｘ. IDC_PAGE_NEXT then closes
            // it with IDCANCEL.
            tap(find_control(d, IDC_PAGE_EXTRA));
            tap(find_control(d, IDC_PAGE_NEXT));
        });
        EXPECT_EQ(confirm.DoModal(), IDCANCEL);
        if (program == kProgramRtkBase) {
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[0], u"警告|選択されたデータは、ジオイド補正を「なし」で登録されています。");
            EXPECT_EQ(boxes[1].substr(0, 5), u"詳細情報|");
        } else {
            EXPECT_TRUE(boxes.empty()) << "no geoid warning for a VRS base";
        }
    }
}

} // namespace
} // namespace olza::refstation::test
