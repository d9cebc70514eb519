#pragma once
// Display texts of angles, distances and grades, as the library and the programs show them, and
// the reading of a ddd.mmss text.

#include "platform/core/types.h"

#include <string>

// The callers' buffers hold at least this many characters; the exports never write more,
// terminator included.
inline constexpr size_t kTextBufferChars = 32;

// "%ld-%02ld-%02ld" (width >= 0) or "%ld.%02ld%02ld" (width < 0); empty for -1; spaces in front
// up to width.
std::u16string AngleText(int arcsec, int width);
// "%*.3f"; "  OVER  " when longer than width; empty for 1e-37; spaces in front up to width.
std::u16string DistText(double value, int width);
// "%*.2f"; "  OVER " when longer than width.
std::u16string PercentText(double value, int width);
// Copies at most kTextBufferChars - 1 characters and the terminator; nothing for a null out.
void CopyToCaller(const std::u16string& text, WCHAR* out);
// A ddd.mmss text (its leading number) to arc-seconds, 0..1295999.
int RevAngle(const WCHAR* text);
// The same for a ddd.mmss number.
int DmsToArcsec(double ddd_mmss);
// Arc-seconds to a ddd.mmss number (the text of width -1 read back).
double ArcsecToDms(int arcsec);
