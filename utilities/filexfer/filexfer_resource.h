/*
 * Ties the dialog templates to the code that opens them; both take their numbers from here, so
 * they have to be rebuilt together after a change. A control id has to be unique only within its
 * own dialog, which is why one number can stand under two names.
 */
#pragma once
// Resource ids of the coordinate utility (filexfer.rc).

#define IDD_ZHY_INPUT 129
#define IDD_ZHY_SEND 130
#define IDD_ZHY_RECEIVE 131
#define IDD_ZHY_DELETE 132
#define IDD_ZHY_MOVE 133
#define IDD_ZHY_COPY 134
#define IDD_ZHY_LIST 135
#define IDD_RS_SETTING 138
#define IDD_ZHY_VIEW 142
#define IDD_ZHY_LINE_SEND 143
#define IDD_ZHY_FILE_READ 145
#define IDD_ZHY_PROGRESS2 148
#define IDD_ZHY_PROGRESS3 149

// Send screen.
#define IDC_SEND_DEVICE 1010
#define IDC_SEND_FORMAT 1011
#define IDC_SEND_SELECTED 1012
#define IDC_SEND_ALL 1013
#define IDC_SEND_FROM 1014
#define IDC_SEND_TO 1015
#define IDC_SEND_ADD 1016
#define IDC_SEND_REMOVE 1017
#define IDC_SEND_RANGES 1018
#define IDC_SEND_START 1019
#define IDC_SEND_SERIAL 1020
#define IDC_SEND_MODE 1021
// Path and browse ids lie outside the 1010 to 1021 block; 1022 to 1030 are unused here before the
// receive block begins at 1031.
#define IDC_SEND_PATH 1119
#define IDC_SEND_BROWSE 1121

// Receive screen.
#define IDC_RECV_DEVICE 1031
#define IDC_RECV_FORMAT 1032
#define IDC_RECV_START 1033
#define IDC_RECV_SERIAL 1034
#define IDC_RECV_MODE 1035
#define IDC_RECV_BROWSE 1122
#define IDC_RECV_PATH 1123

// Serial settings.
#define IDC_RS_SPEED 1091
#define IDC_RS_LENGTH 1092
#define IDC_RS_PARITY 1093
#define IDC_RS_STOP 1094
#define IDC_RS_PORT 1116
#define IDC_RS_NOTE 1117

// List selection and display.
#define IDC_LIST_FROM 1071
#define IDC_LIST_TO 1072
#define IDC_LIST_ADD 1073
#define IDC_LIST_REMOVE 1074
#define IDC_LIST_RANGES 1075
#define IDC_LIST_SHOW 1076
#define IDC_LIST_SELECTED 1130
#define IDC_LIST_ALL 1131
#define IDC_LIST_NAME_ONLY 1136
#define IDC_LIST_PLOT 1137
#define IDC_VIEW_LINES 1102
#define IDC_VIEW_FRAME 1138
#define IDC_VIEW_PICK 1139

// Run screens.
#define IDC_READ_PROGRESS 1070
#define IDC_SEND_PROGRESS 1112
#define IDC_RUN_POINT 1133
#define IDC_RUN_WHAT 1134

// Input screen.
#define IDC_INPUT_NO 1000
#define IDC_INPUT_NAME 1001
#define IDC_INPUT_X 1002
#define IDC_INPUT_Y 1003
#define IDC_INPUT_Z 1004
#define IDC_INPUT_Z_LABEL 1005
#define IDC_INPUT_STORE 1006
#define IDC_INPUT_ZFLAG 1007

// Delete screen.
#define IDC_DEL_FROM 1041
#define IDC_DEL_TO 1042
#define IDC_DEL_ADD 1043
#define IDC_DEL_REMOVE 1044
#define IDC_DEL_LIST 1045
#define IDC_DEL_START 1046

// Move screen.
#define IDC_MOVE_FIRST 1051
#define IDC_MOVE_LAST 1052
#define IDC_MOVE_DEST 1053
#define IDC_MOVE_MODE 1054
#define IDC_MOVE_EXPLAIN 1055
#define IDC_MOVE_START 1056

// Copy screen.
#define IDC_COPY_FIRST 1061
#define IDC_COPY_LAST 1062
#define IDC_COPY_DEST 1063
#define IDC_COPY_MODE 1064
#define IDC_COPY_EXPLAIN 1065
#define IDC_COPY_START 1066

// Progress window of the delete, copy and move runs (lines 1133 and 1134 as the run screens).
#define IDC_RUN_THIRD 1135
// Same number as IDC_LIST_NAME_ONLY. The two belong to different windows, so looking up the id in
// one does not find the other; placing both in one template would break that.
#define IDC_EDIT_PROGRESS 1136
