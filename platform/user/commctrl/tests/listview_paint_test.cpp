// What the list view paints: selection colours with and without the focus, full-row selection
// and LVS_SHOWSELALWAYS, the background colour, state images, owner-drawn rows, painting held
// by WM_SETREDRAW, right-aligned heads clear of the divider, and a screenshot of a report view
// with check boxes.

#include "listview_test.h"

#include "platform/core/constants.h"

#include <algorithm>
#include <filesystem>

namespace olza::test {
namespace {

// Pixels are compared by exact value, so these three must differ from one another and from the
// white and black of the boxes; kRed doubles as the mask colour in check_boxes(), so anything
// drawn there in red vanishes.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kPale = RGB(230, 255, 230);

// Reads one pixel in client coordinates. The pump comes first so that paints still pending reach
// the window; without it a test would read what was there before its last change.
COLORREF pixel(HWND hwnd, int x, int y) {
    testkit::pump();
    HDC dc = GetDC(hwnd);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
}

struct Column {
    int fmt;
    int width;
    const char16_t* head;
};

// Unlike add_columns() this lets a test choose alignment and heading. The counter is both the
// insert position and the subitem index, so column n shows subitem n.
void insert_columns(HWND list, std::initializer_list<Column> columns) {
    int c = 0;
    for (const Column& column : columns) {
        LVCOLUMNW col{};
        col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        col.fmt = column.fmt;
        col.cx = column.width;
        col.pszText = const_cast<LPWSTR>(column.head);
        col.iSubItem = c;
        SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
        ++c;
    }
}

// Check boxes as the suite draws them: an empty and a ticked box, red where transparent.
HIMAGELIST check_boxes() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 32;
    // A negative height makes the bitmap top-down, so y = 0 is the top row, as in the drawing
    // below. The 32 x 16 strip holds two 16 x 16 pictures side by side.
    info.bmiHeader.biHeight = -16;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    GdiObject<HBITMAP> strip(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    {
        // The inner block ends the selection before the strip goes to the image list: a bitmap
        // still selected into a DC cannot be selected into another, which adding it requires.
        UniqueDc dc(CreateCompatibleDC(nullptr));
        DcSelect s(dc, strip.get());
        GdiObject<HBRUSH> red(CreateSolidBrush(kRed));
        GdiObject<HBRUSH> white(CreateSolidBrush(RGB(255, 255, 255)));
        GdiObject<HBRUSH> black(CreateSolidBrush(RGB(0, 0, 0)));
        GdiObject<HBRUSH> green(CreateSolidBrush(kGreen));
        RECT all{0, 0, 32, 16};
        FillRect(dc, &all, red);
        for (int i = 0; i < 2; ++i) {
            // For i = 1 this is 18..30 by 2..14, a 12-pixel box that leaves two red pixels on each
            // side of its 16-pixel cell.
            RECT box{i * 16 + 2, 2, i * 16 + 14, 14};
            FillRect(dc, &box, white);
            FrameRect(dc, &box, black);
        }
        // The tick covers the middle of the second cell: its centre (24, 8) is green, while the
        // first cell's centre (8, 8) stays white. BackgroundAndStateImages samples just those two
        // points.
        RECT tick{20, 5, 28, 11};
        FillRect(dc, &tick, green);
    }
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1);
    // The list cuts the strip into 32 / 16 = 2 pictures and masks out the red pixels. It keeps its
    // own copy, so the strip may be freed on return; the image list itself passes to the caller.
    ImageList_AddMasked(list, strip.get(), kRed);
    return list;
}

using PaintTest = ListViewTest;

TEST_F(PaintTest, SelectionColoursFollowTheFocusAndTheStyles) {
    COLORREF window = GetSysColor(COLOR_WINDOW);
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    // If two of these system colours were equal, the cases below could pass with the wrong one
    // painted.
    ASSERT_NE(highlight, face);
    ASSERT_NE(face, window);
    // The label colour is expected at x = 90 in the first column, the second one at x = 190 in the
    // next column, both on the selected row.
    struct Case {
        const char* what;
        DWORD style;
        DWORD ex_style;
        bool focus;
        COLORREF label;
        COLORREF second;
    };
    // The second case differs from the first just in lacking the full-row style, and the last from
    // the third just in lacking LVS_SHOWSELALWAYS, so each pair isolates one style.
    const Case cases[] = {
        {"full row with the focus", 0, LVS_EX_FULLROWSELECT, true, highlight, highlight},
        {"label only with the focus", 0, 0, true, highlight, window},
        {"without the focus, shown always", LVS_SHOWSELALWAYS, LVS_EX_FULLROWSELECT, false, face, face},
        {"without the focus", 0, LVS_EX_FULLROWSELECT, false, window, window},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND list = make_list(LVS_REPORT | c.style);
        // A mask of 0 applies the whole value, so a case with ex_style 0 clears the extended
        // styles.
        SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, c.ex_style);
        add_columns(list, {100, 100});
        add_rows(list, {{u"a", u"1"}, {u"b", u"2"}});
        set_state(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // Giving the focus to the parent is what takes it off the list; the selection itself stays
        // set and just its colour may change.
        SetFocus(c.focus ? list : m_parent);
        RECT r = item_rect(list, 1);
        int y = (r.top + r.bottom) / 2;
        // The columns span 0..100 and 100..200 and hold one short letter at their left, so x = 90
        // and x = 190 hit background, not ink. The label's highlight thus has to fill its column,
        // not merely surround the text.
        EXPECT_EQ(pixel(list, 90, y), c.label);
        EXPECT_EQ(pixel(list, 190, y), c.second);
        EXPECT_EQ(pixel(list, 90, item_rect(list, 0).top + 2), window) << "the other row";
        DestroyWindow(list);
    }
}

TEST_F(PaintTest, BackgroundAndStateImages) {
    // With LVS_SHAREIMAGELISTS the control leaves the image list alone when it is destroyed, which
    // the last line of the test relies on.
    HWND list = make_list(LVS_REPORT | LVS_SHAREIMAGELISTS);
    add_columns(list, {120});
    add_rows(list, {{u"empty"}, {u"ticked"}, {u"none"}});
    HIMAGELIST boxes = check_boxes();
    SendMessage(list, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(boxes));
    EXPECT_TRUE(SendMessage(list, LVM_SETBKCOLOR, 0, kPale));
    EXPECT_EQ(static_cast<COLORREF>(SendMessage(list, LVM_GETBKCOLOR, 0, 0)), kPale);
    // State image numbers start at 1, and 0 means none: 1 shows the empty box, 2 the ticked one,
    // and row 2, left at 0, shows nothing.
    set_state(list, 0, INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK);
    set_state(list, 1, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
    EXPECT_GE(item_rect(list, 0).bottom - item_rect(list, 0).top, 16) << "rows as high as the pictures";
    // The state picture sits directly left of the icon rectangle and is 16 pixels wide, so its
    // middle is 8 pixels left of that edge.
    auto centre_of_state = [&](int i) {
        RECT icon = item_rect(list, i, LVIR_ICON);
        return POINT{icon.left - 8, (icon.top + icon.bottom) / 2};
    };
    POINT p0 = centre_of_state(0), p1 = centre_of_state(1), p2 = centre_of_state(2);
    EXPECT_EQ(pixel(list, p0.x, p0.y), RGB(255, 255, 255)) << "empty box";
    EXPECT_EQ(pixel(list, p1.x, p1.y), kGreen) << "ticked box";
    EXPECT_EQ(pixel(list, p2.x, p2.y), kPale) << "no state image";
    // Seven pixels left of the centre is x = 1 within the picture, inside the two-pixel red
    // margin, so the list's background must show through.
    EXPECT_EQ(pixel(list, p0.x - 7, p0.y), kPale) << "the transparent corner of the picture";
    // x = 200 also lies right of the single 120-pixel column, so this checks the area that belongs
    // to no cell.
    EXPECT_EQ(pixel(list, 200, item_rect(list, 2).bottom + 10), kPale) << "below the rows";
    DestroyWindow(list);
    EXPECT_TRUE(ImageList_Destroy(boxes)) << "a shared list stays the caller's";
}

// The suite makes 20-pixel rows with a small image list of 1 x 20 pictures.
TEST_F(PaintTest, RowsAreAsHighAsTheFontOrThePictures) {
    TEXTMETRICW tm{};
    {
        // The lists below are never sent a font, so their rows are expected to follow the system
        // font, measured here in a DC of its own.
        UniqueDc dc(CreateCompatibleDC(nullptr));
        DcSelect f(dc, GetStockObject(SYSTEM_FONT));
        GetTextMetrics(dc, &tm);
    }
    // A text row is the character height plus two pixels: a font 16 high gives rows of 18.
    int font_row = tm.tmHeight + 2;
    // list is the LVSIL_ slot to fill, or -1 for none, since 0 is itself a valid slot
    // (LVSIL_NORMAL). label_shift is how far the label moves right, which is the picture's width.
    struct Case {
        const char* what;
        int list;
        int cx, cy;
        int height;
        int label_shift;
    };
    // Pictures raise a row but do not lower it, hence the maximum for the 16-pixel state pictures:
    // if the font needs 18, the row stays 18.
    const Case cases[] = {
        {"the font", -1, 0, 0, font_row, 0},
        {"small pictures 1 x 40", LVSIL_SMALL, 1, 40, 40, 1},
        {"state pictures 16 x 16", LVSIL_STATE, 16, 16, std::max(font_row, 16), 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND list = make_list(LVS_REPORT);
        add_columns(list, {100});
        add_rows(list, {{u"a"}, {u"b"}});
        // Taken before the image list is set, so that the shift is measured against the same row
        // without pictures.
        RECT before = item_rect(list, 0, LVIR_LABEL);
        if (c.list >= 0)
            SendMessage(list, LVM_SETIMAGELIST, static_cast<WPARAM>(c.list),
                        reinterpret_cast<LPARAM>(ImageList_Create(c.cx, c.cy, ILC_COLOR32, 1, 1)));
        RECT row = item_rect(list, 1);
        EXPECT_EQ(row.bottom - row.top, c.height);
        EXPECT_EQ(item_rect(list, 0, LVIR_LABEL).left - before.left, c.label_shift);
        DestroyWindow(list);
    }
}

TEST_F(PaintTest, ImageListsGoWithTheControlUnlessShared) {
    HWND list = make_list(LVS_REPORT);
    HIMAGELIST boxes = check_boxes();
    // The message returns the list previously held in the slot, which is null on a new control.
    EXPECT_EQ(SendMessage(list, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(boxes)), 0);
    EXPECT_EQ(SendMessage(list, LVM_GETIMAGELIST, LVSIL_STATE, 0), reinterpret_cast<LRESULT>(boxes));
    EXPECT_EQ(ImageList_GetImageCount(boxes), 2);
    DestroyWindow(list);
    // Destroying the handle a second time has to fail; that failure is the evidence that the
    // control freed the image list.
    EXPECT_FALSE(ImageList_Destroy(boxes)) << "destroyed with the list";
}

TEST_F(PaintTest, OwnerDrawnRowsAskForTheirHeightAndAreDrawnByTheParent) {
    // Has to be set before make_list(), because the parent is asked for the height while the
    // control is being created.
    s_row_height = 20;
    HWND list = make_list(LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_NOCOLUMNHEADER);
    Log created = take();
    EXPECT_FALSE(created.empty());
    // Creation may ask more than once, so the count is left open; the check is that nothing else
    // was logged.
    EXPECT_EQ(std::count(created.begin(), created.end(), "measure"), static_cast<long>(created.size()));
    add_columns(list, {150});
    add_rows(list, {{u"a"}, {u"b"}, {u"c"}});
    SetFocus(list);
    // No pump may come between adding the rows and this call: a paint in between would log "draw 1
    // -" as well and break the comparison below.
    set_state(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    RECT r = item_rect(list, 1);
    EXPECT_EQ(r.bottom - r.top, 20);
    // Without a header row 0 starts at 0, so row 1 covers 20..40 and the pixel at y = 25 lies
    // inside it.
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(pixel(list, 10, 25), GetSysColor(COLOR_HIGHLIGHT)) << "the parent painted the row";
    Log log = take();
    Log draws;
    // A row may be painted more than once, so repeats are dropped and the first appearance sets
    // the order; notifications in the log, such as the focus change, are skipped.
    for (const std::string& line : log)
        if (line.rfind("draw", 0) == 0 && std::find(draws.begin(), draws.end(), line) == draws.end())
            draws.push_back(line);
    EXPECT_EQ(draws, (Log{"draw 0 -", "draw 1 sel|focus", "draw 2 -"}));
    // A null font selects the system font. The message alone must make the control ask again,
    // though the height it gets is the same.
    SendMessage(list, WM_SETFONT, 0, TRUE);
    log = take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "measure"), 1) << "a new font measures again";
}

TEST_F(PaintTest, RedrawOffHoldsPaintingUntilTurnedOn) {
    HWND list = make_list(LVS_REPORT);
    add_columns(list, {100});
    s_texts = [](int, int, LPARAM) { return std::u16string(u"x"); };
    // Finishes the first paint while drawing is still on, so that the counter below sees just what
    // happens after WM_SETREDRAW.
    testkit::pump();
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < 20; ++i) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        // The text is not stored but asked of the parent when needed, which turns s_dispinfo_calls
        // into a sign that rows were painted.
        item.pszText = LPSTR_TEXTCALLBACK;
        SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    }
    testkit::pump();
    EXPECT_EQ(s_dispinfo_calls, 0);
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    testkit::pump();
    // The test invalidates nothing itself, so turning redraw on must be enough to bring the held
    // painting about.
    EXPECT_GT(s_dispinfo_calls, 0);
}

