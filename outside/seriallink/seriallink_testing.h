#pragma once
// For tests: the handle of the open port, so that line errors can be injected through
// platform/serial's seam. INVALID_HANDLE_VALUE when no port is open.

#include "platform/core/types.h"

namespace olza::seriallink {
__attribute__((visibility("default"))) HANDLE open_port_handle();
}
