#pragma once
// Resource ids of the stakeout screens both stakeout programs share (stake_screens.rc, included
// by each program's own resource script).

#define IDD_STAKE_TURN 134

#define IDB_STAKE_GUIDE_SIDEWAYS 190 // OK, left arrow, right arrow
#define IDB_STAKE_GUIDE_ALONG 191    // OK, up arrow, down arrow
#define IDB_STAKE_GUIDE_HEIGHT 192   // OK, up to a bar, down to a bar

// Turning (134).
#define IDC_TURN_TITLE 1000
#define IDC_TURN_ABORT 1001
#define IDC_TURN_SIDE2 1002
#define IDC_TURN_ROTATE 1003
#define IDC_TURN_SIDE4 1004
#define IDC_TURN_SIDE5 1005
#define IDC_TURN_SIDE6 1006
#define IDC_TURN_RUNNING 1026
#define IDC_TURN_BOX 1037
#define IDC_TURN_HINT 1038
