// The tool as the main program drives it, headless and without an instrument: start-up with the
// pass-through speed, the first screen and its file checks, and the form editor. Screenshots are
// saved.

#include "programs/handover/tests/screen_fixture.h"

#include "libs/pointstore/pointstore_resource.h"
#include "platform/user/controls/edit.h"

#include <gtest/gtest.h>

#include <fstream>

namespace olza::handover::screens {
namespace {

TEST_F(HandoverScreens, StartUpShowsTheSettingsAndWritesThePortSpeed) {
    // Interval code 3 is the one-second entry that the box below must show.
    SetAppJkn(kProgramNo, u"SendInterval", u"3");
    Start();
    ASSERT_NE(Item(IDC_FORM_LIST), nullptr);
    EXPECT_EQ(text_of(Item(IDC_TITLE)), u"ハンドオーバー(試験)");
    EXPECT_EQ(text_of(Item(IDC_DEVICE)), u"RS-232C (9600,8,n,1)");
    EXPECT_EQ(text_of(Item(IDC_INTERVAL)), u"１秒　");
    // No form is stored, so the screen falls back to items 0 to 4.
    EXPECT_EQ(ListTexts(Item(IDC_FORM_LIST)),
              (std::vector<std::u16string>{u"00:日付(YY/MM/DD)", u"01:時刻(HH:MM:SS)", u"02:水平角",
                                           u"03:鉛直角", u"04:斜距離"}));
    // With no device stored the port is chosen, and the file fields are enabled only for a device
    // that writes a file.
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_FILE_NAME)));
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_FILE_CHOOSE)));
    save_screenshot("handover_first_screen");

    WCHAR system[260] = {};
    GetJknKey(3, system);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, (std::u16string(system) + u"\\TS").c_str(), 0, KEY_QUERY_VALUE,
                           &key),
              ERROR_SUCCESS);
    DWORD rate = 0, type = 0, size = sizeof rate;
    EXPECT_EQ(RegQueryValueEx(key, u"Bps", nullptr, &type, reinterpret_cast<BYTE*>(&rate), &size),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(rate, 9600u);

    tap(Item(IDC_BUTTON0));
    EXPECT_TRUE(EndRequested());
}

// Reads the speed the tool leaves in the registry. A missing key or value gives 0, which can't be
// mistaken for either speed the tests expect.
DWORD PassThroughSpeed() {
    WCHAR system[260] = {};
    GetJknKey(3, system);
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, (std::u16string(system) + u"\\TS").c_str(), 0, KEY_QUERY_VALUE,
                     &key) != ERROR_SUCCESS)
        return 0;
    DWORD rate = 0, type = 0, size = sizeof rate;
    if (RegQueryValueEx(key, u"Bps", nullptr, &type, reinterpret_cast<BYTE*>(&rate), &size) != ERROR_SUCCESS)
        rate = 0;
    RegCloseKey(key);
    return rate;
}

// Creates the key if it isn't there yet. ASSERT only leaves this function, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE to stop the test as well.
void SetPassThroughSpeed(DWORD rate) {
    WCHAR system[260] = {};
    GetJknKey(3, system);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, (std::u16string(system) + u"\\TS").c_str(), 0, nullptr, 0, 0,
                             nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, u"Bps", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&rate), sizeof rate);
    RegCloseKey(key);
}

// The tool borrows the shared pass-through speed: the surveyor's own comes back as it ends, and
// after a run that was killed, as the next run ends (the kept speed is never our 9600).
TEST_F(HandoverScreens, TheSurveyorsPassThroughSpeedComesBack) {
    // Must come before Start(), which replaces the value with 9600 and has to remember the one it
    // found.
    ASSERT_NO_FATAL_FAILURE(SetPassThroughSpeed(38400));
    Start();
    EXPECT_EQ(PassThroughSpeed(), 9600u);
    m_exit();
    m_started = false;
    EXPECT_EQ(PassThroughSpeed(), 38400u);

    Start();
    EXPECT_EQ(PassThroughSpeed(), 9600u);
    // Killed here: no exit. The next run starts over the 9600 left behind.
    Start();
    EXPECT_EQ(PassThroughSpeed(), 9600u);
    m_exit();
    m_started = false;
    // The second start found 9600 in the registry. Had it taken that as the value to restore, the
    // exit would have written 9600 back and 38400 would be lost.
    EXPECT_EQ(PassThroughSpeed(), 38400u);
}

