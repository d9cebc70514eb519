// The colour chooser's template and its basic colours.

#include "platform/user/commdlg/colour_chooser_internal.h"

#include "platform/core/constants.h"
#include "platform/user/controls/controls.h"
#include "platform/user/screen_font.h"
#include "platform/user/styles.h"

#include <array>
#include <vector>

namespace olza::colour_chooser {
namespace {

// Builds the chooser's full form as a list of controls in dialog units and works out the 48 basic
// colours. The left column holds the swatch grids and the buttons of the short form; what stands
// right of kShortWidth is the sample, the value fields and the add button. chooser_template makes
// the list and the template around it on its first call and hands out the same object afterwards.
constexpr int kColumns = 8;
constexpr int kNoId = 0xFFFF; // a label nobody addresses
// In units of the screen's dialog font: swatches of 24 pixels on a 28 x 27 grid.
constexpr SHORT kCellX = 8, kCellY = 9, kSwatchX = 7, kSwatchY = 8;
// The left column spans 4 to 72 and the right one 78 to 128. The right column must start at or
// beyond kShortWidth (76) and the left controls before it, because the dialog hides by that edge.
constexpr SHORT kLeft = 4, kRight = kShortWidth + 2, kColumn = kShortWidth - 2 * kLeft;
constexpr SHORT kRightColumn = kFullWidth - kRight - kLeft;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kSwatch = kChild | BS_OWNERDRAW;
constexpr DWORD kPush = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kNumber = kChild | WS_TABSTOP | WS_BORDER | ES_NUMBER;

// Eight hues at full strength; the five rows above the greys are tones of them.
constexpr std::array<std::array<int, 3>, kColumns> kHues = {{{255, 0, 0},
                                                             {255, 128, 0},
                                                             {255, 255, 0},
                                                             {0, 255, 0},
                                                             {0, 255, 255},
                                                             {0, 0, 255},
                                                             {128, 0, 255},
                                                             {255, 0, 255}}};

// Mixes a hue's component towards white in rows 0 and 1 and towards black in rows 3 and 4.
// Multiplying before dividing matters in whole numbers: 255 * 2 / 3 is 170, while 2 / 3 alone
// would be 0. A component of 0 runs 170, 85, 0, 0, 0 down the rows.
int tone(int c, int row) {
    switch (row) {
    case 0:
        return c + (255 - c) * 2 / 3; // pale
    case 1:
        return c + (255 - c) / 3; // light
    case 2:
        return c;
    case 3:
        return c * 2 / 3; // dark
    default:
        return c / 3; // deep
    }
}

DialogControl label(const char16_t* text, int id, SHORT x, SHORT y, SHORT cx) {
    return {WC_STATIC, {text, 0}, static_cast<WORD>(id), kChild | SS_LEFT, 0, 0, x, y, cx, 10};
}

void add_swatches(std::vector<DialogControl>& out, int first, int count, SHORT top) {
    for (int i = 0; i < count; ++i) {
        // Only the first swatch is a tab stop and opens a group, so Tab enters a grid once and the
        // arrow keys move inside it. The next control with WS_GROUP ends the group, which is why
        // the grids must stay in this order in the list.
        DWORD style = kSwatch | (i == 0 ? WS_GROUP | WS_TABSTOP : 0);
        out.push_back({WC_BUTTON,
                       {u"", 0},
                       static_cast<WORD>(first + i),
                       style,
                       0,
                       0,
                       static_cast<SHORT>(kLeft + (i % kColumns) * kCellX),
                       static_cast<SHORT>(top + (i / kColumns) * kCellY),
                       kSwatchX,
                       kSwatchY});
    }
}

std::vector<DialogControl> make_controls() {
    std::vector<DialogControl> c;
    // Two halves of 33 units with a gap of 2 fill the column of 68: OK takes 4 to 37 and Cancel 39
    // to 72.
    constexpr SHORT kHalf = (kColumn - 2) / 2;
    c.push_back(label(u"基本色:", kNoId, kLeft, 3, kColumn));
    add_swatches(c, kBasicFirst, kBasicCount, 14);
    c.push_back(label(u"作成した色:", kNoId, kLeft, 70, kColumn));
    add_swatches(c, kCustomFirst, kCustomCount, 81);
    c.push_back({WC_BUTTON, {u"色の作成 >>", 0}, kDefine, kPush | WS_GROUP, 0, 0, kLeft, 102, kColumn, 14});
    c.push_back({WC_BUTTON, {u"OK", 0}, IDOK, kPush | BS_DEFPUSHBUTTON, 0, 0, kLeft, 120, kHalf, 14});
    c.push_back(
        {WC_BUTTON, {u"キャンセル", 0}, IDCANCEL, kPush, 0, 0, kShortWidth - kLeft - kHalf, 120, kHalf, 14});
    c.push_back(label(u"選択した色:", kNoId, kRight, 3, kRightColumn));
    c.push_back({WC_STATIC, {u"", 0}, kSample, kChild | SS_OWNERDRAW, 0, 0, kRight, 14, kRightColumn, 40});
    const struct {
        const char16_t* text;
        int edit;
    } values[] = {{u"赤:", kRed}, {u"緑:", kGreen}, {u"青:", kBlue}};
    // Labels stand at 60, 76 and 92, each field 2 units higher so that its text lines up inside
    // the border. The last field ends at 102, just above the add button at 106.
    SHORT y = 60;
    for (const auto& v : values) {
        c.push_back(label(v.text, kNoId, kRight, y, 14));
        c.push_back({WC_EDIT,
                     {u"", 0},
                     static_cast<WORD>(v.edit),
                     kNumber | (v.edit == kRed ? WS_GROUP : 0),
                     0,
                     0,
                     static_cast<SHORT>(kFullWidth - kLeft - 34),
                     static_cast<SHORT>(y - 2),
                     34,
                     12});
        y += 16;
    }
    c.push_back({WC_BUTTON, {u"色の追加", 0}, kAdd, kPush | WS_GROUP, 0, 0, kRight, 106, kRightColumn, 14});
    return c;
}

} // namespace

COLORREF basic_colour(int index) {
    if (index < 0 || index >= kBasicCount)
        return RGB(0, 0, 0);
    const int row = index / kColumns, column = index % kColumns;
    if (row == kBasicCount / kColumns - 1) {
        // The greys run from 255 in column 0 through 219 (255 - 36) in column 1 to exactly 0 in
        // column 7.
        const int grey = 255 - column * 255 / (kColumns - 1);
        return RGB(grey, grey, grey);
    }
    const auto& hue = kHues[static_cast<size_t>(column)];
    return RGB(tone(hue[0], row), tone(hue[1], row), tone(hue[2], row));
}

const DialogTemplate& chooser_template() {
    // The template keeps only a pointer and a count, so the vector is static as well, is made
    // first and must not change afterwards.
    static const std::vector<DialogControl> controls = make_controls();
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
        d.cx = kFullWidth;
        // The bottom buttons end at 120 + 14 = 134, which leaves the same margin of 4 as at the
        // left.
        d.cy = 138;
        d.caption = u"色の設定";
        // At the screen's dialog font, as the screens it opens over.
        d.font_size = kScreenFontPoints;
        d.font_face = kScreenFontFace;
        d.control_data = controls.data();
        d.control_count = controls.size();
        return d;
    }();
    return t;
}

} // namespace olza::colour_chooser
