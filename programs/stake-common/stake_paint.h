#pragma once
// Drawing helpers of the stakeout screens that paint their own guidance: the pictures of the
// guidance rows, the screen's background brush and text on one line.

#include "platform/core/types.h"

#include <functional>
#include <string>

class CDialog;
class CFont;

namespace olza::stake {

// An image list of 25-pixel frames from a bitmap of the program's resources, white transparent;
// nullptr when the bitmap is missing. The caller destroys it (ImageList_Destroy).
HIMAGELIST StakeLoadGuideImages(int bitmap);
// The brush the screen paints its background with (its WM_CTLCOLORDLG answer).
HBRUSH StakeBackgroundBrush(HWND screen, HDC dc);
// A copy of font at the given pixel height and weight (0 keeps the weight).
void StakeSizedFont(CFont* from, int height, int weight, CFont* out);
// Text centred in r on one line, not clipped, on a transparent background.
void StakeCentredText(HDC dc, const std::u16string& text, RECT r);
// A rectangle drawn with a black pen and a white brush.
void StakeWhiteBox(HDC dc, RECT r);
// Paints the screen's client area: draw() fills an off-screen canvas that starts with the
// background, which then reaches dc in one copy, so the screen is never seen half drawn.
void StakePaintOffScreen(HWND screen, HDC dc, const std::function<void(HDC canvas)>& draw);
// The client rectangle of a control of the screen, in the screen's client coordinates.
RECT StakeControlRect(HWND screen, int id);

} // namespace olza::stake
