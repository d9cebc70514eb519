#pragma once
// Drawing shared by every total-station screen: a one-pixel frame, the flicker-free paint of a
// whole page through an off-screen bitmap, the title-area pattern of the pages without a caption
// bar, and bitmaps drawn with a transparent key colour.

#include "platform/core/types.h"
#include "platform/gdi/gdi_types.h"

#include <functional>

class CWnd;

namespace olza::tstab {

inline constexpr COLORREF kTsBackground = 15138790;  // RGB(230, 255, 230)
inline constexpr COLORREF kTsTitleAmber = 52479;     // RGB(255, 204, 0)
inline constexpr COLORREF kTsTitleCyan = 16776960;   // RGB(0, 255, 255)
inline constexpr COLORREF kTsModeSelected = 8388608; // RGB(0, 0, 128)
inline constexpr COLORREF kTsModeNormal = 16763904;  // RGB(0, 204, 255)
// The selected mode's label, on its navy button.
inline constexpr COLORREF kTsSelectedText = 16711680; // RGB(0, 0, 255)
inline constexpr COLORREF kTsStaleGrey = 12632256;    // RGB(192, 192, 192)

// The title area and the display area of every page.
inline constexpr int kTitleAreaId = 1055;
inline constexpr int kDisplayAreaId = 1044;

// Fills the top, right, bottom and left one-pixel strips in that order; 0 as soon as a fill
// fails, else the last fill's result.
int DrawFrameRect(HDC dc, const RECT& rect, HBRUSH brush);
// The off-screen bitmap a page paints through, kept from one paint to the next while the size
// stays (the live pages repaint on every instrument event). Painting onto a memory DC takes a
// bitmap of its own each time, as that DC may hold a monochrome bitmap.
class PageBuffer {
public:
    PageBuffer() = default;
    ~PageBuffer();
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;

    // A bitmap of width × height compatible with dc, owned by the buffer unless *own is set
    // (then the caller deletes it).
    HBITMAP Take(HDC dc, int width, int height, bool* own);

private:
    HBITMAP m_bitmap = nullptr;
    int m_width = 0;
    int m_height = 0;
};

// Paints the page's client area into a memory bitmap (background from WM_CTLCOLORDLG, then
// content) and copies it to dc at once.
void PaintPage(CWnd* page, PageBuffer& buffer, HDC dc, const std::function<void(HDC)>& content);
// Frame round the client area, the title rectangle filled and framed with the title centred,
// and the frame round the display area.
void DrawTitleArea(CWnd* page, HDC dc, COLORREF fill, const char16_t* title, HFONT titleFont);
// (0, 0, width, height) of the bitmap.
RECT GetBitmapSize(HBITMAP bitmap);
// Draws the bitmap with every pixel of the key colour left transparent.
void DrawTransparentBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, COLORREF key);
// The client rectangle of a control in the page's client coordinates; empty when missing.
RECT ControlRect(CWnd* page, int id);

} // namespace olza::tstab
