// Icons: a colour image and a mask, drawn with SRCAND and SRCINVERT.

#include "platform/user/controls/icon.h"

#include "platform/core/errors.h"
#include "platform/gdi/gdi.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <vector>

namespace olza {
namespace {

// Turns icon resources and built-in artwork into pairs of GDI bitmaps and draws them by handle.
// LoadIcon takes one of two paths: without an instance, make_system_icon draws a shape on a key
// colour; with a module, decode_ico picks an image and decode_image unpacks it. Both paths meet in
// a Pixels value, which icon_from_pixels turns into an Icon to be filed in the process-wide
// IconTable. A handle is a number looked up in that table, not a pointer, so a stale one is
// reported and not followed. Drawing, size queries and removal hold the table's lock.
constexpr int kSystemSize = 32;
constexpr COLORREF kKey = RGB(255, 0, 255);

struct Icon {
    int width = 0;
    int height = 0;
    // Black under the mask matters because this image is XORed onto the target, and XOR with 0
    // leaves a pixel as it was.
    GdiObject<HBITMAP> colour; // black where the mask is set
    GdiObject<HBITMAP> mask;   // monochrome: 1 transparent, 0 the colour image
    // Set for the shared icons, which remove() then refuses to erase while still reporting
    // success.
    bool system = false;
};

// A pixel image, top-down, 0x00RRGGBB, and its transparency.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;
    // Parallel to rgb: the same index, y * width + x, names the same pixel in both.
    std::vector<bool> clear;
};

class IconTable {
public:
    static IconTable& get() {
        // Never destroyed: the drawing layer's tables may be gone when static destructors run.
        alignas(IconTable) static unsigned char storage[sizeof(IconTable)];
        static IconTable* table = ::new (static_cast<void*>(storage)) IconTable;
        return *table;
    }

    HICON add(std::unique_ptr<Icon> icon) {
        std::lock_guard lk(m_lock);
        // Handles count up by 4 from 0x20000 (0x20000, 0x20004 and so on) and are not handed out
        // again after removal, so an old handle does not come to mean a newer icon.
        auto handle = reinterpret_cast<HICON>(m_next);
        m_next += 4;
        m_icons.emplace(handle, std::move(icon));
        return handle;
    }
    // Runs f on the icon under the table's lock; false for a bad handle.
    template <typename F>
    bool with(HICON handle, F&& f) {
        std::lock_guard lk(m_lock);
        auto it = m_icons.find(handle);
        if (it == m_icons.end())
            return false;
        f(*it->second);
        return true;
    }
    bool remove(HICON handle) {
        // Declared before the lock guard so that it is destroyed after it: the bitmaps are deleted
        // once the lock has been released.
        std::unique_ptr<Icon> gone;
        std::lock_guard lk(m_lock);
        auto it = m_icons.find(handle);
        if (it == m_icons.end())
            return false;
        if (!it->second->system) {
            gone = std::move(it->second);
            m_icons.erase(it);
        }
        return true;
    }
    // Looks up the shared icon for id and makes it on first use. The lock is dropped around make
    // because make files its icon through add(), which takes the same lock and would deadlock.
    HICON system_icon(WORD id, HICON (*make)(WORD)) {
        {
            std::lock_guard lk(m_lock);
            auto it = m_system.find(id);
            if (it != m_system.end())
                return it->second;
        }
        HICON made = make(id);
        std::lock_guard lk(m_lock);
        auto [it, fresh] = m_system.emplace(id, made);
        // Two threads can both miss the lookup and both draw the icon. The first emplace wins; the
        // loser's copy is erased directly because remove() would keep an icon marked as system.
        if (!fresh)
            m_icons.erase(made); // another thread made it first
        return it->second;
    }

private:
    std::mutex m_lock;
    std::map<HICON, std::unique_ptr<Icon>> m_icons;
    std::map<WORD, HICON> m_system;
    uintptr_t m_next = 0x20000;
};

// Builds the bitmap pair that DrawIcon needs; null when either bitmap can't be created. rgb and
// clear must hold width * height entries.
std::unique_ptr<Icon> icon_from_pixels(const Pixels& p) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = p.width;
    // A negative height makes the DIB top-down, so out[i] below has the same row order as Pixels.
    info.bmiHeader.biHeight = -p.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    auto icon = std::make_unique<Icon>();
    icon->width = p.width;
    icon->height = p.height;
    icon->colour.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!icon->colour || !bits)
        return nullptr;
    auto* out = static_cast<uint32_t*>(bits);
    // CreateBitmap expects rows padded to 16 bits: a width of 32 gives 4 bytes a row, a width of
    // 33 gives 6.
    size_t stride = static_cast<size_t>((p.width + 15) / 16 * 2);
    std::vector<uint8_t> mask(stride * static_cast<size_t>(p.height), 0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            size_t i = static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x);
            out[i] = p.clear[i] ? 0 : p.rgb[i];
            // The leftmost pixel is the highest bit of its byte: x = 10 falls in byte 1 with 0x80
            // >> 2 = 0x20.
            if (p.clear[i])
                mask[static_cast<size_t>(y) * stride + static_cast<size_t>(x / 8)] |=
                    static_cast<uint8_t>(0x80 >> (x % 8));
        }
    icon->mask.reset(CreateBitmap(p.width, p.height, 1, 1, mask.data()));
    if (!icon->mask)
        return nullptr;
    return icon;
}

