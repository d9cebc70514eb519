/*
 * Turns an input method's calls into device input: keys go through keybd_event or the
 * input_key_down and input_key_up pair, characters through input_char one at a time. SetImInfo
 * types nothing and passes its data to the function given at construction.
 */
#include "platform/device/sip_callback.h"

#include "platform/core/constants.h"
#include "platform/user/input.h"

namespace olza {
namespace {

// Keys whose press types exactly their own control character.
bool types_itself(UINT vk, UINT ch) {
    return vk == ch && (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE);
}

} // namespace

HRESULT SipCallback::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IIMCallback) {
        *ppv = static_cast<IIMCallback*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT SipCallback::SetImInfo(IMINFO* pimi) {
    if (!pimi)
        return E_INVALIDARG;
    if (m_on_info)
        m_on_info(*pimi);
    return S_OK;
}

HRESULT SipCallback::SendVirtualKey(BYTE bVk, DWORD dwFlags) {
    // The mask lets only the key-up bit through; other flags in dwFlags are dropped.
    keybd_event(bVk, 0, dwFlags & KEYEVENTF_KEYUP, 0);
    return S_OK;
}

HRESULT SipCallback::SendCharEvents(UINT uVk, UINT uKeyFlags, UINT uChars, UINT*, UINT* puChars) {
    if (uChars > 0 && !puChars)
        return E_INVALIDARG;
    if (!(uKeyFlags & KeyStateDownFlag))
        return S_OK;
    // VK_RETURN with the single character 13 goes in as a key, while 'A' with 'A' fails
    // types_itself and is typed below. puChars[0] is read only when uChars is 1, which the null
    // check above covers.
    if ((uChars == 0 && uVk != 0) || (uChars == 1 && types_itself(uVk, puChars[0]))) {
        BYTE vk = static_cast<BYTE>(uVk);
        input_key_down(vk);
        input_key_up(vk);
        return S_OK;
    }
    for (UINT i = 0; i < uChars; ++i)
        input_char(static_cast<WCHAR>(puChars[i]));
    return S_OK;
}

HRESULT SipCallback::SendString(BSTR ptszStr, DWORD dwChars) {
    if (dwChars > 0 && !ptszStr)
        return E_INVALIDARG;
    // Stops at a terminator: a plain text passed with a count too high is not read past its end.
    for (DWORD i = 0; i < dwChars && ptszStr[i] != 0; ++i)
        input_char(ptszStr[i]);
    return S_OK;
}

} // namespace olza
