#pragma once
// The device serial number, as the device maker's unit library reports it.

extern "C" {
// Fills text (size bytes) with the serial number as decimal text; nonzero on success.
// Without a configured serial number it returns 0 and an empty text.
int GetSerialNumber(char* text, int size);
}