TEST_F(HandoverScreens, FileDeviceAsksForAValidName) {
    Start();
    // Entry 2 sends to both the port and the file, so a file name is needed. Choose() also sends
    // the change notice itself, because setting a combo box's selection by message doesn't notify
    // the parent.
    Choose(Screen(), IDC_DEVICE, 2);
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_FILE_NAME)));
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_FILE_CHOOSE)));
    Box seen = TapAnswering(Item(IDC_BUTTON5), IDC_TMB_OK);
    EXPECT_EQ(seen.text, u"ファイル名を入力してください");
    EXPECT_EQ(seen.caption, u"入力エラー");
    EXPECT_EQ(Setting(u"SendMachn"), u"") << "nothing stored while the name is refused";

    // The name is well formed but its folder doesn't exist, which gives a different message from
    // an empty name.
    enter_text(Item(IDC_FILE_NAME), u"\\no such folder\\out.txt");
    seen = TapAnswering(Item(IDC_BUTTON5), IDC_TMB_OK);
    EXPECT_EQ(seen.text, u"ファイル名が正しくありません");
    EXPECT_EQ(seen.caption, u"エラー");

    // A good name: the settings are stored and the name kept.
    enter_text(Item(IDC_FILE_NAME), u"\\out.txt");
    // The form is put into the settings behind the open screen, which started with items 0 to 4.
    // It must still read 0,1,2 after the tap, so going on must not write the older list over it.
    SetAppJkn(kProgramNo, u"SendForm", u"0,1,2,");
    tap(Item(IDC_BUTTON5));
    testkit::pump();
    EXPECT_EQ(Setting(u"SendMachn"), u"2");
    // The interval was never touched, yet its default is stored along with the device.
    EXPECT_EQ(Setting(u"SendInterval"), u"0");
    EXPECT_EQ(Setting(u"SendForm"), u"0,1,2,");
}

TEST_F(HandoverScreens, FormEditorAddAllMoveDeleteAndLimit) {
    Start();
    // The steps are registered before the tap on IDC_BUTTON3 further down, because they have to
    // run while the editor that tap opens is on screen.
    next_screen([](HWND editor) {
        EXPECT_EQ(text_of(item(editor, IDC_ITEM_SELECT)), u"00:日付(YY/MM/DD)");
        EXPECT_EQ(ListTexts(item(editor, IDC_FORM_LIST)).size(), 5u);
        tap(item(editor, IDC_ITEM_ADD_ALL));
        // Adding all replaces the five rows instead of joining them, or there would be 29.
        EXPECT_EQ(ListTexts(item(editor, IDC_FORM_LIST)).size(), 24u);
        save_screenshot("handover_form_editor");
        // Row 1 down, then the last row up, then delete the last row.
        SendMessage(item(editor, IDC_FORM_LIST), LB_SETCURSEL, 1, 0);
        tap(item(editor, IDC_ROW_DOWN));
        // The selection travels with the moved row, so repeated taps keep moving the same item.
        // The form now begins 0,2,1.
        EXPECT_EQ(SendMessage(item(editor, IDC_FORM_LIST), LB_GETCURSEL, 0, 0), 2);
        SendMessage(item(editor, IDC_FORM_LIST), LB_SETCURSEL, 23, 0);
        tap(item(editor, IDC_ROW_DOWN)); // nothing at the end
        tap(item(editor, IDC_ROW_DELETE));
        // Deleting the last of 24 rows leaves 23, and the selection falls back to the new last
        // row, 22.
        EXPECT_EQ(SendMessage(item(editor, IDC_FORM_LIST), LB_GETCURSEL, 0, 0), 22);
        // Add up to 30, then the 31st is refused once.
        for (int i = 0; i < 7; ++i)
            tap(item(editor, IDC_ITEM_ADD));
        // 23 rows and seven more make 30. The item box still stands on code 0, so all seven are
        // dates; duplicates are allowed.
        EXPECT_EQ(ListTexts(item(editor, IDC_FORM_LIST)).size(), 30u);
        Box seen;
        // The answer is set up before the tap, since the tap itself brings up the message box.
        answer_box(IDC_TMB_OK, &seen);
        tap(item(editor, IDC_ITEM_ADD));
        testkit::forget_pending_answers();
        EXPECT_EQ(seen.text, u"３０項目を超えるデータは出力できません。");
        EXPECT_EQ(seen.caption, u"エラー");
        EXPECT_EQ(ListTexts(item(editor, IDC_FORM_LIST)).size(), 30u);
        tap(item(editor, IDC_ADD_SOH));
        tap(item(editor, IDOK));
    });
    tap(Item(IDC_BUTTON3));
    testkit::pump();
    const std::u16string stored =
        u"0,2,1,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,0,0,0,0,0,0,0,";
    // Codes 0 to 22 with 1 and 2 swapped, 23 deleted and the seven added zeros at the end. Nothing
    // but OK writes this to the settings.
    EXPECT_EQ(Setting(u"SendForm"), stored);
    EXPECT_EQ(Setting(u"AddSoh"), u"1");
    // The first screen reloads its list once the editor closes.
    EXPECT_EQ(ListTexts(Item(IDC_FORM_LIST)).size(), 30u);

    // Cancel stores nothing.
    next_screen([](HWND editor) {
        tap(item(editor, IDC_ITEM_ADD_ALL));
        tap(item(editor, IDCANCEL));
    });
    tap(Item(IDC_BUTTON3));
    testkit::pump();
    // The editor's list had changed to all 24 items, so an unchanged setting shows that edits live
    // only in the editor until OK.
    EXPECT_EQ(Setting(u"SendForm"), stored);
}

