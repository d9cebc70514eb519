// Colours through the parent's WM_CTLCOLOR* answers, read at named pixels of the screen.

#include "control_test.h"

namespace olza::test {
namespace {

// The five colours differ from one another, so a pixel shows which kind of answer painted it. The
// fixture's hook plays the parent: it answers each WM_CTLCOLOR* message with a brush of its own
// and notes who asked. The tests then make controls, pump until they are painted and read the
// composed screen.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class ColourTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        m_static.reset(CreateSolidBrush(kRed));
        m_edit.reset(CreateSolidBrush(kYellow));
        m_list.reset(CreateSolidBrush(kCyan));
        m_button.reset(CreateSolidBrush(kGreen));
        m_bar.reset(CreateSolidBrush(kBlue));
        // Sets the DC's background colour to the brush's own colour, so the cells behind text
        // merge with the fill. Messages outside the switch return false and are left unanswered by
        // the hook.
        set_hook([this](HWND, UINT m, WPARAM wp, LPARAM lp, LRESULT& r) {
            HBRUSH brush = nullptr;
            COLORREF colour = 0;
            switch (m) {
            case WM_CTLCOLORSTATIC:
                brush = m_static;
                colour = kRed;
                break;
            case WM_CTLCOLOREDIT:
                brush = m_edit;
                colour = kYellow;
                break;
            case WM_CTLCOLORLISTBOX:
                brush = m_list;
                colour = kCyan;
                break;
            case WM_CTLCOLORBTN:
                brush = m_button;
                colour = kGreen;
                break;
            case WM_CTLCOLORSCROLLBAR:
                brush = m_bar;
                colour = kBlue;
                break;
            default:
                return false;
            }
            // For these messages lParam is the control that asks and wParam its DC.
            seen.push_back({m, reinterpret_cast<HWND>(lp)});
            SetBkColor(reinterpret_cast<HDC>(wp), colour);
            r = reinterpret_cast<LRESULT>(brush);
            return true;
        });
    }
    void TearDown() override {
        // The base class is torn down while the brushes still exist, so the hook can go on
        // answering with valid ones until that is done.
        ControlTest::TearDown();
        m_static.reset();
        m_edit.reset();
        m_list.reset();
        m_button.reset();
        m_bar.reset();
    }

    // Grows with each request and is not cleared, so a control painted twice appears twice; look
    // for a match rather than count.
    std::vector<std::pair<UINT, HWND>> seen;
    GdiObject<HBRUSH> m_static, m_edit, m_list, m_button, m_bar;
};

TEST_F(ColourTest, EachControlAsksItsParent) {
    struct Case {
        const char* name;
        const char16_t* cls;
        DWORD style;
        RECT rect;
        // In the same coordinates as rect: the push button at 120, 10 is read at 124, 14, four
        // pixels in from its corner.
        POINT pixel; // inside the control, away from its text and frame
        UINT message;
        COLORREF colour;
    };
    // The message does not follow from the class alone: read-only and disabled edit fields, check
    // boxes and group boxes ask as statics, and the drop-down list field asks as an edit field.
    // The rectangles must not overlap, as all the controls are on the screen together.
    const Case cases[] = {
        {"static text", WC_STATIC, SS_LEFT, {10, 10, 110, 30}, {100, 20}, WM_CTLCOLORSTATIC, kRed},
        {"edit field",
         WC_EDIT,
         WS_BORDER | ES_AUTOHSCROLL,
         {10, 40, 110, 64},
         {80, 52},
         WM_CTLCOLOREDIT,
         kYellow},
        {"read-only edit field",
         WC_EDIT,
         WS_BORDER | ES_READONLY,
         {10, 70, 110, 94},
         {80, 82},
         WM_CTLCOLORSTATIC,
         kRed},
        {"disabled edit field",
         WC_EDIT,
         WS_BORDER | WS_DISABLED,
         {10, 100, 110, 124},
         {80, 112},
         WM_CTLCOLORSTATIC,
         kRed},
        {"list box", WC_LISTBOX, WS_BORDER, {10, 130, 110, 190}, {60, 160}, WM_CTLCOLORLISTBOX, kCyan},
        {"push button", WC_BUTTON, BS_PUSHBUTTON, {120, 10, 200, 34}, {124, 14}, WM_CTLCOLORBTN, kGreen},
        {"check box", WC_BUTTON, BS_AUTOCHECKBOX, {120, 40, 230, 60}, {225, 50}, WM_CTLCOLORSTATIC, kRed},
        {"group box", WC_BUTTON, BS_GROUPBOX, {120, 70, 230, 130}, {175, 110}, WM_CTLCOLORSTATIC, kRed},
        {"scroll bar", WC_SCROLLBAR, SBS_VERT, {240, 10, 260, 200}, {250, 100}, WM_CTLCOLORSCROLLBAR, kBlue},
        {"drop-down list field",
         WC_COMBOBOX,
         CBS_DROPDOWNLIST,
         {270, 10, 400, 100},
         {280, 20},
         WM_CTLCOLOREDIT,
         kYellow},
    };
    // made[i] belongs to cases[i]. All the controls share the id 1, so they are told apart by
    // their handles.
    std::vector<HWND> made;
    for (const Case& c : cases)
        made.push_back(make(c.cls, c.style, c.rect, 1, u""));
    pump();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(screen_pixel(c.pixel.x, c.pixel.y), c.colour);
        // The pixel alone is not enough, since five cases expect red. This also requires that the
        // expected message came from this very control.
        bool asked = false;
        for (auto& [message, from] : seen)
            asked = asked || (message == c.message && from == made[i]);
        EXPECT_TRUE(asked);
    }
    // Outside every control: the parent's own background.
    EXPECT_EQ(screen_pixel(300, 300), GetSysColor(COLOR_WINDOW));
}

