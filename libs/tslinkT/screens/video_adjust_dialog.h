#pragma once
// VsetDialog: the picture adjustment (dialog 728, "調整"). Brightness, contrast and white
// balance go to the camera at once, through the status bar (requests 14/11 to 14/13); the
// reticle's display mode, colour and shape are used at the video screen's next paint. The colour
// button opens the system colour chooser on the reticle colour. The status bar reads Changed()
// when it returns.

#include "libs/tslinkT/screens/ts_dialog.h"

#include <array>

class VsetDialog : public TsDialog {
public:
    explicit VsetDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    bool Changed() const { return m_changed != 0; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void refresh();
    void changed(int request);
    void draw_sample(const DRAWITEMSTRUCT& item) const;
    // Opens the chooser on `colour`; true with the chosen one written back after OK.
    bool choose_colour(COLORREF& colour);

    int m_changed = 0;
    std::array<COLORREF, 16> m_custom{}; // the chooser's custom colours while this dialog is open
};

// Both video dialogs stand at the top right of the screen, with the video beside them.
void PlaceTopRight(HWND dialog);
