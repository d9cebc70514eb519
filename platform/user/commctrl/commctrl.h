#pragma once
// Everything of the common controls that device code calls.

#include "platform/user/cmdbar/cmdbar.h"
#include "platform/user/commctrl/imagelist.h"
#include "platform/user/commctrl/init.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/commctrl/progress.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/commctrl/trackbar.h"
#include "platform/user/commctrl/updown.h"
