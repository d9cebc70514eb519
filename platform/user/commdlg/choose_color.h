#pragma once
// The platform's colour chooser: a modal dialog with a grid of 48 basic colours, the caller's 16
// custom colours and, in its full form, the chosen colour as a sample with its red, green and
// blue values (0 to 255) to type.
//
// The dialog opens centred in the work area; the chosen colour starts as rgbResult with
// CC_RGBINIT, else black, and the swatch of that colour, if any, shows as selected. A tap on a
// swatch chooses its colour; typed values change the colour as soon as all three are numbers
// from 0 to 255. CC_FULLOPEN opens the full form at once; otherwise "色の作成 >>" widens the
// dialog to it, unless CC_PREVENTFULLOPEN. "色の追加" puts the chosen colour into the selected
// custom swatch, else into the next one in turn.
//
// OK answers TRUE and writes rgbResult and the 16 custom colours back (lpCustColors may be
// NULL: the custom swatches start white and are not kept). A value that is not a whole number
// from 0 to 255 is refused with a message box, and its field gets the focus again. Cancel, Esc
// and the close button answer FALSE and write nothing. FALSE also when lStructSize is not the
// size of CHOOSECOLORW or the dialog could not be made.

#include "platform/core/types.h"

#define CC_RGBINIT 0x00000001u
#define CC_FULLOPEN 0x00000002u
#define CC_PREVENTFULLOPEN 0x00000004u

struct CHOOSECOLORW {
    DWORD lStructSize = 0;
    HWND hwndOwner = nullptr;
    COLORREF rgbResult = 0;
    COLORREF* lpCustColors = nullptr; // 16 colours, or NULL
    DWORD Flags = 0;
};
using CHOOSECOLOR = CHOOSECOLORW;
using LPCHOOSECOLORW = CHOOSECOLORW*;
using LPCHOOSECOLOR = CHOOSECOLORW*;

BOOL ChooseColorW(LPCHOOSECOLORW choose);
inline BOOL ChooseColor(LPCHOOSECOLOR choose) {
    return ChooseColorW(choose);
}

namespace olza::colour_chooser {

// The dialog's controls, for tests and scripts that drive it.
inline constexpr int kBasicCount = 48;  // 8 columns, 6 rows
inline constexpr int kCustomCount = 16; // 8 columns, 2 rows
inline constexpr int kBasicFirst = 1000;
inline constexpr int kCustomFirst = 1100;
inline constexpr int kSample = 1200;
inline constexpr int kRed = 1201;
inline constexpr int kGreen = 1202;
inline constexpr int kBlue = 1203;
inline constexpr int kDefine = 1204; // "色の作成 >>"
inline constexpr int kAdd = 1205;    // "色の追加"

// The basic colour of swatch `index` (0 .. 47, row by row): five tones of eight hues, then a
// row of greys from white to black.
COLORREF basic_colour(int index);

} // namespace olza::colour_chooser