TEST_F(HandoverScreens, AnOverlongStoredFormShowsTheLimitOnce) {
    std::u16string form;
    for (int i = 0; i < 35; ++i)
        form += u"1,";
    SetAppJkn(kProgramNo, u"SendForm", form.c_str());
    Start();
    // The box comes while the editor opens, before the editor's own loop.
    Box seen;
    answer_box(IDC_TMB_OK, &seen);
    next_screen([](HWND editor) {
        // Of the 35 stored items the first 30 are taken, and the editor still opens after the
        // message.
        EXPECT_EQ(ListTexts(item(editor, IDC_FORM_LIST)).size(), 30u);
        tap(item(editor, IDCANCEL));
    });
    tap(Item(IDC_BUTTON3));
    testkit::forget_pending_answers();
    EXPECT_EQ(seen.text, u"３０項目を超えるデータは出力できません。");
}

// Taps a row of a list box as the surveyor picks it.
void TapListRow(HWND list, int row) {
    // Goes through the list's own mouse handling, unlike LB_SETCURSEL. The row has to be in view,
    // because the tap lands at the middle of its rectangle.
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    tap_client(list, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// The file chooser's name field (its resource's id clashes with the tool's own names).
constexpr int kChooserNameField = 1007;

// Types a name into the file chooser the next tap opens, and takes it.
void ChooseFileName(const char16_t* name) {
    // Only prepares the answer and returns; the typing happens when the chooser opens. The lambda
    // keeps the pointer and not a copy of the text, so the name must live until then, as a string
    // literal does.
    next_screen([name](HWND chooser) {
        HWND field = item(chooser, kChooserNameField);
        focus(field);
        // Selects the whole field so that the backspace clears any name already there before
        // typing.
        SendMessage(field, EM_SETSEL, 0, -1);
        testkit::press(VK_BACK);
        testkit::type(name);
        tap(item(chooser, IDOK));
    });
}

// A path that can't be mapped and a file that can't be opened both give an empty string, so an
// empty result doesn't prove that the file exists.
std::string HostText(const char16_t* devicePath) {
    const auto host = map_device_path(devicePath);
    if (!host)
        return {};
    std::ifstream in(*host, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// ▲, エクスポート and インポート reached through their buttons: the rows a form file carries
// are the list's, and what is imported becomes the list.
TEST_F(HandoverScreens, FormEditorUpExportAndImportThroughTheirButtons) {
    // The chooser starts in the device's documents folder.
    const auto in = map_device_path(u"\\My Documents\\in.frm", true);
    ASSERT_TRUE(in);
    std::filesystem::create_directories(in->parent_path());
    // The stream is a temporary: it closes at the end of this statement, so the bytes are on disk
    // before the import reads them.
    std::ofstream(*in, std::ios::binary) << "5,6\r\n";
    Start();
    next_screen([](HWND editor) {
        HWND list = item(editor, IDC_FORM_LIST);
        tap(item(editor, IDC_ROW_UP)); // nothing chosen: nothing moves
        // Row 2 is item 02. Two taps on up bring it to the top, giving 2,0,1,3,4, and a third
        // changes nothing.
        TapListRow(list, 2);
        tap(item(editor, IDC_ROW_UP));
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
        tap(item(editor, IDC_ROW_UP));
        tap(item(editor, IDC_ROW_UP)); // at the top: stays
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(ListTexts(list)[0], u"02:水平角");

        // Both the chooser and the question are prepared first, because the single tap on export
        // runs through the two of them.
        ChooseFileName(u"mine");
        Box question;
        answer_box(IDC_TMB_OC_OK, &question);
        tap(item(editor, IDC_FORM_EXPORT));
        EXPECT_EQ(question.text, u"書き出しを開始します。よろしいですか？");
        EXPECT_EQ(question.caption, u"確認");
        // The typed name had no extension and .frm was added. The file holds the form text in the
        // list's new order, with no line end.
        EXPECT_EQ(HostText(u"\\My Documents\\mine.frm"), "2,0,1,3,4,");

        // An import answered Cancel changes nothing; OK takes the file's codes.
        ChooseFileName(u"in");
        answer_box(IDC_TMB_OC_CANCEL, &question);
        tap(item(editor, IDC_FORM_IMPORT));
        EXPECT_EQ(question.text, u"[in.frm]のファイルを取り込みます。よろしいですか？");
        // The question comes after the file is chosen but before the list is touched, so Cancel
        // leaves all five rows.
        EXPECT_EQ(ListTexts(list).size(), 5u);
        // The earlier preparation served one opening of the chooser, so it is made again for the
        // second import.
        ChooseFileName(u"in");
        answer_box(IDC_TMB_OC_OK);
        tap(item(editor, IDC_FORM_IMPORT));
        // The file's codes replace the list, and the line end after the 6 doesn't add an item.
        EXPECT_EQ(ListTexts(list), (std::vector<std::u16string>{u"05:水平距離", u"06:鉛直距離(比高)"}));
        tap(item(editor, IDOK));
    });
    tap(Item(IDC_BUTTON3));
    testkit::pump();
    EXPECT_EQ(Setting(u"SendForm"), u"5,6,");
}

// Esc on the first screen and on the station screen does nothing.
TEST_F(StationScreens, EscLeavesTheFirstAndTheStationScreenOpen) {
    Start();
    focus(Item(IDC_DEVICE));
    // The dialog manager reports Esc as IDCANCEL, so a screen that ended on that command would
    // close here.
    testkit::press(VK_ESCAPE);
    ASSERT_NE(Item(IDC_DEVICE), nullptr);
    // Item 7 is a computed coordinate, which brings up the station screen. The program is started
    // again so that the first screen reads this form.
    SetAppJkn(kProgramNo, u"SendForm", u"7,");
    Start();
    tap(Item(IDC_BUTTON5));
    ASSERT_NE(Item(IDC_STATION_NO), nullptr);
    focus(Item(IDC_STATION_NO));
    testkit::press(VK_ESCAPE);
    EXPECT_NE(Item(IDC_STATION_NO), nullptr);
}

// 器械点 and 後視点 open the coordinate entry of the point keyed in, the station with its Z when
// the form outputs Z, the backsight never; without a point they say what is missing.
TEST_F(StationScreens, StationAndBacksightButtonsOpenTheCoordinateEntry) {
    // Item 9 is the computed Z, so this form makes the station's entry ask for a height.
    ASSERT_NO_FATAL_FAILURE(ToStation(u"0,9,"));
    Box seen = TapAnswering(Item(IDC_STATION_INPUT), IDC_TMB_OK);
    EXPECT_EQ(seen.text, u"器械点No/名称を入力してください。");
    EXPECT_EQ(seen.caption, u"確認");
    seen = TapAnswering(Item(IDC_BACKSIGHT_INPUT), IDC_TMB_OK);
    EXPECT_EQ(seen.text, u"後視点No/名称を入力してください。");
    enter_text(Item(IDC_STATION_NO), u"5");
    enter_text(Item(IDC_STATION_NAME), u"ST5");
    enter_text(Item(IDC_BACKSIGHT_NO), u"6");
    enter_text(Item(IDC_BACKSIGHT_NAME), u"BS6");
    // Each \r is an Enter that leaves a field. The backsight has no Z field and so gets one number
    // fewer than the station.
    struct Case {
        int button;
        bool z;
        const char16_t* keys;
        int number;
    } cases[] = {{IDC_STATION_INPUT, true, u"100\r200\r30\r", 5},
                 {IDC_BACKSIGHT_INPUT, false, u"100\r300\r", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        next_screen([&](HWND entry) {
            EXPECT_EQ(text_of(entry), u"座標入力");
            EXPECT_EQ(IsWindowVisible(item(entry, IDC_ZA_Z)) != FALSE, c.z);
            testkit::type(c.keys);
        });
        tap(Item(c.button));
        // The number typed on the station screen must now find a record holding the coordinates
        // keyed into the entry.
        const int record = JZaSearchNo(c.number);
        ASSERT_GE(record, 0);
        double x = 0, y = 0;
        EXPECT_EQ(JZaGetXY(record, &x, &y), 0);
        EXPECT_EQ(x, 100.0);
    }
    double z = 0;
    EXPECT_EQ(JZaGetZ(JZaSearchNo(5), &z), 0);
    EXPECT_EQ(z, 30.0);
}

TEST_F(StationScreens, WithoutItem9TheHeightsAreOffAndZero) {
    // A height is stored on purpose: without item 9 the field must show 0.000 and not the stored
    // 1.500.
    SetAppJkn(kProgramNo, u"Ih", u"1.500");
    ASSERT_NO_FATAL_FAILURE(ToStation(u"0,1,2,7,8,"));
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_INSTRUMENT_HEIGHT)));
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_TARGET_HEIGHT)));
    EXPECT_EQ(text_of(Item(IDC_INSTRUMENT_HEIGHT)), u"0.000");
    save_screenshot("handover_station_screen");
    // No station number has been entered, so going on is refused and the screen stays for the next
    // tap.
    Box seen = TapAnswering(Item(IDC_BUTTON5), IDC_TMB_OK);
    EXPECT_EQ(seen.text, u"器械点を指示してください。");
    EXPECT_EQ(seen.caption, u"入力エラー");
    tap(Item(IDC_BUTTON4));
    EXPECT_NE(Item(IDC_DEVICE), nullptr) << "<前へ goes back to the first screen";
}

