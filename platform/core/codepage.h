#pragma once
// Code page 932 (the device's ANSI page, Japanese) and UTF-8 conversions. Code page 932 is
// glibc's "CP932", never "SHIFT_JIS": 0x5C stays '\' and 0x7E stays '~', which paths and an
// export checksum byte depend on. Undecodable bytes become U+FFFD, characters the page lacks
// become '?' (or the caller's default character).

#include "platform/core/constants.h"
#include "platform/core/types.h"

#include <cstddef>
#include <string>
#include <string_view>

#define MB_PRECOMPOSED 0x00000001

// Code pages CP_ACP, CP_OEMCP, 932 and CP_UTF8; flags are accepted and ignored. A source length
// of -1 converts up to and including the terminator, which is then counted in the result.
// dstUnits 0 asks for the size. Failures return 0 with ERROR_INVALID_PARAMETER (null source,
// length 0 or below -1, unknown code page) or ERROR_INSUFFICIENT_BUFFER.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLen, char16_t* dst, int dstUnits);
// As above in the other direction. defChar replaces characters the page lacks ("?" when null);
// usedDef tells whether that happened. Both must be null for CP_UTF8, as on the device.
int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* src, int srcLen, char* dst, int dstBytes,
                        const char* defChar, BOOL* usedDef);
// First byte of a double-byte character in code page 932: 0x81..0x9F and 0xE0..0xFC.
BOOL IsDBCSLeadByte(BYTE b);

namespace olza {

std::u16string cp932_to_utf16(std::string_view bytes);
std::string utf16_to_cp932(std::u16string_view text, std::string_view default_char = "?",
                           bool* used_default = nullptr);

// Bounded forms for fixed buffers: write at most capacity - 1 units or bytes and a terminator,
// never splitting a double-byte character or a surrogate pair, and return the count written
// without the terminator. A capacity of 0 writes nothing.
size_t cp932_to_utf16_truncate(std::string_view bytes, char16_t* out, size_t capacity);
size_t utf16_to_cp932_truncate(std::u16string_view text, char* out, size_t capacity,
                               bool* used_default = nullptr);

} // namespace olza
