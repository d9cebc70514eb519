// The coordinate and field-book lists of the plane-table program, driven headless from its menu:
// row texts, sorting both ways with the directions kept across refills, the change screens, the
// delete rules, picks from the map, and a store that refuses a write.

#include "common/cad_contract.h"
#include "outside/attrkit/attrkit.h"
#include "programs/tableobs/gps_list.h"
#include "programs/tableobs/list_rows.h"
#include "programs/tableobs/tests/table_program_test.h"

#include "libs/formkit/color_indicator.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/list_handlers.h"
#include "libs/formkit/tests/fake_instrument/fake_instrument.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/geopane/geopane.h"
#include "libs/geopane/geopane_window.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tablestore/tablestore.h"
#include "platform/device/sound.h"
#include "platform/screen/screen.h"
#include "platform/testkit/screen_layout.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/focus.h"
#include "platform/user/position.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace olza::tableobs {
namespace {

using formkit::screen_test::answer_box;
using formkit::screen_test::Box;
using formkit::screen_test::cell;
using formkit::screen_test::checked;
using formkit::screen_test::enter_text;
using formkit::screen_test::item;
using formkit::screen_test::next_screen;
using formkit::screen_test::row_count;
using formkit::screen_test::tap_caption_ok;
using formkit::screen_test::tap_header;
using formkit::screen_test::tap_row;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

// A kind 0 record whose target is the backsight. The value-initialised record leaves the distance
// flag, the target height and the attribute at zero, and the row text checks rely on this for
// their empty distance and attribute cells.
HvdRec Station(int station, int backsight) {
    HvdRec r{};
    r.kind = 0;
    r.instrumentPoint = station;
    r.targetPoint = backsight;
    r.horizontal = 0.0;
    r.vertical = 90.0;
    r.instrumentHeight = 1.5;
    return r;
}

// The distance flag follows from the distance: Sight(101, 1, 10.0) is flagged as measured, while
// zero or a negative value would store an unflagged record. The angles and heights are the same
// for every sighting, so records differ only by station, point, distance and attribute.
HvdRec Sight(int station, int point, double distance, int attribute = 0) {
    HvdRec r{};
    r.kind = 1;
    r.instrumentPoint = station;
    r.targetPoint = point;
    r.horizontal = 45.3020;
    r.vertical = 89.5930;
    r.hasDistance = distance > 0 ? 1 : 0;
    r.distance = distance;
    r.targetHeight = 1.6;
    r.instrumentHeight = 1.5;
    r.attribute = attribute;
    return r;
}

TEST(ListRowTexts, BookAndPointRowsReadAsTheSurveyorExpects) {
    // The first argument is the zero-based row, so 0 reads as "No" 1. Numbers are padded on the
    // left, to five characters for the number and points and four for the attribute, and lengths
    // are rounded to three places: 12.3456 becomes 12.346.
    EXPECT_EQ(BookRowTexts(0, Sight(101, 7, 12.3456, 12)),
              (BookRow{u"    1", u"  101", u"    7", u"45.3020", u"89.5930", u"12.346", u"1.500", u"1.600",
                       u"  12"}));
    const BookRow station = BookRowTexts(41, Station(101, 100));
    EXPECT_EQ(station[0], u"   42");
    EXPECT_EQ(station[5], u"") << "no distance without its flag";
    EXPECT_EQ(station[8], u"") << "attribute 0 shows empty";

    struct Source {
        int code;
        const char16_t* kind;
        const char16_t* transform;
    };
    // Among the codes from 11 upwards that have a text, an odd code means not transformed and an
    // even one transformed, with FIX and non-FIX in separate pairs. The last four rows are codes
    // next to or outside the known ones; they must give empty texts in both columns.
    static const Source sources[] = {
        {0, u"入力", u"なし"},
        {1, u"TS", u"なし"},
        {2, u"未使用", u"未使用"},
        {3, u"計算", u"なし"},
        {11, u"VRS(FIX)", u"なし"},
        {12, u"VRS(FIX)", u"変換済"},
        {13, u"VRS(非FIX)", u"なし"},
        {14, u"VRS(非FIX)", u"変換済"},
        {21, u"RTK(FIX)", u"なし"},
        {22, u"RTK(FIX)", u"変換済"},
        {23, u"RTK(非FIX)", u"なし"},
        {24, u"RTK(非FIX)", u"変換済"},
        {31, u"DGPS", u"なし"},
        {32, u"DGPS", u"変換済"},
        {4, u"", u""},
        {15, u"", u""},
        {33, u"", u""},
        {-1, u"", u""},
    };
    for (const Source& s : sources) {
        EXPECT_EQ(SourceKindText(s.code), s.kind) << s.code;
        EXPECT_EQ(SourceTransformText(s.code), s.transform) << s.code;
    }
    MapPntRec p{};
    p.number = 12;
    // The byte count of the literal includes its terminating zero, so the name ends properly
    // whatever the field held before.
    std::memcpy(p.name, u"A-1", sizeof(u"A-1"));
    p.x = -1.5;
    p.y = 20000.25;
    p.z = 3.0;
    p.source = 22;
    EXPECT_EQ(PointRowTexts(p),
              (PointRow{u"   12", u"A-1", u"-1.5000", u"20000.2500", u"", u"RTK(FIX)", u"変換済"}));
    // z has been 3.0 from the start and its cell was still empty above. Only the flag decides
    // whether the height is shown, so a height of 0.0 with the flag set is not the same as no
    // height.
    p.zKnown = 1;
    EXPECT_EQ(PointRowTexts(p)[4], u"3.0000");
}

// The helpers here write and read the store directly, without going through the windows. A test
// can therefore compare what a list shows with what the record really holds, and can add or check
// records while no list is open.
class TableListTest : public testing::TableProgramTest {
protected:
    // Heights follow from the number, so point 7 gets 17.0 unless withZ is off. Layer, mark and
    // colour are fixed values that the change tests look for afterwards. The checks are EXPECT and
    // not ASSERT, because ASSERT cannot be used in a function that returns a value; a refused
    // write is reported and the test goes on.
    static int32_t PutPoint(int number, const char16_t* name, double x, double y, bool withZ = true,
                            int source = 1) {
        MapPntRec p{};
        p.number = number;
        std::u16string_view n(name);
        // Only the characters are copied, without a terminator. The zeros of the value-initialised
        // record end the name, so a name passed here must be shorter than the field.
        std::copy(n.begin(), n.end(), p.name);
        p.x = x;
        p.y = y;
        p.z = withZ ? 10.0 + number : 0.0;
        p.zKnown = withZ ? 1 : 0;
        p.layer = 3;
        p.mark = 4;
        p.colour = 5;
        p.source = source;
        // A zero id asks for a new point and the store writes the id it gave back into it. To
        // change an existing point, pass the id found by its number instead, as the GNSS test does
        // when it names point 501.
        int32_t id = 0;
        EXPECT_EQ(MapdbPnt_Put(&id, p), 0);
        return id;
    }
    // The number the surveyor sees and the store's id are different things: lines and figures
    // refer to points by id, so the number is looked up first. If the lookup fails, the failure is
    // recorded and the returned record must not be relied on.
    static MapPntRec Point(int number) {
        int32_t id = 0;
        MapPntRec p{};
        EXPECT_EQ(MapdbPnt_GetId(number, &id), 0) << number;
        EXPECT_EQ(MapdbPnt_Get(id, &p), 0);
        return p;
    }
    // Unlike Point, this records no failure when the number is unknown, so a test can use it to
    // check that a point is gone as well as that it is there.
    static bool HasPoint(int number) {
        int32_t id = 0;
        return MapdbPnt_GetId(number, &id) == 0;
    }
    // The list window with the title, opened from the menu.
    static HWND Open(int menuItem, const char16_t* title) {
        // The command must have shown the window before the search by title. For the GNSS list the
        // title carries the number of observations, so a wrong count already shows up here as a
        // window that is not found. Callers that cannot go on without the window assert on the
        // result themselves.
        Command(menuItem);
        HWND window = testkit::find_window_by_text(title);
        EXPECT_NE(window, nullptr);
        return window;
    }
    // The fill of an indicator, a few pixels inside its black frame.
    static COLORREF Face(HWND indicator) {
        // Pending paint messages are handled first; otherwise the pixel could still show the state
        // before the last change.
        testkit::pump();
        RECT r{};
        GetWindowRect(indicator, &r);
        return screen_pixel(r.left + 3, r.top + 3);
    }
    // Reads the cells from top to bottom as the list shows them, so comparing the result checks
    // the order of the rows as well as their texts and their number.
    static std::vector<std::u16string> Column(HWND list, int column) {
        std::vector<std::u16string> out;
        for (int r = 0; r < row_count(list); ++r)
            out.push_back(cell(list, r, column));
        return out;
    }
    // Replaces the selection: what was selected before is cleared first, or a row tapped earlier
    // would be deleted along with the ones named here.
    static void Select(HWND list, std::initializer_list<int> rows) {
        LVITEM none{};
        none.stateMask = LVIS_SELECTED;
        // Item index -1 applies the state to all rows. The state itself is zero and the mask names
        // only the selected bit, so this deselects every row and leaves the focus mark alone.
        SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
        for (int r : rows) {
            LVITEM sel{};
            sel.stateMask = sel.state = LVIS_SELECTED;
            SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&sel));
        }
        testkit::pump();
    }
    // The map store refuses everything from inside the next screen until Reopen.
    static void CloseStore() {
        // A failing ASSERT here leaves only this helper, not the test that called it. Every test
        // that closes the store calls Reopen before it looks at a record again, because the record
        // helpers read from the same store.
        Mapdb_Lck();
        ASSERT_EQ(Mapdb_Cls(), 0);
    }
    static void Reopen() { ASSERT_EQ(Mapdb_Opn(0), 0); }
};

