#pragma once
// Ids of the common-control wrapper tests' resources.

#define IDB_FACE_UP 301
#define IDB_FACE_DOWN 302
#define IDB_FACE_FOCUS 303
#define IDB_FACE_DISABLED 304
#define IDB_STRIP 305
#define IDB_MISSING 399

#define IDD_PICTURES 320
#define IDC_SAVE 1001
