#pragma once
// 縦横断設定, the station settings screen of the profile and cross-section programs: modal; OK
// checks the pitches, stores them with the prefix and hands them to the caller's pitches.

#include "programs/section-common/pitches.h"

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"

namespace olza::section {

class SettingsDialog : public TDialog {
public:
    explicit SettingsDialog(Pitches* pitches, UINT id = 130);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnPrefixOn();
    DECLARE_MESSAGE_MAP()

private:
    Pitches* m_pitches;
    TEditInt m_station, m_inter;
    TEditStr m_prefix;
};

} // namespace olza::section
