/*
 * Shows the wait cursor while a per-thread count of waits is above zero. CWaitCursor feeds that
 * count from its constructor and destructor.
 */
#include "platform/mfc/wait_cursor.h"

#include "platform/user/cursor.h"

namespace {

// One GUI thread; the count and the cursor to put back belong to it.
thread_local int t_waits = 0;
thread_local HCURSOR t_before = nullptr;

} // namespace

void olza::mfc_detail::wait_cursor_count(int change) {
    if (change > 0) {
        HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
        // Only the outermost wait saves the cursor; a nested one would get the wait cursor back as
        // previous and lose the real one.
        if (t_waits++ == 0)
            t_before = previous;
    } else if (change < 0) {
        if (t_waits == 0)
            return;
        if (--t_waits == 0) {
            SetCursor(t_before);
            t_before = nullptr;
        }
    } else if (t_waits > 0) {
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
    }
}

CWaitCursor::CWaitCursor() {
    olza::mfc_detail::wait_cursor_count(+1);
}

CWaitCursor::~CWaitCursor() {
    olza::mfc_detail::wait_cursor_count(-1);
}

void CWaitCursor::Restore() {
    olza::mfc_detail::wait_cursor_count(0);
}
