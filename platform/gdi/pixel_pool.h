#pragma once
// Private to platform/gdi. Pixel buffers of the large surfaces (windows, off-screen images) are
// kept for a while after their surface goes and handed to the next surface of the same size. A
// screen that makes and frees its window and image at each opening would otherwise free them at
// the top of the heap, the allocator would give the pages back to the system, and every
// opening would fault in and zero them again.

#include <cstddef>
#include <cstdint>

namespace olza::gdi {

// Buffers of at least this many pixels are kept.
constexpr size_t kPooledPixels = 32 * 1024;

// `n` pixels, zeroed when asked; throws std::bad_alloc.
uint32_t* take_pixels(size_t n, bool zeroed);
// Gives back a buffer from take_pixels of `n` pixels (null is ignored).
void give_pixels(uint32_t* p, size_t n);
// Buffers kept right now, for tests.
size_t kept_pixel_buffers();

} // namespace olza::gdi