TEST_F(StationScreens, QuestionsPerCaseAndCancelKeepsTheStoredValues) {
    // Point 1 has X and Y but no Z, point 2 serves as a backsight with X and Y, and point 3 exists
    // without coordinates. Each question below depends on one of these gaps.
    ASSERT_NO_FATAL_FAILURE(AddPoint(1, u"ST", 0, 0));
    ASSERT_NO_FATAL_FAILURE(AddPoint(2, u"BS", 0, 100));
    ASSERT_NO_FATAL_FAILURE(AddPoint(3, u"NOXY", 0, 0, false));
    ASSERT_NO_FATAL_FAILURE(ToStation(u"0,1,9,"));
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_INSTRUMENT_HEIGHT)));
    enter_text(Item(IDC_INSTRUMENT_HEIGHT), u"1.456");
    enter_text(Item(IDC_TARGET_HEIGHT), u"-1.2");

    struct Case {
        const char16_t* station;
        const char16_t* backsight;
        std::u16string question;
    };
    // A station without X and Y replaces the whole geometry: station at 0,0,0 and backsight at
    // 10,0. A station that lacks only Z keeps its own X and Y, and just the height is taken as 0.
    const Case cases[] = {
        {u"3", u"2",
         u"器械点の座標が未登録です。器械点座標を  X=0.000,Y=0.000,Z=0.000後視点座標を  "
         u"X=10.000,Y=0.000として計算を行いますか？"},
        {u"1", u"2", u"器械点のZ座標が未登録です。器械点のZ座標をZ=0.000として計算を行いますか？"},
    };
    for (const Case& c : cases) {
        enter_text(Item(IDC_STATION_NO), c.station);
        enter_text(Item(IDC_BACKSIGHT_NO), c.backsight);
        const Box seen = TapNext();
        EXPECT_EQ(seen.text, c.question);
        EXPECT_EQ(seen.caption, u"確認");
        EXPECT_NE(Item(IDC_STATION_NO), nullptr) << "Cancel stays on the screen";
        // The entries are stored before the question is asked, so they survive a Cancel.
        EXPECT_EQ(Setting(u"KikaiNo"), c.station);
        EXPECT_EQ(Setting(u"KousiNo"), u"2");
        EXPECT_EQ(Setting(u"Ih"), u"1.456");
        // Heights are stored with three decimals: -1.2 typed in becomes -1.200.
        EXPECT_EQ(Setting(u"Fs"), u"-1.200");
    }
    // With Z at the station and a backsight without XY.
    JZaPutZ(JZaSearchNo(1), 12.0);
    // Point 1 now has its Z, so the height question no longer comes first and the check reaches
    // the backsight.
    enter_text(Item(IDC_STATION_NO), u"1");
    enter_text(Item(IDC_BACKSIGHT_NO), u"3");
    // The station has coordinates here, but a backsight without them still puts both points on the
    // assumed values.
    EXPECT_EQ(TapNext().text, u"後視点の座標が未登録です。器械点座標を  X=0.000,Y=0.000,Z=0.000後視点座標を  "
                              u"X=10.000,Y=0.000として計算を行いますか？");
}

