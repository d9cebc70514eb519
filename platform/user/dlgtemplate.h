#pragma once
// Dialog templates as the resource compiler leaves them in a library: constant data, one
// DialogTemplate per DIALOG or DIALOGEX, with positions and sizes in dialog units. The dialog
// manager turns a template into windows; dialog units become pixels there, from the dialog font.

#include "platform/core/types.h"
#include "platform/user/resource_name.h"

#include <span>
#include <string_view>
#include <vector>

namespace olza {

struct DialogControl {
    // "Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox", or another class as written
    // ("SysListView32").
    std::u16string_view class_name;
    // The window text; by number for an icon or a bitmap shown by a static control (ICON 101, ...).
    ResourceName text;
    WORD id = 0; // IDC_STATIC (-1) is 0xFFFF
    DWORD style = 0;
    DWORD exstyle = 0;
    DWORD help_id = 0;
    SHORT x = 0;
    SHORT y = 0;
    SHORT cx = 0;
    SHORT cy = 0;
};

struct DialogTemplate {
    bool extended = false; // DIALOGEX
    DWORD style = 0;       // DS_SETFONT when the template names a font
    DWORD exstyle = 0;
    DWORD help_id = 0;
    SHORT x = 0;
    SHORT y = 0;
    SHORT cx = 0; // of the client area
    SHORT cy = 0;
    std::u16string_view caption;
    ResourceName menu;
    ResourceName window_class; // empty for the standard dialog class
    WORD font_size = 0;        // points; 0 and an empty face when there is no FONT
    std::u16string_view font_face;
    WORD font_weight = 0; // 0 when not given: normal
    BYTE font_italic = 0;
    BYTE font_charset = 1; // DEFAULT_CHARSET when not given
    const DialogControl* control_data = nullptr;
    size_t control_count = 0;

    std::span<const DialogControl> controls() const { return {control_data, control_count}; }
};

// The template of a dialog in a module (NULL: the program), by MAKEINTRESOURCE(id) or by name.
// nullptr with the last error of FindResource when there is none; the miss is also reported to the
// diagnostic output, naming the dialog and the module.
const DialogTemplate* find_dialog_template(HMODULE module, LPCWSTR name);
const DialogTemplate* find_dialog_template(HMODULE module, UINT id);

// Every dialog template of a module, in script order; for tests that check each layout.
std::vector<const DialogTemplate*> all_dialog_templates(HMODULE module);

} // namespace olza
