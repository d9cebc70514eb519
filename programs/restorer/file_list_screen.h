#pragma once
// The observation-file list screens: every block of the chosen file one row, filled at the first
// tick of a 60 ms timer; nothing is written and the selection stays. A file that cannot be
// opened ends the screen with 2 after its box.

#include "libs/formkit/tdialog.h"
#include "platform/core/constants.h"
#include "platform/mfc/list_ctrl.h"

#include <string>

namespace olza::restorer {

class FileListScreen : public TDialog {
public:
    FileListScreen(int kind, const std::u16string& path, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override { EndDialog(IDOK); }
    // Reads the whole file into rows: the first tick's work.
    void Fill();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    int m_kind;
    std::u16string m_path;
    CListCtrl m_list;
};

} // namespace olza::restorer
