#pragma once
// The transport every output line of the send program passes through: an output file or the
// serial port, with the standard framing (lines; acknowledged 1024-byte blocks over the port)
// or the APA framing (lines with a checksum character; each acknowledged over the port).
// Device, format and file name come from the send settings.

#include "platform/core/types.h"

namespace olza::planesend {

// Send error codes.
inline constexpr int kSendCreateFailed = 1;
inline constexpr int kSendPortFailed = 2;
inline constexpr int kSendTimeout = 3;
inline constexpr int kSendRefused = 4;
inline constexpr int kSendChecksum = 5;
inline constexpr int kSendWriteFailed = 6;

// The serial frame checksum: (sum of the bytes up to the terminator & 0x3F) + 0x20.
char FrameChecksum(const char* text);

int OpenSendDevice();    // 0, 1 or 2
int StartTransfer();     // 0, 3, 4 or a SendLine code
int SendLine(const char* line); // 0, 3, 4 or 6
int SendEndOfData();     // 0 or a SendLine code
// The rest of the standard block and EOT over the port: 0, or the block's or the EOT answer's
// code, so that a receiver that never confirmed is reported. 0 for a file and for APA.
int FinishTransfer();
void CloseSendDevice();
void AbortTransfer();
// The message of a send error code (up to 100 characters); nothing for code 0.
void SendErrorText(int code, WCHAR* text);

// One byte from the port within the time-out in whole seconds of the device clock: 0, or 3.
int RecvByteTimeout(unsigned char* byte, int seconds);

} // namespace olza::planesend
