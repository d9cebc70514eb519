#pragma once
// What the modeless screens of the profile program share: Enter and Escape do nothing, and a
// screen button with an empty caption does nothing.

#include "libs/formkit/tdialog.h"

#include <string>

namespace olza::profobs {

class ProfScreen : public TDialog {
public:
    explicit ProfScreen(UINT id) : TDialog(id) {}
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void SetCaption(int id, const std::u16string& text);
    // The button's caption is not empty.
    bool Active(int id);
    void Show(int id, bool shown);
};

} // namespace olza::profobs
