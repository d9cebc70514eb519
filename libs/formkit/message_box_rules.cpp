// The message box's tables of buttons, results, icons and beeps.

#include "libs/formkit/message_box_rules.h"

#include "libs/formkit/formkit_resource.h"

#include "platform/core/constants.h"
#include "platform/user/beep.h"

namespace olza::formkit {
namespace {

constexpr UINT k_set_mask = 0x0F;
constexpr UINT k_icon_mask = 0xF0;

constexpr MessageButton k_ok[] = {{IDC_TMB_OK, IDOK}};
constexpr MessageButton k_ok_cancel[] = {{IDC_TMB_OC_OK, IDOK}, {IDC_TMB_OC_CANCEL, IDCANCEL}};
constexpr MessageButton k_abort_retry_ignore[] = {
    {IDC_TMB_ARI_ABORT, IDABORT}, {IDC_TMB_ARI_RETRY, IDRETRY}, {IDC_TMB_ARI_IGNORE, IDIGNORE}};
constexpr MessageButton k_yes_no_cancel[] = {
    {IDC_TMB_YNC_YES, IDYES}, {IDC_TMB_YNC_NO, IDNO}, {IDC_TMB_YNC_CANCEL, IDCANCEL}};
constexpr MessageButton k_yes_no[] = {{IDC_TMB_YN_YES, IDYES}, {IDC_TMB_YN_NO, IDNO}};
constexpr MessageButton k_retry_cancel[] = {{IDC_TMB_RC_RETRY, IDRETRY}, {IDC_TMB_RC_CANCEL, IDCANCEL}};

} // namespace

// The sets are numbers in the low four bits, not flags. The result is never empty, so callers may
// take its front, and it points at constant tables that outlive the call.
std::span<const MessageButton> message_box_buttons(UINT type) {
    switch (type & k_set_mask) {
    case MB_OKCANCEL:
        return k_ok_cancel;
    case MB_ABORTRETRYIGNORE:
        return k_abort_retry_ignore;
    case MB_YESNOCANCEL:
        return k_yes_no_cancel;
    case MB_YESNO:
        return k_yes_no;
    case MB_RETRYCANCEL:
        return k_retry_cancel;
    default:
        return k_ok;
    }
}

// Searches every set, which works without the box's type because each row has its own control ids.
// 0 means no such button, and OnButton then leaves the box open.
int message_box_click_result(int id) {
    for (UINT set = MB_OK; set <= MB_RETRYCANCEL; ++set)
        for (const MessageButton& b : message_box_buttons(set))
            if (b.id == id)
                return b.result;
    return 0;
}

// Kept apart from the button tables: set 6 gets the OK button there but 0 here, so OnCancel
// ignores Esc.
int message_box_cancel_result(UINT type) {
    switch (type & k_set_mask) {
    case MB_OK:
        return IDOK;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    default:
        return 0;
    }
}

int message_box_icon_control(UINT type) {
    switch (type & k_icon_mask) {
    case MB_ICONHAND:
        return IDC_TMB_ICON_STOP;
    case MB_ICONQUESTION:
        return IDC_TMB_ICON_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDC_TMB_ICON_EXCLAMATION;
    case MB_ICONASTERISK:
        return IDC_TMB_ICON_INFORMATION;
    default:
        return IDC_TMB_ICON_DEFAULT;
    }
}

std::optional<UINT> message_box_beep(UINT type) {
    if (message_box_icon_control(type) == IDC_TMB_ICON_DEFAULT)
        return std::nullopt;
    // The icon bits alone, without set or default button: 0x34 gives 0x30.
    return type & k_icon_mask;
}

std::vector<int> message_box_focus_posts(UINT type) {
    std::span<const MessageButton> buttons = message_box_buttons(type);
    std::vector<int> posts;
    if (buttons.size() < 2)
        return posts;
    // The two bits are tested separately. With both set and three buttons, both ids are posted in
    // this order and the third button has the focus last; a two-button set ignores MB_DEFBUTTON3.
    if (type & MB_DEFBUTTON2)
        posts.push_back(buttons[1].id);
    if ((type & MB_DEFBUTTON3) && buttons.size() == 3)
        posts.push_back(buttons[2].id);
    return posts;
}

// An icon already chosen is kept. Otherwise 0x04 (Yes/No) becomes 0x34, which also makes the box
// beep; sets 6 to 15 pass through unchanged.
UINT fx_message_box_type(UINT type) {
    if (type & k_icon_mask)
        return type;
    switch (type & k_set_mask) {
    case MB_OK:
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_YESNO:
        return type | MB_ICONEXCLAMATION;
    default:
        return type;
    }
}

} // namespace olza::formkit
