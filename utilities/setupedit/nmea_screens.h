#pragma once
// The NMEA output of the receiver: which sentences at which rate (141) and the port they leave
// by (142). The sentence list is stored on 141's OK; 142 writes its port values at once.

#include "libs/formkit/tdialog.h"
#include "platform/mfc/combo_box.h"
#include "platform/mfc/list_ctrl.h"

namespace olza::setupedit {

// A list row's data: rate code × 65536 + type code.
inline constexpr int NmeaRow(int type, int rate) {
    return rate * 65536 + type;
}

class NmeaOutputScreen : public TDialog {
public:
    NmeaOutputScreen();
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnOutput();
    void OnAdd();
    void OnDelete();
    void OnPort();
    DECLARE_MESSAGE_MAP()

private:
    // The row of the type with its rate replaced, or a new row at the end.
    int AddOrReplace(int type, int rate);
    void EnableEditing();

    CListCtrl m_list;
    CComboBox m_type, m_rate;
};

class NmeaCommScreen : public TDialog {
public:
    NmeaCommScreen();
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CComboBox m_port, m_speed, m_length, m_parity, m_stop, m_cts;
};

} // namespace olza::setupedit
