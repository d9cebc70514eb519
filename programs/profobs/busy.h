#pragma once
// Holds the instrument's reports and shows the wait cursor while a screen reads in bulk.

#include "libs/tslink/tslink.h"
#include "platform/user/cursor.h"

namespace olza::profobs {

struct ProfBusy {
    HCURSOR previous;
    ProfBusy() : previous(SetCursor(LoadCursor(nullptr, IDC_WAIT))) { TSLINKProcessEnable(0); }
    ~ProfBusy() {
        SetCursor(previous);
        TSLINKProcessEnable(1);
    }
    ProfBusy(const ProfBusy&) = delete;
    ProfBusy& operator=(const ProfBusy&) = delete;
};

} // namespace olza::profobs
