#pragma once
// The desktop window front end: the device screen in an SDL2 window, zoomed by a whole factor.
// The mouse is the stylus, the keyboard the keypad (F1 to F24 the hardware keys, which the suite
// registers as hot keys), characters that no key types come from SDL's text input. Closing the
// window posts WM_QUIT to the GUI thread, so the program's message loop ends as it does on
// the device. Everything here runs on the GUI thread.

#include "platform/gdi/surface.h"

#include <memory>
#include <string>

namespace olza {

struct WindowOptions {
    int zoom = 1; // 1 to 8
    std::string title = "olza";
};

class SdlWindow {
public:
    // Opens the window at the screen's size times zoom; nullptr with the reason in error when
    // there is no display (or SDL cannot start).
    static std::shared_ptr<SdlWindow> open(const WindowOptions& options, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Shows a composed picture.
    void present(const Surface& screen);
    // Turns the pending SDL events into device input; false once the window was asked to close
    // (WM_QUIT has then been posted).
    bool handle_events();
    // What the window shows now, at its own (zoomed) size; nullptr when it cannot be read.
    std::shared_ptr<Surface> read_back();
    int zoom() const { return m_zoom; }

    struct Sdl;
    struct Token {
        explicit Token() = default;
    };
    // Only open() makes one.
    SdlWindow(Token, std::unique_ptr<Sdl> sdl, int zoom);

private:
    std::unique_ptr<Sdl> m_sdl;
    int m_zoom;
    bool m_stylus_down = false;
};

// Makes the screen's front end the window (screen_present then shows each picture there).
void screen_use_window(std::shared_ptr<SdlWindow> window);

// The GUI loop with the window: dispatches messages, turns window events into input and shows
// the screen about 30 times a second, until WM_QUIT (closing the window posts it). Returns the
// WM_QUIT exit code.
int run_window_loop(SdlWindow& window);

} // namespace olza
