/*
 * Sets the screen size first, then rereads the capabilities and changes only their DPI.
 */
#include "pcsetup/desktop_screen.h"

#include "platform/gdi/gdi_settings.h"
#include "platform/screen/screen.h"

namespace olza::pcsetup {

void use_desktop_screen() {
    screen_set_size(640, 480);
    ScreenCaps caps = screen_caps();
    caps.dpi = 96;
    set_screen_caps(caps);
}

} // namespace olza::pcsetup
