#pragma once
// A small COM class for the tests: a counter behind its own interface, with a factory. The
// test executable registers it in the class table; comtestserver serves it from a library.

#include "platform/com/com_api.h"
#include "platform/com/ref_counted.h"

#include <atomic>
#include <memory>

struct ICounter : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Add(LONG n) = 0;
    virtual LONG STDMETHODCALLTYPE Total() = 0;

protected:
    ~ICounter() = default;
};

// {6F1E4B2A-3C5D-4E7F-8091-A2B3C4D5E6F7}
inline constexpr IID IID_ICounter = {
    0x6F1E4B2A, 0x3C5D, 0x4E7F, {0x80, 0x91, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7}};
// {0B5A6C7D-8E9F-4A1B-9C2D-3E4F5A6B7C8D}: the class in the test's own table.
inline constexpr CLSID CLSID_TableCounter = {
    0x0B5A6C7D, 0x8E9F, 0x4A1B, {0x9C, 0x2D, 0x3E, 0x4F, 0x5A, 0x6B, 0x7C, 0x8D}};
// {1C2D3E4F-5A6B-4C7D-8E9F-0A1B2C3D4E5F}: the class served by comtestserver.
inline constexpr CLSID CLSID_ServerCounter = {
    0x1C2D3E4F, 0x5A6B, 0x4C7D, {0x8E, 0x9F, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}};

class Counter final : public RefCounted<ICounter, IID_ICounter> {
public:
    explicit Counter(std::atomic<int>& live) : RefCounted(0), m_live(live) { ++m_live; }
    ~Counter() override { --m_live; }

    HRESULT STDMETHODCALLTYPE Add(LONG n) override {
        m_total += n;
        return S_OK;
    }
    LONG STDMETHODCALLTYPE Total() override { return m_total; }

private:
    std::atomic<int>& m_live;
    LONG m_total = 0;
};

class CounterFactory final : public IClassFactory {
public:
    explicit CounterFactory(std::atomic<int>& live) : m_live(live) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        return query_one_interface<IClassFactory, IID_IClassFactory>(this, riid, ppv);
    }
    // The factory lives as long as its owner; the count only shows that references balance.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto counter = std::make_unique<Counter>(m_live);
        HRESULT hr = counter->QueryInterface(riid, ppv);
        if (SUCCEEDED(hr))
            counter.release(); // now owned by its reference count
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

    ULONG refs() const { return m_refs; }

private:
    std::atomic<int>& m_live;
    std::atomic<ULONG> m_refs{0};
};
