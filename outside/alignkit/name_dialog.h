#pragma once
// The point-name conditions dialog (SenkeiJoken): the name offered for new IP points, stored
// in the conditions' registry key on OK.

#include "platform/mfc/dialog.h"

namespace alignkit {

class NameConditionsDialog : public CDialog {
public:
    explicit NameConditionsDialog(HWND parent);
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// Stores the IP name; false when the registry refuses it.
bool store_ip_name(const char16_t* name);

} // namespace alignkit
