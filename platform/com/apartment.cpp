// CoInitializeEx / CoUninitialize: a per-thread count and model.

#include "platform/com/apartment.h"
#include "platform/com/com_api.h"

#include <atomic>

namespace {

struct ThreadCom {
    unsigned count = 0;
    DWORD model = 0;
};

thread_local ThreadCom t_com;
std::atomic<unsigned> g_multithreaded{0}; // threads inside the multithreaded apartment

} // namespace

HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit) {
    if (pvReserved)
        return E_INVALIDARG;
    DWORD model = dwCoInit & COINIT_APARTMENTTHREADED;
    if (t_com.count > 0) {
        if (model != t_com.model)
            return RPC_E_CHANGED_MODE;
        ++t_com.count;
        return S_FALSE;
    }
    t_com.count = 1;
    t_com.model = model;
    if (model == COINIT_MULTITHREADED)
        g_multithreaded.fetch_add(1);
    return S_OK;
}

void CoUninitialize() {
    // An unbalanced call is ignored, as the device does.
    if (t_com.count == 0)
        return;
    if (--t_com.count == 0 && t_com.model == COINIT_MULTITHREADED)
        g_multithreaded.fetch_sub(1);
}

namespace olza::com_detail {

bool com_ready() {
    return t_com.count > 0 || g_multithreaded.load() > 0;
}

} // namespace olza::com_detail
