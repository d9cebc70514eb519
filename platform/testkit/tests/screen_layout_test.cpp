// The reading check over shown screens: each kind of fault it names, made by hand, and the same
// screen made right passes.

#include "platform/testkit/screen_layout.h"
#include "platform/testkit/ui.h"

#include "platform/core/utf.h"
#include "platform/gdi/gdi.h"

#include "platform/user/commctrl/init.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/controls.h"
#include "platform/user/controls/listbox.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/screen_font.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace olza::testkit {
namespace {

class ScreenLayout : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        register_standard_controls();
        InitCommonControls();
    }
    static HWND screen(int x, int y, int cx, int cy) {
        return CreateWindowEx(0, u"Static", u"screen", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, x, y,
                              cx, cy, nullptr, nullptr, nullptr, nullptr);
    }
    static bool names(const std::vector<std::string>& problems, const std::string& what) {
        for (const std::string& p : problems)
            if (p.find(what) != std::string::npos)
                return true;
        return false;
    }
};

// A screen meant to cover the work area (as wide or as high as it, within a few pixels) that
// leaves a strip of what lies below at any edge is named; one that fills it, one a pixel short
// (dialog units rounded to pixels), or a box clear of the edges on purpose is not.
TEST_F(ScreenLayout, AScreenMeantToCoverTheWorkAreaLeavesNoStrip) {
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    struct Case {
        const char* what;
        RECT r;
        const char* named; // nullptr: nothing
    };
    const Case cases[] = {
        {"a portrait template at its own width", {0, 0, 468, 563}, "stops 12 pixels short of its right edge"},
        {"the same at the right", {12, 0, 480, 563}, "starts 12 pixels after its left edge"},
        {"centred, near the full width",
         {6, 100, 474, 400},
         "stands 6 pixels short of its left edge and 6 of its right edge"},
        {"below a strip at the top", {0, 20, 480, work.bottom}, "starts 20 pixels after its top"},
        {"short of the foot", {0, 0, 480, work.bottom - 30}, "stops 30 pixels short of its foot"},
        {"filling the work area", work, nullptr},
        {"a pixel short of the right edge", {0, 0, 479, work.bottom}, nullptr},
        {"a box well inside the edges", {16, 200, 464, 400}, nullptr},
        {"a box in the middle", {100, 200, 380, 400}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND s = screen(c.r.left, c.r.top, c.r.right - c.r.left, c.r.bottom - c.r.top);
        const std::vector<std::string> problems = screen_layout_problems(s);
        if (c.named)
            EXPECT_TRUE(names(problems, std::string("\"screen\": the screen ") + c.named))
                << (problems.empty() ? "nothing named" : problems.front());
        else
            EXPECT_TRUE(problems.empty()) << problems.front();
        EXPECT_TRUE(screen_layout_problems(s, Placement::not_known).empty());
        DestroyWindow(s);
    }
}

// A page shown in a screen covers its client area, or the display area of the tab control it
// lies over; one a strip short of it is named, unless the test does not know where its program
// puts it.
TEST_F(ScreenLayout, APageCoversTheAreaItIsShownIn) {
    HWND s = screen(0, 0, 480, 560);
    RECT client{};
    GetClientRect(s, &client);
    const auto page = [&](RECT r) {
        DialogTemplate t;
        t.style = WS_CHILD | WS_VISIBLE;
        t.caption = u"page";
        HWND p = CreateDialogIndirectParam(nullptr, &t, s, nullptr, 0);
        MoveWindow(p, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        return p;
    };
    HWND short_page = page(RECT{0, 0, client.right - 10, client.bottom});
    EXPECT_TRUE(names(screen_layout_problems(s), "page \"page\" stops 10 pixels short of its right edge"));
    EXPECT_TRUE(screen_layout_problems(s, Placement::not_known).empty());
    DestroyWindow(short_page);

    HWND tabs = CreateWindowEx(0, WC_TABCONTROL, u"", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                               client.bottom, s, nullptr, nullptr, nullptr);
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char16_t*>(u"観測条件");
    SendMessage(tabs, TCM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    RECT display = client;
    SendMessage(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    HWND in_tabs = page(display);
    SetWindowPos(in_tabs, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(screen_layout_problems(s).empty()) << screen_layout_problems(s).front();
    MoveWindow(in_tabs, display.left, display.top + 8, display.right - display.left,
               display.bottom - display.top - 8, TRUE);
    EXPECT_TRUE(names(screen_layout_problems(s), "page \"page\" starts 8 pixels after its top"));
    DestroyWindow(s);
}

// Every kind of control's text, measured with its font where the control draws it: each one
// made too small for its text is named with what it needs, and the same made large enough is
// not.
TEST_F(ScreenLayout, EveryControlsTextIsWhole) {
    HWND s = screen(0, 0, 480, 560);
    SendMessage(s, WM_SETFONT, reinterpret_cast<WPARAM>(screen_dialog_font()), FALSE);
    struct Case {
        const char* what;
        const char16_t* cls;
        DWORD style;
        const char16_t* text;
        SIZE cut;   // too small for the text
        SIZE whole; // large enough
        const char* named;
    };
    const Case cases[] = {
        {"a label",
         WC_STATIC,
         SS_LEFT,
         u"許容範囲 S/",
         {80, 30},
         {200, 30},
         "\"許容範囲 S/\" is cut below its foot"},
        {"a centred line",
         WC_STATIC,
         SS_CENTER | SS_CENTERIMAGE,
         u"許容範囲 S/",
         {80, 30},
         {200, 30},
         "is cut at its side"},
        {"wrapped lines",
         WC_STATIC,
         SS_LEFT,
         u"追尾継続時間は、ターゲット捕捉中に電柱などの遮蔽物の裏に",
         {200, 60},
         {200, 200},
         "is cut below its foot"},
        {"a word past the side",
         WC_STATIC,
         SS_LEFT,
         u"TRK-distance-measurement",
         {100, 100},
         {400, 100},
         "is cut at its side"},
        {"a button", WC_BUTTON, BS_PUSHBUTTON, u"計測して設定", {80, 40}, {200, 40}, "is cut at its side"},
        {"a check box",
         WC_BUTTON,
         BS_AUTOCHECKBOX,
         u"弱い信号を受信する",
         {150, 30},
         {300, 30},
         "is cut at its side"},
        {"a radio button", WC_BUTTON, BS_AUTORADIOBUTTON, u"平地", {40, 30}, {100, 30}, "is cut at its side"},
        {"a two-line check box",
         WC_BUTTON,
         BS_AUTOCHECKBOX | BS_MULTILINE,
         u"本体側面のトリガーキーを[ﾌｫｰｶｽ]キーに\n割り当てる",
         {440, 30},
         {440, 70},
         "is cut below its foot"},
        {"a group box",
         WC_BUTTON,
         BS_GROUPBOX,
         u"自動判別条件（許容範囲）",
         {150, 100},
         {400, 100},
         "title \"自動判別条件（許容範囲）\" is cut at its side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND control = CreateWindowEx(0, c.cls, c.text, WS_CHILD | WS_VISIBLE | c.style, 10, 10, c.cut.cx,
                                      c.cut.cy, s, reinterpret_cast<HMENU>(50), nullptr, nullptr);
        SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(screen_dialog_font()), FALSE);
        EXPECT_TRUE(names(screen_layout_problems(s), "control 50 ")) << "nothing named";
        EXPECT_TRUE(names(screen_layout_problems(s), c.named)) << screen_layout_problems(s).front();
        MoveWindow(control, 10, 10, c.whole.cx, c.whole.cy, TRUE);
        EXPECT_TRUE(screen_layout_problems(s).empty()) << screen_layout_problems(s).front();
        DestroyWindow(control);
    }
    DestroyWindow(s);
}

// A drop-down list shows each of its items whole in its field, and a tab control each tab's
// label (a tab of a fixed width that cuts it is named; one the row scrolls to is whole).
TEST_F(ScreenLayout, ComboItemsAndTabLabelsAreWhole) {
    HWND s = screen(0, 0, 480, 560);
    HWND combo = CreateWindowEx(0, WC_COMBOBOX, u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 120,
                                200, s, reinterpret_cast<HMENU>(51), nullptr, nullptr);
    SendMessage(combo, WM_SETFONT, reinterpret_cast<WPARAM>(screen_dialog_font()), FALSE);
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"プリズムホールド"));
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"ロングレンジ ナローグリップ"));
    EXPECT_TRUE(names(screen_layout_problems(s), "control 51 item \"ロングレンジ ナローグリップ\" is cut"));
    MoveWindow(combo, 10, 10, 400, 200, TRUE);
    EXPECT_TRUE(screen_layout_problems(s).empty()) << screen_layout_problems(s).front();
    DestroyWindow(combo);

    HWND tabs = CreateWindowEx(0, WC_TABCONTROL, u"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 300, s,
                               reinterpret_cast<HMENU>(52), nullptr, nullptr);
    SendMessage(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(screen_dialog_font()), FALSE);
    for (const char16_t* label : {u"観測条件", u"測定精度", u"テープ条件"}) {
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char16_t*>(label);
        SendMessage(tabs, TCM_INSERTITEM, 9, reinterpret_cast<LPARAM>(&item));
    }
    EXPECT_TRUE(screen_layout_problems(s).empty()) << "the row scrolls to its last tab";
    SetWindowLong(tabs, GWL_STYLE, GetWindowLong(tabs, GWL_STYLE) | static_cast<LONG>(TCS_FIXEDWIDTH));
    SendMessage(tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(50, 0));
    EXPECT_TRUE(names(screen_layout_problems(s), "control 52 tab \"テープ条件\" is cut at its side"));
    DestroyWindow(s);
}

