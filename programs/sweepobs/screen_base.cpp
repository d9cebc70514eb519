/*
 * Small helpers through which the screens reach their controls by id; Enable, Show and ControlRect
 * tolerate an id that has no control.
 */
#include "programs/sweepobs/screen_base.h"

#include "platform/user/position.h"
#include "platform/user/user.h"

namespace olza::sweepobs {

void FaceScreen::Enable(int id, bool on) {
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(on ? TRUE : FALSE);
}

void FaceScreen::Show(int id, bool on) {
    if (CWnd* w = GetDlgItem(id))
        w->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

void FaceScreen::SetText(int id, const std::u16string& text) {
    SetDlgItemText(id, text.c_str());
}

int FaceScreen::Box(const char16_t* text, const char16_t* caption, unsigned flags) {
    return TMessageBox(text, caption, flags);
}

// A missing control gives an all-zero rectangle.
RECT FaceScreen::ControlRect(int id) {
    RECT r{};
    HWND control = ::GetDlgItem(GetSafeHwnd(), id);
    if (control == nullptr)
        return r;
    ::GetWindowRect(control, &r);
    // GetWindowRect answers in screen coordinates, so both corners are converted to this window's
    // client area.
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ::ScreenToClient(GetSafeHwnd(), &a);
    ::ScreenToClient(GetSafeHwnd(), &b);
    return RECT{a.x, a.y, b.x, b.y};
}

} // namespace olza::sweepobs
