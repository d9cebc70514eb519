// The image memo window headless, over the real drawing library: layout at 96 and 192 DPI, the
// tool box's cells and highlight, the option buttons shown per tool and their faces drawn into
// small DIBs, the choosers, clear, save, close and the profile.

#include "photonote/dpi_scale.h"
#include "photonote/memo_dlg.h"
#include "photonote/memo_library.h"

#include "outside/photonote/photonote_resource.h"
#include "outside/photonote/tests/png_files.h"

#include "platform/core/constants.h"
#include "platform/core/utf.h"
#include "platform/files/registry.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_settings.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/mfc/win_app.h"
#include "platform/screen/screen.h"
#include "platform/testkit/ui.h"
#include "platform/user/user.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

namespace {

using memotool::call;
using memotool::memo_library;
namespace tk = olza::testkit;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

RECT client_rect_of(HWND parent, HWND child) {
    RECT r{};
    ::GetWindowRect(child, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ::ScreenToClient(parent, &a);
    ::ScreenToClient(parent, &b);
    return {a.x, a.y, b.x, b.y};
}

bool overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The memo window records which tool the library had when the tool box's WM_APP came.
class RecordingDlg : public CMemoDlg {
public:
    using CMemoDlg::CMemoDlg;
    std::vector<std::pair<int, int>> tool_messages; // {tool sent, library's tool then}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_APP)
            tool_messages.push_back(
                {static_cast<int>(static_cast<LONG_PTR>(wParam)), call(memo_library().GetCommand, -9)});
        return CMemoDlg::WindowProc(message, wParam, lParam);
    }
};

class MemoWindowTest : public tk::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        std::filesystem::create_directories(root() / "Disk");
        photonote_test::write_png(root() / "Disk" / "back_1.png", 320, 240,
                                  [](int x, int) { return x < 160 ? 0x808080u : 0xA0A0A0u; });
        m_app = std::make_unique<CWinApp>(u"photonote");
        m_app->SetRegistryKey(u"Morvane");
        // The library's settings live as long as the process: each test starts from the defaults.
        const auto& lib = memo_library();
        call(lib.SetStamp, -1, 1);
        call(lib.SetStampSize, -1, 1);
    }
    void TearDown() override {
        call(memo_library().End, -1);
        m_app.reset();
        olza::screen_set_size(480, 640);
        olza::set_screen_caps(olza::ScreenCaps{});
        ScreenTest::TearDown();
    }
    // A screen of that resolution: 192 DPI doubles the pixels of the 96-DPI screen.
    static void set_dpi(int dpi) {
        olza::screen_set_size(480 * dpi / 96, 640 * dpi / 96);
        olza::ScreenCaps caps = olza::screen_caps();
        caps.dpi = dpi;
        olza::set_screen_caps(caps);
    }
    // Opens the window on the picture; fn runs inside it once it is shown and closes it (or the
    // window is closed after it).
    void run(const std::function<void(RecordingDlg&)>& fn,
             const std::u16string& save = u"\\Disk\\back(memo)_1.png") {
        RecordingDlg dialog(u"\\Disk\\back_1.png", save);
        bool ran = false;
        tk::on_next_modal([&](HWND) {
            ran = true;
            fn(dialog);
            if (::IsWindowVisible(dialog.m_hWnd) && call(memo_library().IsEdit, -1) != -1) {
                // Unsaved changes would ask; the test has what it wanted.
                if (call(memo_library().IsEdit, -1) == 1)
                    tk::answer_next_message_box(IDYES);
                dialog.SendMessage(WM_CLOSE);
            }
        });
        m_app->m_pMainWnd = &dialog;
        const int result = dialog.DoModal();
        EXPECT_NE(result, -1);
        m_app->m_pMainWnd = nullptr;
        EXPECT_TRUE(ran);
        // The main window's end asked the loop to quit, as the program ends then: not here.
        MSG quit{};
        while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    static HWND item(CMemoDlg& d, int id) { return ::GetDlgItem(d.m_hWnd, id); }
    // A stylus stroke across the middle of the editing area, in its canvas.
    static void scribble(CMemoDlg& d) {
        HWND canvas = ::GetWindow(item(d, IDC_EDIT_AREA), GW_CHILD);
        ASSERT_NE(canvas, nullptr);
        RECT r{};
        ::GetClientRect(canvas, &r);
        const int y = r.bottom / 2;
        SendMessage(canvas, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right / 4, y));
        SendMessage(canvas, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right / 2, y));
        SendMessage(canvas, WM_LBUTTONUP, 0, MAKELPARAM(r.right * 3 / 4, y));
    }
    static void press_cell(CMemoDlg& d, int cell, bool release = true) {
        HWND box = item(d, IDC_TOOLBOX);
        const auto* tools = static_cast<CMemoToolBox*>(CWnd::FromHandle(box));
        const int w = tools->cell_width(), h = tools->cell_height();
        const int x = (cell / 4) * w + w / 2, y = (cell % 4) * h + h / 2;
        SendMessage(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        if (release)
            SendMessage(box, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    static std::set<int> visible_options(CMemoDlg& d) {
        std::set<int> out;
        for (int id : {IDC_COLOR, IDC_LINE, IDC_CLEAR, IDC_ERASE, IDC_STAMP, IDC_STAMP_SIZE})
            if (::IsWindowVisible(item(d, id)))
                out.insert(id);
        return out;
    }
    static int profile(const char16_t* name) {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Morvane\\photonote\\Settings", 0, KEY_ALL_ACCESS,
                         &key) != ERROR_SUCCESS)
            return -100;
        DWORD value = 0, size = sizeof value, type = 0;
        const bool ok = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) ==
                        ERROR_SUCCESS;
        RegCloseKey(key);
        return ok ? static_cast<int>(value) : -100;
    }

    std::unique_ptr<CWinApp> m_app;
};