// A caption's title that its buttons leave no room for is named.
TEST_F(ScreenLayout, TheCaptionShowsItsTitleWhole) {
    HWND s =
        CreateWindowEx(0, u"Static", u"プログラム起動 (126)", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                       100, 100, 160, 120, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(names(screen_layout_problems(s), "the caption cuts its title"));
    MoveWindow(s, 100, 100, caption_width_for(s, u"プログラム起動 (126)"), 120, TRUE);
    EXPECT_TRUE(screen_layout_problems(s).empty()) << screen_layout_problems(s).front();
    DestroyWindow(s);
}

// The keypad's input-mode label sits on the caption left of its buttons: a title that runs under
// it is named while the screen shows the label, and not once the screen is wide enough or shows
// none.
TEST_F(ScreenLayout, TheCaptionsTitleRunsNotUnderTheInputModeLabel) {
    const char16_t* title = u"ファンクション (12)";
    HWND s =
        CreateWindowEx(WS_EX_CAPTIONOKBTN, u"Static", title, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                       0, 0, 480, 120, nullptr, nullptr, nullptr, nullptr);
    // Whole beside the buttons alone, its end 4 pixels past the label's left side.
    const int end = static_cast<int>(caption_title_room(s).left) + caption_title_width(title);
    const int width = 480 + end - static_cast<int>(caption_label_square(s).left) - 4;
    MoveWindow(s, 0, 0, width, 120, TRUE);
    EXPECT_TRUE(screen_layout_problems(s).empty()) << "no label shown";
    set_caption_label(s, true);
    EXPECT_TRUE(names(screen_layout_problems(s),
                      "\"ファンクション (12)\": the caption's title runs under the input-mode label"));
    MoveWindow(s, 0, 0, width + 4, 120, TRUE);
    EXPECT_TRUE(screen_layout_problems(s).empty()) << screen_layout_problems(s).front();
    MoveWindow(s, 0, 0, width, 120, TRUE);
    set_caption_label(s, false);
    EXPECT_TRUE(screen_layout_problems(s).empty()) << screen_layout_problems(s).front();
    DestroyWindow(s);
}

// A control that lies under a window docked along the screen's foot and drawn over it is hidden
// there: a page's button one pixel under the GNSS window docked at the foot of its frame, and a
// screen's button under the instrument's strip, are named; the same button clear of the window,
// one over the window (drawn after it), under one hidden, or on a screen the frame covers, is
// not, nor a view that reaches under the strip with its controls above it.
TEST_F(ScreenLayout, NoControlLiesUnderAWindowDockedAtTheFoot) {
    HWND behind = screen(0, 0, 480, 560);
    CreateWindowEx(0, WC_BUTTON, u"終了", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 480, 90, 40, behind,
                   reinterpret_cast<HMENU>(62), nullptr, nullptr);
    HWND frame = screen(0, 0, 480, 560);
    RECT client{};
    GetClientRect(frame, &client);
    DialogTemplate t;
    t.style = WS_CHILD | WS_VISIBLE;
    t.caption = u"page";
    HWND page = CreateDialogIndirectParam(nullptr, &t, frame, nullptr, 0);
    MoveWindow(page, 0, 0, client.right, client.bottom, TRUE);
    const LONG dock_top = client.bottom - 42;
    HWND gnss = CreateWindowEx(0, u"Static", u"GNSS", WS_CHILD | WS_VISIBLE, 0, dock_top, client.right, 42,
                               frame, nullptr, nullptr, nullptr);
    SetWindowPos(gnss, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    display_dock_at_foot(gnss);
    HWND button = CreateWindowEx(0, WC_BUTTON, u"次へ", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 380,
                                 dock_top - 40, 90, 41, page, reinterpret_cast<HMENU>(60), nullptr, nullptr);
    EXPECT_TRUE(names(screen_layout_problems(frame),
                      "control 60 lies 1 pixels under the window docked at the screen's foot (\"GNSS\")"));
    EXPECT_TRUE(screen_layout_problems(frame, Placement::not_known).empty());
    EXPECT_TRUE(screen_layout_problems(behind).empty())
        << "covered: " << screen_layout_problems(behind).front();
    MoveWindow(button, 380, dock_top - 41, 90, 41, TRUE);
    EXPECT_TRUE(screen_layout_problems(frame).empty())
        << "clear of it: " << screen_layout_problems(frame).front();
    MoveWindow(button, 380, dock_top - 40, 90, 41, TRUE);
    SetWindowPos(page, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(screen_layout_problems(frame).empty())
        << "drawn over it: " << screen_layout_problems(frame).front();
    SetWindowPos(page, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(gnss, SW_HIDE);
    EXPECT_TRUE(screen_layout_problems(frame).empty()) << "hidden: " << screen_layout_problems(frame).front();
    DestroyWindow(frame);
    DestroyWindow(behind);

    HWND strip = show_status_strip_stand_in();
    RECT band{};
    GetWindowRect(strip, &band);
    HWND s = screen(0, 0, 480, band.top);
    HWND view = CreateWindowEx(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 0, 0, 480, band.bottom, s, nullptr,
                               nullptr, nullptr);
    HWND low = CreateWindowEx(0, WC_BUTTON, u"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 90, 40,
                              view, reinterpret_cast<HMENU>(61), nullptr, nullptr);
    EXPECT_TRUE(screen_layout_problems(s).empty()) << screen_layout_problems(s).front();
    RECT placed{};
    GetWindowRect(low, &placed);
    MoveWindow(low, 10, 10 + band.top - placed.bottom + 2, 90, 40, TRUE);
    EXPECT_TRUE(
        names(screen_layout_problems(s),
              "control 61 lies 2 pixels under the window docked at the screen's foot (\"status strip\")"));
    DestroyWindow(s);
    DestroyWindow(strip);
}

// A wrapped static whose line holds a single character alone (with its closing mark or not) reads
// as cut there; the text made a line short where it asks for a new line, or wide enough to keep
// its words, is not named.
TEST_F(ScreenLayout, AWrappedStaticLeavesNoCharacterAlone) {
    HWND s = screen(0, 0, 480, 560);
    SendMessage(s, WM_SETFONT, reinterpret_cast<WPARAM>(screen_dialog_font()), FALSE);
    const auto label = [&](const char16_t* text, int width) {
        HWND c = CreateWindowEx(0, WC_STATIC, text, WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, width, 200, s,
                                reinterpret_cast<HMENU>(70), nullptr, nullptr);
        SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(screen_dialog_font()), FALSE);
        return c;
    };
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, screen_dialog_font());
    const auto width_of = [&](std::u16string_view text) {
        SIZE size{};
        GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };
    struct Case {
        const char16_t* text;
        int width;
        const char* named; // nullptr: nothing
    };
    const Case cases[] = {
        {u"観測を開始します", width_of(u"観測を開始します") - 1,
         "\"観測を開始します\" is cut: its wrap leaves \"す\" alone"},
        {u"受信機の電源を入れて下さい", width_of(u"受信機の電源を入れて下さ"),
         "\"受信機の電源を入れて下さい\" is cut: its wrap leaves \"い\" alone on a line"},
        {u"電源を入れて下さい。", width_of(u"電源を入れて下さ"),
         "\"電源を入れて下さい。\" is cut: its wrap leaves \"い。\" alone on a line"},
        {u"観測を開始します", width_of(u"観測を開始します"), nullptr},
        {u"観測を開始します", width_of(u"観測を開始") + 1, nullptr},
        {u"観測を開始しま\nす", width_of(u"観測を開始しま"), nullptr},
    };
    SelectObject(dc, old);
    DeleteDC(dc);
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.text) + " at " + std::to_string(c.width));
        HWND control = label(c.text, c.width);
        const std::vector<std::string> problems = screen_layout_problems(s);
        if (c.named)
            EXPECT_TRUE(names(problems, std::string("control 70 ") + c.named))
                << (problems.empty() ? "nothing named" : problems.front());
        else
            EXPECT_TRUE(problems.empty()) << problems.front();
        DestroyWindow(control);
    }
    DestroyWindow(s);
}

