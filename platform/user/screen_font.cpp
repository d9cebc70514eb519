#include "platform/user/screen_font.h"

#include "platform/core/no_destroy.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_settings.h"

#include <map>
#include <mutex>

namespace olza {

HFONT screen_dialog_font() {
    struct Fonts {
        std::mutex lock;
        std::map<int, HFONT> by_dpi; // fonts outlive a change of resolution: windows may hold them
    };
    static NoDestroy<Fonts> fonts;
    const int dpi = screen_caps().dpi;
    Fonts& f = fonts.get();
    std::lock_guard lk(f.lock);
    HFONT& font = f.by_dpi[dpi];
    if (font == nullptr) {
        LOGFONTW lf{};
        lf.lfHeight = -MulDiv(kScreenFontPoints, dpi, 72);
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET; // as a template's FONT without a character set
        for (size_t i = 0; kScreenFontFace[i] != 0 && i + 1 < LF_FACESIZE; ++i)
            lf.lfFaceName[i] = kScreenFontFace[i];
        font = create_process_font(lf);
    }
    return font;
}

} // namespace olza
