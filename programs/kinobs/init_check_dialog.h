#pragma once
// The initialisation check screen (143): after the first of two measurements of a point that
// measurement in full; after the second its differences from the first. OK in the caption keeps
// the measurement, the close box drops it (the observation screen decides).

#include "common/records/rtk_records.h"

#include "libs/formkit/tdialog.h"
#include "platform/mfc/list_ctrl.h"

namespace olza::kinobs {

class InitCheckDialog : public TDialog {
public:
    // second: false after the first measurement (first and current are then the same record).
    InitCheckDialog(bool second, const records::RtkObsRec& first, const records::RtkObsRec& current,
                    CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

private:
    void ShowFirst();
    void ShowDifferences();

    bool m_second;
    records::RtkObsRec m_first, m_current;
    CListCtrl m_list;
};

} // namespace olza::kinobs
