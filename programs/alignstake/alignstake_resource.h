#pragma once
// Resource ids of the alignment stakeout's own screens (alignstake.rc).

#include "programs/stake-common/stake_screens_resource.h"

#define IDD_ALIGN_SETUP 129
#define IDD_ALIGN_NUMBER 130
#define IDD_ALIGN_SELECT 131

#define IDC_ALIGN_TITLE 1000

// Set-up (129).
#define IDC_ASET_END 1001
#define IDC_ASET_BLANK2 1002
#define IDC_ASET_CONDITIONS 1003
#define IDC_ASET_ZERO 1004
#define IDC_ASET_BLANK5 1005
#define IDC_ASET_NEXT 1006
#define IDC_ASET_ROUTES 1007
#define IDC_ASET_STATION_NO 1009
#define IDC_ASET_STATION_NAME 1010
#define IDC_ASET_BACKSIGHT_NO 1011
#define IDC_ASET_BACKSIGHT_NAME 1012
#define IDC_ASET_STATION_XY 1014
#define IDC_ASET_BACKSIGHT_XY 1015

// Stake by number (130).
#define IDC_ANUM_ANGLE 1027
#define IDC_ANUM_DISTANCE 1028
#define IDC_ANUM_NO 1031
#define IDC_ANUM_NAME 1032
#define IDC_ANUM_POINT_XY 1033
#define IDC_ANUM_START 1035

// Stake selection (131).
#define IDC_ASEL_END 1001
#define IDC_ASEL_LIST 1002
#define IDC_ASEL_FIGURE 1003
#define IDC_ASEL_BY_NUMBER 1004
#define IDC_ASEL_CALC 1005
#define IDC_ASEL_BACK 1006
#define IDC_ASEL_DONE 1026
#define IDC_ASEL_ANGLE 1027
#define IDC_ASEL_DISTANCE 1028
#define IDC_ASEL_START 1035
#define IDC_ASEL_ADD 1078
#define IDC_ASEL_STATION 1079
#define IDC_ASEL_PLUS 1080
#define IDC_ASEL_ADD_UNIT 1081
#define IDC_ASEL_PLUS_TEXT 1082
#define IDC_ASEL_LABEL 1083
#define IDC_ASEL_MODE 1084
#define IDC_ASEL_PREV 1085
#define IDC_ASEL_NEXT 1086
#define IDC_ASEL_LEFT 1087
#define IDC_ASEL_CENTRE 1088
#define IDC_ASEL_RIGHT 1089

// Stake list (132).
#define IDD_ALIGN_LIST 132
#define IDC_ALIST_CENTRE 1090
#define IDC_ALIST_LEFT 1091
#define IDC_ALIST_RIGHT 1092
#define IDC_ALIST_TAB 1093

// Confirmation figure (133).
#define IDD_ALIGN_FIGURE 133
#define IDC_AFIG_PICK 1050

// The calculator's pages on the alignment (137 holds them after the three intersection pages):
// centre point, width stake and perpendicular feet. Numbered after 144: the shared stakeout
// screens included here already hold 141 and 143.
#define IDD_ALIGN_CALC_CENTRE 145
#define IDD_ALIGN_CALC_WIDTH 146
#define IDD_ALIGN_CALC_FEET 147
#define IDC_ACALC_PASS_NO 1031
#define IDC_ACALC_PASS_NAME 1032
#define IDC_ACALC_PASS_XY 1033
#define IDC_ACALC_ADD 1078
#define IDC_ACALC_STATION 1079
#define IDC_ACALC_PLUS 1080
#define IDC_ACALC_ADD_UNIT 1081
#define IDC_ACALC_PLUS_TEXT 1082
#define IDC_ACALC_MODE 1084
#define IDC_ACALC_NEXT_FOOT 1086
#define IDC_ACALC_PITCH 1094
#define IDC_ACALC_SMALLEST 1095
#define IDC_ACALC_LARGEST 1096
#define IDC_ACALC_ADD_LIST 1097
#define IDC_ACALC_STATION_LIST 1098
#define IDC_ACALC_LEFT 1099
#define IDC_ACALC_RIGHT 1100
#define IDC_ACALC_WIDTH 1101
#define IDC_ACALC_FEET_COUNT 1102
#define IDC_ACALC_FOOT_AT 1103
#define IDC_ACALC_FOOT_INDEX 1104