TEST_F(TableListTest, PointListSortsNaturallyAndNumericallyAndKeepsItsDirections) {
    // The names are chosen to tell a natural order from a plain text order: pure numbers come
    // first and compare by value, so 007 stands between 2 and 10, although as text it would come
    // before 1. A name that merely starts with a digit, " 7x", follows the numbers, and a shorter
    // name precedes its own extensions (A, A-1, A-1-1).
    const char16_t* names[] = {u"10", u"2", u"A-1", u"A", u"1", u"A-1-1", u"007", u" 7x"};
    const int numbers[] = {100, 9, 10, 2, 55, 1000, 3, 8};
    for (size_t i = 0; i < std::size(names); ++i)
        PutPoint(numbers[i], names[i], 100.0 + static_cast<double>(i), 200.0, i % 2 == 0, i == 3 ? 21 : 1);
    HWND window = Open(ID_TABLE_LIST_POINTS, u"座標データ一覧");
    ASSERT_NE(window, nullptr);
    HWND list = item(window, IDC_TABLE_LIST);
    // Nothing has been tapped yet, so the rows stand in the order in which they were stored, with
    // 100 first. Odd positions were stored without a height, which makes row 1 empty in the Z
    // column, and position 3 is the one point with source 21.
    EXPECT_EQ(text_of(item(window, IDC_TABLE_LIST_COUNT)), u"8");
    EXPECT_EQ(Column(list, 0)[0], u"  100") << "store order";
    EXPECT_EQ(Column(list, 4)[1], u"") << "no Z";
    EXPECT_EQ(cell(list, 3, 5), u"RTK(FIX)");

    // The first tap on a header sorts ascending and the next one reverses it. Each column has its
    // own direction, so two taps on the name do not influence what the first tap on the number
    // does.
    tap_header(list, 1);
    EXPECT_EQ(Column(list, 1),
              (std::vector<std::u16string>{u"1", u"2", u"007", u"10", u" 7x", u"A", u"A-1", u"A-1-1"}));
    save_screenshot("tableobs_list_point_list_by_name");
    tap_header(list, 1);
    EXPECT_EQ(Column(list, 1).front(), u"A-1-1");
    EXPECT_EQ(Column(list, 1).back(), u"1");
    tap_header(list, 0); // its own direction: ascending first
    EXPECT_EQ(Column(list, 0), (std::vector<std::u16string>{u"    2", u"    3", u"    8", u"    9", u"   10",
                                                            u"   55", u"  100", u" 1000"}));

    // Closed and opened again: refilled in store order, the directions remembered.
    SendMessage(window, WM_COMMAND, IDCANCEL, 0); // Esc or the close box
    testkit::pump();
    EXPECT_FALSE(IsWindowVisible(window));
    // Stored while the list is closed: the count of 9 shows that opening reads the store again,
    // and the first row, again 100, shows that the earlier sorting is not applied to the new rows.
    PutPoint(4, u"B", 1.0, 2.0);
    window = Open(ID_TABLE_LIST_POINTS, u"座標データ一覧");
    EXPECT_EQ(text_of(item(window, IDC_TABLE_LIST_COUNT)), u"9");
    EXPECT_EQ(Column(list, 0)[0], u"  100");
    // The direction continues from before the closing. The number had one tap, so this second one
    // is descending; the name had two, so its third is ascending.
    tap_header(list, 0);
    EXPECT_EQ(Column(list, 0).front(), u" 1000") << "the last tap on No was ascending: now descending";
    tap_header(list, 1);
    EXPECT_EQ(Column(list, 1).front(), u"1") << "two taps on the name: ascending again";
    EXPECT_EQ(Column(list, 1).back(), u"B");
}

TEST_F(TableListTest, PointChangeTakesNameAndCoordinatesAndClearsZWhenTurnedOff) {
    // Source 21 differs from the default that PutPoint writes, so the check further down shows
    // that the change kept this point's own source.
    PutPoint(101, u"STA", 1000.0, 2000.0, true, 21);
    PutPoint(102, u"P", 1010.0, 2010.0);
    HWND window = Open(ID_TABLE_LIST_POINTS, u"座標データ一覧");
    HWND list = item(window, IDC_TABLE_LIST);
    tap_row(list, 0);
    // The screen's steps are registered before the tap that opens it. They run while that screen
    // is up, and the code after the tap already expects the finished change, so registering them
    // later would be too late.
    next_screen([](HWND d) {
        EXPECT_EQ(text_of(d), u"座標変更");
        EXPECT_FALSE(IsWindowEnabled(Main())) << "the main window waits while a change screen is up";
        EXPECT_TRUE(checked(d, IDC_TABLE_POINT_Z_ON));
        EXPECT_TRUE(IsWindowVisible(item(d, IDC_TABLE_POINT_Z)));
        enter_text(item(d, IDC_TABLE_POINT_NAME), u"STA2");
        enter_text(item(d, IDC_TABLE_POINT_X), u"1001");
        // The height was on, so this tap turns it off and hides both the field and its label. What
        // reaches the record is the cleared flag.
        tap(item(d, IDC_TABLE_POINT_Z_ON));
        EXPECT_FALSE(IsWindowVisible(item(d, IDC_TABLE_POINT_Z)));
        EXPECT_FALSE(IsWindowVisible(item(d, IDC_TABLE_POINT_Z_LABEL)));
        save_screenshot("tableobs_list_point_change_z_off");
        tap_caption_ok(d);
    });
    tap(item(window, IDC_TABLE_LIST_CHANGE));
    const MapPntRec p = Point(101);
    EXPECT_EQ(std::u16string(p.name), u"STA2");
    EXPECT_DOUBLE_EQ(p.x, 1001.0);
    // Only the name and X were typed. Y, the source, the layer and the colour must come through
    // unchanged, including the fields that these steps never touch on the screen.
    EXPECT_DOUBLE_EQ(p.y, 2000.0);
    EXPECT_EQ(p.zKnown, 0);
    EXPECT_EQ(p.source, 21);
    EXPECT_EQ(p.layer, 3);
    EXPECT_EQ(p.colour, 5);
    EXPECT_EQ(cell(list, 0, 1), u"STA2");
    EXPECT_EQ(cell(list, 0, 2), u"1001.0000");
    EXPECT_EQ(cell(list, 0, 4), u"");

    // An empty X keeps the screen open and changes nothing.
    next_screen([](HWND d) {
        // The check that the screen is still visible has to run inside the callback, right after
        // OK, because afterwards there is no handle to ask.
        enter_text(item(d, IDC_TABLE_POINT_X), u"");
        tap_caption_ok(d);
        EXPECT_TRUE(IsWindowVisible(d));
    });
    tap(item(window, IDC_TABLE_LIST_CHANGE));
    EXPECT_DOUBLE_EQ(Point(101).x, 1001.0);
}

