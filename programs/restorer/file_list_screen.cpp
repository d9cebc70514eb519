#include "programs/restorer/file_list_screen.h"

#include "programs/restorer/emer_list_screen.h"
#include "programs/restorer/file_list_rows.h"
#include "programs/restorer/restorer_resource.h"
#include "programs/restorer/std_file_lines.h"

#include "libs/formkit/list_handlers.h"
#include "libs/formkit/message_box.h"
#include "platform/core/constants.h"
#include "platform/mfc/data_exchange.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::restorer {
namespace {

constexpr UINT_PTR kFileFillTimer = 1;
constexpr UINT kFileListFillMs = 60;

UINT template_of(int kind) {
    switch (kind) {
    case 1:
        return IDD_REC_FILE_LIST_BOUND;
    case 4:
        return IDD_REC_FILE_LIST_PROF;
    case 3:
        return IDD_REC_FILE_LIST_XSEC;
    case 5:
    case 6:
        return IDD_REC_FILE_LIST_KIN;
    default:
        return IDD_REC_FILE_LIST_PLANE;
    }
}

} // namespace

BEGIN_MESSAGE_MAP(FileListScreen, TDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

FileListScreen::FileListScreen(int kind, const std::u16string& path, CWnd* parent)
    : TDialog(template_of(kind), parent), m_kind(kind), m_path(path) {}

void FileListScreen::DoDataExchange(CDataExchange* pDX) {
    TDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_REC_LIST, m_list);
}

BOOL FileListScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    if (m_kind == 5 || m_kind == 6)
        SetWindowText(m_kind == 5 ? u"VRS観測データリスト" : u"RTK観測データリスト");
    // Maximised over the work area (down to the instrument's status bar), the list over all of it.
    ShowWindow(SW_MAXIMIZE);
    RECT client{}, at{};
    GetClientRect(&client);
    m_list.GetWindowRect(&at);
    ScreenToClient(&at);
    m_list.MoveWindow(at.left, at.top, client.right - 2 * at.left, client.bottom - at.top - at.left);
    int column = 0;
    for (const ListColumn& c : FileListColumns(m_kind)) {
        formkit::AddListColumn(m_list.GetSafeHwnd(), column, c.align,
                               std::u16string(static_cast<size_t>(c.digits), u'9'), c.head);
        ++column;
    }
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    StdFile file;
    if (!file.Open(m_path)) {
        const std::u16string text = u"ファイルオープンエラーが発生しました。\n File[" + m_path + u"]";
        ::TMessageBox(GetSafeHwnd(), text.c_str(), u"エラー", MB_OK | MB_ICONHAND);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    SetTimer(kFileFillTimer, kFileListFillMs, nullptr);
    return TRUE;
}

void FileListScreen::Fill() {
    formkit::ReportsHeld held; // and the wait cursor
    m_list.SetRedraw(FALSE);
    int next = 0;
    const std::optional<FileList> file = ReadFileListRows(m_kind, m_path);
    if (!file) {
        m_list.SetRedraw(TRUE);
        return;
    }
    if (m_kind == 5 || m_kind == 6) {
        SetDlgItemText(IDC_REC_BASE_TEXT, file->baseText.c_str());
        SetDlgItemText(IDC_REC_DATE_TEXT, file->dateText.c_str());
    }
    for (const ListRow& cells : file->rows) {
        const int row = m_list.InsertItem(next, cells.empty() ? u"" : cells[0].c_str());
        if (row < 0)
            continue;
        ++next;
        for (size_t column = 1; column < cells.size(); ++column)
            m_list.SetItemText(row, static_cast<int>(column), cells[column].c_str());
    }
    m_list.SetRedraw(TRUE);
}

void FileListScreen::OnTimer(UINT_PTR id) {
    if (id != kFileFillTimer)
        return;
    KillTimer(kFileFillTimer);
    Fill();
}

void FileListScreen::OnDestroy() {
    TDialog::OnDestroy();
    KillTimer(kFileFillTimer);
}

} // namespace olza::restorer
