/*
 * Small helpers for the screens' controls and boxes, with one shared coordinate text that shows
 * asterisks where a value does not apply.
 */
#include "programs/coordgrab/screen_base.h"

#include "programs/coordgrab/grab_reduce.h"

#include "platform/core/format.h"

namespace olza::coordgrab {

void GrabScreen::Enable(int id, bool on) {
    // An id without a control on this screen is passed over.
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(on ? TRUE : FALSE);
}

void GrabScreen::SetText(int id, const std::u16string& text) {
    SetDlgItemText(id, text.c_str());
}

int GrabScreen::Box(const char16_t* text, const char16_t* caption, unsigned flags) {
    return TMessageBox(text, caption, flags);
}

std::u16string CoordText(double v, bool shown) {
    return shown ? format(u"%13.*f", CoordDigits(), v) : u"*************";
}

} // namespace olza::coordgrab
