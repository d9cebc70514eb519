/*
 * Lists a parent's children in dialog order and cuts radio groups out of that list. Moved group
 * boxes are set aside during the z-order walk and put back afterwards, so group_of sees their
 * WS_GROUP in the logical place.
 */
#include "platform/user/controls/control_order.h"

#include "platform/user/window.h"

#include <algorithm>
#include <utility>

namespace olza::controls {

std::vector<HWND> children_in_dialog_order(HWND parent) {
    std::vector<HWND> order;
    std::vector<std::pair<HWND, HWND>> moved; // group box, the sibling it stood before
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        HWND next = nullptr;
        if (moved_group_box(c, &next))
            moved.emplace_back(c, next);
        else
            order.push_back(c);
    }
    for (auto& [box, next] : moved) {
        auto at = next ? std::find(order.begin(), order.end(), next) : order.end();
        order.insert(at, box);
    }
    return order;
}

std::vector<HWND> group_of(HWND control) {
    HWND parent = GetParent(control);
    std::vector<HWND> all = children_in_dialog_order(parent);
    auto it = std::find(all.begin(), all.end(), control);
    if (it == all.end())
        return {control};
    auto has_group = [](HWND h) { return (GetWindowLong(h, GWL_STYLE) & WS_GROUP) != 0; };
    auto first = it;
    while (first != all.begin() && !has_group(*first))
        --first;
    // The search starts after the control, since its own WS_GROUP opens the group. With A and C
    // marked in A B C D, asking for B gives A and B.
    auto last = it + 1;
    while (last != all.end() && !has_group(*last))
        ++last;
    return std::vector<HWND>(first, last);
}

} // namespace olza::controls
