#pragma once
// Text output and measurement with the selected font.
//
// Fonts: every face name maps to an installed Japanese Gothic face through fontconfig:
// fixed-pitch faces ("ＭＳ ゴシック", "MS Gothic", "System", unknown faces) to IPAGothic,
// proportional ones ("ＭＳ Ｐゴシック", "MS UI Gothic", "Tahoma", ...) to IPAPGothic. lfHeight < 0
// is the character height in pixels, > 0 the cell height (ascent + descent), 0 is 12 pixels.
// Weight, italic, underline, strike-out and escapement (rotation of TextOut and ExtTextOut text
// about the reference point) are honoured; lfWidth, lfOrientation and lfQuality are not.
// Text is drawn with grey antialiasing (hard-edged on monochrome bitmaps) and whole-pixel
// metrics, the same on every run; the mix mode does not apply to text.

#include "platform/gdi/gdi_types.h"

#include <string>
#include <string_view>
#include <vector>

// The reference point is placed by the text alignment (TA_LEFT/CENTER/RIGHT with TA_TOP/
// BASELINE/BOTTOM; TA_UPDATECP uses and moves the current position). With the OPAQUE
// background mode the text's cell box is filled with the background colour first.
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
inline BOOL TextOut(HDC dc, int x, int y, LPCWSTR text, int count) {
    return TextOutW(dc, x, y, text, count);
}
// ETO_OPAQUE fills `rect` with the background colour (also with no text), ETO_CLIPPED keeps
// the text inside it. Per-character spacing (`dx`) is not supported: the call fails with
// ERROR_NOT_SUPPORTED rather than draw the text differently spaced.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx);
inline BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                       const INT* dx) {
    return ExtTextOutW(dc, x, y, options, rect, text, count, dx);
}
// count -1: up to the terminating NUL. Lines are tmHeight apart. DT_VCENTER and DT_BOTTOM apply
// to DT_SINGLELINE text. DT_CALCRECT draws nothing and sets right and bottom (left and top
// stay) to hold the text as it would be drawn: with DT_WORDBREAK the width is kept, or widened
// to the longest unbreakable word. Returns the text's height, or with DT_VCENTER/DT_BOTTOM the
// offset from the top of the rectangle to the bottom of the text; 0 on failure.
int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
inline int DrawText(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format) {
    return DrawTextW(dc, text, count, rect, format);
}
// Width of the characters (tabs and line ends count as characters) and tmHeight.
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);
inline BOOL GetTextExtentPoint32(HDC dc, LPCWSTR text, int count, LPSIZE size) {
    return GetTextExtentPoint32W(dc, text, count, size);
}
// tmAveCharWidth is the advance of 'x', tmMaxCharWidth that of a full-width character;
// tmExternalLeading is 0; tmCharSet SHIFTJIS_CHARSET.
BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics);
inline BOOL GetTextMetrics(HDC dc, LPTEXTMETRICW metrics) {
    return GetTextMetricsW(dc, metrics);
}

namespace olza {
// The lines DrawText makes of a text with the selected font in a rectangle `width` pixels wide,
// as it draws them (the spaces a break swallows left out): what a reader sees on each line.
std::vector<std::u16string> drawn_text_lines(HDC dc, std::u16string_view text, int width, UINT format);
// The family fontconfig actually loads for a font ("IPAGothic", ...); empty for a bad handle.
std::string font_family_in_use(HFONT font);
// Sets up the fonts now: fontconfig's configuration and caches are read (a few ms: the system's
// rule files are parsed). A program calls it first thing. Optional.
void start_font_setup();
} // namespace olza
