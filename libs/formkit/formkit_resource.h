#pragma once
// Resource ids of the dialog class library (formkit.rc).

// The message box: its template, its icons and its controls.
#define IDD_TMESSAGEBOX 990
#define IDI_TMB_DEFAULT 991
#define IDI_TMB_STOP 992
#define IDI_TMB_QUESTION 993
#define IDI_TMB_EXCLAMATION 994
#define IDI_TMB_INFORMATION 995

#define IDC_TMB_ICON_DEFAULT 1000
#define IDC_TMB_ICON_STOP 1001
#define IDC_TMB_ICON_QUESTION 1002
#define IDC_TMB_ICON_EXCLAMATION 1003
#define IDC_TMB_ICON_INFORMATION 1004
#define IDC_TMB_TEXT 1005
// One row of buttons per button set; a button of one set is never shown in another.
#define IDC_TMB_OK 1006
#define IDC_TMB_OC_OK 1007
#define IDC_TMB_OC_CANCEL 1008
#define IDC_TMB_ARI_ABORT 1009
#define IDC_TMB_ARI_RETRY 1010
#define IDC_TMB_ARI_IGNORE 1011
#define IDC_TMB_YNC_YES 1012
#define IDC_TMB_YNC_NO 1013
#define IDC_TMB_YNC_CANCEL 1014
#define IDC_TMB_YN_YES 1015
#define IDC_TMB_YN_NO 1016
#define IDC_TMB_RC_RETRY 1017
#define IDC_TMB_RC_CANCEL 1018
#define IDC_TMB_FIRST_BUTTON IDC_TMB_OK
#define IDC_TMB_LAST_BUTTON IDC_TMB_RC_CANCEL
// Made beside the text of a message too long for the screen.
#define IDC_TMB_SCROLL 1019
