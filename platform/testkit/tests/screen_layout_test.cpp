// The reading check over shown screens: each kind of fault it names, made by hand, and the same
// screen made right passes.

#include "platform/testkit/screen_layout.h"
#include "platform/testkit/ui.h"

#include "platform/user/commctrl/init.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/controls.h"
#include "platform/user/controls/listbox.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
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

// A screen as wide as the work area that leaves a strip at its right (a template's 468 pixels on
// the 480-pixel screen) stops short; one that fills it, or a box in the middle, does not.
TEST_F(ScreenLayout, AScreenAsWideAsTheWorkAreaEndsAtItsEdge) {
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    struct Case {
        const char* what;
        RECT r;
        bool short_of_edge;
    };
    const Case cases[] = {
        {"a portrait template at its own width", {0, 0, 468, 563}, true},
        {"filling the work area", work, false},
        {"a box in the middle", {100, 200, 380, 400}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND s = screen(c.r.left, c.r.top, c.r.right - c.r.left, c.r.bottom - c.r.top);
        EXPECT_EQ(names(screen_layout_problems(s), "short of the work area's right edge"), c.short_of_edge);
        EXPECT_FALSE(names(screen_layout_problems(s, Placement::not_known), "short of"));
        DestroyWindow(s);
    }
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

// A column narrower than its values is named where the list has the room to widen it, and passed
// over where the list would scroll sideways anyway.
TEST_F(ScreenLayout, AListColumnHoldsItsValuesWhereTheListHasTheRoom) {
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
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<char16_t*>(u"12");
    SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    item.iSubItem = 1;
    item.pszText = const_cast<char16_t*>(u"境界点ABC");
    SendMessage(list, LVM_SETITEMTEXT, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_TRUE(names(screen_layout_problems(s), "column \"名称\" is 40 pixels wide"));
    EXPECT_FALSE(names(screen_layout_problems(s), "column \"No\""));
    SendMessage(list, LVM_SETCOLUMNWIDTH, 0, 390);
    EXPECT_FALSE(names(screen_layout_problems(s), "column")) << "no room to widen it: the list scrolls";
    DestroyWindow(s);
}

} // namespace
} // namespace olza::testkit