// A number in a right-aligned or centred column is never cut: the column grows to the widest text
// its shown rows hold, stored or asked of the parent. Hidden and left-aligned columns keep their
// widths, and so do columns the texts fit.
TEST_F(PaintTest, AValueThatDoesNotFitItsColumnGrowsItInsteadOfLosingItsDigits) {
    HWND list = make_list(LVS_REPORT, 300, 200);
    insert_columns(list, {{LVCFMT_LEFT, 40, u"C"},
                          {LVCFMT_RIGHT, 20, u"C"},
                          {LVCFMT_CENTER, 20, u"C"},
                          {LVCFMT_RIGHT, 0, u"C"},
                          {LVCFMT_LEFT, 20, u"C"},
                          {LVCFMT_RIGHT, 20, u"C"},
                          {LVCFMT_RIGHT, 200, u"C"}});
    add_rows(list, {{u"1", u"0.000", u"○", u"123.456", u"12345.678", LPSTR_TEXTCALLBACK, u"1.000"},
                    {u"2", u"-1234.567", u"×", u"1.000", u"1.000", LPSTR_TEXTCALLBACK, u"2.000"}});
    // Set before the first paint so that column 5 can get its texts. Row 0 has the wider one, so
    // the column must fit the widest row and not the last one asked.
    s_texts = [](int item, int, LPARAM) { return std::u16string(item == 0 ? u"-88.100" : u"7.5"); };
    UpdateWindow(list);
    testkit::pump();
    auto width_of = [&](int c) { return static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, c, 0)); };
    auto text_width = [&](const char16_t* t) {
        return static_cast<int>(SendMessage(list, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(t)));
    };
    const int inset = 6; // three pixels either side
    EXPECT_EQ(width_of(1), text_width(u"-1234.567") + inset) << "the widest stored value";
    // The circle may fit into 20 pixels in some fonts, and then the column must keep its width; it
    // is taken to be at least as wide as the cross in the other row.
    EXPECT_EQ(width_of(2), std::max(20, text_width(u"○") + inset)) << "centred";
    EXPECT_EQ(width_of(3), 0) << "hidden";
    EXPECT_EQ(width_of(4), 20) << "left-aligned";
    EXPECT_EQ(width_of(5), text_width(u"-88.100") + inset) << "a text asked of the parent";
    EXPECT_EQ(width_of(6), 200) << "wide enough already";
    EXPECT_EQ(width_of(0), 40);
}

