// Dialogs from a library's .rc templates: dialog units from the dialog font, control rectangles
// exactly where the template puts them, the icon from the library, the layout rules, and a
// screenshot for people.

#include "dialog_test.h"
#include "platform/testkit/build_paths.h"

#include "platform/core/text.h"
#include "platform/user/dlglayout.h"

#include <filesystem>

namespace olza::test {
namespace {

// Creates dialogs from the templates of m_forms and compares the resulting windows with the
// template data they came from. Expected positions are computed with dialog_base_units and
// map_dialog_rect, the real ones are read back from the windows, and the drawing is judged by
// single screen pixels. rect_in brings a control's rectangle into the dialog's client coordinates,
// and same reports both rectangles on a mismatch. Other tests read and write controls by id, or
// count drawing objects before and after a dialog's life.
class TemplateTest : public DialogTest {
protected:
    static RECT rect_in(HWND dialog, HWND control) {
        RECT r{};
        GetWindowRect(control, &r);
        // Template positions count from the client area's corner, while GetWindowRect gives screen
        // positions, so both corners are converted.
        POINT a{r.left, r.top};
        POINT b{r.right, r.bottom};
        ScreenToClient(dialog, &a);
        ScreenToClient(dialog, &b);
        return RECT{a.x, a.y, b.x, b.y};
    }
};

::testing::AssertionResult same(const RECT& a, const RECT& b) {
    if (a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.left << ", " << a.top << ")-(" << a.right << ", " << a.bottom << ") is not (" << b.left
           << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
}

TEST_F(TemplateTest, BaseUnitsComeFromTheDialogFont) {
    const DialogTemplate* t = find_dialog_template(m_forms, IDD_STATION);
    ASSERT_NE(t, nullptr);
    // 9 points at the device's 184 dots per inch is a 23-pixel character height.
    GdiObject<HFONT> font(
        CreateFont(-23, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"ＭＳ ゴシック"));
    UniqueDc dc(CreateCompatibleDC(nullptr));
    DcSelect sel(dc, font.get());
    SIZE letters{};
    GetTextExtentPoint32(dc, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    TEXTMETRICW tm{};
    GetTextMetrics(dc, &tm);
    DialogBaseUnits units = dialog_base_units(*t);
    // The width of 52 letters divided by 26 is twice the average width, and adding 1 before
    // halving rounds it to nearest. A width of 598 pixels gives 598 / 26 = 23 and (23 + 1) / 2 =
    // 12.
    EXPECT_EQ(units.x, (letters.cx / 26 + 1) / 2);
    EXPECT_EQ(units.y, tm.tmHeight);
    HWND d = modeless(IDD_STATION);
    // Four horizontal units are one base width and eight vertical units one base height, so the
    // mapped corner must equal units itself.
    RECT r{0, 0, 4, 8};
    EXPECT_TRUE(MapDialogRect(d, &r));
    EXPECT_TRUE(same(r, RECT{0, 0, units.x, units.y}));
    RECT client{};
    GetClientRect(d, &client);
    EXPECT_TRUE(same(client, map_dialog_rect(RECT{0, 0, t->cx, t->cy}, units)));
    // A template without FONT has the system font's units.
    const DialogTemplate* plain = find_dialog_template(m_forms, IDD_BADCLASS);
    ASSERT_NE(plain, nullptr);
    DialogBaseUnits system = dialog_base_units(*plain);
    EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(system.x, system.y));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(MapDialogRect(m_parent, &r));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(TemplateTest, ControlsLieWhereTheTemplatePutsThem) {
    const DialogTemplate* t = find_dialog_template(m_forms, IDD_STATION);
    ASSERT_NE(t, nullptr);
    DialogBaseUnits units = dialog_base_units(*t);
    HWND d = modeless(IDD_STATION);
    // Children are walked in z-order in step with the template, which therefore also checks that
    // the windows follow the template's order.
    HWND c = GetWindow(d, GW_CHILD);
    for (const DialogControl& tc : t->controls()) {
        ASSERT_NE(c, nullptr);
        SCOPED_TRACE(tc.id);
        EXPECT_EQ(GetDlgCtrlID(c), tc.id);
        RECT want = map_dialog_rect(RECT{tc.x, tc.y, tc.x + tc.cx, tc.y + tc.cy}, units);
        RECT got = rect_in(d, c);
        char16_t cls[16] = {};
        GetClassName(c, cls, 16);
        if (std::u16string(cls) == WC_COMBOBOX) {
            // The box keeps its field's height; the template's height is the dropped one.
            want.bottom = want.top +
                          static_cast<LONG>(SendMessage(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) + 6;
            RECT dropped{};
            SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
            // The height is taken between two mapped edges at the control's real position, because
            // each edge is rounded on its own. With a base height of 9, two units span 2 pixels
            // from top 0 (0 to 2.25) but 3 pixels from top 3 (3.375 to 5.625).
            EXPECT_EQ(dropped.bottom - dropped.top,
                      map_dialog_rect(RECT{0, tc.y, 0, tc.y + tc.cy}, units).bottom -
                          map_dialog_rect(RECT{0, tc.y, 0, tc.y + tc.cy}, units).top);
        } else if (std::u16string(cls) == WC_LISTBOX && !(GetWindowLong(c, GWL_STYLE) & LBS_NOINTEGRALHEIGHT)) {
            // A list box shows whole rows: its height comes down to the last whole one.
            const int row = static_cast<int>(SendMessage(c, LB_GETITEMHEIGHT, 0, 0));
            RECT client{};
            GetClientRect(c, &client);
            EXPECT_EQ(client.bottom % row, 0);
            // With rows of 20 pixels, 0 to 19 pixels may be cut from the bottom; 20 or more would
            // lose a row that fits.
            EXPECT_GT(got.bottom, want.bottom - row);
            EXPECT_LE(got.bottom, want.bottom);
            // The bottom has been checked above, so the common comparison below is left with the
            // other three edges.
            want.bottom = got.bottom;
        } else if (tc.cx == 0 && tc.cy == 0) {
            // An icon takes its picture's size.
            want.right = want.left + 32;
            want.bottom = want.top + 32;
        }
        EXPECT_TRUE(same(got, want));
        c = GetWindow(c, GW_HWNDNEXT);
    }
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(SendMessage(d, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
    EXPECT_EQ(SendMessage(d, WM_GETFONT, 0, 0), SendMessage(item(d, IDC_HEIGHT), WM_GETFONT, 0, 0));
}

TEST_F(TemplateTest, EveryTemplateKeepsTheLayoutRules) {
    for (const DialogTemplate* t : all_dialog_templates(m_forms)) {
        // Each UTF-16 unit is cut to one char here, so a caption outside ASCII shows up garbled;
        // it only labels the failure.
        SCOPED_TRACE(std::string(t->caption.begin(), t->caption.end()));
        // Giving a screen size turns on the off-screen rule. Each problem is a failure of its own,
        // so one run lists them all.
        for (const LayoutProblem& p : check_dialog_layout(*t, dialog_base_units(*t), SIZE{480, 640}))
            ADD_FAILURE() << p.text;
    }
}

TEST_F(TemplateTest, IconOfTheLibraryIsShown) {
    HWND d = modeless(IDD_STATION);
    HWND picture = item(d, IDC_PICTURE);
    auto icon = reinterpret_cast<HICON>(SendMessage(picture, STM_GETICON, 0, 0));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon_size(icon).cx, 32);
    // Painting is driven by messages, so the pixels mean nothing until the dialog has handled
    // them.
    pump_dialog(d);
    RECT r{};
    GetWindowRect(picture, &r);
    // forms.ico: a red square with a white middle, transparent around.
    EXPECT_EQ(screen_pixel(r.left + 16, r.top + 16), RGB(255, 255, 255));
    EXPECT_EQ(screen_pixel(r.left + 6, r.top + 6), RGB(255, 0, 0));
    EXPECT_EQ(screen_pixel(r.left + 1, r.top + 1), GetSysColor(COLOR_BTNFACE));
}

TEST_F(TemplateTest, ScreenshotOfTheStationForm) {
    HWND d = modeless(IDD_STATION);
    for (const char16_t* s : {u"プリズム", u"シート", u"ノンプリ"})
        SendDlgItemMessage(d, IDC_PRISM, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessage(d, IDC_PRISM, CB_SETCURSEL, 0, 0);
    for (const char16_t* s : {u"P-1 既知点", u"P-2 既知点", u"P-3", u"P-4", u"P-5"})
        SendDlgItemMessage(d, IDC_POINTS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SetDlgItemText(d, IDC_HEIGHT, u"1.520");
    SetDlgItemInt(d, IDC_TARGET, 2, FALSE);
    CheckDlgButton(d, IDC_RECORD, BST_CHECKED);
    pump_dialog(d);
    std::filesystem::path dir = std::filesystem::path(olza::testkit::bin_dir()).parent_path() / "screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(screen_save_png((dir / "dialog_station.png").string()));
    // The dialog's own background between the controls.
    RECT client{};
    GetClientRect(d, &client);
    POINT p{client.right - 3, client.bottom - 3};
    ClientToScreen(d, &p);
    EXPECT_EQ(screen_pixel(p.x, p.y), GetSysColor(COLOR_BTNFACE));
    BOOL ok = FALSE;
    EXPECT_EQ(GetDlgItemInt(d, IDC_TARGET, &ok, FALSE), 2u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_RECORD), static_cast<UINT>(BST_CHECKED));
}

// As the suite's dialog base colours its screens: a light green background for the dialog and
// its labels, a grey face for buttons.
TEST_F(TemplateTest, DialogProcedureColoursTheDialogAndItsControls) {
    constexpr COLORREF kGreen = RGB(0xE6, 0xFF, 0xE6);
    constexpr COLORREF kGrey = RGB(0xC0, 0xC0, 0xC0);
    GdiObject<HBRUSH> green(CreateSolidBrush(kGreen));
    GdiObject<HBRUSH> grey(CreateSolidBrush(kGrey));
    set_dialog_hook([&](HWND, UINT m, WPARAM w, LPARAM, INT_PTR& r) {
        // WM_CTLCOLOREDIT is not handled, which is why the edit field checked at the end keeps
        // COLOR_WINDOW.
        if (m != WM_CTLCOLORDLG && m != WM_CTLCOLORSTATIC && m != WM_CTLCOLORBTN)
            return false;
        SetBkMode(reinterpret_cast<HDC>(w), TRANSPARENT);
        // The colour messages are an exception among dialog messages: the brush is the dialog
        // procedure's return value itself, not DWL_MSGRESULT. The test keeps ownership, so both
        // brushes must outlive the dialog's painting.
        r = reinterpret_cast<INT_PTR>(m == WM_CTLCOLORBTN ? grey.get() : green.get());
        return true;
    });
    HWND d = modeless(IDD_STATION);
    // Negative offsets count from the right or bottom edge: (-2, 2) is two pixels in from the
    // right and two below the top.
    auto at = [&](int id, int dx, int dy) {
        RECT r{};
        GetWindowRect(item(d, id), &r);
        return screen_pixel(dx >= 0 ? r.left + dx : r.right + dx, dy >= 0 ? r.top + dy : r.bottom + dy);
    };
    RECT client{};
    GetClientRect(d, &client);
    POINT gap{client.right - 3, client.bottom - 3};
    ClientToScreen(d, &gap);
    EXPECT_EQ(screen_pixel(gap.x, gap.y), kGreen) << "the dialog's background";
    EXPECT_EQ(at(IDC_NOTE, -2, 2), kGreen) << "a label's background";
    EXPECT_EQ(at(IDC_RECORD, -2, 2), kGreen) << "beside a check box";
    EXPECT_EQ(at(IDOK, 3, 3), kGrey) << "a push button's face";
    EXPECT_EQ(at(IDC_HEIGHT, 3, 3), GetSysColor(COLOR_WINDOW)) << "an edit field keeps the default";
}

TEST_F(TemplateTest, DialogsAndBoxesLeaveNoDrawingObjectsBehind) {
    LoadIcon(nullptr, IDI_EXCLAMATION); // the system's icons stay for good
    size_t before = gdi_object_count();
    HWND d = modeless(IDD_STATION);
    SendDlgItemMessage(d, IDC_PRISM, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"A"));
    SetDlgItemText(d, IDC_HEIGHT, u"1.5");
    pump_dialog(d);
    // The key is entered before the box exists; it waits as input until the box's loop reads it
    // and presses the default button, OK.
    input_key_down(VK_RETURN);
    input_key_up(VK_RETURN);
    {
        Watchdog guard;
        EXPECT_EQ(MessageBox(d, u"保存しますか?", u"確認", MB_OKCANCEL | MB_ICONEXCLAMATION), IDOK);
    }
    DestroyWindow(d);
    pump();
    EXPECT_EQ(gdi_object_count(), before);
}

TEST_F(TemplateTest, ItemCallsByControlId) {
    HWND d = modeless(IDD_STATION);
    struct Case {
        const char16_t* text;
        BOOL is_signed;
        UINT value;
        BOOL ok;
    };
    // Blanks around a number are accepted, a minus sign only when is_signed is set, and trailing
    // letters not at all. The large values sit at the limits: 4294967295 is the greatest unsigned
    // 32-bit value, 4294967296 one too many, and 2147483648 one above the signed maximum.
    const Case cases[] = {{u"42", FALSE, 42, TRUE},        {u" -7 ", TRUE, static_cast<UINT>(-7), TRUE},
                          {u"-7", FALSE, 0, FALSE},        {u"12a", FALSE, 0, FALSE},
                          {u"", FALSE, 0, FALSE},          {u"4294967296", FALSE, 0, FALSE},
                          {u"2147483648", TRUE, 0, FALSE}, {u"4294967295", FALSE, 4294967295u, TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + wcslen(c.text)));
        SetDlgItemText(d, IDC_HEIGHT, c.text);
        // 2 is neither TRUE nor FALSE, so the check also proves that the call writes the flag.
        BOOL ok = 2;
        EXPECT_EQ(GetDlgItemInt(d, IDC_HEIGHT, &ok, c.is_signed), c.value);
        EXPECT_EQ(ok, c.ok);
    }
    EXPECT_TRUE(SetDlgItemInt(d, IDC_HEIGHT, static_cast<UINT>(-15), TRUE));
    char16_t text[16];
    EXPECT_EQ(GetDlgItemText(d, IDC_HEIGHT, text, 16), 3u);
    EXPECT_EQ(std::u16string(text), u"-15");
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(SetDlgItemText(d, 4242, u"x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND));
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetDlgItemText(d, 4242, text, 16), 0u);
    // The buffer still held "-15", so an empty string shows that the failed call cleared it.
    EXPECT_EQ(text[0], u'\0');
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND));
    EXPECT_EQ(SendDlgItemMessage(d, IDC_PRISM, CB_GETCOUNT, 0, 0), 0);
}

} // namespace
} // namespace olza::test
