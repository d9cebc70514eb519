#include "platform/screen/sdl_window.h"

#include "platform/core/constants.h"
#include "platform/core/utf.h"
#include "platform/screen/front_end.h"
#include "platform/screen/key_names.h"
#include "platform/screen/screen.h"
#include "platform/user/input.h"
#include "platform/user/queue.h"
#include "platform/user/wait_service.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace olza {
namespace {

// SDL starts once per process; the video subsystem stays while a window is open.
struct VideoRef {
    VideoRef() : ok(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~VideoRef() {
        if (ok)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (SDL_WasInit(0) == 0)
            SDL_Quit();
    }
    VideoRef(const VideoRef&) = delete;
    VideoRef& operator=(const VideoRef&) = delete;
    bool ok;
};

std::optional<BYTE> vk_from_sdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<BYTE>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<BYTE>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<BYTE>(VK_F1 + (key - SDLK_F1));
    if (key >= SDLK_F13 && key <= SDLK_F24)
        return static_cast<BYTE>(VK_F1 + 12 + (key - SDLK_F13));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<BYTE>('1' + (key - SDLK_KP_1));
    struct Pair {
        SDL_Keycode sdl;
        BYTE vk;
    };
    static constexpr Pair kKeys[] = {
        {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN}, {SDLK_TAB, VK_TAB},
        {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_BACKSPACE, VK_BACK},  {SDLK_DELETE, VK_DELETE},
        {SDLK_SPACE, VK_SPACE},   {SDLK_UP, VK_UP},           {SDLK_DOWN, VK_DOWN},
        {SDLK_LEFT, VK_LEFT},     {SDLK_RIGHT, VK_RIGHT},     {SDLK_HOME, VK_HOME},
        {SDLK_END, VK_END},       {SDLK_PAGEUP, VK_PRIOR},    {SDLK_PAGEDOWN, VK_NEXT},
        {SDLK_INSERT, VK_INSERT}, {SDLK_LSHIFT, VK_SHIFT},    {SDLK_RSHIFT, VK_SHIFT},
        {SDLK_LCTRL, VK_CONTROL}, {SDLK_RCTRL, VK_CONTROL},   {SDLK_LALT, VK_MENU},
        {SDLK_RALT, VK_MENU},     {SDLK_KP_0, '0'},           {SDLK_PERIOD, 0xBE},
        {SDLK_KP_PERIOD, 0xBE},   {SDLK_MINUS, 0xBD},         {SDLK_KP_MINUS, 0xBD},
        {SDLK_COMMA, 0xBC},       {SDLK_SLASH, 0xBF},         {SDLK_SEMICOLON, 0xBA},
        {SDLK_EQUALS, 0xBB},      {SDLK_KP_PLUS, 0xBB},       {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    };
    for (const Pair& p : kKeys)
        if (p.sdl == key)
            return p.vk;
    return std::nullopt;
}

// Room left above the window for the desktop's caption bar, which SDL cannot measure before the
// window exists.
constexpr int kCaptionRoom = 48;

// The largest zoom up to the one asked for at which the window and its caption fit the display's
// usable area (without the desktop's panels): a window taller than the display would put its
// caption, and with it the only way to move it, off the top. At least 1.
int fitting_zoom(int asked, SIZE size, std::string* note) {
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0)
        return asked;
    int zoom = asked;
    while (zoom > 1 && (size.cx * zoom > area.w || size.cy * zoom + kCaptionRoom > area.h))
        --zoom;
    if (zoom != asked)
        *note = "the window would be " + std::to_string(size.cx * asked) + " x " +
                std::to_string(size.cy * asked) + ", more than the display's " + std::to_string(area.w) +
                " x " + std::to_string(area.h) + " holds: it opens at zoom " + std::to_string(zoom);
    return zoom;
}

class WindowFrontEnd : public FrontEnd {
public:
    explicit WindowFrontEnd(std::shared_ptr<SdlWindow> window) : m_window(std::move(window)) {}
    void present(const Surface& screen) override { m_window->present(screen); }

private:
    std::shared_ptr<SdlWindow> m_window;
};

} // namespace

struct SdlWindow::Sdl {
    VideoRef video;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texture_width = 0;
    int texture_height = 0;
    // The picture last shown: an unchanged one is not sent again, unless the desktop asks.
    std::vector<uint32_t> shown;
    bool exposed = true;

    ~Sdl() {
        if (texture)
            SDL_DestroyTexture(texture);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window) {
            SDL_StopTextInput();
            SDL_DestroyWindow(window);
        }
    }
};

SdlWindow::SdlWindow(Token, std::unique_ptr<Sdl> sdl, int zoom) : m_sdl(std::move(sdl)), m_zoom(zoom) {}

SdlWindow::~SdlWindow() = default;

