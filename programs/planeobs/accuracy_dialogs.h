#pragma once
// The question before the accuracy check (141) and the check's table (142): one list of all
// points and one per point type, the vertical index summary of the shown list, and the moves to
// re-measure a set, change the tolerances or go to a point.

#include "programs/planeobs/accuracy_check.h"
#include "programs/planeobs/conditions_dialog.h"
#include "programs/planeobs/work_record.h"

#include "libs/formkit/bg_tab_ctrl.h"
#include "libs/formkit/tdialog.h"
#include "platform/mfc/list_ctrl.h"

#include <array>

namespace olza::planeobs {

class AccuracyAskDialog : public TDialog {
public:
    AccuracyAskDialog();
    BOOL OnInitDialog() override;
    void OnCancel() override {}

protected:
    void OnDo();
    void OnSkip();
    void OnBack();
    DECLARE_MESSAGE_MAP()
};

// The inputs of the check for the loaded station of the work record.
CheckInput AccuracyInputOf(const WorkRecord& work);

class AccuracyCheckDialog : public TDialog {
public:
    // slot receives the observation-list index chosen with "選択点へ".
    AccuracyCheckDialog(WorkRecord& work, int* slot);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void OnTimer(UINT_PTR id);
    void OnTabChange(NMHDR* header, LRESULT* result);
    void OnRemeasure1();
    void OnRemeasure2();
    void OnRemeasure3();
    void OnChangeLimits();
    void OnToSelected();
    void OnListDoubleTap(UINT id, NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void Compute();
    void AddRow(size_t list, const CheckRow& row);
    void ShowTab(int tab);
    void ShowSummary();
    void Remeasure(int set);

    WorkRecord& m_work;
    int* m_slot;
    formkit::BgTabCtrl m_tab;
    std::array<CListCtrl, 5> m_lists;
    int m_shown = 0;
    CheckInput m_input;
    CheckResult m_result;
};

} // namespace olza::planeobs
