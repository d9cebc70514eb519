#pragma once
// The prism constants per point type (154): whether the observation applies a constant of its
// own to the backsight and to each point type, and those five constants in mm, typed or taken
// from the instrument library's prism list.

#include "programs/planeobs/prism_list.h"

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "platform/mfc/combo_box.h"

#include <array>
#include <vector>

namespace olza::planeobs {

class PrismConstDialog : public TDialog {
public:
    PrismConstDialog();
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnPerType();
    void OnDrop(UINT id);
    void OnChosen(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void FollowCheck();

    std::vector<PrismItem> m_items;
    std::array<TEditInt, 5> m_edits;
    std::array<CComboBox, 5> m_lists;
};

} // namespace olza::planeobs
