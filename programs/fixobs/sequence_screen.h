#pragma once
// The batch observation screen (146): points sighted once by hand (provisional observation),
// listed, then observed on both faces by the instrument one after the other (main observation)
// through the chain of `FixSightChain`.

#include "programs/fixobs/sight_chain.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tdialog.h"
#include "platform/mfc/image_list.h"
#include "platform/mfc/list_ctrl.h"

namespace olza::fixobs {

class SequenceScreen : public TDialog, private FixChainView {
public:
    SequenceScreen();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM);
    LRESULT OnSighting(WPARAM, LPARAM);
    LRESULT OnStep(WPARAM step, LPARAM);
    void OnBack();
    void OnTurn();
    void OnDelete();
    void OnGo();
    void OnStopDist();
    void OnMainClick(NMHDR* notify, LRESULT* result);
    void OnMainDoubleClick(NMHDR* notify, LRESULT* result);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void PostStep(int step) override;
    void RowChanged(int entry) override;
    void ProgressChanged() override;
    void Handling(int entry, const char16_t* label) override;
    void Finished() override;
    void SetMode(int mode);
    void ShowMethod(int row);
    void ShowCount();
    static void SelectRow(CListCtrl& list, int row);

    int m_mode = 0;
    FixSightChain m_chain{*this};
    TComboDbl m_target;
    TEditPno m_no;
    TEditPnm m_name;
    CListCtrl m_sights, m_main;
    CImageList m_states;
};

} // namespace olza::fixobs
