// BSTR: [length in bytes, 4 bytes][text][null], the pointer pointing at the text.

#include "platform/com/bstr.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

// The size of the byte count stored in front of the text; allocating, freeing and measuring must
// agree on it.
constexpr size_t k_prefix = sizeof(uint32_t);

} // namespace

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT len) {
    // The largest length whose prefix, text and terminator together still fit 32 bits: (4294967295
    // - 4 - 2) / 2 = 2147483644 characters.
    const size_t max_chars =
        (std::numeric_limits<uint32_t>::max() - k_prefix - sizeof(OLECHAR)) / sizeof(OLECHAR);
    if (len > max_chars)
        return nullptr;
    const size_t bytes = static_cast<size_t>(len) * sizeof(OLECHAR);
    auto* block = static_cast<uint8_t*>(std::malloc(k_prefix + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    const uint32_t prefix = static_cast<uint32_t>(bytes);
    std::memcpy(block, &prefix, k_prefix);
    auto* text = reinterpret_cast<OLECHAR*>(block + k_prefix);
    if (strIn)
        std::memcpy(text, strIn, bytes);
    else
        std::memset(text, 0, bytes);
    // The terminator is not counted in the prefix: len 5 stores 10 there and allocates 4 + 10 + 2
    // = 16 bytes.
    text[len] = u'\0';
    return text;
}

BSTR SysAllocString(const OLECHAR* psz) {
    if (!psz)
        return nullptr;
    // Counting stops at the first null, so text that holds nulls has to go through
    // SysAllocStringLen.
    size_t len = std::char_traits<OLECHAR>::length(psz);
    if (len > std::numeric_limits<UINT>::max())
        return nullptr;
    return SysAllocStringLen(psz, static_cast<UINT>(len));
}

void SysFreeString(BSTR bstrString) {
    // The allocation begins at the prefix, so free needs the pointer moved back by its size.
    if (bstrString)
        std::free(reinterpret_cast<uint8_t*>(bstrString) - k_prefix);
}

UINT SysStringLen(BSTR pbstr) {
    if (!pbstr)
        return 0;
    uint32_t prefix;
    std::memcpy(&prefix, reinterpret_cast<const uint8_t*>(pbstr) - k_prefix, k_prefix);
    return prefix / sizeof(OLECHAR);
}