std::shared_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options, std::string* error) {
    auto fail = [error](const std::string& what) -> std::shared_ptr<SdlWindow> {
        if (error)
            *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    auto sdl = std::make_unique<Sdl>();
    if (!sdl->video.ok)
        return fail("cannot start SDL video");
    // Without a display SDL falls back to a driver that draws nowhere: a window nobody can see
    // or close is no window. Only asked for by name (SDL_VIDEODRIVER) is it one.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        (asked == nullptr || std::strcmp(asked, driver) != 0)) {
        if (error)
            *error = std::string("no display (SDL would draw the window nowhere: ") + driver + ")";
        return nullptr;
    }
    const SIZE size = screen_size();
    std::string note;
    const int zoom = fitting_zoom(std::clamp(options.zoom, 1, 8), size, &note);
    sdl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size.cx * zoom, size.cy * zoom, SDL_WINDOW_SHOWN);
    if (!sdl->window)
        return fail("cannot open the window");
    // The software renderer works everywhere (a virtual X server too) and is fast enough for a
    // 480 x 640 screen at 30 pictures a second.
    sdl->renderer = SDL_CreateRenderer(sdl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl->renderer)
        return fail("cannot draw into the window");
    SDL_StartTextInput();
    auto window = std::make_shared<SdlWindow>(Token{}, std::move(sdl), zoom);
    window->m_fit_note = std::move(note);
    return window;
}

void SdlWindow::present(const Surface& screen) {
    Sdl& s = *m_sdl;
    const size_t row_pixels = static_cast<size_t>(screen.width());
    const size_t count = row_pixels * static_cast<size_t>(screen.height());
    bool same = !s.exposed && s.shown.size() == count && s.texture_width == screen.width() &&
                s.texture_height == screen.height();
    for (int y = 0; same && y < screen.height(); ++y)
        same = std::memcmp(s.shown.data() + static_cast<size_t>(y) * row_pixels, screen.row(y),
                           row_pixels * sizeof(uint32_t)) == 0;
    if (same)
        return;
    s.shown.resize(count);
    for (int y = 0; y < screen.height(); ++y)
        std::memcpy(s.shown.data() + static_cast<size_t>(y) * row_pixels, screen.row(y),
                    row_pixels * sizeof(uint32_t));
    s.exposed = false;
    if (!s.texture || s.texture_width != screen.width() || s.texture_height != screen.height()) {
        if (s.texture)
            SDL_DestroyTexture(s.texture);
        s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                      screen.width(), screen.height());
        if (!s.texture)
            return;
        s.texture_width = screen.width();
        s.texture_height = screen.height();
        SDL_SetWindowSize(s.window, screen.width() * m_zoom, screen.height() * m_zoom);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(s.texture, nullptr, &pixels, &pitch) != 0)
        return;
    // Both are 0x00RRGGBB in host order, one row at a time (the pitches may differ).
    for (int y = 0; y < screen.height(); ++y)
        std::memcpy(static_cast<char*>(pixels) + static_cast<ptrdiff_t>(y) * pitch, screen.row(y),
                    static_cast<size_t>(screen.width()) * sizeof(uint32_t));
    SDL_UnlockTexture(s.texture);
    SDL_RenderClear(s.renderer);
    SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr);
    SDL_RenderPresent(s.renderer);
}

bool SdlWindow::handle_events() {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                open = false;
            else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                m_sdl->exposed = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                m_stylus_down = true;
                input_stylus_down(e.button.x / m_zoom, e.button.y / m_zoom);
            }
            break;
        case SDL_MOUSEMOTION:
            if (m_stylus_down)
                input_stylus_move(e.motion.x / m_zoom, e.motion.y / m_zoom);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && m_stylus_down) {
                m_stylus_down = false;
                input_stylus_up(e.button.x / m_zoom, e.button.y / m_zoom);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (auto vk = vk_from_sdl(e.key.keysym.sym)) {
                if (e.type == SDL_KEYDOWN)
                    input_key_down(*vk);
                else
                    input_key_up(*vk);
            }
            break;
        case SDL_TEXTINPUT:
            // Characters a key types already arrive through the key press; the rest (accents,
            // kana from the desktop's input method) go straight to the focus window.
            for (char16_t ch : from_utf8(e.text.text))
                if (key_for_char(ch).vk == 0)
                    input_char(ch);
            break;
        default:
            break;
        }
    }
    if (!open)
        PostQuitMessage(0);
    return open;
}

std::shared_ptr<Surface> SdlWindow::read_back() {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(m_sdl->renderer, &width, &height) != 0)
        return nullptr;
    auto picture = Surface::create(width, height);
    if (SDL_RenderReadPixels(
            m_sdl->renderer, nullptr, SDL_PIXELFORMAT_RGB888, picture->row(0),
            static_cast<int>(picture->stride() * static_cast<ptrdiff_t>(sizeof(uint32_t)))) != 0)
        return nullptr;
    return picture;
}

void screen_use_window(std::shared_ptr<SdlWindow> window) {
    if (!window) {
        set_wait_service({}, 0);
        screen_set_front_end(nullptr);
        return;
    }
    // Every loop of this thread waits for messages through the queue (the main loop, a dialog's,
    // a message box's): served there, the window shows pictures and takes input in all of them.
    std::weak_ptr<SdlWindow> weak = window;
    set_wait_service(
        [weak] {
            if (auto w = weak.lock())
                serve_window(*w);
        },
        kWindowFrameMs);
    screen_set_front_end(std::make_unique<WindowFrontEnd>(std::move(window)));
}

bool serve_window(SdlWindow& window) {
    const bool open = window.handle_events();
    screen_present();
    return open;
}

int run_window_loop() {
    MSG msg{};
    for (;;) {
        const BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(msg.wParam);
        if (got < 0)
            return -1;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

} // namespace olza

const olza::WindowCalls* olza_window_calls() {
    static const olza::WindowCalls table{&olza::SdlWindow::open, &olza::screen_use_window,
                                         &olza::serve_window};
    return &table;
}
