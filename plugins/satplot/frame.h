#pragma once
// The plug-in's frame: its ten dialogs made once per command, the deferred self-events that pass
// control between them, the target of the GNSS notifications, and the GNSS link's life cycle.
// The exported entry points call these.

#include "platform/core/types.h"

class CWnd;

namespace olza::satplot {

int FrameMain(HWND host, int subCommand, int slot);
int FrameEvent(int code);
int FrameEnable(BOOL on);
int FrameClose();

// The dialog of a resource id (650 to 659) while the frame exists, else null.
CWnd* FrameDialog(int id);
// The dialog that GNSS notifications are forwarded to; null for none.
CWnd* NotifyTarget();

} // namespace olza::satplot
