#pragma once
// Resource ids of the fixed-point program's modeless screens (fixobs.rc).

#define IDD_FIX_MENU 129
#define IDD_FIX_REGISTER 134
#define IDD_FIX_STATION 136
#define IDD_FIX_BACKSIGHT 138
#define IDD_FIX_ENTRY 139
#define IDD_FIX_AUTO 140
#define IDD_FIX_SELECT 145
#define IDD_FIX_SEQUENCE 146
#define IDD_FIX_RESULTS 149

// The method marks of the batch screen's main list (state images 1 全, 2 半).
#define IDB_FIX_AUTO_STATES 147

// The six screen buttons and the title.
#define IDC_FIX_BUTTON0 1000
#define IDC_FIX_BUTTON1 1001
#define IDC_FIX_BUTTON2 1002
#define IDC_FIX_BUTTON3 1003
#define IDC_FIX_BUTTON4 1004
#define IDC_FIX_BUTTON5 1005
#define IDC_FIX_TITLE 1006

// The work menu.
#define IDC_FIX_MODE0 1007
#define IDC_FIX_MODE5 1012

// The station screen (136) and the benchmark screen (137).
#define IDD_FIX_BENCHMARK 137
#define IDC_FIX_VERTICAL 1023
#define IDC_FIX_PART_NAME 1034
#define IDC_FIX_TARGET_H 1044
#define IDC_FIX_HEIGHT_LABEL 1046
#define IDC_FIX_HEIGHT_UNIT 1047
#define IDC_FIX_HEIGHT 1048
#define IDC_FIX_STATION_NO 1049
#define IDC_FIX_STATION_NAME 1050
#define IDC_FIX_STATION_INPUT 1051
#define IDC_FIX_BM 1052
#define IDC_FIX_ELEVATION_TEXT 1053
#define IDC_FIX_ELEVATION_UNIT 1054
#define IDC_FIX_COND_GROUP 1055
#define IDC_FIX_COND_FIRST 1055
#define IDC_FIX_COND_LAST 1064
#define IDC_FIX_FACE_TEXT 1062
#define IDC_FIX_DIST_TEXT 1063
#define IDC_FIX_SET_TEXT 1064
#define IDC_FIX_PROMPT 1065
#define IDC_FIX_INSTRUMENT_ELEVATION 1066
#define IDC_FIX_BY_BM 1067
#define IDC_FIX_BY_HAND 1068
#define IDC_FIX_BM_H 1069
#define IDC_FIX_SLOPE 1070
#define IDC_FIX_USE_ELEVATION 1072
#define IDC_FIX_BM_LABEL_FIRST 1073
#define IDC_FIX_BM_LABEL_LAST 1076

// The backsight screen (138) and the face-right question (141).
#define IDD_FIX_FACE_QUESTION 141
#define IDC_FIX_HA 1021
#define IDC_FIX_SLOPE2 1071
#define IDC_FIX_PAGE 1077
#define IDC_FIX_BS_NO 1078
#define IDC_FIX_BS_NAME 1079
#define IDC_FIX_BS_INPUT 1080
#define IDC_FIX_MEASURE 1082
#define IDC_FIX_BS_CHECK 1086
#define IDC_FIX_DONT_ASK 1097
#define IDC_FIX_NOTE 1100

// The point-by-point screen (139) and its search (144).
#define IDD_FIX_SEARCH 144
#define IDC_FIX_SEARCH_TAB 1013
#define IDC_FIX_POSITION 1043
#define IDC_FIX_POINT_NO 1078
#define IDC_FIX_POINT_NAME 1079
#define IDC_FIX_X 1087
#define IDC_FIX_Y 1088
#define IDC_FIX_Z 1089
#define IDC_FIX_SEARCH_NEW 1102
#define IDC_FIX_SEARCH_LIST 1103

// The batch observation screen (146).
#define IDC_FIX_PHASE 1065
#define IDC_FIX_SIGHT_LABEL 1081
#define IDC_FIX_PROGRESS_BAR 1104
#define IDC_FIX_MAIN_LIST 1105
#define IDC_FIX_SIGHT_COUNT 1106

// The check-point registration (134) and its target height (135).
#define IDD_FIX_TARGET 135
#define IDC_FIX_FROM 1035
#define IDC_FIX_TO 1036
#define IDC_FIX_REGISTER_LIST 1037
#define IDC_FIX_ADD_RANGE 1038
#define IDC_FIX_DELETE_ROW 1039
#define IDC_FIX_DELETE_ALL 1040
#define IDC_FIX_ADD_ALL 1041
#define IDC_FIX_SET_TARGET 1042
#define IDC_FIX_TO_THE_END 1045

// The registration progress (150).
#define IDD_FIX_REGISTER_RUN 150
#define IDC_FIX_RUN_NO 1107
#define IDC_FIX_RUN_NAME 1108

// The confirmation figure of the point-by-point observation (143).
#define IDD_FIX_FIGURE 143
#define IDC_FIX_FIGURE_AREA 1101