// A button's face drawn into a small DIB, as the window would draw it.
struct Face {
    static constexpr int kW = 48;
    static constexpr int kH = 32;
    olza::GdiObject<HBITMAP> bitmap;
    olza::UniqueDc dc;
    HGDIOBJ old = nullptr;
    explicit Face(CToolButtonBase& button, UINT state) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kW, -kH, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        dc.reset(CreateCompatibleDC(nullptr));
        old = SelectObject(dc, bitmap.get());
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = state;
        dis.hwndItem = button.m_hWnd;
        dis.hDC = dc;
        dis.rcItem = {0, 0, kW, kH};
        button.DrawItem(&dis);
    }
    ~Face() { SelectObject(dc, old); }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
    int count(COLORREF c, int row) const {
        int n = 0;
        for (int x = 0; x < kW; ++x)
            n += at(x, row) == c;
        return n;
    }
    int count_column(COLORREF c, int column) const {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            n += at(column, y) == c;
        return n;
    }
    int count_all(COLORREF c) const {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            n += count(c, y);
        return n;
    }
};

TEST_F(MemoWindowTest, LayoutAt96And192Dpi) {
    for (const int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        set_dpi(dpi);
        const auto s = [dpi](int n) { return (n * dpi + 48) / 96; };
        run([&](RecordingDlg& d) {
            RECT client{};
            ::GetClientRect(d.m_hWnd, &client);
            const auto& l = d.layout();
            const RECT save = client_rect_of(d.m_hWnd, item(d, IDC_SAVE));
            const RECT box = client_rect_of(d.m_hWnd, item(d, IDC_TOOLBOX));
            EXPECT_EQ(l.frame, 2 * s(1));
            EXPECT_EQ(l.column.right, client.right - s(2));
            EXPECT_EQ(l.column.top, s(2));
            EXPECT_EQ(l.column.bottom, save.top - s(2));
            EXPECT_EQ(l.column.right - l.column.left, s(48) + 2 * (2 * s(1) + s(1)));
            EXPECT_EQ(box.left, l.column.left + 3 * s(1));
            EXPECT_EQ(box.top, l.column.top + 3 * s(1));
            // The tool pictures at the screen's scale: cells of s(24), big enough for a finger.
            EXPECT_EQ(box.right - box.left, s(48));
            EXPECT_EQ(box.bottom - box.top, s(96));
            // ... in their colours (a copy made on a memory DC's bitmap would be black and white).
            std::set<COLORREF> colours;
            HWND tools = item(d, IDC_TOOLBOX);
            ::UpdateWindow(tools);
            HDC dc = ::GetDC(tools);
            for (int y = 0; y < box.bottom - box.top; y += 2)
                for (int x = 0; x < box.right - box.left; x += 2)
                    colours.insert(::GetPixel(dc, x, y));
            ::ReleaseDC(tools, dc);
            EXPECT_GT(colours.size(), 2u);
            // Save spans the column; the editing area reaches its bottom.
            EXPECT_EQ(save.left, l.column.left);
            EXPECT_EQ(save.right, l.column.right);
            EXPECT_EQ(l.area.left, s(2));
            EXPECT_EQ(l.area.right, l.column.left - s(1));
            EXPECT_EQ(l.area.top, l.column.top);
            EXPECT_EQ(l.area.bottom, save.bottom);
            const RECT inside = client_rect_of(d.m_hWnd, item(d, IDC_EDIT_AREA));
            EXPECT_EQ(inside.left, l.area.left + l.frame);
            EXPECT_EQ(inside.bottom, l.area.bottom - l.frame);
            // Three rows from the inner column's bottom, s(1) apart, at most half as high as wide.
            const RECT colour = client_rect_of(d.m_hWnd, item(d, IDC_COLOR));
            const RECT line = client_rect_of(d.m_hWnd, item(d, IDC_LINE));
            const RECT stamp = client_rect_of(d.m_hWnd, item(d, IDC_STAMP));
            const RECT size = client_rect_of(d.m_hWnd, item(d, IDC_STAMP_SIZE));
            EXPECT_EQ(colour.bottom, l.column.bottom - 3 * s(1));
            EXPECT_EQ(line.bottom, colour.top - s(1));
            EXPECT_EQ(stamp.bottom, line.top - s(1));
            EXPECT_LE(colour.bottom - colour.top, s(48) / 2);
            EXPECT_EQ(client_rect_of(d.m_hWnd, item(d, IDC_ERASE)).top, colour.top);
            EXPECT_EQ(client_rect_of(d.m_hWnd, item(d, IDC_CLEAR)).top, line.top);
            EXPECT_EQ(size.left - stamp.right, s(48) - 2 * ((s(48) - s(1)) / 2));
            EXPECT_EQ(stamp.left, box.left);
            EXPECT_EQ(size.right, box.right);
            const RECT parts[] = {box, colour, line, stamp, size, save, l.area};
            for (size_t i = 0; i < std::size(parts); ++i)
                for (size_t j = i + 1; j < std::size(parts); ++j)
                    EXPECT_FALSE(overlap(parts[i], parts[j])) << i << " and " << j;
            tk::save_screenshot("photonote_window_" + std::to_string(dpi) + "dpi");
        });
    }
}

