#pragma once
// The differences screen (144): a new observation against the earlier observations of the same
// point under the current base station, one chosen in the combo at a time.

#include "programs/kinobs/differences.h"

#include "libs/formkit/tdialog.h"
#include "platform/mfc/combo_box.h"
#include "platform/mfc/list_ctrl.h"

#include <vector>

namespace olza::kinobs {

// The earlier observations offered: records of that point but the first of an initialisation
// check pair, in list order, at most 50.
inline constexpr size_t kMaxComparisons = 50;

class DifferencesDialog : public TDialog {
public:
    DifferencesDialog(const records::RtkObsRec& examined, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

protected:
    void OnChoice();
    DECLARE_MESSAGE_MAP()

private:
    void Show();

    records::RtkObsRec m_examined;
    std::vector<records::RtkObsRec> m_earlier;
    CListCtrl m_list;
    CComboBox m_with;
};

} // namespace olza::kinobs
