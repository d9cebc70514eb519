/*
 * Draws the status icons as push buttons with a picture and, on some, a text line. InitIcon comes
 * first: it hooks the control and loads the strip that the derived class names in StripOf. A
 * setter stores the picture or colour in the object and the text in the window, then RedrawNow
 * paints directly or, before a first paint has finished, invalidates. Draw builds the frame in a
 * memory bitmap, lets PaintIcon fill it and copies it out.
 */
#include "libs/gnsslink/face/status_icons.h"

#include "libs/gnsslink/face/gdi_helpers.h"
#include "libs/gnsslink/face/gnss_resource.h"
#include "libs/gnsslink/face/icon_rules.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/gdi/gdi.h"
#include "platform/user/bitmap_resource.h"
#include "platform/user/commctrl/imagelist.h"
#include "platform/user/rects.h"
#include "platform/user/resource.h"
#include "platform/user/user.h"

#include <map>

namespace olza::gnss {

namespace {

// The icons' own window procedures, replaced so that Enter on an icon acts as a tap on it.
std::map<HWND, WNDPROC>& icon_procs() {
    // Shared by the icons: control window to the procedure it had before InitIcon.
    static std::map<HWND, WNDPROC> procs;
    return procs;
}

LRESULT CALLBACK icon_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto it = icon_procs().find(hwnd);
    if (it == icon_procs().end())
        return DefWindowProc(hwnd, message, wparam, lparam);
    // Copied out because the entry may be erased below, while the procedure is still needed for
    // the final call.
    const WNDPROC own = it->second;
    // A zero high word in WM_COMMAND is BN_CLICKED, so the parent sees an ordinary click. Posting
    // lets the key message finish before the parent handles it.
    if (message == WM_KEYDOWN && wparam == VK_RETURN)
        PostMessage(GetParent(hwnd), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(hwnd)),
                    reinterpret_cast<LPARAM>(hwnd));
    // The window's last message. Dropping the entry matters because Windows may reuse the handle,
    // and InitIcon would then take the new control for one already hooked.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        icon_procs().erase(hwnd);
    }
    return CallWindowProc(own, hwnd, message, wparam, lparam);
}

} // namespace

// The window procedure is not put back here; icon_proc does that when the window is destroyed.
StatusIcon::~StatusIcon() {
    if (m_strip != nullptr)
        ImageList_Destroy(m_strip);
    if (m_bold != nullptr)
        DeleteObject(m_bold);
}

void StatusIcon::InitIcon(HWND control) {
    m_hwnd = control;
    // Hooking a control twice would record icon_proc as its own former procedure, and
    // CallWindowProc would then recurse without end.
    if (control != nullptr && icon_procs().count(control) == 0)
        icon_procs()[control] = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(icon_proc)));
    m_bold = DialogFont(GetParent(control), 700);
    // Icons start disabled; enabling them is left to the code that uses them.
    EnableWindow(control, FALSE);
    int bitmap = 0, width = 0;
    COLORREF key = 0;
    StripOf(bitmap, width, key);
    m_strip = LoadStrip(bitmap, width, key);
}

void StatusIcon::SetIconText(const std::u16string& text) {
    if (Text() == text)
        return;
    SetWindowText(m_hwnd, text.c_str());
    RedrawNow();
}

