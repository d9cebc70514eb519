#pragma once
// Resource ids of the survey data store's screens. Control ids are shared between screens where
// the same kind of field sits on several of them.

// Screens.
#define IDD_ZA_INPUT 300      // coordinate entry for one given point
#define IDD_ZA_FREE_INPUT 301 // free coordinate entry
#define IDD_YA_TRV_INPUT 302  // field-book entry
#define IDD_YA_INPUT 303      // angles and distance for one given set
#define IDD_ZA_POINT_LIST 304 // point list
#define IDD_ZA_OVERWRITE 305  // overwrite confirmation
#define IDI_POINTSTORE 306    // the library's icon
#define IDD_ZA_APPEND 307     // registration of a new point for given coordinates

// Coordinate screens.
#define IDC_ZA_X 1000
#define IDC_ZA_Y 1001
#define IDC_ZA_Z 1002
#define IDC_ZA_Z_LABEL 1003
#define IDC_ZA_NUMBER 1004
#define IDC_ZA_NAME 1005
#define IDC_ZA_Z_INPUT 1006
#define IDC_COMMIT 1007

// Field-book screens.
#define IDC_YA_STATION_NO 1006
#define IDC_YA_HORIZONTAL 1008
#define IDC_YA_VERTICAL 1009
#define IDC_YA_SLOPE 1010
#define IDC_YA_STATION_NAME 1011
#define IDC_YA_BACKSIGHT_NO 1012
#define IDC_YA_BACKSIGHT_NAME 1013
#define IDC_YA_SIGHTED_NO 1014
#define IDC_YA_SIGHTED_NAME 1015
#define IDC_YA_STATION_FIXED 1016
#define IDC_YA_BACKSIGHT_FIXED 1017

// Point list and overwrite confirmation.
#define IDC_ZA_LIST 1018
#define IDC_ZA_DONT_ASK 1019
