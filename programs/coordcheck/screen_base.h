#pragma once
// What the program's screens share: a modal state over a screen disables the screen's own
// window, the modeless screens end only through their buttons, and a few control helpers.

#include "libs/formkit/tdialog.h"
#include "platform/core/constants.h"

#include <string>

namespace olza::coordcheck {

class CheckScreen : public TDialog {
public:
    explicit CheckScreen(UINT id, CWnd* parent = nullptr) : TDialog(id, parent) {}
    void BeginModalState() override { EnableWindow(FALSE); }
    void EndModalState() override { EnableWindow(TRUE); }

protected:
    void SetText(int id, const std::u16string& text) { SetDlgItemText(id, text.c_str()); }
    int Box(const char16_t* text, const char16_t* caption, unsigned flags) {
        return TMessageBox(text, caption, flags);
    }
};

// A modeless screen: Enter and Esc do nothing.
class ModelessScreen : public CheckScreen {
public:
    using CheckScreen::CheckScreen;
    void OnOK() override {}
    void OnCancel() override {}
};

} // namespace olza::coordcheck
