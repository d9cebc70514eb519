#include "platform/gdi/pixel_pool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace olza::gdi {
namespace {

// A few screens' worth: a window and its image, and the ones of a screen opened above them.
constexpr size_t kMaxKept = 6;
constexpr size_t kMaxKeptPixels = 4 * 480 * 640;

struct Kept {
    uint32_t* pixels = nullptr;
    size_t n = 0;
};

struct Pool {
    std::mutex lock;
    Kept kept[kMaxKept]; // oldest first
    size_t count = 0;
    size_t pixels = 0;
};

// Never destroyed: a surface may go in a static destructor.
Pool& pool() {
    static Pool* p = [] {
        alignas(Pool) static unsigned char storage[sizeof(Pool)];
        return ::new (static_cast<void*>(storage)) Pool();
    }();
    return *p;
}

uint32_t* allocate(size_t n, bool zeroed) {
    if (n > SIZE_MAX / sizeof(uint32_t))
        throw std::bad_alloc();
    void* p = zeroed ? std::calloc(std::max<size_t>(n, 1), sizeof(uint32_t))
                     : std::malloc(std::max<size_t>(n, 1) * sizeof(uint32_t));
    if (p == nullptr)
        throw std::bad_alloc();
    return static_cast<uint32_t*>(p);
}

} // namespace

uint32_t* take_pixels(size_t n, bool zeroed) {
    if (n >= kPooledPixels) {
        Pool& p = pool();
        uint32_t* found = nullptr;
        {
            std::lock_guard g(p.lock);
            // The newest of that size: its pages are the likeliest still in the cache.
            for (size_t i = p.count; i-- > 0;) {
                if (p.kept[i].n != n)
                    continue;
                found = p.kept[i].pixels;
                std::move(p.kept + i + 1, p.kept + p.count, p.kept + i);
                --p.count;
                p.pixels -= n;
                break;
            }
        }
        if (found) {
            if (zeroed)
                std::memset(found, 0, n * sizeof(uint32_t));
            return found;
        }
    }
    return allocate(n, zeroed);
}

void give_pixels(uint32_t* pixels, size_t n) {
    if (pixels == nullptr)
        return;
    if (n < kPooledPixels || n > kMaxKeptPixels) {
        std::free(pixels);
        return;
    }
    Pool& p = pool();
    uint32_t* dropped[kMaxKept] = {};
    size_t drop = 0;
    {
        std::lock_guard g(p.lock);
        // Room by letting the oldest go.
        while (p.count > 0 && (p.count == kMaxKept || p.pixels + n > kMaxKeptPixels)) {
            dropped[drop++] = p.kept[0].pixels;
            p.pixels -= p.kept[0].n;
            std::move(p.kept + 1, p.kept + p.count, p.kept);
            --p.count;
        }
        p.kept[p.count++] = Kept{pixels, n};
        p.pixels += n;
    }
    for (size_t i = 0; i < drop; ++i)
        std::free(dropped[i]);
}

size_t kept_pixel_buffers() {
    Pool& p = pool();
    std::lock_guard g(p.lock);
    return p.count;
}

} // namespace olza::gdi
