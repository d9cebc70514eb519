// comtestserver: an in-process server the registry names, loaded by CoCreateInstance.

#include "platform/com/tests/counter.h"

namespace {
std::atomic<int> g_live{0};
CounterFactory g_factory(g_live);
} // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!(rclsid == CLSID_ServerCounter))
        return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, ppv);
}
