#pragma once
// TiltDialog: the electronic level (dialog 702, "気泡管"). The status bar sets the tilts, the
// compensator switch and whether Cancel is allowed, runs it modally, feeds it the tilt reports
// (SetTilt, then Repaint) and applies its result: 1 switch the compensator on, 6 switch it off,
// 2 leave it as it is.

#include "libs/tslinkT/screens/ts_dialog.h"

#include <cstdint>
#include <string>

inline constexpr int kTiltNone = 1296000;

// The text of a signed tilt in arc-seconds: -5'07" below one degree, 1ﾟ02'05" above.
std::u16string TiltText(int arcsec);

class TiltDialog : public TsDialog {
public:
    TiltDialog();

    // Before the run.
    int32_t tilt_x = kTiltNone;
    int32_t tilt_y = kTiltNone;
    int8_t in_range = 0;
    int32_t cancel_allowed = 0;
    int8_t compensator_on = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void UpdateRangeText();
    // After a new tilt report; ignored while painting.
    void Repaint();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paint(HDC dc);

    int32_t m_painting = 0;
};
