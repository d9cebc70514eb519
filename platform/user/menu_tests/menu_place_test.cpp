// Where popup menus open: by the alignment flags, kept on the 480 x 640 screen, beside an
// excluded rectangle, and submenus beside their menu.

#include "menu_test.h"

#include "platform/core/constants.h"

namespace olza::menu_test {
namespace {

// Where the menu opened by `open` (given the answer to run inside it) was shown.
RECT open_rect(const std::function<BOOL(std::function<void(HMENU)>)>& open) {
    // Stays all zero when no menu was shown, which the callers' size or position checks then
    // catch.
    RECT shown{};
    // The call returns only once the menu is closed, so the function run inside it has to read the
    // rectangle first and then close the menu.
    open([&](HMENU) {
        std::vector<RECT> levels = menu_open_rects();
        if (!levels.empty())
            shown = levels.front();
        testkit::close_menu();
    });
    return shown;
}

TEST_F(MenuTest, AlignmentFlagsPlaceTheMenuOnTheScreen) {
    // The menu's size, from a plain opening.
    RECT plain = open_rect([&](auto fn) { return track(TPM_RETURNCMD, 100, 100, fn); });
    // Expected positions are worked out from the measured size, so the cases hold whatever the
    // font makes of the menu.
    const LONG w = plain.right - plain.left;
    const LONG h = plain.bottom - plain.top;
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    struct Case {
        const char* name;
        UINT flags;
        int x, y;
        LONG left, top;
    };
    // A menu that does not fit on its side of the point flips to the other: at x 470 only 10
    // pixels are left of the 480, so its right edge goes to 470. A centred menu has no other side
    // and is shifted until it fits.
    const Case cases[] = {
        {"left top", TPM_LEFTALIGN | TPM_TOPALIGN, 100, 100, 100, 100},
        {"right", TPM_RIGHTALIGN, 300, 100, 300 - w, 100},
        {"centre", TPM_CENTERALIGN, 240, 100, 240 - w / 2, 100},
        {"bottom", TPM_BOTTOMALIGN, 100, 400, 100, 400 - h},
        {"vertical centre", TPM_VCENTERALIGN, 100, 300, 100, 300 - h / 2},
        {"left-aligned at the right edge opens leftwards", 0, 470, 100, 470 - w, 100},
        {"top-aligned at the bottom opens upwards", 0, 100, 630, 100, 630 - h},
        {"right-aligned at the left edge opens rightwards", TPM_RIGHTALIGN, 10, 100, 10, 100},
        {"bottom-aligned at the top opens downwards", TPM_BOTTOMALIGN, 100, 10, 100, 10},
        {"centred at the edge is pushed inside", TPM_CENTERALIGN, 475, 100, 480 - w, 100},
        {"off the screen is pulled back", 0, -50, 700, 0, 640 - h},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT r = open_rect([&](auto fn) { return track(c.flags | TPM_RETURNCMD, c.x, c.y, fn); });
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.right - r.left, w);
        EXPECT_EQ(r.bottom - r.top, h);
    }
}

TEST_F(MenuTest, ExcludedRectangleIsNotCovered) {
    // The point (100, 100) lies inside this rectangle. The horizontal case moves the menu to its
    // right edge, x 200, and keeps y; the vertical case moves it to the bottom edge, y 120, and
    // keeps x.
    const RECT exclude{90, 90, 200, 120};
    struct Case {
        const char* name;
        UINT flags;
        LONG left, top;
    };
    const Case cases[] = {
        {"sideways", TPM_HORIZONTAL, 200, 100},
        {"below with TPM_VERTICAL", TPM_VERTICAL, 100, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT r = open_rect([&](auto fn) {
            // Registered by hand because the fixture's track takes no TPMPARAMS. It has to come
            // before the call, which blocks until the menu closes.
            testkit::on_next_menu(fn);
            TPMPARAMS params{sizeof(TPMPARAMS), exclude};
            return TrackPopupMenuEx(m_menu, c.flags | TPM_RETURNCMD, 100, 100, m_owner, &params);
        });
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
    }
}

TEST_F(MenuTest, SubmenuOpensOnTheSideWithRoom) {
    struct Case {
        const char* name;
        UINT flags;
        int x;
        bool right_side;
    };
    // Right-aligned at 479, the menu leaves one pixel on its right, so the submenu has to open
    // leftwards.
    const Case cases[] = {
        {"room on the right", 0, 100, true},
        {"at the right edge", TPM_RIGHTALIGN, 479, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        track(c.flags | TPM_RETURNCMD, c.x, 300, [&](HMENU) {
            testkit::press(VK_DOWN); // from "One" to "More"
            testkit::press(VK_RIGHT);
            // The submenu overlaps its menu by 2 pixels: beside a menu whose right edge is 180, it
            // starts at 178.
            std::vector<RECT> levels = menu_open_rects();
            ASSERT_EQ(levels.size(), 2u);
            if (c.right_side)
                EXPECT_EQ(levels[1].left, levels[0].right - 2);
            else
                EXPECT_EQ(levels[1].right, levels[0].left + 2);
            EXPECT_LE(levels[1].right, 480);
            testkit::close_menu();
        });
    }
}

} // namespace
} // namespace olza::menu_test
