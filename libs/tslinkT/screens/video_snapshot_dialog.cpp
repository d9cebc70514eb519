/*
 * Shows a captured picture, settles its name and folder, and copies it from the temporary file to
 * its final place. OnInitDialog() prepares the folder, the automatic name and the last naming
 * choice; the page, name and folder handlers then only change what save() will use. Both save
 * buttons go through save(), and the dialog closes with IDOK only when the copy succeeded, so
 * m_saved holds the picture's path after such a run.
 */
#include "libs/tslinkT/screens/video_snapshot_dialog.h"

#include "libs/tslinkT/screens/snapshot_files.h"
#include "libs/tslinkT/screens/video_resource.h"

#include "libs/filepick/filepick.h"

#include "platform/core/constants.h"
#include "platform/core/handles.h"
#include "platform/files/file_system.h"
#include "platform/gdi/draw.h"
#include "platform/kernel/module.h"
#include "platform/kernel/process.h"
#include "platform/kernel/time.h"
#include "platform/user/beep.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/edit.h"
#include "platform/user/controls/scrollbar.h"
#include "platform/user/dialog/message_box.h"
#include "platform/user/user.h"

#include <algorithm>

namespace {

// The controls of the file page. show_page() hides and shows exactly these, so a control added to
// that page must be listed here too.
constexpr int k_name_ids[] = {
    IDC_SNAP_NAME_LABEL, IDC_SNAP_AUTO_NAME, IDC_SNAP_USER_NAME, IDC_SNAP_FOLDER_LABEL, IDC_SNAP_FOLDER,
    IDC_SNAP_AUTO,       IDC_SNAP_USER,      IDC_SNAP_PART,      IDC_SNAP_STEP,         IDC_SNAP_RULES};

std::u16string item_text(HWND dialog, int id) {
    WCHAR text[64] = {};
    ::GetDlgItemText(dialog, id, text, 64);
    return text;
}

// Changes only A to Z; other letters, such as Japanese ones in a folder name, stay as they are.
std::u16string lower(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return out;
}

} // namespace

std::u16string MemoToolPath(std::u16string_view main_module) {
    // The file name is replaced whatever it is: a main program under another name than
    // "olza.exe" must not start itself.
    std::u16string path = lower(main_module);
    const size_t slash = path.rfind(u'\\');
    // Keeps the path up to and including the last backslash: "\Hard Disk\Prog\Main.exe" leads to
    // "\hard disk\prog\photonote.exe". A name without a backslash leaves just "photonote.exe".
    path.resize(slash == std::u16string::npos ? 0 : slash + 1);
    return path + u"photonote.exe";
}

