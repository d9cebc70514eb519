/*
 * Creates, queries and deletes drawing objects through the shared handle table. A creator checks
 * its arguments, builds the matching GdiItem and passes it to add(), which returns a typed handle;
 * the simple pen, brush and font calls fill a record and go through the indirect ones, so the
 * checks sit in one place. GetObjectW and DeleteObject start from the handle, look the item up and
 * decide by its kind. Failure shows as null, 0 or FALSE, with the reason usually left in
 * SetLastError.
 */
#include "platform/gdi/objects.h"

#include "platform/gdi/dc_lookup.h"
#include "platform/gdi/stock.h"

#include <algorithm>
#include <cstring>
#include <limits>

using namespace olza::gdi;

namespace {

// Beyond this a bitmap is refused with ERROR_NOT_ENOUGH_MEMORY instead of exhausting memory.
constexpr int64_t kMaxPixels = int64_t{1} << 26;

// H is the struct behind the handle type, such as HPEN__ for HPEN. It is named by the caller and
// not checked against the item's kind, so the two must be kept in step.
template <typename H>
H* add(std::shared_ptr<GdiItem> object) {
    return handle_cast<H>(insert(std::move(object)));
}

bool size_ok(int width, int height) {
    // Widened before multiplying, because 65536 x 65536 does not fit in an int. The limit itself
    // passes: 8192 x 8192 is exactly 1 << 26, while 8192 x 8193 is refused.
    if (static_cast<int64_t>(width) * height > kMaxPixels) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    return true;
}

template <typename T>
int copy_out(const T& value, int size, LPVOID buffer) {
    // Tested before the size, so a caller can ask for the length with a size of 0.
    if (!buffer)
        return static_cast<int>(sizeof(T));
    if (size <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A short buffer gets the front of the record and still counts as success: size 8 for a LOGPEN
    // copies the style and the x width and returns 8.
    const size_t n = std::min(static_cast<size_t>(size), sizeof(T));
    std::memcpy(buffer, &value, n);
    return static_cast<int>(n);
}

// Rows of CreateBitmap's initial bits are padded to 16 bits.
void load_device_bits(Bitmap& b, int bit_count, const uint8_t* bits) {
    // Rounds the bits up to whole 16-bit words: 17 pixels at 1 bit take 2 words, or 4 bytes; 3
    // pixels at 24 bits are 72 bits, so 5 words, or 10 bytes.
    const size_t row_bytes = static_cast<size_t>((b.width() * bit_count + 15) / 16) * 2;
    DibFormat format;
    format.bit_count = bit_count;
    if (bit_count == 16) {
        // 16-bit pixels are read as 5-5-5 with the top bit unused, not as 5-6-5.
        format.masks[0] = 0x7C00;
        format.masks[1] = 0x03E0;
        format.masks[2] = 0x001F;
    } else if (bit_count == 32) {
        format.masks[0] = 0x00FF0000;
        format.masks[1] = 0x0000FF00;
        format.masks[2] = 0x000000FF;
    } else if (bit_count == 1) {
        // A 0 bit is black and a 1 bit is white.
        format.palette = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
    }
    for (int y = 0; y < b.height(); ++y)
        dib_read_row(format, bits + row_bytes * static_cast<size_t>(y), 0, b.width(), b.surface().row(y));
}

} // namespace

HGDIOBJ GetStockObject(int index) {
    uintptr_t h = stock_handle(index);
    if (!h)
        SetLastError(ERROR_INVALID_PARAMETER);
    return handle_cast<HGDIOBJ__>(h);
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    LOGPEN log{static_cast<UINT>(style), POINT{width, 0}, colour};
    return CreatePenIndirect(&log);
}

HPEN CreatePenIndirect(const LOGPEN* log) {
    // Only the low four bits are checked, so styles 6 to 15 fail, and so does -1, whose low bits
    // are 15. Higher bits pass and stay in the stored record.
    if (!log || (log->lopnStyle & PS_STYLE_MASK) > PS_NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return add<HPEN__>(std::make_shared<Pen>(*log));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    LOGBRUSH log{BS_SOLID, colour, 0};
    return CreateBrushIndirect(&log);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* log) {
    if (!log || (log->lbStyle != BS_SOLID && log->lbStyle != BS_NULL)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return add<HBRUSH__>(std::make_shared<Brush>(*log));
}

HFONT CreateFontIndirectW(const LOGFONTW* log) {
    if (!log) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    LOGFONTW copy = *log;
    // The caller may have filled all 32 characters; ending the copy here lets later readers stop
    // at the terminator.
    copy.lfFaceName[LF_FACESIZE - 1] = 0;
    return add<HFONT__>(std::make_shared<Font>(copy));
}

namespace olza {

HFONT create_process_font(const LOGFONTW& log) {
    LOGFONTW copy = log;
    copy.lfFaceName[LF_FACESIZE - 1] = 0;
    auto font = std::make_shared<Font>(copy);
    // Marked before it enters the table, so the handle never exists as one that DeleteObject could
    // remove.
    font->mark_stock();
    return add<HFONT__>(std::move(font));
}

} // namespace olza

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision,
                  DWORD quality, DWORD pitch_and_family, LPCWSTR face) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strike_out);
    lf.lfCharSet = static_cast<BYTE>(charset);
    lf.lfOutPrecision = static_cast<BYTE>(out_precision);
    lf.lfClipPrecision = static_cast<BYTE>(clip_precision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
    // Copies at most 31 characters; the zeroed record supplies the terminator. A null face leaves
    // the name empty.
    for (size_t i = 0; face && face[i] && i + 1 < LF_FACESIZE; ++i)
        lf.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&lf);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bit_count, const void* bits) {
    if (width < 0 || height < 0 || planes != 1 || bit_count == 0 || bit_count > 32) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Comes before the depth check on the bits, so a 0 x 5 bitmap with 8-bit data gives the shared
    // default bitmap instead of an error. No new object is made.
    if (width == 0 || height == 0)
        return handle_cast<HBITMAP__>(default_bitmap_handle());
    // Only initial bits need a depth that load_device_bits can describe. Without them a depth such
    // as 8 is accepted and gives a colour bitmap.
    if (bits && bit_count != 1 && bit_count != 16 && bit_count != 24 && bit_count != 32) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!size_ok(width, height))
        return nullptr;
    auto b = Bitmap::make_device(width, height, bit_count == 1);
    if (bits)
        load_device_bits(*b, static_cast<int>(bit_count), static_cast<const uint8_t*>(bits));
    return add<HBITMAP__>(b);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    auto p = dc_from(dc);
    if (!p)
        return nullptr;
    if (width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (width == 0 || height == 0)
        return handle_cast<HBITMAP__>(default_bitmap_handle());
    if (!size_ok(width, height))
        return nullptr;
    return add<HBITMAP__>(Bitmap::make_device(width, height, p->mono()));
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
    (void)offset;
    // Cleared before any check, so each failure below leaves the caller with a null pointer and
    // not an old one.
    if (bits)
        *bits = nullptr;
    // A null DC is accepted. Another one must be valid, but nothing is taken from it: the format
    // comes from the header alone.
    if (dc && !dc_from(dc))
        return nullptr;
    if (section) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (!info || usage != DIB_RGB_COLORS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The caller's BITMAPINFO carries no length; the header says how much follows.
    auto desc = parse_dib_header(reinterpret_cast<const uint8_t*>(info),
                                 std::numeric_limits<size_t>::max() / 4, false);
    if (!desc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!size_ok(desc->width, desc->height))
        return nullptr;
    auto b = Bitmap::make_dib(*desc);
    if (bits)
        *bits = b->dib_bits();
    return add<HBITMAP__>(b);
}

int GetObjectW(HGDIOBJ object, int size, LPVOID buffer) {
    // This shared_ptr keeps the object alive while its record is copied, even if its handle is
    // deleted meanwhile.
    auto item = get(handle_value(object));
    if (!item) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (item->kind()) {
    case Kind::Pen:
        // The unchecked cast is valid because kind() has just named the class; a new kind needs
        // its own case here.
        return copy_out(std::static_pointer_cast<Pen>(item)->log(), size, buffer);
    case Kind::Brush:
        return copy_out(std::static_pointer_cast<Brush>(item)->log(), size, buffer);
    case Kind::Font:
        return copy_out(std::static_pointer_cast<Font>(item)->log(), size, buffer);
    case Kind::Bitmap:
        return copy_out(std::static_pointer_cast<Bitmap>(item)->info(), size, buffer);
    // Regions and DCs have no record to return, so they end here like a bad handle.
    default:
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
}

BOOL DeleteObject(HGDIOBJ object) {
    auto item = get(handle_value(object));
    // DCs share the table but are deleted through DeleteDC, so they are turned away before
    // remove() can act on them.
    if (!item || item->kind() == Kind::Dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    switch (remove(handle_value(object))) {
    case RemoveResult::Removed:
    // A stock object stays in place and the call still succeeds, so callers need not know which
    // handles are stock.
    case RemoveResult::Stock:
        return TRUE;
    case RemoveResult::Selected:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    // The lookup and the removal are separate calls, so the entry can be gone by now although
    // get() found it.
    case RemoveResult::NoEntry:
        break;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

namespace olza {
size_t gdi_object_count() {
    return gdi::count();
}
} // namespace olza
