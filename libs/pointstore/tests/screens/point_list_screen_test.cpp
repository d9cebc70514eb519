// The point list as a surveyor uses it: the rows and their texts, sorting by each column in
// both directions, and picking a point by OK or a double tap.

#include "libs/pointstore/tests/screens/screen_fixture.h"
#include "platform/testkit/menu_ui.h"
#include "platform/user/input.h"

namespace pointstore_screens {
namespace {

using PointListScreenTest = PointScreenTest;

// Drives the list screen that JZaZhyList opens, from inside its modal loop, and checks both what
// the screen shows and what the call gives back. Scripts read the list view through its messages
// and tap it by position; choose() runs one script and returns the number the call left behind.
// The sample fixture fills a fresh store before each of its tests, so unsorted rows follow
// kSamples. Rows to pick are looked up by point number, which stays valid whatever the sorting.
// What a script learns for later checks leaves it through captured variables.
struct Row {
    std::u16string xy, z, number, name;
    bool operator==(const Row&) const = default;
};

HWND list_of(HWND dialog) {
    return item(dialog, IDC_ZA_LIST);
}

// Keeps the cells' blanks, so comparing a Row also checks the padding; column_of is the trimmed
// counterpart.
std::vector<Row> rows_of(HWND list) {
    std::vector<Row> rows;
    for (int r = 0; r < row_count(list); ++r)
        rows.push_back({cell(list, r, 0), cell(list, r, 1), cell(list, r, 2), cell(list, r, 3)});
    return rows;
}

// One column of every row, without the blanks around it.
std::vector<std::u16string> column_of(HWND list, int column) {
    std::vector<std::u16string> texts;
    for (int r = 0; r < row_count(list); ++r) {
        std::u16string t = cell(list, r, column);
        // A text of blanks only has no first non-blank, so its whole length is erased and an empty
        // string remains; "   40" becomes "40".
        t.erase(0, t.find_first_not_of(u' ') == std::u16string::npos ? t.size() : t.find_first_not_of(u' '));
        while (!t.empty() && t.back() == u' ')
            t.pop_back();
        texts.push_back(t);
    }
    return texts;
}

// Returns every selected row rather than the first, so a comparison also catches a second
// selection.
std::vector<int> selected_rows(HWND list) {
    std::vector<int> rows;
    for (int r = 0; r < row_count(list); ++r)
        if (SendMessage(list, LVM_GETITEMSTATE, static_cast<WPARAM>(r), LVIS_SELECTED) & LVIS_SELECTED)
            rows.push_back(r);
    return rows;
}

RECT row_rect(HWND list, int row) {
    RECT r{};
    // On entry the message reads from left which part of the item to measure, so this must be set
    // before sending; the answer then overwrites it.
    r.left = LVIR_BOUNDS;
    SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    return r;
}

void tap_row(HWND list, int row) {
    RECT r = row_rect(list, row);
    tap_client(list, POINT{r.left + 20, (r.top + r.bottom) / 2});
}

// Matches the trimmed number column, so callers pass u"7" without padding. The result is -1 when
// the number is not listed; the callers hand it straight to tap_row, so the point they ask for has
// to exist.
int row_of_number(HWND list, const std::u16string& number) {
    std::vector<std::u16string> numbers = column_of(list, 2);
    auto at = std::find(numbers.begin(), numbers.end(), number);
    return at == numbers.end() ? -1 : static_cast<int>(at - numbers.begin());
}

// The start value -5 is neither a sample's number nor the 0 expected after a cancel, so a call
// that leaves the number untouched shows up in the result.
int choose(const std::function<void(HWND)>& script) {
    int number = -5;
    with_screen([&] { JZaZhyList(&number); }, script);
    return number;
}

// The two flags decide which coordinates the point gets, and so which of the first two columns
// carry the ○ mark.
struct Sample {
    int number;
    const char16_t* name;
    bool xy;
    bool z;
};

// Names and numbers that only the numbered-name order sorts right.
constexpr Sample kSamples[] = {
    {40, u"A-10", true, true}, {5, u"B", true, false},  {300, u"1-10", false, false}, {2, u"A-9", true, true},
    {10, u"1-9", false, true}, {7, u"10", true, false}, {123, u"2", false, false},    {8, u"A-1", true, true},
};

class PointListWithSamples : public PointListScreenTest {
protected:
    // The base set-up comes first because it initialises the store that add_point writes to. With
    // xy false, X is kNone and add_point skips the pair, so the Y of 2.0 is not stored either.
    void SetUp() override {
        PointListScreenTest::SetUp();
        for (const Sample& s : kSamples)
            add_point(s.number, s.name, s.xy ? 1.0 : kNone, 2.0, s.z ? 3.0 : kNone);
    }
};

TEST_F(PointListWithSamples, RowsShowThePointsInRecordOrder) {
    int number = choose([&](HWND dlg) {
        EXPECT_EQ(text_of(dlg), u"点NO/名称一覧");
        HWND list = list_of(dlg);
        std::vector<Row> rows = rows_of(list);
        ASSERT_EQ(rows.size(), std::size(kSamples));
        // Numbers are right-aligned to 5 characters and names padded to 16: 40 shows as three
        // blanks and two digits, A-10 with twelve blanks after it.
        EXPECT_EQ(rows[0], (Row{u"○", u"○", u"   40", u"A-10            "}));
        EXPECT_EQ(rows[1], (Row{u"○", u"", u"    5", u"B               "}));
        EXPECT_EQ(rows[4], (Row{u"", u"○", u"   10", u"1-9             "}));
        std::vector<std::u16string> headers;
        for (int c = 0; c < 4; ++c) {
            WCHAR text[32] = {};
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_FMT;
            column.pszText = text;
            column.cchTextMax = 32;
            SendMessage(list, LVM_GETCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
            headers.push_back(text);
            // Only the number column, index 2, is right-aligned; the mask strips the other format
            // bits before the comparison.
            EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, c == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT);
        }
        EXPECT_EQ(headers, (std::vector<std::u16string>{u"XY", u"Z", u"No ", u" 名称"}));
    });
    EXPECT_EQ(number, 0) << "cancelled";
    EXPECT_EQ(report_holds(), 0);
    // Two hold calls with none outstanding at the end: one opening of the list holds the reports
    // and lets them go again.
    EXPECT_EQ(report_hold_calls(), 2) << "reports were held while the list filled";
}

TEST_F(PointListWithSamples, EachColumnSortsAscendingThenDescending) {
    using Texts = std::vector<std::u16string>;
    struct Case {
        int column;
        Texts ascending;
    };
    // The marks follow from the samples: five have X and Y, so column 0 sorts to three empty cells
    // and five marks; four have a height, so column 1 splits four and four. The name column puts
    // 1-9 before 1-10, where a plain text order would not.
    const Case cases[] = {
        {2, {u"2", u"5", u"7", u"8", u"10", u"40", u"123", u"300"}},
        {3, {u"1-9", u"1-10", u"2", u"10", u"A-1", u"A-9", u"A-10", u"B"}},
        {0, {u"", u"", u"", u"○", u"○", u"○", u"○", u"○"}},
        {1, {u"", u"", u"", u"", u"○", u"○", u"○", u"○"}},
    };
    choose([&](HWND dlg) {
        HWND list = list_of(dlg);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.column);
            tap_header(list, c.column);
            EXPECT_EQ(column_of(list, c.column), c.ascending);
            // A second tap on the same header turns the order round, so the expected texts are the
            // ascending ones read backwards. Rows with equal marks look alike, so their order
            // among themselves does not matter here.
            tap_header(list, c.column);
            EXPECT_EQ(column_of(list, c.column), Texts(c.ascending.rbegin(), c.ascending.rend()));
        }
        // The loop ended on column 1, so this first tap on the names sorts them ascending, and row
        // 2 is the point named 2. The selection is there for the screenshot; the script does not
        // confirm it.
        tap_header(list, 3);
        tap_row(list, 2);
        EXPECT_FALSE(olza::testkit::save_screenshot("pointstore_point_list").empty());
    });
    EXPECT_EQ(report_holds(), 0);
    // Opening takes two hold calls and each sort two more: four columns tapped twice plus the last
    // tap on the names make 9 sorts, so 20 calls in all.
    EXPECT_EQ(report_hold_calls(), 2 + 2 * 9);
}