// The system icons: a shape drawn on the key colour, which becomes the mask.
HICON make_system_icon(WORD id) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kSystemSize;
    info.bmiHeader.biHeight = -kSystemSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    GdiObject<HBITMAP> canvas(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    UniqueDc dc(CreateCompatibleDC(nullptr));
    {
        DcSelect sel(dc, canvas.get());
        RECT all{0, 0, kSystemSize, kSystemSize};
        GdiObject<HBRUSH> key(CreateSolidBrush(kKey));
        // What the shape leaves uncovered keeps this colour and turns transparent below, so
        // neither body nor ink may use it.
        FillRect(dc, &all, key);
        COLORREF body = RGB(0, 96, 200);
        COLORREF ink = RGB(255, 255, 255);
        const char16_t* mark = u"i";
        switch (id) {
        case 32513:
            body = RGB(210, 0, 0);
            mark = u"\u00D7";
            break;
        case 32514:
            mark = u"?";
            break;
        case 32515:
            body = RGB(255, 200, 0);
            ink = RGB(0, 0, 0);
            mark = u"!";
            break;
        case 32512:
            body = RGB(255, 255, 255);
            mark = u"";
            break;
        default:
            break;
        }
        GdiObject<HBRUSH> brush(CreateSolidBrush(body));
        GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        DcSelect b(dc, brush.get());
        DcSelect p(dc, pen.get());
        if (id == 32515) {
            POINT tri[3] = {{16, 1}, {31, 30}, {1, 30}};
            Polygon(dc, tri, 3);
        } else if (id == 32512) {
            Rectangle(dc, 2, 4, 30, 28);
            RECT bar{3, 5, 29, 10};
            GdiObject<HBRUSH> title(CreateSolidBrush(RGB(0, 0, 128)));
            FillRect(dc, &bar, title);
        } else {
            Ellipse(dc, 1, 1, 31, 31);
        }
        if (*mark) {
            LOGFONTW lf{};
            lf.lfHeight = -22;
            lf.lfWeight = FW_BOLD;
            std::memcpy(lf.lfFaceName, u"System", sizeof(u"System"));
            GdiObject<HFONT> font(CreateFontIndirect(&lf));
            DcSelect f(dc, font.get());
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, ink);
            // The triangle is wider towards its foot, so its mark is centred in a box starting at
            // 6 and not at 2, which sets it 2 pixels lower.
            RECT text{0, id == 32515 ? 6 : 2, kSystemSize, kSystemSize};
            DrawText(dc, mark, -1, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        }
    }
    Pixels p;
    p.width = p.height = kSystemSize;
    const auto* px = static_cast<const uint32_t*>(bits);
    // The same colour as kKey, in the 0x00RRGGBB order of DIB pixels where a COLORREF has red
    // lowest. Red and blue are equal here, so both forms have the same value.
    const uint32_t key = 0xFF00FFu;
    for (int i = 0; i < kSystemSize * kSystemSize; ++i) {
        // The top byte of a 32-bit DIB pixel is not part of the colour and has to be masked off
        // before the comparison with the key.
        uint32_t v = px[i] & 0xFFFFFFu;
        p.rgb.push_back(v);
        p.clear.push_back(v == key);
    }
    auto icon = icon_from_pixels(p);
    if (!icon)
        return nullptr;
    // Must be set before add(), since the icon can be reached by other threads once it is in the
    // table.
    icon->system = true;
    return IconTable::get().add(std::move(icon));
}

