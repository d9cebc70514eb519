#pragma once
// The message box every part of the RTK programs shows its questions and errors with, which
// tests replace to answer it without a screen.

#include "platform/core/constants.h"
#include "platform/core/types.h"
#include "platform/user/beep.h"

#include <functional>
#include <string>

namespace olza::gnsscommon {

// Shows a message box; the answer (IDYES, IDNO, IDOK ...).
using BoxFunction =
    std::function<int(HWND owner, const std::u16string& text, const std::u16string& title, UINT flags)>;
BoxFunction& MessageBoxHook();
int ShowBox(HWND owner, const std::u16string& text, const std::u16string& title, UINT flags);
// After a point's store returned `result`: a declined overwrite or a failed write is said in such
// a box; a stored point (0 or more) and the list's own refusal (-1, it said why) say nothing.
void TellPointNotStored(HWND owner, int number, int result);

} // namespace olza::gnsscommon
