#pragma once
// 351: the entries a face-right reading may belong to, when the discrimination found more than
// one; the surveyor picks the point. The instrument's face-2 line says so while it is open.

#include "libs/formkit/tdialog.h"

#include <vector>

namespace olza::setobs {

class SamePointsScreen : public TDialog {
public:
    // matches: table indexes; chosen: the picked row's table index on OK.
    SamePointsScreen(std::vector<int> matches, int initialRow, int* chosen);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    std::vector<int> m_matches;
    int m_initialRow;
    int* m_chosen;
};

} // namespace olza::setobs
