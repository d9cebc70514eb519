#pragma once
// The confirmation screen (142): the one base station the host passed, shown read-only with its
// position in either view, and (RTK) its receiver and detail text. It stands alone, without the
// frame, and its end ends the program.

#include "programs/refstation/page.h"

#include "platform/mfc/gdi_objects.h"

#include <string>

namespace olza::refstation {

class ConfirmDialog : public BasePage {
public:
    ConfirmDialog();
    BOOL OnInitDialog() override;

protected:
    LRESULT OnWarning(WPARAM, LPARAM withGeoid);
    void OnSwitchView();
    void OnDetails();
    void OnDone();
    DECLARE_MESSAGE_MAP()

private:
    void ShowPosition();
    records::BaseStationRec m_rec{};
    std::u16string m_details;
    CFont m_bold;
};

} // namespace olza::refstation
