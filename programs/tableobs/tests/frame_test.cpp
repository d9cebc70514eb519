// The program loaded as the main program loads it, driven headless: the main window's layout and
// buttons, its menus, hot keys and end prompt, and saving the map into work records.

#include "programs/tableobs/table_layout.h"
#include "programs/tableobs/tableobs_resource.h"
#include "programs/tableobs/tests/map_points.h"
#include "programs/tableobs/tests/plugin/cad_log.h"

#include "common/cad_contract.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/program_host.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/geopane/geopane.h"
#include "libs/geopane/geopane_window.h"
#include "libs/geopane/window/map_wnd.h"
#include "libs/geopane/window/window_state.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/records.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/tableprefs.h"
#include "libs/tablestore/tablestore.h"
#include "platform/core/constants.h"
#include "platform/core/utf.h"
#include "platform/files/device_root.h"
#include "platform/kernel/time.h"
#include "platform/screen/screen.h"
#include "platform/testkit/menu_ui.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/progress.h"
#include "platform/user/controls/button.h"
#include "platform/user/menu.h"
#include "platform/user/menu_testing.h"
#include "platform/user/messages.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "programs/tableobs/area_frame.h"
#include "programs/tableobs/usage_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>

namespace olza::tableobs {
namespace {

using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

class TableFrameTest : public formkit::screen_test::ProgramHostTest {
protected:
    void SetUp() override {
        ProgramHostTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        SetIntJkn(u"ZahyoKei", 9); // else the GNSS settings ask for the zone at start
        ASSERT_NO_FATAL_FAILURE(Load(u"tableobs"));
    }
    void Start(int work = 0) { ASSERT_NO_FATAL_FAILURE(Begin(310, u"平板観測", work)); }
    // Starts on work record `work` and answers the box it shows at the start with OK, its text
    // (line feeds left out) and caption into *box and a screenshot saved under `screenshot`.
    void StartWithBox(int work, const char* screenshot, formkit::screen_test::Box* box) {
        testkit::on_next_modal([box, screenshot](HWND b) {
            *box = {formkit::screen_test::without_line_feeds(text_of(GetDlgItem(b, IDC_TMB_TEXT))),
                    text_of(b), 0};
            save_screenshot(screenshot);
            tap(GetDlgItem(b, IDC_TMB_OK));
        });
        ASSERT_NO_FATAL_FAILURE(Start(work));
    }
    static HWND Main() { return GetParent(Item(IDC_TABLE_SYSTEM)); }
    // The observation area window, by a control only it has (the coordinate information shares
    // the ids of X and Y).
    static HWND Area() { return GetParent(Item(IDC_TABLE_AREA_WIDTH)); }
    static RECT InMain(int id) {
        RECT r{};
        GetWindowRect(Item(id), &r);
        POINT a{r.left, r.top}, b{r.right, r.bottom};
        ScreenToClient(Main(), &a);
        ScreenToClient(Main(), &b);
        return {a.x, a.y, b.x, b.y};
    }
    static void Command(int id, LPARAM lParam = 0) {
        PostMessage(Main(), WM_COMMAND, static_cast<WPARAM>(id), lParam);
        testkit::pump();
    }
    // The face colour of an owner-drawn button, a few pixels inside its frame.
    static COLORREF Face(int id) {
        RECT r{};
        GetWindowRect(Item(id), &r);
        return screen_pixel(r.left + 5, r.top + 5);
    }
    // The contrast (1 to 21) between a button's face and the colour of its label: the pixel of
    // its inner part that differs most from the face is the label's.
    static double LabelContrast(int id) {
        const auto luminance = [](COLORREF c) {
            const auto linear = [](int v) {
                const double s = v / 255.0;
                return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear(GetRValue(c)) + 0.7152 * linear(GetGValue(c)) +
                   0.0722 * linear(GetBValue(c));
        };
        const COLORREF face = Face(id);
        RECT r{};
        GetWindowRect(Item(id), &r);
        double best = 1;
        for (int y = r.top + 4; y < r.bottom - 4; ++y)
            for (int x = r.left + 4; x < r.right - 4; ++x) {
                const double a = luminance(face), b = luminance(screen_pixel(x, y));
                best = std::max(best, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
            }
        return best;
    }
    // The state of a menu item in the pop-up the button opens.
    static UINT ItemStateInPopUp(int button, UINT item) {
        UINT state = 0xFFFF;
        testkit::on_next_menu([&](HMENU menu) {
            state = GetMenuState(menu, item, MF_BYCOMMAND);
            testkit::close_menu();
        });
        tap(Item(button));
        return state;
    }
    // olza ends the program, not the surveyor (as when olza itself closes).
    void HostEnds() {
        m_exit();
        m_started = false;
    }
    // A map point `number` at X = x.
    static void PutPoint(int32_t number, double x) {
        int32_t id = -1;
        MapPntRec p{};
        p.number = number;
        p.x = x;
        ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
    }
    static int32_t PointId(int32_t number) {
        int32_t id = 0;
        return MapdbPnt_GetId(number, &id) == 0 ? id : 0;
    }
    static std::u16string WorkName(int work) {
        WCHAR name[64]{}, text[64]{};
        int program = 0, value = 0;
        if (JDbPart0inf(work, name, &program, text, &value) != 0)
            return u"<none>";
        return name;
    }
    // Answers the name dialog with `name`; its caption goes to *caption.
    static void NameDialog(const std::u16string& name, std::u16string* caption, bool ok = true) {
        testkit::on_next_modal([=](HWND dialog) {
            *caption = text_of(dialog);
            SetWindowText(GetDlgItem(dialog, IDC_TABLE_PART_NAME), name.c_str());
            tap(GetDlgItem(dialog, ok ? IDOK : IDCANCEL));
        });
    }
    // The map belongs to no work record: an overwrite asks for a new one's name ("新規登録")
    // and makes work record `work` under it, leaving `kept` (work record 1) as it was.
    static void ExpectOverwriteMakesANewOne(const std::u16string& kept, const std::u16string& name,
                                            int work) {
        std::u16string caption;
        NameDialog(name, &caption);
        Command(ID_TABLE_SAVE);
        EXPECT_EQ(caption, u"新規登録");
        EXPECT_EQ(WorkName(1), kept);
        EXPECT_EQ(WorkName(work), name);
    }
};

TEST_F(TableFrameTest, LayoutLabelsAndButtonStates) {
    JknPutColorNo(4);
    JknPutLayNo(3);
    JknPutSnap(1);
    ASSERT_NO_FATAL_FAILURE(Start());
    RECT client{};
    GetClientRect(Main(), &client);
    const TableLayout l = table_layout(client);
    EXPECT_EQ(l.map.left, 15);
    EXPECT_EQ(l.map.right, client.right - 15);
    const int h = (client.bottom - 2 - 6) / 9;
    for (int i = 0; i < 9; ++i) {
        const RECT r = InMain(IDC_TABLE_SYSTEM + i);
        EXPECT_EQ(r.left, 18) << i;
        EXPECT_EQ(r.top, 4 + i * h) << i;
        EXPECT_EQ(r.right - r.left, 2 * h) << i;
        EXPECT_EQ(r.bottom - r.top, h) << i;
    }
    EXPECT_EQ(InMain(IDC_TABLE_LEFT_EDGE).left, 1);
    EXPECT_EQ(InMain(IDC_TABLE_LEFT_EDGE).right, 14);
    EXPECT_EQ(InMain(IDC_TABLE_RIGHT_EDGE).left, client.right - 14);

    EXPECT_EQ(text_of(Item(IDC_TABLE_PEN)), u"P:5");
    EXPECT_EQ(text_of(Item(IDC_TABLE_LAYER)), u"L:3");
    EXPECT_EQ(text_of(Item(IDC_TABLE_SNAP)), u"ﾋﾟｯｸ");
    EXPECT_EQ(Face(IDC_TABLE_SYSTEM), RGB(0, 128, 0));
    EXPECT_EQ(Face(IDC_TABLE_COMMAND), RGB(255, 204, 0));
    EXPECT_EQ(Face(IDC_TABLE_TS), RGB(255, 255, 255));
    // Every label of the column reads clearly on its face (4.5 to 1 at least); the three on the
    // dark green are black as the device draws them, about 4 to 1.
    for (int id = IDC_TABLE_SYSTEM; id <= IDC_TABLE_GPS; ++id)
        EXPECT_GE(LabelContrast(id), Face(id) == RGB(0, 128, 0) ? 4.0 : 4.5) << to_utf8(text_of(Item(id)));
    save_screenshot("tableobs_main");

    tap(Item(IDC_TABLE_SNAP));
    EXPECT_EQ(text_of(Item(IDC_TABLE_SNAP)), u"ﾌﾘｰ");
    EXPECT_EQ(JknGetSnap(), 0);
    Command(2101 + 9); // pen colour 10
    EXPECT_EQ(text_of(Item(IDC_TABLE_PEN)), u"P:10");
    EXPECT_EQ(JknGetColorNo(), 9);
    Command(1022 + 16);
    EXPECT_EQ(text_of(Item(IDC_TABLE_LAYER)), u"L:16");
    EXPECT_EQ(JknGetLayNo(), 16);

    // A plug-in sets the TS state: the button turns yellow and stops opening its menu.
    Command(kCadEvent, 0x30001);
    EXPECT_EQ(Face(IDC_TABLE_TS), RGB(255, 255, 0));
    Command(kCadEvent, 0x30003);
    EXPECT_EQ(Face(IDC_TABLE_GPS), RGB(255, 255, 0));
    save_screenshot("tableobs_ts_gps_on");
    Command(kCadEvent, 0x30000);
    EXPECT_EQ(Face(IDC_TABLE_TS), RGB(255, 255, 255));
}

TEST_F(TableFrameTest, MenusGreyWhatCannotRun) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_TRUE(ItemStateInPopUp(IDC_TABLE_FILE, ID_TABLE_BACK_DELETE) & MF_GRAYED); // no background
    EXPECT_TRUE(ItemStateInPopUp(IDC_TABLE_TS, ID_TABLE_TS_SIGHT) & MF_GRAYED);      // no station held
    const records::StationRecord held{1, 2, 0.0, 0};
    HeiDbPutBs(&held);
    EXPECT_FALSE(ItemStateInPopUp(IDC_TABLE_TS, ID_TABLE_TS_SIGHT) & MF_GRAYED);
    // The TS menu at the screen's font, 器械設置 highlighted as it opens so that Enter takes it.
    int highlighted = -1;
    testkit::on_next_menu([&](HMENU menu) {
        highlighted = olza::menu_highlighted(menu);
        save_screenshot("tableobs_ts_menu");
        testkit::close_menu();
    });
    tap(Item(IDC_TABLE_TS));
    EXPECT_EQ(highlighted, 0);
    HeiDbClrBs();
    // The menus open at the top-right corner of their button.
    RECT button{};
    GetWindowRect(Item(IDC_TABLE_SYSTEM), &button);
    std::vector<RECT> open;
    testkit::on_next_menu([&](HMENU menu) {
        EXPECT_EQ(testkit::menu_texts(menu).back(), u"プログラム終了");
        open = olza::menu_open_rects();
        testkit::close_menu();
    });
    tap(Item(IDC_TABLE_SYSTEM));
    ASSERT_FALSE(open.empty());
    EXPECT_EQ(open[0].left, button.right);
    EXPECT_EQ(open[0].top, button.top);
}

TEST_F(TableFrameTest, HotKeysToggleTheButtonColumnAndMapButtons) {
    ASSERT_NO_FATAL_FAILURE(Start());
    SendMessage(Main(), WM_HOTKEY, 37, 0);
    testkit::pump();
    EXPECT_FALSE(IsWindowVisible(Item(IDC_TABLE_SYSTEM)));
    EXPECT_EQ(text_of(Item(IDC_TABLE_LEFT_EDGE)), u">");
    tap(Item(IDC_TABLE_LEFT_EDGE));
    EXPECT_TRUE(IsWindowVisible(Item(IDC_TABLE_GPS)));
    EXPECT_EQ(text_of(Item(IDC_TABLE_LEFT_EDGE)), u"<");
    const std::u16string before = text_of(Item(IDC_TABLE_RIGHT_EDGE));
    SendMessage(Main(), WM_HOTKEY, 39, 0);
    testkit::pump();
    EXPECT_NE(text_of(Item(IDC_TABLE_RIGHT_EDGE)), before);
}

TEST_F(TableFrameTest, EndPromptYesThenCancelKeepsRunning) {
    ASSERT_NO_FATAL_FAILURE(Start());
    formkit::screen_test::Box box;
    std::u16string nameCaption;
    formkit::screen_test::answer_box(IDC_TMB_YNC_YES, &box);
    NameDialog(u"X", &nameCaption, false);
    Command(ID_TABLE_END);
    EXPECT_EQ(box.text, u"平板観測を終了します。データを保存しますか？");
    EXPECT_EQ(box.caption, u"登録確認");
    EXPECT_EQ(nameCaption, u"新規登録");
    EXPECT_FALSE(EndRequested());
    EXPECT_NE(Main(), nullptr);
    formkit::screen_test::answer_box(IDC_TMB_YNC_CANCEL);
    Command(ID_TABLE_END);
    EXPECT_FALSE(EndRequested());
    formkit::screen_test::answer_box(IDC_TMB_YNC_NO);
    Command(ID_TABLE_END);
    EXPECT_TRUE(EndRequested());
}

// The keys a surveyor presses on the map: Esc starts the end prompt (No ends the program), Enter
// does nothing.
TEST_F(TableFrameTest, EscOnTheMapStartsTheEndPromptAndEnterDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(Start());
    testing::tap_map(10.0, 20.0);
    formkit::screen_test::press_in_focus(VK_RETURN);
    EXPECT_FALSE(EndRequested());
    EXPECT_NE(Main(), nullptr);
    formkit::screen_test::Box box;
    formkit::screen_test::answer_box(IDC_TMB_YNC_CANCEL, &box);
    formkit::screen_test::press_in_focus(VK_ESCAPE);
    testkit::forget_pending_answers();
    EXPECT_EQ(box.text, u"平板観測を終了します。データを保存しますか？");
    EXPECT_EQ(box.caption, u"登録確認");
    EXPECT_FALSE(EndRequested());
    formkit::screen_test::answer_box(IDC_TMB_YNC_NO);
    formkit::screen_test::press_in_focus(VK_ESCAPE);
    EXPECT_TRUE(EndRequested());
}

TEST_F(TableFrameTest, SavingIntoWorkRecords) {
    JknPutAutoSave(1, 1);
    ASSERT_NO_FATAL_FAILURE(Start());
    int32_t id = -1;
    MapPntRec p{};
    p.number = 7;
    p.x = 12.5;
    ASSERT_EQ(MapdbPnt_Put(&id, p), 0);

    // Overwrite without a work record asks for a name and makes one.
    std::u16string caption;
    NameDialog(u"A", &caption);
    Command(ID_TABLE_SAVE);
    EXPECT_EQ(caption, u"新規登録");
    EXPECT_EQ(WorkName(1), u"A");
    // Again: no dialog, the same work record.
    caption.clear();
    Command(ID_TABLE_SAVE);
    EXPECT_TRUE(caption.empty());
    EXPECT_EQ(WorkName(2), u"<none>");

    // Automatic saves go to their own work record and leave the user's current.
    testkit::advance(60000);
    EXPECT_EQ(WorkName(2), u"自動保存");
    testkit::advance(60000);
    EXPECT_EQ(WorkName(3), u"<none>");
    p.number = 8;
    id = -1;
    ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
    Command(ID_TABLE_SAVE);
    EXPECT_TRUE(caption.empty());
    EXPECT_EQ(WorkName(1), u"A");
    EXPECT_EQ(WorkName(2), u"自動保存");

    // The user's work record holds the map with both points: load it back.
    WCHAR index[MAX_PATH]{}, data[MAX_PATH]{};
    ASSERT_EQ(JDbPart0fil(1, index, data), 0);
    ASSERT_EQ(MapdbPnt_DelNo(7), 0);
    ASSERT_EQ(MapWin_LodDat(data), 0);
    int32_t count = 0;
    MapdbPnt_GetCnt(&count);
    EXPECT_EQ(count, 2);

    // Save-as always asks ("新規登録") and makes a new work record.
    NameDialog(u"B", &caption);
    Command(ID_TABLE_SAVE_AS);
    EXPECT_EQ(caption, u"新規登録");
    EXPECT_EQ(WorkName(3), u"B");
    // At exit it asks with "上書き登録" now that a work record is current.
    formkit::screen_test::answer_box(IDC_TMB_YNC_YES);
    NameDialog(u"B", &caption);
    Command(ID_TABLE_END);
    EXPECT_EQ(caption, u"上書き登録");
    EXPECT_TRUE(EndRequested());
}

TEST_F(TableFrameTest, AWorkRecordMadeForASaveThatCouldNotWriteItsMapIsNotLeftListed) {
    JknPutAutoSave(1, 1);
    ASSERT_NO_FATAL_FAILURE(Start());
    int32_t id = -1;
    MapPntRec p{};
    p.number = 7;
    ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
    // The map files of work records 1 to 3 cannot be written: a folder that is not empty stands
    // in the place of each. (A work record given up leaves its number free for the next save.)
    std::vector<std::filesystem::path> blocked;
    for (int work = 1; work <= 3; ++work) {
        WCHAR index[MAX_PATH]{}, data[MAX_PATH]{};
        ASSERT_EQ(JDbPart0fil(work, index, data), 0);
        const auto host = map_device_path(data, true);
        ASSERT_TRUE(host);
        std::filesystem::create_directories(*host / "in-the-way");
        blocked.push_back(*host);
    }

    struct Case {
        const char* what;
        int command; // 0: the automatic save's timer
        const char16_t* caption;
    } cases[] = {
        {"overwrite without a work record", ID_TABLE_SAVE, u"新規登録"},
        {"save-as", ID_TABLE_SAVE_AS, u"新規登録"},
        {"the first automatic save", 0, nullptr},
    };
    for (const Case& c : cases) {
        formkit::screen_test::Box box;
        std::u16string caption;
        if (c.command != 0)
            NameDialog(u"A", &caption);
        formkit::screen_test::answer_box(IDC_TMB_OK, &box);
        if (c.command != 0)
            Command(c.command);
        else
            testkit::advance(60000);
        EXPECT_EQ(box.caption, u"書き込みエラー") << c.what;
        EXPECT_EQ(caption, c.caption ? c.caption : u"") << c.what;
        EXPECT_EQ(JDbPart0cnt(), 0) << c.what << ": no work record is listed";
    }

    // With room again, the overwrite asks for a name once more and the map is written.
    for (const auto& folder : blocked)
        std::filesystem::remove_all(folder);
    std::u16string caption;
    NameDialog(u"A", &caption);
    Command(ID_TABLE_SAVE);
    EXPECT_EQ(caption, u"新規登録");
    ASSERT_EQ(JDbPart0cnt(), 1);
    int work = 0;
    ASSERT_EQ(JDbPart0first(&work, 310), 0);
    EXPECT_EQ(WorkName(work), u"A");
    WCHAR index[MAX_PATH]{}, data[MAX_PATH]{};
    ASSERT_EQ(JDbPart0fil(work, index, data), 0);
    ASSERT_EQ(MapdbPnt_DelNo(7), 0);
    ASSERT_EQ(MapWin_LodDat(data), 0);
    EXPECT_NE(PointId(7), 0);
}

// A work record listed without its map (its file lost, or left so by an older save cut short):
// opening it says so, and what is saved afterwards goes into a new work record, never over it.
TEST_F(TableFrameTest, AWorkRecordWithoutItsMapSaysSoWhenOpened) {
    ASSERT_EQ(JDbPart0add(0, 1, u"LOST", 310, u"平板観測", 1), 0); // listed; no map file
    formkit::screen_test::Box box;
    ASSERT_NO_FATAL_FAILURE(StartWithBox(1, "tableobs_work_record_without_map", &box));
    EXPECT_EQ(box.text, u"作業データ「LOST」の平板データが読み込めません。新しい平板として開きます。");
    EXPECT_EQ(box.caption, u"エラー");
    ExpectOverwriteMakesANewOne(u"LOST", u"NEW", 2);
}

// A work record whose map places its background picture nowhere on the map: opening it says the
// picture is left out, and the map opens with its points, still the work record's own.
TEST_F(TableFrameTest, AWorkRecordWhosePictureCannotBePlacedOpensWithoutIt) {
    ASSERT_EQ(JDbPart0add(0, 1, u"SITE", 310, u"平板観測", 1), 0);
    WCHAR index[MAX_PATH]{}, data[MAX_PATH]{};
    ASSERT_EQ(JDbPart0fil(1, index, data), 0);
    ASSERT_EQ(Mapdb_Opn(1), 0);
    int32_t id = -1;
    MapPntRec p{};
    p.number = 7;
    ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
    ASSERT_EQ(MapWin_SavDat(data), 0);
    ASSERT_EQ(Mapdb_Cls(), 0);
    // The saved map ends with "no picture" (11, 0): a picture whose two pixels are one instead.
    const auto file = map_device_path(data);
    ASSERT_TRUE(file);
    std::string bytes;
    {
        std::ifstream in(*file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GE(bytes.size(), 8u);
    bytes.resize(bytes.size() - 4);
    const auto i32 = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    const auto f64 = [](double v) { return std::string(reinterpret_cast<const char*>(&v), 8); };
    bytes += i32(1) + std::string(512, '\0') + i32(5) + i32(5) + f64(100) + f64(200) + i32(5) + i32(5) +
             f64(150) + f64(250) + "picture";
    std::ofstream(*file, std::ios::binary | std::ios::trunc) << bytes;

    formkit::screen_test::Box box;
    ASSERT_NO_FATAL_FAILURE(StartWithBox(1, "tableobs_map_picture_left_out", &box));
    EXPECT_EQ(box.text, u"作業データ「SITE」の背景画像の位置が正しくないため、背景画像を除いて開きます。");
    EXPECT_EQ(box.caption, u"警告");
    EXPECT_NE(PointId(7), 0);
    // Saved into its own work record, without asking for a name.
    std::u16string caption;
    NameDialog(u"OTHER", &caption);
    Command(ID_TABLE_SAVE);
    testkit::forget_pending_answers();
    EXPECT_TRUE(caption.empty());
    EXPECT_EQ(WorkName(1), u"SITE");
    EXPECT_EQ(WorkName(2), u"<none>");
}

TEST_F(TableFrameTest, NoFreeWorkRecordIsReported) {
    // Every work record number in use: the part table written whole, then read again.
    std::filesystem::path table;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root()))
        if (e.path().filename() == "PART.DAT")
            table = e.path();
    ASSERT_FALSE(table.empty());
    std::vector<pointstore::PartEntry> entries(pointstore::kPartEntries);
    for (int n = 1; n <= 999; ++n) {
        entries[static_cast<size_t>(n)].part = n;
        entries[static_cast<size_t>(n)].name[0] = u'F';
        entries[static_cast<size_t>(n)].program = 310;
    }
    std::ofstream(table, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(entries.data()),
               static_cast<std::streamsize>(entries.size() * sizeof(pointstore::PartEntry)));
    ASSERT_EQ(JDbInit(), 0);
    int free = 0;
    ASSERT_EQ(JDbNext0partno(&free, 1), -1);

    ASSERT_NO_FATAL_FAILURE(Start());
    formkit::screen_test::Box box;
    std::u16string caption;
    NameDialog(u"C", &caption);
    formkit::screen_test::answer_box(IDC_TMB_OK, &box);
    Command(ID_TABLE_SAVE_AS);
    EXPECT_EQ(box.text, u"新しいパートが作成できません。");
    EXPECT_EQ(box.caption, u"保存エラー");
    // Instrument processing was given back: the next save runs through again.
    NameDialog(u"C", &caption);
    formkit::screen_test::answer_box(IDC_TMB_OK, &box);
    box = {};
    Command(ID_TABLE_SAVE);
    EXPECT_EQ(box.caption, u"保存エラー");
    // The automatic save says so under its own title.
    formkit::screen_test::next_screen([](HWND d) {
        if (IsDlgButtonChecked(d, IDC_TABLE_AUTO_SAVE_ON) != BST_CHECKED)
            tap(GetDlgItem(d, IDC_TABLE_AUTO_SAVE_ON));
        SetWindowText(GetDlgItem(d, IDC_TABLE_AUTO_SAVE_MINUTES), u"1");
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    Command(ID_TABLE_AUTO_SAVE);
    box = {};
    formkit::screen_test::answer_box(IDC_TMB_OK, &box);
    testkit::advance(60000);
    testkit::forget_pending_answers();
    EXPECT_EQ(box.text, u"新しいパートが作成できません。");
    EXPECT_EQ(box.caption, u"自動保存エラー");
    // At exit the program still ends, and the map it could not save stays for the next start.
    int32_t id = -1;
    MapPntRec p{};
    p.number = 5;
    ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
    formkit::screen_test::answer_box(IDC_TMB_YNC_YES);
    NameDialog(u"C", &caption);
    formkit::screen_test::answer_box(IDC_TMB_OK, &box);
    box = {};
    Command(ID_TABLE_END);
    EXPECT_EQ(box.caption, u"保存エラー");
    ASSERT_TRUE(EndRequested());
    m_exit();
    m_started = false;
    EXPECT_NE(MapWin_ChkDat(), 0) << "the map that could not be saved was removed";
}

TEST_F(TableFrameTest, LeftoverMapIsTakenOverWithoutItsWorkRecord) {
    ASSERT_EQ(JDbPart0add(0, 1, u"A", 310, u"平板観測", 1), 0);
    // A map left by a run that did not end: its tables stay.
    ASSERT_EQ(Mapdb_Opn(1), 0);
    int32_t id = -1;
    MapPntRec p{};
    p.number = 5;
    ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
    Mapdb_Lck();
    ASSERT_EQ(Mapdb_Cls(), 0);
    ASSERT_NE(MapWin_ChkDat(), 0);

    formkit::screen_test::Box box;
    formkit::screen_test::answer_box(IDC_TMB_OC_OK, &box);
    ASSERT_NO_FATAL_FAILURE(Start(1));
    EXPECT_EQ(box.text, u"正常終了できていないため以前のデータが残っています。読み込みますか？");
    EXPECT_EQ(box.caption, u"確認");
    EXPECT_EQ(PointId(5) != 0, true);
    ExpectOverwriteMakesANewOne(u"A", u"N", 2);
}

// Cancel at the leftover-data prompt: the map of the work record the program was started on is
// opened, and it stays that work record's (an overwrite needs no name).
TEST_F(TableFrameTest, CancelAtTheLeftoverPromptOpensTheWorkRecordsMap) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(PutPoint(7, 7.5));
    std::u16string caption;
    NameDialog(u"A", &caption);
    Command(ID_TABLE_SAVE);
    ASSERT_EQ(WorkName(1), u"A");
    // More surveyed on the same map, never saved: the host ends the run.
    ASSERT_NO_FATAL_FAILURE(PutPoint(5, 7.5));
    HostEnds();
    ASSERT_NE(MapWin_ChkDat(), 0);

    formkit::screen_test::Box box;
    formkit::screen_test::answer_box(IDC_TMB_OC_CANCEL, &box);
    ASSERT_NO_FATAL_FAILURE(Start(1));
    EXPECT_EQ(box.text, u"正常終了できていないため以前のデータが残っています。読み込みますか？");
    EXPECT_NE(PointId(7), 0);
    EXPECT_EQ(PointId(5), 0) << "the leftover map was opened";
    caption.clear();
    Command(ID_TABLE_SAVE);
    EXPECT_TRUE(caption.empty()) << "the work record was forgotten";
    EXPECT_EQ(WorkName(2), u"<none>");
}

// A run killed in the middle of today's survey, far from the plane's origin: station 1 set up on
// backsight 2, point 3 sighted with a new target height. Its map's tables are left; the set-up is
// `days_ago` old; without `backsight_kept` point 2 was deleted before the kill.
void LeaveAKilledSetUp(int days_ago, bool backsight_kept) {
    ASSERT_EQ(Mapdb_Opn(1), 0);
    for (auto [no, x, y] : {std::tuple{1, -35210.0, 21480.0}, std::tuple{2, -35110.0, 21480.0},
                            std::tuple{3, -35180.0, 21520.0}}) {
        if (no == 2 && !backsight_kept)
            continue;
        MapPntRec p{};
        p.number = no;
        p.x = x;
        p.y = y;
        p.mark = 81;
        p.colour = 32;
        int32_t id = -1;
        ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    MapTimeRec at{now.wYear, now.wMonth, now.wDay - days_ago, 9, 30, 0};
    HvdRec set_up{};
    set_up.kind = 0;
    set_up.instrumentPoint = 1;
    set_up.targetPoint = 2;
    set_up.horizontal = 30.1530;
    set_up.instrumentHeight = 1.456;
    set_up.attribute = 9998;
    ASSERT_EQ(MapdbHvd_PutTim(-1, set_up, at), 0);
    HvdRec sighting = set_up;
    sighting.kind = 1;
    sighting.targetPoint = 3;
    sighting.targetHeight = 1.6;
    sighting.hasDistance = 1;
    sighting.distance = 50.0;
    sighting.attribute = 0;
    ASSERT_EQ(MapdbHvd_PutTim(-1, sighting, at), 0);
    Mapdb_Lck();
    ASSERT_EQ(Mapdb_Cls(), 0);
}

// Taken over with OK: the map is fitted to its points, and the set-up held before the kill is
// held again (視準点観測 open, the heights and count the panel resumes from), unless its points
// have gone, which the surveyor is told, or it is another day's.
TEST_F(TableFrameTest, ATakenOverMapShowsItsPointsAndTakesItsSetUpBack) {
    struct Case {
        const char* what;
        int days_ago;
        bool backsight_kept;
        bool held;
    };
    for (const Case& c :
         {Case{"today's set-up", 0, true, true}, Case{"its backsight deleted", 0, false, false},
          Case{"yesterday's set-up", 1, true, false}}) {
        SCOPED_TRACE(c.what);
        HeiDbClrBs();
        ASSERT_NO_FATAL_FAILURE(LeaveAKilledSetUp(c.days_ago, c.backsight_kept));
        formkit::screen_test::Box offer, told;
        formkit::screen_test::answer_box(IDC_TMB_OC_OK, &offer);
        formkit::screen_test::answer_box(IDC_TMB_OK, &told);
        ASSERT_NO_FATAL_FAILURE(Start());
        testkit::forget_pending_answers();
        EXPECT_EQ(offer.text, u"正常終了できていないため以前のデータが残っています。読み込みますか？");
        if (!c.backsight_kept) {
            EXPECT_EQ(told.text,
                      u"前回の器械点または後視点が地図にありません。器械設置をやり直してください。");
            EXPECT_EQ(told.caption, u"確認");
        } else {
            EXPECT_EQ(told.text, u"");
        }
        for (int32_t no : {1, 2, 3}) {
            MapPntRec p{};
            if (MapdbPnt_Get(PointId(no), &p) != 0)
                continue;
            int32_t inside = 0;
            MapWin_ChkCrd(p.x, p.y, &inside);
            EXPECT_EQ(inside, 1) << "point " << no << " off the map";
        }
        EXPECT_EQ(HeiDbChkBs(), c.held ? 1 : 0);
        // The held set-up's station and backsight picked out on the map, as before the kill.
        std::vector<int32_t> picked_out = geopane::window_state().wnd->selection;
        std::sort(picked_out.begin(), picked_out.end());
        const std::vector<int32_t> set_up{PointId(1), PointId(2)};
        EXPECT_EQ(picked_out, c.held ? set_up : std::vector<int32_t>{});
        EXPECT_EQ((ItemStateInPopUp(IDC_TABLE_TS, ID_TABLE_TS_SIGHT) & MF_GRAYED) == 0, c.held);
        if (c.held) {
            save_screenshot("tableobs_taken_over_set_up");
            records::SightRecord sight{};
            HeiDbGetSj(&sight);
            EXPECT_EQ(sight.instrumentHeight, 1.456);
            EXPECT_EQ(sight.targetHeight, 1.6);
            EXPECT_EQ(sight.sightings, 2);
            records::StationRecord station{};
            HeiDbGetBs(&station);
            EXPECT_EQ(station.stationNo, 1);
            EXPECT_EQ(station.backsightNo, 2);
            EXPECT_EQ(station.backsightReading, 30.1530);
            EXPECT_EQ(station.backsightReadingSecond, 30 * 3600 + 15 * 60 + 30);
        }
        m_exit();
        m_started = false;
        HeiDbClrBs();
        // Left as after a kill by the host's end: emptied for the next case.
        ASSERT_EQ(Mapdb_Opn(1), 0);
        ASSERT_EQ(Mapdb_Cls(), 0);
    }
}

// What becomes of the map at the end follows who ended the program. Ended by the host (olza
// closing with the program open), it is kept as after a kill, and the next start offers it with
// its points; the surveyor's own end through the prompt, saved or not, leaves nothing behind.
TEST_F(TableFrameTest, AMapOpenWhenTheHostEndsTheProgramIsOfferedAtTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(PutPoint(5, 12.345));
    HostEnds();
    ASSERT_NE(MapWin_ChkDat(), 0) << "the unsaved map was removed";

    formkit::screen_test::Box box;
    formkit::screen_test::answer_box(IDC_TMB_OC_OK, &box);
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(box.text, u"正常終了できていないため以前のデータが残っています。読み込みますか？");
    MapPntRec kept{};
    ASSERT_EQ(MapdbPnt_Get(PointId(5), &kept), 0);
    EXPECT_EQ(kept.x, 12.345);

    // いいえ at the prompt: the surveyor let the map go.
    formkit::screen_test::answer_box(IDC_TMB_YNC_NO);
    Command(ID_TABLE_END);
    ASSERT_TRUE(EndRequested());
    HostEnds();
    EXPECT_EQ(MapWin_ChkDat(), 0);

    // はい: the map is in its work record.
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(PutPoint(5, 12.345));
    std::u16string caption;
    formkit::screen_test::answer_box(IDC_TMB_YNC_YES);
    NameDialog(u"A", &caption);
    Command(ID_TABLE_END);
    ASSERT_EQ(WorkName(1), u"A");
    HostEnds();
    EXPECT_EQ(MapWin_ChkDat(), 0);
}

TEST_F(TableFrameTest, PalettesMenusAndInstrumentEventsReachThePlugIns) {
    ASSERT_NO_FATAL_FAILURE(Start());
    cad_log().clear();
    Command(1005); // a palette button without a command
    Command(2207);
    EXPECT_TRUE(cad_log().empty());
    Command(1010);              // "マーク" of the command palette
    Command(ID_TABLE_BACK_ZVQ); // the ZVQ background import: slot 0, closes slot 1 first
    Command(1011);              // "単線" beside it
    m_event(22, 7);             // the instrument's events go to slot 0, which does not listen
    Command(kCadEvent, 0x30001);
    tap(Item(IDC_TABLE_TS)); // the TS state is on: event 5 to slot 0
    Command(kCadClose, 0x00000);
    m_event(22, 8);
    EXPECT_EQ(cad_log(), (std::vector<std::string>{"MARK main 105 0 1", "MARK close", "ZVQ main 65 0 0",
                                                   "LINE main 106 0 1", "ZVQ event 5", "ZVQ close",
                                                   "LINE event 6002", "LINE message 22 8"}));
    cad_log().clear();
    ASSERT_EQ(m_exit(), 0); // the main window goes, and every plug-in with it
    m_started = false;
    EXPECT_EQ(cad_log(), std::vector<std::string>{"LINE close"});
}

TEST_F(TableFrameTest, DataUsageShowsCountsAgainstTheirScales) {
    EXPECT_EQ(usage_percent(1200, 1000), 120);
    EXPECT_EQ(usage_percent(999, 2000), 49);
    EXPECT_EQ(usage_percent(5, 0.05), 100);
    ASSERT_NO_FATAL_FAILURE(Start());
    for (int n = 0; n < 1200; ++n)
        ASSERT_EQ(MapdbHvd_Put(-1, HvdRec{1, 1, n + 1, 0, 0, 90, 1, 0, 10, 1.5, 1.5, 0, 0}), 0);
    int32_t id = -1;
    MapPntRec p{};
    p.number = 1;
    ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
    std::u16string obs, entity, points, bar;
    LRESULT position = 0;
    formkit::screen_test::next_screen([&](HWND d) {
        obs = text_of(GetDlgItem(d, IDC_TABLE_USAGE_OBS));
        entity = text_of(GetDlgItem(d, IDC_TABLE_USAGE_ENTITY));
        points = text_of(GetDlgItem(d, IDC_TABLE_USAGE_POINTS));
        position = SendMessage(GetDlgItem(d, IDC_TABLE_USAGE_OBS_BAR), PBM_GETPOS, 0, 0);
        save_screenshot("tableobs_data_usage");
    });
    Command(ID_TABLE_DATA_USAGE);
    EXPECT_EQ(obs, u"1200/1000");
    EXPECT_EQ(entity, u"1/2000");
    EXPECT_EQ(points, u"1");
    EXPECT_EQ(position, 100); // full
}

TEST_F(TableFrameTest, AutoSaveAsksForItsIntervalEvenWhenOff) {
    ASSERT_NO_FATAL_FAILURE(Start());
    formkit::screen_test::Box box;
    bool stayed = false;
    formkit::screen_test::next_screen([&](HWND d) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_TABLE_AUTO_SAVE_MINUTES)));
        SetWindowText(GetDlgItem(d, IDC_TABLE_AUTO_SAVE_MINUTES), u"");
        formkit::screen_test::answer_box(IDC_TMB_OK, &box);
        SendMessage(d, WM_COMMAND, IDOK, 0);
        testkit::pump();
        stayed = IsWindowVisible(d) != FALSE;
        tap(GetDlgItem(d, IDC_TABLE_AUTO_SAVE_ON));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_TABLE_AUTO_SAVE_MINUTES)));
        SetWindowText(GetDlgItem(d, IDC_TABLE_AUTO_SAVE_MINUTES), u"5");
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    Command(ID_TABLE_AUTO_SAVE);
    EXPECT_EQ(box.text, u"自動保存間隔を入力してください。");
    EXPECT_EQ(box.caption, u"入力エラー");
    EXPECT_TRUE(stayed);
    int minutes = 0;
    EXPECT_EQ(JknGetAutoSave(&minutes), 1);
    EXPECT_EQ(minutes, 5);
    // The timer runs from the new setting: five minutes on, the first automatic save.
    testkit::advance(5 * 60000);
    EXPECT_EQ(WorkName(1), u"自動保存");
}