TEST_F(PointListWithSamples, PickedPointIsReturnedAndSelectedNextTime) {
    // A tap and OK.
    EXPECT_EQ(choose([](HWND dlg) {
                  HWND list = list_of(dlg);
                  // 7 is the point's number; its name is 10. The lookup goes by number, so it
                  // finds the sixth row in record order.
                  tap_row(list, row_of_number(list, u"7"));
                  tap_caption_ok(dlg);
              }),
              7);
    // The next opening shows the point chosen last, selected: OK takes it as it is.
    EXPECT_EQ(choose([](HWND dlg) {
                  HWND list = list_of(dlg);
                  EXPECT_EQ(selected_rows(list), (std::vector<int>{row_of_number(list, u"7")}));
                  tap_caption_ok(dlg);
              }),
              7);
    // A double tap picks at once.
    EXPECT_EQ(choose([](HWND dlg) {
                  HWND list = list_of(dlg);
                  int row = row_of_number(list, u"123");
                  tap_row(list, row);
                  // The second tap follows with no clock advance between them, so the pair counts
                  // as a double tap and the screen closes without OK.
                  tap_row(list, row);
              }),
              123);
    // The point chosen last is deleted: nothing is selected, and OK waits for a choice.
    ASSERT_EQ(JZaDelete(JZaSearchNo(123)), 0);
    bool stayed = false;
    EXPECT_EQ(choose([&](HWND dlg) {
                  EXPECT_EQ(row_count(list_of(dlg)), static_cast<int>(std::size(kSamples)) - 1);
                  EXPECT_TRUE(selected_rows(list_of(dlg)).empty());
                  tap_caption_ok(dlg);
                  // ContinueModal stays true while the modal loop has not been told to end, so it
                  // shows that OK did not close the screen. It has to be read before Escape ends
                  // the loop.
                  auto* screen = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(dlg));
                  stayed = screen && screen->ContinueModal();
                  press(VK_ESCAPE);
              }),
              0);
    EXPECT_TRUE(stayed);
}

