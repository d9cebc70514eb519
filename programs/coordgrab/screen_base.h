#pragma once
// What the program's screens share: a modal state over a screen disables the screen's own window
// (and gives it back after), Enter and Esc do nothing on the modeless screens, and the set-up
// screens' instrument-event rule.

#include "libs/formkit/setup_events.h"
#include "libs/formkit/tdialog.h"

#include <string>

namespace olza::coordgrab {

class GrabScreen : public TDialog {
public:
    explicit GrabScreen(UINT id) : TDialog(id) {}
    void BeginModalState() override { EnableWindow(FALSE); }
    void EndModalState() override { EnableWindow(TRUE); }

protected:
    void Enable(int id, bool on);
    void SetText(int id, const std::u16string& text);
    // A box owned by this screen.
    int Box(const char16_t* text, const char16_t* caption, unsigned flags);
};

// A modeless screen that ends only through its buttons.
class ModelessScreen : public GrabScreen {
public:
    using GrabScreen::GrabScreen;
    void OnOK() override {}
    void OnCancel() override {}
};

// The set-up screen's instrument events (shared with the coordinate check).
using formkit::OnSetupInstrumentEvent;

// "%13.*f" of a coordinate or "*************" for none.
std::u16string CoordText(double v, bool shown);

} // namespace olza::coordgrab
