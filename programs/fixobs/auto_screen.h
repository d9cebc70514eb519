#pragma once
// The automatic observation run over the stored check points (140): each point turned to by its
// reference coordinates, locked or sighted, measured and compared, through `FixSightChain`.

#include "programs/fixobs/sight_chain.h"

#include "libs/formkit/tdialog.h"
#include "platform/mfc/image_list.h"
#include "platform/mfc/list_ctrl.h"

namespace olza::fixobs {

class AutoScreen : public TDialog, private FixChainView {
public:
    AutoScreen();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM);
    LRESULT OnStep(WPARAM step, LPARAM);
    void OnQuit();
    void OnReset();
    void OnDelete();
    void OnTurn();
    void OnBack();
    void OnGo();
    void OnListClick(NMHDR* notify, LRESULT* result);
    void OnListDoubleClick(NMHDR* notify, LRESULT* result);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void PostStep(int step) override;
    void RowChanged(int entry) override;
    void ProgressChanged() override;
    void Handling(int entry, const char16_t* label) override;
    void Finished() override;
    void SetMode(int mode);
    void FillRow(int row);
    void ShowMethod(int row);
    void ToggleMethod(int row);
    // false when the store refused the write (after its box): the row shows what is stored.
    bool Clear(int row);
    int Selected() const;

    int m_mode = 0; // 0 ready, 1 running, 2 paused
    FixSightChain m_chain{*this};
    CListCtrl m_list;
    CImageList m_states;
};

} // namespace olza::fixobs
