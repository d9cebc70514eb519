#pragma once
// 351/352: the accuracy check of a station's faces (8016): one row per point with its judgement,
// the spread of the index constants, the class limits, and a jump to a point to observe it again.
// Ends with IDOK (the caller ends the station), IDC_SA_GO_TO (the chosen table index is handed
// back) or IDCANCEL.

#include "libs/formkit/tdialog.h"

#include <vector>

namespace olza::setobs {

class SpurAccuracyScreen : public TDialog {
public:
    // index: in the caller's current table index; out the entry chosen by "選択点へ".
    SpurAccuracyScreen(int* index, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Compute();
    void GoToSelected();

    int* m_index;
    int m_verticalZeroMode = 0;
    std::vector<int> m_points; // the point of each row
};

} // namespace olza::setobs
