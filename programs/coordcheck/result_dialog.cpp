/*
 * Shows the check-point results and writes them out as CSV. Opening the dialog has ResultList set
 * up the rows without their texts; the list control then asks for cell texts through
 * LVN_GETDISPINFO, and OnCellText passes each request to the same ResultList.
 */
#include "programs/coordcheck/result_dialog.h"

#include "programs/coordcheck/check_texts.h"
#include "programs/coordcheck/check_work.h"
#include "programs/coordcheck/coordcheck_resource.h"

#include "libs/filepick/filepick.h"
#include "libs/formkit/list_handlers.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/data_exchange.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::coordcheck {

BEGIN_MESSAGE_MAP(ResultDialog, CheckScreen)
ON_NOTIFY(LVN_GETDISPINFO, IDC_CHECK_RESULT_LIST, OnCellText)
ON_BN_CLICKED(IDC_CHECK_CSV, OnCsv)
END_MESSAGE_MAP()

ResultDialog::ResultDialog(CWnd* parent) : CheckScreen(IDD_CHECK_RESULT, parent) {}

void ResultDialog::DoDataExchange(CDataExchange* dx) {
    CheckScreen::DoDataExchange(dx);
    DDX_Control(dx, IDC_CHECK_RESULT_LIST, m_list);
}

BOOL ResultDialog::OnInitDialog() {
    CheckScreen::OnInitDialog();
    {
        formkit::ReportsHeld held;
        m_rows.Fill(m_list);
        const CheckWork& w = CheckWork::Get();
        int measured = 0;
        for (int i = 0; i < w.count(); ++i)
            measured += w.point(i).state == records::kCheckMeasured ? 1 : 0;
        // Both counts are padded to three places, so 3 measured points of 5 read "  3/  5点".
        SetText(IDC_CHECK_DONE, format(u"%3d/%3d点", measured, w.count()));
    }
    ShowWindow(SW_SHOWMAXIMIZED);
    return TRUE;
}

void ResultDialog::OnCsv() {
    WCHAR name[260] = u"*.csv", folder[260] = {};
    // Any result but 0 ends the output here, before the question and without a box.
    if (JFileListSave(1, name, folder, u"CSVﾌｧｲﾙ(*.csv)|ﾃｷｽﾄﾌｧｲﾙ(*.txt)|すべてのﾌｧｲﾙ(*.*)") != 0)
        return;
    if (Box(u"出力を開始します。\nよろしいですか？", u"出力開始", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    const std::u16string path = std::u16string(folder) + u"\\" + name;
    // views() first builds the rows the list has not asked for yet, so the file gets every check
    // point and not just those scrolled into view.
    if (WriteCheckCsv(path, m_rows.views()) != 0)
        Box(u"ファイルを作成できませんでした\nメモリ領域の残容量などを確認してください", u"エラー", MB_ICONHAND);
    else
        Box(u"CSV出力を終了しました。", u"確認", MB_ICONINFORMATION);
}

void ResultDialog::OnCellText(NMHDR* notify, LRESULT* result) {
    *result = 0;
    m_rows.DispInfo(reinterpret_cast<NMLVDISPINFO*>(notify));
}

} // namespace olza::coordcheck
