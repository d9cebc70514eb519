#pragma once
// VIGILANC: the safety log. Survey programs copy each record they store here as well, so that a
// recovery program can rebuild a work record lost with the device's memory. Loaded by name.
// Calls come from the GUI thread. The file format is described in README.md.

#include "platform/core/types.h"

#include <cstdint>

#define VIGILANC_API __attribute__((visibility("default")))

// Result codes of VigilancyStt and VigilancyWrite.
enum : int {
    kVigilancyOk = 0,
    kVigilancyCannotOpen = -1, // also: no safety log started
    kVigilancyDiskFull = -2,
    kVigilancyDamaged = -3, // the old file was moved aside and a new one made; writes work
    kVigilancySizeRefused = -4,
};

// The largest block a writer may pass (the biggest buffer of the callers).
inline constexpr uint32_t kVigilancyMaxBlock = 250;

extern "C" {

// Opens (creating when missing) the safety log for one program's run and removes records older
// than 90 days. 0, or a code whose text VigilancyErrMsg gives; with -3 the log is open.
VIGILANC_API int VigilancyStt(HWND host, int program, const WCHAR* title, int workRecord);
// The text of a code into text[100]; 0, or -1 for an unknown code (a general text is given).
VIGILANC_API int VigilancyErrMsg(int code, WCHAR* text);
VIGILANC_API int VigilancyEnd(void);
// Appends one block with the local time, in its own durable transaction: once this returns 0
// the record survives a crash or power loss. Sizes are checked per program (README.md).
VIGILANC_API int VigilancyWrite(uint16_t program, const void* block, uint32_t size);
// The times of the log's first and last records, of every program (the recovery program asks
// under its own number): nonzero when the log holds records.
VIGILANC_API int VigilancyGetDate(uint16_t* y1, uint8_t* mo1, uint8_t* d1, uint8_t* h1, uint8_t* mi1,
                                  uint16_t* y2, uint8_t* mo2, uint8_t* d2, uint8_t* h2, uint8_t* mi2);
// Selects the records of a program written within the minutes y1-mo1-d1 h1:mi1 to y2-..-mi2, both
// ends included; VigilancyRead then hands them out in writing order. 0, or -1 without a log.
VIGILANC_API int VigilancyReadInit(uint16_t y1, uint8_t mo1, uint8_t d1, uint8_t h1, uint8_t mi1, uint16_t y2,
                                   uint8_t mo2, uint8_t d2, uint8_t h2, uint8_t mi2, int program);
// The next record's minute and bytes (buf holds at least 250 bytes): its size, or 0 at the end.
VIGILANC_API int VigilancyRead(uint16_t* y, uint8_t* mo, uint8_t* d, uint8_t* h, uint8_t* mi, void* buf);

} // extern "C"
