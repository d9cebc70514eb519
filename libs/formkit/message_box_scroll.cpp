// The scrolling text of a message too long for the screen.

#include "libs/formkit/message_box_scroll.h"

#include "libs/formkit/formkit_resource.h"

#include "platform/core/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"

#include <algorithm>
#include <string>

namespace olza::formkit {

void MessageScroll::start(CWnd& box, HWND text, const RECT& bar, int lines, int visible, int line_height) {
    m_text = text;
    m_lines = lines;
    m_visible = visible;
    m_line_height = line_height;
    // SS_TYPEMASK has to be cleared first because a static control's type is one value in the low
    // bits, not a set of flags; adding SS_OWNERDRAW to the old type could give a different type.
    // From here on the parent box is asked to paint the control, which is where draw comes in.
    const auto style = static_cast<DWORD>(::GetWindowLong(text, GWL_STYLE));
    ::SetWindowLong(text, GWL_STYLE, static_cast<LONG>((style & ~SS_TYPEMASK) | SS_OWNERDRAW));
    // Not a tab stop: the focus stays on the buttons, and Enter still presses one.
    m_bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, bar, &box, IDC_TMB_SCROLL);
    // With the range 0 to lines - 1 and a page of visible lines, the bar stops at lines - visible,
    // the same limit scroll_to applies. For 30 lines with 10 visible the range is 0 to 29 and the
    // last position 20.
    SCROLLINFO info{
        sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, lines - 1, static_cast<UINT>(visible), 0, 0};
    m_bar.SetScrollInfo(&info);
}

void MessageScroll::scroll(UINT code, UINT position) {
    switch (code) {
    case SB_LINEUP:
        scroll_to(m_top - 1);
        break;
    case SB_LINEDOWN:
        scroll_to(m_top + 1);
        break;
    case SB_PAGEUP:
        scroll_to(m_top - m_visible);
        break;
    case SB_PAGEDOWN:
        scroll_to(m_top + m_visible);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        scroll_to(static_cast<int>(position));
        break;
    case SB_TOP:
        scroll_to(0);
        break;
    // Aims past the end on purpose: scroll_to brings m_lines back to the last full page.
    case SB_BOTTOM:
        scroll_to(m_lines);
        break;
    default:
        break;
    }
}

// Returns false before start has run, so a box whose text fits keeps its usual handling of the
// arrow keys.
bool MessageScroll::key(UINT vk) {
    if (!scrolls() || (vk != VK_UP && vk != VK_DOWN))
        return false;
    scroll(vk == VK_UP ? SB_LINEUP : SB_LINEDOWN, 0);
    return true;
}

void MessageScroll::scroll_to(int top) {
    // The inner max keeps the upper bound from going below 0, since std::clamp is undefined when
    // its bounds are reversed.
    top = std::clamp(top, 0, std::max(0, m_lines - m_visible));
    if (top == m_top)
        return;
    m_top = top;
    m_bar.SetScrollPos(top);
    ::InvalidateRect(m_text, nullptr, TRUE);
}

void MessageScroll::draw(CWnd& box, const DRAWITEMSTRUCT& item) const {
    HDC dc = item.hDC;
    // Asks the box for the brush as an ordinary static control would, so that its colour handling
    // also applies here; a null answer falls back to the button face colour.
    auto brush = reinterpret_cast<HBRUSH>(
        box.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_text)));
    ::FillRect(dc, &item.rcItem, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
    auto font = reinterpret_cast<HGDIOBJ>(::SendMessage(m_text, WM_GETFONT, 0, 0));
    DcSelect select(dc, font ? font : GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    const int length = ::GetWindowTextLength(m_text);
    // One character more than the length, because GetWindowText also writes a terminating null;
    // the resize to the count it returns drops that again.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    text.resize(static_cast<size_t>(std::max(0, ::GetWindowText(m_text, text.data(), length + 1))));
    RECT lines = item.rcItem;
    // Starts the rectangle above the control by the height of the lines scrolled away. With m_top
    // 3 and lines of 16 pixels the text begins 48 pixels higher, so its fourth line lands at the
    // control's top edge.
    lines.top -= m_top * m_line_height;
    ::DrawText(dc, text.c_str(), static_cast<int>(text.size()), &lines, DT_WORDBREAK | DT_NOPREFIX);
}

} // namespace olza::formkit
