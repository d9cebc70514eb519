#pragma once
// What tells the three input panels apart: class id and names, key geometry, key table, page
// buttons. One source is built into each panel library; the library picks its description by
// the macro OLZA_PANEL (this_panel.cpp), the tests use all three.

#include "platform/core/types.h"

#include <string_view>

namespace olza::panels {

// How a press on the left strip (below the drag handle) changes the page.
enum class PageRule {
    Numeric, // middle button: keypad <-> strings 1..12; bottom button: strings 13..24
    Roman,   // middle button flips the low bit (a..o <-> p..z), bottom button the high bit (case)
    Kana,    // up button: previous page, down button: next page, both round the four pages
};

struct PanelKind {
    CLSID clsid;
    std::u16string_view clsid_text; // braces included, as the registry key names it
    std::u16string_view name;       // the method's name in the host's list
    std::u16string_view window_class;
    int key_width;            // pixels; cells lie key_width + 1 apart
    int keys_per_row;         // three rows
    int hide_key;             // the index of the key that hides the panel
    RECT drag_handle;         // inclusive pixel bounds of the handle at the top of the strip
    int pages;                // page p of the picture is the band at y = 78 * p
    std::u16string_view keys; // keys_per_row * 3 characters per page; the numeric panel has one
    char16_t backspace;       // the character of the backspace key in the table
    PageRule page_rule;
};

// Geometry shared by the three pictures.
inline constexpr int kStripWidth = 24; // the left strip: x 0..24 belongs to it
inline constexpr int kRowHeight = 25;  // rows lie 26 apart, a press row is y / 25
inline constexpr int kRows = 3;
inline constexpr int kPictureWidth = 238; // one page of the picture (the panel's client area)
inline constexpr int kPictureHeight = 78;
inline constexpr int kPanelWidth = 240; // the panel window with its border
inline constexpr int kPanelHeight = 80;

inline constexpr PanelKind kNumboard = {
    {0x965B0B85, 0xC998, 0x11d4, {0x82, 0x66, 0x00, 0xA0, 0x24, 0xF0, 0x92, 0xAF}},
    u"{965B0B85-C998-11d4-8266-00A024F092AF}",
    u"olza KeyPad(T-)",
    u"MyNumPanelWndCls",
    47,
    5,
    4,
    {1, 1, 23, 25},
    3,
    u"7890 456.B123R-",
    u'B',
    PageRule::Numeric,
};

inline constexpr PanelKind kRomanboard = {
    {0x6A716420, 0x047C, 0x4cc0, {0xB8, 0xC0, 0x59, 0x97, 0x10, 0x7F, 0x7A, 0x22}},
    u"{6A716420-047C-4cc0-B8C0-5997107F7A22}",
    u"olza KeyPad(Roman)",
    u"MyEisuPanelWndCls",
    37,
    6,
    5,
    {1, 1, 23, 23},
    4,
    u"abcde fghij@klmno-"
    u"pqrst uvwxy@z. /+-"
    u"ABCDE FGHIJ@KLMNO-"
    u"PQRST UVWXY@Z. *+-",
    u'@',
    PageRule::Roman,
};

inline constexpr PanelKind kKanaboard = {
    {0x6E69E007, 0xC588, 0x11d4, {0x82, 0x62, 0x00, 0xA0, 0x24, 0xF0, 0x92, 0xAF}},
    u"{6E69E007-C588-11d4-8262-00A024F092AF}",
    u"olza KeyPad(Kana)",
    u"MyKanaPanelWndCls",
    37,
    6,
    5,
    {1, 1, 23, 23},
    4,
    u"ｱｲｳｴｵ ｶｷｸｹｺBｻｼｽｾｿ-"
    u"ﾀﾁﾂﾃﾄ ﾅﾆﾇﾈﾉBﾊﾋﾌﾍﾎ-"
    u"ﾏﾐﾑﾒﾓ ﾔﾕﾖ  Bﾗﾘﾙﾚﾛ-"
    u"ﾜｦﾝﾟﾞ ｧｨｩｪｫBｬｭｮｰｯ-",
    u'B',
    PageRule::Kana,
};

static_assert(kNumboard.keys.size() == 15);
static_assert(kRomanboard.keys.size() == 72);
static_assert(kKanaboard.keys.size() == 72);

// The description of the panel this library is (defined per library).
const PanelKind& this_panel();

} // namespace olza::panels
