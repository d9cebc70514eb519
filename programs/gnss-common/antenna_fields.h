#pragma once
// AntennaFields: a GNSS antenna's fields on a page, shared by the rover's antenna page and the
// base station's antenna page and tab: the antenna list from the antenna table, serial number and
// height each with a history of ten (opened by "▼"), and the GNSS link's antenna-height guide.
// A receiver with a built-in antenna fixes type and serial number. Each program binds its own
// controls, its link's calls and the choice it stored last, and stores the choice its own way.

#include "programs/gnss-common/history_combo.h"

#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"
#include "platform/mfc/combo_box.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TDialog;

namespace olza::gnsscommon {

struct AntennaChoice {
    int code = 0;
    std::u16string serial;
    double height = 0; // metres
};

// The page's controls.
struct AntennaControls {
    int type, serial, height, serialDrop, serialHistory, heightHistory;
};

// The program's GNSS link calls.
struct AntennaLink {
    std::function<int()> internal;
    std::function<int(uint16_t*, float*)> getAnt;
    std::function<int(WCHAR*, WCHAR*)> recvInfo; // model and serial, 32 characters each
    std::function<int(int16_t, float)> setAnt;
    std::function<int()> dlgAnt;
};

// The antenna calls of a program's link table (members getInternal, getAnt, getRecvInfo, setAnt
// and dlgAnt), looked up at each call so that a table replaced since (tests) is used.
template <class Table>
AntennaLink AntennaLinkOf(Table& (*table)()) {
    return {
        [table] { return table().getInternal(); },
        [table](uint16_t* type, float* height) { return table().getAnt(type, height); },
        [table](WCHAR* model, WCHAR* serial) { return table().getRecvInfo(model, serial); },
        [table](int16_t type, float height) { return table().setAnt(type, height); },
        [table] { return table().dlgAnt(); },
    };
}

class AntennaFields {
public:
    // Binds the controls of the page and shows `stored` (the first row for an unknown type) and a
    // built-in antenna.
    void Bind(TDialog& page, const AntennaControls& ids, AntennaLink link, const AntennaChoice& stored);
    // The built-in antenna, again (notifications 1 and 2).
    void CheckInternal();
    // The antenna the GNSS link now holds (notification 31): its type and height.
    void TakeLinkAntenna();
    // The choice so far to the link, then its antenna-height guide.
    void Guide();
    void OnSerialDrop();
    void OnHeightDrop();
    void OnSerialChosen();
    void OnHeightChosen();
    // The choice, or the message to show with the focus already on the field at fault.
    const char16_t* Check(AntennaChoice* out);
    // Serial number (when given) and height into their histories.
    void SaveHistories(const AntennaChoice& choice);

private:
    void SelectType(int code); // the first row when no row has the code
    int SelectedCode() const;  // -1 when none
    TDialog* m_page = nullptr;
    AntennaControls m_ids{};
    AntennaLink m_link;
    CComboBox m_list;
    std::vector<int> m_codes;
    TEditStr m_serial;
    TEditDbl m_height;
    HistoryCombo m_serialHistory, m_heightHistory;
};

} // namespace olza::gnsscommon
