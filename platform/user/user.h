#pragma once
// Everything of the window layer that device code calls.

#include "platform/user/beep.h"
#include "platform/user/bitmap_resource.h"
#include "platform/user/cursor.h"
#include "platform/user/focus.h"
#include "platform/user/hotkey.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
