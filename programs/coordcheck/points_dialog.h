#pragma once
// The check-point registration (131): number ranges, the whole coordinate list, or another work
// record's points, each with a target height; OK stores the list, the close button discards it.

#include "programs/coordcheck/check_work.h"
#include "programs/coordcheck/screen_base.h"

#include "libs/formkit/tedit_number.h"
#include "platform/mfc/list_ctrl.h"

#include <map>

namespace olza::coordcheck {

// The current target height: given to every point added by number, replaced by each height
// confirmed on the target height screen; kept while the library is loaded.
double& CurrentTargetHeight();

class PointsDialog : public CheckScreen {
public:
    explicit PointsDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    CListCtrl& List() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnAdd();
    void OnRemove();
    void OnRemoveAll();
    void OnAddAll();
    void OnImport();
    void OnHeight();
    void OnDoubleTap(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    enum class Added { added, skipped, full };
    // One candidate; full after the box that says so.
    Added AddOne(int number, double targetHeight);
    void Append(const CheckPointRecord& record);
    void SetRowTexts(int row, const CheckPointRecord& record);
    void SelectRow(int row);
    void FitNames();
    void AfterAdding();
    int NumberAt(int row) const;

    CListCtrl m_list;
    TEditInt m_from, m_to;
    std::map<int, CheckPointRecord> m_records;
};

} // namespace olza::coordcheck
