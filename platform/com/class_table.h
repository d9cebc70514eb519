#pragma once
// The in-process class table. Internal to platform/com.

#include "platform/com/unknown.h"

namespace olza::com_detail {

// The factory registered for the class, with a reference for the caller; null when none is.
IClassFactory* find_class(const CLSID& clsid);

} // namespace olza::com_detail
