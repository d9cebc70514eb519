/*
 * Prepares the device through the registry, the panel libraries and the taskbar's own dialog, and
 * asks the user whether to go on when space or the clock looks wrong. The registry writers share
 * open_or_create and report no failure, so a value that cannot be written does not stop the
 * set-up. DeviceSetUp hands back only the ClearType result, on which its caller decides about the
 * soft reset. Both checks go through ask_to_end and invert its answer.
 */
#include "shell/startup.h"

#include "shell/resource.h"

#include "libs/formkit/message_box.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/core/handles.h"
#include "platform/files/disk.h"
#include "platform/files/registry.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/debug.h"
#include "platform/kernel/module.h"
#include "platform/kernel/process.h"
#include "platform/kernel/time.h"
#include "platform/mfc/dialog.h"
#include "platform/user/beep.h"
#include "platform/user/controls/button.h"
#include "platform/user/user.h"

#include <string>

namespace olza::shell {
namespace {

constexpr char16_t kPanelFolder[] = u"\\Disk\\Program Files\\olza\\";
constexpr char16_t kWallpaper[] = u"\\Disk\\Program Files\\olza\\Morvane.bmp";
constexpr ULONGLONG kLeastFreeBytes = 1000000;

// Opens the key, or creates it with full access; null when neither works.
HKEY open_or_create(HKEY root, const char16_t* path) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, path, 0, 0, &key) == ERROR_SUCCESS)
        return key;
    DWORD disposition = 0;
    if (RegCreateKeyEx(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition) ==
        ERROR_SUCCESS)
        return key;
    return nullptr;
}

void write_text(HKEY root, const char16_t* path, const char16_t* name, std::u16string_view text) {
    if (HKEY key = open_or_create(root, path)) {
        // The copy guarantees a closing null, which a string_view need not have.
        std::u16string data(text);
        // The size of REG_SZ data is in bytes and includes the closing null: a three-letter text
        // takes (3 + 1) * 2 = 8 bytes.
        RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                      static_cast<DWORD>((data.size() + 1) * sizeof(char16_t)));
        RegCloseKey(key);
    }
}

void write_dword(HKEY root, const char16_t* path, const char16_t* name, DWORD value) {
    if (HKEY key = open_or_create(root, path)) {
        RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(key);
    }
}

// True only when this call removed the key. The next start finds no key to delete and gets false,
// so the device is not reset again at every start.
bool delete_clear_type() {
    HKEY key = open_or_create(HKEY_LOCAL_MACHINE, u"SYSTEM\\GDI");
    if (key == nullptr)
        return false;
    bool deleted = RegDeleteKey(key, u"ClearType") == ERROR_SUCCESS;
    RegCloseKey(key);
    return deleted;
}

// No is the default button, so a stray Enter keeps the program running; an answer other than Yes
// also counts as going on.
bool ask_to_end(const std::u16string& text) {
    return TMessageBox(nullptr, text.c_str(), u"警告", MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) ==
           IDYES;
}

// The soft-reset notice: no buttons of its own; the caption's OK closes it.
class SoftResetNotice : public CDialog {
public:
    SoftResetNotice() : CDialog(IDD_SOFT_RESET) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        MessageBeep(MB_ICONINFORMATION);
        ModifyStyleEx(0, WS_EX_CAPTIONOKBTN);
        return TRUE;
    }
};

// Searches depth first: a child's own children are looked through before its next sibling. The
// match is exact, so the text must carry the label's ampersand, as in "A&uto hide". Null when
// nothing matches.
HWND find_child_text(HWND parent, std::u16string_view text) {
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR buffer[256] = {};
        GetWindowText(child, buffer, 256);
        if (text == buffer)
            return child;
        if (HWND deeper = find_child_text(child, text))
            return deeper;
    }
    return nullptr;
}

} // namespace

std::vector<std::u16string> default_input_panels() {
    return {std::u16string(kPanelFolder) + u"kanaboard.Dll", std::u16string(kPanelFolder) + u"romanboard.Dll",
            std::u16string(kPanelFolder) + u"numboard.Dll"};
}

