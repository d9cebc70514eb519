#pragma once
// The attribute choice screen: one row "code name" per attribute; OK or a double tap picks.

#include "outside/attrkit/attrkit.h"

#include "platform/mfc/dialog.h"
#include "platform/mfc/list_box.h"

#include <vector>

namespace olza::attrkit {

class SelectDialog : public CDialog {
public:
    SelectDialog(const std::vector<AttrRecord>& list, int current);
    BOOL OnInitDialog() override;
    void OnOK() override;
    int chosen() const { return m_chosen; }

protected:
    void OnDoubleTap();
    DECLARE_MESSAGE_MAP()

private:
    const std::vector<AttrRecord>& m_list;
    int m_current;
    int m_chosen = -1;
    CListBox m_rows;
};

} // namespace olza::attrkit
