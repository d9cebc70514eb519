#include "programs/coordgrab/screen_base.h"

#include "programs/coordgrab/grab_reduce.h"

#include "libs/tslink/tslink.h"
#include "platform/core/format.h"

namespace olza::coordgrab {

void GrabScreen::Enable(int id, bool on) {
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(on ? TRUE : FALSE);
}

void GrabScreen::SetText(int id, const std::u16string& text) {
    SetDlgItemText(id, text.c_str());
}

int GrabScreen::Box(const char16_t* text, const char16_t* caption, unsigned flags) {
    return TMessageBox(text, caption, flags);
}

LRESULT OnSetupInstrumentEvent(WPARAM code, LPARAM) {
    if ((TSLINKGetStatus(7) & 0xFFFF) == 0)
        return 0;
    switch (code) {
    case 0:
    case 1:
    case 20:
    case 21:
    case 22:
        TSLINKStopDist();
        break;
    case 40:
        TSLINKStartDist();
        break;
    default:
        break;
    }
    return 0;
}

std::u16string CoordText(double v, bool shown) {
    return shown ? format(u"%13.*f", CoordDigits(), v) : u"*************";
}

} // namespace olza::coordgrab
