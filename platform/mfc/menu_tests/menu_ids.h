#pragma once
// Ids of the CMenu tests' menus: the library and the test program both have IDM_SHARED.

#define IDM_SHARED 201
#define IDM_LIBRARY_ONLY 202
#define IDM_PROGRAM_ONLY 203

#define ID_FIRST 32771
#define ID_SECOND 32772