TEST_F(ColourTest, SelectedTextUsesTheHighlight) {
    HWND h = make(WC_EDIT, WS_BORDER | ES_AUTOHSCROLL, {10, 40, 210, 64}, 1, u"MMMMMMMM");
    // Counts the highlighted pixels inside the field, one pixel in from its edge: the field spans
    // y 40 to 63 and the loop 41 to 62, which leaves out the border.
    auto highlighted = [] {
        std::shared_ptr<const Surface> screen = screen_compose();
        int n = 0;
        for (int y = 41; y < 63; ++y)
            for (int x = 11; x < 209; ++x)
                n += colorref_from_pixel(screen->pixel(x, y)) == GetSysColor(COLOR_HIGHLIGHT);
        return n;
    };
    // A standard edit control hides its selection while it lacks the focus, so the focus comes
    // first.
    SetFocus(h);
    // 0 and -1 select the whole text; a start of -1, further down, removes the selection.
    SendMessage(h, EM_SETSEL, 0, -1);
    pump();
    EXPECT_GT(highlighted(), 10);
    EXPECT_EQ(screen_pixel(200, 52), kYellow) << "beyond the text";
    SendMessage(h, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    pump();
    EXPECT_EQ(highlighted(), 0);
}

// Text over a control's filled background fills its cells with the DC's background colour: when
// the parent answers a brush of another colour, the cells show; when the same, nothing does.
TEST_F(ColourTest, TextCellsTakeTheBackgroundColourTheParentSet) {
    struct Case {
        const char* name;
        const char16_t* cls;
        DWORD style;
        UINT message;
        COLORREF brush;
    };
    const Case cases[] = {{"static text", WC_STATIC, SS_LEFT, WM_CTLCOLORSTATIC, kRed},
                          {"edit field", WC_EDIT, WS_BORDER | ES_AUTOHSCROLL, WM_CTLCOLOREDIT, kYellow}};
    // Green matches neither brush, red the static's and yellow the edit field's. Of the six pairs,
    // two have equal colours and four must show the cells.
    for (COLORREF back : {kGreen, kRed, kYellow}) {
        // Unlike the fixture's hook, this one lets the background colour differ from the brush,
        // which is what makes the cells visible.
        set_hook([&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT& r) {
            for (const Case& c : cases)
                if (m == c.message) {
                    SetBkColor(reinterpret_cast<HDC>(wp), back);
                    r = reinterpret_cast<LRESULT>(c.brush == kRed ? m_static.get() : m_edit.get());
                    return true;
                }
            return false;
        });
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << ", background " << std::hex << back);
            HWND h = make(c.cls, c.style, {10, 10, 210, 40}, 1, u"MMMM");
            pump();
            std::shared_ptr<const Surface> screen = screen_compose();
            int cells = 0;
            // Covers 26 rows of 196 pixels, 5096 in all. With equal colours nearly everything but
            // the letter strokes counts, hence the limit of 3000; with different ones just the
            // cells around the letters do, so a little over 30 is enough.
            for (int y = 12; y < 38; ++y)
                for (int x = 12; x < 208; ++x)
                    cells += colorref_from_pixel(screen->pixel(x, y)) == back;
            if (back == c.brush)
                EXPECT_GT(cells, 3000) << "the background and the cells are one";
            else
                EXPECT_GT(cells, 30) << "the text's cells";
            // Holds for each background: past the end of the text the brush shows, not the DC's
            // background colour.
            EXPECT_EQ(screen_pixel(200, 25), c.brush) << "beyond the text";
            // The next control takes the same rectangle, so this one has to be gone and the screen
            // settled before its pixels are counted.
            DestroyWindow(h);
            pump();
        }
    }
}

} // namespace
} // namespace olza::test
