#pragma once
// Ids of the command bar tests' resources and commands.

#define IDM_BAR 201
#define IDB_TOOLS 201

#define ID_COORD 240
#define ID_BOOK 241
#define ID_SPACE 242
#define ID_EDITOR 243
#define ID_ZOOM 250
#define ID_LOCKED 260
#define ID_TOGGLE 261
#define ID_ABOUT 57664
#define ID_EXIT 57665
