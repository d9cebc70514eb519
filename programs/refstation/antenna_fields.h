#pragma once
// The base antenna's fields, shared by the set-up wizard's antenna page (145) and the
// registration screen's antenna tab: the antenna list (1032) from the antenna table, serial
// number (1033) and height (1034) each with a history of ten (1042 and 1043, opened by "▼" 1035
// and 1036), and the GNSS link's antenna-height guide. The receiver's built-in antenna fixes type
// and serial number.

#include "programs/gnss-common/history_combo.h"

#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"
#include "platform/mfc/combo_box.h"

#include <string>
#include <vector>

class TDialog;

namespace olza::refstation {

struct AntennaChoice {
    int code = 0;
    std::u16string serial;
    double height = 0; // metres
};

class AntennaFields {
public:
    // Binds the controls of the page and shows the stored choice and a built-in antenna.
    void Bind(TDialog& page);
    // The built-in antenna, again (notifications 1 and 2).
    void CheckInternal();
    // The antenna the GNSS link now holds (notification 31): its type and height.
    void TakeLinkAntenna();
    // "入力ガイド": the choice so far to the link, then its antenna-height guide.
    void Guide();
    void OnSerialDrop();
    void OnHeightDrop();
    void OnSerialChosen();
    void OnHeightChosen();
    // The choice; false after the message, with the focus on the field at fault.
    bool Take(HWND owner, AntennaChoice* out);
    // The choice as the next default, serial number and height into their histories.
    void Save(const AntennaChoice& choice);

private:
    void SelectType(int code); // the first row when no row has the code
    int SelectedCode() const;  // -1 when none
    TDialog* m_page = nullptr;
    CComboBox m_list;
    std::vector<int> m_codes;
    TEditStr m_serial;
    TEditDbl m_height;
    gnsscommon::HistoryCombo m_serialHistory, m_heightHistory;
};

} // namespace olza::refstation
