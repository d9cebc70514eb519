#pragma once
// What the program's screens share: a modal state over a screen disables its window (and gives
// it back after), the modeless screens end only through their buttons, and small control calls.

#include "libs/formkit/tdialog.h"

#include <string>

namespace olza::sweepobs {

class FaceScreen : public TDialog {
public:
    explicit FaceScreen(UINT id) : TDialog(id) {}
    void BeginModalState() override { EnableWindow(FALSE); }
    void EndModalState() override { EnableWindow(TRUE); }

protected:
    void Enable(int id, bool on);
    void Show(int id, bool on);
    void SetText(int id, const std::u16string& text);
    int Box(const char16_t* text, const char16_t* caption, unsigned flags);
    // The control's rectangle in this screen's client coordinates.
    RECT ControlRect(int id);
};

class ModelessScreen : public FaceScreen {
public:
    using FaceScreen::FaceScreen;
    void OnOK() override {}
    void OnCancel() override {}
};

inline constexpr const char16_t* kMethodNames[2] = {u"立面計測", u"斜面計測"};

} // namespace olza::sweepobs
