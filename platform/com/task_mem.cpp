/*
 * Task memory from malloc; zero bytes become one, so null means failure.
 */
#include "platform/com/com_api.h"

#include <cstdlib>

LPVOID CoTaskMemAlloc(SIZE_T cb) {
    return std::malloc(cb ? cb : 1);
}

void CoTaskMemFree(LPVOID pv) {
    std::free(pv);
}
