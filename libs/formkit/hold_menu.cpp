/*
 * Builds the hold menus of edit fields and combo boxes, opens them beside the field and carries
 * out the commands both share. Building a menu refills the process's list of input methods, and a
 * method's command id is the first id plus its index there. A chosen id must therefore be run
 * against the same list, with the same first id the menu was built with.
 */
#include "libs/formkit/hold_menu.h"

#include "libs/formkit/double_tap.h"
#include "libs/formkit/input_panel.h"

#include "platform/user/user.h"

namespace olza::formkit {
namespace {

void append_panel_entries(HMENU menu, UINT first_method) {
    AppendMenu(menu, MF_STRING, k_cmd_input_panel, input_panel_shown() ? u"入力パネルOFF" : u"入力パネルON");
    const std::vector<IMENUMINFO>& methods = enumerate_input_methods();
    // Without input methods the menu ends after the panel switch, with neither the submenu nor the
    // double-tap entry.
    if (methods.empty())
        return;
    HMENU choice = CreatePopupMenu();
    // Each method goes to the top, so the submenu lists them in the reverse of their order.
    for (size_t i = 0; i < methods.size(); ++i)
        InsertMenu(choice, 0, MF_BYPOSITION | MF_STRING, first_method + i, methods[i].szName);
    // Ticked by command id, not by position, because the submenu runs in reverse. Index 0 also
    // stands for a current method that is not listed, so the first method is ticked then.
    CheckMenuItem(choice, first_method + static_cast<UINT>(current_input_method_index()),
                  MF_BYCOMMAND | MF_CHECKED);
    // A submenu attached with MF_POPUP is destroyed together with its parent, so choice needs no
    // owner of its own.
    AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(choice), u"入力パネル選択");
    AppendMenu(menu, MF_STRING | (double_tap_enabled() ? MF_CHECKED : MF_UNCHECKED), k_cmd_double_tap,
               u"ダブルタップ切替");
}

} // namespace

UniqueMenu build_edit_hold_menu(DWORD popup_style, bool branch_available) {
    UniqueMenu menu(CreatePopupMenu());
    HMENU m = menu.get();
    if (popup_style & k_popup_point_list)
        AppendMenu(m, MF_STRING, k_cmd_point_list, u"点NO/名称一覧");
    if (popup_style & k_popup_coordinate_input) {
        if (popup_style & k_popup_point_list)
            AppendMenu(m, MF_SEPARATOR, 0, nullptr);
        AppendMenu(m, MF_STRING, k_cmd_coordinate_input, u"座標入力");
    }
    if (popup_style & k_popup_branch_search) {
        if (popup_style & k_popup_coordinate_input)
            AppendMenu(m, MF_SEPARATOR, 0, nullptr);
        AppendMenu(m, MF_STRING | (branch_available ? MF_ENABLED : MF_GRAYED), k_cmd_branch_search,
                   u"枝番検索");
    }
    if (popup_style != 0)
        AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    append_panel_entries(m, k_cmd_edit_first_method);
    return menu;
}

UniqueMenu build_combo_hold_menu() {
    UniqueMenu menu(CreatePopupMenu());
    append_panel_entries(menu.get(), k_cmd_combo_first_method);
    return menu;
}

void track_hold_menu(HWND field, HMENU menu) {
    RECT r{};
    GetWindowRect(field, &r);
    // Without TPM_RETURNCMD the choice is posted to field as WM_COMMAND, not returned here.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, r.right, r.top, 0, field, nullptr);
}

bool run_panel_command(UINT id, UINT first_method) {
    if (id == k_cmd_double_tap) {
        set_double_tap_enabled(!double_tap_enabled());
        return true;
    }
    if (id == k_cmd_input_panel) {
        toggle_input_panel();
        return true;
    }
    // The lower bound is tested first because the unsigned subtraction would wrap for a smaller
    // id. For a combo box 32777 gives index 2; for an edit field, whose first id is 32776, it
    // gives 1. The list is read without refilling, so the indexes still match the menu.
    if (id >= first_method && id - first_method < input_methods().size()) {
        choose_input_method(id - first_method);
        return true;
    }
    return false;
}

} // namespace olza::formkit
