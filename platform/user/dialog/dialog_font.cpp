// The dialog font and dialog units.

#include "platform/core/errors.h"
#include "platform/gdi/gdi.h"
#include "platform/user/dialog/dialog_internal.h"

#include <algorithm>

namespace olza {

// Selects the font, or SYSTEM_FONT when it is null, into a memory DC and measures it there.
// Dividing by 26 and then halving after adding 1 rounds to the nearest pixel: letters 338 pixels
// wide in total give 338 / 26 = 13, then 14 / 2 = 7 for an average of 6.5.
DialogBaseUnits font_base_units(HFONT font) {
    UniqueDc dc(CreateCompatibleDC(nullptr));
    DcSelect sel(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    static const char16_t kLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    GetTextExtentPoint32(dc, kLetters, 52, &size);
    TEXTMETRICW tm{};
    GetTextMetrics(dc, &tm);
    // The average of the 52 letters, rounded.
    return DialogBaseUnits{static_cast<int>((size.cx / 26 + 1) / 2), static_cast<int>(tm.tmHeight)};
}

DialogBaseUnits dialog_base_units(const DialogTemplate& dialog) {
    GdiObject<HFONT> font = dialog::make_dialog_font(dialog);
    return font_base_units(font.get());
}

} // namespace olza

namespace olza::dialog {

// An empty result is the normal answer for a template without a usable font; dialog_base_units
// then measures the system font through the null handle.
GdiObject<HFONT> make_dialog_font(const DialogTemplate& dialog) {
    if (!(dialog.style & DS_SETFONT) || dialog.font_size == 0 || dialog.font_face.empty())
        return GdiObject<HFONT>();
    UniqueDc dc(CreateCompatibleDC(nullptr));
    LOGFONTW lf{};
    // A negative height asks for the character height without internal leading. 9 points at 96 dpi
    // give -(9 * 96 / 72) = -12.
    lf.lfHeight = -MulDiv(dialog.font_size, GetDeviceCaps(dc, LOGPIXELSY), 72);
    lf.lfWeight = dialog.font_weight ? dialog.font_weight : FW_NORMAL;
    lf.lfItalic = dialog.font_italic;
    lf.lfCharSet = dialog.font_charset;
    // A longer face name is cut to leave the last element at the zero set by lf{}, so the name
    // stays terminated.
    size_t n = std::min<size_t>(dialog.font_face.size(), LF_FACESIZE - 1);
    std::copy_n(dialog.font_face.data(), n, lf.lfFaceName);
    return GdiObject<HFONT>(CreateFontIndirect(&lf));
}

} // namespace olza::dialog

using namespace olza;

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    std::shared_ptr<dialog::DialogInfo> info = dialog::info_of(dialog);
    if (!info || !rect) {
        SetLastError(info ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = map_dialog_rect(*rect, info->units);
    return TRUE;
}

LONG GetDialogBaseUnits() {
    // Measured on the first call only and kept for the life of the process.
    static const DialogBaseUnits units = font_base_units(nullptr);
    return MAKELONG(units.x, units.y);
}
