#pragma once
// The result-coordinate list (140): the point lines of a result file, one row each, their texts
// drawn on demand; OK or a double tap takes the selected row.

#include "programs/refstation/result_file.h"

#include "libs/formkit/tdialog.h"
#include "platform/mfc/list_ctrl.h"

#include <string>
#include <vector>

namespace olza::refstation {

// The text of a row's column: Seq, 点No, 点名称, 緯度, 経度, 楕円体高.
std::u16string ResultColumnText(const std::vector<ResultRow>& rows, int row, int column);

class ResultListDialog : public TDialog {
public:
    explicit ResultListDialog(const std::vector<ResultRow>& rows, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The row taken with OK, -1 without one.
    int Chosen() const { return m_chosen; }
    CListCtrl& List() { return m_list; }

protected:
    void OnGetDispInfo(NMHDR* notify, LRESULT* result);
    void OnDoubleTap(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void SizeColumns(int columns);
    const std::vector<ResultRow>& m_rows;
    CListCtrl m_list;
    std::u16string m_text;
    int m_chosen = -1;
    int m_sizingRow = -1; // while the columns are sized: the row the list's one row shows
};

// "成果参照": the user picks a result file, its point lines are listed and one is chosen. 1 with
// that row, 0 when the choice or the list was cancelled or the file could not be read (said).
int ChooseResultRow(HWND owner, ResultRow* out);
// The same from the chosen path on: read, listed, chosen.
int ListResultFile(HWND owner, const std::u16string& path, ResultRow* out);

} // namespace olza::refstation
