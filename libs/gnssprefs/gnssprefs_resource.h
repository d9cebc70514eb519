#pragma once
// Resource ids of the GNSS settings library (gnssprefs.rc).

// Screens.
#define IDD_RTK_CONDITIONS 360
#define IDD_PHONE_BOOK 361
#define IDD_DGPS_CONDITIONS 362
#define IDD_PORT_START 363
#define IDD_PORT_SETTINGS 364
#define IDD_COORDINATE_SYSTEM 365

// The phone book list's state images: an empty and a ticked check box, red transparent.
#define IDB_PHONE_STATES 369

// Registration conditions (360 and 362).
#define IDC_PUBLIC_VALUES 1001
#define IDC_MODE 1002
#define IDC_DELAY 1003
#define IDC_INTERVAL 1004
#define IDC_DELAY_SPIN 1005
#define IDC_INTERVAL_SPIN 1006
#define IDC_DISTANCE 1007
#define IDC_EPOCH_CHECK 1008
#define IDC_DEVIATION_CHECK 1009
#define IDC_TIMER_CHECK 1010
#define IDC_EPOCHS 1011
#define IDC_DEVIATION_H 1012
#define IDC_DEVIATION_V 1013
#define IDC_EPOCHS_SPIN 1014
#define IDC_DEVIATION_H_SPIN 1015
#define IDC_DEVIATION_V_SPIN 1016
#define IDC_PARAMETER_LABEL 1017
#define IDC_TIMER_H 1018
#define IDC_TIMER_M 1019
#define IDC_TIMER_S 1020
#define IDC_TIMER_H_SPIN 1021
#define IDC_TIMER_M_SPIN 1022
#define IDC_TIMER_S_SPIN 1023
#define IDC_FIX_2D 1065
#define IDC_FIX_3D 1066
#define IDC_STANDALONE 1067
#define IDC_SAVE_FLOAT 1080

// Phone book (361).
#define IDC_TEL_DELETE 1024
#define IDC_TEL_DEFAULT 1025
#define IDC_TEL_LIST 1026
#define IDC_TEL_NAME 1027
#define IDC_TEL_NUMBER 1028
#define IDC_TEL_ADD 1029
#define IDC_TEL_EXPORT 1030
#define IDC_TEL_IMPORT 1031

// Connection port (363 and 364).
#define IDC_BT_DEVICES 1077
#define IDC_ASK_EVERY_TIME 1078
#define IDC_USE_BLUETOOTH 1081
#define IDC_USE_CABLE 1082
#define IDC_CABLES 1083
#define IDC_BT_SETTINGS 1084

// Coordinate system (365).
#define IDC_SYSTEMS 1085
