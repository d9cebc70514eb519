// Class ids as text: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".

#include "platform/com/com_api.h"

namespace {

// 32 hex digits, 4 dashes and 2 braces.
constexpr int k_text_length = 38; // without the terminator

// Positions of the dashes inside the braces, and the byte order of the 16 values.
bool is_dash_position(int i) {
    // With the opening brace at 0, the first 8 digits fill 1 to 8 and put a dash at 9; groups of 4
    // digits put the others at 14, 19 and 24.
    return i == 9 || i == 14 || i == 19 || i == 24;
}

int hex_value(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

} // namespace

int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax) {
    if (!lpsz || cchMax < k_text_length + 1)
        return 0;
    static const char16_t digits[] = u"0123456789ABCDEF";
    uint8_t bytes[16];
    // The numeric fields are split high byte first, whatever the machine's byte order, so that the
    // text reads like the number: 0x6F1E4B2A becomes 6F, 1E, 4B, 2A.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(rguid.Data1 >> (24 - 8 * i));
    bytes[4] = static_cast<uint8_t>(rguid.Data2 >> 8);
    bytes[5] = static_cast<uint8_t>(rguid.Data2);
    bytes[6] = static_cast<uint8_t>(rguid.Data3 >> 8);
    bytes[7] = static_cast<uint8_t>(rguid.Data3);
    for (int i = 0; i < 8; ++i)
        bytes[8 + i] = rguid.Data4[i];
    int at = 0;
    lpsz[at++] = u'{';
    for (int b = 0; b < 16; ++b) {
        // Byte indexes, not text positions: a dash goes before bytes 4, 6, 8 and 10.
        if (b == 4 || b == 6 || b == 8 || b == 10)
            lpsz[at++] = u'-';
        lpsz[at++] = digits[bytes[b] >> 4];
        lpsz[at++] = digits[bytes[b] & 15];
    }
    lpsz[at++] = u'}';
    lpsz[at++] = u'\0';
    // at has counted the terminator too, so this is 39.
    return at;
}

// Walks the fixed layout position by position, collecting 16 bytes, and writes *pclsid only once
// the whole text has been accepted.
HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid) {
    if (!lpsz || !pclsid)
        return E_INVALIDARG;
    uint8_t bytes[16];
    int count = 0;
    int i = 0;
    for (; i < k_text_length; ++i) {
        char16_t c = lpsz[i];
        // Stops at an early end, so nothing after the terminator is read.
        if (c == u'\0')
            return CO_E_CLASSSTRING;
        if (i == 0) {
            if (c != u'{')
                return CO_E_CLASSSTRING;
        } else if (i == k_text_length - 1) {
            if (c != u'}')
                return CO_E_CLASSSTRING;
        } else if (is_dash_position(i)) {
            if (c != u'-')
                return CO_E_CLASSSTRING;
        } else {
            int hi = hex_value(c);
            // Takes the second digit of the pair and moves i past it. Each group has an even
            // number of digits, so a pair does not run into a dash or brace; if the text ends
            // here, the null gives -1 and is refused.
            int lo = hex_value(lpsz[++i]);
            if (hi < 0 || lo < 0)
                return CO_E_CLASSSTRING;
            bytes[count++] = static_cast<uint8_t>(hi * 16 + lo);
        }
    }
    // i is 38 here, so anything after the closing brace is refused.
    if (lpsz[i] != u'\0' || count != 16)
        return CO_E_CLASSSTRING;
    GUID g{};
    g.Data1 = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
    g.Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    g.Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int k = 0; k < 8; ++k)
        g.Data4[k] = bytes[8 + k];
    *pclsid = g;
    return NOERROR;
}
