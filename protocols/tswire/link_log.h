#pragma once
// Where the link layer's log lines go. The library's log writer installs itself here while
// logging is on; with no writer installed lines are not even built.

#include <functional>
#include <string_view>

using LinkLogWriter = std::function<void(std::string_view line)>;

// An empty writer switches the log off.
void SetLinkLogWriter(LinkLogWriter writer);
bool LinkLogOn();
void LinkLog(std::string_view line);
