#pragma once
// What the program's screens share: a modal state over a screen disables the screen's own
// window (and gives it back after), small text and enable helpers, boxes owned by the screen,
// and the display texts of the result fields.

#include "libs/formkit/tdialog.h"

#include <string>

class TComboDbl;

namespace olza::stationcalc {

class StationScreen : public TDialog {
public:
    explicit StationScreen(UINT id, CWnd* parent = nullptr) : TDialog(id, parent) {}
    void BeginModalState() override { EnableWindow(FALSE); }
    void EndModalState() override { EnableWindow(TRUE); }

protected:
    void Enable(int id, bool on);
    void SetText(int id, const std::u16string& text);
    int Box(const char16_t* text, const char16_t* caption, unsigned flags) {
        return TMessageBox(text, caption, flags);
    }
};

// A modeless screen that ends only through its buttons.
class ModelessScreen : public StationScreen {
public:
    using StationScreen::StationScreen;
    void OnOK() override {}
    void OnCancel() override {}
};

// A result field: empty when not available (1e-37).
bool Available(double v);
// "%13.*f" with the coordinate decimals, empty when not available.
std::u16string CoordText(double v);
// "%.3f" of the absolute value, empty when not available.
std::u16string SigmaText(double v);

} // namespace olza::stationcalc
