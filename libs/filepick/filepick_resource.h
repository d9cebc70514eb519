#pragma once
// Resource ids of the file and folder choosers (filepick.rc).

// Screens.
#define IDD_FILE_LIST 310
#define IDD_FOLDER_LIST 330

// Pictures: the folder mark before the current folder, the list's state images (folder, file;
// red is transparent), and the faces of the bitmap buttons (up, down, focus).
#define IDB_FOLDER_MARK 311
#define IDB_LIST_STATES 331
#define IDB_CANCEL_UP 335
#define IDB_CANCEL_DOWN 336
#define IDB_OK_UP 337
#define IDB_OK_DOWN 338
#define IDB_DELETE_UP 339
#define IDB_DELETE_DOWN 340
#define IDB_PARENT_UP 341
#define IDB_PARENT_DOWN 342
#define IDB_NAME_LIST_UP 343
#define IDB_NAME_LIST_DOWN 344
#define IDB_NAME_LIST_FOCUS 345
#define IDB_DETAIL_LIST_UP 346
#define IDB_DETAIL_LIST_DOWN 347
#define IDB_DETAIL_LIST_FOCUS 348
#define IDB_NEW_FOLDER_UP 349
#define IDB_NEW_FOLDER_DOWN 350

// Controls of both screens (OK is IDOK, the cancel button IDCANCEL).
#define IDC_ENTRY_LIST 1000
#define IDC_PARENT_FOLDER 1002
#define IDC_NEW_FOLDER 1003
#define IDC_DELETE 1004
#define IDC_NAME_LIST 1005
#define IDC_DETAIL_LIST 1006
#define IDC_FILE_NAME 1007
#define IDC_FILE_TYPE 1008
#define IDC_CURRENT_FOLDER 1009
#define IDC_TITLE 1010
#define IDC_FREE_SPACE 1011
// Labels and frames that move with the controls they belong to when a screen fills the display.
#define IDC_FILE_NAME_LABEL 1012
#define IDC_FILE_TYPE_LABEL 1013
#define IDC_FREE_SPACE_LABEL 1014
#define IDC_FREE_SPACE_UNIT 1015
#define IDC_TOP_BAR 1016
#define IDC_FOLDER_MARK 1017
