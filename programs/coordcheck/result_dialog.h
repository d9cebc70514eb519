#pragma once
// The results (134): the result list, the measured count and the CSV output.

#include "programs/coordcheck/result_list.h"
#include "programs/coordcheck/screen_base.h"

namespace olza::coordcheck {

class ResultDialog : public CheckScreen {
public:
    explicit ResultDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    CListCtrl& List() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnCsv();
    void OnCellText(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    CListCtrl m_list;
    ResultList m_rows;
};

} // namespace olza::coordcheck
