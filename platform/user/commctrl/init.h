#pragma once
// Registering the common control classes. The library registers them itself when it loads,
// so a window of these classes can be made without a call; InitCommonControls(Ex) does it
// again for callers that ask, and succeeds when they already are registered.

#include "platform/core/types.h"

struct INITCOMMONCONTROLSEX {
    DWORD dwSize; // sizeof(INITCOMMONCONTROLSEX)
    DWORD dwICC;  // ICC_* classes to register
};
static_assert(sizeof(INITCOMMONCONTROLSEX) == 8);
static_assert(offsetof(INITCOMMONCONTROLSEX, dwICC) == 4);
using LPINITCOMMONCONTROLSEX = INITCOMMONCONTROLSEX*;

#define ICC_LISTVIEW_CLASSES 0x00000001u
#define ICC_TREEVIEW_CLASSES 0x00000002u
#define ICC_BAR_CLASSES 0x00000004u // trackbar (and the tool and status bars)
#define ICC_TAB_CLASSES 0x00000008u
#define ICC_UPDOWN_CLASS 0x00000010u
#define ICC_PROGRESS_CLASS 0x00000020u
#define ICC_WIN95_CLASSES 0x000000FFu

void InitCommonControls();
// FALSE with ERROR_INVALID_PARAMETER for a NULL record or a wrong dwSize. Classes this
// library does not have (tree views) are passed over.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);
