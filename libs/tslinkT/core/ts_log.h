#pragma once
// The library's optional diagnostic log. Switched on at TSLINKInit when the command line holds
// "logconventional"; then every line is appended to "\Disk\olzadata\tslink<date>_<time>.log" as
// "00:<seconds> <text>\r\n" in the ANSI code page. Each line opens, writes and closes the file,
// so the window thread and the link thread may both write. The link layer's own lines come here
// too while the log is on.

#include <string>
#include <string_view>

inline constexpr size_t kLogLimit = 1048575; // a longer file is cut before the next line
inline constexpr size_t kLogKeep = 65535;    // the first bytes kept by the cut, before its mark

// Reads the switch from the command line and names the file by the local time.
void LogInit(std::u16string_view command_line);
// Off: no file is created or touched.
void LogOff();
bool LogOn();
std::u16string LogFileName();
void TsLogLine(std::u16string_view text);
