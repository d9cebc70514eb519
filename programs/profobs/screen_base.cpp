/*
 * Sets, tests and hides controls by id; the caption itself holds a button's state, so SetCaption
 * with an empty text makes Active false.
 */
#include "programs/profobs/screen_base.h"

#include "platform/core/constants.h"

namespace olza::profobs {

void ProfScreen::SetCaption(int id, const std::u16string& text) {
    SetDlgItemText(id, text.c_str());
}

bool ProfScreen::Active(int id) {
    CString text;
    GetDlgItemText(id, text);
    return !text.IsEmpty();
}

void ProfScreen::Show(int id, bool shown) {
    if (CWnd* w = GetDlgItem(id))
        w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

} // namespace olza::profobs