// A right-aligned head in a column wider than it stays clear of the divider, so that it does not
// read as one word with the next column's head; in a column as wide as it needs it stays whole.
TEST_F(PaintTest, ARightAlignedHeadKeepsClearOfTheDividerWhereItsColumnLeavesRoom) {
    HWND list = make_list(LVS_REPORT, 300, 100);
    const int head =
        static_cast<int>(SendMessage(list, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(u"HH")));
    // The first column is left-aligned whatever it asks.
    const int widths[] = {head + 10, head + 30, head + 30, head + 6};
    insert_columns(list, {{LVCFMT_LEFT, widths[0], u"HH"},
                          {LVCFMT_RIGHT, widths[1], u"HH"},
                          {LVCFMT_LEFT, widths[2], u"HH"},
                          {LVCFMT_RIGHT, widths[3], u"HH"}});
    // left[c] is where column c starts and left[4] where the last one ends. With head = 20 the
    // edges are 0, 30, 80, 130 and 156.
    int left[5] = {0};
    for (int c = 0; c < 4; ++c)
        left[c + 1] = left[c] + widths[c];
    add_rows(list, {{u"1", u"2", u"3", u"4"}});
    UpdateWindow(list);
    const LONG foot = item_rect(list, 0).top; // the head's band ends where the first row starts
    // The columns of pixels of a column's head holding its text's ink, inside its edges (the
    // text is smoothed; the edges are grey and black lines at its sides).
    auto inked = [&](int c) {
        std::vector<int> xs;
        // One dark pixel is enough to count an x, so the inner loop stops there; the result is in
        // ascending order, which makes front() and back() the two ends of the ink.
        for (int x = left[c] + 2; x < left[c + 1] - 2; ++x)
            for (LONG y = 2; y < foot - 2; ++y)
                if (GetRValue(pixel(list, x, y)) < 0x60) {
                    xs.push_back(x);
                    break;
                }
        return xs;
    };
    const std::vector<int> roomy = inked(1);
    ASSERT_FALSE(roomy.empty());
    // With left[2] = 80 the last inked pixel may be at 74 at most.
    EXPECT_LE(roomy.back(), left[2] - 6) << "the head touches the divider at " << left[2];
    const std::vector<int> fitted = inked(3);
    ASSERT_FALSE(fitted.empty());
    EXPECT_GE(fitted.front(), left[3] + 3) << "the fitted head is cut on its left";
    // Glyphs need not fill their advance width, so the ink may be up to two pixels narrower than
    // the measured text.
    EXPECT_GE(fitted.back() - fitted.front() + 1, head - 2) << "the fitted head is not whole";
}

