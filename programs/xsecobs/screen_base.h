#pragma once
// What the modeless screens of the cross-section program share: Enter and Escape do nothing,
// captions and visibility by control id, and a field's value as present or not.

#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"

#include <string>

namespace olza::xsecobs {

// The value a field shows as empty.
inline constexpr double kXsecNone = 999999999.0;
// A value below this is present (an instrument's "none" lies above).
inline bool XsecHas(double v) {
    return v < 999999998.0;
}

// A stored text field up to its end or its terminating zero.
inline std::u16string XsecText(const char16_t* s, size_t n) {
    size_t len = 0;
    while (len < n && s[len] != u'\0')
        ++len;
    return std::u16string(s, len);
}

class XsecScreen : public TDialog {
public:
    explicit XsecScreen(UINT id) : TDialog(id) {}
    void OnOK() override {}
    void OnCancel() override {}
    // The screen's lists are kept before it goes: the window layer destroys a combo box's
    // drop-down list (a popup the screen owns) before the screen hears WM_DESTROY.
    BOOL DestroyWindow() override {
        if (GetSafeHwnd() != nullptr)
            BeforeDestroy();
        return TDialog::DestroyWindow();
    }

protected:
    virtual void BeforeDestroy() {}
    void SetCaption(int id, const std::u16string& text) { SetDlgItemText(id, text.c_str()); }
    // The button's caption is not empty.
    bool Active(int id);
    void Show(int id, bool shown);
    void Enable(int id, bool on);
    // A box titled "入力エラー" with the focus put on the field.
    void InputError(const char16_t* text, int field);
    // A TS sighting's target height, angles and slope distance: the box for the first one
    // missing (the fields' ids are the screens' shared ones); true when all are there.
    bool SightingComplete(TComboDbl& target, TEditDms& ha, TEditDms& va, TEditDbl& sd);
};

} // namespace olza::xsecobs
