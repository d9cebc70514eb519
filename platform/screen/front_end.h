#pragma once
// Where the picture goes. Headless (the default, in tests and scripts) shows nothing: its
// picture is read with screen_pixel or saved with screen_save_png. A desktop window or a
// script driver plugs in here.

#include "platform/gdi/surface.h"

#include <memory>

namespace olza {

class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Called on the GUI thread with the freshly composed picture.
    virtual void present(const Surface& screen) = 0;
};

// nullptr goes back to headless.
void screen_set_front_end(std::unique_ptr<FrontEnd> front_end);
// Composes the picture and hands it to the front end.
void screen_present();

} // namespace olza
