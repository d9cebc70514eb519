#pragma once
// For tests of the transport: the serial library's calls replaced by a scripted peer.

#include "platform/core/types.h"

namespace olza::planesend {

struct SerialCalls {
    int (*open)(const WCHAR* port, const WCHAR* params);
    int (*openX)(const WCHAR* port, const WCHAR* params);
    void (*close)();
    int (*send)(const void* data, int n);
    int (*recv)(void* buf, int n);
    void (*flush)(int which);
    int (*error)();
};

// nullptr puts the serial library's own calls back.
void SetSerialCalls(const SerialCalls* calls);

} // namespace olza::planesend
