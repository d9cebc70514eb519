#pragma once
// Pieces of the standard observation text shared by its writers: point lines, tolerance lines,
// the weather, instrument and date fields, and the texts put into comma-separated fields.

#include "platform/core/types.h"

#include <string>

namespace olza::planesend {

// A text bound for a comma-separated field: every "," becomes "." so that no later field moves.
void CleanFieldText(char* text);

// "%5ld,%-16s" (short) and, full, ",X,Y," and Z as the coordinate list holds them.
std::string FormatPointLine(bool full, int pointNo);

// "多角 ,h,d,v" etc.: class 0, 1, 2 word, then three counts "%3.1f".
std::string ToleranceLine(int pointClass, double horizontal, double distance, double vertical);
// A plane settings count: 0 is half a set.
double SetCount(int stored);

// "%d,%s,%5.1f,%4.0f" head of a weather line: code, text, temperature, mmHg.
std::string WeatherFields(int weather, int wind, double temperature, double hPa);
// "%02d%02d%02d".
std::string SixDigits(int a, int b, int c);

// The texts of the common settings, Shift-JIS and cleaned.
struct SendTexts {
    char model[20];
    char serial[20];
    char observer[20];
    char site[31]; // at most `siteBytes` bytes, cut at a whole character
};
void LoadSendTexts(SendTexts* texts, size_t siteBytes = 16);
// Cuts a Shift-JIS text to at most `bytes` bytes without splitting a double-byte character.
void CutShiftJis(char* text, size_t bytes);

// The work record's name, Shift-JIS (13-byte buffer) and cleaned.
std::string WorkRecordName(int workRecord);

} // namespace olza::planesend