// The point fields of the dialog library find this list in the process and take the point over.
TEST_F(PointListWithSamples, PointFieldHoldMenuOpensTheList) {
    int result = with_screen([] { return JZaAppendXY(50.0, 60.0); },
                             [](HWND dlg) {
                                 // The list opens while the input screen's script is still
                                 // running, so its own script is registered before the stylus goes
                                 // down.
                                 next_screen([](HWND list_screen) {
                                     HWND list = list_of(list_screen);
                                     tap_row(list, row_of_number(list, u"7"));
                                     tap_caption_ok(list_screen);
                                 });
                                 RECT r{};
                                 GetWindowRect(item(dlg, IDC_ZA_NUMBER), &r);
                                 POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                                 // The menu handler also has to be in place before the press. It
                                 // lifts the stylus first, at the same spot, and then chooses the
                                 // entry that opens the list.
                                 olza::testkit::on_next_menu([at](HMENU menu) {
                                     olza::input_stylus_up(at.x, at.y);
                                     pump();
                                     olza::testkit::choose_menu_item(menu, u"点NO/名称一覧");
                                 });
                                 olza::input_stylus_down(at.x, at.y);
                                 pump();
                                 // Moves the test clock on with the stylus still down, so that the
                                 // press becomes a hold and the menu opens. The checks below rely
                                 // on the list having been answered by the time this returns.
                                 olza::testkit::advance(500);
                                 EXPECT_EQ(text_of(item(dlg, IDC_ZA_NUMBER)), u"7");
                                 EXPECT_EQ(text_of(item(dlg, IDC_ZA_NAME)), u"10");
                                 tap(item(dlg, IDOK));
                             });
    EXPECT_EQ(result, 0);
    // The existing point 7 takes the new X and Y in place of 1.0 and 2.0, and still has no height.
    EXPECT_EQ(stored_xyz(JZaSearchNo(7)), (Xyz{50.0, 60.0, kNone}));
}

// Uses the base fixture, which adds no points. With nothing to select, OK leaves the screen open
// and the call ends with 0.
TEST_F(PointListScreenTest, EmptyListOnlyCancels) {
    bool stayed = false;
    EXPECT_EQ(choose([&](HWND dlg) {
                  EXPECT_EQ(row_count(list_of(dlg)), 0);
                  tap_caption_ok(dlg);
                  auto* screen = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(dlg));
                  stayed = screen && screen->ContinueModal();
              }),
              0);
    EXPECT_TRUE(stayed);
}

} // namespace
} // namespace pointstore_screens
