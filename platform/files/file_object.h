#pragma once
// What ReadFile, WriteFile and FlushFileBuffers need of anything CreateFile can open: a disk
// file here, a serial port in platform/serial.

#include "platform/core/handles.h"

#include <functional>
#include <string_view>

namespace olza {

class FileObject : public KernelObject {
public:
    // Each returns false and sets the last error on failure; a short write is a failure.
    virtual bool read(void* buffer, DWORD size, DWORD* got) = 0;
    virtual bool write(const void* buffer, DWORD size, DWORD* written) = 0;
    virtual bool flush() { return true; }
};

// Device names such as "COM1:" are opened by the folder that owns them. The opener gets the
// name as given and the CreateFile arguments, and returns a handle or INVALID_HANDLE_VALUE with
// the last error set.
using DeviceOpener = std::function<HANDLE(std::u16string_view name, DWORD access, DWORD share,
                                          DWORD creation, DWORD flags)>;
// prefix is the three letters of the device name ("COM"), compared without case.
void register_device_opener(std::u16string_view prefix, DeviceOpener opener);

} // namespace olza
