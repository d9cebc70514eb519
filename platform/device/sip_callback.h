#pragma once
// The panel host's IIMCallback: what an input method types goes into the input stream, so it
// reaches the focus window as the device's keys would.
//
// SendCharEvents with KeyStateDownFlag types its characters as WM_CHAR, except that a single
// Backspace, Tab, Enter or Esc sent with its own virtual key goes in as that key's press and
// release: TranslateMessage then types the character, and dialogs see the key (Enter presses
// the default button). A virtual key without characters (an arrow, say) is pressed and
// released; virtual key 0 without characters types nothing. A call without KeyStateDownFlag
// is a release and types nothing.
// SendVirtualKey presses or releases the key (KEYEVENTF_KEYUP); SendString types at most
// dwChars characters of the text, up to its terminator.

#include "platform/device/sip_com.h"

#include <atomic>
#include <functional>

namespace olza {

class SipCallback final : public IIMCallback {
public:
    // on_info: what the method's SetImInfo gives, for the host to apply.
    explicit SipCallback(std::function<void(const IMINFO&)> on_info) : m_on_info(std::move(on_info)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    // The object lives as long as the host; the count only shows that references balance.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }

    HRESULT STDMETHODCALLTYPE SetImInfo(IMINFO* pimi) override;
    HRESULT STDMETHODCALLTYPE SendVirtualKey(BYTE bVk, DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE SendCharEvents(UINT uVk, UINT uKeyFlags, UINT uChars, UINT* puShift,
                                             UINT* puChars) override;
    HRESULT STDMETHODCALLTYPE SendString(BSTR ptszStr, DWORD dwChars) override;

private:
    std::function<void(const IMINFO&)> m_on_info;
    std::atomic<ULONG> m_refs{0};
};

} // namespace olza