// Reads little-endian whatever the alignment. The caller must have checked that at + 1 lies inside
// the span; u32 needs at + 3 likewise.
uint16_t u16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t u32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// One image of an .ico file: a BITMAPINFOHEADER with twice the height, the colour table, the
// colour rows and the 1-bit mask rows, both bottom-up.
std::optional<Pixels> decode_image(std::span<const uint8_t> img) {
    // The fields read below end at byte 36, so 40 bytes cover them; the header may state a larger
    // size, and the colour table then starts after that.
    if (img.size() < 40 || u32(img, 0) < 40)
        return std::nullopt;
    auto width = static_cast<int32_t>(u32(img, 4));
    auto height2 = static_cast<int32_t>(u32(img, 8));
    int bpp = u16(img, 14);
    uint32_t compression = u32(img, 16);
    uint32_t used = u32(img, 32);
    if (width <= 0 || width > 256 || height2 <= 0 || height2 > 512 || compression != BI_RGB)
        return std::nullopt;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        return std::nullopt;
    // The stored height counts the colour rows and the mask rows together: 64 means an image 32
    // high.
    int height = height2 / 2;
    // A used count of 0 stands for the full table, 1 << bpp: 16 entries at 4 bits, 256 at 8.
    // Images of 24 and 32 bits are read without a table.
    size_t table = bpp <= 8 ? (used ? used : (1u << bpp)) : 0;
    if (table > 256)
        return std::nullopt;
    size_t header = u32(img, 0);
    size_t colours_at = header;
    size_t rows_at = colours_at + table * 4;
    // Rows are padded to 32 bits: 33 pixels of 24 bits are 99 bytes and take 100. The mask rows
    // follow the same rule at one bit a pixel.
    size_t stride = static_cast<size_t>((width * bpp + 31) / 32 * 4);
    size_t mask_stride = static_cast<size_t>((width + 31) / 32 * 4);
    size_t mask_at = rows_at + stride * static_cast<size_t>(height);
    // Checked once for the whole image, so the loops below index the rows without further tests.
    if (mask_at + mask_stride * static_cast<size_t>(height) > img.size())
        return std::nullopt;
    Pixels p;
    p.width = width;
    p.height = height;
    p.rgb.assign(static_cast<size_t>(width * height), 0);
    p.clear.assign(static_cast<size_t>(width * height), false);
    bool alpha = false;
    for (int y = 0; y < height; ++y) {
        // The file's first row is the bottom one, so output row 0 comes from stored row height -
        // 1.
        size_t row = rows_at + static_cast<size_t>(height - 1 - y) * stride;
        size_t mrow = mask_at + static_cast<size_t>(height - 1 - y) * mask_stride;
        for (int x = 0; x < width; ++x) {
            size_t i = static_cast<size_t>(y * width + x);
            uint32_t rgb = 0;
            if (bpp <= 8) {
                size_t bit = static_cast<size_t>(x * bpp);
                // Pixels are packed from the high bits down. At 4 bits, x = 1 gives bit = 4 and a
                // shift of 8 - 4 - 4 = 0, the low half of byte 0; x = 0 shifts by 4 and takes the
                // high half.
                unsigned v = (img[row + bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // A table may be shorter than the pixel depth allows, so an index past its end is
                // possible; it rejects the whole image.
                if (v >= table)
                    return std::nullopt;
                size_t c = colours_at + v * 4;
                rgb = (static_cast<uint32_t>(img[c + 2]) << 16) | (static_cast<uint32_t>(img[c + 1]) << 8) |
                      img[c];
            } else {
                size_t c = row + static_cast<size_t>(x * bpp / 8);
                rgb = (static_cast<uint32_t>(img[c + 2]) << 16) | (static_cast<uint32_t>(img[c + 1]) << 8) |
                      img[c];
                // Many 32-bit images leave the fourth byte 0 throughout. One nonzero value is
                // taken as proof of a real alpha channel; otherwise the mask read below stays in
                // force.
                if (bpp == 32 && img[c + 3] != 0)
                    alpha = true;
            }
            p.rgb[i] = rgb;
            p.clear[i] = ((img[mrow + static_cast<size_t>(x / 8)] >> (7 - x % 8)) & 1) != 0;
        }
    }
    // A 32-bit image with an alpha channel says by its alpha what is transparent.
    if (alpha)
        for (int y = 0; y < height; ++y) {
            size_t row = rows_at + static_cast<size_t>(height - 1 - y) * stride;
            // Alpha is cut to on or off at the middle: 127 is transparent, 128 is drawn in full.
            // This replaces what the mask said.
            for (int x = 0; x < width; ++x)
                p.clear[static_cast<size_t>(y * width + x)] = img[row + static_cast<size_t>(x * 4 + 3)] < 128;
        }
    return p;
}

std::optional<Pixels> decode_ico(std::span<const uint8_t> file) {
    // The six-byte directory header: reserved 0, type 1 for icons, then the number of 16-byte
    // entries.
    if (file.size() < 6 || u16(file, 0) != 0 || u16(file, 2) != 1)
        return std::nullopt;
    size_t count = u16(file, 4);
    if (count == 0 || 6 + count * 16 > file.size())
        return std::nullopt;
    // The image nearest to 32 x 32, the deepest of equal ones.
    size_t best = count;
    int best_distance = 0;
    int best_bpp = 0;
    for (size_t i = 0; i < count; ++i) {
        size_t e = 6 + i * 16;
        // The width is stored in one byte, where 0 means 256.
        int w = file[e] ? file[e] : 256;
        int bpp = u16(file, e + 6);
        int distance = std::abs(w - 32);
        // Only widths are compared. 16 and 48 are both 16 away from 32, so the deeper one wins;
        // with equal depths the earlier entry stays.
        if (best == count || distance < best_distance || (distance == best_distance && bpp > best_bpp)) {
            best = i;
            best_distance = distance;
            best_bpp = bpp;
        }
    }
    size_t e = 6 + best * 16;
    size_t bytes = u32(file, e + 8);
    size_t at = u32(file, e + 12);
    // The offset is tested first so that file.size() - at can't wrap below zero.
    if (at > file.size() || bytes > file.size() - at)
        return std::nullopt;
    return decode_image(file.subspan(at, bytes));
}

} // namespace
} // namespace olza