void PressEnter() {
    formkit::screen_test::press_in_focus(VK_RETURN);
}

TEST_F(StationScreens, ANameLeftWithEnterStoresThePoint) {
    ASSERT_NO_FATAL_FAILURE(ToStation(u"7,"));
    tap(Item(IDC_STATION_NO));
    testkit::type(u"7");
    PressEnter();
    // An unknown number has no name to show, so the entry goes on to the name field; Enter there
    // is what stores the pair.
    ASSERT_EQ(GetFocus(), Item(IDC_STATION_NAME)) << "Enter goes on to the name of an unknown number";
    testkit::type(u"NEWPT");
    PressEnter();
    ASSERT_GE(JZaSearchNo(7), 0) << "the pair is stored";
    WCHAR name[32] = {};
    JZaGetName(JZaSearchNo(7), name);
    // Only the first five characters are compared, so anything that follows the name in the buffer
    // doesn't matter.
    EXPECT_EQ(std::u16string(name).substr(0, 5), u"NEWPT");
    // Left by a tap elsewhere, the name is not stored.
    tap(Item(IDC_BACKSIGHT_NO));
    testkit::type(u"8");
    tap(Item(IDC_BACKSIGHT_NAME));
    testkit::type(u"TAPPED");
    tap(Item(IDC_STATION_NO));
    // A negative record number means not found: leaving the name field by a tap must not create a
    // point.
    EXPECT_LT(JZaSearchNo(8), 0);
}

