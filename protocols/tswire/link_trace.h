#pragma once
// The hex trace of every message the instrument driver and the camera interface send and
// receive: "KLP Tx [ " or "KLP Rx [ ", two upper-case hex digits and a blank per byte, "]".
// The authentication challenge (the reply to the word read, id 160) and the answer (the word
// write, id 161) are shown as "** " per byte: the log is readable by anyone with the device.

#include "protocols/tswire/link_message.h"

#include <string>

std::string ImTraceLine(const LinkMessage& message, bool received);
// Writes the trace line to the library log while logging is on.
void ImTraceMessage(const LinkMessage& message, bool received);
