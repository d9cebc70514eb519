// The exports and their ordinal table: checks of the arguments, then the session.

#include "outside/photonote/photonote.h"

#include "outside/photonote/memo_canvas.h"
#include "outside/photonote/memo_chooser.h"
#include "outside/photonote/memo_marks.h"
#include "outside/photonote/picture_writer.h"
#include "outside/picturekit/picturekit.h"

#include "platform/files/file_ops.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/kernel/ordinals.h"

#include <string>

// Callers bind to the number, so an existing ordinal must keep its function. Gaps are fine: 61 is
// followed by 63.
OLZA_ORDINAL_TABLE({1, "photonote_Stt"}, {2, "photonote_End"}, {10, "photonote_Clear"},
                   {20, "photonote_GetUndoCnt"}, {21, "photonote_Undo"}, {22, "photonote_GetRedoCnt"},
                   {23, "photonote_Redo"}, {30, "photonote_IsEdit"}, {31, "photonote_Save"},
                   {32, "photonote_SetColor"}, {33, "photonote_GetColor"}, {34, "photonote_GetRGB"},
                   {35, "photonote_DspColorWnd"}, {40, "photonote_SetWidth"}, {41, "photonote_GetWidth"},
                   {42, "photonote_DspWidthWnd"}, {51, "photonote_SetStamp"}, {52, "photonote_GetStamp"},
                   {53, "photonote_DspStampWnd"}, {54, "photonote_SetStampSize"},
                   {55, "photonote_GetStampSize"}, {56, "photonote_DspStampSizeWnd"},
                   {57, "photonote_DrawStamp"}, {60, "photonote_SetEraseSize"},
                   {61, "photonote_GetEraseSize"}, {63, "photonote_DspEraseSizeWnd"},
                   {70, "photonote_SetCommand"}, {71, "photonote_GetCommand"});

using namespace olza::photonote;

namespace {

constexpr int kFailed = -1;

// Sets `field` when value lies in [low, high]: 0, else kFailed and the field is kept.
int set_in_range(int& field, int value, int low, int high) {
    if (value < low || value > high)
        return kFailed;
    field = value;
    return 0;
}

} // namespace

// Each failure has its own code: 1 a null argument, 2 no picture loaded, 3 no document made from
// it, 4 the session did not start. The session is started last, once picture and document are both
// there.
int photonote_Stt(HWND area, const WCHAR* background) {
    if (!area || !background)
        return 1;
    olza::GdiObject<HBITMAP> picture(PictureLoad(background));
    if (!picture)
        return 2;
    auto document = Document::make(picture);
    if (!document)
        return 3;
    return start_session(area, std::move(*document)) ? 0 : 4;
}

// Answers 0 without an open session too, so it may be called twice.
int photonote_End() {
    end_session();
    return 0;
}

int photonote_Clear() {
    Session* s = session();
    if (!s)
        return kFailed;
    s->document.clear();
    // Comes after the change to the document, since the canvas has to show the new state.
    refresh_canvas();
    return 0;
}

int photonote_GetUndoCnt() {
    Session* s = session();
    // Without a session the count is 0, which photonote_Undo refuses in turn.
    return s ? s->document.undo_count() : 0;
}

// The caller passes the count it was just told (the program asks GetUndoCnt first): one step
// goes back. A stale count changes nothing, so a repeated call cannot undo twice.
int photonote_Undo(int count) {
    Session* s = session();
    // With two steps, Undo(2) goes back one and leaves a count of 1; a second Undo(2) no longer
    // matches and fails. A count of 0 is refused even where it matches, as there is no step to
    // take.
    if (!s || count <= 0 || count != s->document.undo_count())
        return kFailed;
    s->document.undo();
    refresh_canvas();
    return 0;
}

int photonote_GetRedoCnt() {
    Session* s = session();
    return s ? s->document.redo_count() : 0;
}

int photonote_Redo(int count) {
    Session* s = session();
    // The same guard as in photonote_Undo, against the redo count.
    if (!s || count <= 0 || count != s->document.redo_count())
        return kFailed;
    s->document.redo();
    refresh_canvas();
    return 0;
}

