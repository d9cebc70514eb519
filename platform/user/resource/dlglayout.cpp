/*
 * Checks the geometry and ids of a dialog template and returns what it finds as a list, changing
 * nothing in the template. The controls' rectangles are turned from dialog units into pixels once,
 * and both the overlap pass and the client-area pass read that array by control index. Results
 * come grouped by pass: duplicate ids, overlaps, controls outside the dialog, then the dialog
 * against the screen.
 */
#include "platform/user/dlglayout.h"

#include "platform/core/utf.h"
#include "platform/user/styles.h"

#include <string>

namespace olza {
namespace {

constexpr WORD k_static_id = 0xFFFF;
// In dialog units, so it has to be applied before the mapping to pixels.
constexpr SHORT k_combo_closed_height = 14;

// Folds only A to Z, so the result does not depend on a locale; other letters must match exactly.
bool equal_nocase_ascii(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i] >= u'A' && a[i] <= u'Z' ? a[i] + 32 : a[i];
        char16_t y = b[i] >= u'A' && b[i] <= u'Z' ? b[i] + 32 : b[i];
        if (x != y)
            return false;
    }
    return true;
}

bool is_group_box(const DialogControl& c) {
    // The button type is a number in the masked bits, not a flag, so it is compared whole after
    // masking.
    return equal_nocase_ascii(c.class_name, u"Button") && (c.style & BS_TYPEMASK) == BS_GROUPBOX;
}

bool is_drop_down_combo(const DialogControl& c) {
    DWORD type = c.style & 3;
    return equal_nocase_ascii(c.class_name, u"ComboBox") &&
           (type == CBS_DROPDOWN || type == CBS_DROPDOWNLIST);
}

RECT control_rect(const DialogControl& c, DialogBaseUnits units) {
    SHORT cy = c.cy;
    // A drop-down's template height includes its opened list, which would seem to cover the
    // controls below. A height of 80 counts as 14 here, while one of 12 stays 12.
    if (is_drop_down_combo(c) && cy > k_combo_closed_height)
        cy = k_combo_closed_height;
    RECT dlu{c.x, c.y, c.x + c.cx, c.y + cy};
    return map_dialog_rect(dlu, units);
}

// The comparisons are strict, so controls that merely touch do not overlap: one ending at x = 50
// and another starting at 50 pass.
bool overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Joins texts. (GCC 12 warns, wrongly, about "literal" + std::string temporaries at -O3.)
template <typename... Parts>
std::string cat(const Parts&... parts) {
    std::string s;
    ((s += parts), ...);
    return s;
}

std::string name_of(const DialogControl& c) {
    // The shared static id is printed by name, since its number would not tell one such control
    // from another; the class and text do that.
    std::string s = c.id == k_static_id ? std::string("IDC_STATIC") : std::to_string(c.id);
    s += cat(" (", to_utf8(c.class_name));
    if (!c.text.name.empty())
        s += cat(" \"", to_utf8(c.text.name), "\"");
    return s + ")";
}

std::string rect_text(const RECT& r) {
    return cat("(", std::to_string(r.left), ", ", std::to_string(r.top), ")-(", std::to_string(r.right), ", ",
               std::to_string(r.bottom), ")");
}

} // namespace

RECT map_dialog_rect(const RECT& dialog_units, DialogBaseUnits units) {
    // Edges are mapped, not widths, so two controls meeting at one dialog unit also meet at one
    // pixel. MulDiv rounds to nearest: with units.y = 13, y = 14 gives 182 / 8 = 22.75, so 23.
    return RECT{MulDiv(dialog_units.left, units.x, 4), MulDiv(dialog_units.top, units.y, 8),
                MulDiv(dialog_units.right, units.x, 4), MulDiv(dialog_units.bottom, units.y, 8)};
}

std::vector<LayoutProblem> check_dialog_layout(const DialogTemplate& dialog, DialogBaseUnits units,
                                               SIZE screen) {
    using Kind = LayoutProblem::Kind;
    std::vector<LayoutProblem> problems;
    auto controls = dialog.controls();
    int count = static_cast<int>(controls.size());

    for (int i = 0; i < count; ++i) {
        if (controls[i].id == k_static_id)
            continue;
        // Each pair is reported once, lower index first; three controls sharing an id give three
        // problems.
        for (int j = i + 1; j < count; ++j)
            if (controls[j].id == controls[i].id)
                problems.push_back({Kind::duplicate_id, i, j,
                                    cat("controls ", name_of(controls[i]), " and ", name_of(controls[j]),
                                        " share id ", std::to_string(controls[i].id))});
    }

    std::vector<RECT> rects;
    for (const DialogControl& c : controls)
        rects.push_back(control_rect(c, units));
    for (int i = 0; i < count; ++i) {
        // A group box is meant to enclose other controls, so it is left out on either side of a
        // pair.
        if (is_group_box(controls[i]))
            continue;
        for (int j = i + 1; j < count; ++j)
            if (!is_group_box(controls[j]) && overlap(rects[i], rects[j]))
                problems.push_back({Kind::overlap, i, j,
                                    cat("controls ", name_of(controls[i]), " ", rect_text(rects[i]), " and ",
                                        name_of(controls[j]), " ", rect_text(rects[j]), " overlap")});
    }

    // Control coordinates are relative to the client area, so it starts at 0, 0 and the dialog's
    // own x and y play no part.
    RECT client = map_dialog_rect(RECT{0, 0, dialog.cx, dialog.cy}, units);
    for (int i = 0; i < count; ++i) {
        const RECT& r = rects[i];
        if (r.left < client.left || r.top < client.top || r.right > client.right || r.bottom > client.bottom)
            problems.push_back({Kind::outside_dialog, i, -1,
                                cat("control ", name_of(controls[i]), " ", rect_text(r),
                                    " lies outside the dialog's client area ", rect_text(client))});
    }

    // A screen size with a zero or negative side skips this check.
    if (screen.cx > 0 && screen.cy > 0) {
        RECT frame =
            map_dialog_rect(RECT{dialog.x, dialog.y, dialog.x + dialog.cx, dialog.y + dialog.cy}, units);
        // The template's position is not judged for a centred or child dialog, but its size still
        // is. On an 800-pixel-wide screen a frame from 700 to 900 is reported unless one of these
        // styles is set.
        bool placed_elsewhere = (dialog.style & DS_CENTER) || (dialog.style & WS_CHILD);
        LONG width = frame.right - frame.left;
        LONG height = frame.bottom - frame.top;
        bool too_big = width > screen.cx || height > screen.cy;
        bool off = !placed_elsewhere &&
                   (frame.left < 0 || frame.top < 0 || frame.right > screen.cx || frame.bottom > screen.cy);
        if (too_big || off)
            problems.push_back({Kind::off_screen, -1, -1,
                                cat("the dialog ", rect_text(frame), " does not fit the ",
                                    std::to_string(screen.cx), " x ", std::to_string(screen.cy), " screen")});
    }
    return problems;
}

} // namespace olza
