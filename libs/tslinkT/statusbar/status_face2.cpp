// The instrument's face-2 display drawn on the window thread: the three status lines and the
// program's text, or the electronic level while the level screen is open.

#include "libs/tslinkT/core/face2_canvas.h"
#include "libs/tslinkT/core/face2_text.h"
#include "libs/tslinkT/statusbar/face2_refresh.h"
#include "libs/tslinkT/statusbar/status_bar.h"

TsFace2Exchange& Face2Exchange() {
    static TsFace2Exchange exchange;
    return exchange;
}

bool TsStatusBar::RenderFace2() {
    if (!m_face2_canvas)
        m_face2_canvas = std::make_shared<TsFace2Canvas>();
    TsFace2Canvas& canvas = *m_face2_canvas;
    if (!canvas.Ready())
        return false;
    if (m_level_open) {
        canvas.RenderLevel(M().tilt1.get(), M().tilt2.get(), M().compensator_in_range.get() != 0);
    } else {
        canvas.RenderText(LineText(1010) + u"\n" + LineText(1011) + u"\n" + LineText(1012), Face2Text());
    }
    uint8_t packed[kFace2Bytes];
    canvas.Pack(packed);
    Face2Exchange().Publish(packed);
    return true;
}
