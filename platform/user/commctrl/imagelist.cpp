// Image lists. Pictures are kept as plain pixels and drawn through a temporary bitmap and a
// monochrome mask with MaskBlt, so drawing never depends on a DC the caller may have selected
// the source bitmap into.

#include "platform/user/commctrl/imagelist.h"

#include "platform/core/errors.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

// The object behind an HIMAGELIST, whose address is the handle. It owns copies of the pixels, not
// the bitmaps they came from.
struct _IMAGELIST {
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    // Each picture: cx * cy pixels as COLORREF, and whether each pixel is transparent.
    struct Picture {
        // Row by row from the top, with pixel (x, y) at y * cx + x. The clear vector uses the same
        // index.
        std::vector<COLORREF> pixels;
        std::vector<uint8_t> clear;
    };
    std::vector<Picture> pictures;
};

namespace {

// DSTCOPY: the background operation of MaskBlt that keeps the destination.
constexpr DWORD kDestCopy = 0x00AA0029u;

// Guards the map and the contents of every list in it.
std::mutex g_mutex;
std::unordered_map<HIMAGELIST, std::unique_ptr<_IMAGELIST>>& lists() {
    static std::unordered_map<HIMAGELIST, std::unique_ptr<_IMAGELIST>> map;
    return map;
}

// Call it with g_mutex held, and keep the lock while the pointer is in use, since
// ImageList_Destroy frees the object. The handle is only looked up, never followed, so a null or
// stale one ends in ERROR_INVALID_HANDLE.
_IMAGELIST* find(HIMAGELIST list) {
    auto it = lists().find(list);
    if (it == lists().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second.get();
}

// Reads a bitmap's pixels through a memory DC; the bitmap must not be selected elsewhere.
bool read_pixels(HBITMAP bitmap, int* width, int* height, std::vector<COLORREF>* out) {
    BITMAP info{};
    if (!bitmap || GetObject(bitmap, sizeof info, &info) == 0)
        return false;
    olza::UniqueDc dc(CreateCompatibleDC(nullptr));
    // A bitmap can be selected into one DC at a time, so this fails for one that is in use
    // elsewhere.
    HGDIOBJ old = SelectObject(dc, static_cast<HGDIOBJ>(bitmap));
    if (!old)
        return false;
    *width = info.bmWidth;
    *height = info.bmHeight;
    out->resize(static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight));
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x)
            (*out)[static_cast<size_t>(y) * info.bmWidth + x] = GetPixel(dc, x, y);
    // Frees the caller's bitmap from the DC before the DC is deleted.
    SelectObject(dc, old);
    return true;
}

