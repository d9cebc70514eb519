#pragma once
// The panel library's COM objects: the class factory and the input method the input-panel host
// drives. The module counts live objects and server locks; the library may be unloaded at 0.

#include "platform/device/sip_com.h"

namespace olza::panels {

// Live input methods plus server locks.
long module_count();

// A new class factory asked for riid (IUnknown or IClassFactory): the caller holds the only
// reference. E_OUTOFMEMORY when it cannot be made.
HRESULT get_class_object(REFIID riid, void** ppv);

} // namespace olza::panels