TEST_F(MemoWindowTest, ToolBoxCellsPickToolsAndIgnoreTapsOutside) {
    run([&](RecordingDlg& d) {
        auto* box = static_cast<CMemoToolBox*>(CWnd::FromHandle(item(d, IDC_TOOLBOX)));
        EXPECT_EQ(box->current_cell(), 1); // the pencil, the library's tool at the start
        // Cells of 24 pixels drawn for the 96-DPI screen, at this screen's scale.
        const memotool::Dpi dpi = memotool::Dpi::of_screen();
        const int w = dpi.sx(24), h = dpi.sy(24);
        EXPECT_GT(dpi.x, 96);
        EXPECT_EQ(box->cell_width(), w);
        EXPECT_EQ(box->cell_height(), h);
        const int tools[8] = {-1, 0, 4, 3, -1, 1, 2, 5};
        for (int cell : {5, 6, 7, 2, 3, 1}) {
            SCOPED_TRACE(cell);
            press_cell(d, cell);
            EXPECT_EQ(call(memo_library().GetCommand, -1), tools[cell]);
            EXPECT_EQ(box->current_cell(), cell);
        }
        // Below the fourth row or right of the second column: nothing.
        for (POINT p : {POINT{10, 4 * h + 1}, POINT{2 * w + 1, 10}, POINT{2 * w + 12, 4 * h + 4}}) {
            d.tool_messages.clear();
            SendMessage(box->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
            EXPECT_EQ(call(memo_library().GetCommand, -1), 0);
            EXPECT_EQ(box->current_cell(), 1);
            EXPECT_TRUE(d.tool_messages.empty());
        }
    });
}

// Taps of the stylus (not sent messages) reach the tool box and the library's canvas.
TEST_F(MemoWindowTest, StylusTapsReachTheToolBoxAndTheCanvas) {
    run([&](RecordingDlg& d) {
        RECT box{};
        ::GetWindowRect(item(d, IDC_TOOLBOX), &box);
        const auto* tools = static_cast<CMemoToolBox*>(CWnd::FromHandle(item(d, IDC_TOOLBOX)));
        const int w = tools->cell_width(), h = tools->cell_height();
        tk::tap_at(box.left + w + w / 2, box.top + 3 * h + h / 2); // cell 7
        EXPECT_EQ(call(memo_library().GetCommand, -1), 5);
        tk::tap_at(box.left + w / 2, box.top + h + h / 2); // the pencil
        RECT area{};
        ::GetWindowRect(item(d, IDC_EDIT_AREA), &area);
        tk::tap_at((area.left + area.right) / 2, (area.top + area.bottom) / 2);
        EXPECT_EQ(call(memo_library().GetUndoCnt, -1), 1);
    });
}

TEST_F(MemoWindowTest, UndoAndRedoHighlightOnlyWhilePressed) {
    run([&](RecordingDlg& d) {
        auto* box = static_cast<CMemoToolBox*>(CWnd::FromHandle(item(d, IDC_TOOLBOX)));
        press_cell(d, 5); // the straight line
        scribble(d);
        scribble(d);
        const auto& lib = memo_library();
        EXPECT_EQ(call(lib.GetUndoCnt, -1), 2);
        press_cell(d, 0, false);
        EXPECT_EQ(box->current_cell(), 0);
        EXPECT_EQ(call(lib.GetUndoCnt, -1), 1); // one memo back
        SendMessage(box->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(12, 12));
        EXPECT_EQ(box->current_cell(), 5);
        press_cell(d, 4, false);
        EXPECT_EQ(box->current_cell(), 4);
        EXPECT_EQ(call(lib.GetRedoCnt, -1), 0);
        SendMessage(box->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(30, 12));
        EXPECT_EQ(box->current_cell(), 5);
        EXPECT_EQ(call(lib.GetUndoCnt, -1), 2);
        // Pressing undo or redo sends no tool message; the release tells the current tool again.
        d.tool_messages.clear();
        press_cell(d, 0, false);
        EXPECT_TRUE(d.tool_messages.empty());
        SendMessage(box->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(12, 12));
        EXPECT_EQ(d.tool_messages, (std::vector<std::pair<int, int>>{{1, 1}}));
    });
}

// The owner hears of the new tool while the library still has the old one.
TEST_F(MemoWindowTest, AToolCellSendsWmAppBeforeTheLibrarySetsTheTool) {
    run([&](RecordingDlg& d) {
        d.tool_messages.clear();
        press_cell(d, 6); // curve, tool 2
        press_cell(d, 3); // stamp, tool 3
        ASSERT_EQ(d.tool_messages.size(), 2u);
        EXPECT_EQ(d.tool_messages[0], (std::pair<int, int>{2, 0}));
        EXPECT_EQ(d.tool_messages[1], (std::pair<int, int>{3, 2}));
        EXPECT_EQ(call(memo_library().GetCommand, -1), 3);
    });
}

TEST_F(MemoWindowTest, OptionButtonsShownPerTool) {
    run([&](RecordingDlg& d) {
        const std::set<int> pen{IDC_COLOR, IDC_LINE};
        EXPECT_EQ(visible_options(d), pen); // the pencil at the start
        const struct {
            int cell;
            std::set<int> shown;
        } cases[] = {
            {5, pen},
            {6, pen},
            {7, pen},
            {3, {IDC_COLOR, IDC_LINE, IDC_STAMP, IDC_STAMP_SIZE}},
            {2, {IDC_CLEAR, IDC_ERASE}},
            {1, pen},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.cell);
            press_cell(d, c.cell);
            EXPECT_EQ(visible_options(d), c.shown);
        }
        d.SendMessage(WM_APP, static_cast<WPARAM>(-1), 0);
        EXPECT_TRUE(visible_options(d).empty());
    });
}