TEST_F(StationScreens, DirectionSetRefusals) {
    ASSERT_NO_FATAL_FAILURE(AddPoint(1, u"ST", 0, 0));
    ASSERT_NO_FATAL_FAILURE(AddPoint(3, u"NOXY", 0, 0, false));
    ASSERT_NO_FATAL_FAILURE(ToStation(u"7,"));
    // Cancel on the first question ends it.
    EXPECT_EQ(TapAnswering(Item(IDC_BUTTON3), IDC_TMB_OC_CANCEL).text,
              u"後視方向角を水平角に設定します。よろしいですか？");
    struct Case {
        const char16_t* station;
        const char16_t* backsight;
        std::u16string refusal;
    };
    // The rows follow the order of the checks: station given, backsight given, station
    // coordinates, backsight coordinates. Each row passes the checks before its own and fails at
    // the next one.
    const Case cases[] = {
        {u"", u"", u"器械点を指示してください。"},
        {u"1", u"", u"後視点を指示してください。"},
        {u"3", u"1", u"器械点の座標が未登録のため方向角を計算できません。"},
        {u"1", u"3", u"後視点の座標が未登録のため方向角を計算できません。"},
    };
    for (const Case& c : cases) {
        enter_text(Item(IDC_STATION_NO), c.station);
        enter_text(Item(IDC_BACKSIGHT_NO), c.backsight);
        Box question, refusal;
        // Two boxes follow one tap, and the answers are queued in the order they appear: OK to the
        // question, then OK to the refusal.
        answer_box(IDC_TMB_OC_OK, &question);
        answer_box(IDC_TMB_OK, &refusal);
        tap(Item(IDC_BUTTON3));
        testkit::forget_pending_answers();
        EXPECT_EQ(refusal.text, c.refusal);
    }
}

