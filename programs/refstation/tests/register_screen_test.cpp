// The registration screen headless: its tabs in both modes, "登録" with each refusal and what it
// stores (record, settings, the point's coordinates or not), the height kind "標高", "成果参照"
// with the number and name question, "単独測位" and Enter moving through the tabs.

#include "programs/refstation/tests/screens_fixture.h"

#include "libs/filepick/filepick_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "platform/files/file_ops.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/controls/button.h"

#include <filesystem>

namespace olza::refstation::test {
namespace {

// Drives the registration page through its real controls. The plane and latitude-longitude entries
// reuse control ids, so fields are looked up by id and visibility together, and a field has to be
// on the selected tab before a test can reach it.
class RegisterScreen : public Screens {
protected:
    HWND Tabs() const { return Item(IDC_REGISTER_TABS); }
    int TabCount() const { return static_cast<int>(SendMessage(Tabs(), TCM_GETITEMCOUNT, 0, 0)); }
    int CurrentTab() const { return static_cast<int>(SendMessage(Tabs(), TCM_GETCURSEL, 0, 0)); }
    // TCM_SETCURSEL moves the selection without telling the parent, so the TCN_SELCHANGE that a
    // tap would cause is sent by hand. Without it the tab would be marked while the old tab page
    // stayed in view.
    void SelectTab(int tab) const {
        SendMessage(Tabs(), TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        NMHDR n{Tabs(), IDC_REGISTER_TABS, static_cast<UINT>(TCN_SELCHANGE)};
        SendMessage(GetParent(Tabs()), WM_NOTIFY, IDC_REGISTER_TABS, reinterpret_cast<LPARAM>(&n));
        testkit::pump();
    }
    // The visible control of that id among the screen's child pages (probe.first).
    HWND Field(int id) const { return FieldIn(frame->Page()->GetSafeHwnd(), id); }
    // EnumChildWindows goes through nested children too, so fields inside an entry page within a
    // tab are found. A control counts as visible only if its parents are, which leaves out the
    // pages of the other tabs.
    HWND FieldIn(HWND under, int id) const {
        // Cleared at the start of each search, so a miss gives null and not the previous find. The
        // callback can't capture anything, so it gets the id and hands back the window through
        // this member, which is mutable because the lookups are const.
        probe = {id, nullptr};
        EnumChildWindows(
            under,
            [](HWND w, LPARAM p) -> BOOL {
                auto* out = reinterpret_cast<std::pair<int, HWND>*>(p);
                if (GetDlgCtrlID(w) == out->first && IsWindowVisible(w)) {
                    out->second = w;
                    // Returning FALSE ends the enumeration, so the first visible match is the one
                    // kept.
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&probe));
        return probe.second;
    }
    // Taps and types as a user would, so that the page sees focus and key messages. When the
    // number belongs to a stored point, the screen can fill in the name by itself, and an empty
    // name here leaves that text alone.
    void TypePoint(const char16_t* number, const char16_t* name) const {
        Tap(IDC_POINT_NO);
        testkit::type(number);
        Tap(IDC_POINT_NAME);
        testkit::type(name);
    }
    // X 1200.5, Y −300.25, elevation 45.678 to be also stored, and the antenna height.
    void FillPlaneAndAntenna() const {
        // In the plane entry the latitude's degree, minute and second fields hold X, Y and
        // elevation. They are filled before the tab changes, because Field no longer finds them
        // once the antenna tab covers them.
        SetWindowText(Field(IDC_LAT_DEG), u"1200.5");
        SetWindowText(Field(IDC_LAT_MIN), u"-300.25");
        SetWindowText(Field(IDC_LAT_SEC), u"45.678");
        SendMessage(Field(IDC_ALSO_STORE), BM_SETCHECK, BST_CHECKED, 0);
        SelectTab(1);
        SetWindowText(Field(IDC_ANT_HEIGHT), u"2.046");
    }
    // The name the coordinate list holds for the number, without its padding.
    static std::u16string StoredName(int number) {
        // Room for 16 characters and the terminator. A missing number and a name that can't be
        // read both come back as (none).
        WCHAR name[17] = {};
        const int at = JZaSearchNo(number);
        if (at < 0 || JZaGetName(at, name) != 0)
            return u"(none)";
        std::u16string s(name);
        // A name of blanks only gives npos, and npos plus one wraps to zero, so the whole string
        // is erased and the result is empty.
        s.erase(s.find_last_not_of(u' ') + 1);
        return s;
    }
    mutable std::pair<int, HWND> probe;
};

TEST_F(RegisterScreen, RtkRegistersWithAntennaAndReceiverAndStoresThePoint) {
    Open(kProgramRtkBase, kPageRegister);
    ASSERT_EQ(Shown(), kPageRegister);
    ASSERT_EQ(TabCount(), 3);
    EXPECT_EQ(CurrentTab(), 0);
    testkit::save_screenshot("refstation_133_register_base");
    // The refusals are provoked one after another. With nothing typed the point number and name
    // are asked for first. Once they are there the missing X is reported, and the focus goes to
    // its field so the user can type straight away.
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(boxes.back(), u"エラー|基準点No/名称を入力してください。");
    TypePoint(u"12", u"AB");
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(boxes.back(), u"エラー|Ｘ座標を入力してください。");
    EXPECT_EQ(GetFocus(), Field(IDC_LAT_DEG));
    SetWindowText(Field(IDC_LAT_DEG), u"1200.5");
    SetWindowText(Field(IDC_LAT_MIN), u"-300.25");
    SetWindowText(Field(IDC_LAT_SEC), u"45.678");
    SendMessage(Field(IDC_ALSO_STORE), BM_SETCHECK, BST_CHECKED, 0);

    SelectTab(1);
    ASSERT_NE(Field(IDC_ANT_HEIGHT), nullptr) << "the antenna tab is shown";
    testkit::save_screenshot("refstation_133_register_antenna");
    SetWindowText(Field(IDC_ANT_HEIGHT), u"2.046");
    SelectTab(2);
    ASSERT_NE(Field(IDC_RCV_TYPE), nullptr);
    // With a receiver connected its type comes from the device and can't be edited. That is where
    // the stored model and the serial number in the history come from, as the test types neither.
    EXPECT_FALSE(IsWindowEnabled(Field(IDC_RCV_TYPE))) << "the connected receiver";
    testkit::save_screenshot("refstation_133_register_receiver");
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(Shown(), kPageMain) << "registered";
    ASSERT_EQ(BaseCount(), 1);
    records::BaseStationRec back;
    ASSERT_NE(ReadBase(0, &back), 0);
    EXPECT_EQ(back.number, 12);
    EXPECT_EQ(back.kind, records::kPosPlane);
    EXPECT_EQ(back.a, 1200.5);
    // 999.0 marks a base stored without a geoid height, as no correction is switched on here.
    EXPECT_EQ(back.geoid, 999.0);
    EXPECT_EQ(back.antennaHeight, 2.046);
    EXPECT_EQ(std::u16string(back.receiverModel), u"Velmar 20");
    // The antenna height is remembered as a whole number of millimetres, 2.046 m becoming 2046,
    // while the record keeps metres. The state of the check box is remembered too, as GpsZhyMode.
    EXPECT_EQ(GetIntJkn(u"BasAntenaHigt"), 2046);
    EXPECT_EQ(GetIntJkn(u"GpsZhyMode"), 1);
    EXPECT_EQ(StrSetting(u"GpsRcvSnoHist0"), u"RS-100");
    double z = 0;
    ASSERT_EQ(JZaGetZ(JZaSearchNo(12), &z), 0);
    EXPECT_NEAR(z, 45.678, 1e-9) << "also stored in the coordinate list";
    frame->DestroyWindow();
}

// With the overwrite check on, a base registered on a point that has coordinates, typed under
// another name, and stored into it too: いいえ keeps the point, name and all, and the screen says
// it was not stored before the base is reported registered.
TEST_F(RegisterScreen, ADeclinedOverwriteOfTheBasesPointIsSaid) {
    const double z0 = 10.0;
    AddPoint(12, u"AB", 1.0, 2.0, &z0);
    Open(kProgramRtkBase, kPageRegister);
    SetIntJkn(u"ZhyChk", 1);
    // The number is typed with an empty name so that the stored name AB appears first. It is then
    // replaced by XY, which gives a registration that differs from the point in both name and
    // coordinates.
    TypePoint(u"12", u"");
    EXPECT_EQ(text_of(Item(IDC_POINT_NAME)), u"AB");
    formkit::screen_test::type_into(Item(IDC_POINT_NAME), u"XY");
    FillPlaneAndAntenna();
    std::u16string question;
    // The answer is arranged before the tap that raises the question, and the question's text is
    // kept for the check. Answers still pending afterwards are dropped, so that a question which
    // never came can't leave its reply to a later dialog.
    formkit::screen_test::answer_screen(IDCANCEL, &question);
    boxes.clear();
    Tap(IDC_PAGE_NEXT);
    testkit::forget_pending_answers();
    SetIntJkn(u"ZhyChk", 0);
    EXPECT_EQ(question.substr(0, 5), u"上書き確認");
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), u"確認|点番号 12 は登録しませんでした。\n登録済みの座標はそのままです。");
    EXPECT_EQ(Shown(), kPageMain) << "the base is registered";
    // Base and point are stored separately: declining the overwrite keeps the point at X 1.0 and
    // elevation 10.0, yet the base is still written.
    EXPECT_EQ(BaseCount(), 1);
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(JZaGetXY(JZaSearchNo(12), &x, &y), 0);
    ASSERT_EQ(JZaGetZ(JZaSearchNo(12), &z), 0);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(z, 10.0);
    EXPECT_EQ(StoredName(12), u"AB") << "the kept point keeps its name";
    frame->DestroyWindow();
}

// A write that fails at any step of a registration that also stores a new point leaves no point
// by name only: the number holds nothing or the whole point, under the typed name.
TEST_F(RegisterScreen, AFailedWriteLeavesNoPointByNameOnly) {
    bool reachedEnd = false;
    // Round n makes the nth file operation of the registration fail. If a complete registration
    // took 30 operations, round 31 would be the first to run without a failure, counting 30, which
    // is less than 31, and would end the loop. The limit of 200 stops a sweep that never gets
    // there.
    for (unsigned n = 1; n < 200 && !reachedEnd; ++n) {
        SCOPED_TRACE(n);
        // Removes what the previous round may have stored, the point as well as the bases, so that
        // each round registers a new point into an empty list.
        if (const int at = JZaSearchNo(20); at >= 0) {
            ASSERT_EQ(JZaDelete(at), 0);
        }
        records::BaseStationRec rec;
        while (BaseCount() > 0)
            ASSERT_NE(DeleteBase(ReadBase(0, &rec)), 0);
        Open(kProgramRtkBase, kPageRegister);
        TypePoint(u"20", u"NB");
        FillPlaneAndAntenna();
        olza::file_ops::inject({olza::FileOp::any, n, EIO, 0});
        Tap(IDC_PAGE_NEXT);
        // The operation count is read before the reset. The frame is then closed in each round,
        // also when no point was stored, since the next round opens a new one.
        reachedEnd = olza::file_ops::count(olza::FileOp::any) < n;
        olza::file_ops::reset();
        frame->DestroyWindow();
        frame.reset();
        // No point at all is an allowed result of a failed write. If the number does exist, it
        // must have its coordinates, its elevation and the typed name.
        if (JZaSearchNo(20) < 0)
            continue;
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(JZaGetXY(JZaSearchNo(20), &x, &y), 0) << "no point by name only";
        ASSERT_EQ(JZaGetZ(JZaSearchNo(20), &z), 0);
        EXPECT_EQ(x, 1200.5);
        EXPECT_NEAR(z, 45.678, 1e-9);
        EXPECT_EQ(StoredName(20), u"NB");
    }
    EXPECT_TRUE(reachedEnd);
}

TEST_F(RegisterScreen, VrsHasOneTabAndLeavesThePointAloneWithoutTheCheck) {
    const double z0 = 10.0;
    AddPoint(7, u"BM", 1.0, 2.0, &z0);
    // The setting to store coordinates is on from the start, so the check box must open ticked.
    // Unticking it then has two effects that are checked at the end: the point isn't touched, and
    // the setting goes back to 0.
    SetIntJkn(u"GpsZhyMode", 1);
    SetIntJkn(u"DisplayMode", 1);
    StartProgram(kProgramVrsBase, u"VRS基準局設置", 0);
    Program().settings.writeCoords = 1;
    RebuildBaseList();
    // Keys go through the screens' own handling only inside the frame's modal loop.
    BaseFrame modal;
    testkit::on_next_modal([&](HWND d) {
        tap(find_control(d, IDC_PAGE_BACK));
        ASSERT_NE(find_control(d, IDC_REGISTER_TABS), nullptr);
        EXPECT_EQ(SendMessage(find_control(d, IDC_REGISTER_TABS), TCM_GETITEMCOUNT, 0, 0), 1);
        HWND check = FieldIn(d, IDC_ALSO_STORE);
        EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
        SendMessage(check, BM_SETCHECK, BST_UNCHECKED, 0);
        // Enter on the point fills the plane page from the point's coordinates.
        tap(find_control(d, IDC_POINT_NO));
        // The carriage return is the Enter key in the number field. Point 7 has X 1.0, so the
        // field showing 1.000 proves that the coordinates were fetched.
        testkit::type(u"7\r");
        EXPECT_EQ(text_of(FieldIn(d, IDC_LAT_DEG)), u"1.000");
        tap(FieldIn(d, IDC_LAT_SEC));
        // Differs on purpose from the point's own elevation of 10.0. Afterwards the base must hold
        // 12.345 and the point still 10.0, so the two can't be confused.
        SetWindowText(FieldIn(d, IDC_LAT_SEC), u"12.345");
        testkit::press(VK_RETURN);
        EXPECT_EQ(GetFocus(), find_control(d, IDC_PAGE_NEXT)) << "Enter in the last field of the only tab";
        tap(find_control(d, IDC_PAGE_NEXT));
        EXPECT_NE(find_control(d, IDC_MAIN_LIST), nullptr) << "back on the main screen";
        tap(find_control(d, IDC_PAGE_END));
    });
    modal.DoModal();
    ASSERT_EQ(BaseCount(), 1);
    records::BaseStationRec back;
    ASSERT_NE(ReadBase(0, &back), 0);
    EXPECT_EQ(back.c, 12.345);
    // VRS has no antenna or receiver tab, so those parts of the record stay empty.
    EXPECT_EQ(back.receiverModel[0], 0);
    EXPECT_EQ(back.antennaHeight, 0.0);
    double z = 0;
    ASSERT_EQ(JZaGetZ(JZaSearchNo(7), &z), 0);
    EXPECT_EQ(z, 10.0) << "the check box off leaves the point";
    EXPECT_EQ(GetIntJkn(u"GpsZhyMode"), 0) << "and becomes the default";
}

// Enter in the last field of a tab opens the next tab and puts the focus in its first enabled
// control. After the third tab it goes to the register button. The frame runs modally, because key
// messages are handled by the screens in that loop.
TEST_F(RegisterScreen, EnterMovesThroughTheTabs) {
    rx.connected = 0; // the receiver's serial field open
    SetIntJkn(u"DisplayMode", 1);
    StartProgram(kProgramRtkBase, u"RTK基準局設置", 0);
    RebuildBaseList();
    BaseFrame modal;
    testkit::on_next_modal([&](HWND d) {
        tap(find_control(d, IDC_PAGE_BACK));
        HWND tabs = find_control(d, IDC_REGISTER_TABS);
        tap(FieldIn(d, IDC_LAT_SEC));
        testkit::press(VK_RETURN);
        EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(GetFocus(), FieldIn(d, IDC_ANT_TYPE)) << "the first enabled control of the antenna tab";
        tap(FieldIn(d, IDC_ANT_HEIGHT));
        testkit::press(VK_RETURN);
        EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 2);
        tap(FieldIn(d, IDC_RCV_SERIAL));
        testkit::press(VK_RETURN);
        EXPECT_EQ(GetFocus(), find_control(d, IDC_PAGE_NEXT)) << "after the last tab: 登録";
        tap(find_control(d, IDC_PAGE_END));
        // The first tap leaves registration for the main screen and the second ends the frame,
        // which lets DoModal return.
        tap(find_control(d, IDC_PAGE_END));
    });
    modal.DoModal();
}

TEST_F(RegisterScreen, ElevationKindAddsTheGeoidHeight) {
    Open(kProgramVrsBase, kPageRegister);
    // The page is already open with the old settings, so it is shown again to be built with
    // latitude-longitude entry and geoid correction.
    Program().settings.inputMethod = 1;
    Program().settings.geoid = 1;
    frame->ShowPage(kPageRegister);
    testkit::pump();
    HWND kind = Field(IDC_PANEL_HEIGHT_KIND);
    ASSERT_NE(kind, nullptr) << "visible with geoid correction";
    EXPECT_EQ(text_of(kind), u"楕円体高");
    tap(kind);
    EXPECT_EQ(text_of(kind), u"標高");
    TypePoint(u"5", u"E");
    const std::pair<int, const char16_t*> values[] = {
        {IDC_LAT_DEG, u"36"}, {IDC_LAT_MIN, u"6"},    {IDC_LAT_SEC, u"10.8"},      {IDC_LON_DEG, u"140"},
        {IDC_LON_MIN, u"5"},  {IDC_LON_SEC, u"13.2"}, {IDC_ELLIPSOIDAL, u"50.000"}};
    for (const auto& [id, text] : values) {
        probe = {id, nullptr};
        SetWindowText(Field(id), text);
    }
    testkit::pump();
    testkit::save_screenshot("refstation_133_register_latlon");
    Tap(IDC_PAGE_NEXT);
    ASSERT_EQ(BaseCount(), 1);
    records::BaseStationRec back;
    ASSERT_NE(ReadBase(0, &back), 0);
    EXPECT_EQ(back.kind, records::kPosDatum);
    EXPECT_EQ(back.geoid, kTestGeoid);
    // The typed 50 m was declared an elevation by the height button, so the geoid height is added
    // and the record holds an ellipsoidal height. A latitude-longitude record keeps its height
    // this way, while a plane record keeps the elevation.
    EXPECT_EQ(back.c, 50.0 + kTestGeoid);
    // 36 degrees, 6 minutes and 10.8 seconds are 36 + 0.1 + 0.003, so 36.103 decimal degrees.
    EXPECT_NEAR(back.a, 36.103, 1e-9);
}

TEST_F(RegisterScreen, ResultRowAndSinglePointFillTheFields) {
    std::filesystem::create_directories(root() / "My Documents");
    // Angles in the result file are written as degrees, a point, then minutes and seconds without
    // separators. 35.4012345 is 35 degrees, 40 minutes and 12.345 seconds, which is why the
    // seconds field is later expected to show 12.34500.
    write_host(root() / "My Documents" / "result.txt",
               std::string("A01,12,BM-12,35.4012345,139.4512345,0,0,0,45.678,0,\r\n"));
    Open(kProgramRtkBase, kPageRegister);
    Program().settings.inputMethod = 1;
    frame->ShowPage(kPageRegister);
    testkit::pump();
    TypePoint(u"3", u"C");
    // Two dialogs follow each other during one tap, the file chooser and then the list of rows.
    // Their callbacks are registered in that order and both before the tap.
    testkit::on_next_modal([](HWND chooser) {
        SetDlgItemText(chooser, IDC_FILE_NAME, u"result");
        tap(GetDlgItem(chooser, IDOK));
    });
    testkit::on_next_modal([](HWND list) {
        LVITEM select{};
        select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        select.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendDlgItemMessage(list, IDC_RESULT_LIST, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&select));
        SendMessage(list, WM_COMMAND, IDOK, 0);
    });
    // Yes to the question replaces the number and name typed before, 3 and C, with the 12 and
    // BM-12 of the chosen row.
    answers = {IDYES};
    Tap(IDC_PAGE_RESULT);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), u"確認|点Ｎｏと名称も取り込みますか？");
    EXPECT_EQ(text_of(Item(IDC_POINT_NO)), u"12");
    EXPECT_EQ(text_of(Item(IDC_POINT_NAME)), u"BM-12");
    EXPECT_EQ(text_of(Field(IDC_LAT_SEC)), u"12.34500");
    EXPECT_EQ(text_of(Field(IDC_ELLIPSOIDAL)), u"45.678");

    EXPECT_FALSE(Enabled(IDC_PAGE_SINGLE));
    // The single-point button follows the position notifications: 12 enables it and 11 disables it
    // again. Between the two, the tap overwrites the values from the file with the receiver's own
    // position, 10.8 seconds and 50 m.
    Notify(12);
    ASSERT_TRUE(Enabled(IDC_PAGE_SINGLE));
    answers = {IDYES};
    Tap(IDC_PAGE_SINGLE);
    EXPECT_EQ(boxes.back().substr(0, 3), u"確認|");
    EXPECT_EQ(text_of(Field(IDC_LAT_SEC)), u"10.80000");
    EXPECT_EQ(text_of(Field(IDC_ELLIPSOIDAL)), u"50.000");
    Notify(11);
    EXPECT_FALSE(Enabled(IDC_PAGE_SINGLE));
    frame->DestroyWindow();
}

} // namespace
} // namespace olza::refstation::test