TEST_F(MemoWindowTest, StampSettingsComeFromTheProfileTheFirstTimeOnly) {
    m_app->WriteProfileInt(u"Settings", u"Stamp", 7);
    m_app->WriteProfileInt(u"Settings", u"StampSize", 2);
    run([&](RecordingDlg& d) {
        const auto& lib = memo_library();
        EXPECT_FALSE(d.stamp_settings_loaded());
        EXPECT_EQ(call(lib.GetStamp, -1), 1);
        press_cell(d, 3);
        EXPECT_TRUE(d.stamp_settings_loaded());
        EXPECT_EQ(call(lib.GetStamp, -1), 7);
        EXPECT_EQ(call(lib.GetStampSize, -1), 2);
        call(lib.SetStamp, -1, 4);
        press_cell(d, 1);
        press_cell(d, 3);
        EXPECT_EQ(call(lib.GetStamp, -1), 4);
    });
    // Written back at close, since the stamp tool was chosen.
    EXPECT_EQ(profile(u"Stamp"), 4);
    EXPECT_EQ(profile(u"StampSize"), 2);
}

TEST_F(MemoWindowTest, BevelColoursPressedAndNotPressed) {
    // Each of the two bevels is as many lines thick as one pixel at 96 DPI is at the screen's.
    const int t = memotool::Dpi::of_screen().sy(1);
    ASSERT_GE(t, 1);
    run([&](RecordingDlg& d) {
        auto* colour = static_cast<CToolButtonBase*>(CWnd::FromHandle(item(d, IDC_COLOR)));
        const int w = Face::kW, h = Face::kH;
        const COLORREF white = RGB(255, 255, 255), shadow = RGB(115, 109, 99);
        const Face up(*colour, 0);
        const Face down(*colour, ODS_SELECTED);
        EXPECT_EQ(up.at(0, 0), RGB(0, 0, 0));
        EXPECT_EQ(up.at(w - 1, h - 1), RGB(0, 0, 0));
        EXPECT_EQ(down.at(0, 0), RGB(0, 0, 0));
        for (int line = 1; line <= t; ++line) {
            SCOPED_TRACE(line);
            const int outer = line, inner = t + line;
            EXPECT_EQ(up.at(outer, 5), white);
            EXPECT_EQ(up.at(5, outer), white);
            EXPECT_EQ(up.at(w - 1 - outer, 5), shadow);
            EXPECT_EQ(up.at(5, h - 1 - outer), shadow);
            EXPECT_EQ(up.at(inner, 5), white);
            EXPECT_EQ(up.at(w - 1 - inner, 5), RGB(173, 170, 156));
            EXPECT_EQ(up.at(5, h - 1 - inner), RGB(173, 170, 156));
            EXPECT_EQ(down.at(outer, 5), shadow);
            EXPECT_EQ(down.at(w - 1 - outer, 5), white);
            EXPECT_EQ(down.at(inner, 5), RGB(63, 60, 54));
            EXPECT_EQ(down.at(5, inner), RGB(63, 60, 54));
            EXPECT_EQ(down.at(w - 1 - inner, 5), white);
            EXPECT_EQ(down.at(5, h - 1 - inner), white);
        }
        EXPECT_EQ(up.at(w / 2, h / 2), kRed); // the face in the current colour
    });
}

