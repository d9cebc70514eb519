#pragma once
// The second screen: the work records of the chosen kind to tick, sort and (for three kinds)
// refine; "次へ>" confirms and runs the transfer, after which the program ends. Ends with 0
// ("終了" or after a send) or 1 ("<前へ"); Enter and Escape close nothing.

#include "libs/formkit/tdialog.h"
#include "platform/mfc/image_list.h"
#include "platform/mfc/list_ctrl.h"

namespace olza::planesend {

class SendSelectDialog : public TDialog {
public:
    explicit SendSelectDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void OnEnd();
    void OnBack();
    void OnNext();
    void OnDetail();
    void OnAll();
    void OnListTap(NMHDR* notify, LRESULT* result);
    void OnListDoubleTap(NMHDR* notify, LRESULT* result);
    void OnColumnClick(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void fill();
    bool listed(int part) const;

    CListCtrl m_list;
    CImageList m_states;
    int m_inserted = 0;
    int m_running = 0;
    unsigned m_sortMask = 0;
};

} // namespace olza::planesend
