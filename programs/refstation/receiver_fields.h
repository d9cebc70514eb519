#pragma once
// The base receiver's fields, shared by the set-up wizard's receiver page (144) and the
// registration screen's receiver tab: the receiver list (1038) from the receiver table, its serial
// number (1039) with a history of ten (1042, opened by "▼" 1035). A connected receiver fills
// both and locks them; one whose model the table does not know leaves the list open, so that the
// user can still pick the model.

#include "programs/gnss-common/history_combo.h"

#include "libs/formkit/tedit_str.h"
#include "platform/mfc/combo_box.h"

#include <string>
#include <vector>

class TDialog;

namespace olza::refstation {

struct ReceiverChoice {
    int code = 0;
    std::u16string model, serial;
};

class ReceiverFields {
public:
    // Binds the controls of the page and shows the stored choice and the connected receiver.
    void Bind(TDialog& page);
    // The connected receiver, again (notifications 1 and 2).
    void CheckConnected();
    void OnSerialDrop();
    void OnSerialChosen();
    // The choice; false after the message, with the focus on the list.
    bool Take(HWND owner, ReceiverChoice* out);
    // The choice as the next default, its serial number into the history.
    void Save(const ReceiverChoice& choice);

private:
    TDialog* m_page = nullptr;
    CComboBox m_list;
    std::vector<int> m_codes;
    TEditStr m_serial;
    gnsscommon::HistoryCombo m_history;
};

} // namespace olza::refstation
