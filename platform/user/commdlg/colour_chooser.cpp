// The colour chooser's behaviour: choosing by swatch or by value, the full form, the custom
// colours, and what OK and Cancel leave to the caller.

#include "platform/user/commdlg/colour_chooser_internal.h"

#include "platform/core/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/dialog/message_box.h"
#include "platform/user/user.h"

#include <algorithm>
#include <array>

namespace olza::colour_chooser {
namespace {

// Runs the modal colour dialog on a Chooser that lives on ChooseColorW's stack and is reached
// through the window's DWL_USER slot. Commands change the state first and then invalidate the
// swatches and the sample, which are drawn from that state when WM_DRAWITEM comes. Swatch taps
// write the value fields and typed values move the swatch selection, so a flag keeps the first
// from setting off the second. The caller's structure is written in finish alone, after the values
// have passed their check.
constexpr int kValueIds[] = {kRed, kGreen, kBlue};

// The dialog's working copy. Custom colours are edited here, so Cancel has nothing to undo in the
// caller's array.
struct Chooser {
    CHOOSECOLORW* request = nullptr;
    COLORREF colour = 0;
    std::array<COLORREF, kCustomCount> custom{};
    int selected = 0; // the id of the selected swatch, 0 for none
    int next_custom = 0;
    bool filling = false; // the values are being written by the dialog itself
};

Chooser& state_of(HWND box) {
    return *reinterpret_cast<Chooser*>(GetWindowLong(box, DWL_USER));
}

bool is_basic(int id) {
    return id >= kBasicFirst && id < kBasicFirst + kBasicCount;
}
bool is_custom(int id) {
    return id >= kCustomFirst && id < kCustomFirst + kCustomCount;
}

COLORREF swatch_colour(const Chooser& s, int id) {
    return is_basic(id) ? basic_colour(id - kBasicFirst) : s.custom[static_cast<size_t>(id - kCustomFirst)];
}

// Id 0 stands for "no swatch selected", so there is nothing to invalidate.
void repaint(HWND box, int id) {
    if (id != 0)
        InvalidateRect(GetDlgItem(box, id), nullptr, FALSE);
}

// Both the old and the new swatch are invalidated, since one loses its ring and the other gains
// it. Selecting the same id again still repaints it, which add_custom needs when it has just
// changed that swatch's colour.
void select(HWND box, Chooser& s, int id) {
    repaint(box, s.selected);
    s.selected = id;
    repaint(box, id);
}

// The first swatch that shows the colour, 0 when none does.
int swatch_of(const Chooser& s, COLORREF colour) {
    for (int id = kBasicFirst; id < kBasicFirst + kBasicCount; ++id)
        if (swatch_colour(s, id) == colour)
            return id;
    for (int id = kCustomFirst; id < kCustomFirst + kCustomCount; ++id)
        if (swatch_colour(s, id) == colour)
            return id;
    return 0;
}

// The fields report EN_CHANGE for these writes as well. Without the flag, going from (255, 0, 0)
// to (0, 0, 255) would call values_changed after red is written; it would read 0, 0, 0, store
// black in s.colour, and blue would then be written as 0.
void show_values(HWND box, Chooser& s) {
    s.filling = true;
    SetDlgItemInt(box, kRed, GetRValue(s.colour), FALSE);
    SetDlgItemInt(box, kGreen, GetGValue(s.colour), FALSE);
    SetDlgItemInt(box, kBlue, GetBValue(s.colour), FALSE);
    s.filling = false;
    repaint(box, kSample);
}

// Leaves value untouched on failure. An empty field fails through ok, and three digits such as 300
// fail the range test.
bool read_value(HWND box, int id, int& value) {
    BOOL ok = FALSE;
    const UINT v = GetDlgItemInt(box, id, &ok, FALSE);
    if (!ok || v > 255)
        return false;
    value = static_cast<int>(v);
    return true;
}

// The typed colour, or false after telling the user which value is wrong.
bool checked_values(HWND box, COLORREF& colour) {
    int rgb[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (!read_value(box, kValueIds[i], rgb[i])) {
            MessageBox(box, u"0 から 255 までの整数を入力してください。", u"色の設定",
                       MB_OK | MB_ICONEXCLAMATION);
            // With TRUE as the last argument, WM_NEXTDLGCTL takes a control's handle and moves the
            // focus the dialog's own way.
            SendMessage(box, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(box, kValueIds[i])), TRUE);
            return false;
        }
    }
    colour = RGB(rgb[0], rgb[1], rgb[2]);
    return true;
}

// Sets the width of the client area and centres the dialog across the work area again.
void set_width(HWND box, int dialog_units) {
    RECT want{0, 0, dialog_units, 0}, client{}, window{}, work{};
    MapDialogRect(box, &want);
    GetClientRect(box, &client);
    GetWindowRect(box, &window);
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // The frame's share is window width minus client width. With a window of 406, a client area of
    // 400 and 700 wanted, the new width is 406 + 700 - 400 = 706.
    const int width = window.right - window.left + want.right - client.right;
    // A dialog wider than the work area starts at its left edge instead of running off it.
    const int left = std::max<int>(work.left, work.left + (work.right - work.left - width) / 2);
    SetWindowPos(box, nullptr, left, window.top, width, window.bottom - window.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The controls of the full form: right of the short form's edge.
template <typename Fn>
void for_full_form(HWND box, Fn fn) {
    RECT edge{0, 0, kShortWidth, 0};
    MapDialogRect(box, &edge);
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(c, &r);
        POINT at{r.left, r.top};
        ScreenToClient(box, &at);
        if (at.x >= edge.right)
            fn(c);
    }
}

void open_full(HWND box) {
    for_full_form(box, [](HWND c) { ShowWindow(c, SW_SHOWNA); });
    set_width(box, kFullWidth);
    EnableWindow(GetDlgItem(box, kDefine), FALSE);
    // The focus leaves the button that has just been disabled, since a disabled window takes no
    // keys.
    SendMessage(box, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(box, kRed)), TRUE);
}

void init(HWND box, Chooser& s) {
    const DWORD flags = s.request->Flags;
    if (!(flags & CC_FULLOPEN)) {
        for_full_form(box, [](HWND c) { ShowWindow(c, SW_HIDE); });
        set_width(box, kShortWidth);
    }
    EnableWindow(GetDlgItem(box, kDefine), !(flags & (CC_FULLOPEN | CC_PREVENTFULLOPEN)));
    // Three characters still allow 256 to 999, so read_value has to check the range.
    for (int id : kValueIds)
        SendDlgItemMessage(box, id, EM_LIMITTEXT, 3, 0);
    s.selected = swatch_of(s, s.colour);
    show_values(box, s);
}

// Typed values take effect once all three are in range; until then the colour stays. A selected
// custom swatch stays selected: it is the one "色の追加" will fill.
void values_changed(HWND box, Chooser& s) {
    int rgb[3] = {};
    for (int i = 0; i < 3; ++i)
        if (!read_value(box, kValueIds[i], rgb[i]))
            return;
    s.colour = RGB(rgb[0], rgb[1], rgb[2]);
    // A basic selection follows the typed colour and drops to none when no swatch matches.
    if (!is_custom(s.selected))
        select(box, s, swatch_of(s, s.colour));
    repaint(box, kSample);
}

void add_custom(HWND box, Chooser& s) {
    COLORREF colour = 0;
    // The fields are read afresh because s.colour may be older than what they show: it keeps the
    // last valid colour while a field is wrong.
    if (!checked_values(box, colour))
        return;
    s.colour = colour;
    const int slot = is_custom(s.selected) ? s.selected - kCustomFirst : s.next_custom;
    s.custom[static_cast<size_t>(slot)] = colour;
    // The turn goes on from the slot just filled, also when the user picked it: filling 5 makes 6
    // next, and after 15 comes 0.
    s.next_custom = (slot + 1) % kCustomCount;
    select(box, s, kCustomFirst + slot);
}

void finish(HWND box, Chooser& s) {
    COLORREF colour = 0;
    // This works in the short form too, because the hidden value fields exist and show_values
    // keeps them filled.
    if (!checked_values(box, colour))
        return;
    s.request->rgbResult = colour;
    if (s.request->lpCustColors)
        std::copy(s.custom.begin(), s.custom.end(), s.request->lpCustColors);
    EndDialog(box, IDOK);
}

// A swatch: the colour inside a grey line, with a black ring round it when it is selected and a
// focus frame in the ring's place when it has the focus.
void draw_swatch(const Chooser& s, const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    // The face colour goes on first to wipe a ring or focus frame left from the last drawing.
    FillRect(dc, &r, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // The ring takes the outer two pixels and the grey line the third, so the colour itself begins
    // three pixels in, selected or not.
    if (static_cast<int>(item.CtlID) == s.selected) {
        GdiObject<HBRUSH> black(CreateSolidBrush(RGB(0, 0, 0)));
        FrameRect(dc, &r, black);
        RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        FrameRect(dc, &in, black);
    } else if (item.itemState & ODS_FOCUS) {
        DrawFocusRect(dc, &r);
    }
    RECT line{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    FrameRect(dc, &line, reinterpret_cast<HBRUSH>(COLOR_BTNSHADOW + 1));
    RECT inside{line.left + 1, line.top + 1, line.right - 1, line.bottom - 1};
    GdiObject<HBRUSH> fill(CreateSolidBrush(swatch_colour(s, static_cast<int>(item.CtlID))));
    FillRect(dc, &inside, fill);
}

void draw_sample(const Chooser& s, const DRAWITEMSTRUCT& item) {
    RECT r = item.rcItem;
    GdiObject<HBRUSH> black(CreateSolidBrush(RGB(0, 0, 0)));
    FrameRect(item.hDC, &r, black);
    RECT inside{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    GdiObject<HBRUSH> fill(CreateSolidBrush(s.colour));
    FillRect(item.hDC, &inside, fill);
}

bool command(HWND box, Chooser& s, int id, int code) {
    if ((is_basic(id) || is_custom(id)) && code == BN_CLICKED) {
        s.colour = swatch_colour(s, id);
        select(box, s, id);
        show_values(box, s);
    } else if ((id == kRed || id == kGreen || id == kBlue) && code == EN_CHANGE) {
        // Changes made by show_values are ignored here; it repaints the sample itself.
        if (!s.filling)
            values_changed(box, s);
    } else if (id == kDefine && code == BN_CLICKED) {
        open_full(box);
    } else if (id == kAdd && code == BN_CLICKED) {
        add_custom(box, s);
    } else if (id == IDOK) {
        finish(box, s);
    } else if (id == IDCANCEL) {
        EndDialog(box, IDCANCEL);
    } else {
        return false;
    }
    return true;
}

INT_PTR CALLBACK chooser_proc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG:
        // The pointer must be stored before init, whose writes to the fields send WM_COMMAND back
        // here and so need state_of.
        SetWindowLong(box, DWL_USER, lparam);
        init(box, state_of(box));
        return TRUE;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        if (item.CtlID == static_cast<UINT>(kSample))
            draw_sample(state_of(box), item);
        else
            draw_swatch(state_of(box), item);
        return TRUE;
    }
    case WM_COMMAND:
        return command(box, state_of(box), LOWORD(wparam), HIWORD(wparam));
    default:
        return FALSE;
    }
}

} // namespace
} // namespace olza::colour_chooser

using namespace olza::colour_chooser;

BOOL ChooseColorW(LPCHOOSECOLORW choose) {
    if (!choose || choose->lStructSize != sizeof(CHOOSECOLORW))
        return FALSE;
    Chooser s;
    s.request = choose;
    // The mask clears the top byte, which the basic colours never have set; otherwise swatch_of
    // could miss a match.
    s.colour = (choose->Flags & CC_RGBINIT) ? (choose->rgbResult & 0x00FFFFFFu) : RGB(0, 0, 0);
    if (choose->lpCustColors)
        std::copy(choose->lpCustColors, choose->lpCustColors + kCustomCount, s.custom.begin());
    else
        s.custom.fill(RGB(255, 255, 255));
    // The call returns only when the dialog has closed, so the pointer to the local s stays valid
    // as long as the window uses it.
    const INT_PTR result = DialogBoxIndirectParam(nullptr, &chooser_template(), choose->hwndOwner,
                                                  chooser_proc, reinterpret_cast<LPARAM>(&s));
    // A dialog that could not be made does not give IDOK either, so failure and Cancel both come
    // out as FALSE.
    return result == IDOK ? TRUE : FALSE;
}
