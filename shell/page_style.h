#pragma once
// What the tab pages share: the Gothic font given to every control, the grey button and pale
// green page brushes with their control colours, and the "Def" value each page keeps under the
// system settings between visits.

#include "platform/mfc/dc.h"
#include "platform/mfc/gdi_objects.h"
#include "platform/mfc/wnd.h"

namespace olza::shell {

inline constexpr COLORREF kButtonGrey = 10526880; // RGB(160, 160, 160)
inline constexpr COLORREF kPageGreen = 15138790;  // RGB(230, 255, 230)
inline constexpr COLORREF kRowSelected = 8388608; // RGB(0, 0, 128)
inline constexpr COLORREF kRowNormal = 16763904;  // RGB(0, 204, 255)

struct PageStyle {
    CFont gothic;
    CBrush button;
    CBrush page;

    // Makes the brushes and gives every child of the page the page font with the Gothic face.
    void Apply(CWnd* pageWnd);
    // Edit, dialog and static controls: transparent on pale green; buttons: transparent on grey.
    HBRUSH Colour(CDC* pDC, UINT nCtlColor);
};

// The page's "Def" under the system settings key plus sub ("\Prg", "\Dat", "\Utl").
DWORD ReadPageDef(const char16_t* sub, DWORD fallback);
// Writes it, then saves the system settings; when the key can neither be opened nor created,
// neither happens.
void WritePageDef(const char16_t* sub, DWORD value);

// The height of a row of an owner-drawn list on the page: `least` pixels, or the page font's
// height and a margin where that font (which follows the screen's resolution) is taller.
UINT RowHeight(CWnd* pageWnd, UINT least);

// Draws a list row as a push button: dark blue with white text when selected or focused, light
// blue with black text otherwise.
void DrawButtonRow(const DRAWITEMSTRUCT* item, const char16_t* text, HFONT font, UINT format);

} // namespace olza::shell
