#pragma once
// A message too long for the screen: the box's text control shows as many whole lines as fit and
// scrolls through the rest, by the scroll bar beside it (the stylus) or by the Up and Down keys.
// The control keeps the whole text as its window text; the box draws it (owner-drawn), from the
// line at the top on.

#include "platform/mfc/scroll_bar.h"

namespace olza::formkit {

class MessageScroll {
public:
    // The text control `text` of `box` shows `visible` of the text's `lines` lines, each
    // `line_height` pixels high; the bar is made at `bar` (the box's client coordinates).
    void start(CWnd& box, HWND text, const RECT& bar, int lines, int visible, int line_height);
    bool scrolls() const { return m_text != nullptr; }
    HWND bar() const { return m_bar.m_hWnd; }

    // A scroll code of the bar (SB_LINEUP ... SB_BOTTOM).
    void scroll(UINT code, UINT position);
    // Up and Down scroll by a line; whether the key was one of them.
    bool key(UINT vk);
    // Draws the control's lines from the one at the top on, over the box's background.
    void draw(CWnd& box, const DRAWITEMSTRUCT& item) const;

private:
    void scroll_to(int top);

    CScrollBar m_bar;
    HWND m_text = nullptr;
    int m_top = 0; // the first line shown
    int m_lines = 0;
    int m_visible = 0;
    int m_line_height = 0;
};

} // namespace olza::formkit
