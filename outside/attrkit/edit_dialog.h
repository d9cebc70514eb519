#pragma once
// The attribute table editor: the list of attributes, one row's values to change or add, rows to
// delete; "保存" writes the file and loads it again.

#include "outside/attrkit/attrkit.h"

#include "platform/mfc/dialog.h"
#include "platform/mfc/list_box.h"

#include <vector>

namespace olza::attrkit {

class EditDialog : public CDialog {
public:
    explicit EditDialog(std::vector<AttrRecord> list);
    BOOL OnInitDialog() override;
    void OnOK() override;

    const std::vector<AttrRecord>& list() const { return m_list; }

protected:
    void OnSelect();
    void OnPut();
    void OnDelete();
    DECLARE_MESSAGE_MAP()

private:
    void Fill();

    std::vector<AttrRecord> m_list;
    CListBox m_rows;
};

} // namespace olza::attrkit
