#pragma once
// Resource ids of the serial transfer library.

#define IDD_RS_SETTINGS 7601
#define IDC_RS_SPEED 7602
#define IDC_RS_PARITY 7603
#define IDC_RS_LENGTH 7604
#define IDC_RS_STOP 7605
