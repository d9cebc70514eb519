#pragma once
// The pop-up menu that holding the stylus on an input field for half a second opens: the point
// list, the coordinate input and the branch-number search for point fields, then the input
// panel switch, the choice of input method and the double-tap switch. A chosen command comes
// back to the field as a posted WM_COMMAND, which the field's pre-translation handles.

#include "platform/core/types.h"
#include "platform/user/menu.h"

#include <memory>
#include <type_traits>

namespace olza::formkit {

// How long the stylus must rest on a field, and the hold timer's id is the field's control id.
inline constexpr UINT k_hold_time_ms = 500;

// Popup styles of an edit field: which entries of its hold menu it offers.
inline constexpr DWORD k_popup_point_list = 1;
inline constexpr DWORD k_popup_coordinate_input = 2;
inline constexpr DWORD k_popup_branch_search = 4;

// Command ids.
inline constexpr UINT k_cmd_point_list = 32771;
inline constexpr UINT k_cmd_coordinate_input = 32772;
inline constexpr UINT k_cmd_double_tap = 32773;
inline constexpr UINT k_cmd_input_panel = 32774;
inline constexpr UINT k_cmd_branch_search = 32775;
// Input method i is this + i: after the branch search for edit fields, in its place for combos.
inline constexpr UINT k_cmd_edit_first_method = 32776;
inline constexpr UINT k_cmd_combo_first_method = 32775;

struct MenuDeleter {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
using UniqueMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDeleter>;

// The edit field's menu; branch_available: the branch-number entry is enabled (not greyed).
UniqueMenu build_edit_hold_menu(DWORD popup_style, bool branch_available);
// The combo box's menu: the input panel entries only.
UniqueMenu build_combo_hold_menu();
// Opens the menu with its top-left corner at the field's top-right corner.
void track_hold_menu(HWND field, HMENU menu);

// The commands both kinds of field share: the double-tap switch, the input panel on/off and the
// choice of input method (first_method is the command of the list's first entry). True when id
// was one of them.
bool run_panel_command(UINT id, UINT first_method);

} // namespace olza::formkit