TEST_F(MemoWindowTest, LineWidthAndEraserSquareScaleWithTheDpi) {
    for (const int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        set_dpi(dpi);
        run([&](RecordingDlg& d) {
            const auto& lib = memo_library();
            call(lib.SetWidth, -1, 3);
            call(lib.SetEraseSize, -1, 2);
            auto* line = static_cast<CToolButtonBase*>(CWnd::FromHandle(item(d, IDC_LINE)));
            auto* erase = static_cast<CToolButtonBase*>(CWnd::FromHandle(item(d, IDC_ERASE)));
            const Face l(*line, 0);
            EXPECT_EQ(l.count_column(kRed, Face::kW / 2), 3 * dpi / 96);
            const Face e(*erase, 0);
            EXPECT_EQ(e.count(RGB(0, 0, 0), Face::kH / 2) - 2, 2 * 2 * dpi / 96); // less the outline
        });
    }
}

TEST_F(MemoWindowTest, StampFacesShowTheDateGlyphInTheColourAndTheSizes) {
    run([&](RecordingDlg& d) {
        const auto& lib = memo_library();
        call(lib.SetColor, -1, 2); // blue
        call(lib.SetStamp, -1, 0);
        auto* stamp = static_cast<CToolButtonBase*>(CWnd::FromHandle(item(d, IDC_STAMP)));
        EXPECT_GT(Face(*stamp, 0).count_all(kBlue), 10);
        call(lib.SetStamp, -1, 8); // a filled circle from the library
        EXPECT_GT(Face(*stamp, 0).count_all(kBlue), 10);
        auto* size = static_cast<CToolButtonBase*>(CWnd::FromHandle(item(d, IDC_STAMP_SIZE)));
        std::vector<int> inks;
        for (int s = 0; s < 3; ++s) {
            call(lib.SetStampSize, -1, s);
            inks.push_back(Face(*size, 0).count_all(RGB(0, 0, 0)));
        }
        // "小", "中", "大": three different glyphs in black.
        EXPECT_NE(inks[0], inks[1]);
        EXPECT_NE(inks[1], inks[2]);
        EXPECT_NE(inks[0], inks[2]);
        tk::save_screenshot("photonote_stamp_faces");
    });
}

