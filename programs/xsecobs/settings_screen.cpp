/*
 * Reads the stored pitches into the caller's structure before the shared dialog runs on it, so it
 * is filled from the settings even when the dialog is cancelled.
 */
#include "programs/xsecobs/settings_screen.h"

#include "programs/xsecobs/xsecobs_resource.h"

#include "programs/section-common/settings_dialog.h"

#include "platform/core/constants.h"

namespace olza::xsecobs {

bool RunSettingsScreen(section::Pitches* pitches) {
    *pitches = section::ReadPitches(kXsecInterMissing);
    section::SettingsDialog screen(pitches, {IDD_XSEC_SETTINGS, IDC_XSEC_STATION_PITCH, IDC_XSEC_INTER_PITCH,
                                             IDC_XSEC_PREFIX, IDC_XSEC_PREFIX_ON});
    return screen.DoModal() == IDOK;
}

} // namespace olza::xsecobs
