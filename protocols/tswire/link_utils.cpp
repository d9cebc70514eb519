/*
 * Converts narrow texts for two platform calls: BSTRs for the link server, read as ANSI, and wide
 * lines for the debug output, read as UTF-8.
 */
#include "protocols/tswire/link_utils.h"

#include "protocols/tswire/wide_text.h"

#include "platform/com/bstr.h"
#include "platform/core/codepage.h"
#include "platform/core/errors.h"
#include "platform/kernel/debug.h"

#include <cstring>
#include <vector>

HRESULT BstrHolder::MakeBstr(const char* chars) {
    // Releasing the old string first means that a failed call leaves a null BSTR, not the previous
    // one.
    FreeBstr();
    if (!chars)
        return S_OK;
    const int bytes = static_cast<int>(std::strlen(chars));
    if (bytes == 0) {
        m_bstr = SysAllocStringLen(u"", 0);
        return m_bstr ? S_OK : E_OUTOFMEMORY;
    }
    // This first call only measures. bytes leaves out the NUL, so units does too, and
    // SysAllocStringLen adds the terminator itself.
    const int units = MultiByteToWideChar(CP_ACP, 0, chars, bytes, nullptr, 0);
    if (units <= 0)
        return E_OUTOFMEMORY;
    std::vector<char16_t> wide(static_cast<size_t>(units));
    MultiByteToWideChar(CP_ACP, 0, chars, bytes, wide.data(), units);
    m_bstr = SysAllocStringLen(wide.data(), static_cast<UINT>(units));
    return m_bstr ? S_OK : E_OUTOFMEMORY;
}

void BstrHolder::FreeBstr() {
    if (m_bstr) {
        SysFreeString(m_bstr);
        m_bstr = nullptr;
    }
}

void DebugLine(const LinkText& text) {
    WideText line = WideText::FromUtf8(text.Chars());
    line.Append(u"\n");
    OutputDebugStringW(line.Chars());
}