// A store that refuses the write or the delete: the write-error box, row and record as they were,
// and the rows below still address their own points.
TEST_F(TableListTest, RefusedPointWritesLeaveRowAndRecordAlone) {
    PutPoint(1, u"A", 1.0, 1.0);
    PutPoint(2, u"B", 2.0, 2.0);
    HWND window = Open(ID_TABLE_LIST_POINTS, u"座標データ一覧");
    HWND list = item(window, IDC_TABLE_LIST);
    tap_row(list, 0);
    Box box;
    next_screen([&](HWND d) {
        enter_text(item(d, IDC_TABLE_POINT_X), u"5");
        // The order matters. The answer to the error box is registered before the OK that raises
        // it, and the store is closed only once the screen is open and filled, so that the write
        // is what fails and not the loading of the point.
        answer_box(IDC_TMB_OK, &box);
        CloseStore();
        tap_caption_ok(d);
    });
    tap(item(window, IDC_TABLE_LIST_CHANGE));
    // The store must be open again before the record is read below. The cell still shows 1.0000
    // and not the typed 5, so the row may only take new values after a successful write.
    Reopen();
    EXPECT_EQ(box.caption, u"書き込みエラー");
    EXPECT_EQ(cell(list, 0, 2), u"1.0000");
    EXPECT_DOUBLE_EQ(Point(1).x, 1.0);

    // Emptied so that the caption left by the refused change cannot pass for the one expected from
    // the refused delete.
    box = {};
    // Two boxes follow each other here: the question, handled by this callback, and then the write
    // error. The store is closed while the question is up, which places the failure between the
    // surveyor's yes and the delete itself.
    testkit::on_next_modal([&](HWND confirm) {
        answer_box(IDC_TMB_OK, &box);
        CloseStore();
        tap(item(confirm, IDC_TMB_OC_OK));
    });
    tap(item(window, IDC_TABLE_LIST_DELETE));
    Reopen();
    EXPECT_EQ(box.caption, u"書き込みエラー");
    EXPECT_EQ(row_count(list), 2);
    EXPECT_TRUE(HasPoint(1));
    EXPECT_EQ(text_of(item(window, IDC_TABLE_LIST_COUNT)), u"2");
}

TEST_F(TableListTest, DeletesAskOnceAndTakeThePointsWithTheirLines) {
    // Fourteen characters, to show that the question quotes only the first ten, ABCDEFGHIJ.
    const int32_t a = PutPoint(1, u"ABCDEFGHIJKLMN", 0.0, 0.0);
    const int32_t b = PutPoint(2, u"B", 10.0, 0.0);
    const int32_t c = PutPoint(3, u"C", 10.0, 10.0);
    PutPoint(4, u"D", 0.0, 10.0);
    PutPoint(5, u"E", 5.0, 5.0);
    int32_t line = 0;
    // Both lines meet at point 2. Point 1 stays when points 2, 3 and 5 are deleted, yet its line
    // has to go too, since its other end is lost.
    ASSERT_EQ(MapdbLin_Put(&line, a, b, 1, 1, 1, 0, 0, 0, 1), 0);
    ASSERT_EQ(MapdbLin_Put(&line, b, c, 1, 1, 1, 0, 0, 0, 1), 0);
    HWND window = Open(ID_TABLE_LIST_POINTS, u"座標データ一覧");
    HWND list = item(window, IDC_TABLE_LIST);

    tap_row(list, 0);
    Box box;
    // The first question is declined, and the point must still be there. With a single row
    // selected the question names the point; with several it gives only their number.
    answer_box(IDC_TMB_OC_CANCEL, &box);
    tap(item(window, IDC_TABLE_LIST_DELETE));
    EXPECT_EQ(box.text, u"座標 [    1:ABCDEFGHIJ]を削除します。よろしいですか？");
    EXPECT_EQ(box.caption, u"確認");
    EXPECT_TRUE(HasPoint(1));

    // Rows 1, 2 and 4 are points 2, 3 and 5. The gap at row 3 matters: each removal shifts the
    // rows below, so a delete that used stale row numbers would take the wrong point.
    Select(list, {1, 2, 4});
    answer_box(IDC_TMB_OC_OK, &box);
    tap(item(window, IDC_TABLE_LIST_DELETE));
    EXPECT_EQ(box.text, u"3点の座標データを削除します。よろしいですか？");
    EXPECT_EQ(Column(list, 0), (std::vector<std::u16string>{u"    1", u"    4"}));
    EXPECT_FALSE(HasPoint(2));
    EXPECT_FALSE(HasPoint(3));
    EXPECT_FALSE(HasPoint(5));
    // Starts at -1 so that a count which was never written cannot look like the expected zero.
    int32_t lines = -1;
    ASSERT_EQ(MapdbLin_GetCnt(&lines), 0);
    EXPECT_EQ(lines, 0) << "the lines at the deleted points went with them";
    EXPECT_EQ(text_of(item(window, IDC_TABLE_LIST_COUNT)), u"2");
    save_screenshot("tableobs_list_point_list_after_delete");

    // The rows left still address their own points.
    tap_row(list, 1);
    // Point 4 began on row 3 and is on row 1 after the deletes. The question must name 4:D, which
    // shows that the row is tied to its point and not to its first position.
    answer_box(IDC_TMB_OC_OK, &box);
    tap(item(window, IDC_TABLE_LIST_DELETE));
    EXPECT_EQ(box.text, u"座標 [    4:D]を削除します。よろしいですか？");
    EXPECT_FALSE(HasPoint(4));
    EXPECT_TRUE(HasPoint(1));
}

TEST_F(TableListTest, SelectingARowFillsTheInformationAndSelectsThePointOnTheMap) {
    PutPoint(7, u"P7", 123.4567, -89.0, false);
    PutPoint(8, u"P8", 5.0, 6.0);
    HWND window = Open(ID_TABLE_LIST_POINTS, u"座標データ一覧");
    HWND list = item(window, IDC_TABLE_LIST);
    tap_row(list, 0);
    // The texts are read before the view button is tapped: selecting the row is enough to fill the
    // information, whichever window is in front.
    HWND info = testkit::find_control(nullptr, IDC_TABLE_POINT_NUMBER);
    ASSERT_NE(info, nullptr);
    HWND infoWindow = GetParent(info);
    EXPECT_EQ(text_of(item(infoWindow, IDC_TABLE_POINT_NUMBER)), u"    7");
    EXPECT_EQ(text_of(item(infoWindow, IDC_TABLE_POINT_X)), u"123.4567");
    EXPECT_EQ(text_of(item(infoWindow, IDC_TABLE_POINT_Z)), u"") << "no Z";
    // The list and the information take turns on the screen. The view button hides the list and
    // shows the information, and closing the information brings the list back.
    tap(item(window, IDC_TABLE_LIST_VIEW));
    EXPECT_TRUE(IsWindowVisible(infoWindow));
    EXPECT_FALSE(IsWindowVisible(window));
    save_screenshot("tableobs_list_point_information");
    SendMessage(infoWindow, WM_COMMAND, IDCANCEL, 0);
    testkit::pump();
    EXPECT_FALSE(IsWindowVisible(infoWindow));
    EXPECT_TRUE(IsWindowVisible(window));
}

// A pick on the map selects the point's row (scrolled into view) and fills the information; a
// pick that hits nothing selects nothing. A double tap on a row centres the map on its point.
TEST_F(TableListTest, MapPicksFindTheRowAndDoubleTapsFindThePoint) {
    // Forty points in a line, 20 apart, make the list longer than its window, so the row for point
    // 33 has to be scrolled to. Its X is 1000 + 33 * 20 = 1660, and with rows counted from zero it
    // is row 32.
    for (int n = 1; n <= 40; ++n)
        PutPoint(n, u"P", 1000.0 + 20.0 * n, 2000.0);
    HWND window = Open(ID_TABLE_LIST_POINTS, u"座標データ一覧");
    HWND list = item(window, IDC_TABLE_LIST);
    HWND infoWindow = GetParent(testkit::find_control(nullptr, IDC_TABLE_POINT_NUMBER));
    tap(item(window, IDC_TABLE_LIST_VIEW));
    ASSERT_FALSE(IsWindowVisible(window));

    const MapPntRec p = Point(33);
    TapMap(p.x, p.y);
    EXPECT_EQ(formkit::ListSelectedRow(list), 32);
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    EXPECT_EQ(text_of(item(infoWindow, IDC_TABLE_POINT_NUMBER)), u"   33");
    RECT rowRect{}, listRect{};
    // The message reads this field as input, to know which rectangle is wanted, and then
    // overwrites the structure with the answer. It must be set before each call.
    rowRect.left = LVIR_BOUNDS;
    SendMessage(list, LVM_GETITEMRECT, 32, reinterpret_cast<LPARAM>(&rowRect));
    GetClientRect(list, &listRect);
    EXPECT_GE(rowRect.top, 0);
    EXPECT_LE(rowRect.bottom, listRect.bottom) << "scrolled into view";
    save_screenshot("tableobs_list_map_pick");

    TapMap(p.x + 10.0, p.y + 3000.0); // far from every point
    EXPECT_EQ(formkit::ListSelectedRow(list), 32) << "a pick of nothing leaves the rows";

    SendMessage(infoWindow, WM_COMMAND, IDCANCEL, 0);
    testkit::pump();
    ASSERT_TRUE(IsWindowVisible(window));
    Select(list, {0}); // scrolled out of view by the pick
    // The double tap is sent as the notification the list control would give its parent, with row
    // 0 as the item. The row is selected first, as a real tap would have done.
    NMITEMACTIVATE twice{};
    twice.hdr = {list, IDC_TABLE_LIST, static_cast<UINT>(NM_DBLCLK)};
    twice.iItem = 0;
    SendMessage(window, WM_NOTIFY, IDC_TABLE_LIST, reinterpret_cast<LPARAM>(&twice));
    testkit::pump();
    EXPECT_TRUE(IsWindowVisible(infoWindow));
    EXPECT_FALSE(IsWindowVisible(window));
    geopane::WindowState& map = geopane::window_state();
    // The position of point 1 on the screen is noted, then the map is panned to that point. If the
    // double tap had already centred it, the pan moves nothing and both positions agree; otherwise
    // they would differ.
    int32_t px = 0, py = 0;
    map.view->world_to_screen(1020.0, 2000.0, px, py);
    MapWin_Pan(1020.0, 2000.0); // where centring on point 1 puts it
    testkit::pump();
    int32_t cx = 0, cy = 0;
    map.view->world_to_screen(1020.0, 2000.0, cx, cy);
    EXPECT_EQ(px, cx) << "the map centred on point 1";
    EXPECT_EQ(py, cy);
}

