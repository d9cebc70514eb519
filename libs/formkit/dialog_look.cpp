/*
 * Builds the dialogs' two fonts, hands a font to their edit fields and picks the brush for colour
 * requests. Both fonts start from the dialog's current font, or the system font if that can't be
 * read. The caller owns the CFont and CBrush objects, which must outlive their use by the windows.
 */
#include "libs/formkit/dialog_look.h"

#include "platform/mfc/edit.h"
#include "platform/mfc/gdi_objects.h"
#include "platform/user/user.h"

#include <algorithm>

namespace olza::formkit {
namespace {

const WCHAR k_gothic_face[] = u"ＭＳ ゴシック";

// The dialog's own font as a LOGFONT; the system font when it has none.
LOGFONT dialog_logfont(CWnd& dialog) {
    LOGFONT lf{};
    auto font = reinterpret_cast<HFONT>(dialog.SendMessage(WM_GETFONT, 0, 0));
    if (font == nullptr || GetObject(font, sizeof lf, &lf) == 0)
        GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf);
    return lf;
}

} // namespace

void make_dialog_fonts(CWnd& dialog, CFont& caption, CFont& gothic) {
    LOGFONT c = dialog_logfont(dialog);
    c.lfHeight = 12;
    c.lfWeight = 700;
    // CreateFontIndirect needs an empty CFont, so the old font is deleted first and the function
    // can run again.
    caption.DeleteObject();
    caption.CreateFontIndirect(&c);

    LOGFONT g = dialog_logfont(dialog);
    std::fill(std::begin(g.lfFaceName), std::end(g.lfFaceName), WCHAR{0});
    // The copy includes the terminating zero, as the array's end lies past it.
    std::copy(std::begin(k_gothic_face), std::end(k_gothic_face), g.lfFaceName);
    gothic.DeleteObject();
    gothic.CreateFontIndirect(&g);
}

void set_font_on_bound_edits(HWND dialog, CFont& font) {
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        // A child without a permanent CWnd is skipped, so fields must be bound before this runs.
        CWnd* bound = CWnd::FromHandlePermanent(child);
        if (bound != nullptr && bound->IsKindOf(RUNTIME_CLASS(CEdit)))
            bound->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
    }
}

HBRUSH dialog_colour_reply(UINT kind, HDC dc, CBrush& button, CBrush& background) {
    CBrush* brush = nullptr;
    switch (kind) {
    case CTLCOLOR_BTN:
        brush = &button;
        break;
    case CTLCOLOR_DLG:
    case CTLCOLOR_SCROLLBAR:
    case CTLCOLOR_STATIC:
        brush = &background;
        break;
    // Other kinds return before the dc is touched, so its background mode stays as it was.
    default:
        return nullptr;
    }
    SetBkMode(dc, TRANSPARENT);
    return static_cast<HBRUSH>(brush->GetSafeHandle());
}

} // namespace olza::formkit
