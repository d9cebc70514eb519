// The message box: a dialog made in memory, its controls laid out from the text.

#include "platform/user/dialog/message_box.h"

#include "platform/core/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_base.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialog/dialog_internal.h"
#include "platform/user/screen_font.h"
#include "platform/user/user.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace olza {
namespace {

constexpr int kMargin = 10;
constexpr int kGap = 8;
constexpr int kIcon = 32;
// The buttons' least width in dialog units, as the suite's own box has them.
constexpr int kMinButtonUnits = 38;
// The text and icon ids fill the 16 bits of a command id and are kept apart from the button ids,
// so box_proc can refuse to end the box on them.
constexpr WORD kTextId = 0xFFFF;
constexpr WORD kIconId = 0xFFFE;

struct Button {
    int id;
    const char16_t* text;
};

// The order is both the left-to-right order on screen and the index that the MB_DEFMASK bits
// choose from. No set is empty, so init can fall back to the first button.
std::vector<Button> buttons_of(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, u"OK"}, {IDCANCEL, u"キャンセル"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, u"中止"}, {IDRETRY, u"再試行"}, {IDIGNORE, u"無視"}};
    case MB_YESNOCANCEL:
        return {{IDYES, u"はい"}, {IDNO, u"いいえ"}, {IDCANCEL, u"キャンセル"}};
    case MB_YESNO:
        return {{IDYES, u"はい"}, {IDNO, u"いいえ"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, u"再試行"}, {IDCANCEL, u"キャンセル"}};
    default:
        return {{IDOK, u"OK"}};
    }
}

// What Esc and the close button answer; 0 when they do nothing.
int cancel_answer(UINT type) {
    // MB_OKCANCEL gives IDCANCEL, MB_OK gives IDOK and MB_YESNO gives 0. MessageBoxW uses the same
    // answer to decide on the close button, so the button and Esc agree.
    std::vector<Button> set = buttons_of(type);
    for (const Button& b : set)
        if (b.id == IDCANCEL)
            return IDCANCEL;
    return set.size() == 1 ? IDOK : 0;
}

LPCWSTR icon_of(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return IDI_HAND;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
        return IDI_ASTERISK;
    default:
        return nullptr;
    }
}

// Guards g_hook, which may be replaced on one thread while another opens a box.
std::mutex g_hook_lock;
MessageBoxHook g_hook;

// The control is made with no size, and lay_out places it later. It gets the box's own font
// because lay_out measures with that font; another one would not fit the computed rectangles.
HWND make_child(HWND box, const char16_t* cls, const char16_t* text, DWORD style, int id) {
    auto instance = reinterpret_cast<HINSTANCE>(GetWindowLong(box, GWL_HINSTANCE));
    HWND h = CreateWindowEx(WS_EX_NOPARENTNOTIFY, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, box,
                            reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), instance, nullptr);
    SendMessage(h, WM_SETFONT, static_cast<WPARAM>(SendMessage(box, WM_GETFONT, 0, 0)), FALSE);
    return h;
}

