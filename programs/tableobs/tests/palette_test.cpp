// The four tool windows of the button column, driven headless in the running program: their
// sizes and grids, the pictures and faces of the command windows, the disabled buttons, the pen
// colours, the clamp to the work area and closing without a command when they lose activation.

#include "programs/tableobs/tableobs_resource.h"
#include "programs/tableobs/tests/table_program_test.h"

#include "libs/tableprefs/tableprefs.h"
#include "platform/core/constants.h"
#include "platform/screen/screen.h"
#include "platform/testkit/ui.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

namespace olza::tableobs {
namespace {

using testkit::tap;

class PaletteTest : public testing::TableProgramTest {
protected:
    // The tool window holding the button with that id.
    static HWND PaletteOf(int firstId) {
        HWND b = Item(firstId);
        return b != nullptr ? GetParent(b) : nullptr;
    }
    static RECT InParent(HWND w) {
        RECT r{};
        GetWindowRect(w, &r);
        POINT a{r.left, r.top}, b{r.right, r.bottom};
        ScreenToClient(GetParent(w), &a);
        ScreenToClient(GetParent(w), &b);
        return {a.x, a.y, b.x, b.y};
    }
};

TEST_F(PaletteTest, SizesGridsAndDisabledButtons) {
    struct Case {
        int button;
        int firstId, count, columns;
        int width, height, buttonWidth, buttonHeight;
    };
    const Case cases[] = {{IDC_TABLE_COMMAND, 1003, 16, 4, 248, 168, 62, 42},
                          {IDC_TABLE_CHECK, 2201, 8, 4, 248, 84, 62, 42},
                          {IDC_TABLE_PEN, 2101, 32, 4, 120, 160, 30, 20},
                          {IDC_TABLE_LAYER, 1023, 16, 4, 120, 80, 30, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstId);
        tap(Item(c.button));
        HWND palette = PaletteOf(c.firstId);
        ASSERT_NE(palette, nullptr);
        EXPECT_TRUE(IsWindowVisible(palette));
        RECT client{};
        GetClientRect(palette, &client);
        EXPECT_EQ(client.right, c.width);
        EXPECT_EQ(client.bottom, c.height);
        // Opened at the top-right corner of its button.
        RECT button{}, window{};
        GetWindowRect(Item(c.button), &button);
        GetWindowRect(palette, &window);
        EXPECT_EQ(window.left, button.right);
        EXPECT_EQ(window.top, button.top);
        for (int i = 0; i < c.count; ++i) {
            const RECT r = InParent(GetDlgItem(palette, c.firstId + i));
            EXPECT_EQ(r.left, (i % c.columns) * c.buttonWidth) << i;
            EXPECT_EQ(r.top, (i / c.columns) * c.buttonHeight) << i;
            EXPECT_EQ(r.right - r.left, c.buttonWidth) << i;
            EXPECT_EQ(r.bottom - r.top, c.buttonHeight) << i;
        }
        SendMessage(palette, WM_COMMAND, IDCANCEL, 0);
    }
    for (int id : {1005, 1006, 2207})
        EXPECT_FALSE(IsWindowEnabled(Item(id))) << id;
    for (int id : {1003, 1007, 1018, 2201, 2208})
        EXPECT_TRUE(IsWindowEnabled(Item(id))) << id;
}

TEST_F(PaletteTest, CommandButtonsShowTheirPictureOnTheLightFace) {
    tap(Item(IDC_TABLE_COMMAND));
    testkit::save_screenshot("tableobs_command_palette");
    RECT empty{}, first{};
    GetWindowRect(Item(1005), &empty);
    GetWindowRect(Item(1003), &first);
    // Inside the frame of an empty button: the face; the transparent picture leaves it showing.
    EXPECT_EQ(screen_pixel((empty.left + empty.right) / 2, empty.top + 10), RGB(216, 243, 250));
    EXPECT_EQ(screen_pixel(first.left + 5, first.top + 5), RGB(216, 243, 250));
    // The input plot's red cross, centred at (20, 14) of its picture, which sits 2 pixels in.
    EXPECT_EQ(screen_pixel(first.left + 2 + 20, first.top + 14), RGB(200, 0, 0));
    tap(Item(IDC_TABLE_CHECK));
    RECT area{};
    GetWindowRect(Item(2204), &area);
    EXPECT_EQ(screen_pixel(area.left + 5, area.top + 5), RGB(216, 243, 250));
}

TEST_F(PaletteTest, PenColourNineStoresEightAndShowsGrey) {
    tap(Item(IDC_TABLE_PEN));
    RECT nine{};
    GetWindowRect(Item(2109), &nine);
    EXPECT_EQ(screen_pixel(nine.left + 4, nine.top + 4), RGB(128, 128, 128));
    tap(Item(2109));
    testkit::pump();
    EXPECT_FALSE(IsWindowVisible(PaletteOf(2101)));
    EXPECT_EQ(JknGetColorNo(), 8);
    EXPECT_EQ(testkit::text_of(Item(IDC_TABLE_PEN)), u"P:9");
    RECT pen{};
    GetWindowRect(Item(IDC_TABLE_PEN), &pen);
    EXPECT_EQ(screen_pixel(pen.left + 6, pen.top + 6), RGB(128, 128, 128));
    // White text somewhere on the grey face.
    bool white = false;
    for (int y = pen.top; y < pen.bottom && !white; ++y)
        for (int x = pen.left + 6; x < pen.right - 6 && !white; ++x)
            white = screen_pixel(x, y) == RGB(255, 255, 255);
    EXPECT_TRUE(white);
    testkit::save_screenshot("tableobs_pen_nine");
}

TEST_F(PaletteTest, NearTheScreenEdgeTheWindowStaysInTheWorkArea) {
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // The layer button moved to the lower right corner of the screen.
    HWND layer = Item(IDC_TABLE_LAYER);
    POINT corner{work.right - 40, work.bottom - 30};
    ScreenToClient(Main(), &corner);
    SetWindowPos(layer, nullptr, corner.x, corner.y, 30, 20, SWP_NOZORDER);
    tap(layer);
    HWND palette = PaletteOf(1023);
    ASSERT_TRUE(IsWindowVisible(palette));
    RECT r{};
    GetWindowRect(palette, &r);
    EXPECT_EQ(r.right, work.right);
    EXPECT_EQ(r.bottom, work.bottom);
}

TEST_F(PaletteTest, LosingActivationClosesWithoutACommand) {
    JknPutLayNo(3);
    tap(Item(IDC_TABLE_LAYER));
    HWND palette = PaletteOf(1023);
    ASSERT_TRUE(IsWindowVisible(palette));
    RECT button{};
    GetWindowRect(Item(IDC_TABLE_LAYER), &button);
    testkit::tap_at(400, 600); // on the map, outside the window
    testkit::pump();
    EXPECT_FALSE(IsWindowVisible(palette));
    EXPECT_EQ(JknGetLayNo(), 3);
}

} // namespace
} // namespace olza::tableobs
