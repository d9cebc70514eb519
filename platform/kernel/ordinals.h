#pragma once
// Ordinal tables. ELF has no export ordinals, so a library that callers use by ordinal
// (GetProcAddress(module, MAKEINTRESOURCE(n))) exports a table from ordinals to export names;
// GetProcAddress reads the table of that very library and then looks the name up.
//
// In one source file of the library, at namespace scope:
//     OLZA_ORDINAL_TABLE({1, "GnssCalcOpen"}, {2, "GnssCalcClose"});

#include "platform/core/types.h"

#include <cstddef>

struct OlzaOrdinal {
    WORD ordinal;
    const char* name; // an extern "C" export of the same library
};
static_assert(offsetof(OlzaOrdinal, ordinal) == 0);
static_assert(offsetof(OlzaOrdinal, name) == sizeof(void*));
static_assert(sizeof(OlzaOrdinal) == 2 * sizeof(void*));

// The table ends with {0, nullptr}, which the macro adds. It is exported with protected visibility:
// every such library exports a table of this one name, and each library's own references (those
// AddressSanitizer registers it by, for one) must stay with its own table instead of binding to
// the table of whichever library was loaded first.
#define OLZA_ORDINAL_TABLE(...)                                                                              \
    extern "C" __attribute__((visibility("protected")))                                                      \
    const OlzaOrdinal olza_ordinals[] = {__VA_ARGS__, {0, nullptr}}