TEST_F(MemoWindowTest, ColourChoiceRedrawsTheOtherButtonsAndADoubleTapIsTwoPresses) {
    run([&](RecordingDlg& d) {
        press_cell(d, 3); // colour, line, stamp and size shown
        tk::pump();
        int opened = 0;
        tk::on_next_modal([&](HWND popup) {
            ++opened;
            tk::tap(tk::find_control(popup, IDC_PHOTONOTE_CELL0 + 2)); // blue
        });
        tk::tap(item(d, IDC_COLOR));
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(call(memo_library().GetColor, -1), 2);
        tk::pump();
        const RECT line = client_rect_of(nullptr, item(d, IDC_LINE));
        EXPECT_EQ(olza::screen_pixel((line.left + line.right) / 2, (line.top + line.bottom) / 2), kBlue);
        tk::save_screenshot("photonote_blue_chosen");

        // Two quick taps open the chooser twice.
        for (int i = 0; i < 2; ++i)
            tk::on_next_modal([&](HWND popup) {
                ++opened;
                tk::tap(tk::find_control(popup, IDCANCEL));
            });
        tk::tap(item(d, IDC_COLOR));
        tk::tap(item(d, IDC_COLOR));
        EXPECT_EQ(opened, 3);
        EXPECT_EQ(call(memo_library().GetColor, -1), 2);
    });
}

// "全消去" is written in the button's own font, as "保存" beside it, not in the small stock font.
TEST_F(MemoWindowTest, TheClearButtonWritesItsCaptionInItsFont) {
    run([&](RecordingDlg& d) {
        press_cell(d, 2); // eraser: clear shown
        tk::pump();
        HWND clear = item(d, IDC_CLEAR);
        RECT r{};
        ::GetWindowRect(clear, &r);
        // The caption's dark ink, clear of the black outline and the bevel.
        const auto dark = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 270; };
        int left = r.right, right = r.left;
        for (int y = r.top + 6; y < r.bottom - 6; ++y)
            for (int x = r.left + 6; x < r.right - 6; ++x)
                if (dark(olza::screen_pixel(x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                }
        tk::save_screenshot("photonote_eraser_options");
        ASSERT_LT(left, right) << "no caption drawn";
        HDC dc = ::GetDC(nullptr);
        HGDIOBJ before =
            ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessage(clear, WM_GETFONT, 0, 0)));
        SIZE extent{};
        ::GetTextExtentPoint32(dc, u"全消去", 3, &extent);
        ::SelectObject(dc, before);
        ::ReleaseDC(nullptr, dc);
        EXPECT_GE(right - left, extent.cx * 8 / 10) << "ink " << right - left << " of " << extent.cx;
    });
}

TEST_F(MemoWindowTest, ClearAsksWithNoAsDefaultAndClearsOnlyOnYes) {
    run([&](RecordingDlg& d) {
        scribble(d);
        press_cell(d, 2); // eraser: clear shown
        const auto& lib = memo_library();
        std::u16string text, caption;
        // Enter takes the default answer: No.
        tk::on_next_modal([&](HWND box) {
            text = tk::text_of(tk::find_control(box, 0xFFFF));
            tk::press(VK_RETURN);
        });
        tk::tap(item(d, IDC_CLEAR));
        EXPECT_EQ(call(lib.GetUndoCnt, -1), 1);
        tk::answer_next_message_box(IDYES, &text, &caption);
        tk::tap(item(d, IDC_CLEAR));
        EXPECT_EQ(text, u"メモをすべて消去します。\n よろしいですか？");
        EXPECT_EQ(caption, u"イメージメモ");
        EXPECT_EQ(call(lib.GetUndoCnt, -1), 2);
    });
}

