/*
 * Decides whether Enter should move the focus in a dialog, from window classes, styles and the
 * current focus. enter_moves_focus first rules out a focused push button and an open combo list,
 * then asks find_input_child for a target if the dialog has the caption's OK button. Nothing is
 * stored or changed, so the answer holds only for the moment of the call.
 */
#include "libs/formkit/enter_as_tab.h"

#include "platform/core/constants.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/user.h"

#include <string_view>

namespace olza::formkit {
namespace {

// The view points into the caller's buffer, which must outlive it; a failed call gives an empty
// view.
std::u16string_view class_of(HWND wnd, WCHAR (&buffer)[65]) {
    int n = GetClassName(wnd, buffer, 65);
    if (n <= 0)
        return {};
    return std::u16string_view(buffer, static_cast<size_t>(n));
}

bool is_input_class(std::u16string_view name) {
    return name == u"Button" || name == u"Edit" || name == u"ComboBox";
}

// An open drop-down list takes Enter itself to choose its highlighted entry. The focus may sit in
// an editable combo box's own edit field.
bool focus_in_open_list(HWND dialog) {
    for (HWND w = GetFocus(); w != nullptr && w != dialog; w = GetParent(w)) {
        WCHAR buffer[65] = {};
        // The nearest combo box settles the answer; windows above it are not looked at.
        if (class_of(w, buffer) == u"ComboBox")
            return SendMessage(w, CB_GETDROPPEDSTATE, 0, 0) != 0;
    }
    return false;
}

} // namespace

bool focus_is_push_button(HWND dialog) {
    HWND focus = GetFocus();
    if (focus == nullptr || !IsChild(dialog, focus))
        return false;
    WCHAR buffer[65] = {};
    std::u16string_view name = class_of(focus, buffer);
    if (name.empty())
        return false;
    if (name == u"Button") {
        // The low four bits hold the button type, so check boxes and radio buttons fail the test
        // below.
        DWORD type = static_cast<DWORD>(GetWindowLong(focus, GWL_STYLE)) & 0x0F;
        return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
    }
    return name == u"Edit" && GetDlgCtrlID(focus) == IDOK;
}

HWND find_input_child(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        // A hidden or disabled child is passed over with its whole subtree.
        if (!IsWindowVisible(child) || !IsWindowEnabled(child))
            continue;
        WCHAR buffer[65] = {};
        if (is_input_class(class_of(child, buffer)))
            return child;
        if (HWND inner = find_input_child(child))
            return inner;
    }
    return nullptr;
}

bool enter_moves_focus(HWND dialog) {
    if (focus_is_push_button(dialog) || focus_in_open_list(dialog))
        return false;
    bool caption_ok = (static_cast<DWORD>(GetWindowLong(dialog, GWL_EXSTYLE)) & WS_EX_CAPTIONOKBTN) != 0;
    return !caption_ok || find_input_child(dialog) != nullptr;
}

} // namespace olza::formkit
