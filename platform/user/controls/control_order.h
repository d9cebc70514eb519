#pragma once
// Private to the controls and the dialog manager: the order of a parent's children as the
// dialog manager walks them (Tab, arrows, radio groups).
//
// That is the z-order (creation order), except that a group box which moved itself to the
// bottom of its siblings, so that the controls it encloses draw over it, keeps its place in
// the walk: before the sibling that followed it when it moved.

#include "platform/core/types.h"

#include <vector>

namespace olza::controls {

std::vector<HWND> children_in_dialog_order(HWND parent);

// Implemented by the button: whether `child` is a group box that moved to the bottom, and the
// sibling it stood before (NULL: it was last).
bool moved_group_box(HWND child, HWND* logical_next);

// The radio group around `control` among its siblings, in dialog order: from the nearest
// WS_GROUP at or before it up to the next WS_GROUP.
std::vector<HWND> group_of(HWND control);

} // namespace olza::controls
