#pragma once
// What the store's screens share: the markers of an empty typed field, the limits of a
// coordinate field, and what a screen says when the store refused to take its entry.

#include "platform/core/types.h"

class CWnd;

namespace olza::pointstore {

// An integer field without a value holds this; a double or angle field counts as empty from
// kNoValue on.
inline constexpr int kNoNumber = 999999999;
inline constexpr double kNoValue = 999999999.0;

inline bool is_empty(double value) {
    return value >= kNoValue;
}

// Coordinate fields: limits, decimals and integer digits as LinkEdit takes them.
inline constexpr double kCoordinateMin = -9999999.9999;
inline constexpr double kCoordinateMax = 99999999.9999;
inline constexpr short kCoordinateDecimals = 4;
inline constexpr short kCoordinateDigits = 8;

// The shared settings the screens read.
int setting(const WCHAR* name);
// A setting of the common program number (99999) as a decimal; missing or not a number: fallback.
int common_flag(const WCHAR* name, int fallback);
void set_common_flag(const WCHAR* name, int value);

// After the store refused to append a field-book set: a full book and a number out of range have
// had the store's own box already; any other refusal (a file that could not be written) is told
// here, in a box owned by the screen.
void explain_refused_set(CWnd& screen, int station, int backsight, int sighted);
// A write of coordinates or observed values failed.
void explain_failed_point_write(CWnd& screen);
// What put_point returned for a point it did not store: a declined overwrite is said, a failed
// write told; the list's own refusal (-1) has had its box already.
void explain_unstored_point(CWnd& screen, int number, int result);
void explain_failed_set_write(CWnd& screen);

} // namespace olza::pointstore
