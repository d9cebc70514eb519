#pragma once
// Resource ids of the link library's functions menu and settings screens.

#define IDD_FUNC_MENU 701
#define IDD_DIST_CORR 710
#define IDD_ANGLE_SET 711

// Distance correction (710).
#define IDC_DC_ATMOSPHERIC 1024
#define IDC_DC_SCALE 1025
#define IDC_DC_PROJECTION 1026
#define IDC_DC_CURVATURE 1027
#define IDC_DC_AT_START 1028
#define IDC_DC_TEMPERATURE 1029
#define IDC_DC_PRESSURE 1030
#define IDC_DC_SCALE_FACTOR 1031
#define IDC_DC_ELEVATION 1032
#define IDC_DC_PPM 1033
#define IDC_DC_REFRACTION 1034
#define IDC_DC_TAKE_PRESSURE 1102

// Angle settings (711).
#define IDC_AS_VERTICAL_ZERO 1035
#define IDC_AS_LEAST_STEP 1036

// Horizontal-angle setting (707).
#define IDD_HANGLE_SET 707
#define IDC_HA_VALUE 1068
#define IDC_HA_ZERO 1069
#define IDC_HA_HOLD 1120
#define IDC_HA_HELD_TEXT 1121