using namespace olza;

HICON LoadIcon(HINSTANCE instance, LPCWSTR name) {
    if (!instance) {
        if (!IS_INTRESOURCE(name)) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        // The cast is valid because IS_INTRESOURCE has shown that the pointer carries a 16-bit
        // number.
        auto id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
        if (id < 32512 || id > 32516) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        return IconTable::get().system_icon(id, make_system_icon);
    }
    HRSRC found = FindResource(instance, name, RT_GROUP_ICON);
    if (!found)
        return nullptr;
    const void* data = LockResource(LoadResource(instance, found));
    DWORD size = SizeofResource(instance, found);
    if (!data) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    auto pixels = decode_ico(std::span<const uint8_t>(static_cast<const uint8_t*>(data), size));
    std::unique_ptr<Icon> icon = pixels ? icon_from_pixels(*pixels) : nullptr;
    if (!icon) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return IconTable::get().add(std::move(icon));
}

// Draws in two passes. SRCAND with the mask blackens the opaque pixels and keeps the others;
// SRCINVERT then XORs the colour image in, which sets the blackened pixels to their colour and,
// being black elsewhere, leaves the rest alone.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    BOOL done = FALSE;
    bool found = IconTable::get().with(icon, [&](Icon& i) {
        UniqueDc mem(CreateCompatibleDC(dc));
        // The mask goes through as black and white whatever colours the DC holds.
        COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
        COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
        {
            DcSelect m(mem, i.mask.get());
            BitBlt(dc, x, y, i.width, i.height, mem, 0, 0, SRCAND);
        }
        {
            DcSelect c(mem, i.colour.get());
            BitBlt(dc, x, y, i.width, i.height, mem, 0, 0, SRCINVERT);
        }
        SetTextColor(dc, text);
        SetBkColor(dc, back);
        done = TRUE;
    });
    if (!found)
        SetLastError(ERROR_INVALID_HANDLE);
    return found ? done : FALSE;
}

BOOL DestroyIcon(HICON icon) {
    if (!IconTable::get().remove(icon)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

namespace olza {

SIZE icon_size(HICON icon) {
    SIZE size{0, 0};
    // For a bad handle the lambda does not run and size stays 0 x 0.
    IconTable::get().with(icon, [&](Icon& i) { size = SIZE{i.width, i.height}; });
    return size;
}

} // namespace olza
