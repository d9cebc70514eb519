#pragma once
// Result codes of the library, the instrument's one-byte request status, and the English texts
// shown and logged for results and for the link server's own codes.
//
// Results are 32-bit: 0 success; 19 the result follows as a notification (a success);
// 0x10000000..0x1FFFFFFF warnings (the operation ran); 0x20000000..0x2FFFFFFF errors.

#include "protocols/tswire/link_text.h"

#include "platform/core/types.h"

#include <cstdint>

inline constexpr int32_t kImSuccess = 0;
inline constexpr int32_t kImEventFollows = 19;
inline constexpr int32_t kImCancelled = 0x10000004;
inline constexpr int32_t kImMeasureTimeout = 0x1000000B;
inline constexpr int32_t kImInProgress = 0x10000018;
inline constexpr int32_t kImNoTargetWarning = 0x1000001D;
inline constexpr int32_t kImWrongTargetId = 0x1000001F;
inline constexpr int32_t kImPortNotConnected = 0x10000020;
inline constexpr int32_t kImNoRadioServer = 0x10000021;
inline constexpr int32_t kImDisconnected = 0x20000001;
inline constexpr int32_t kImInvalidParameter = 0x20000002;
inline constexpr int32_t kImBusy = 0x20000003;
inline constexpr int32_t kImTimedOut = 0x20000005;
inline constexpr int32_t kImUninitialised = 0x20000006;
inline constexpr int32_t kImComError = 0x20000009;
inline constexpr int32_t kImFail = 0x2000000C;
inline constexpr int32_t kImInstrumentBusy = 0x2000000D;
inline constexpr int32_t kImOutOfRange = 0x2000000F;
inline constexpr int32_t kImUnexpectedRequest = 0x20000015;
inline constexpr int32_t kImUnknownStatus = 0x20000016;
inline constexpr int32_t kImNoTarget = 0x20000017;
inline constexpr int32_t kImAccessDenied = 0x20000019;
inline constexpr int32_t kImInterfaceLocked = 0x2000001E;
// A reply too short or too long for its message id; reported like any broken transfer.
inline constexpr int32_t kImBadReply = kImComError;

// Errors are 0x20000000..0x2FFFFFFF (compared unsigned); everything else did run.
inline bool ImIsError(int32_t code) {
    return static_cast<uint32_t>(code) - 0x20000000u < 0x10000000u;
}

// The instrument status byte (first body byte of every reply) as a result. An unrecognised byte
// gives 0x20000016; it and the access and state failures are logged.
int32_t StatusToResult(uint8_t status);

// The top byte as a character, then bits 16..23, 8..15 and 0..7 in decimal joined by ".";
// 0xFFFFFFFF gives the empty text.
LinkText VersionText(uint32_t word);

LinkText ImStatusText(int32_t code);
LinkText LinkErrorText(HRESULT result);