TEST_F(TableFrameTest, LayerDisplayWritesEntriesZeroToSeventeen) {
    ASSERT_NO_FATAL_FAILURE(Start());
    std::array<int32_t, 32> before{};
    MapWin_GetLay(before.data());
    bool allSet = false;
    formkit::screen_test::next_screen([&](HWND d) {
        allSet = IsDlgButtonChecked(d, IDC_TABLE_LAYER_ALL) == BST_CHECKED;
        tap(GetDlgItem(d, IDC_TABLE_LAYER_ALL));        // clears all 18
        tap(GetDlgItem(d, IDC_TABLE_LAYER_FIRST + 16)); // "背景" back on
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    Command(ID_TABLE_LAYERS);
    std::array<int32_t, 32> after{};
    MapWin_GetLay(after.data());
    EXPECT_EQ(allSet, std::all_of(before.begin(), before.begin() + 18, [](int32_t v) { return v != 0; }));
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(after[static_cast<size_t>(i)], i == 16 ? 1 : 0) << i;
    for (int i = 18; i < 21; ++i)
        EXPECT_EQ(after[static_cast<size_t>(i)], before[static_cast<size_t>(i)]) << i;
}

// The three settings screens shown maximised use the screen: their rows run across it, and the
// layers' and the area's last controls stand low on it, above the instrument status bar (80 of
// the 640 pixels).
TEST_F(TableFrameTest, MaximisedSettingsScreensUseTheScreen) {
    ASSERT_NO_FATAL_FAILURE(Start());
    using formkit::screen_test::screen_share;
    const auto low = [](HWND control) {
        const double bottom = screen_share(control).bottom;
        EXPECT_GT(bottom, 0.4);
        EXPECT_LE(bottom, 560.0 / 640);
    };
    formkit::screen_test::next_screen([&](HWND d) {
        EXPECT_GT(screen_share(GetDlgItem(d, IDC_TABLE_LAYER_FIRST + 17)).right, 0.9);
        low(GetDlgItem(d, IDC_TABLE_LAYER_ALL));
        save_screenshot("tableobs_layers");
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    Command(ID_TABLE_LAYERS);
    formkit::screen_test::next_screen([&](HWND d) {
        EXPECT_GT(screen_share(GetDlgItem(d, IDC_TABLE_AUTO_SAVE_ON)).right, 0.9);
        save_screenshot("tableobs_auto_save");
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    Command(ID_TABLE_AUTO_SAVE);
    Command(ID_TABLE_AREA);
    EXPECT_GT(screen_share(Item(IDC_TABLE_AREA_PICK)).right, 0.9);
    low(Item(IDC_TABLE_AREA_NOTE));
    SendMessage(Area(), WM_COMMAND, IDCANCEL, 0);
    testkit::pump();
}

TEST_F(TableFrameTest, StartNumbersNeedEveryNumber) {
    ASSERT_NO_FATAL_FAILURE(Start());
    bool stayed = false;
    formkit::screen_test::next_screen([&](HWND d) {
        SetWindowText(GetDlgItem(d, IDC_TABLE_GPS_NUMBER), u"");
        SendMessage(d, WM_COMMAND, IDOK, 0);
        testkit::pump();
        stayed = IsWindowVisible(d) != FALSE;
        SetWindowText(GetDlgItem(d, IDC_TABLE_TS_NUMBER), u"120");
        SetWindowText(GetDlgItem(d, IDC_TABLE_TS_NAME), u"T120");
        SetWindowText(GetDlgItem(d, IDC_TABLE_GPS_NUMBER), u"500");
        SetWindowText(GetDlgItem(d, IDC_TABLE_MAP_NUMBER), u"7000");
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    Command(ID_TABLE_START_NUMBERS);
    EXPECT_TRUE(stayed);
    int number = 0;
    WCHAR name[64]{};
    JknGetSttNoNm(&number, name);
    EXPECT_EQ(number, 120);
    EXPECT_EQ(std::u16string(name), u"T120");
    JknGetGpsNoNm(&number, name);
    EXPECT_EQ(number, 500);
    JknGetMapNoNm(&number, name);
    EXPECT_EQ(number, 7000);
}

TEST_F(TableFrameTest, AreaFrameRunsFromOriginOrAroundCentre) {
    const auto centre = area_frame_sides(1, 100, 200, 300, 100);
    const double expected[4][4] = {
        {50, 50, 50, 350}, {50, 350, 150, 350}, {150, 350, 150, 50}, {150, 50, 50, 50}};
    for (int i = 0; i < 4; ++i) {
        const AreaSegment& a = centre[static_cast<size_t>(i)];
        EXPECT_EQ((std::array<double, 4>{a.x1, a.y1, a.x2, a.y2}),
                  (std::array<double, 4>{expected[i][0], expected[i][1], expected[i][2], expected[i][3]}))
            << i;
    }
    EXPECT_EQ(area_frame_sides(0, 100, 200, 300, 100)[0].x1, 100);
    EXPECT_EQ(area_frame_sides(0, 100, 200, 300, 100)[1].y2, 500);
}

TEST_F(TableFrameTest, AreaSettingsNeedEveryValueAndCancelRestores) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // Made hidden at the start, the window takes neither the activation nor the keys from the
    // map; opened, it has X focused.
    EXPECT_EQ(GetActiveWindow(), Main());
    Command(ID_TABLE_AREA);
    HWND area = Area();
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(IsWindowVisible(area));
    EXPECT_EQ(GetFocus(), GetDlgItem(area, IDC_TABLE_AREA_X));
    EXPECT_EQ(text_of(Item(IDC_TABLE_AREA_POINT_LABEL)), u"原点座標");
    save_screenshot("tableobs_area");
    // An empty Y: nothing happens, no message.
    SetWindowText(GetDlgItem(Area(), IDC_TABLE_AREA_Y), u"");
    SendMessage(area, WM_COMMAND, IDOK, 0);
    testkit::pump();
    EXPECT_TRUE(IsWindowVisible(area));
    int kind = -1, width = 0, height = 0;
    double x = -1, y = -1;
    JknGetKansokuArea(&kind, &x, &y, &width, &height);
    EXPECT_EQ(y, 0.0);
    // Cancel after editing: the stored values come back.
    SendMessage(area, WM_COMMAND, IDCANCEL, 0);
    testkit::pump();
    EXPECT_FALSE(IsWindowVisible(area));
    EXPECT_EQ(text_of(GetDlgItem(Area(), IDC_TABLE_AREA_Y)), u"0.000");
    // Centre 100, 200, 300 wide, 100 high, drawn.
    Command(ID_TABLE_AREA);
    tap(Item(IDC_TABLE_AREA_CENTRE));
    EXPECT_EQ(text_of(Item(IDC_TABLE_AREA_POINT_LABEL)), u"中心座標");
    tap(Item(IDC_TABLE_AREA_DRAW));
    SetWindowText(GetDlgItem(Area(), IDC_TABLE_AREA_X), u"100");
    SetWindowText(GetDlgItem(Area(), IDC_TABLE_AREA_Y), u"200");
    SetWindowText(Item(IDC_TABLE_AREA_HEIGHT), u"100");
    SendMessage(area, WM_COMMAND, IDOK, 0);
    testkit::pump();
    EXPECT_FALSE(IsWindowVisible(area));
    JknGetKansokuArea(&kind, &x, &y, &width, &height);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(x, 100.0);
    EXPECT_EQ(y, 200.0);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 100);
    EXPECT_EQ(JknGetKansokuAreaDsp(), 1);
    save_screenshot("tableobs_area_frame");

    // The pick prompt: a pick of nothing leaves it armed; its Cancel brings the window back.
    Command(ID_TABLE_AREA);
    tap(Item(IDC_TABLE_AREA_PICK));
    HWND prompt = testkit::find_window_by_text(u"中心点を指示してください。");
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(IsWindowVisible(area));
    SendMessage(prompt, WM_COMMAND, kCadPick, 0);
    testkit::pump();
    EXPECT_TRUE(IsWindowVisible(prompt));
    SendMessage(prompt, WM_COMMAND, IDCANCEL, 0);
    testkit::pump();
    EXPECT_FALSE(IsWindowVisible(prompt));
    EXPECT_TRUE(IsWindowVisible(area));
}

// The area's pick button, then a tap on a map point: the window comes back with the point's X and
// Y in its inputs; a tap beside every point leaves the prompt up.
TEST_F(TableFrameTest, AreaPickTakesTheTappedMapPoint) {
    ASSERT_NO_FATAL_FAILURE(Start());
    testing::put_map_point(31, 1234.5, -678.25);
    testkit::pump();
    Command(ID_TABLE_AREA);
    HWND area = Area();
    ASSERT_NE(area, nullptr);
    tap(Item(IDC_TABLE_AREA_PICK));
    HWND prompt = testkit::find_window_by_text(u"原点を指示してください。");
    ASSERT_NE(prompt, nullptr);
    testing::tap_map(1234.5 + 40.0, -678.25 - 40.0);
    EXPECT_TRUE(IsWindowVisible(prompt));
    EXPECT_FALSE(IsWindowVisible(area));
    testing::tap_map(1234.5, -678.25);
    EXPECT_FALSE(IsWindowVisible(prompt));
    EXPECT_TRUE(IsWindowVisible(area));
    EXPECT_EQ(text_of(Item(IDC_TABLE_AREA_X)), u"1234.500");
    EXPECT_EQ(text_of(Item(IDC_TABLE_AREA_Y)), u"-678.250");
    SendMessage(area, WM_COMMAND, IDOK, 0);
    testkit::pump();
    int kind = -1, width = 0, height = 0;
    double x = 0, y = 0;
    JknGetKansokuArea(&kind, &x, &y, &width, &height);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(x, 1234.5);
    EXPECT_EQ(y, -678.25);
}

TEST_F(TableFrameTest, AttributeTableClosesThePlugInsFirst) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Command(1010);
    cad_log().clear();
    std::u16string title;
    formkit::screen_test::next_screen([&](HWND d) {
        title = text_of(d);
        tap(GetDlgItem(d, IDCANCEL));
    });
    Command(ID_TABLE_ATTRIBUTES);
    EXPECT_EQ(title, u"属性表");
    EXPECT_EQ(cad_log(), std::vector<std::string>{"MARK close"});
}

// A data list opens with the drawing plug-ins closed, and only one list shows at a time.
TEST_F(TableFrameTest, DataListsCloseTheDrawingPlugInsOneListAtATime) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Command(1010);
    cad_log().clear();
    Command(ID_TABLE_LIST_POINTS);
    EXPECT_EQ(cad_log(), std::vector<std::string>{"MARK close"});
    HWND list = testkit::find_window_by_text(u"座標データ一覧");
    ASSERT_NE(list, nullptr);
    // Another list from the menu: the first one closes, one list at a time.
    Command(ID_TABLE_LIST_BOOK);
    EXPECT_FALSE(IsWindowVisible(list));
    HWND book = testkit::find_window_by_text(u"野帳データ一覧");
    ASSERT_NE(book, nullptr);
    SendMessage(book, WM_COMMAND, IDCANCEL, 0);
    testkit::pump();
    EXPECT_FALSE(IsWindowVisible(book));
}

} // namespace
} // namespace olza::tableobs
