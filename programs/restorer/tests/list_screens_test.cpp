// The nine safety-log list screens opened headless by the list driver over a real safety log:
// caption, columns (head, sample width, alignment), the rows filled at the first tick, the range
// set from a row's minute with its boxes, and the way there from the main screen.

#include "programs/restorer/drivers.h"
#include "programs/restorer/list_cells.h"
#include "programs/restorer/main_dialog.h"
#include "programs/restorer/recovery_kinds.h"
#include "programs/restorer/restorer_resource.h"
#include "programs/restorer/tests/list_records.h"
#include "programs/restorer/tests/screen_fixture.h"

#include "libs/formkit/local_time.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "platform/kernel/clock.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/scrollbar.h"
#include "platform/user/window.h"

#include <cstring>

namespace olza::restorer::test {
namespace {

using namespace formkit::screen_test;
using testkit::advance;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

using Cells = std::vector<std::u16string>;

class ListScreens : public RestorerScreenTest {
protected:
    void SetUp() override {
        RestorerScreenTest::SetUp();
        // The RTK case has a base in plane coordinates, which become a latitude and longitude only
        // through a zone; its expected 36-06-10.8 and 140-05-13.2 hold for zone 9.
        SetIntJkn(u"ZahyoKei", 9);
    }
    void TearDown() override {
        // Closes a log session that a fatal assertion may have left open in the middle of a test.
        VigilancyEnd();
        ScreenTest::TearDown();
    }
    // Logs each record in a minute of its own, from 2026-03-10 00:00 UTC on; the local minutes of
    // the first and the last.
    std::pair<RecoveryDateTime, RecoveryDateTime> Log(int id, const std::vector<Bytes>& records) {
        EXPECT_EQ(VigilancyStt(nullptr, id, u"", 0), 0);
        RecoveryDateTime first, last;
        for (const Bytes& r : records) {
            // The fields run year, month, day of week, day, hour, minute, so the 2 before the 10
            // is Tuesday. The running minute is split into hour and minute: 61 would give 01:01.
            // The clock is set before the write, since a record is dated by it.
            SYSTEMTIME utc{2026, 3, 2, 10, static_cast<WORD>(m_minute / 60), static_cast<WORD>(m_minute % 60),
                           0,    0};
            ++m_minute;
            EXPECT_TRUE(clock_set_wall(utc));
            uint16_t y, mo, d, h, mi, s;
            // Read back as local time, because the list dates and the selection range are local
            // while the clock was set in UTC.
            formkit::SplitLocalTime(&y, &mo, &d, &h, &mi, &s);
            last = {y, mo, d, h, mi};
            // Compares addresses, not contents, so a later record with the same bytes is not taken
            // for the first one.
            if (&r == &records.front())
                first = last;
            EXPECT_EQ(VigilancyWrite(static_cast<uint16_t>(id), r.data(), static_cast<uint32_t>(r.size())),
                      0);
        }
        // The log is closed before it is listed; Start then opens a session under the program's
        // number, which differs from the log's id.
        VigilancyEnd();
        return {first, last};
    }
    static void Start(int program, int kind, const std::pair<RecoveryDateTime, RecoveryDateTime>& range) {
        // Takes the place of the main screen: opens the program's session and fills the shared
        // selection with the kind and range that the list reads. A fatal failure here leaves this
        // function but not the calling test.
        ASSERT_EQ(VigilancyStt(nullptr, program, u"", 0), 0);
        StartSelection(program, u"データ復旧");
        Selection().kind = kind;
        Selection().start = range.first;
        Selection().end = range.second;
    }
    static Cells Row(HWND list, int row, int columns) {
        // Starts at column 1 to leave out the date, then drops blank cells from the end, so
        // expected rows need not list them. Blanks before a filled cell stay: a sighting row
        // begins with an empty station cell.
        Cells out;
        for (int c = 1; c < columns; ++c)
            out.push_back(cell(list, row, c));
        while (!out.empty() && out.back().empty())
            out.pop_back();
        return out;
    }
    // Minutes used so far in this test, carried on from one Log call to the next. Two cases log
    // under id 360, and because the minute never goes back, the range of the second leaves out the
    // records of the first.
    int m_minute = 0;
};

struct Column {
    // The expected heading, alignment and width of one column; the width is given as a number of
    // nines, not in pixels.
    const char16_t* head;
    char align; // L, R, C
    int digits;
};

// A list screen is shown maximised over the work area, which ends where the instrument's strip
// begins: the list and the buttons under it stay above the strip, where a tap reaches them.
void ExpectMaximisedAboveStrip(HWND screen, HWND strip) {
    EXPECT_NE(GetWindowLong(screen, GWL_STYLE) & WS_MAXIMIZE, 0u);
    RECT bar{};
    GetWindowRect(strip, &bar);
    for (int id : {IDC_REC_LIST, IDC_REC_SET_START, IDC_REC_SET_END}) {
        HWND control = GetDlgItem(screen, id);
        if (control == nullptr)
            continue; // the file lists have no buttons
        RECT at{};
        GetWindowRect(control, &at);
        // The bottom of a window rectangle is exclusive, so a control that ends exactly where the
        // strip begins does not overlap it.
        EXPECT_LE(at.bottom, bar.top) << id;
        // A control squeezed to no height would pass the check above, so its height is checked as
        // well.
        EXPECT_GT(at.bottom - at.top, 0) << id;
    }
}

void ExpectColumns(HWND list, const std::vector<Column>& columns) {
    for (size_t i = 0; i < columns.size(); ++i) {
        WCHAR head[64] = {};
        LVCOLUMN c{};
        c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        c.pszText = head;
        c.cchTextMax = 64;
        ASSERT_TRUE(SendMessage(list, LVM_GETCOLUMN, i, reinterpret_cast<LPARAM>(&c))) << i;
        EXPECT_EQ(std::u16string(head), columns[i].head) << i;
        const int align = columns[i].align == 'L'   ? LVCFMT_LEFT
                          : columns[i].align == 'R' ? LVCFMT_RIGHT
                                                    : LVCFMT_CENTER;
        EXPECT_EQ(c.fmt & LVCFMT_JUSTIFYMASK, align) << i;
        // The list measures the sample itself, in its own font, so the expected width follows the
        // font: 17 digits mean as wide as seventeen nines.
        const std::u16string sample(static_cast<size_t>(columns[i].digits), u'9');
        EXPECT_EQ(c.cx, SendMessage(list, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(sample.c_str())))
            << i;
    }
    // Asking for the column one past the last must fail; otherwise the list has more columns than
    // expected, which the loop would not notice.
    LVCOLUMN past{};
    past.mask = LVCF_FMT;
    EXPECT_FALSE(SendMessage(list, LVM_GETCOLUMN, columns.size(), reinterpret_cast<LPARAM>(&past)));
}

const Column kDate{u"日時", 'L', 17};
const Column kStation{u"器械No", 'R', 8}, kSighted{u"観測No", 'R', 8};
const Column kHa{u"水平角", 'R', 11}, kVa{u"鉛直角", 'R', 11}, kSd{u"斜距離", 'R', 11};
// Shared by kinds 0, 8 and 9. It copies the columns above, so they have to be defined before it in
// this file.
const std::vector<Column> kPlaneColumns{kDate, kStation, {u"方法", 'C', 10}, kSighted, kHa, kVa, kSd};
// The angles here show tenths of a second, two characters more than in the other lists, hence 13
// places in place of 11.
const std::vector<Column> kFixColumns{
    kDate, {u"種別", 'C', 10}, kStation, kSighted, {u"水平角", 'R', 13}, {u"鉛直角", 'R', 13}, kSd};
const std::vector<Column> kKinColumns{kDate,
                                      {u"区分", 'L', 8},
                                      {u"点No", 'R', 8},
                                      {u"WGS84緯度", 'R', 18},
                                      {u"WGS84経度", 'R', 18},
                                      {u"楕円体高", 'R', 13}};

Bytes Bound(int32_t kind) {
    Bytes b = Zero(120);
    Put<int32_t>(b, 0, kind);
    Put<int32_t>(b, 4, 7);
    Put<int32_t>(b, 8, 8);
    return b;
}

// Kind 0 is the station row, which shows number 31 and dashes even though the angles and distance
// are filled in; kind 1 shows them all.
Bytes Grab(int32_t kind) {
    Bytes b = Zero(48);
    Put<int32_t>(b, 0, kind);
    Put<int32_t>(b, 4, 31);
    Put<double>(b, 16, kH);
    Put<double>(b, 24, kV);
    Put<double>(b, 32, kD);
    return b;
}

Bytes ProfHead() {
    Bytes b = Zero(136);
    PutText(b, 8, u"縦断A");
    return b;
}

Bytes CtrlClass() {
    Bytes b = Ctrl(0);
    b[37] = 3;
    return b;
}

// The number at offset 52 stays zero, so the route text ends with the arrival point.
Bytes CtrlRoute() {
    Bytes b = Ctrl(1);
    Put<int32_t>(b, 40, 1);
    Put<int32_t>(b, 44, 2);
    Put<int32_t>(b, 48, 9);
    return b;
}

Bytes CtrlStation() {
    Bytes b = Ctrl(2);
    Put<int32_t>(b, 48, 1);
    Put<double>(b, 112, 1.455);
    return b;
}

TEST_F(ListScreens, EveryListWithItsColumnsAndRows) {
    struct Case {
        // The program opens the session and the id names the log its records go to. One program
        // can list several logs, as 37 does with 31, 32 and 113, and one log can feed two lists,
        // as 360 does for kinds 10 and 11.
        int program, kind, id;
        const char16_t* caption;
        std::vector<Column> columns;
        std::vector<Bytes> records;
        // Rows expected, which can be fewer than the records. Of the seven records in log 360,
        // kind 10 shows the three of class 0 and kind 11 the four of class 2. The VRS log gives
        // two rows from four records: the observation before the base and the point record give
        // none, yet the point's mode 2 turns the last class text into ←復.
        int rows;
        int row; // the row checked, and its cells after the date
        Cells cells;
    };
    const std::vector<Case> cases{
        {37,
         0,
         31,
         u"平面観測データリスト",
         kPlaneColumns,
         {Station(96, 0, 0), Station(96, 2, 12), Sighting(96, 3, 0, 0, true), Sighting(96, 4, 0, 1, true),
          Sighting(96, 4, 1, 0, false)},
         5,
         3,
         {u"", u"多角(1L)", u" 1001", u"123-45-30", u" 89-59-59", u" 200.500"}},
        {37,
         1,
         32,
         u"境界点間観測データリスト",
         {kDate, {u"A点No", 'R', 8}, {u"B点No", 'R', 8}, {u"方法", 'C', 11}},
         {Bound(0), Bound(1), Bound(4)},
         3,
         2,
         {u"    7", u"    8", u"テープ　"}},
        {37,
         2,
         113,
         u"座標コレクタデータリスト",
         {kDate, kStation, kSighted, kHa, kVa, kSd},
         {Grab(0), Grab(1)},
         2,
         1,
         {u"", u"   31", u"123-45-30", u" 89-59-59", u" 200.500"}},
        {304,
         3,
         301,
         u"横断観測データリスト",
         {kDate,
          {u"ﾊﾟｰﾄNo", 'R', 9},
          {u"追加距離", 'R', 12},
          {u"方法", 'L', 12},
          {u"名称", 'L', 8},
          {u"高さ", 'R', 11},
          {u"距離", 'R', 11},
          kHa,
          kVa,
          {u"杭長", 'R', 9},
          {u"左右", 'L', 6}},
         {Xsec(0, 1), Xsec(1, 0), Xsec(1, 2)},
         3,
         1,
         {u"3", u"20.2500", u"ＴＳ観測", u"No.3", u"   2.125", u"  15.500", u"270-00-05", u" 89-59-59",
          u" 1.235", u"右"}},
        {304,
         4,
         302,
         u"縦断観測データリスト",
         {kDate,
          {u"区分", 'L', 17},
          {u"名称", 'L', 12},
          {u"追加距離", 'R', 13},
          {u"目標高", 'R', 11},
          kHa,
          kVa,
          kSd},
         {ProfHead(), Prof(1, 1, 1), Prof(2, 1, 1), Prof(2, 2, 0)},
         4,
         3,
         {u"復路:レベル観測", u"BP", u"100.0000", u"1.500"}},
        // The log begins with an observation: no row before the base station.
        {328,
         5,
         330,
         u"VRS観測データリスト",
         kKinColumns,
         {KinObservation(0), KinBase(1, 36.5, 140.25, 45.5, 0), KinPoint(2), KinObservation(1)},
         2,
         1,
         {u"←復", u"501", u"36-30-00.000000", u"140-15-00.000000", u"45.123457"}},
        {328,
         6,
         320,
         u"RTK観測データリスト",
         kKinColumns,
         {KinBase(2, 11457.523886, 22839.482701, 20.0, 40.0), KinPoint(0), KinObservation(0)},
         2,
         0,
         {u"開始", u"7", u"36-06-10.800000", u"140-05-13.200000", u"60.000000"}},
        {354,
         7,
         350,
         u"図根点観測データリスト",
         {kDate,
          {u"区分", 'L', 21},
          {u"情報", 'L', 15},
          {u"No", 'R', 8},
          {u"器械高", 'R', 11},
          {u"目標高", 'R', 11},
          kHa,
          kVa,
          kSd},
         {CtrlClass(), CtrlRoute(), CtrlStation(), CtrlSighting(3, 0, true), CtrlSighting(4, 2, true)},
         5,
         4,
         {u"観測点情報", u"視準(2L)", u"    2", u"-----", u"------", u"123-45-30", u"---------",
          u" 200.500"}},
        {354,
         8,
         351,
         u"突出点観測データリスト",
         kPlaneColumns,
         {Station(104, 0, 12), Sighting(104, 1, 0, 0, true), Sighting(104, 2, 1, 0, true)},
         3,
         2,
         {u"", u"視準(1L)", u" 1001", u"123-45-30", u" 89-59-59", u" 200.500"}},
        {354,
         9,
         352,
         u"筆界点観測データリスト",
         kPlaneColumns,
         {Station(104, 0, 12), Sighting(104, 2, 0, 0, false)},
         2,
         0,
         {u"   12", u"----", u"-----", u"---------", u"---------", u"---------"}},
        // One log of both classes: each list shows its own.
        {362,
         10,
         360,
         u"基準座標観測データリスト",
         kFixColumns,
         {Fix(0, 0), Fix(0, 2), Fix(1, 0), Fix(1, 2), Fix(2, 2), Fix(3, 0), Fix(3, 2)},
         3,
         2,
         {u"視準", u"", u"   41", u"123-45-30.0", u"89-59-59.0", u" 200.5000"}},
        {362,
         11,
         360,
         u"定点観測データリスト",
         kFixColumns,
         {Fix(0, 0), Fix(0, 2), Fix(1, 0), Fix(1, 2), Fix(2, 2), Fix(3, 0), Fix(3, 2)},
         4,
         1,
         {u"器械", u"   40", u"-----", u"---------", u"---------", u"---------"}},
    };
    // Stands before the first screen opens, so that each one is maximised into the area the strip
    // leaves free.
    HWND strip = testkit::show_status_strip_stand_in();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto range = Log(c.id, c.records);
        Start(c.program, c.kind, range);
        // Registered before RunList, which opens the screen; the checks run inside that call while
        // the screen is up, and the last step closes it so that RunList can return.
        next_screen([&](HWND d) {
            EXPECT_EQ(text_of(d), c.caption);
            ExpectMaximisedAboveStrip(d, strip);
            HWND list = GetDlgItem(d, IDC_REC_LIST);
            ExpectColumns(list, c.columns);
            EXPECT_EQ(row_count(list), 0); // filled at the first tick
            advance(60);
            ASSERT_EQ(row_count(list), c.rows);
            // Rows in log order, each dated with its record's minute.
            EXPECT_GE(cell(list, 0, 0), LogDateText(range.first));
            // Date texts have a fixed width with the year first, so comparing them as strings
            // compares the times.
            EXPECT_LE(cell(list, 0, 0), cell(list, c.rows - 1, 0));
            EXPECT_EQ(cell(list, c.rows - 1, 0).size(), 16u);
            EXPECT_EQ(Row(list, c.row, static_cast<int>(c.columns.size())), c.cells);
            save_screenshot("restorer_list_" + std::to_string(c.kind));
            // And the columns to the right of the screen.
            for (int page = 0; page < 2; ++page)
                SendMessage(list, WM_HSCROLL, SB_PAGERIGHT, 0);
            save_screenshot("restorer_list_" + std::to_string(c.kind) + "_right");
            SendMessage(d, WM_COMMAND, IDOK, 0);
            EXPECT_FALSE(Open(d));
        });
        RunList();
        // Ends the program's session before the next case starts one under its log's id.
        VigilancyEnd();
    }
    DestroyWindow(strip);
}

TEST_F(ListScreens, RangeEndsFromTheChosenRows) {
    // An empty list: both buttons ask for a row.
    Start(37, 0, {{2026, 1, 1, 0, 0}, {2026, 1, 1, 0, 0}});
    // Nothing has been logged yet in this test and the range is a single minute in January, so the
    // list stays empty and both buttons have no row to take.
    next_screen([](HWND d) {
        advance(60);
        for (int button : {IDC_REC_SET_START, IDC_REC_SET_END}) {
            Box box;
            // The answer is arranged before the tap, because the box comes up during the tap and
            // has to be closed for it to return.
            answer_box(IDC_TMB_OK, &box);
            tap(GetDlgItem(d, button));
            EXPECT_EQ(box.text, u"データを選択してください。");
            EXPECT_EQ(box.caption, u"選択エラー");
        }
    });
    RunList();
    VigilancyEnd();

    const auto range = Log(31, {Station(96, 2, 1), Sighting(96, 4, 0, 0, true), Station(96, 2, 2)});
    Start(37, 0, range);
    // Filled inside the callback, since a later step changes the selection again. They hold its
    // state after the first button alone.
    RecoveryDateTime start{}, end{};
    next_screen([&](HWND d) {
        HWND list = GetDlgItem(d, IDC_REC_LIST);
        advance(60);
        ASSERT_EQ(row_count(list), 3);
        Box box;
        answer_box(IDC_TMB_OK, &box);
        tap(GetDlgItem(d, IDC_REC_SET_START));
        EXPECT_EQ(box.text, u"データを選択してください。"); // none chosen yet
        // The last row's minute as the start.
        tap_row(list, 2);
        const std::u16string last = cell(list, 2, 0);
        save_screenshot("restorer_list_row_chosen");
        answer_box(IDC_TMB_OK, &box);
        tap(GetDlgItem(d, IDC_REC_SET_START));
        EXPECT_EQ(box.text, u"[" + last + u"]を開始日時に設定しました。");
        EXPECT_EQ(box.caption, u"確認");
        // By now the start is the last row's minute, and the end has had that value from the
        // beginning, so both are expected equal to the end of the range.
        start = Selection().start;
        end = Selection().end;
        // The first row's as the end: the range now runs backwards and is kept so.
        tap_row(list, 0);
        answer_box(IDC_TMB_OK, &box);
        tap(GetDlgItem(d, IDC_REC_SET_END));
        EXPECT_EQ(box.text, u"[" + cell(list, 0, 0) + u"]を終了日時に設定しました。");
        // A list read again with the reversed range could not hold these three rows, so the count
        // shows that a button changes the selection and leaves the rows alone.
        EXPECT_EQ(row_count(list), 3); // not read again
    });
    RunList();
    EXPECT_EQ(LogDateText(start), LogDateText(range.second));
    EXPECT_EQ(LogDateText(end), LogDateText(range.second)); // the end stayed with the start
    // The records were logged at 00:00, 00:01 and 00:02 UTC. The range began as 00:00 to 00:02 and
    // ends as 00:02 to 00:00, each in local time, with no swap to put it in order.
    EXPECT_EQ(LogDateText(Selection().start), LogDateText(range.second));
    EXPECT_EQ(LogDateText(Selection().end), LogDateText(range.first));
}

TEST_F(ListScreens, FromTheMainScreenWithoutAQuestion) {
    const auto range = Log(32, {Bound(0), Bound(2)});
    Start(37, 0, range);
    // Set by the innermost callback. If the list never opened, none of the checks inside would
    // run, and this flag is what makes the test fail.
    bool listed = false;
    next_screen([&](HWND main) {
        // The selection started with kind 0; index 1 in this box leads to kind 1, whose caption is
        // checked on the list.
        SendMessage(GetDlgItem(main, IDC_REC_KIND), CB_SETCURSEL, 1, 0);
        SendMessage(GetDlgItem(main, IDC_REC_PROCESS), CB_SETCURSEL, 1, 0);
        // Two screens are awaited in the order they open. The range screen is accepted as it
        // stands, keeping the range from Start, and the list follows it.
        next_screen([](HWND rangeScreen) { SendMessage(rangeScreen, WM_COMMAND, IDOK, 0); });
        next_screen([&](HWND list) {
            EXPECT_EQ(text_of(list), u"境界点間観測データリスト");
            advance(60);
            listed = row_count(GetDlgItem(list, IDC_REC_LIST)) == 2;
            SendMessage(list, WM_COMMAND, IDOK, 0);
        });
        tap(GetDlgItem(main, IDC_REC_NEXT));
        EXPECT_TRUE(IsWindow(main)); // the main screen stays
        // Closes the main screen, which lets DoModal return.
        tap(GetDlgItem(main, IDC_REC_END));
    });
    RecoveryMainDialog screen;
    screen.DoModal();
    EXPECT_TRUE(listed);
}

// The file lists: a file chosen on the main screen listed by the list driver, its rows filled at
// the first tick; a missing file gives its box and no list.
TEST_F(ListScreens, FileListsOfEveryKindOfFile) {
    struct Case {
        int program, kind;
        const char* name;
        std::string bytes;
        // A file list can differ from the log list of the same kind: kind 8 has the plane list's
        // caption here and its own in the log test. None of the file lists has a date column.
        const char16_t* caption;
        std::vector<Column> columns;
        // The last row from its first cell on, without blank cells at the end. The profile file
        // has four lines and four rows, and its closing J99 line gives a row with a single cell.
        Cells last;
        int rows;
    };
    const std::vector<Case> cases{
        {304,
         4,
         "a.59",
         "J00,1,LINE-A\r\nJ05,1,1\r\nJ07,20,P1,5.5,0.850,0.100,M2\r\nJ99,\r\n",
         u"縦断観測データリスト",
         {{u"区分", 'L', 12},
          {u"名称", 'L', 12},
          {u"追加距離", 'R', 13},
          {u"目標高", 'R', 11},
          {u"水平角", 'R', 11},
          {u"鉛直角", 'R', 11},
          {u"斜距離", 'R', 11}},
         {u"縦断終了"},
         4},
        {304,
         3,
         "a.57",
         "/HEAD,OUDAN\r\n,No.1,261214\r\nCL,12.0,-2.5,0.5\r\n/OSET2\r\nCL,1.5\r\n",
         u"横断観測データリスト",
         {{u"測点名", 'L', 12},
          {u"方法", 'L', 12},
          {u"名称", 'L', 8},
          {u"高さ", 'R', 11},
          {u"距離", 'R', 11},
          kHa,
          kVa,
          {u"杭長", 'R', 9},
          {u"左右", 'L', 6}},
         {u"No.1", u"ＴＳ直接設置", u"CL", DistanceCell(1.5)},
         2},
        {37,
         1,
         "a.34",
         "/JYOKYO\r\n  1,A\r\n2000,20,1.0,0.0\r\n20,0.00,0.0000116\r\n/TAPE\r\n2\r\n"
         "  101,K1,12.345,  102,K2,12.5\r\n 20.0,25.123\r\n",
         u"境界点間観測データリスト",
         {{u"A点No", 'R', 8}, {u"B点No", 'R', 8}, {u"方法", 'C', 11}},
         {u"  101", u"  102", u"テープ　"},
         2},
        {354,
         8,
         "a.35",
         "/KIKAI\r\n   10,A10\r\n    1,BM1\r\nx\r\nx\r\nx\r\nx\r\nx\r\n/SHIJYUN,1\r\n1,0,0\r\n    1,BM1\r\n"
         "  0.0000, 90.0000, 150.123\r\n1\r\n",
         u"平面観測データリスト",
         {{u"器械No", 'R', 8},
          {u"方法", 'C', 10},
          {u"観測No", 'R', 8},
          {u"水平角", 'R', 11},
          {u"鉛直角", 'R', 11},
          {u"斜距離", 'R', 11}},
         {u"", u"後視(1r)", u"    1", AngleCell(0), AngleCell(90), DistanceCell(150.123)},
         2},
        {328,
         6,
         "a.rtk",
         "GA,x,20240301\r\nGC1,x,x,x,x,7,BASE7\r\nGG1,1,101,P,10:15:00.000,10:16:00.000\r\n"
         "GG4,x,x,x,35-40-00.0,139-00-00.0,80.5\r\n",
         u"RTK観測データリスト",
         {{u"点No", 'R', 8},
          {u"WGS84緯度", 'R', 18},
          {u"WGS84経度", 'R', 18},
          {u"楕円体高", 'R', 13},
          {u"開始時刻", 'L', 10},
          {u"終了時刻", 'L', 10}},
         {u"101", u"35-40-00.0", u"139-00-00.0", u"80.5", u"10:15:00", u"10:16:00"},
         1},
    };
    HWND strip = testkit::show_status_strip_stand_in();
    for (const Case& c : cases) {
        write_host(root() / "My Documents" / c.name, c.bytes);
        StartSelection(c.program, u"データ復旧");
        Selection().kind = c.kind;
        // Source 1 makes the driver read the file named below; the log tests leave this field
        // alone and are given a date range instead.
        Selection().source = 1;
        // Widens the name one character at a time, which works because the names are plain ASCII.
        Selection().filePath = u"\\My Documents\\" + std::u16string(c.name, c.name + std::strlen(c.name));
        next_screen([&](HWND d) {
            EXPECT_EQ(text_of(d), c.caption);
            ExpectMaximisedAboveStrip(d, strip);
            HWND list = GetDlgItem(d, IDC_REC_LIST);
            ExpectColumns(list, c.columns);
            EXPECT_EQ(row_count(list), 0); // filled at the first tick
            advance(60);
            ASSERT_EQ(row_count(list), c.rows);
            // No date column here: the row from its first cell.
            Cells last = Row(list, c.rows - 1, static_cast<int>(c.columns.size()));
            // Row starts at column 1, so the first cell is put back in front. For the J99 line Row
            // returns nothing, and this insert gives the whole expected row.
            last.insert(last.begin(), cell(list, c.rows - 1, 0));
            EXPECT_EQ(last, c.last);
            // The RTK file yields one row; its base line and its date go into two texts on the
            // screen. 20240301 appears as 24/03/01, and the base as its number and name.
            if (c.kind == 6) {
                EXPECT_EQ(text_of(GetDlgItem(d, IDC_REC_BASE_TEXT)), u"基準点[7:BASE7]  タイプ[]");
                EXPECT_EQ(text_of(GetDlgItem(d, IDC_REC_DATE_TEXT)), u"観測日[24/03/01]");
            }
            save_screenshot("restorer_file_list_" + std::to_string(c.kind));
            SendMessage(d, WM_COMMAND, IDOK, 0);
            EXPECT_FALSE(Open(d));
        });
        RunList();
        // Listing a file must not put any records into the job database.
        EXPECT_EQ(JDbPart0cnt(), 0); // nothing written
    }
    DestroyWindow(strip);
    // Only the path changes; the kind is still 6 from the last case. No screen is awaited, as the
    // driver has to show its box and return without opening a list.
    Selection().filePath = u"\\My Documents\\missing.59";
    Box error;
    answer_box(IDC_TMB_OK, &error);
    RunList();
    EXPECT_EQ(error.text, u"ファイルオープンエラーが発生しました。 File[\\My Documents\\missing.59]");
    EXPECT_EQ(error.caption, u"エラー");
}

} // namespace
} // namespace olza::restorer::test