std::u16string StatusIcon::Text() const {
    if (m_hwnd == nullptr)
        return u"";
    // One extra character holds the terminating null. For "AB" the buffer is 3 long, GetWindowText
    // returns 2, and the resize cuts the null off.
    std::u16string text(static_cast<size_t>(GetWindowTextLength(m_hwnd)) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowText(m_hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

void StatusIcon::Draw(HDC target, const RECT& client, bool pushed, bool focused) {
    // Cleared until the copy is done, so a RedrawNow during painting invalidates instead of
    // drawing inside this call.
    m_paint_ready = false;
    ++m_paints;
    const int w = client.right - client.left, h = client.bottom - client.top;
    HDC memory = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, w, h);
    HGDIOBJ old_bitmap = SelectObject(memory, bitmap);
    RECT frame{0, 0, w, h};
    DrawFrameControl(memory, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    RECT content = frame;
    // Both edges move by one pixel, so the content shifts right and down without changing size.
    if (pushed) {
        ++content.left;
        ++content.right;
        ++content.top;
        ++content.bottom;
    }
    PaintIcon(memory, content);
    if (focused) {
        RECT focus{2, 2, w - 2, h - 2};
        DrawFocusRect(memory, &focus);
    }
    BitBlt(target, client.left, client.top, w, h, memory, 0, 0, SRCCOPY);
    // The bitmap must leave the DC before it is deleted.
    SelectObject(memory, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    m_paint_ready = true;
}

void StatusIcon::RedrawNow() {
    if (m_hwnd == nullptr)
        return;
    // No background erase is asked for, since Draw covers the whole client area.
    if (!m_paint_ready) {
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return;
    }
    RECT client;
    GetClientRect(m_hwnd, &client);
    HDC dc = GetDC(m_hwnd);
    // Drawn as not pushed; the focus is looked up, since no draw item state is at hand here.
    Draw(dc, client, false, GetFocus() == m_hwnd);
    ReleaseDC(m_hwnd, dc);
}

void StatusIcon::DrawPicture(HDC dc, const RECT& rect, int index) const {
    if (m_strip != nullptr)
        ImageList_Draw(m_strip, index, dc, rect.left, rect.top, ILD_TRANSPARENT);
}

void StatusIcon::DrawBottomText(HDC dc, const RECT& rect, const std::u16string& text, bool bold,
                                COLORREF colour) const {
    HGDIOBJ old_font = nullptr;
    // Without a bold font the parent's font is used, and if the parent reports none, the DC keeps
    // its own and there is nothing to restore.
    if (bold && m_bold != nullptr)
        old_font = SelectObject(dc, m_bold);
    else if (auto font = reinterpret_cast<HFONT>(SendMessage(GetParent(m_hwnd), WM_GETFONT, 0, 0)))
        old_font = SelectObject(dc, font);
    const COLORREF old_colour = SetTextColor(dc, colour);
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    RECT r = rect;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r,
             DT_SINGLELINE | DT_CENTER | DT_BOTTOM | DT_NOCLIP);
    SetBkMode(dc, old_mode);
    SetTextColor(dc, old_colour);
    if (old_font != nullptr)
        SelectObject(dc, old_font);
}

namespace {
// A picture w wide over the full height, centred, 2 pixels off the top and bottom.
RECT tall_picture(const RECT& r, int w) {
    RECT p = CentredPicture(r, w, 0);
    p.top += 2;
    p.bottom -= 2;
    return p;
}
} // namespace

void BatteryIcon::PaintIcon(HDC dc, const RECT& rect) {
    // The level is read from the window text, which is not drawn itself; the empty face leaves a
    // bare button.
    const int picture = BatteryPicture(Text());
    if (picture != kBatteryEmptyFace)
        DrawPicture(dc, CentredPicture(rect, 31, 15), picture);
}

// The width must match the one PaintIcon centres by; the same holds for the other icons.
void BatteryIcon::StripOf(int& bitmap, int& width, COLORREF& key) const {
    bitmap = IDB_BATTERY;
    width = 31;
    key = RGB(0, 255, 0);
}

void ReceiverIcon::SetIconValue(const std::u16string& text, int model_code) {
    // Set before the text, because SetIconText may redraw at once.
    m_picture = ReceiverPicture(model_code);
    SetIconText(text);
}

void ReceiverIcon::PaintIcon(HDC dc, const RECT& rect) {
    const RECT p = tall_picture(rect, 28);
    const std::u16string text = Text();
    // Without text the first picture is shown, whatever model was set.
    if (text.empty()) {
        DrawPicture(dc, p, 0);
        return;
    }
    DrawPicture(dc, p, m_picture);
    // Cuts to four characters: "ABCDE" shows as "ABCD", while "AB" stays whole. Pictures from 2 on
    // carry bold text.
    DrawBottomText(dc, p, text.substr(0, 4), m_picture >= 2, RGB(128, 0, 128));
}

void ReceiverIcon::StripOf(int& bitmap, int& width, COLORREF& key) const {
    bitmap = IDB_RECEIVER;
    width = 28;
    key = RGB(0, 255, 0);
}

void SatCountIcon::SetIconValue(int first, int second) {
    const SatCountFace face = SatCountFaceOf(first, second);
    const bool recolour = face.colour != m_colour;
    m_colour = face.colour;
    // SetIconText does nothing for equal text, so a change of colour alone is redrawn here. When
    // the text changes too, it redraws once with the colour already stored.
    if (recolour && Text() == face.text)
        RedrawNow();
    SetIconText(face.text);
}

void SatCountIcon::PaintIcon(HDC dc, const RECT& rect) {
    const RECT p = tall_picture(rect, 24);
    DrawPicture(dc, p, 0);
    const std::u16string text = Text();
    if (!text.empty())
        DrawBottomText(dc, p, text, true, m_colour);
}

void SatCountIcon::StripOf(int& bitmap, int& width, COLORREF& key) const {
    bitmap = IDB_SAT_COUNT;
    width = 24;
    key = RGB(255, 0, 0);
}

void AntennaIcon::SetIconValue(int antenna_type, float height) {
    m_picture = AntennaPicture(antenna_type);
    // Heights are compared as formatted: 1.5001 and 1.5002 both give "1.500", so going from one to
    // the other changes no text.
    SetIconText(olza::format(u"%.3f", static_cast<double>(height)));
}

void AntennaIcon::PaintIcon(HDC dc, const RECT& rect) {
    const RECT p = tall_picture(rect, 28);
    DrawPicture(dc, p, m_picture);
    const std::u16string text = Text();
    if (!text.empty())
        DrawBottomText(dc, p, text, false, GetTextColor(dc));
}

void AntennaIcon::StripOf(int& bitmap, int& width, COLORREF& key) const {
    bitmap = IDB_ANTENNA;
    width = 28;
    key = RGB(0, 255, 0);
}

void ToggleIcon::SetIconValue(int index) {
    // This icon draws no text, so the picture index alone decides whether to redraw.
    if (index == m_picture)
        return;
    m_picture = index;
    RedrawNow();
}

void ToggleIcon::PaintIcon(HDC dc, const RECT& rect) {
    DrawPicture(dc, CentredPicture(rect, 28, 36), m_picture);
}

void ToggleIcon::StripOf(int& bitmap, int& width, COLORREF& key) const {
    bitmap = IDB_RECORDING;
    width = 28;
    key = RGB(255, 255, 255);
}

} // namespace olza::gnss
