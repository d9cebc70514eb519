#pragma once
// The library's routines for the collector's own serial ports ("COM1:", "COM2:"), used by the
// pass-through port's worker.

#include "platform/core/types.h"

// Opens an existing port for reading and writing, exclusively, purged, with the queue sizes
// asked of the driver and reads that return at once with what is queued; -1 (INVALID) on
// failure.
HANDLE SerialOpen(const WCHAR* name, DWORD receive_queue, DWORD send_queue);
// Binary, parity checking on, DTR and RTS on, no flow control; the rate and framing given.
bool SerialConfigure(HANDLE port, DWORD baud, BYTE data_bits, BYTE parity, BYTE stop_bits);
// What is queued, up to capacity; 0 when nothing is (or line errors were pending: the queued
// bytes are thrown away then).
int SerialRead(HANDLE port, uint8_t* buffer, int capacity);
int SerialWrite(HANDLE port, const uint8_t* bytes, int length);
// Purges both directions and closes.
void SerialClose(HANDLE port);
