#pragma once
// The desktop window front end: the device screen in an SDL2 window, zoomed by a whole factor.
// The mouse is the stylus, the keyboard the keypad (F1 to F24 the hardware keys, which the suite
// registers as hot keys), characters that no key types come from SDL's text input. Closing the
// window posts WM_QUIT to the GUI thread, so the program's message loop ends as it does on
// the device. Everything here runs on the GUI thread. An unchanged picture is not shown again.

#include "platform/gdi/surface.h"

#include <memory>
#include <string>

namespace olza {

struct WindowOptions {
    int zoom = 1; // 1 to 8, lowered to what the display holds
    std::string title = "olza";
};

class SdlWindow {
public:
    // Opens the window at the screen's size times zoom, or at the largest smaller zoom at which
    // it fits the display (fit_note() then says so); nullptr with the reason in error when there
    // is no display (or SDL cannot start).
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
    // Why the zoom is smaller than the one asked for; empty when it is not.
    const std::string& fit_note() const { return m_fit_note; }

    struct Sdl;
    struct Token {
        explicit Token() = default;
    };
    // Only open() makes one.
    SdlWindow(Token, std::unique_ptr<Sdl> sdl, int zoom);

private:
    std::unique_ptr<Sdl> m_sdl;
    int m_zoom;
    std::string m_fit_note;
    bool m_stylus_down = false;
};

// Makes the screen's front end the window (screen_present then shows each picture there), and
// serves it from every message wait of the calling thread, whatever loop waits (the main loop, a
// dialog's, a message box's): its events become input and a changed picture is shown, about 30
// times a second. nullptr goes back to headless.
void screen_use_window(std::shared_ptr<SdlWindow> window);

// One round of serving the window: its events become input and a changed picture is shown;
// false once it was asked to close (WM_QUIT has then been posted). A program that does more in
// each round sets its own wait service (platform/user/wait_service.h) around this one.
bool serve_window(SdlWindow& window);
inline constexpr DWORD kWindowFrameMs = 33; // about 30 pictures a second

// A plain GUI loop for the window set with screen_use_window, until WM_QUIT (closing the window
// posts it). Returns the WM_QUIT exit code.
int run_window_loop();

// The calls above, for a program that loads this library only when it opens a window (SDL and
// the 40-odd libraries it brings cost a headless start tens of milliseconds): dlsym finds
// kWindowCallsSymbol, a function that returns this table.
struct WindowCalls {
    std::shared_ptr<SdlWindow> (*open)(const WindowOptions& options, std::string* error);
    void (*use)(std::shared_ptr<SdlWindow> window);
    bool (*serve)(SdlWindow& window);
};
inline constexpr const char* kWindowLibrary = "libolza_screen_sdl.so";
inline constexpr const char* kWindowCallsSymbol = "olza_window_calls";

} // namespace olza

extern "C" const olza::WindowCalls* olza_window_calls();