TEST_F(RunScreens, OpensWithTheFileAndStoresItsChoicesOnLeaving) {
    // Fixes the free space so that the memory panel's text doesn't depend on the machine running
    // the test.
    set_free_space_override(uint64_t{50} * 1024);
    // Only the second separator is stored beforehand. On leaving it must come back unchanged,
    // while the others are written with their default text.
    SetAppJkn(kProgramNo, u"Kugiri2", u"/MINE");
    ASSERT_NO_FATAL_FAILURE(ToRun(u"\\run.txt"));
    ASSERT_NE(Item(IDC_START_STOP), nullptr) << "the run screen did not open";
    const auto host = map_device_path(u"\\run.txt");
    ASSERT_TRUE(host);
    EXPECT_TRUE(std::filesystem::exists(*host)) << "the file is created when the screen opens";
    EXPECT_EQ(text_of(Item(IDC_STATUS_PANEL)), u"データ出力を停止しています。");
    EXPECT_EQ(text_of(Item(IDC_MEMORY_PANEL)), u"メモリ残量：50KB");
    EXPECT_EQ(text_of(Item(IDC_BLOCKS)), u"0 Block");
    EXPECT_EQ(text_of(Item(IDC_SEPARATOR)), u"/KUGIRI1 -------------");
    tap(Item(IDC_START_STOP));
    EXPECT_EQ(text_of(Item(IDC_START_STOP)), u"停止");
    EXPECT_EQ(text_of(Item(IDC_STATUS_PANEL)), u"データ出力中...(ファイル)");
    save_screenshot("handover_run_screen");
    // Without an instrument the separator does nothing.
    tap(Item(IDC_SEPARATOR_OUT));
    // The file exists from the moment the screen opened, and it stays empty because neither
    // starting nor the separator writes without an instrument.
    EXPECT_EQ(std::filesystem::file_size(*host), 0u);
    tap(Item(IDC_START_STOP));
    EXPECT_EQ(text_of(Item(IDC_START_STOP)), u"開始");
    tap(Item(IDC_TRACK_ON_START));
    tap(Item(IDCANCEL));
    EXPECT_NE(Item(IDC_DEVICE), nullptr) << "終了 goes back to the first screen";
    EXPECT_EQ(Setting(u"Kugiri1"), u"/KUGIRI1 -------------");
    EXPECT_EQ(Setting(u"Kugiri2"), u"/MINE");
    EXPECT_EQ(Setting(u"Kugiri5"), u"/KUGIRI5 -------------");
    // This box was tapped, so it is stored as 1; the other choice was left alone and is stored as
    // 0.
    EXPECT_EQ(Setting(u"ChgTrk"), u"1");
    EXPECT_EQ(Setting(u"SttMsr"), u"0");
}

