#pragma once
// What the settings screens' tests share: running a screen with what happens inside it, typing
// into a field and moving on, choosing a list item as the user does, answering the suite's
// message box.

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"

#include "platform/core/constants.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/mfc/dialog.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/focus.h"
#include "platform/user/user.h"

#include <functional>
#include <string>

namespace screen_kit {

// A row of an entry table: what is typed into a field and what the field shows once left.
struct Entry {
    int id;
    const char16_t* typed;
    const char16_t* shown;
};

// Runs a screen with script inside it; the screen's result.
inline INT_PTR run(CDialog& screen, const std::function<void(HWND)>& script) {
    olza::testkit::on_next_modal(script);
    return screen.DoModal();
}

// Types text into a field and moves the focus to `next`, which takes the value.
inline void enter(HWND dialog, int id, const char16_t* text, int next) {
    SetFocus(GetDlgItem(dialog, id));
    SetDlgItemText(dialog, id, text);
    SetFocus(GetDlgItem(dialog, next));
    olza::testkit::pump();
}

// Chooses item i of a drop-down list, with the notice the list sends.
inline void choose(HWND dialog, int id, int i) {
    SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    olza::testkit::pump();
}

inline std::u16string item_text(HWND dialog, int id, int i) {
    WCHAR text[128] = {};
    SendDlgItemMessage(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    return text;
}

inline int items(HWND dialog, int id) {
    return static_cast<int>(SendDlgItemMessage(dialog, id, CB_GETCOUNT, 0, 0));
}

inline std::u16string text(HWND dialog, int id) {
    return olza::testkit::text_of(GetDlgItem(dialog, id));
}

// How far right and down a control reaches, as shares of the screen's size.
inline double right_share(HWND dialog, int id) {
    return olza::formkit::screen_test::screen_share(GetDlgItem(dialog, id)).right;
}
inline double bottom_share(HWND dialog, int id) {
    return olza::formkit::screen_test::screen_share(GetDlgItem(dialog, id)).bottom;
}

// A box's text without line feeds: the box breaks long lines where it needs to.
inline std::u16string flat(std::u16string text) {
    std::erase(text, u'\n');
    return text;
}

// The next box of the suite's own (TMessageBox) is answered with the button; its text is kept.
inline void answer_box(int button, std::u16string* seen = nullptr) {
    olza::testkit::on_next_modal([button, seen](HWND box) {
        if (seen)
            *seen = flat(olza::testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT)));
        olza::testkit::tap(GetDlgItem(box, button));
    });
}

// A file's bytes, "<none>" when it cannot be opened.
inline std::string read_file(const std::u16string& path) {
    HANDLE f = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return "<none>";
    std::string out;
    char buffer[1024];
    DWORD n = 0;
    while (ReadFile(f, buffer, sizeof buffer, &n, nullptr) && n > 0)
        out.append(buffer, n);
    CloseHandle(f);
    return out;
}

} // namespace screen_kit
