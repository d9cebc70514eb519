#pragma once
// The station settings screen 縦横断設定 (settings_dialog.rc): 130 in the profile program; the
// cross-section program defines IDD_SECTION_SETTINGS as 138 before it includes the script.

#ifndef IDD_SECTION_SETTINGS
#define IDD_SECTION_SETTINGS 130
#endif

#define IDC_SECTION_STATION_PITCH 1020
#define IDC_SECTION_INTER_PITCH 1021
#define IDC_SECTION_PREFIX 1022
#define IDC_SECTION_PREFIX_ON 1023
