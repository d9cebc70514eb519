// Ids of the document/view test program.
#pragma once

#define IDR_MAINFRAME 201
#define IDR_NO_FORM 202
#define IDR_NO_STRING 203
#define IDD_FORM 300
// No template carries this id, so a form view built on it cannot get its window.
#define IDD_MISSING 399
#define IDC_NAME 1001
#define IDC_APPLY 1002

#define ID_CMD_VIEW 32801
#define ID_CMD_DOC 32802
#define ID_CMD_BOTH 32803
#define ID_CMD_FRAME 32804
#define ID_CMD_APP 32805
#define ID_CMD_NOBODY 32806