TEST_F(RunScreens, PicturesBlinkWhileRunningAndThePanelsAreFramed) {
    set_free_space_override(uint64_t{50} * 1024);
    ASSERT_NO_FATAL_FAILURE(ToRun(u"\\run.txt"));
    ASSERT_NE(Item(IDC_START_STOP), nullptr);
    // The order is first running picture, second running picture, stopped picture; one of the
    // three shows at a time in each state checked below.
    const auto shown = [] {
        return std::array<bool, 3>{IsWindowVisible(Item(IDC_RUNNING_1)) != FALSE,
                                   IsWindowVisible(Item(IDC_RUNNING_2)) != FALSE,
                                   IsWindowVisible(Item(IDC_STOPPED)) != FALSE};
    };
    using Shown = std::array<bool, 3>;
    EXPECT_EQ(shown(), (Shown{false, false, true}));
    tap(Item(IDC_START_STOP));
    // The pictures change every 500 ms, and three steps are checked so that the return from the
    // second to the first is seen too.
    for (const Shown& want :
         {Shown{true, false, false}, Shown{false, true, false}, Shown{true, false, false}}) {
        testkit::advance(500);
        testkit::pump();
        EXPECT_EQ(shown(), want);
    }
    save_screenshot("handover_run_running");
    tap(Item(IDC_START_STOP));
    EXPECT_EQ(shown(), (Shown{false, false, true}));
    // Another half second passes after the stop, so a blink timer left running would change the
    // picture here.
    testkit::advance(500);
    testkit::pump();
    EXPECT_EQ(shown(), (Shown{false, false, true})) << "no blinking while stopped";

    // Each panel: its colour inside a one-pixel black frame.
    for (const auto& [id, inside] :
         {std::pair{IDC_STATUS_PANEL, RGB(0, 0, 255)}, std::pair{IDC_MEMORY_PANEL, RGB(255, 0, 0)}}) {
        SCOPED_TRACE(id);
        HWND panel = Item(id);
        RECT r{};
        GetClientRect(panel, &r);
        HDC dc = GetDC(panel);
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
        // The right and bottom of a client rectangle lie just outside it, so the last pixel is one
        // less in each direction.
        EXPECT_EQ(GetPixel(dc, r.right - 1, r.bottom - 1), RGB(0, 0, 0));
        EXPECT_EQ(GetPixel(dc, 1, 1), inside);
        EXPECT_EQ(GetPixel(dc, 2, r.bottom / 2), inside);
        ReleaseDC(panel, dc);
    }
}

TEST_F(RunScreens, MemoryPanelGreenAbove100KBAndABeepBelow2KB) {
    // Counts only exclamation beeps, so other sounds in the log don't disturb the result.
    const auto exclamations = [] {
        int n = 0;
        for (const SoundEvent& e : sound_log())
            n += e.kind == SoundEvent::Kind::MessageBeep && e.number == static_cast<int>(MB_ICONEXCLAMATION);
        return n;
    };
    set_free_space_override(uint64_t{500} * 1024);
    // Cleared before the program starts, so the count covers this test alone.
    sound_log_clear();
    ASSERT_NO_FATAL_FAILURE(ToRun(u"\\run.txt"));
    ASSERT_NE(Item(IDC_START_STOP), nullptr);
    EXPECT_EQ(text_of(Item(IDC_MEMORY_PANEL)), u"メモリ残量：500KB");
    EXPECT_EQ(exclamations(), 0);
    save_screenshot("handover_run_memory_green");
    // The memory is checked as the run screen opens, so the test goes back, lowers the free space
    // to 1 KB and opens the screen again with a second file.
    tap(Item(IDCANCEL));
    set_free_space_override(uint64_t{1} * 1024);
    enter_text(Item(IDC_FILE_NAME), u"\\run2.txt");
    tap(Item(IDC_BUTTON5));
    ASSERT_NE(Item(IDC_START_STOP), nullptr);
    EXPECT_EQ(text_of(Item(IDC_MEMORY_PANEL)), u"メモリ残量：1KB");
    // One beep in all: none came at 500 KB, and opening at 1 KB gave a single one.
    EXPECT_EQ(exclamations(), 1);
}

} // namespace
} // namespace olza::handover::screens