TEST_F(MemoWindowTest, EscAndEnterDoNotClose) {
    run([&](RecordingDlg& d) {
        tk::press(VK_ESCAPE);
        tk::press(VK_RETURN);
        EXPECT_TRUE(::IsWindowVisible(d.m_hWnd));
        EXPECT_NE(call(memo_library().IsEdit, -1), -1);
    });
}

TEST_F(MemoWindowTest, SaveThenCloseAsksNothingAndWritesTheProfile) {
    m_app->WriteProfileInt(u"Settings", u"Stamp", 9);
    run([&](RecordingDlg& d) {
        const auto& lib = memo_library();
        call(lib.SetWidth, -1, 5);
        scribble(d);
        // Unsaved: No keeps the window.
        std::u16string text;
        tk::answer_next_message_box(IDNO, &text);
        d.SendMessage(WM_CLOSE);
        EXPECT_EQ(text, u"編集データを破棄して終了しますか？");
        EXPECT_TRUE(::IsWindowVisible(d.m_hWnd));
        tk::answer_next_message_box(IDOK, &text);
        tk::tap(item(d, IDC_SAVE));
        EXPECT_EQ(text, u"画像を保存しました。");
        EXPECT_TRUE(std::filesystem::exists(root() / "Disk" / "back(memo)_1.png"));
        // Saved: the close asks nothing (an unexpected box would fail the modal check).
        d.SendMessage(WM_CLOSE);
        EXPECT_EQ(call(memo_library().IsEdit, -9), -1); // editing ended
    });
    EXPECT_EQ(call(memo_library().IsEdit, -9), -1);
    EXPECT_EQ(profile(u"Color"), 3);
    EXPECT_EQ(profile(u"Width"), 5);
    EXPECT_EQ(profile(u"EraseSize"), 2);
    EXPECT_EQ(profile(u"Stamp"), 9); // the stamp tool was not chosen: left as it was
    EXPECT_EQ(profile(u"StampSize"), -100);
}

TEST_F(MemoWindowTest, AFailedSaveSaysSoAndKeepsTheChanges) {
    run(
        [&](RecordingDlg& d) {
            scribble(d);
            std::u16string text;
            tk::answer_next_message_box(IDOK, &text);
            tk::tap(item(d, IDC_SAVE));
            EXPECT_EQ(text, u"画像の保存に失敗しました。");
            EXPECT_EQ(call(memo_library().IsEdit, -1), 1);
        },
        u"\\Disk\\gone\\memo.png");
}

// The four chooser buttons other than the colour: each tap opens its chooser, the cell taken
// becomes the library's value, and a cancelled chooser keeps the value.
TEST_F(MemoWindowTest, EveryChooserButtonSetsItsValueByATap) {
    run([&](RecordingDlg& d) {
        const auto& lib = memo_library();
        struct Case {
            int cell; // the tool box cell that shows the button
            int button;
            int chosen; // the chooser's cell taken
            int (*get)();
            int value; // what the library then holds
        } cases[] = {
            {1, IDC_LINE, 4, lib.GetWidth, 5},      // widths from 1
            {2, IDC_ERASE, 6, lib.GetEraseSize, 7}, // sizes from 1
            {3, IDC_STAMP, 7, lib.GetStamp, 7},
            {3, IDC_STAMP_SIZE, 2, lib.GetStampSize, 2},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.button);
            press_cell(d, c.cell);
            tk::pump();
            ASSERT_TRUE(::IsWindowVisible(item(d, c.button)));
            tk::on_next_modal(
                [&](HWND chooser) { tk::tap(tk::find_control(chooser, IDC_PHOTONOTE_CELL0 + c.chosen)); });
            tk::tap(item(d, c.button));
            EXPECT_EQ(call(c.get, -1), c.value);
            tk::on_next_modal([](HWND chooser) { tk::tap(tk::find_control(chooser, IDCANCEL)); });
            tk::tap(item(d, c.button));
            EXPECT_EQ(call(c.get, -1), c.value) << "a cancelled chooser keeps the value";
        }
    });
}

} // namespace
