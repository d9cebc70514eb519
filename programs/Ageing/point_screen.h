#pragma once
// The registration screen (130): the test point list, filled by the instrument's record key,
// with delete and delete-all. Entry 0 is the reference point.

#include "programs/Ageing/program.h"

#include "platform/mfc/list_ctrl.h"

namespace olza::ageing {

class PointScreen : public AgeingScreen {
public:
    PointScreen();
    BOOL OnInitDialog() override;

protected:
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM);
    void OnEnd();
    void OnDelete();
    void OnDeleteAll();
    DECLARE_MESSAGE_MAP()

private:
    void Record();
    void AddRow(int i);
    void Number(int row);
    void Select(int row);

    CListCtrl m_list;
};

} // namespace olza::ageing
