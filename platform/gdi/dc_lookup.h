#pragma once
// Private to platform/gdi. Handle lookups at the API edge: each sets ERROR_INVALID_HANDLE when
// the handle is not what the call needs.

#include "platform/core/errors.h"
#include "platform/gdi/dc_object.h"

namespace olza::gdi {

inline std::shared_ptr<DeviceContext> dc_from(HDC dc) {
    auto p = get_as<DeviceContext>(handle_value(dc));
    if (!p)
        SetLastError(ERROR_INVALID_HANDLE);
    return p;
}

template <typename T>
std::shared_ptr<T> object_from(const void* handle) {
    auto p = get_as<T>(handle_value(handle));
    if (!p)
        SetLastError(ERROR_INVALID_HANDLE);
    return p;
}

} // namespace olza::gdi
