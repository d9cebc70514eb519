#pragma once
// Ids of the menu tests' resources.

#define IDM_FIELD 300
#define IDM_MISSING 301

#define ID_LIST 32771
#define ID_COORD 32772
#define ID_DOUBLE_TAP 32773
#define ID_IM_FIRST 32776
#define ID_IM_SECOND 32777
