#pragma once
// 縦横断設定, the station settings screen of the profile and cross-section programs: modal; OK
// checks the pitches, stores them with the prefix and hands them to the caller's pitches.

#include "programs/section-common/pitches.h"

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"

namespace olza::section {

// The identifiers of the screen and its four controls in the program that shows it.
struct SettingsIds {
    UINT dialog, station, inter, prefix, prefixOn;
};
inline constexpr SettingsIds kProfileSettingsIds{130, 1020, 1021, 1022, 1023};

class SettingsDialog : public TDialog {
public:
    explicit SettingsDialog(Pitches* pitches, const SettingsIds& ids = kProfileSettingsIds);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    Pitches* m_pitches;
    SettingsIds m_ids;
    TEditInt m_station, m_inter;
    TEditStr m_prefix;
};

} // namespace olza::section