// The field book: a station with sightings after it stays; a sighting goes after one question
// and the rows keep their "No" but still address their records; a change takes the fields and a
// zero slope distance clears the distance flag.
TEST_F(TableListTest, FieldBookDeleteRulesAndChange) {
    // Covers the cases of the delete rule: station 101 has sightings after it, station 102 is
    // followed directly by another station, and station 103 is the last record.
    const HvdRec book[] = {Station(101, 100), Sight(101, 1, 10.0), Sight(101, 2, 20.0, 12), Station(102, 101),
                           Station(103, 102)};
    for (size_t i = 0; i < std::size(book); ++i)
        ASSERT_EQ(MapdbHvd_Put(-1, book[i]), 0); // appended
    HWND window = Open(ID_TABLE_LIST_BOOK, u"野帳データ一覧");
    ASSERT_NE(window, nullptr);
    HWND list = item(window, IDC_TABLE_LIST);
    EXPECT_EQ(text_of(item(window, IDC_TABLE_LIST_COUNT)), u"5");
    EXPECT_EQ(cell(list, 2, 8), u"  12");
    EXPECT_EQ(cell(list, 0, 5), u"");
    save_screenshot("tableobs_list_book_list");

    Box box;
    tap_row(list, 0);
    // A station that has sightings is refused with an error box that has only an OK button; no
    // question comes before it, and all five rows stay.
    answer_box(IDC_TMB_OK, &box);
    tap(item(window, IDC_TABLE_LIST_DELETE));
    EXPECT_EQ(box.text, u"視準点が存在するため後視点は削除できません。");
    EXPECT_EQ(box.caption, u"エラー");
    EXPECT_EQ(row_count(list), 5);

    tap_row(list, 1);
    answer_box(IDC_TMB_OC_OK, &box);
    tap(item(window, IDC_TABLE_LIST_DELETE));
    EXPECT_EQ(box.text, u"器械点[  101]視準点[    1]の野帳を削除します。よろしいですか？");
    EXPECT_EQ(Column(list, 0), (std::vector<std::u16string>{u"    1", u"    3", u"    4", u"    5"}));
    EXPECT_EQ(text_of(item(window, IDC_TABLE_LIST_COUNT)), u"4");

    // Row 1 ("No" 3) is record 1 now: its change reaches point 2's sighting.
    tap_row(list, 1);
    next_screen([](HWND d) {
        EXPECT_EQ(text_of(d), u"野帳変更");
        EXPECT_EQ(text_of(item(d, IDC_TABLE_BOOK_POINT)), u"2");
        EXPECT_FALSE(IsWindowEnabled(item(d, IDC_TABLE_BOOK_STATION)));
        // The zero goes into the flag and not just the value: the record loses its distance flag
        // and the cell becomes empty instead of showing 0.000. The emptied attribute is stored as
        // 0 in the same way.
        enter_text(item(d, IDC_TABLE_BOOK_DISTANCE), u"0");
        enter_text(item(d, IDC_TABLE_BOOK_ATTRIBUTE), u"");
        enter_text(item(d, IDC_TABLE_BOOK_TARGET), u"2.1");
        save_screenshot("tableobs_list_book_change");
        tap_caption_ok(d);
    });
    tap(item(window, IDC_TABLE_LIST_CHANGE));
    HvdRec rec{};
    MapTimeRec time{};
    // Record 1 was the sighting of point 1 before the delete and is now the sighting of point 2.
    // Kind and station are checked as well, because the change must carry over what the screen
    // does not let the surveyor edit.
    ASSERT_EQ(MapdbHvd_Get(1, &rec, &time), 0);
    EXPECT_EQ(rec.targetPoint, 2);
    EXPECT_EQ(rec.hasDistance, 0);
    EXPECT_EQ(rec.attribute, 0);
    EXPECT_DOUBLE_EQ(rec.targetHeight, 2.1);
    EXPECT_EQ(rec.kind, 1);
    EXPECT_EQ(rec.instrumentPoint, 101);
    EXPECT_EQ(cell(list, 1, 5), u"");
    EXPECT_EQ(cell(list, 1, 7), u"2.100");

    // Station 102 is followed by a station, 103 is the last: both may go.
    for (int row : {3, 2}) {
        // The lower row goes first so that the other keeps its position. At this point rows 2 and
        // 3 are stations 102 and 103; what remains is station 101 with its sighting of point 2.
        tap_row(list, row);
        answer_box(IDC_TMB_OC_OK, &box);
        tap(item(window, IDC_TABLE_LIST_DELETE));
    }
    int32_t count = 0;
    ASSERT_EQ(MapdbHvd_GetCnt(&count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(row_count(list), 2);
}

// Each list holds the instrument commands while it is shown, and the instrument reports while it
// is filled or sorted, and gives every hold back.
TEST_F(TableListTest, ListsHoldTheInstrumentWhileShownFilledOrSorted) {
    // Every list gets at least one record, so that each one has something to fill: two points, a
    // station, a figure over both points and one GNSS observation, which also accounts for the 1
    // in the GNSS title.
    PutPoint(1, u"B", 0.0, 0.0);
    PutPoint(2, u"A", 10.0, 0.0);
    ASSERT_EQ(MapdbHvd_Put(-1, Station(1, 2)), 0);
    int32_t a = 0, b = 0;
    ASSERT_EQ(MapdbPnt_GetId(1, &a), 0);
    ASSERT_EQ(MapdbPnt_GetId(2, &b), 0);
    GenHeadRec head{};
    head.kind = 1;
    const int32_t members[] = {a, b};
    int32_t figure = -1;
    ASSERT_EQ(MapdbGen_PutAll(&figure, 2, members, head), 0);
    records::GnssObservation o{};
    o.solution = 1;
    o.pointNo = 3;
    o.latitude = 35.5;
    o.longitude = 139.5;
    ASSERT_EQ(HeiDbPutGps(0, o), 0);

    formkit_test::FakeInstrument instrument;
    struct Case {
        int menu;
        const char16_t* title;
        bool sorts;
    };
    const Case cases[] = {
        {ID_TABLE_LIST_BOOK, u"野帳データ一覧", false},
        {ID_TABLE_LIST_POINTS, u"座標データ一覧", true},
        {ID_TABLE_LIST_FIGURES, u"現況データ一覧", true},
        {ID_TABLE_LIST_GNSS, u"GPSデータ一覧(登録点数:1)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.menu);
        // The fake counts over its whole life, so each list is measured against the count taken
        // just before it opens.
        const int reports = instrument.call_count("TSLINKProcessEnable");
        HWND window = Open(c.menu, c.title);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_EQ(instrument.command_holds(), 1) << "commands held while shown";
        // One call to hold and one to release make two for the fill, and the sort adds another
        // pair, which gives four. That no hold is left shows the pairs are complete.
        EXPECT_EQ(instrument.call_count("TSLINKProcessEnable") - reports, 2) << "reports held for the fill";
        EXPECT_EQ(instrument.process_holds(), 0);
        if (c.sorts) {
            tap_header(item(window, IDC_TABLE_LIST), 1);
            EXPECT_EQ(instrument.call_count("TSLINKProcessEnable") - reports, 4) << "and for the sort";
            EXPECT_EQ(instrument.process_holds(), 0);
        }
        SendMessage(window, WM_COMMAND, IDCANCEL, 0); // Esc or the close box
        testkit::pump();
        EXPECT_FALSE(IsWindowVisible(window));
        EXPECT_EQ(instrument.command_holds(), 0) << "given back on close";
    }
    // A peak of one over all four lists means that no hold was taken on top of another, and no
    // unbalanced release means that none was given back twice.
    EXPECT_EQ(instrument.command_holds_peak(), 1);
    EXPECT_EQ(instrument.process_holds_peak(), 1);
    EXPECT_EQ(instrument.unbalanced_releases(), 0);
}

// A menu command that hides the open list (here the data usage screen) gives the status bar's
// commands back as closing it does: held on, they would stay dead for the rest of the run.
TEST_F(TableListTest, AListHiddenByAMenuCommandGivesTheInstrumentBack) {
    PutPoint(1, u"A", 0.0, 0.0);
    formkit_test::FakeInstrument instrument;
    HWND window = Open(ID_TABLE_LIST_POINTS, u"座標データ一覧");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(instrument.command_holds(), 1);
    // The callback does nothing: the data usage screen only has to be expected, since what counts
    // is that its command hides the list.
    next_screen([](HWND) {});
    Command(ID_TABLE_DATA_USAGE);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(instrument.command_holds(), 0);

    // Opened a second time, the list must hold exactly once. A hold left over from the hidden list
    // would make this 2, and an extra release on closing would be counted as unbalanced below.
    window = Open(ID_TABLE_LIST_POINTS, u"座標データ一覧");
    EXPECT_EQ(instrument.command_holds(), 1);
    SendMessage(window, WM_COMMAND, IDCANCEL, 0);
    testkit::pump();
    EXPECT_EQ(instrument.command_holds(), 0);
    EXPECT_EQ(instrument.unbalanced_releases(), 0);
}

// The lists are shown maximised and use the whole screen above the instrument status bar: the
// list stretched, the buttons at the right edge.
TEST_F(TableListTest, ListsFillTheScreen) {
    PutPoint(1, u"A", 0.0, 0.0);
    using formkit::screen_test::screen_share;
    const std::pair<int, const char16_t*> lists[] = {
        {ID_TABLE_LIST_BOOK, u"野帳データ一覧"},
        {ID_TABLE_LIST_POINTS, u"座標データ一覧"},
        {ID_TABLE_LIST_FIGURES, u"現況データ一覧"},
        {ID_TABLE_LIST_GNSS, u"GPSデータ一覧(登録点数:0)"},
    };
    for (const auto& [menu, title] : lists) {
        SCOPED_TRACE(menu);
        HWND window = Open(menu, title);
        ASSERT_NE(window, nullptr);
        RECT r{};
        GetWindowRect(window, &r);
        EXPECT_EQ(r.right - r.left, 480);
        EXPECT_EQ(r.bottom - r.top, 640);
        HWND list = item(window, IDC_TABLE_LIST);
        // Shares are fractions of the 480 by 640 screen. The right edge must lie beyond about 465
        // pixels, and the list must end between 512 (0.8 * 640) and 560, where the status bar
        // begins.
        EXPECT_GT(screen_share(list).right, 0.97);
        EXPECT_GT(screen_share(list).bottom, 0.8);
        EXPECT_LE(screen_share(list).bottom, 560.0 / 640) << "above the status bar";
        HWND remove = item(window, IDC_TABLE_LIST_DELETE);
        EXPECT_GT(screen_share(remove).right, 0.97);
        RECT button{}, top{};
        GetWindowRect(remove, &button);
        GetWindowRect(list, &top);
        EXPECT_LE(button.bottom, top.top) << "the buttons above the list";
        if (menu == ID_TABLE_LIST_POINTS)
            save_screenshot("tableobs_list_point_list_screen");
        if (menu == ID_TABLE_LIST_GNSS)
            save_screenshot("tableobs_list_gnss_screen");
        SendMessage(window, WM_COMMAND, IDCANCEL, 0);
        testkit::pump();
    }
}

// A pick on the map brings the field book back: the map selection cleared, the pick sound, the
// focus on the list; the rows and their selection stay as they were.
TEST_F(TableListTest, FieldBookAnswersAMapPickWithSoundAndFocus) {
    // The id is needed to put a selection on the map, so that finding it empty later shows that
    // the pick cleared it.
    const int32_t id = PutPoint(1, u"P", 0.0, 0.0);
    for (const HvdRec& r : {Station(101, 100), Sight(101, 1, 10.0), Sight(101, 2, 20.0)})
        ASSERT_EQ(MapdbHvd_Put(-1, r), 0);
    HWND window = Open(ID_TABLE_LIST_BOOK, u"野帳データ一覧");
    ASSERT_NE(window, nullptr);
    HWND list = item(window, IDC_TABLE_LIST);
    tap_row(list, 2);
    geopane::WindowState& map = geopane::window_state();
    ASSERT_NE(map.wnd->event_window(), nullptr);
    // Opening the list makes it the window the map reports picks to. Without this registration the
    // command posted below would not be what a real pick causes.
    EXPECT_EQ(map.wnd->event_window()->m_hWnd, window) << "registered for picks";
    MapWin_SetSelId(1, &id);
    // The focus is put on a button and the sounds of the earlier taps are dropped first. Only then
    // do the focus on the list and the beep found afterwards belong to the pick.
    SetFocus(item(window, IDC_TABLE_LIST_CHANGE));
    sound_log_clear();

    PostMessage(window, WM_COMMAND, kCadPick, 0); // what the map sends after a pick
    testkit::pump();
    // Only numbered beeps are compared, so other sounds do not disturb the check. Exactly one is
    // expected, number 1 with flag 0.
    std::vector<std::pair<int, int>> beeps;
    for (const SoundEvent& e : sound_log())
        if (e.kind == SoundEvent::Kind::NumberedBeep)
            beeps.emplace_back(e.number, e.flag);
    EXPECT_EQ(beeps, (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_TRUE(map.wnd->selection.empty());
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(formkit::ListSelectedRow(list), 2);
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    EXPECT_EQ(row_count(list), 3);
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(TableListTest, RefusedFieldBookWritesLeaveRowAndRecordAlone) {
    ASSERT_EQ(MapdbHvd_Put(-1, Station(101, 100)), 0);
    ASSERT_EQ(MapdbHvd_Put(-1, Sight(101, 1, 10.0)), 0);
    HWND window = Open(ID_TABLE_LIST_BOOK, u"野帳データ一覧");
    HWND list = item(window, IDC_TABLE_LIST);
    tap_row(list, 1);
    Box box;
    next_screen([&](HWND d) {
        enter_text(item(d, IDC_TABLE_BOOK_DISTANCE), u"11");
        answer_box(IDC_TMB_OK, &box);
        // Closed after the screen has loaded the record and the new distance is typed, so that
        // only the write is refused. The row must still read 10.000 afterwards and not 11.
        CloseStore();
        tap_caption_ok(d);
    });
    tap(item(window, IDC_TABLE_LIST_CHANGE));
    Reopen();
    EXPECT_EQ(box.caption, u"書き込みエラー");
    EXPECT_EQ(cell(list, 1, 5), u"10.000");

    box = {};
    testkit::on_next_modal([&](HWND confirm) {
        answer_box(IDC_TMB_OK, &box);
        CloseStore();
        tap(item(confirm, IDC_TMB_OC_OK));
    });
    tap(item(window, IDC_TABLE_LIST_DELETE));
    Reopen();
    EXPECT_EQ(box.caption, u"書き込みエラー");
    EXPECT_EQ(row_count(list), 2);
    HvdRec rec{};
    MapTimeRec time{};
    // Reading the second record serves both refusals: it is still there, so the delete did
    // nothing, and its distance is still 10, so the change did nothing either.
    ASSERT_EQ(MapdbHvd_Get(1, &rec, &time), 0);
    EXPECT_DOUBLE_EQ(rec.distance, 10.0);
}

TEST(ListRowTexts, GnssKinds) {
    // For the kinds 0 and 1 a second argument of 0 gives FIX, and 1 and 3 both give non-FIX. Kind
    // 2 reads as DGPS even with a 1 there, and a kind without a text reads as unknown instead of
    // staying empty.
    EXPECT_EQ(GpsKindText(0, 0), u"VRS(FIX)");
    EXPECT_EQ(GpsKindText(0, 3), u"VRS(非FIX)");
    EXPECT_EQ(GpsKindText(1, 0), u"RTK(FIX)");
    EXPECT_EQ(GpsKindText(1, 1), u"RTK(非FIX)");
    EXPECT_EQ(GpsKindText(2, 1), u"DGPS");
    EXPECT_EQ(GpsKindText(7, 0), u"不明");
}

// GNSS observations stored by the reduction and directly: converted with the datum and geoid
// settings the indicators show, angles without sign, the count in the title; a delete asks, keeps
// the map point and leaves the other rows' "No".
TEST_F(TableListTest, GnssListShowsConvertedObservationsAndDeletes) {
    // Both settings are written before the list is opened, because the indicators and the
    // converted values are compared as the window shows them on opening.
    SetIntJkn(u"SokuchiKei", 0);
    SetIntJkn(u"GeoHosei", 0);
    records::GnssObservation o{};
    o.solution = 1;
    o.pointNo = 501;
    o.latitude = 35.5;
    o.longitude = 139.123456;
    o.height = 50.0;
    o.antennaHeight = 1.8;
    o.attribute = 0;
    ASSERT_EQ(HeiDbPutGps(0, o), 0);
    // Written straight to the store, to get values the other route is not used for here: a kind
    // without a text, a point number that is not on the map, and a negative latitude whose sign
    // must not be shown.
    GpsRec odd{};
    odd.method = 7;
    odd.point = 777; // no map point
    odd.position[0] = -35.5;
    odd.position[1] = 139.5;
    odd.position[2] = 10.0;
    odd.antennaHeight = 2.0;
    odd.attribute = 12;
    ASSERT_EQ(MapdbGps_Put(-1, odd), 0);
    // The same observation is stored again for another point with only the kind changed. The order
    // of the three writes fixes the rows: 501, 777, 502.
    o.pointNo = 502;
    o.floatFlag = 1;
    o.solution = 0;
    ASSERT_EQ(HeiDbPutGps(0, o), 0);
    // The name the surveyor gave the point afterwards.
    int32_t id = 0;
    // Storing the observation also created map point 501. Its id is looked up so that the next
    // write renames that point instead of adding one.
    ASSERT_EQ(MapdbPnt_GetId(501, &id), 0);
    MapPntRec named = Point(501);
    // Three characters, the terminating zero among them.
    std::copy_n(u"G1", 3, named.name);
    ASSERT_EQ(MapdbPnt_Put(&id, named), 0);

    HWND window = Open(ID_TABLE_LIST_GNSS, u"GPSデータ一覧(登録点数:3)");
    ASSERT_NE(window, nullptr);
    HWND list = item(window, IDC_TABLE_LIST);
    EXPECT_EQ(text_of(item(window, IDC_TABLE_GPS_DATUM)), u"世界測地系:9系");
    EXPECT_EQ(text_of(item(window, IDC_TABLE_GPS_GEOID)), u"ジオイド補正なし");
    EXPECT_EQ(Face(item(window, IDC_TABLE_GPS_DATUM)),
              formkit::ColorIndicator::StateColor(formkit::ColorIndicator::kBlue));
    EXPECT_EQ(Face(item(window, IDC_TABLE_GPS_GEOID)),
              formkit::ColorIndicator::StateColor(formkit::ColorIndicator::kRed));
    EXPECT_EQ(row_count(list), 3);
    EXPECT_EQ(cell(list, 0, 0), u"1");
    EXPECT_EQ(cell(list, 0, 1), u"  501");
    EXPECT_EQ(cell(list, 0, 2), u"G1");
    EXPECT_EQ(cell(list, 0, 3), u" 35-30-00.00000");
    // 139.123456 degrees split up: 0.123456 * 60 = 7.40736 minutes, and 0.40736 * 60 = 24.4416
    // seconds, shown with five decimals. Degrees are padded to three characters, so a latitude
    // starts with a blank.
    EXPECT_EQ(cell(list, 0, 4), u"139-07-24.44160");
    EXPECT_EQ(cell(list, 0, 5), u"50.000");
    EXPECT_EQ(cell(list, 0, 6), u"1.800");
    EXPECT_EQ(cell(list, 0, 7), u"");
    EXPECT_EQ(cell(list, 0, 8), u"RTK(FIX)");
    EXPECT_EQ(cell(list, 1, 2), u"") << "no map point 777";
    EXPECT_EQ(cell(list, 1, 3), u" 35-30-00.00000") << "no sign";
    EXPECT_EQ(cell(list, 1, 7), u"12");
    EXPECT_EQ(cell(list, 1, 8), u"不明");
    EXPECT_EQ(cell(list, 2, 8), u"VRS(非FIX)");
    save_screenshot("tableobs_list_gnss");

    tap_row(list, 0);
    Box box;
    answer_box(IDC_TMB_OC_OK, &box);
    tap(item(window, IDC_TABLE_LIST_DELETE));
    EXPECT_EQ(box.text, u"GPS [  501:G1]を削除します。よろしいですか？");
    // The count in the title follows the delete at once, while the remaining rows keep the numbers
    // 2 and 3. They are numbered afresh only when the list is opened again, which the check for 1
    // and 2 further down shows.
    EXPECT_EQ(text_of(window), u"GPSデータ一覧(登録点数:2)");
    EXPECT_EQ(Column(list, 0), (std::vector<std::u16string>{u"2", u"3"}));
    EXPECT_TRUE(HasPoint(501)) << "the map point stays";
    int32_t count = 0;
    ASSERT_EQ(MapdbGps_GetCnt(&count), 0);
    EXPECT_EQ(count, 2);

    // Other settings, opened again: other texts, colours and converted values.
    SendMessage(window, WM_COMMAND, IDCANCEL, 0);
    testkit::pump();
    EXPECT_FALSE(IsWindowVisible(window));
    // The settings are changed while the list is closed; opening it again must show the new texts
    // and colours and convert the rows anew.
    SetIntJkn(u"SokuchiKei", 1);
    SetIntJkn(u"GeoHosei", 1);
    window = Open(ID_TABLE_LIST_GNSS, u"GPSデータ一覧(登録点数:2)");
    EXPECT_EQ(text_of(item(window, IDC_TABLE_GPS_DATUM)), u"日本測地系:9系");
    EXPECT_EQ(text_of(item(window, IDC_TABLE_GPS_GEOID)), u"ジオイド補正あり");
    EXPECT_EQ(Face(item(window, IDC_TABLE_GPS_DATUM)),
              formkit::ColorIndicator::StateColor(formkit::ColorIndicator::kRed));
    EXPECT_EQ(Face(item(window, IDC_TABLE_GPS_GEOID)),
              formkit::ColorIndicator::StateColor(formkit::ColorIndicator::kGreen));
    EXPECT_EQ(Column(list, 0), (std::vector<std::u16string>{u"1", u"2"}));
    // Row 1 is now the observation of point 502, stored with the same latitude of 35.5 that read
    // as 35-30-00.00000 under the first datum.
    EXPECT_NE(cell(list, 1, 3), u" 35-30-00.00000") << "the Tokyo datum moves the latitude";
    save_screenshot("tableobs_list_gnss_tokyo");

    // A refused delete: the write-error box, the row and the record stay.
    tap_row(list, 0);
    box = {};
    // The store is closed while the question is up, so the delete itself is refused after it was
    // confirmed.
    testkit::on_next_modal([&](HWND confirm) {
        answer_box(IDC_TMB_OK, &box);
        CloseStore();
        tap(item(confirm, IDC_TMB_OC_OK));
    });
    tap(item(window, IDC_TABLE_LIST_DELETE));
    Reopen();
    EXPECT_EQ(box.caption, u"書き込みエラー");
    EXPECT_EQ(row_count(list), 2);
    ASSERT_EQ(MapdbGps_GetCnt(&count), 0);
    EXPECT_EQ(count, 2);
}

// Adds an attribute table and direct access to figures. The tests that need the table load it
// themselves and expect 4, one for each line of the file.
class FigureListTest : public TableListTest {
protected:
    // Runs before the program starts, so the file is already in place when a test loads it. The
    // layer in the file is one lower than the layer in a record: kerb has 4 here and a figure
    // changed to it ends up on layer 5.
    void BeforeStart() override {
        // Road (line, layer 2, colour 7), kerb (line), pole (mark 17), label (text); Shift-JIS names.
        write_host(
            root() / "Disk" / "olzadata" / "ZOKUSEI.TXT",
            "10,13,0,\x93\xB9\x98\x48,1,7\r\n11,13,0,kerb,4,3\r\n2,15,17,pole,0,5\r\n30,18,0,label,2,1\r\n");
    }
    // A line figure of attribute 10 over the points, written at the time.
    static int32_t PutFigure(std::vector<int32_t> points, int attribute, MapTimeRec time) {
        // Layer 2 and colour 7 are what the road attribute gives, while line type 3 and width 2
        // are this helper's own. The change test uses that difference to see which values a new
        // attribute replaces and which it leaves.
        GenHeadRec head{};
        head.kind = 1;
        head.layer = 2;
        head.colour = 7;
        head.line.markOrType = 3;
        head.line.width = 2;
        head.attribute = attribute;
        // An id of -1 asks for a new figure, and the store writes the real one back. The members
        // are point ids, not point numbers.
        int32_t id = -1;
        EXPECT_EQ(MapdbGen_PutAllTim(&id, static_cast<int32_t>(points.size()), points.data(), head, time), 0);
        return id;
    }
    // The order is fixed: the head is read first, because it gives the count that sizes the
    // buffer, and the call for the members takes neither a figure id nor a length. If the head
    // cannot be read, the count stays 0 and the member list comes back empty.
    static GenHeadRec Figure(int32_t id, std::vector<int32_t>* members = nullptr) {
        int32_t count = 0;
        GenHeadRec head{};
        MapTimeRec time{};
        EXPECT_EQ(MapdbGen_Get(id, &count, &head, &time), 0);
        if (members != nullptr) {
            members->assign(static_cast<size_t>(count), 0);
            EXPECT_EQ(MapdbGen_GetLst(members->data()), 0);
        }
        return head;
    }
};

TEST_F(FigureListTest, RowsSortAndPicksSelectTheFigure) {
    ASSERT_EQ(JZokuseiFileLoad(), 4);
    const int32_t a = PutPoint(1, u"A", 0.0, 0.0), b = PutPoint(2, u"B", 10.0, 0.0),
                  c = PutPoint(3, u"C", 10.0, 10.0);
    // The time is given explicitly so that the date and time cells can be compared exactly: they
    // read 24/05/06 and 13:04:05.
    const int32_t road = PutFigure({a, b, c}, 10, {2024, 5, 6, 13, 4, 5});
    const int32_t d = PutPoint(4, u"D", 500.0, 500.0), e = PutPoint(5, u"E", 520.0, 520.0);
    PutFigure({d, e}, 99, {2023, 12, 31, 23, 59, 58}); // not in the file, far from the road
    HWND window = Open(ID_TABLE_LIST_FIGURES, u"現況データ一覧");
    ASSERT_NE(window, nullptr);
    HWND list = item(window, IDC_TABLE_LIST);
    EXPECT_EQ(text_of(item(window, IDC_TABLE_LIST_COUNT)), u"2");
    EXPECT_EQ(Column(list, 0), (std::vector<std::u16string>{u"   1", u"   2"}));
    EXPECT_EQ(cell(list, 0, 1), u"10");
    EXPECT_EQ(cell(list, 0, 2), u"線 [道路]");
    EXPECT_EQ(cell(list, 0, 3), u"  3");
    EXPECT_EQ(cell(list, 0, 4), u"24/05/06");
    EXPECT_EQ(cell(list, 0, 5), u"13:04:05");
    EXPECT_EQ(cell(list, 1, 2), u"属性なし");
    save_screenshot("tableobs_list_figures");

    tap_header(list, 1); // "10" before "99"
    EXPECT_EQ(Column(list, 1), (std::vector<std::u16string>{u"10", u"99"}));
    // After this tap the road is on row 1 instead of row 0. The pick below therefore has to find
    // the row by the figure, and the selected row is asked for instead of being assumed.
    tap_header(list, 1);
    EXPECT_EQ(Column(list, 1), (std::vector<std::u16string>{u"99", u"10"}));

    HWND infoWindow = GetParent(testkit::find_control(nullptr, IDC_TABLE_FIGURE_INFO_TEXT));
    tap(item(window, IDC_TABLE_LIST_VIEW));
    ASSERT_TRUE(IsWindowVisible(infoWindow));
    // Halfway between points 1 and 2, so the pick meets the line itself and none of its points.
    // The other figure starts at 500, 500, far out of reach.
    TapMap(5.0, 0.0); // on the road between points 1 and 2
    EXPECT_EQ(cell(list, formkit::ListSelectedRow(list), 1), u"10");
    EXPECT_EQ(text_of(item(infoWindow, IDC_TABLE_FIGURE_INFO_TEXT)), u"10:線 [道路]");
    save_screenshot("tableobs_list_figure_pick");
    SendMessage(infoWindow, WM_COMMAND, IDCANCEL, 0);
    testkit::pump();

    // Delete asks with the remarks; the points stay.
    Box box;
    // No row is tapped before this delete: it acts on the selection that the map pick left in the
    // list.
    answer_box(IDC_TMB_OC_OK, &box);
    tap(item(window, IDC_TABLE_LIST_DELETE));
    EXPECT_EQ(box.text, u"線 [道路]のデータを削除します。よろしいですか？");
    EXPECT_EQ(row_count(list), 1);
    EXPECT_EQ(text_of(item(window, IDC_TABLE_LIST_COUNT)), u"1");
    int32_t count = 0;
    GenHeadRec head{};
    MapTimeRec time{};
    // A figure that can no longer be read by its id shows that the road went, and not the other
    // figure, which the row count alone would not tell.
    EXPECT_NE(MapdbGen_Get(road, &count, &head, &time), 0);
    EXPECT_TRUE(HasPoint(1));
}

// The change screen: the attribute chosen from the table; same class keeps kind and values and
// takes layer and colour; the text class makes an empty text; removed members leave, unlisted
// (unreadable) members stay; removing every member does nothing.
TEST_F(FigureListTest, ChangeTakesAttributeAndRemovesMembers) {
    ASSERT_EQ(JZokuseiFileLoad(), 4);
    const int32_t a = PutPoint(1, u"A", 0.0, 0.0), b = PutPoint(2, u"B", 10.0, 0.0),
                  c = PutPoint(3, u"C", 10.0, 10.0);
    const int32_t road = PutFigure({a, b, c}, 10, {2024, 5, 6, 13, 4, 5});
    HWND window = Open(ID_TABLE_LIST_FIGURES, u"現況データ一覧");
    HWND list = item(window, IDC_TABLE_LIST);
    tap_row(list, 0);
    next_screen([](HWND d) {
        EXPECT_EQ(text_of(d), u"現況変更");
        EXPECT_EQ(text_of(item(d, IDC_TABLE_FIGURE_STAMP)), u"24/05/06 13:04:05");
        EXPECT_EQ(text_of(item(d, IDC_TABLE_LIST_COUNT)), u"3点");
        HWND attributes = item(d, IDC_TABLE_FIGURE_ATTRIBUTES);
        // The attribute table opens with the figure's present attribute, 10, already selected.
        EXPECT_EQ(cell(attributes, formkit::ListSelectedRow(attributes), 0), u"  10");
        tap_header(attributes, 0);
        EXPECT_EQ(cell(attributes, 0, 0), u"   2");
        // Sorted by number the table reads 2, 10, 11, 30, which puts kerb on row 2. It is brought
        // into view first so that the tap can land on it.
        SendMessage(attributes, LVM_ENSUREVISIBLE, 2, FALSE);
        tap_row(attributes, 2); // "  11" kerb: a line too
        EXPECT_EQ(text_of(item(d, IDC_TABLE_FIGURE_NUMBER)), u"11");
        HWND members = item(d, IDC_TABLE_LIST);
        // Row 1 of the members is point 2, the middle one, so the expected result a, c also shows
        // that the order of the others is kept.
        tap_row(members, 1);
        tap(item(d, IDC_TABLE_LIST_DELETE));
        EXPECT_EQ(text_of(item(d, IDC_TABLE_LIST_COUNT)), u"2点");
        save_screenshot("tableobs_list_figure_change");
        tap_caption_ok(d);
    });
    tap(item(window, IDC_TABLE_LIST_CHANGE));
    std::vector<int32_t> members;
    GenHeadRec head = Figure(road, &members);
    EXPECT_EQ(head.attribute, 11);
    EXPECT_EQ(head.kind, 1);
    EXPECT_EQ(head.line.markOrType, 3) << "same class: the line style stays";
    EXPECT_EQ(head.line.width, 2);
    // Layer and colour come from the kerb line of the file, while the line type 3 and width 2
    // above are still those of PutFigure. Road and kerb are both lines, so the style needs no
    // replacing.
    EXPECT_EQ(head.layer, 5);
    EXPECT_EQ(head.colour, 3);
    EXPECT_EQ(members, (std::vector<int32_t>{a, c}));
    EXPECT_EQ(cell(list, 0, 2), u"線 [kerb]");
    EXPECT_EQ(cell(list, 0, 3), u"  2");

    // To the text class by number and Enter: an empty text.
    next_screen([](HWND d) {
        HWND number = item(d, IDC_TABLE_FIGURE_NUMBER);
        // The attribute is given by number this time, and Enter must move the selection in the
        // table to the matching row before OK is tapped.
        formkit::screen_test::type_into(number, u"30");
        testkit::press(VK_RETURN);
        HWND attributes = item(d, IDC_TABLE_FIGURE_ATTRIBUTES);
        EXPECT_EQ(cell(attributes, formkit::ListSelectedRow(attributes), 0), u"  30");
        tap_caption_ok(d);
    });
    tap(item(window, IDC_TABLE_LIST_CHANGE));
    head = Figure(road);
    EXPECT_EQ(head.kind, 2);
    EXPECT_EQ(std::u16string(head.text), u"");
    EXPECT_EQ(head.attribute, 30);

    // To the mark class: mark 17 becomes 2.
    next_screen([](HWND d) {
        enter_text(item(d, IDC_TABLE_FIGURE_NUMBER), u"2");
        tap_caption_ok(d);
    });
    tap(item(window, IDC_TABLE_LIST_CHANGE));
    head = Figure(road);
    // The class decides the kind: the figure has gone from line (1) to text (2) and now to mark
    // (0), still under the same id and with its members.
    EXPECT_EQ(head.kind, 0);
    EXPECT_EQ(head.line.markOrType, 2);

    // Every member removed: OK does nothing.
    next_screen([](HWND d) {
        HWND members = item(d, IDC_TABLE_LIST);
        // Row 0 is removed until none is left, since the rows below move up after each removal.
        while (row_count(members) > 0) {
            tap_row(members, 0);
            tap(item(d, IDC_TABLE_LIST_DELETE));
        }
        tap_caption_ok(d);
        EXPECT_TRUE(IsWindowVisible(d));
    });
    tap(item(window, IDC_TABLE_LIST_CHANGE));
    Figure(road, &members);
    // Points 1 and 3, left by the first change, are still the members; emptying the list on the
    // screen has not reached the store.
    EXPECT_EQ(members.size(), 2u);
}

// The change screen is shown maximised: both lists stretched to the right edge, the members'
// list ending above the instrument status bar.
TEST_F(FigureListTest, ChangeScreenFillsTheScreen) {
    ASSERT_EQ(JZokuseiFileLoad(), 4);
    const int32_t a = PutPoint(1, u"A", 0.0, 0.0), b = PutPoint(2, u"B", 10.0, 0.0);
    PutFigure({a, b}, 10, {2024, 5, 6, 13, 4, 5});
    HWND window = Open(ID_TABLE_LIST_FIGURES, u"現況データ一覧");
    tap_row(item(window, IDC_TABLE_LIST), 0);
    using formkit::screen_test::screen_share;
    next_screen([](HWND d) {
        RECT r{};
        GetWindowRect(d, &r);
        EXPECT_EQ(r.right - r.left, 480);
        EXPECT_EQ(r.bottom - r.top, 640);
        HWND attributes = item(d, IDC_TABLE_FIGURE_ATTRIBUTES), members = item(d, IDC_TABLE_LIST);
        EXPECT_GT(screen_share(attributes).right, 0.97);
        EXPECT_GT(screen_share(members).right, 0.97);
        EXPECT_GT(screen_share(item(d, IDC_TABLE_LIST_DELETE)).right, 0.97);
        EXPECT_GT(screen_share(members).bottom, 0.8);
        // The same limit as for the lists: 560 of the 640 pixels belong to the screen and the rest
        // to the status bar.
        EXPECT_LE(screen_share(members).bottom, 560.0 / 640);
        RECT table{}, stamp{}, rows{};
        GetWindowRect(attributes, &table);
        GetWindowRect(item(d, IDC_TABLE_FIGURE_STAMP), &stamp);
        GetWindowRect(members, &rows);
        // From top to bottom without overlap: the attribute table, the update time, the members.
        EXPECT_LE(table.bottom, stamp.top);
        EXPECT_LE(stamp.bottom, rows.top);
        // The update time reads whole on one line beside its label.
        testkit::expect_reads_whole(d);
        save_screenshot("tableobs_list_figure_change_screen");
        // The screen is left by cancelling, so the figure is not written; only the layout matters
        // here.
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    tap(item(window, IDC_TABLE_LIST_CHANGE));
}

// The instrument keyboard is held while the change screen is up, and only then.
TEST_F(FigureListTest, ChangeHoldsTheInstrumentKeyboard) {
    ASSERT_EQ(JZokuseiFileLoad(), 4);
    const int32_t a = PutPoint(1, u"A", 0.0, 0.0), b = PutPoint(2, u"B", 10.0, 0.0);
    PutFigure({a, b}, 10, {2024, 5, 6, 13, 4, 5});
    HWND window = Open(ID_TABLE_LIST_FIGURES, u"現況データ一覧");
    HWND list = item(window, IDC_TABLE_LIST);
    formkit_test::FakeInstrument instrument;
    tap_row(list, 0);
    for (bool ok : {false, true}) {
        // Starts at -1, so that a change screen which never opened fails the check instead of
        // passing for one without a hold.
        int heldInside = -1;
        next_screen([&](HWND d) {
            // Read while the screen is up, once for leaving it by cancel and once by OK, as both
            // ways have to release the keyboard. The peak of 1 checked at the end covers both
            // rounds.
            heldInside = instrument.keybd_holds();
            if (ok)
                tap_caption_ok(d);
            else
                SendMessage(d, WM_COMMAND, IDCANCEL, 0);
        });
        tap(item(window, IDC_TABLE_LIST_CHANGE));
        EXPECT_EQ(heldInside, 1) << ok;
        EXPECT_EQ(instrument.keybd_holds(), 0) << ok;
    }
    EXPECT_EQ(instrument.keybd_holds_peak(), 1);
    EXPECT_EQ(instrument.unbalanced_releases(), 0);
}

// More than 100 members, one of them unreadable: all listed but that one; removing one row keeps
// every other member, the unreadable one too.
TEST_F(FigureListTest, LargeFiguresKeepTheirUnlistedMembers) {
    ASSERT_EQ(JZokuseiFileLoad(), 4);
    std::vector<int32_t> points;
    for (int n = 1; n <= 150; ++n)
        points.push_back(PutPoint(n, u"P", n, 0.0));
    // An id that belongs to no point makes 151 members. The figure list counts them all, while the
    // change screen can show only the 150 whose points it can read.
    points.push_back(999999); // no such point
    const int32_t id = PutFigure(points, 10, {2024, 1, 2, 3, 4, 5});
    HWND window = Open(ID_TABLE_LIST_FIGURES, u"現況データ一覧");
    HWND list = item(window, IDC_TABLE_LIST);
    EXPECT_EQ(cell(list, 0, 3), u"151");
    tap_row(list, 0);
    next_screen([](HWND d) {
        HWND members = item(d, IDC_TABLE_LIST);
        EXPECT_EQ(row_count(members), 150);
        // Removes point 1. The screen then counts the 149 rows it shows, while the stored figure
        // must keep 150 members, because the one that could not be listed was not removed by the
        // surveyor.
        tap_row(members, 0);
        tap(item(d, IDC_TABLE_LIST_DELETE));
        EXPECT_EQ(text_of(item(d, IDC_TABLE_LIST_COUNT)), u"149点");
        testkit::expect_reads_whole(d); // a three-digit count beside the update time
        tap_caption_ok(d);
    });
    tap(item(window, IDC_TABLE_LIST_CHANGE));
    std::vector<int32_t> members;
    Figure(id, &members);
    // Everything but the first member, in the old order and with the unreadable id still at the
    // end. Rebuilding the members from the visible rows alone would lose that id.
    std::vector<int32_t> expected(points.begin() + 1, points.end());
    EXPECT_EQ(members, expected);
}

} // namespace
} // namespace olza::tableobs
