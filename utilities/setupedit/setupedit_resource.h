#pragma once
// Resource ids of the settings utility (setupedit.rc).

#define IDD_CALC_COND 129
#define IDD_INPUT_COND 130
#define IDD_OBS_STATUS 131
#define IDD_TOROKU 132
#define IDD_GEODETIC 133
#define IDD_MODE 134

// Operation mode.
#define IDC_MODE_SIMPLE 1001
#define IDC_MODE_STANDARD 1002

// Observation status.
#define IDC_STATUS_WEATHER 1010
#define IDC_STATUS_WIND 1011
#define IDC_STATUS_OBSERVER 1012
#define IDC_STATUS_MODEL 1013
#define IDC_STATUS_SERIAL 1014
#define IDC_STATUS_TAKE 1015

// Registered characters: the tab, the 24 fields (1021 to 1044) and the note.
#define IDC_TOROKU_TAB 1020
#define IDC_TOROKU_FIRST 1021
#define IDC_TOROKU_NOTE 1045

// Geodetic system.
#define IDC_GEO_WORLD 1057
#define IDC_GEO_JAPAN 1058
#define IDC_GEO_ZONE 1059
#define IDC_GEO_OFF 1060
#define IDC_GEO_ON 1061
#define IDC_GEO_TIME 1062
#define IDC_GEO_STATUS 1063
#define IDC_GEO_NOTE 1064

// Calculation conditions: per row its label, first selector and second selector (or the fixed
// text of "真数丸め"), row r at base + r.
#define IDC_CALC_LABEL 1100
#define IDC_CALC_FIRST 1110
#define IDC_CALC_SECOND 1120
#define IDC_CALC_SCROLL 1130

// Input conditions.
#define IDC_INPUT_METHOD 1150
#define IDC_INPUT_STEP 1151
#define IDC_INPUT_STEP_SPIN 1152
#define IDC_INPUT_COUNT 1153
#define IDC_INPUT_CHECK 1154
