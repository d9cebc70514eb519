#pragma once
// Private to the edit control: its state behind the HWND, and how the text is laid out, scrolled,
// hit and painted.

#include "platform/user/controls/control_base.h"
#include "platform/user/controls/edit_text.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace olza::controls {

struct Edit {
    EditText text;
    HFONT font = nullptr;
    bool focused = false;
    bool tracking = false; // the stylus is selecting
    char16_t password = u'*';
    int scroll_x = 0;      // pixels the text is moved to the left
    size_t first_line = 0; // the top line shown (multi-line)
    int wanted_x = -1;     // where Up and Down aim, -1 from the caret

    // Layout, rebuilt after a change of text, font, size or style.
    struct Line {
        size_t start = 0;
        size_t end = 0; // before the line end
    };
    bool laid_out = false;
    std::vector<Line> lines;
    int line_height = 0;
    std::unordered_map<char16_t, int> widths;
    std::unique_ptr<MeasureDc> measure;
};

bool multi_line(DWORD style);
// The area text is drawn in: the client area less the margins.
RECT format_rect(HWND hwnd);
void invalidate_layout(Edit& e);
void layout(HWND hwnd, Edit& e);
size_t line_of(HWND hwnd, Edit& e, size_t pos);
// The caret's top-left corner in client coordinates.
POINT position_of(HWND hwnd, Edit& e, size_t pos);
// The text position nearest to a client point.
size_t position_at(HWND hwnd, Edit& e, POINT pt);
// Scrolls so that the caret is visible.
void scroll_to_caret(HWND hwnd, Edit& e);
// Width in pixels of what `text` shows as (password characters for a password field).
int shown_width(HWND hwnd, Edit& e, std::u16string_view text);
size_t visible_lines(HWND hwnd, Edit& e);
void paint_edit(HWND hwnd, Edit& e);

} // namespace olza::controls
