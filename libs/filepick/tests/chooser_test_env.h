#pragma once
// Headless tests of the choosers: a fresh device and screen with the settings store initialised.
// A chooser is driven from inside its modal loop (on_next_modal), and so are the message boxes
// it opens.

#include "libs/filepick/filepick.h"
#include "libs/filepick/filepick_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/prefstore/prefstore.h"

#include "platform/core/utf.h"
#include "platform/files/device_root.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/edit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace olza::filepick::test {

namespace fs = std::filesystem;

using testkit::advance;
using testkit::on_next_modal;
using testkit::press;
using testkit::pump;
using testkit::tap;
using testkit::tap_at;
using testkit::text_of;
using testkit::type;

// The screen-driving helpers shared with the other screen tests.
using namespace formkit::screen_test;

// Whether the screen's modal run goes on (a screen that has ended stays visible until its loop
// returns).
inline bool still_open(HWND window) {
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(window));
    return dialog != nullptr && IsWindow(window) && dialog->ContinueModal();
}

inline HWND list_of(HWND dialog) {
    return GetDlgItem(dialog, IDC_ENTRY_LIST);
}

// The entries as the list shows them, a folder with a "\" after its name.
inline std::vector<std::u16string> rows(HWND list) {
    std::vector<std::u16string> out;
    for (int row = 0; row < row_count(list); ++row) {
        const auto state = static_cast<UINT>(
            SendMessage(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK));
        out.push_back(cell(list, row, 0) + ((state >> 12) == 1 ? u"\\" : u""));
    }
    return out;
}

inline int row_named(HWND list, std::u16string_view name) {
    for (int row = 0; row < row_count(list); ++row)
        if (cell(list, row, 0) == name)
            return row;
    ADD_FAILURE() << "no row " << to_utf8(name);
    return -1;
}

// A double tap on the row's name is two taps without time between them.
inline void double_tap_row(HWND list, int row) {
    const POINT p = label_point(list, row);
    tap_client(list, p);
    tap_client(list, p);
}

// Selects the row, then taps its name again after the double-tap time: the name opens for
// editing.
inline HWND start_rename(HWND list, int row) {
    tap_row(list, row);
    advance(1000);
    tap_row(list, row);
    advance(1000);
    return reinterpret_cast<HWND>(SendMessage(list, LVM_GETEDITCONTROL, 0, 0));
}

// Types the new name into the open label editor and ends it with Enter.
inline void type_label(HWND list, std::u16string_view text) {
    HWND edit = reinterpret_cast<HWND>(SendMessage(list, LVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(edit, nullptr) << "no label is being edited";
    SendMessage(edit, EM_SETSEL, 0, -1);
    type(text);
    press(VK_RETURN);
}

// Replaces the file name field's text as the user does.
inline void enter_name(HWND dialog, std::u16string_view text) {
    HWND field = item(dialog, IDC_FILE_NAME);
    SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
    pump();
    SendMessage(field, EM_SETSEL, 0, -1);
    press(VK_BACK);
    type(text);
}

inline bool pushed(HWND dialog, int id) {
    return (SendMessage(item(dialog, id), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

inline DWORD list_type(HWND dialog) {
    return static_cast<DWORD>(GetWindowLong(list_of(dialog), GWL_STYLE)) & LVS_TYPEMASK;
}

// Every file and folder under a host folder, relative to it.
inline std::set<std::string> tree_of(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        out.insert(fs::relative(entry.path(), folder).string() + (entry.is_directory() ? "/" : ""));
    return out;
}

// The names in a host folder exactly as stored.
inline std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder))
        out.insert(entry.path().filename().string());
    return out;
}

inline std::string host(std::u16string_view text) {
    return to_utf8(text);
}

// A caller's buffers of MAX_PATH characters.
struct Buffers {
    WCHAR name[MAX_PATH] = {};
    WCHAR folder[MAX_PATH] = {};
    Buffers(std::u16string_view n, std::u16string_view f) {
        std::copy(n.begin(), n.end(), name);
        std::copy(f.begin(), f.end(), folder);
    }
};

class ChooserTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        fs::create_directories(root() / "Disk" / "olzadata");
        fs::create_directories(root() / "My Documents");
    }

    // The chooser's shared setting, or "" when there is none.
    static std::u16string setting(const WCHAR* name) {
        WCHAR text[260] = {};
        return GetAppJkn(99999, name, text) == 0 ? std::u16string(text) : std::u16string(u"<none>");
    }

    void file(const fs::path& relative, std::string_view content = "x") {
        write_host(root() / relative, content);
    }
    void folder(const fs::path& relative) { fs::create_directories(root() / relative); }
};

} // namespace olza::filepick::test
