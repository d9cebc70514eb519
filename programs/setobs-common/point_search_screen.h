#pragma once
// The observation-point search of the projection-point observation screen (8012): the station's
// readings on one tab per face ("1r"; 351 also "1L"); OK (or a double tap) goes to the chosen
// entry, "新規観測点へ" to a new entry after the last. Column heads sort in point-number order.

#include "libs/formkit/bg_tab_ctrl.h"
#include "libs/formkit/tdialog.h"

namespace olza::setobs {

class PointSearchScreen : public TDialog {
public:
    // index: the current table index on entry; the chosen one (the entry count for a new entry)
    // after IDOK.
    explicit PointSearchScreen(int* index);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    HWND List(int face) const;
    void ShowFace(int face);
    void New();

    int* m_index;
    int m_face = 0;
    unsigned m_sortMask = 0;
    formkit::BgTabCtrl m_tabs;
};

} // namespace olza::setobs
