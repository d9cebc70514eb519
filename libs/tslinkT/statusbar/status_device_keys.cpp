// The status bar's hot keys that act on the collector itself and answer done whatever the
// instrument does: the face-2 image saved to a file, and the soft input panel.

#include "libs/tslinkT/core/face2_canvas.h"
#include "libs/tslinkT/statusbar/status_bar.h"

#include "libs/formkit/input_panel.h"

#include "platform/core/format.h"
#include "platform/kernel/time.h"
#include "platform/user/input.h"

void TsStatusBar::DeviceKey(int code) {
    switch (code) {
    case 119:
        // Ctrl+1 saves the image only with "0" held too, so that a stray Ctrl+1 writes nothing.
        if ((GetAsyncKeyState('0') & 0x8000) != 0 && m_link_kind == 1)
            SaveFace2Image();
        break;
    case 125:
        olza::formkit::next_input_method();
        break;
    case 127:
        olza::formkit::toggle_input_panel(); // a locked panel stays as it is
        break;
    default:
        break;
    }
}

void TsStatusBar::SaveFace2Image() {
    if (!m_face2_canvas && !RenderFace2())
        return;
    SYSTEMTIME t{};
    GetLocalTime(&t);
    const std::u16string path = olza::format(u"\\Face2LCD%04u%02u%02u %02u.%02u.%02u.bmp", t.wYear, t.wMonth,
                                             t.wDay, t.wHour, t.wMinute, t.wSecond);
    // The sound tells the user the file is there: none when it could not be written.
    if (m_face2_canvas->Save(path.c_str()) == 0)
        PlayWave(895, false);
}