// The caption at the screen's scale and its OK as wide as a finger.
TEST_F(ScreenLayout, TheCaptionIsAtTheScreensScale) {
    HWND s =
        CreateWindowEx(WS_EX_CAPTIONOKBTN, u"Static", u"box", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                       40, 40, 300, 200, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(screen_layout_problems(s).empty()) << screen_layout_problems(s).front();
    DestroyWindow(s);
}

// A list box cut at its foot is named; one that asks for no whole rows is left alone.
TEST_F(ScreenLayout, AListBoxFootCutsNoRow) {
    HWND s = screen(0, 0, 480, 560);
    HWND cut = CreateWindowEx(0, WC_LISTBOX, u"", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOINTEGRALHEIGHT,
                              10, 10, 200, 100, s, reinterpret_cast<HMENU>(41), nullptr, nullptr);
    SendMessage(cut, LB_SETITEMHEIGHT, 0, 30);
    EXPECT_FALSE(names(screen_layout_problems(s), "list box 41")) << "asked for no whole rows";
    SetWindowLong(cut, GWL_STYLE, GetWindowLong(cut, GWL_STYLE) & ~static_cast<LONG>(LBS_NOINTEGRALHEIGHT));
    EXPECT_TRUE(names(screen_layout_problems(s), "list box 41 is 98 pixels high"));
    DestroyWindow(s);
}

// A column narrower than its head or its values is named, whether or not the list has the room
// to widen it: a list that scrolls sideways shows a whole column by scrolling, a cut one never.
// A column the list scrolls to is whole.
TEST_F(ScreenLayout, AListColumnHoldsItsHeadAndValues) {
    HWND s = screen(0, 0, 480, 560);
    HWND list = CreateWindowEx(0, WC_LISTVIEW, u"", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, 10, 10,
                               400, 300, s, reinterpret_cast<HMENU>(42), nullptr, nullptr);
    const auto column = [&](int c, const char16_t* head, int width) {
        LVCOLUMNW lvc{};
        lvc.mask = LVCF_TEXT | LVCF_WIDTH;
        lvc.pszText = const_cast<char16_t*>(head);
        lvc.cx = width;
        SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&lvc));
    };
    column(0, u"No", 60);
    column(1, u"名称", 40);
    column(2, u"備考", 300);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<char16_t*>(u"12");
    SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    item.iSubItem = 1;
    item.pszText = const_cast<char16_t*>(u"境界点ABC");
    SendMessage(list, LVM_SETITEMTEXT, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_TRUE(names(screen_layout_problems(s), "column \"名称\" is 40 pixels wide"));
    EXPECT_FALSE(names(screen_layout_problems(s), "column \"No\""));
    EXPECT_FALSE(names(screen_layout_problems(s), "column \"備考\"")) << "the list scrolls to it";
    SendMessage(list, LVM_SETCOLUMNWIDTH, 0, 390);
    EXPECT_TRUE(names(screen_layout_problems(s), "column \"名称\"")) << "scrolling shows it cut";
    SendMessage(list, LVM_SETCOLUMNWIDTH, 1, 200);
    EXPECT_TRUE(screen_layout_problems(s).empty()) << screen_layout_problems(s).front();
    SendMessage(list, LVM_SETCOLUMNWIDTH, 0, 10);
    EXPECT_TRUE(names(screen_layout_problems(s), "column \"No\" is 10 pixels wide")) << "its head is cut";
    DestroyWindow(s);
}

} // namespace
} // namespace olza::testkit
