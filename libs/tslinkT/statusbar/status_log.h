#pragma once
// The status bar's log lines: kept only while logging is on ("logconventional" on the
// process command line, fixed at TSLINKInit).

#include <string>
#include <vector>

void SetLoggingOn(bool on);
bool LoggingOn();
void LogLine(const std::u16string& text);
// The lines written since logging was switched on.
std::vector<std::u16string> LoggedLines();
