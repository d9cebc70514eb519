/*
 * Pauses instrument processing for an object's lifetime, keeping the cursor that SetCursor
 * replaced to restore it last.
 */
#include "libs/formkit/reports_held.h"

#include "libs/tslink/tslink.h"
#include "platform/user/cursor.h"

namespace olza::formkit {

ReportsHeld::ReportsHeld() : m_cursor(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {
    TSLINKProcessEnable(0);
}

ReportsHeld::~ReportsHeld() {
    TSLINKProcessEnable(1);
    SetCursor(m_cursor);
}

} // namespace olza::formkit