TEST_F(PaintTest, ScreenshotOfAReportViewWithCheckBoxes) {
    HWND list = make_list(LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 300, 160);
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    // The list is not created with LVS_SHAREIMAGELISTS, so it takes over the boxes and no cleanup
    // is needed here.
    SendMessage(list, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(check_boxes()));
    insert_columns(list, {{LVCFMT_LEFT, 70, u"No"}, {LVCFMT_LEFT, 110, u"名称"}, {LVCFMT_RIGHT, 100, u"X"}});
    add_rows(list, {{u"1", u"基準点", u"-1234.567"},
                    {u"2", u"境界-10", u"88.100"},
                    {u"12-3", u"現況", u"5.000"},
                    {u"40", u"突出", u"100.250"}});
    // Odd rows get the ticked box and even rows the empty one.
    for (int i = 0; i < 4; ++i)
        set_state(list, i, INDEXTOSTATEIMAGEMASK(i % 2 ? 2 : 1), LVIS_STATEIMAGEMASK);
    SetFocus(list);
    set_state(list, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    testkit::pump();
    std::string path = testkit::save_screenshot("listview_report");
    ASSERT_FALSE(path.empty());
    // The picture is for people to look at: the test checks that a file was written and compares
    // no pixels.
    EXPECT_TRUE(std::filesystem::exists(path));
}

} // namespace
} // namespace olza::test
