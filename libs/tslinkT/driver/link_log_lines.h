#pragma once
// The log line shapes the link layer writes (each only while logging is on): a text alone, a
// text and a number in decimal, a text and a number in hexadecimal in brackets, two texts.

#include <cstdint>
#include <string>
#include <string_view>

void LogLine(std::string_view text);
// The text followed by the value in decimal.
void LogLineNumber(std::string_view text, int64_t value);
// The text, " [", the value in hexadecimal (upper case), "]".
void LogLineHex(std::string_view text, uint64_t value);
// a, " [", b, "]".
void LogLinePair(std::string_view a, std::string_view b);

std::string HexText(uint64_t value);
