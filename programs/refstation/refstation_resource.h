#pragma once
// Resource ids of the base-station program: the frame, its pages, its screens and their controls.

#define IDD_RESULT_LIST 140

// Result-coordinate list.
#define IDC_RESULT_LIST 1040

#define IDD_BASE_FRAME 129
#define IDD_SETTINGS_CHECK_PAGE 141
#define IDD_BASE_POINT_PAGE 143
#define IDD_RECEIVER_PAGE 144
#define IDD_ANTENNA_PAGE 145
#define IDD_COORDINATES_PAGE 146

// Environment wizard (147 datum, 148 zone, 149 geoid, 150 input method, 151 link device, 152
// port, 153 line conditions).
#define IDD_ENV_DATUM_PAGE 147
#define IDD_ENV_ZONE_PAGE 148
#define IDD_ENV_GEOID_PAGE 149
#define IDD_ENV_INPUT_PAGE 150
#define IDD_ENV_DEVICE_PAGE 151
#define IDD_ENV_PORT_PAGE 152
#define IDD_ENV_LINE_PAGE 153
#define IDC_ENV_LIST 1007
#define IDC_ENV_SPEED 1024
#define IDC_ENV_PARITY 1025
#define IDC_ENV_CTS 1026
#define IDC_ENV_WORLD 1048
#define IDC_ENV_JAPAN 1049
#define IDC_ENV_GEOID_OFF 1050
#define IDC_ENV_GEOID_ON 1051
#define IDC_ENV_PLANE 1052
#define IDC_ENV_LATLON 1053

// Buttons and fields the pages share.
#define IDC_PAGE_END 1000
#define IDC_PAGE_EXTRA 1001
#define IDC_PAGE_RESULT 1002
#define IDC_PAGE_SINGLE 1003
#define IDC_PAGE_BACK 1004
#define IDC_PAGE_NEXT 1005
#define IDC_PAGE_TITLE 1006
#define IDC_PAGE_TEXT 1010
#define IDC_PAGE_TEXT2 1011
#define IDC_POINT_NO 1020
#define IDC_POINT_NAME 1021
#define IDC_PAGE_STEPS 1044

// Settings confirmation (141).
#define IDC_SETTINGS_LIST 1040

// Base coordinates (146).
#define IDC_COORD_LABEL1 1016
#define IDC_COORD_LABEL2 1017
#define IDC_COORD_LABEL3 1018
#define IDC_LAT_DEG 1024
#define IDC_LAT_MIN 1025
#define IDC_LAT_SEC 1026
#define IDC_LON_DEG 1027
#define IDC_LON_MIN 1028
#define IDC_LON_SEC 1029
#define IDC_ELLIPSOIDAL 1030
#define IDC_PLANE_X 1045
#define IDC_PLANE_Y 1046
#define IDC_ELEVATION 1047

// Antenna (145) and receiver (144).
#define IDC_ANT_TYPE 1032
#define IDC_ANT_SERIAL 1033
#define IDC_ANT_HEIGHT 1034
#define IDC_SERIAL_DROP 1035
#define IDC_HEIGHT_DROP 1036
#define IDC_ANT_GUIDE 1037
#define IDC_RCV_TYPE 1038
#define IDC_RCV_SERIAL 1039
#define IDC_SERIAL_HISTORY 1042
#define IDC_HEIGHT_HISTORY 1043

// Main screen (130) and its panels (131 coordinates, 132 receiver).
#define IDD_MAIN_PAGE 130
#define IDD_COORD_PANEL 131
#define IDD_RECEIVER_PANEL 132
#define IDC_MAIN_NONE 1003
#define IDC_MAIN_DATUM 1007
#define IDC_MAIN_GEOID 1008
#define IDC_MAIN_LIST 1009
#define IDC_MAIN_PANEL1 1010
#define IDC_MAIN_PANEL2 1011
#define IDC_PANEL_HEIGHT_KIND 1008
#define IDC_PANEL_VIEW 1012
#define IDC_PANEL_VALUE1 1013
#define IDC_PANEL_VALUE2 1014
#define IDC_PANEL_VALUE3 1015
#define IDC_PANEL_LABEL1 1016
#define IDC_PANEL_LABEL2 1017
#define IDC_PANEL_LABEL3 1018
#define IDC_PANEL_DETAILS 1019

// Base list (139).
#define IDD_BASE_LIST 139
#define IDC_BASE_LIST 1040
#define IDC_BASE_COUNT 1041

// Confirmation screen (142).
#define IDD_CONFIRM 142
#define IDC_CONFIRM_TEXT 1009
#define IDC_CONFIRM_POINT 1010
#define IDC_CONFIRM_RECEIVER 1011

// Registration screen (133) and its child pages (134 base coordinates, 135 antenna, 136
// receiver, 137 plane entry, 138 latitude-longitude entry).
#define IDD_REGISTER_PAGE 133
#define IDD_BASE_INFO_TAB 134
#define IDD_ANTENNA_TAB 135
#define IDD_RECEIVER_TAB 136
#define IDD_PLANE_ENTRY 137
#define IDD_LATLON_ENTRY 138
#define IDC_REGISTER_TABS 1022
#define IDC_REGISTER_HOLDER 1023
#define IDC_ALSO_STORE 1031
