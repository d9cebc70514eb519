/*
 * Ties the dialog templates to the code that opens them and handles their controls, so a number
 * changed here must change in the templates as well. The control ids are unique across all the
 * dialogs listed, not just within one.
 */
#pragma once
// Resource ids of the link library's functions menu and settings screens.

#define IDD_FUNC_MENU 701
// From here to 717 a settings dialog's id is 710 plus its screen number, so search is screen 5 and
// dialog 715. The pattern stops there: 710 plus 8 is the sighting window (718), while aiming,
// screen 8, is 725.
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

// Turning (708).
#define IDD_TURN 708
#define IDC_TN_HA 1073
#define IDC_TN_VA 1074
#define IDC_TN_START 1075
#define IDC_TN_H_ZERO 1076
#define IDC_TN_LEVEL 1077
#define IDC_TN_REVERSE_H 1103
#define IDC_TN_REVERSE_V 1104

// Robot mode (709) and its power-off notice (719).
#define IDD_ROBOT_MODE 709
#define IDD_POWER_OFF 719
#define IDC_RM_AIM_SEARCH 1078
#define IDC_RM_START 1079

// Target details (712).
#define IDD_TARGET 712
#define IDC_TG_PC1 1037
#define IDC_TG_PC2 1038
#define IDC_TG_TYPE 1039
#define IDC_TG_ID 1040
#define IDC_TG_LIST_BUTTON 1105
#define IDC_TG_PICTURE 1106
#define IDC_TG_TRACKING_LABEL 1107
#define IDC_TG_PRISMS 1110
#define IDC_TG_AIM_OFF 1119
#define IDC_TG_ID_LABEL 1124
#define IDC_TG_NOTE 1125
#define IDC_TG_TYPE_LABEL 1172
#define IDC_TG_TRACKING 1173
#define IDC_TG_LOW_SENSITIVITY 1183

// Non-prism settings (713).
#define IDD_NON_PRISM 713
#define IDC_NP_WEAK 1041
#define IDC_NP_DEVIATION 1042
#define IDC_NP_SHORTEST 1043
#define IDC_NP_LONGEST 1044

// Guide light (714).
#define IDD_GUIDE 714
#define IDC_GL_BLINK 1045

// Search settings (715) and the window by sighting (718).
#define IDD_SEARCH_SET 715
#define IDD_SEARCH_RANGE 718
#define IDC_SS_CENTRING 1046
#define IDC_SS_AUTO_SEARCH 1047
#define IDC_SS_SIGHT 1048
// The width handlers compare against this id and treat the other field as vertical. The two ids
// are not adjacent, so they cannot be walked by adding one.
#define IDC_SS_H_WIDTH 1049
#define IDC_SS_V_WIDTH 1051
// Supplies both the rectangle and the caption that SearchRangeDialog draws.
#define IDC_SR_AREA 1070
#define IDC_SR_TEXT 1071
#define IDC_SR_SET 1072

// Radio settings (716).
#define IDD_RADIO_SET 716
// The radio screen has no bytes in the settings record, so these values are not restored from it.
#define IDC_RS_CHANNEL 1054
#define IDC_RS_NETWORK 1055
#define IDC_RS_CHANNEL_SPIN 1056
#define IDC_RS_NETWORK_SPIN 1057
#define IDC_RS_UNLOCK 1095

// Instrument settings (717).
#define IDD_INST_SET 717
#define IDC_IS_MODEL 1058
#define IDC_IS_FIRMWARE 1059
#define IDC_IS_LEFT 1062
#define IDC_IS_RIGHT 1063
#define IDC_IS_LEVEL_TEXT 1065
#define IDC_IS_SLIDER 1067
#define IDC_IS_FACE2_LIGHT 1098
#define IDC_IS_LONG_RANGE 1099

// Prism list (721).
#define IDD_PRISM_LIST 721
#define IDC_PL_NAME 1111
#define IDC_PL_CONSTANT 1112
#define IDC_PL_LIST 1113
#define IDC_PL_ADD 1114
#define IDC_PL_DELETE 1115
#define IDC_PL_DELETE_ALL 1116
#define IDC_PL_IMPORT 1117
#define IDC_PL_EXPORT 1118

// Soft-reset notice (722).
#define IDD_SOFT_RESET 722
// Belongs to the soft-reset notice despite sharing its prefix with the sighting window's controls.
#define IDC_SR_ICON 1200

// Aiming (725) and autofocus (726) settings.
#define IDD_AIM_SET 725
#define IDC_AM_METHOD 1126
#define IDC_AM_OUTSIDE 1127
#define IDC_AM_DESCRIPTION 1128
#define IDC_AM_TIME 1174
#define IDC_AM_TIME_LABEL 1175
// Aiming, autofocus and target details share record bytes 188 to 255, so OK on one of them stores
// the whole block.
#define IDD_FOCUS_SET 726
#define IDC_FS_LINKED 1129
#define IDC_FS_ON_LOCK 1130
#define IDC_FS_TRIGGER 1131
