#pragma once
// The standard controls, by their class names: "Button", "Static", "Edit", "ComboBox",
// "ListBox" and "ScrollBar" (class names are compared without case). They are registered when
// the library is loaded; register_standard_controls() does it again harmlessly, for code that
// must be sure before its first CreateWindow.
//
// Every control notifies its parent with WM_COMMAND(MAKEWPARAM(id, code), hwnd) (the codes are
// in messages.h and the controls' headers), asks its parent for colours with WM_CTLCOLOR*, and
// answers WM_GETDLGCODE for the dialog manager. Owner-drawn buttons, statics, list boxes and
// combo boxes are painted by their parent with WM_DRAWITEM (and measured with WM_MEASUREITEM).

#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/edit.h"
#include "platform/user/controls/icon.h"
#include "platform/user/controls/listbox.h"
#include "platform/user/controls/scrollbar.h"
#include "platform/user/controls/static.h"

namespace olza {
void register_standard_controls();
} // namespace olza
