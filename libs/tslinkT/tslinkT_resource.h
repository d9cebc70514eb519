#pragma once
// Resource ids of the total-station link library.

#define IDR_MODEL_TABLE 900

// Screens.
#define IDD_TILT 702
#define IDD_WAIT 703
#define IDC_COMPENSATOR_OFF 1013
#define IDC_RANGE_TEXT 1014
#define IDC_WAIT_TEXT 1016
#define IDC_WAIT_PROGRESS 1179
#define IDC_WAIT_ABORT 1182

// The electronic level's pictures.
#define IDB_LEVEL_BACK 759
#define IDB_LEVEL_SCALE 760
#define IDB_BUBBLE_ROUND 761
#define IDB_BUBBLE_H 762
#define IDB_BUBBLE_V 763
