// Resource ids of the update notice and the version check's strings.
#pragma once

#include "resource.h"  // IDD_UPDATE_NOTICE and IDB_UPDATE

// Controls of the update notice. The texts carry ids of their own so that a
// message-box answering hook never takes the notice for a message box.
#define IDC_UPDATE_BITMAP 1052
#define IDC_NOTICE_PURPOSE 1053
#define IDC_NOTICE_PRIVACY 1054
#define IDC_NOTICE_BROWSER 1055
#define IDC_NOTICE_QUESTION 1056
#define IDC_NOTICE_MANUAL 1057

// The connection error box: after a failed start of Windows Sockets, and after
// every other connection failure.
#define IDS_CONNECT_WSA_ERROR 40023
#define IDS_CONNECT_ERROR 40024
