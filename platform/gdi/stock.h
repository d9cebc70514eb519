#pragma once
// Private to platform/gdi. Stock objects, made on first use and never deleted.

#include <cstdint>

namespace olza::gdi {

// The handle of GetStockObject's index, 0 for an index that is not a stock object.
uintptr_t stock_handle(int index);
// The 1 x 1 monochrome bitmap a new memory DC starts with.
uintptr_t default_bitmap_handle();

} // namespace olza::gdi
