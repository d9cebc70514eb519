#pragma once
// CWaitCursor: the wait cursor for the life of the object. Nested waits count, so the cursor
// the suite had before the outermost wait comes back only when that one ends.

#include "platform/core/types.h"

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    // Shows the wait cursor again after a message box or the like put another one up.
    void Restore();
};

namespace olza::mfc_detail {
// +1 begins a wait, -1 ends one, 0 shows the wait cursor again while a wait is on.
void wait_cursor_count(int change);
} // namespace olza::mfc_detail