// Cuts the strip into pictures; `transparent` says which pixels the mask clears.
template <typename Clear>
int add_pictures(_IMAGELIST* list, int width, int height, const std::vector<COLORREF>& pixels,
                 Clear transparent) {
    // A strip 50 wide with cx 16 gives 3 pictures, and the last 2 columns are dropped. A strip
    // narrower than one picture still gives one.
    int count = std::max(1, width / list->cx);
    int first = static_cast<int>(list->pictures.size());
    for (int i = 0; i < count; ++i) {
        _IMAGELIST::Picture p;
        // Starts black and opaque, and stays so wherever the strip is too small to cover the
        // picture.
        p.pixels.assign(static_cast<size_t>(list->cx) * list->cy, RGB(0, 0, 0));
        p.clear.assign(p.pixels.size(), 0);
        for (int y = 0; y < list->cy && y < height; ++y) {
            for (int x = 0; x < list->cx; ++x) {
                int sx = i * list->cx + x;
                if (sx >= width)
                    break;
                size_t at = static_cast<size_t>(y) * list->cx + x;
                // Two indexes: at counts in the picture, src in the strip. With cx 16, width 80, i
                // = 2, x = 3 and y = 1, sx is 35, at is 19 and src is 115.
                size_t src = static_cast<size_t>(y) * width + sx;
                // A list made without ILC_MASK ignores masks and key colours, and its pictures are
                // opaque.
                bool clear = (list->flags & ILC_MASK) && transparent(src);
                p.clear[at] = clear ? 1 : 0;
                p.pixels[at] = clear ? RGB(0, 0, 0) : pixels[src];
            }
        }
        list->pictures.push_back(std::move(p));
    }
    return first;
}

} // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int /*grow*/) {
    if (cx <= 0 || cy <= 0 || initial < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    try {
        auto list = std::make_unique<_IMAGELIST>();
        list->cx = cx;
        list->cy = cy;
        list->flags = flags;
        // Only reserves room, at most for 1024 pictures. The new list is empty whatever initial
        // says.
        list->pictures.reserve(static_cast<size_t>(std::min(initial, 1024)));
        // Taken before the move, which leaves the local pointer empty.
        HIMAGELIST handle = list.get();
        std::lock_guard lock(g_mutex);
        lists().emplace(handle, std::move(list));
        return handle;
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    std::lock_guard lock(g_mutex);
    if (!find(list))
        return FALSE;
    lists().erase(list);
    return TRUE;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask) {
    try {
        int width = 0, height = 0;
        std::vector<COLORREF> pixels, mask_pixels;
        if (!read_pixels(image, &width, &height, &pixels)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        int mask_width = 0, mask_height = 0;
        if (mask && !read_pixels(mask, &mask_width, &mask_height, &mask_pixels)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        // Locked only after the bitmaps are read pixel by pixel, so that this slow part doesn't
        // hold up other threads.
        std::lock_guard lock(g_mutex);
        _IMAGELIST* list = find(handle);
        if (!list)
            return -1;
        return add_pictures(list, width, height, pixels, [&](size_t src) {
            if (!mask)
                return false;
            // The mask may differ in width from the image, so src is turned back into coordinates:
            // 115 in a strip 80 wide is x = 35, y = 1. Pixels outside the mask stay opaque, and
            // white ones inside it are transparent.
            int x = static_cast<int>(src % width), y = static_cast<int>(src / width);
            if (x >= mask_width || y >= mask_height)
                return false;
            return mask_pixels[static_cast<size_t>(y) * mask_width + x] == RGB(255, 255, 255);
        });
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return -1;
    }
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF mask_colour) {
    try {
        int width = 0, height = 0;
        std::vector<COLORREF> pixels;
        if (!read_pixels(image, &width, &height, &pixels)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        std::lock_guard lock(g_mutex);
        _IMAGELIST* list = find(handle);
        if (!list)
            return -1;
        // GetPixel leaves the top byte 0, so it is removed from the key too. Otherwise no pixel
        // could match a colour with bits there.
        COLORREF key = mask_colour & 0x00FFFFFFu;
        return add_pictures(list, width, height, pixels, [&](size_t src) { return pixels[src] == key; });
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return -1;
    }
}

int ImageList_GetImageCount(HIMAGELIST handle) {
    std::lock_guard lock(g_mutex);
    _IMAGELIST* list = find(handle);
    // An empty list and an unknown handle both give 0, but only the latter sets the last error.
    return list ? static_cast<int>(list->pictures.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy) {
    std::lock_guard lock(g_mutex);
    _IMAGELIST* list = find(handle);
    if (!list)
        return FALSE;
    if (!cx || !cy) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST handle, int index) {
    std::lock_guard lock(g_mutex);
    _IMAGELIST* list = find(handle);
    if (!list)
        return FALSE;
    if (index == -1) {
        list->pictures.clear();
        return TRUE;
    }
    if (index < 0 || index >= static_cast<int>(list->pictures.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Later pictures move down by one: after removing 1, the former 2 is found at 1. Indexes a
    // caller has kept must be adjusted.
    list->pictures.erase(list->pictures.begin() + index);
    return TRUE;
}

extern "C" BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dc, int x, int y, UINT /*style*/) {
    try {
        _IMAGELIST::Picture picture;
        int cx = 0, cy = 0;
        {
            std::lock_guard lock(g_mutex);
            _IMAGELIST* list = find(handle);
            if (!list)
                return FALSE;
            if (index < 0 || index >= static_cast<int>(list->pictures.size())) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            // Copied under the lock and drawn without it, so another thread may change or destroy
            // the list meanwhile.
            picture = list->pictures[static_cast<size_t>(index)];
            cx = list->cx;
            cy = list->cy;
        }
        // The picture as a top-down 32-bit DIB.
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = cx;
        // The negative height puts the top row first, as in pixels. Rows of 32-bit pixels need no
        // padding, so one index serves both.
        info.bmiHeader.biHeight = -cy;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        olza::GdiObject<HBITMAP> colour(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!colour || !bits)
            return FALSE;
        auto* out = static_cast<uint32_t*>(bits);
        for (size_t i = 0; i < picture.pixels.size(); ++i) {
            COLORREF c = picture.pixels[i];
            // A COLORREF has red in the lowest byte and the DIB has blue there. RGB(200, 0, 0) is
            // 0x000000C8 and becomes 0x00C80000.
            out[i] = (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c);
        }
        // MaskBlt's mask: 1 where the picture is drawn.
        int stride = ((cx + 15) / 16) * 2;
        std::vector<uint8_t> mask_rows(static_cast<size_t>(stride) * cy, 0);
        bool any_clear = false;
        for (int row = 0; row < cy; ++row)
            for (int col = 0; col < cx; ++col) {
                // The leftmost pixel is the highest bit of its byte, so column 10 sets 0x20 in the
                // row's second byte.
                if (picture.clear[static_cast<size_t>(row) * cx + col])
                    any_clear = true;
                else
                    mask_rows[static_cast<size_t>(row) * stride + col / 8] |=
                        static_cast<uint8_t>(0x80 >> (col % 8));
            }
        olza::UniqueDc src(CreateCompatibleDC(dc));
        // Declared after src and colour, so it is undone first and the bitmap is out of the DC
        // before either is deleted.
        olza::DcSelect keep(src, colour.get());
        if (!any_clear)
            return BitBlt(dc, x, y, cx, cy, src, 0, 0, SRCCOPY);
        olza::GdiObject<HBITMAP> mask(CreateBitmap(cx, cy, 1, 1, mask_rows.data()));
        if (!mask)
            return FALSE;
        // Mask bits of 1 copy the picture, and bits of 0 keep what is already in the destination.
        return MaskBlt(dc, x, y, cx, cy, src, 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, kDestCopy));
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
}
