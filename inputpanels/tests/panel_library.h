/*
 * PanelLibrary keeps one DLL loaded for its own lifetime and looks up an export at the moment it
 * is called. Objects got through get_class_object run code from that DLL, so release them before
 * the PanelLibrary goes. Check loaded() first, because the wrappers do not test the handle.
 * RecordingCallback is the other end: given to a panel as its IIMCallback, it stores what
 * SendCharEvents delivers and answers the remaining calls with fixed values.
 */
#pragma once
// The panel libraries as tests reach them: loaded by name from the program folder, their exports
// called directly; and a callback that records what a panel types.

#include "inputpanels/panel_kind.h"

#include "platform/device/sip_com.h"
#include "platform/kernel/module.h"

#include <string>
#include <vector>

namespace olza::panels::test {

// Tests compare kind by address, so it must point at the shared constant and not at a copy.
struct PanelLibraryName {
    const PanelKind* kind;
    const char16_t* library; // as the main program loads it
};

// The order matters: tests that need the keypad take entry 0.
inline const PanelLibraryName kPanelLibraries[] = {
    {&kNumboard, u"numboard.dll"},
    {&kRomanboard, u"romanboard.dll"},
    {&kKanaboard, u"kanaboard.dll"},
};

class PanelLibrary {
public:
    explicit PanelLibrary(const char16_t* name) : m_module(LoadLibrary(name)) {}
    ~PanelLibrary() {
        if (m_module)
            FreeLibrary(m_module);
    }
    // Two owners would each call FreeLibrary for a single LoadLibrary.
    PanelLibrary(const PanelLibrary&) = delete;
    PanelLibrary& operator=(const PanelLibrary&) = delete;

    bool loaded() const { return m_module != nullptr; }
    HMODULE module() const { return m_module; }

    HRESULT register_server() const { return call<HRESULT (*)()>("DllRegisterServer")(); }
    HRESULT unregister_server() const { return call<HRESULT (*)()>("DllUnregisterServer")(); }
    HRESULT can_unload_now() const { return call<DllCanUnloadNowProc>("DllCanUnloadNow")(); }
    HRESULT get_class_object(REFCLSID clsid, REFIID iid, void** ppv) const {
        return call<DllGetClassObjectProc>("DllGetClassObject")(clsid, iid, ppv);
    }

private:
    // Proc has to match the export's real signature, since the cast checks nothing.
    template <typename Proc>
    Proc call(const char* name) const {
        return reinterpret_cast<Proc>(GetProcAddress(m_module, name));
    }

    HMODULE m_module;
};

// Every SendCharEvents call, in order.
class RecordingCallback final : public IIMCallback {
public:
    struct Call {
        UINT vk;
        UINT flags;
        std::u16string chars;
        std::vector<UINT> shifts;
    };

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IIMCallback) {
            *ppv = static_cast<IIMCallback*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the test's stack.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    // The counts are constants and nothing is deleted here, so the test must keep the object alive
    // until the panel has let go of it.
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE SetImInfo(IMINFO*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SendVirtualKey(BYTE, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SendCharEvents(UINT vk, UINT flags, UINT count, UINT* shifts,
                                             UINT* chars) override {
        Call call{vk, flags, {}, {}};
        for (UINT i = 0; i < count; ++i) {
            // One UTF-16 unit and one shift state are added per event, so both stay the same
            // length: u"No12" gives four of each.
            call.chars += static_cast<char16_t>(chars[i]);
            call.shifts.push_back(shifts[i]);
        }
        calls.push_back(call);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SendString(BSTR, DWORD) override { return S_OK; }

    // The characters of every call, joined.
    std::u16string typed() const {
        std::u16string all;
        for (const Call& c : calls)
            all += c.chars;
        return all;
    }

    std::vector<Call> calls;
};

} // namespace olza::panels::test