// Lays the box out in pixels from its text: the icon on the left, the text beside it wrapped to
// the screen's width, the buttons centred below, the box as wide as its caption's title needs;
// then centres it over its owner.
void lay_out(HWND box, const MessageBoxRequest& r, const std::vector<HWND>& buttons, HWND icon, HWND text) {
    auto font = reinterpret_cast<HFONT>(SendMessage(box, WM_GETFONT, 0, 0));
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    RECT frame{0, 0, 0, 0};
    // Adjusting an empty rectangle leaves just the borders and caption, so its width and height
    // are what the frame adds to the client area.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLong(box, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLong(box, GWL_EXSTYLE)));
    int frame_w = frame.right - frame.left;
    int frame_h = frame.bottom - frame.top;
    int text_left = kMargin + (icon ? kIcon + kGap : 0);
    // With an icon the text starts at 10 + 32 + 8 = 50. On a work area 1920 wide with a frame of
    // 6, that leaves 1920 - 6 - 50 - 10 - 16 = 1838 pixels for a line. The floor of 40 keeps the
    // wrap width positive on a tiny screen.
    int max_text =
        std::max(40, static_cast<int>(work.right - work.left) - frame_w - text_left - kMargin - 2 * kGap);

    UniqueDc dc(CreateCompatibleDC(nullptr));
    DcSelect sel(dc, static_cast<HGDIOBJ>(controls::font_or_system(font)));
    RECT measured{0, 0, max_text, 0};
    DrawText(dc, r.text.c_str(), static_cast<int>(r.text.size()), &measured,
             DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // Measuring can widen the rectangle for a single word longer than the line, so the width is
    // held to the limit again.
    int text_w = std::min<int>(measured.right, max_text);
    int text_h = measured.bottom;
    TEXTMETRICW tm{};
    GetTextMetrics(dc, &tm);
    // At least as large as the screens' buttons at the same font.
    RECT least{0, 0, kMinButtonUnits, kTemplateButtonUnits};
    // Converts through the box's own record, so the least size follows the base units of the box's
    // font.
    MapDialogRect(box, &least);
    int button_h = std::max<int>(tm.tmHeight + 12, least.bottom);
    int button_w = least.right;
    // All buttons share one width, that of the widest label plus 16 pixels, or the least width if
    // that is larger.
    for (HWND b : buttons) {
        std::u16string label = controls::window_text(b);
        SIZE s{};
        GetTextExtentPoint32(dc, label.c_str(), static_cast<int>(label.size()), &s);
        button_w = std::max<int>(button_w, s.cx + 16);
    }
    int n = static_cast<int>(buttons.size());
    int row_w = n * button_w + (n - 1) * kGap;
    int top_h = std::max(icon ? kIcon : 0, text_h);
    // As wide as its caption needs to show the title whole, as far as the screen allows.
    const int caption_w = std::min<int>(caption_width_for(box, r.caption), work.right - work.left) - frame_w;
    // The widest of text, button row and caption decides. Three buttons of 80 make a row of 3 * 80
    // + 2 * 8 = 256, so they need 276 with the margins. The frame was already taken off caption_w,
    // as this is a client width.
    int client_w = std::max({text_left + text_w + kMargin, row_w + 2 * kMargin, caption_w});
    // The two gaps between text and buttons must match the 2 * kGap in y below, or the bottom
    // margin changes.
    int client_h = kMargin + top_h + kGap + kGap + button_h + kMargin;

    if (icon)
        MoveWindow(icon, kMargin, kMargin, kIcon, kIcon, FALSE);
    // Text lower than the icon is centred beside it: 16 pixels of text next to the 32-pixel icon
    // start at 10 + (32 - 16) / 2 = 18. Taller text starts at the margin.
    MoveWindow(text, text_left, kMargin + (top_h - text_h) / 2, text_w + 1, text_h, FALSE);
    int x = (client_w - row_w) / 2;
    int y = kMargin + top_h + 2 * kGap;
    for (HWND b : buttons) {
        MoveWindow(b, x, y, button_w, button_h, FALSE);
        x += button_w + kGap;
    }

    int w = client_w + frame_w;
    int h = client_h + frame_h;
    // Without a visible owner the box is centred on the work area.
    RECT over = work;
    if (r.owner && IsWindowVisible(r.owner))
        GetWindowRect(r.owner, &over);
    // Centred, then pushed back inside the work area. The max keeps the upper bound from falling
    // below the lower one, which std::clamp requires; a box wider than the work area is therefore
    // pinned to its left edge.
    int left = std::clamp<int>(over.left + (over.right - over.left - w) / 2, work.left,
                               std::max<int>(work.left, work.right - w));
    int top = std::clamp<int>(over.top + (over.bottom - over.top - h) / 2, work.top,
                              std::max<int>(work.top, work.bottom - h));
    SetWindowPos(box, nullptr, left, top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void init(HWND box, const MessageBoxRequest& r) {
    std::vector<Button> set = buttons_of(r.type);
    // The mask bits become an index: MB_DEFBUTTON4 is 0x300, so 3, which is past the end of every
    // set and falls back to 0.
    size_t def = (r.type & MB_DEFMASK) >> 8;
    if (def >= set.size())
        def = 0;
    HWND icon = nullptr;
    if (LPCWSTR name = icon_of(r.type)) {
        icon = make_child(box, WC_STATIC, u"", SS_ICON | SS_REALSIZECONTROL, kIconId);
        SendMessage(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, name)), 0);
    }
    HWND text = make_child(box, WC_STATIC, r.text.c_str(), SS_LEFT | SS_NOPREFIX, kTextId);
    std::vector<HWND> buttons;
    for (size_t i = 0; i < set.size(); ++i) {
        // Only the first button starts a group, so the whole row belongs to it and the arrow keys
        // move between the buttons.
        DWORD style = (i == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (i == 0 ? WS_GROUP : 0);
        buttons.push_back(make_child(box, WC_BUTTON, set[i].text, style, set[i].id));
    }
    // Names the button Enter presses when the focus is not on a push button.
    SendMessage(box, DM_SETDEFID, static_cast<WPARAM>(set[def].id), 0);
    lay_out(box, r, buttons, icon, text);
    // The default button has the focus once the box is shown and active.
    if (auto info = dialog::info_of(box))
        info->saved_focus = buttons[def];
}

INT_PTR box_proc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG:
        // Keeps a pointer to the request, not a copy. The request is a local of MessageBoxW, which
        // stays in its modal call until the box has ended.
        SetWindowLong(box, DWL_USER, lparam);
        init(box, *reinterpret_cast<const MessageBoxRequest*>(lparam));
        // FALSE keeps the dialog manager from choosing the focus itself; init has already recorded
        // the default button for it.
        return FALSE;
    case WM_COMMAND: {
        const auto* r = reinterpret_cast<const MessageBoxRequest*>(GetWindowLong(box, DWL_USER));
        int id = LOWORD(wparam);
        // The id of a real button is the answer as it stands. An IDCANCEL with no such button
        // comes from Esc or the close button and is translated: OK alone ends with IDOK, while
        // Yes/No yields 0 and stays open.
        if (id != kTextId && id != kIconId && GetDlgItem(box, id)) {
            EndDialog(box, id);
        } else if (id == IDCANCEL && r) {
            if (int answer = cancel_answer(r->type))
                EndDialog(box, answer);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace

void message_box_set_hook(MessageBoxHook hook) {
    std::lock_guard lk(g_hook_lock);
    g_hook = std::move(hook);
}

} // namespace olza

using namespace olza;

// The order matters: beep, then the hook, then the dialog. A null text shows as empty.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    MessageBoxRequest request;
    request.owner = owner;
    request.text = text ? text : u"";
    request.caption = caption ? caption : u"エラー";
    request.type = type;
    UINT icon = type & MB_ICONMASK;
    // Icon bits that icon_of does not know beep as a box without an icon.
    MessageBeep(icon_of(type) ? icon : MB_OK);
    MessageBoxHook hook;
    {
        std::lock_guard lk(g_hook_lock);
        // Copied under the lock and called outside it, so a hook may open another box or replace
        // itself without deadlock.
        hook = g_hook;
    }
    if (hook)
        if (int answer = hook(request))
            return answer;

    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | (cancel_answer(type) ? WS_SYSMENU : 0);
    t.exstyle = (type & MB_TOPMOST) ? WS_EX_TOPMOST : 0;
    // A provisional size; lay_out sets the real one while the box handles WM_INITDIALOG.
    t.cx = 100;
    t.cy = 40;
    t.caption = request.caption;
    t.font_size = kScreenFontPoints;
    t.font_face = kScreenFontFace;
    INT_PTR result = DialogBoxIndirectParam(nullptr, &t, owner, box_proc, reinterpret_cast<LPARAM>(&request));
    // The dialog call reports failure as -1, which becomes the 0 promised to callers; no button
    // has that id.
    return result < 0 ? 0 : static_cast<int>(result);
}
