#pragma once
// The computing-station selection (8014 in 350, 8017 in 351 and 352), from the menu's "野帳計算":
// every stored station with a check box (ticked when marked for calculation), "すべて" ticking or
// unticking them all, and "計算開始", which marks the ticked stations, runs the field-book
// calculation and lists its result per sighted point in place of the stations.

#include "programs/setobs-common/field_book.h"

#include "libs/formkit/tdialog.h"
#include "platform/mfc/image_list.h"

namespace olza::setobs {

class CalcStationScreen : public TDialog {
public:
    explicit CalcStationScreen(FieldBookStore store = SurveyFieldBook());
    BOOL OnInitDialog() override;
    // One result row of the calculation.
    void AddResult(const FieldBookRow& row, const char16_t* text);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    int Id(int ctrl, int spur) const;
    HWND Stations() const;
    HWND Results() const;
    void TickAll();
    void Start();

    FieldBookStore m_store;
    CImageList m_states;
    unsigned m_sortMask = 0;
    int m_resultRows = 0;
};

} // namespace olza::setobs
