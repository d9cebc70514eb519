// The functions menu: the button table from the inputs, the layout rule, and the menu driven
// headless (taps, slides, long presses, page switch, hidden keys), with screenshots of both pages.

#include "libs/tslinkT/screens/func_menu_dialog.h"
#include "libs/tslinkT/tests/core/core_fixture.h"

#include "platform/core/constants.h"
#include "platform/core/handles.h"
#include "platform/device/play_sound.h"
#include "platform/device/sound.h"
#include "platform/files/file_api.h"
#include "platform/files/file_system.h"
#include "platform/user/messages.h"
#include "platform/user/user.h"

#include <vector>

namespace tscore_test {
namespace {

using olza::testkit::on_next_modal;
using olza::testkit::save_screenshot;

// What the simulated instrument reports: every function but the camera.
constexpr int kFullCap1 = 0x10 | 0x200 | 0x04 | 0x01 | 0x100;
// Of the second capability word only 0x04 is set, which is what gives cell 21 its autofocus
// action; the camera row of the table swaps it for 0x08.
constexpr int kFullCap2 = 0x04;

TEST(FuncMenuCells, VariantsEnablingAndActionsFollowTheInputs) {
    struct Case {
        const char* what;
        FuncMenuInputs in;
        int k, variant;
        bool enabled;
        int action, long_action;
    };
    // The fields not set here keep their defaults, and the rows lean on them: reflector 0 is the
    // prism, commands are released and no foresight is set.
    FuncMenuInputs full;
    full.cap1 = kFullCap1;
    full.cap2 = kFullCap2;
    full.link_kind = 1;
    auto with = [&](auto change) {
        FuncMenuInputs in = full;
        change(in);
        return in;
    };
    // Greying a cell leaves its actions in place, as in the row without reflectorless; the row
    // without autofocus is the reverse, enabled but with both actions 0. The variants of cell 6
    // fit aim_method * 2 + tracking: 0 * 2 + 1 = 1, 1 * 2 + 0 = 2 and 2 * 2 + 1 = 5.
    const Case cases[] = {
        {"reflector prism", full, 0, 0, true, 1, 18},
        {"reflector non-prism", with([](auto& i) { i.reflector = 1; }), 0, 1, true, 1, 18},
        {"no reflectorless", with([](auto& i) { i.cap1 = 0; }), 0, 0, false, 1, 18},
        {"laser greyed with the prism", full, 2, 0, false, 3, 0},
        {"laser on, non-prism", with([](auto& i) { i.reflector = 1, i.laser = 1; }), 2, 1, true, 3, 0},
        {"laser greyed on link kind 2", with([](auto& i) { i.reflector = 1, i.link_kind = 2; }), 2, 0, false,
         3, 0},
        {"tracking on", with([](auto& i) { i.tracking = 1; }), 6, 1, true, 7, 22},
        {"narrow grip off", with([](auto& i) { i.aim_method = 1; }), 6, 2, true, 7, 22},
        {"long narrow grip on", with([](auto& i) { i.aim_method = 2, i.tracking = 1; }), 6, 5, true, 7, 22},
        {"no tracking", with([](auto& i) { i.cap1 = 0x10; }), 6, 0, false, 7, 22},
        {"guide light fast", with([](auto& i) { i.guide = 2; }), 7, 2, true, 8, 19},
        {"camera: video", with([](auto& i) { i.cap2 = 0x08, i.guide = 2; }), 7, 4, true, 16, 0},
        {"robot", full, 9, 0, true, 10, 21},
        {"robot without remote", with([](auto& i) { i.cap1 = 0x100; }), 9, 0, false, 10, 21},
        {"link kind 2: search window", with([](auto& i) { i.link_kind = 2; }), 9, 1, true, 20, 0},
        {"link kind 2 without search", with([](auto& i) { i.link_kind = 2, i.cap1 = 0x01; }), 9, 1, false, 20,
         0},
        {"search", full, 10, 0, true, 11, 20},
        {"centring without search", with([](auto& i) { i.cap1 = 0; }), 11, 0, false, 12, 20},
        {"angle setting", full, 12, 0, true, 17, 0},
        {"stake out, commands held", with([](auto& i) { i.commands_released = 0; }), 15, 0, false, 32, 0},
        {"version, commands held", with([](auto& i) { i.commands_released = 0; }), 18, 0, true, 34, 0},
        {"autofocus", full, 21, 0, true, 15, 23},
        {"no autofocus: blank and inert", with([](auto& i) { i.cap2 = 0; }), 21, 0, true, 0, 0},
        {"foresight not set", full, 22, 0, false, 35, 0},
        {"foresight set", with([](auto& i) { i.foresight_set = 1; }), 22, 0, true, 35, 0},
        {"missing line", full, 23, 0, true, 25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FuncMenuCell cell = FuncMenuCells(c.in)[static_cast<size_t>(c.k)];
        EXPECT_EQ(cell.variant, c.variant);
        EXPECT_EQ(cell.enabled, c.enabled);
        EXPECT_EQ(cell.action, c.action);
        EXPECT_EQ(cell.long_action, c.long_action);
    }
    // Commands held grey exactly the six cells of the main program's functions.
    const auto held = FuncMenuCells(with([](auto& i) { i.commands_released = 0, i.foresight_set = 1; }));
    // The foresight was set above so that cell 22, action 35, stays enabled; it greys for a reason
    // of its own and would otherwise join the list.
    std::vector<int> greyed;
    for (int k = 12; k < 24; ++k)
        if (!held[static_cast<size_t>(k)].enabled)
            greyed.push_back(held[static_cast<size_t>(k)].action);
    // The order is that of the cells: 32 comes from cell 15 and 25 from cell 23, while the version
    // cell's 34 is missing because holding the commands does not grey it.
    EXPECT_EQ(greyed, (std::vector<int>{32, 33, 24, 31, 28, 25}));
}

// A cell's place follows from k % 12: the column is that / 3 and the row, counted from the bottom,
// that % 3.
TEST(FuncMenuCells, LayoutFillsColumnsFromTheBottomUp) {
    // Client 240 x 270: columns of 59, rows of 90.
    EXPECT_EQ(FuncMenuCellRect(0, 0, 0, 240, 270), (FuncMenuRect{2, 181, 60, 270}));
    EXPECT_EQ(FuncMenuCellRect(2, 0, 0, 240, 270), (FuncMenuRect{2, 1, 60, 90}));
    EXPECT_EQ(FuncMenuCellRect(3, 0, 0, 240, 270), (FuncMenuRect{61, 181, 119, 270}));
    EXPECT_EQ(FuncMenuCellRect(11, 0, 0, 240, 270), (FuncMenuRect{179, 1, 237, 90}));
    EXPECT_EQ(FuncMenuCellRect(23, 0, 0, 240, 270), FuncMenuCellRect(11, 0, 0, 240, 270));
    // The four numbers are edges, not a size: 10..250 by 20..290 is again 240 x 270, and cell 1,
    // at {2, 91, 60, 180} from the origin, moves by 10 and 20.
    EXPECT_EQ(FuncMenuCellRect(1, 10, 20, 250, 290), (FuncMenuRect{12, 111, 70, 200}));
}

// Prepares an open library with the full capabilities and sends stylus messages straight to the
// menu's window. The tests hand the dialog only its own fields, such as reflector and guide.
class FuncMenu : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        TsCore& core = open_library(bar().hwnd());
        core.Measure().capability1 = kFullCap1;
        core.Measure().capability2 = kFullCap2;
        core.Measure().link_kind = 1;
        // Drops the sounds of the set-up, so menu_sound() answers only for what the test itself
        // does.
        olza::wave_log_clear();
    }
    static LPARAM at(POINT p) { return MAKELPARAM(p.x, p.y); }
    static POINT centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    static void down(HWND w, POINT p) { SendMessage(w, WM_LBUTTONDOWN, MK_LBUTTON, at(p)); }
    static void move(HWND w, POINT p) { SendMessage(w, WM_MOUSEMOVE, MK_LBUTTON, at(p)); }
    static void up(HWND w, POINT p) { SendMessage(w, WM_LBUTTONUP, 0, at(p)); }
    // The log is not cleared between steps: once the sound has played this stays true, so a check
    // that it has not played must come before the first step that plays it.
    static bool menu_sound() {
        for (const auto& w : olza::wave_log())
            if (w.name == u"#894")
                return true;
        return false;
    }
};

TEST_F(FuncMenu, BothPagesAndATapReturnsItsAction) {
    FuncMenuDialog menu;
    menu.reflector = 1;
    menu.guide = 1;
    // The handler has to be registered before DoModal(), which returns only when the menu has
    // closed; the steps inside run while it is open.
    on_next_modal([&](HWND dialog) {
        EXPECT_EQ(olza::testkit::text_of(dialog), u"機能メニュー ( [Morvane]キーで頁切替 )");
        EXPECT_EQ(menu.Page(), 0);
        save_screenshot("tslinkT_funcmenu_page1");
        menu.SwitchPage();
        olza::testkit::pump();
        EXPECT_EQ(menu.Page(), 1);
        EXPECT_TRUE(menu_sound());
        save_screenshot("tslinkT_funcmenu_page2");
        const POINT p = centre(menu.CellRect(12)); // 角度設定
        down(dialog, p);
        up(dialog, p);
    });
    EXPECT_EQ(menu.DoModal(), IDOK);
    EXPECT_EQ(menu.SelectedAction(), 17);
    // The next opening shows the page last shown; a tap there (same place as 1.1 on page one).
    on_next_modal([&](HWND dialog) {
        EXPECT_EQ(menu.Page(), 1);
        // Cell 0 has the rectangle of cell 12, so with page two showing the tap must give 17 and
        // not cell 0's own action 1.
        const POINT p = centre(menu.CellRect(0));
        down(dialog, p);
        up(dialog, p);
    });
    EXPECT_EQ(menu.DoModal(), IDOK);
    EXPECT_EQ(menu.SelectedAction(), 17);
}

TEST_F(FuncMenu, SlidesLongPressesAndGreyedCells) {
    FuncMenuDialog menu;
    on_next_modal([&](HWND dialog) {
        const RECT reflector = menu.CellRect(0), laser = menu.CellRect(2);
        // Five pixels past the right edge lands in the neighbouring cell: in the 240 x 270 layout
        // 60 + 5 = 65, inside cell 3's 61..119. The release there must not choose that cell
        // either.
        const POINT outside{reflector.right + 5, (reflector.top + reflector.bottom) / 2};
        // A press slid off and released outside selects nothing; the menu stays.
        down(dialog, centre(reflector));
        move(dialog, outside);
        up(dialog, outside);
        EXPECT_TRUE(IsWindow(dialog));
        // A long press released outside: nothing either.
        down(dialog, centre(reflector));
        move(dialog, outside);
        olza::testkit::advance(600);
        up(dialog, outside);
        EXPECT_TRUE(IsWindow(dialog));
        // The stylus was off the cell while the time ran out, so the long press did not sound.
        EXPECT_FALSE(menu_sound());
        // The laser cell is greyed with the prism: a beep, nothing pressed.
        olza::sound_log_clear();
        down(dialog, centre(laser));
        up(dialog, centre(laser));
        EXPECT_TRUE(IsWindow(dialog));
        bool beeped = false;
        for (const auto& e : olza::sound_log())
            beeped |= e.kind == olza::SoundEvent::Kind::MessageBeep;
        EXPECT_TRUE(beeped);
        // A long press released inside returns the long-press action (target details).
        down(dialog, centre(reflector));
        olza::testkit::advance(600);
        // The sound comes during the hold, before the release that returns the action.
        EXPECT_TRUE(menu_sound());
        up(dialog, centre(reflector));
    });
    EXPECT_EQ(menu.DoModal(), IDOK);
    EXPECT_EQ(menu.SelectedAction(), 18);
}

// A greyed cell looks greyed: its caption drawn grey, where a cell that takes a tap has it black
// (the cells' faces and the greyed inside are the same light grey).
TEST_F(FuncMenu, GreyedCellsShowTheirCaptionsGrey) {
    // Counts pixels by reading the dialog's window back, leaving out three pixels on each side to
    // keep the cell's border out of the counts.
    const auto caption_pixels = [](HWND dialog, const RECT& cell) {
        struct Count {
            int black = 0;
            int dark = 0; // any caption pixel: darker than the face
        } count;
        HDC dc = GetDC(dialog);
        for (int y = cell.top + 3; y < cell.bottom - 3; ++y)
            for (int x = cell.left + 3; x < cell.right - 3; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                count.black += c == RGB(0, 0, 0);
                // All three channels must be below 0xC0, so a face of exactly C0C0C0 is not
                // counted; black pixels count here as well.
                count.dark += GetRValue(c) < 0xC0 && GetGValue(c) < 0xC0 && GetBValue(c) < 0xC0;
            }
        ReleaseDC(dialog, dc);
        return count;
    };
    for (int reflector : {0, 1}) {
        SCOPED_TRACE(reflector);
        FuncMenuDialog menu;
        menu.reflector = static_cast<int16_t>(reflector);
        on_next_modal([&](HWND dialog) {
            olza::testkit::pump();
            const auto laser = caption_pixels(dialog, menu.CellRect(2)); // greyed with the prism
            // Cell 5 takes a tap in both rounds, so its black caption shows that the reading works
            // at all.
            const auto reverse = caption_pixels(dialog, menu.CellRect(5));
            EXPECT_GT(reverse.black, 0);
            // Without this an empty caption would also pass the check for no black pixels.
            EXPECT_GT(laser.dark, 0);
            if (reflector == 0) {
                EXPECT_EQ(laser.black, 0);
                save_screenshot("tslinkT_funcmenu_greyed_laser");
            } else {
                EXPECT_GT(laser.black, 0);
            }
            SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        menu.DoModal();
    }
}

TEST_F(FuncMenu, HiddenKeys) {
    const std::u16string script = u"\\dance.txt";
    struct Case {
        const char* what;
        std::vector<BYTE> keys;
        bool script_file, foresight;
        int action; // 0: the menu stays open
    };
    const Case cases[] = {
        {"back-space with a foresight", {VK_BACK}, false, true, 35},
        {"back-space without one", {VK_BACK}, false, false, 0},
        {"script run", {kFuncMenuScriptKey}, true, false, 37},
        {"timed script run", {kFuncMenuTimedScriptKey}, true, false, 38},
        {"script run without the file", {kFuncMenuScriptKey}, false, false, 0},
        {"four keys in any order", {'9', '1', '1', '7', '3'}, false, false, 36},
        {"three of the four", {'9', '1', '7'}, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what an earlier row left, so the row without the file really has none; a failure
        // because it is not there does not matter.
        DeleteFile(script.c_str());
        if (c.script_file) {
            HANDLE f = CreateFile(script.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            ASSERT_NE(f, INVALID_HANDLE_VALUE);
            // Opened with share mode 0, the file could not be opened or deleted by others until
            // this handle is closed.
            CloseHandle(f);
        }
        FuncMenuDialog menu;
        menu.foresight_set = c.foresight ? 1 : 0;
        on_next_modal([&](HWND) {
            // In the row with five presses the repeated '1' does no harm: 1, 3, 7 and 9 have all
            // been pressed once the last key, 3, goes down.
            for (BYTE k : c.keys)
                olza::testkit::press(k);
            // No key chose anything, so the menu must be closed from here or DoModal() would wait
            // for ever.
            if (menu.SelectedAction() == 0) // still open
                menu.EndDialog(IDCANCEL);
        });
        const INT_PTR result = menu.DoModal();
        EXPECT_EQ(result, c.action ? IDOK : IDCANCEL);
        if (c.action) {
            EXPECT_EQ(menu.SelectedAction(), c.action);
        }
    }
}

} // namespace
} // namespace tscore_test
