#pragma once
// The editing session: the document, the current settings, and the window inside the caller's
// area that shows the picture (shrunk to fit, never enlarged) and turns the stylus into memos.

#include "outside/photonote/memo_document.h"
#include "outside/photonote/photonote.h"

#include <optional>

namespace olza::photonote {

struct Settings {
    int colour = kRed;
    int width = 2;
    int erase_size = 2;
    int stamp = 1;
    int stamp_size = 1;
};

struct Session {
    Document document;
    int tool = kPencil;
    HWND canvas = nullptr;
    std::optional<Stroke> pending;
};

// Kept between sessions, as the caller sets them before and after Stt.
Settings& settings();
// nullptr outside Stt ... End.
Session* session();

// Starts a session over the document in a child window covering area's client rectangle.
// False when the window cannot be made.
bool start_session(HWND area, Document document);
void end_session();
// Repaints the canvas after the document changed.
void refresh_canvas();

// Where the picture is shown inside a client rectangle of cw x ch.
struct Placement {
    int x, y, width, height;
};
Placement place_picture(int picture_width, int picture_height, int cw, int ch);

} // namespace olza::photonote