int photonote_IsEdit() {
    Session* s = session();
    if (!s)
        return -1;
    return s->document.changed() ? 1 : 0;
}

// Answers 1 for no session or path, 2 for an extension that is no picture format, 3 when encoding
// fails and 4 when writing fails. The format is settled first, so a wrong extension costs no
// encoding.
int photonote_Save(const WCHAR* path) {
    Session* s = session();
    if (!s || !path)
        return 1;
    const std::u16string target(path);
    const PictureFormat format = format_of(target);
    if (format == PictureFormat::none)
        return 2;
    // The whole file is built in memory before the disk is touched, so an encoder failure cannot
    // harm an existing file.
    auto bytes = encode_picture(s->document.committed(), format);
    if (!bytes)
        return 3;
    // Whole or not at all: a failed write leaves the old file as it was.
    if (!olza::write_device_file_atomically(target, *bytes))
        return 4;
    // Reached after a successful write alone; after a failed save photonote_IsEdit still answers 1
    // for unsaved memos.
    s->document.mark_saved();
    return 0;
}

int photonote_SetColor(int index) {
    // The settings are not part of the session, so this setter and its like work before
    // photonote_Stt and their values outlast photonote_End.
    return set_in_range(settings().colour, index, 0, kColourCount - 1);
}

int photonote_GetColor() {
    return settings().colour;
}

int photonote_GetRGB(int index) {
    // An index outside the table gives CLR_INVALID, whose bits are all set, so the caller sees -1.
    return static_cast<int>(palette_colour(index));
}

int photonote_DspColorWnd(int columns, int x, int y, int size) {
    // The kind alone tells the five chooser exports apart; the other arguments and the answer pass
    // through unaltered.
    return choose(ChooserKind::colour, columns, x, y, size);
}

int photonote_SetWidth(int width) {
    return set_in_range(settings().width, width, kMinWidth, kMaxWidth);
}

int photonote_GetWidth() {
    return settings().width;
}

int photonote_DspWidthWnd(int columns, int x, int y, int size) {
    return choose(ChooserKind::width, columns, x, y, size);
}

int photonote_SetStamp(int stamp) {
    return set_in_range(settings().stamp, stamp, 0, kStampCount - 1);
}

int photonote_GetStamp() {
    return settings().stamp;
}

int photonote_DspStampWnd(int columns, int x, int y, int size) {
    return choose(ChooserKind::stamp, columns, x, y, size);
}

int photonote_SetStampSize(int size) {
    return set_in_range(settings().stamp_size, size, 0, kStampSizeCount - 1);
}

int photonote_GetStampSize() {
    return settings().stamp_size;
}

int photonote_DspStampSizeWnd(int columns, int x, int y, int size) {
    return choose(ChooserKind::stamp_size, columns, x, y, size);
}

int photonote_DrawStamp(HDC dc, const RECT* rect, int stamp, int colour, int line_width) {
    if (!dc || !rect || stamp < 0 || stamp >= kStampCount)
        return kFailed;
    // Needs no session: a negative colour stands for the colour now set, while 8 or more finds no
    // palette entry and is refused below.
    const COLORREF rgb = palette_colour(colour < 0 ? settings().colour : colour);
    if (rgb == CLR_INVALID)
        return kFailed;
    // The date is made for every stamp, though stamp 0 alone writes it.
    draw_mark(dc, *rect, stamp, rgb, line_width, date_text());
    return 0;
}

int photonote_SetEraseSize(int size) {
    return set_in_range(settings().erase_size, size, kMinEraseSize, kMaxEraseSize);
}

int photonote_GetEraseSize() {
    return settings().erase_size;
}

int photonote_DspEraseSizeWnd(int columns, int x, int y, int size) {
    return choose(ChooserKind::erase_size, columns, x, y, size);
}

int photonote_SetCommand(int tool) {
    Session* s = session();
    // The tool belongs to the session, unlike colour and width, so it cannot be set before one is
    // open. The range test relies on the Tool values running without gaps from kPencil to
    // kClosedCurve.
    if (!s || tool < kPencil || tool > kClosedCurve)
        return kFailed;
    s->tool = tool;
    return 0;
}

int photonote_GetCommand() {
    Session* s = session();
    return s ? s->tool : -1;
}
