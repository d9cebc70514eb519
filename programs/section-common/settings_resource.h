#pragma once
// The station settings screen 縦横断設定 (settings_dialog.rc): 130 with controls 1020 to 1023 in
// the profile program; the cross-section program defines the screen as 138 and its controls as
// 1092 to 1095 before it includes the script (xsecobs's settings.rc), and tells SettingsDialog.

#ifndef IDD_SECTION_SETTINGS
#define IDD_SECTION_SETTINGS 130
#endif

#ifndef IDC_SECTION_STATION_PITCH
#define IDC_SECTION_STATION_PITCH 1020
#define IDC_SECTION_INTER_PITCH 1021
#define IDC_SECTION_PREFIX 1022
#define IDC_SECTION_PREFIX_ON 1023
#endif