void RegisterInputPanel(const std::u16string& path) {
    HMODULE module = LoadLibrary(path.c_str());
    if (module == nullptr)
        return;
    using RegisterFn = HRESULT (*)();
    if (auto reg = reinterpret_cast<RegisterFn>(GetProcAddressA(module, "DllRegisterServer")))
        reg();
    FreeLibrary(module);
}

bool DeviceSetUp(const std::vector<std::u16string>& panels) {
    write_text(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\FontLink\\SystemLink", u"Tahoma",
               u"\\Windows\\msgothic.ttf,MS Gothic");
    write_dword(HKEY_LOCAL_MACHINE, u"SYSTEM\\GDI", u"FontLinkMethods", 1);
    // Kept until the end instead of returned at once, so that the panels and the wallpaper are set
    // before the caller starts a reset.
    bool clear_type_deleted = delete_clear_type();
    for (const std::u16string& panel : panels)
        RegisterInputPanel(panel);
    write_text(HKEY_CURRENT_USER, u"ControlPanel\\Desktop", u"WallPaper", kWallpaper);
    write_dword(HKEY_CURRENT_USER, u"ControlPanel\\Desktop", u"Tile", 0);
    return clear_type_deleted;
}

void ShowSoftResetNoticeAndReset() {
    SoftResetNotice notice;
    // Blocks until the user closes the notice; the reset program starts only after that.
    notice.DoModal();
    // An array, not a literal, because CreateProcess takes the command line as a writable buffer.
    WCHAR command[] = u"-softreset -noprompt";
    CreateProcess(u"\\Windows\\unittool.exe", command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                  nullptr);
}

bool CheckFreeSpace() {
    ULARGE_INTEGER available{};
    // A failed query counts as too little space and asks as well. Exactly 1000000 free bytes pass,
    // 999999 ask.
    bool ok =
        GetDiskFreeSpaceEx(u"\\Disk", &available, nullptr, nullptr) && available.QuadPart >= kLeastFreeBytes;
    if (ok)
        return true;
    // The question is whether to end, so Yes becomes false and No becomes true.
    return !ask_to_end(
        u"データ空き容量が不足しています。\n不要な現場やファイルを削除して\n空き容量を増やしてください。\n"
        u"空き容量が不足するとプログラムが\n起動しないことがあります。\nプログラムを終了しますか？");
}

bool CheckClock() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Only the year is judged: 31 December 2010 asks, 1 January 2011 passes.
    if (now.wYear >= 2011)
        return true;
    return !ask_to_end(format(u"設定されている時計情報が異常です。\n[%d年%02d月%02d日 %02d時%02d分]\n"
                              u"設定を確認してください。\nプログラムを終了しますか？",
                              now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute));
}

void SetUpTaskbar() {
    OSVERSIONINFOW version{};
    // GetVersionEx needs the structure's size filled in beforehand, or it fails.
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionEx(&version);
    HWND taskbar = FindWindow(u"HHTaskBar", nullptr);
    if (taskbar == nullptr)
        return;
    SendMessage(taskbar, WM_COMMAND, 31, 0);
    const char16_t* title =
        version.dwMajorVersion == 3 ? u"Taskbar Properties" : u"Taskbar and Start Menu Properties";
    // The dialog is given 100 ms before each look, at most 30 times.
    HWND dialog = nullptr;
    // Stops at the first look that finds the dialog. After 30 looks, about 3000 ms, the function
    // gives up and leaves both options as they were.
    for (int i = 0; i < 30 && dialog == nullptr; ++i) {
        Sleep(100);
        dialog = FindWindow(u"Dialog", title);
    }
    if (dialog == nullptr)
        return;
    for (const char16_t* text : {u"Always on &top", u"A&uto hide"}) {
        HWND box = find_child_text(dialog, text);
        // A box already ticked is left alone, and one that is not found does not keep the other
        // from being set.
        if (box != nullptr && SendMessage(box, BM_GETCHECK, 0, 0) == 0)
            SendMessage(box, BM_SETCHECK, 1, 0);
    }
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
}

} // namespace olza::shell