void StartMemoTool(const std::u16string& saved) {
    WCHAR module[260] = {};
    GetModuleFileName(nullptr, module, 260);
    const std::u16string tool = MemoToolPath(module);
    // The names come from SafeNamePart and the image folder: neither holds a quote.
    std::u16string line = u"\"" + saved + u"\" \"" + MemoFilePath(saved) + u"\"";
    // CreateProcess may write into its command line, which is why it gets the string's own buffer
    // and not a constant text.
    PROCESS_INFORMATION pi{};
    if (CreateProcess(tool.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                      &pi)) {
        // Closing the handles does not end the tool; it only gives up this program's hold on it.
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
}

std::u16string SaveSnapshotCopy(const std::u16string& temp, const std::u16string& path) {
    const std::u16string target = FreeImagePath(path);
    // TRUE makes the copy fail when the target exists, so a file that appeared after the free name
    // was chosen is not overwritten.
    return CopyFile(temp.c_str(), target.c_str(), TRUE) ? target : std::u16string();
}

SaveDialog::SaveDialog(CWnd* parent) : TsDialog(IDD_SNAP_CONFIRM, parent) {}

BOOL SaveDialog::OnInitDialog() {
    TsDialog::OnInitDialog();
    ::SetDlgItemText(m_hWnd, IDC_SNAP_CONFIRM_NAME, file_name.c_str());
    MessageBeep(MB_ICONEXCLAMATION);
    return TRUE;
}

// The tick counts only together with OK; after a cancel show_again stays 1 and save() leaves the
// switch alone.
void SaveDialog::OnOK() {
    if (::IsDlgButtonChecked(m_hWnd, IDC_SNAP_CONFIRM_HIDE) == BST_CHECKED)
        show_again = 0;
    TsDialog::OnOK();
}

SnapDialog::SnapDialog(CWnd* parent) : TsDialog(IDD_SNAPSHOT, parent) {}

BOOL SnapDialog::OnInitDialog() {
    TsDialog::OnInitDialog();
    m_photo_button.SubclassDlgItem(IDC_SNAP_PHOTO_PAGE, this);
    m_file_button.SubclassDlgItem(IDC_SNAP_FILE_PAGE, this);
    // A dialog object can be run again, so the result and the confirmation of the previous run are
    // reset.
    m_saved.clear();
    m_may_confirm = true;
    if (!m_preview.Load(temp_path.c_str())) {
        ::MessageBox(m_hWnd, u"Read failed on temporary file", u"", MB_OK | MB_ICONHAND);
        // Without a picture there is nothing to save, so the run ends here, before any name or
        // folder is prepared.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    bool failed = false;
    m_folder = ImageFolder(site, &failed);
    // A failed folder is only reported; the run goes on and another folder can still be chosen.
    if (failed)
        ::MessageBox(m_hWnd, u"初期フォルダの作成に失敗しました", u"", MB_OK | MB_ICONHAND);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // The time is taken once, at the start, so the name shown on the file page is the one saved
    // however long the dialog stays open.
    m_auto_name = AutomaticFileName(site, naming, now);
    const SnapshotChoice choice = ReadSnapshotChoice();
    ::CheckDlgButton(m_hWnd, choice.sel == 1 ? IDC_SNAP_USER : IDC_SNAP_AUTO, BST_CHECKED);
    ::SendDlgItemMessage(m_hWnd, IDC_SNAP_PART, EM_LIMITTEXT, 16, 0);
    ::SetDlgItemText(m_hWnd, IDC_SNAP_PART, choice.inp.c_str());
    show_folder();
    show_names();
    // Must follow the setting of the radio buttons, since show_page() reads them to choose between
    // the two name fields.
    show_page(false);
    FinishInit(false); // its own save buttons end it
    return TRUE;
}

void SnapDialog::show_names() {
    ::SetDlgItemText(m_hWnd, IDC_SNAP_AUTO_NAME, m_auto_name.c_str());
    ::SetDlgItemText(m_hWnd, IDC_SNAP_USER_NAME,
                     UserFileName(site, item_text(m_hWnd, IDC_SNAP_PART)).c_str());
}

void SnapDialog::show_folder() {
    WCHAR shown[41] = {};
    GetDispPathName(m_folder.c_str(), shown, 40);
    ::SetDlgItemText(m_hWnd, IDC_SNAP_FOLDER, shown);
}

void SnapDialog::choose_folder() {
    WCHAR folder[MAX_PATH] = {};
    // Copies at most MAX_PATH - 1 characters, which leaves the closing zero of the cleared buffer
    // in place.
    std::copy_n(m_folder.begin(), std::min<size_t>(m_folder.size(), MAX_PATH - 1), folder);
    if (JFolderList(folder) != 0)
        return;
    m_folder = folder[0] ? folder : u"\\"; // the chooser answers the root as the empty text
    show_folder();
    const std::u16string site_folder = u"\\olzadata\\images\\" + SafeNamePart(site);
    // The comparison is exact, including upper and lower case. With the safe site name "A1",
    // "\Hard Disk\olzadata\images\A1" counts as the default and is stored as the empty text.
    const bool site_default = m_folder == u"\\Hard Disk" + site_folder || m_folder == u"\\Disk" + site_folder;
    WriteSnapshotDir(site_default ? std::u16string() : m_folder);
}

// Also called with the page unchanged when the naming choice changes, to swap the automatic name
// for the typed one. The whole window is invalidated with its background, which removes or brings
// back the preview painted in WindowProc().
void SnapDialog::show_page(bool file_page) {
    m_file_page = file_page;
    m_photo_button.SetPageShown(!file_page);
    m_file_button.SetPageShown(file_page);
    if (file_page)
        m_may_confirm = false; // once the name was seen, no confirmation in this run
    const bool user = ::IsDlgButtonChecked(m_hWnd, IDC_SNAP_USER) == BST_CHECKED;
    for (int id : k_name_ids) {
        bool shown = file_page;
        if (id == IDC_SNAP_AUTO_NAME)
            shown = file_page && !user;
        if (id == IDC_SNAP_USER_NAME)
            shown = file_page && user;
        ::ShowWindow(::GetDlgItem(m_hWnd, id), shown ? SW_SHOW : SW_HIDE);
    }
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

bool SnapDialog::save() {
    const bool user = ::IsDlgButtonChecked(m_hWnd, IDC_SNAP_USER) == BST_CHECKED;
    std::u16string name = m_auto_name;
    if (user) {
        const std::u16string part = item_text(m_hWnd, IDC_SNAP_PART);
        name = UserFileName(site, part);
        WriteSnapshotSel(1);
        // Stores the stepped text as the next run's suggestion. It is worked out from the edit,
        // which stays unchanged, so saving again after a cancelled confirmation stores the same
        // text and does not step twice.
        WriteSnapshotInp(StepNameTail(part, 1));
    } else {
        WriteSnapshotSel(0);
    }
    const std::u16string path = ImageFilePath(m_folder, name);
    // Asks only if the file page was not opened in this run, a switch was supplied and that switch
    // is still on.
    if (m_may_confirm && confirm && *confirm) {
        SaveDialog ask(this);
        ask.file_name = name;
        if (ask.DoModal() != IDOK)
            return false;
        // The switch belongs to the caller, so turning it off also holds for later runs that are
        // given the same one.
        if (ask.show_again == 0)
            *confirm = 0;
    }
    // The path used can differ from the confirmed name when that was taken. A failed copy leaves
    // m_saved empty and the dialog open for another try.
    m_saved = SaveSnapshotCopy(temp_path, path);
    return !m_saved.empty();
}

BOOL SnapDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    switch (id) {
    case IDC_SNAP_PHOTO_PAGE:
    case IDC_SNAP_FILE_PAGE:
        show_page(id == IDC_SNAP_FILE_PAGE);
        return TRUE;
    case IDC_SNAP_AUTO:
    case IDC_SNAP_USER:
        show_page(m_file_page);
        return TRUE;
    case IDC_SNAP_FOLDER_LABEL:
        choose_folder();
        return TRUE;
    case IDC_SNAP_PART:
        if (HIWORD(wParam) == EN_CHANGE)
            show_names();
        return TRUE;
    case IDC_SNAP_RULES:
        ::MessageBox(
            m_hWnd,
            u"【自動作成】\n現場名と現在時刻から作成します。\n平面観測および測設中は、\n現場名と観測点"
            u"から作成します。\n【任意作成】\n現場名と入力文字から作成します。",
            u"ファイル名作成ルール", MB_OK | MB_ICONASTERISK);
        return TRUE;
    case IDOK:
        if (save())
            EndDialog(IDOK);
        return TRUE;
    case IDC_SNAP_MEMO:
        if (save()) {
            // Uses m_saved, so it may run only after save() has returned true.
            start_memo();
            EndDialog(IDOK);
        }
        return TRUE;
    default:
        return TsDialog::OnCommand(wParam, lParam);
    }
}

void SnapDialog::start_memo() const {
    StartMemoTool(m_saved);
}

LRESULT SnapDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_VSCROLL && (LOWORD(wParam) == SB_LINEUP || LOWORD(wParam) == SB_LINEDOWN)) {
        const std::u16string part = item_text(m_hWnd, IDC_SNAP_PART);
        // The upper arrow counts up and the lower one down. Writing the result into the edit
        // raises EN_CHANGE, which refreshes both names through show_names().
        const std::u16string stepped = StepNameTail(part, LOWORD(wParam) == SB_LINEUP ? 1 : -1);
        if (stepped != part)
            ::SetDlgItemText(m_hWnd, IDC_SNAP_PART, stepped.c_str());
        return 0;
    }
    // The base class paints first; the preview then goes on top with a device context of its own.
    // In the other order the dialog's painting could cover it.
    const LRESULT result = TsDialog::WindowProc(message, wParam, lParam);
    if (message == WM_PAINT && !m_file_page && m_preview.IsLoaded()) {
        // The preview on the photo page, in its frame left of the page buttons.
        RECT button{};
        ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_SNAP_PHOTO_PAGE), &button);
        POINT corner{button.left, button.top};
        ::ScreenToClient(m_hWnd, &corner);
        HDC dc = ::GetDC(m_hWnd);
        const int left = corner.x - 260, top = corner.y;
        RECT frame{left, top, left + 260, top + 196};
        DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
        // The sunken edge is two pixels wide, so the 260 by 196 frame leaves 256 by 192 for the
        // picture.
        m_preview.Draw(dc, left + 2, top + 2);
        ::ReleaseDC(m_hWnd, dc);
    }
    return result;
}
