#pragma once
// Putting a device's answer into the caller's buffers. The answer comes off a socket: what does
// not fit what was asked for is refused (ERROR_INVALID_DATA), never copied past a buffer.

#include "outside/rapi/rapi.h"
#include "protocols/rapiwire/wire.h"

namespace olza::rapi {

// The bytes read into buffer (at most count); false with *error set when the device failed or
// answered more than was asked.
bool apply_read(const rapiwire::Reply& reply, uint8_t* buffer, DWORD count, DWORD* read, DWORD* error);
// RegQueryValue: the status; type, data (at most *size bytes) and *size as the device gave them.
LONG apply_query(const rapiwire::Reply& reply, DWORD* type, uint8_t* data, DWORD* size);
// GetVersion into the caller's record (its size field already checked).
bool apply_version(const rapiwire::Reply& reply, CEOSVERSIONINFO* info, DWORD* error);

} // namespace olza::rapi
