/*
 * Checks decoded answers and copies them into the caller's memory. Each function looks at the
 * device's result first and then bounds the copy by the buffer's size, so an oversized read or
 * registry value is refused whole, while version text is cut to fit.
 */
#include "outside/rapi/reply_apply.h"

#include "platform/core/errors.h"

#include <algorithm>
#include <cstring>

namespace olza::rapi {

bool apply_read(const rapiwire::Reply& reply, uint8_t* buffer, DWORD count, DWORD* read, DWORD* error) {
    *read = 0;
    if (reply.result == 0) {
        *error = reply.error;
        return false;
    }
    if (reply.data.size() > count) {
        *error = ERROR_INVALID_DATA;
        return false;
    }
    // An empty vector may hold a null pointer, which memcpy must not be given.
    if (!reply.data.empty())
        std::memcpy(buffer, reply.data.data(), reply.data.size());
    *read = static_cast<DWORD>(reply.data.size());
    return true;
}

LONG apply_query(const rapiwire::Reply& reply, DWORD* type, uint8_t* data, DWORD* size) {
    LONG status = static_cast<LONG>(reply.result);
    if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA)
        return status;
    // ERROR_MORE_DATA copies nothing but still reports type and size: 4 bytes offered for an
    // 18-byte value gives *size 18.
    if (data && status == ERROR_SUCCESS) {
        if (!size || reply.data.size() > *size)
            return ERROR_INVALID_DATA;
        if (!reply.data.empty())
            std::memcpy(data, reply.data.data(), reply.data.size());
    }
    if (type)
        *type = reply.value;
    if (size)
        *size = reply.size;
    return status;
}

bool apply_version(const rapiwire::Reply& reply, CEOSVERSIONINFO* info, DWORD* error) {
    if (reply.result == 0) {
        *error = reply.error;
        return false;
    }
    info->dwMajorVersion = reply.major;
    info->dwMinorVersion = reply.minor;
    info->dwBuildNumber = reply.build;
    info->dwPlatformId = reply.platform;
    // At most 127 characters, leaving room for the terminator.
    size_t n = std::min<size_t>(reply.text.size(), std::size(info->szCSDVersion) - 1);
    std::copy_n(reply.text.begin(), n, info->szCSDVersion);
    info->szCSDVersion[n] = 0;
    return true;
}

} // namespace olza::rapi
