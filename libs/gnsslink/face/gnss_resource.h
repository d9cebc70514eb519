/*
 * Numbers that tie the dialog templates, bitmaps and sounds to the code that loads and handles
 * them. Dialog ids have a second use: a child's notice carries its id, and the window switches on
 * it. Control ids are not grouped by number, so a free one has to be sought through the whole
 * list.
 */
#pragma once
// Resource ids of the GNSS link library: the window (460) and its child dialogs (461..467), their
// controls, the bitmaps (470..477) and the sounds (480..488).

#define IDD_GNSS_WINDOW 460
#define IDD_RECV_INFO 461
#define IDD_SAT_INFO 462
#define IDD_ANTENNA 463
#define IDD_MASK 464
#define IDD_PROGRESS 465
#define IDD_CASTER_WAIT 466
#define IDD_SAT_DETAIL 467

#define IDB_BATTERY 470
#define IDB_RECEIVER 471
#define IDB_SAT_COUNT 472
#define IDB_PLOT_NORTH 473
#define IDB_ANTENNA 474
#define IDB_ANTENNA_HEIGHTS 475
#define IDB_SIGNAL_STATES 476
#define IDB_RECORDING 477

#define IDW_SATELLITES_CHANGED 481
// Played from the library's own module, so the sound must be among its resources.
#define IDW_WARNING 482

// The window: status lines and icons.
#define IDC_STATUS_LINE1 1000
#define IDC_STATUS_LINE2 1001
// Also the id of the window's battery timer. It must stay outside 257..510 and 1281..1534, the
// timer ids that stand for delayed steps.
#define IDC_DEVICE_BATTERY 1002
#define IDC_RECEIVER_BATTERY 1003
#define IDC_RECEIVER_ICON 1004
#define IDC_SAT_COUNT_ICON 1005
#define IDC_ANTENNA_ICON 1006
#define IDC_RECORDING_ICON 1007

// Receiver information.
#define IDC_RI_POWER 1008
#define IDC_RI_MEMORY 1009
#define IDC_RI_TYPE 1012
#define IDC_RI_SERIAL 1013
#define IDC_RI_VERSION 1014
// Belongs to receiver information although its number follows the mask controls.
#define IDC_RI_OPTIONS 1060

// Satellite information.
#define IDC_SI_PLOT 1015
#define IDC_SI_LIST 1016
#define IDC_SI_VIEW 1017
#define IDC_SI_MASK 1018
#define IDC_SI_DETAIL 1032
#define IDC_SI_NAMES 1047
#define IDC_SI_GPS 1048
#define IDC_SI_GLONASS 1049

// Antenna.
#define IDC_AN_TYPE 1020
#define IDC_AN_PHASE 1022
#define IDC_AN_TYPE_NAME 1023
#define IDC_AN_OFFSET 1054
#define IDC_AN_BOTTOM 1055
#define IDC_AN_UPDATE 1056

// Masks.
#define IDC_MK_ELEVATION 1024
#define IDC_MK_PDOP 1025
#define IDC_MK_SATS 1026
#define IDC_MK_ELEVATION_SPIN 1027
#define IDC_MK_PDOP_SPIN 1028
#define IDC_MK_SATS_SPIN 1029
#define IDC_MK_PUBLIC 1053
#define IDC_MK_AGE 1058
#define IDC_MK_AGE_SPIN 1059

// Progress and the caster wait.
#define IDC_PG_BAR 1030
#define IDC_CW_TEXT 1031

// Satellite detail.
#define IDC_SD_ENABLE 1035
#define IDC_SD_PREV 1033
#define IDC_SD_NEXT 1034
#define IDC_SD_NAME 1036
#define IDC_SD_HEALTH 1037
#define IDC_SD_L1 1038
#define IDC_SD_L2 1039
#define IDC_SD_L2C 1040
#define IDC_SD_L5 1041
#define IDC_SD_USED 1042
#define IDC_SD_STATE 1043
#define IDC_SD_FDMA 1044
#define IDC_SD_CHANNEL 1045
